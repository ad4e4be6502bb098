/*
 * Stores one rectangle in twips per widget and pushes it to the widget as pixels. Each setter
 * reads the rectangle, edits one side, stores it and applies it, so once a widget is stored, pixel
 * rounding never flows back into its figures.
 */
#include "platform/forms/TwipsLayout.h"

#include "platform/forms/Forms.h"

#include <QWidget>

#include <algorithm>

namespace forms {

TwipsLayout::TwipsLayout(QWidget* window, double frameWidth, double frameHeight)
    : window_(window), frameWidth_(frameWidth), frameHeight_(frameHeight)
{
}

void TwipsLayout::Place(QWidget* w, double left, double top, double width, double height)
{
    twips_.insert(w, QRectF(left, top, width, height));
    apply(w);
}

QRectF TwipsLayout::Geometry(const QWidget* w) const
{
    const auto it = twips_.constFind(w);
    if (it != twips_.cend()) return it.value();
    if (!w) return QRectF();
    // An unplaced window reports its client size plus the frame, the reverse of what apply takes
    // off.
    if (w == window_)
        return QRectF(PixelsToTwips(w->x()), PixelsToTwips(w->y()),
                      PixelsToTwips(w->width()) + frameWidth_,
                      PixelsToTwips(w->height()) + frameHeight_);
    return QRectF(PixelsToTwips(w->x()), PixelsToTwips(w->y()), PixelsToTwips(w->width()),
                  PixelsToTwips(w->height()));
}

void TwipsLayout::SetLeft(QWidget* w, double left)
{
    // moveLeft shifts the whole rectangle; setLeft would keep the right edge and change the width.
    change(w, [left](QRectF& r) { r.moveLeft(left); });
}

void TwipsLayout::SetTop(QWidget* w, double top)
{
    change(w, [top](QRectF& r) { r.moveTop(top); });
}

void TwipsLayout::SetWidth(QWidget* w, double width)
{
    change(w, [width](QRectF& r) { r.setWidth(width); });
}

void TwipsLayout::SetHeight(QWidget* w, double height)
{
    change(w, [height](QRectF& r) { r.setHeight(height); });
}

void TwipsLayout::change(QWidget* w, const std::function<void(QRectF&)>& edit)
{
    // The first change to a widget that was never placed also stores its other three figures, as
    // read from its pixels.
    QRectF r = Geometry(w);
    edit(r);
    twips_.insert(w, r);
    apply(w);
}

void TwipsLayout::apply(QWidget* w)
{
    if (!w) return;
    const QRectF r = twips_.value(w);
    if (w == window_) {
        // With a frame of 90, a width of 4590 gives a client area of 4500 twips; a width below the
        // frame gives 0.
        w->setFixedSize(std::max(0, TwipsToPixels(r.width() - frameWidth_)),
                        std::max(0, TwipsToPixels(r.height() - frameHeight_)));
        return;
    }
    w->setGeometry(TwipsToPixels(r.left()), TwipsToPixels(r.top()),
                   std::max(0, TwipsToPixels(r.width())), std::max(0, TwipsToPixels(r.height())));
}

}  // namespace forms
