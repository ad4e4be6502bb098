/*
 * Answers repeated formatting and layout requests from two small ring buffers per control. A
 * lookup scans the filled slots, and a miss computes the result and stores it over the oldest slot
 * once the buffer is full.
 */
#include "platform/report/ControlMemo.h"

#include "platform/vb/Format.h"

namespace report {

void ControlMemo::SetColumn(const QString& dataField, int column)
{
    dataField_ = dataField;
    column_ = column;
    // Set even when the column is -1, so that an absent column is not looked up again.
    looked_ = true;
}

QString ControlMemo::Format(const vb::Variant& value, const QString& format)
{
    for (int i = 0; i < formattedCount_; ++i) {
        const Formatted& f = formatted_[size_t(i)];
        if (f.value.identical(value) && f.format == format)
            return f.text;
    }
    QString text = vb::Format(value, format);
    formatted_[size_t(nextFormatted_)] = {value, format, text};
    // With four slots the index runs 0, 1, 2, 3, 0: a fifth different value replaces the first.
    nextFormatted_ = (nextFormatted_ + 1) % int(formatted_.size());
    formattedCount_ = std::min(formattedCount_ + 1, int(formatted_.size()));
    return text;
}

TextBlock ControlMemo::Layout(const Control& control, int width)
{
    const QString text = control.Value();
    for (int i = 0; i < laidCount_; ++i) {
        const Laid& l = laid_[size_t(i)];
        // The plain numbers and flags are compared before the costlier text and font.
        if (l.width == width && l.alignment == control.Alignment && l.multiLine == control.MultiLine &&
            l.wordWrap == control.WordWrap && l.text == text && l.font == control.Font)
            return l.block;
    }
    TextBlock block = LayoutText(control, width);
    laid_[size_t(nextLaid_)] = {
        text, control.Font, width, control.Alignment, control.MultiLine, control.WordWrap, block};
    nextLaid_ = (nextLaid_ + 1) % int(laid_.size());
    laidCount_ = std::min(laidCount_ + 1, int(laid_.size()));
    return block;
}

}  // namespace report
