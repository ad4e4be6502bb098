/*
 * Keeps the twips set for a widget and hands the widget the converted pixels. Place and the
 * setters store the rectangle in twips_ first and then call apply, which reads it back and moves
 * or sizes the widget. Geometry reads the other way and falls back to converted pixels for a
 * widget with no entry. The free functions at the end work in pixels alone.
 */
#include "platform/forms/TwipsLayout.h"

#include "platform/forms/Forms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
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
    if (it != twips_.cend())
        return it.value();
    if (!w)
        return QRectF();
    // A window's pixels are its client area, so the frame is added to give the outer size; apply
    // takes the same frame off again.
    if (w == window_)
        return QRectF(PixelsToTwips(w->x()), PixelsToTwips(w->y()), PixelsToTwips(w->width()) + frameWidth_,
                      PixelsToTwips(w->height()) + frameHeight_);
    return QRectF(PixelsToTwips(w->x()), PixelsToTwips(w->y()), PixelsToTwips(w->width()),
                  PixelsToTwips(w->height()));
}

void TwipsLayout::SetLeft(QWidget* w, double left)
{
    // moveLeft keeps the width, where QRectF::setLeft would hold the right edge and change it.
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

void TwipsLayout::GrowToText(QWidget* w)
{
    const int before = w ? w->width() : 0;
    forms::GrowToText(w);
    // The entry is rewritten just when the pixels changed; otherwise an exactly set width would
    // give way to its rounded value.
    if (w && w->width() != before) {
        QRectF r = Geometry(w);
        r.setWidth(PixelsToTwips(w->width()));
        twips_.insert(w, r);
    }
}

void TwipsLayout::change(QWidget* w, const std::function<void(QRectF&)>& edit)
{
    QRectF r = Geometry(w);
    edit(r);
    twips_.insert(w, r);
    apply(w);
}

void TwipsLayout::apply(QWidget* w)
{
    if (!w)
        return;
    const QRectF r = twips_.value(w);
    // A window of 6000 twips with a frame of 90 gets a client area of 5910; its left and top are
    // stored but not applied.
    if (w == window_) {
        w->setFixedSize(std::max(0, TwipsToPixels(r.width() - frameWidth_)),
                        std::max(0, TwipsToPixels(r.height() - frameHeight_)));
        return;
    }
    w->setGeometry(TwipsToPixels(r.left()), TwipsToPixels(r.top()), std::max(0, TwipsToPixels(r.width())),
                   std::max(0, TwipsToPixels(r.height())));
}

int TextWidthNeeded(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const int marcos = l->width() - l->contentsRect().width();
        return l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + marcos;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->sizeHint().width();
    return 0;
}

void GrowToText(QWidget* w)
{
    const int need = TextWidthNeeded(w);
    QWidget* parent = w ? w->parentWidget() : nullptr;
    if (!parent || need <= w->width())
        return;
    const QRect me = w->geometry();
    int limit = parent->contentsRect().right() + 1;
    for (QObject* o : parent->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        // A child that is a window has its geometry in screen coordinates, which do not compare
        // with the siblings'.
        if (!s || s == w || s->isWindow())
            continue;
        const QRect g = s->geometry();
        // Hidden siblings count: what a state shows later must not end up covered.
        if (g.bottom() >= me.top() && g.top() <= me.bottom() && g.left() > me.left())
            limit = std::min(limit, g.left());
    }
    // With a limit of 200 and a left of 150, a text needing 80 pixels gets 50.
    const int width = std::min(need, limit - me.left());
    if (width > me.width())
        w->resize(width, me.height());
}

}  // namespace forms
