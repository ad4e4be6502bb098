#pragma once

// The texts of a grid's cells, row by row, in one character buffer: a cell is a slice of
// it. Filling a grid of a hundred thousand rows then costs no allocation per cell, and
// dropping it frees one block. A rewritten cell that does not fit its slice moves to the
// end; the buffer is compacted when most of it is left over.
//
// A cell may also be given as a value: its column's text function writes its text the
// first time it is read, so a fill pays for the texts of the cells someone looks at.
// To every reader it is a text cell all the same.

#include "platform/grid/FlexGridTypes.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

namespace grid {

class CellStore {
public:
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // The cell's text (written now for a cell given as a value).
    QString text(int row, int col) const;
    void set(int row, int col, QStringView value);
    void setValue(int row, int col, vb::Variant&& value);
    // How the values of a column read as text; the runtime's CStr when unset. It must not
    // throw: a value it cannot write reads as "".
    void setTextOf(int col, TextOf textOf);

    void resize(int rows, int cols);  // keeps what still fits
    void insertRow(int at);           // an empty row before `at`
    void removeRow(int row);
    // Rows in this order: row i takes what row order[i] held.
    void reorderRows(const std::vector<int>& order);

private:
    static constexpr std::uint32_t kValue = 0xFFFFFFFFu;  // length of a cell given as a value
    struct Span {
        std::uint32_t offset = 0;  // into text_, or into values_ for a value
        std::uint32_t length = 0;
    };
    size_t index(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
    void drop(const Span& s)
    {
        if (s.length == kValue)
            ++deadValues_;
        else
            garbage_ += s.length;
    }
    void append(Span& s, const char16_t* data, std::uint32_t length);
    void written(int col, Span& s) const;  // a value cell becomes its text
    void compactIfWasteful();

    mutable std::vector<Span> spans_;
    mutable std::vector<char16_t> text_;
    std::vector<vb::Variant> values_;
    std::vector<TextOf> textOf_;
    mutable size_t garbage_ = 0;  // characters no cell uses
    mutable size_t deadValues_ = 0;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace grid
