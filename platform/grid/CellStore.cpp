/*
 * Stores cells as spans into two shared buffers, one of characters and one of values, and turns a
 * value into text when it is first read. Rewriting or dropping a cell leaves its old piece in the
 * buffer and counts it in garbage_ or deadValues_; compactIfWasteful later rebuilds a buffer from
 * the spans still in use. The row operations move spans and leave the buffers alone, so the counts
 * must match what the spans no longer cover.
 */
#include "platform/grid/CellStore.h"

#include <algorithm>
#include <cstring>

namespace grid {

QString CellStore::text(int row, int col) const
{
    Span& s = spans_[index(row, col)];
    if (s.length == kValue)
        written(col, s);
    // The characters are copied out, so the result outlives a later move of text_.
    return QString(reinterpret_cast<const QChar*>(text_.data() + s.offset), qsizetype(s.length));
}

void CellStore::written(int col, Span& s) const
{
    const vb::Variant& v = values_[s.offset];
    QString t;
    try {
        const TextOf& f = textOf_[size_t(col)];
        t = f ? f(v) : (v.isNull() ? QString() : v.toString());
    } catch (...) {
        t.clear();  // read while painting: nothing may escape
    }
    // The value stays in values_ as a dead entry while the span turns to text_, so the text
    // function runs once per value set. Reading does not compact; a later write does.
    ++deadValues_;
    const auto length = std::uint32_t(t.size());
    s.offset = std::uint32_t(text_.size());
    s.length = length;
    text_.insert(text_.end(), reinterpret_cast<const char16_t*>(t.utf16()),
                 reinterpret_cast<const char16_t*>(t.utf16()) + length);
}

void CellStore::append(Span& s, const char16_t* data, std::uint32_t length)
{
    s.offset = std::uint32_t(text_.size());
    s.length = length;
    text_.insert(text_.end(), data, data + length);
}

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
    // Writing "Hi" over "Hello" keeps the offset, sets the length to 2 and counts 3 characters as
    // garbage. Writing "Hello" again no longer fits and goes to the end.
    if (s.length != kValue && length <= s.length) {
        // Fits where it was: the rest of the old slice is left over. An empty text may come
        // with no data at all, and an empty store has no buffer: nothing to copy then.
        if (length != 0)
            std::memcpy(text_.data() + s.offset, data, length * sizeof(char16_t));
        garbage_ += s.length - length;
        s.length = length;
        if (length == 0)
            s.offset = 0;
    } else {
        drop(s);
        append(s, data, length);
    }
    if (garbage_ != 0 || deadValues_ != 0)
        compactIfWasteful();
}

void CellStore::setValue(int row, int col, vb::Variant&& value)
{
    Span& s = spans_[index(row, col)];
    // Must come before the length is overwritten: drop reads the old length to tell which counter
    // to raise and by how much.
    drop(s);
    s.offset = std::uint32_t(values_.size());
    s.length = kValue;
    values_.push_back(std::move(value));
    if (garbage_ != 0 || deadValues_ != 0)
        compactIfWasteful();
}

void CellStore::setTextOf(int col, TextOf textOf)
{
    textOf_[size_t(col)] = std::move(textOf);
}

void CellStore::resize(int rows, int cols)
{
    if (cols != cols_) {
        // A cell's index depends on the column count, so the spans are laid out anew: going from 3
        // columns to 2, cell (1, 1) moves from index 4 to 3. index() still uses the old cols_
        // here, which is why cols_ is set last.
        std::vector<Span> next(size_t(rows) * size_t(cols));
        const int keepRows = std::min(rows, rows_), keepCols = std::min(cols, cols_);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) {
                const Span& s = spans_[index(r, c)];
                if (r < keepRows && c < keepCols)
                    next[size_t(r) * size_t(cols) + size_t(c)] = s;
                else
                    drop(s);
            }
        spans_ = std::move(next);
        textOf_.resize(size_t(cols));
    } else {
        // With the same columns the surplus rows are the tail of spans_, counted as dropped before
        // they are cut off.
        for (size_t i = size_t(rows) * size_t(cols); i < spans_.size(); ++i)
            drop(spans_[i]);
        spans_.resize(size_t(rows) * size_t(cols));
    }
    rows_ = rows;
    cols_ = cols;
    compactIfWasteful();
}

void CellStore::insertRow(int at)
{
    if (at == rows_) {
        for (int c = 0; c < cols_; ++c)
            spans_.push_back(Span());
    } else {
        spans_.insert(spans_.begin() + std::ptrdiff_t(index(at, 0)), size_t(cols_), Span());
    }
    ++rows_;
}

void CellStore::removeRow(int row)
{
    const auto first = spans_.begin() + std::ptrdiff_t(index(row, 0));
    for (auto it = first; it != first + cols_; ++it)
        drop(*it);
    spans_.erase(first, first + cols_);
    --rows_;
    compactIfWasteful();
}

void CellStore::reorderRows(const std::vector<int>& order)
{
    // The order must name each row once: {0, 2, 1} swaps rows 1 and 2. A row left out would lose
    // its span without being counted as garbage.
    std::vector<Span> next(spans_.size());
    for (size_t i = 0; i < order.size(); ++i)
        std::copy_n(spans_.begin() + std::ptrdiff_t(index(order[i], 0)), cols_,
                    next.begin() + std::ptrdiff_t(index(int(i), 0)));
    spans_ = std::move(next);
}

void CellStore::compactIfWasteful()
{
    // Both tests must hold: 5000 unused characters out of 9000 compact the buffer, out of 12000
    // they do not. Texts and values are judged apart.
    const bool texts = garbage_ >= 4096 && garbage_ * 2 >= text_.size();
    const bool values = deadValues_ >= 1024 && deadValues_ * 2 >= values_.size();
    if (!texts && !values)
        return;
    std::vector<char16_t> nextText;
    std::vector<vb::Variant> nextValues;
    if (texts)
        nextText.reserve(text_.size() - garbage_);
    if (values)
        nextValues.reserve(values_.size() - deadValues_);
    // Live pieces are copied in span order and their offsets rewritten; spans of a buffer that is
    // not being compacted keep theirs.
    for (Span& s : spans_) {
        if (s.length == kValue) {
            if (values) {
                nextValues.push_back(std::move(values_[s.offset]));
                s.offset = std::uint32_t(nextValues.size() - 1);
            }
        } else if (texts) {
            const std::uint32_t offset = std::uint32_t(nextText.size());
            nextText.insert(nextText.end(), text_.begin() + s.offset, text_.begin() + s.offset + s.length);
            s.offset = s.length ? offset : 0;
        }
    }
    if (texts) {
        text_.assign(nextText.begin(), nextText.end());  // keeps the block for the next fill
        garbage_ = 0;
    }
    if (values) {
        values_.clear();  // keeps the block as well
        std::move(nextValues.begin(), nextValues.end(), std::back_inserter(values_));
        deadValues_ = 0;
    }
}

}  // namespace grid
