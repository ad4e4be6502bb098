#pragma once

// What a run remembers of each control of its design, so that a value shown again, and a
// text laid out again in the same font and box, are neither formatted nor measured again.
// A handler may change a control between rows: every memo checks all that its result
// depends on before it gives it.

#include "platform/report/Design.h"
#include "platform/report/PagePainter.h"
#include "platform/vb/Variant.h"

#include <array>
#include <vector>

namespace report {

class ControlMemo {
public:
    // The column a bound field shows, once looked up for this data field; -1 for none.
    bool HasColumnFor(const QString& dataField) const { return looked_ && dataField_ == dataField; }
    int Column() const { return column_; }
    void SetColumn(const QString& dataField, int column);

    // vb::Format of the value.
    QString Format(const vb::Variant& value, const QString& format);
    // LayoutText of the control's value in a box of the width.
    TextBlock Layout(const Control& control, int width);

private:
    QString dataField_;
    int column_ = -1;
    bool looked_ = false;

    struct Formatted {
        vb::Variant value;
        QString format;
        QString text;
    };
    std::array<Formatted, 4> formatted_;
    int formattedCount_ = 0, nextFormatted_ = 0;

    struct Laid {
        QString text;
        FontSpec font;
        int width = 0;
        int alignment = 0;
        bool multiLine = false;
        bool wordWrap = false;
        TextBlock block;
    };
    std::array<Laid, 6> laid_;
    int laidCount_ = 0, nextLaid_ = 0;
};

// The memos of a run, by section and the control's place in it.
class ControlMemos {
public:
    ControlMemo& Of(SectionType type, int index)
    {
        std::vector<ControlMemo>& v = memos_[size_t(type)];
        if (size_t(index) >= v.size())
            v.resize(size_t(index) + 1);
        return v[size_t(index)];
    }

private:
    std::array<std::vector<ControlMemo>, SectionTypeCount> memos_;
};

}  // namespace report
