#pragma once

// The texts of a grid's cells, row by row, in one character buffer: a cell is a slice of
// it. Filling a grid of a hundred thousand rows then costs no allocation per cell, and
// dropping it frees one block. A rewritten cell that does not fit its slice moves to the
// end; the buffer is compacted when most of it is left over.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace grid {

class CellStore {
public:
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    QStringView view(int row, int col) const
    {
        const Span& s = spans_[index(row, col)];
        return QStringView(text_.data() + s.offset, qsizetype(s.length));
    }
    QString text(int row, int col) const { return view(row, col).toString(); }
    void set(int row, int col, QStringView value);

    void resize(int rows, int cols);              // keeps what still fits
    void insertRow(int at);                       // an empty row before `at`
    void removeRow(int row);
    // Rows in this order: row i takes what row order[i] held.
    void reorderRows(const std::vector<int>& order);

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    size_t index(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
    void dropped(const Span& s) { garbage_ += s.length; }
    void compactIfWasteful();

    std::vector<Span> spans_;
    std::vector<char16_t> text_;
    size_t garbage_ = 0;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace grid
