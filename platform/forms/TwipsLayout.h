#pragma once

// Places of a window's controls kept in twips as they were set, so that arithmetic on
// them (this button 100 twips left of that one) reads back exactly; the widgets get the
// nearest pixels. The window's own width and height are its outer size, frame included,
// as the runtime measures a form; its client area is that less the frame.

#include <QHash>
#include <QRectF>

#include <functional>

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

private:
    void change(QWidget* w, const std::function<void(QRectF&)>& edit);
    void apply(QWidget* w);

    QWidget* window_;
    double frameWidth_;
    double frameHeight_;
    QHash<const QWidget*, QRectF> twips_;
};

}  // namespace forms
