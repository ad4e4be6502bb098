#pragma once

// The flex grid: a QTableView over a model of raw cell texts (no widget per row or cell).
// Grid row 0 is the header row (the view's horizontal header); with FixedCols 1, column 0
// is the fixed column (the view's vertical header). Sizes are in twips.
//
// The grid keeps its own state (cells, current cell, selection, top row, widths and
// heights) and the view only shows it, so a grid that is hidden, or has Redraw off,
// takes any amount of change and is laid out once when it can be seen again.
//
// Cell coordinates out of range raise error 381.

#include "platform/grid/FlexGridTypes.h"

#include <QString>
#include <QStringList>
#include <QTableView>

#include <span>

namespace grid {

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // ---- cells ----
    int Rows() const;        // header row included
    void SetRows(int rows);  // at least 1
    int Cols() const;
    void SetCols(int cols);
    int FixedCols() const;
    void SetFixedCols(int fixed);  // 0 or 1
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    void SetTextMatrix(int row, int col, QStringView text);
    QString Text() const;  // the current cell; "" when there is none
    void SetText(const QString& text);
    // A data row from its cells, one text per column (extra ones are dropped, missing
    // ones empty), appended or inserted before row `index`.
    void AddItem(const QStringList& cells, int index = -1);
    // Cells as texts, or as values that the column's ColTextOf writes as text when they
    // are first read (so a large fill pays only for the texts someone looks at).
    void AddItem(std::span<const GridCell> cells, int index = -1);
    void RemoveItem(int row);

    // ---- columns ----
    int ColWidth(int col) const;           // twips
    void SetColWidth(int col, int twips);  // 0 hides the column, -1 the default width
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    int ColDataType(int col) const;
    // flexDTBoolean draws the cells as check boxes over "-1"/"0"; flexDTDate sorts by date.
    void SetColDataType(int col, int type);
    QString ColFormat(int col) const;
    // Display only ("#", "dd/MM/yyyy", "##,###,##0.00"): the cells keep their texts.
    void SetColFormat(int col, const QString& format);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);  // AlignmentSettings
    int FixedAlignment(int col) const;             // of the header cell
    void SetFixedAlignment(int col, int alignment);
    bool HeaderBold(int col) const;
    void SetHeaderBold(int col, bool bold);
    // How values added to the column read as text; CStr when unset. It must not throw.
    void SetColTextOf(int col, TextOf textOf);

    // ---- rows ----
    int RowHeight(int row) const;           // twips; 0 for a hidden row
    void SetRowHeight(int row, int twips);  // 0 hides the row, -1 the default height
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // The row is shown: not hidden and not of height 0.
    bool RowIsVisible(int row) const;

    // ---- current cell, selection, scrolling ----
    int Row() const { return row_; }  // 0: no data row is current
    void SetRow(int row);             // RowSel follows
    int Col() const { return col_; }
    void SetCol(int col);  // ColSel follows
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    int TopRow() const;
    void SetTopRow(int row);
    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int mode);  // SelectionModeSettings
    long BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(long colour);  // &H00BBGGRR
    long ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(long colour);

    // Sorts every data row on the columns from Col to ColSel (SortSettings).
    void SetSort(int order);
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool redraw);
    void Refresh();
    // Raises AfterDataRefresh: the data of the grid was reloaded.
    void DataRefresh();

signals:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void MouseDown(int Button, int Shift, double X, double Y);
    void AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    // A click on the header cell of a column, after the grid selected the column.
    void HeaderClick(int Col);
    void AfterDataRefresh();

protected:
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void requireCell(int row, int col) const;
    void requireRow(int row) const;
    void requireCol(int col) const;
    // Whether the view follows changes at once; publishes what it missed.
    bool live();
    void syncView(bool afterReset);
    void applyColumn(int col);
    int defaultWidth(int section) const;  // pixels, of a column given no width
    void applyRow(int row);
    void applyHeaderRow();
    void applySelection();
    void applyTop();
    void applyColours();
    void moveCurrent(int row, int col);
    void headerClicked(int section);
    int defaultRowTwips() const;

    FlexGridModel* model_;
    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int colSel_ = 0;
    int topRow_ = 1;
    int headerHeight_ = -1;
    int selectionMode_ = flexSelectionFree;
    long backColorSel_ = -1;
    long foreColorSel_ = -1;
    bool redraw_ = true;
    bool syncing_ = false;
    bool rowsDirty_ = false;
};

}  // namespace grid
