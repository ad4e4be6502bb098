#pragma once

// The cells behind a FlexGrid: raw texts in one block, row 0 the header row, and the
// column and row settings. The Qt model it offers shows rows 1.. and the columns after
// the fixed ones; the header row and the fixed column are the view's headers.
//
// While the grid cannot be seen its changes are only stored; Publish() then tells the
// view once, so a grid rebuilt while hidden is laid out a single time.

#include "platform/grid/CellStore.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>
#include <vector>

namespace grid {

struct ColumnSettings {
    int width = -1;  // twips; -1 the default, 0 hidden
    bool hidden = false;
    int dataType = 0;
    QString format;
    int alignment = 9;       // data cells
    int fixedAlignment = 9;  // the header cell
    bool headerBold = false;
};

struct RowSettings {
    int height = -1;  // twips; -1 the default
    bool hidden = false;
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    // ---- storage (grid coordinates: row 0 the header, columns from 0) ----
    int rows() const { return cells_.rows(); }
    int cols() const { return cells_.cols(); }
    int fixedCols() const { return fixedCols_; }
    QString text(int row, int col) const { return cells_.text(row, col); }
    void setCell(int row, int col, QStringView text);
    void setRows(int rows);
    void setCols(int cols);
    void setFixedCols(int fixed);
    // Inserts a row before `at` (1..rows) with these cells; missing ones are empty.
    void insertRow(int at, std::span<const GridCell> cells);
    void setTextOf(int col, TextOf textOf) { cells_.setTextOf(col, std::move(textOf)); }
    void removeRow(int row);
    ColumnSettings& column(int col) { return columns_[col]; }
    const ColumnSettings& column(int col) const { return columns_[col]; }
    RowSettings& rowSettings(int row) { return rowSettings_[row]; }
    const RowSettings& rowSettings(int row) const { return rowSettings_[row]; }
    // True when some data row has its own height or is hidden.
    bool anyRowSettings() const;
    // Reorders rows 1.. by the columns first..last (ascending or not); rows keep their
    // settings. Numbers compare as numbers, other text as text without regard to case;
    // in a date column dates compare as dates.
    void sortRows(int first, int last, bool ascending);

    // ---- what the view sees ----
    bool live() const { return live_; }
    // Live: every change is signalled at once. Not live: changes are kept until Publish.
    void setLive(bool live);
    // Tells the view everything at once; true when there was something to tell.
    bool Publish();
    void headerChanged(Qt::Orientation o, int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static Qt::Alignment QtAlignment(int flexAlignment, const QString& text);

private:
    void changed();
    QString shown(int row, int col) const;

    CellStore cells_;
    std::vector<RowSettings> rowSettings_;
    std::vector<ColumnSettings> columns_;
    int fixedCols_ = 0;
    // What the view was last told.
    int shownRows_ = 0;
    int shownCols_ = 0;
    bool live_ = false;
    bool pending_ = false;
};

}  // namespace grid
