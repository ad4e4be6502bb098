#pragma once

// Places of a window's controls kept in twips as they were set, so that arithmetic on
// them (this button 100 twips left of that one) reads back exactly; the widgets get the
// nearest pixels. The window's own width and height are its outer size, frame included,
// as the runtime measures a form; its client area is that less the frame. A window whose
// designed size would leave its controls outside that client area takes its size as the
// client area itself: a frame of 0.

#include <QHash>
#include <QRectF>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace forms {

class TwipsLayout {
public:
    // The frame of a fixed dialog: borders and title bar.
    static constexpr double DialogFrameWidth = 90;
    static constexpr double DialogFrameHeight = 450;

    explicit TwipsLayout(QWidget* window, double frameWidth = DialogFrameWidth,
                         double frameHeight = DialogFrameHeight);

    // The window itself takes only width and height (it is shown at a fixed size).
    void Place(QWidget* w, double left, double top, double width, double height);
    // As placed; a widget never placed reads its pixels in twips.
    QRectF Geometry(const QWidget* w) const;
    double Left(const QWidget* w) const { return Geometry(w).left(); }
    double Top(const QWidget* w) const { return Geometry(w).top(); }
    double Width(const QWidget* w) const { return Geometry(w).width(); }
    double Height(const QWidget* w) const { return Geometry(w).height(); }
    void SetLeft(QWidget* w, double left);
    void SetTop(QWidget* w, double top);
    void SetWidth(QWidget* w, double width);
    void SetHeight(QWidget* w, double height);
    // GrowToText, with the new width kept in twips.
    void GrowToText(QWidget* w);

private:
    void change(QWidget* w, const std::function<void(QRectF&)>& edit);
    void apply(QWidget* w);

    QWidget* window_;
    double frameWidth_;
    double frameHeight_;
    QHash<const QWidget*, QRectF> twips_;
};

// A control as a form's design lists it: made from args (its parent among them), named, and
// placed in twips.
template <class T, class... Args>
T* NewControl(TwipsLayout& layout, const QString& name, const QRectF& place, Args&&... args)
{
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(name);
    layout.Place(w, place.left(), place.top(), place.width(), place.height());
    return w;
}

// The width in pixels a label's or a check box's text needs (its margins, frame, box and
// spacing included); 0 for any other widget.
int TextWidthNeeded(const QWidget* w);
// Widens a label or a check box to its text as far as the room on its right allows: up to
// the first sibling standing beside it, or its container's inner edge. Never narrows it.
void GrowToText(QWidget* w);

}  // namespace forms
