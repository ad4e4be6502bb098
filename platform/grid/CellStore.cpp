#include "platform/grid/CellStore.h"

#include <algorithm>
#include <cstring>

namespace grid {

void CellStore::set(int row, int col, QStringView value)
{
    const char16_t* data = reinterpret_cast<const char16_t*>(value.utf16());
    const auto length = std::uint32_t(value.size());
    if (!text_.empty() && data >= text_.data() && data < text_.data() + text_.size()) {
        // A slice of this very buffer, which the write may move.
        const QString copy = value.toString();
        set(row, col, copy);
        return;
    }
    Span& s = spans_[index(row, col)];
    if (length <= s.length) {
        // Fits where it was: the rest of the old slice is left over.
        std::memcpy(text_.data() + s.offset, data, length * sizeof(char16_t));
        garbage_ += s.length - length;
        s.length = length;
        if (length == 0) s.offset = 0;
        compactIfWasteful();
        return;
    }
    garbage_ += s.length;
    s.offset = std::uint32_t(text_.size());
    s.length = length;
    const size_t end = text_.size();
    text_.resize(end + length);
    std::memcpy(text_.data() + end, data, length * sizeof(char16_t));
    if (garbage_ != 0) compactIfWasteful();
}

void CellStore::resize(int rows, int cols)
{
    if (cols != cols_) {
        std::vector<Span> next(size_t(rows) * size_t(cols));
        const int keepRows = std::min(rows, rows_), keepCols = std::min(cols, cols_);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) {
                const Span& s = spans_[index(r, c)];
                if (r < keepRows && c < keepCols)
                    next[size_t(r) * size_t(cols) + size_t(c)] = s;
                else
                    dropped(s);
            }
        spans_ = std::move(next);
    } else {
        for (size_t i = size_t(rows) * size_t(cols); i < spans_.size(); ++i) dropped(spans_[i]);
        spans_.resize(size_t(rows) * size_t(cols));
    }
    rows_ = rows;
    cols_ = cols;
    compactIfWasteful();
}

void CellStore::insertRow(int at)
{
    if (at == rows_) {
        for (int c = 0; c < cols_; ++c) spans_.push_back(Span());
    } else {
        spans_.insert(spans_.begin() + std::ptrdiff_t(index(at, 0)), size_t(cols_), Span());
    }
    ++rows_;
}

void CellStore::removeRow(int row)
{
    const auto first = spans_.begin() + std::ptrdiff_t(index(row, 0));
    for (auto it = first; it != first + cols_; ++it) dropped(*it);
    spans_.erase(first, first + cols_);
    --rows_;
    compactIfWasteful();
}

void CellStore::reorderRows(const std::vector<int>& order)
{
    std::vector<Span> next(spans_.size());
    for (size_t i = 0; i < order.size(); ++i)
        std::copy_n(spans_.begin() + std::ptrdiff_t(index(order[i], 0)), cols_,
                    next.begin() + std::ptrdiff_t(index(int(i), 0)));
    spans_ = std::move(next);
}

void CellStore::compactIfWasteful()
{
    if (garbage_ < 4096 || garbage_ * 2 < text_.size()) return;
    std::vector<char16_t> next;
    next.reserve(text_.size() - garbage_);
    for (Span& s : spans_) {
        const std::uint32_t offset = std::uint32_t(next.size());
        next.insert(next.end(), text_.begin() + s.offset, text_.begin() + s.offset + s.length);
        s.offset = s.length ? offset : 0;
    }
    text_.assign(next.begin(), next.end());  // keeps the block for the next fill
    garbage_ = 0;
}

}  // namespace grid
