/*
 * Converts between twips and pixels and applies geometry, window state, fonts and colours to
 * widgets in the units the forms use. Geometry calls first check the widget, then go through
 * FrameWidget, so an MDI child is moved and measured by its surrounding subwindow. Placement picks
 * a rectangle, either the container of a child or the screen of a window, and KeepInsideArea
 * clamps to it. Back colour and password character are stored as dynamic properties, from which
 * applyOwnSheet rebuilds the widget's whole style sheet after each change.
 */
#include "platform/forms/Measures.h"

#include "platform/vb/ErrObject.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace forms {

int TwipsToPixels(double twips)
{
    // Reading back a set value can differ from it: 100 twips / 15 = 6.67 gives 7 pixels, which
    // read as 105 twips.
    return int(std::lround(twips / TwipsPerPixel));
}

int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

QWidget* FrameWidget(QWidget* w)
{
    if (!w)
        return nullptr;
    // The parent must also name w as its content: other children of a subwindow are ordinary
    // widgets and keep their own geometry.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        if (sub->widget() == w)
            return sub;
    return w;
}

const QWidget* FrameWidget(const QWidget* w)
{
    // The cast only shares the lookup; nothing is modified, and the result is const again.
    return FrameWidget(const_cast<QWidget*>(w));
}

namespace {
// Callers dereference the widget straight after this, so they rely on the raise not returning to
// them.
void requireWidget(const QWidget* w)
{
    if (!w)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
}
}  // namespace

int Left(const QWidget* w)
{
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->pos().x());
}
int Top(const QWidget* w)
{
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->pos().y());
}
int Width(const QWidget* w)
{
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->width());
}
int Height(const QWidget* w)
{
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->height());
}
void SetLeft(QWidget* w, int twips)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    // The other coordinate is passed on in pixels, unconverted, so setting one never shifts the
    // other through rounding.
    f->move(TwipsToPixels(twips), f->pos().y());
}
void SetTop(QWidget* w, int twips)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    f->move(f->pos().x(), TwipsToPixels(twips));
}
void SetWidth(QWidget* w, int twips)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    // A negative width, as a resize handler may compute for a very small form, becomes 0.
    f->resize(std::max(0, TwipsToPixels(twips)), f->height());
}
void SetHeight(QWidget* w, int twips)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    f->resize(f->width(), std::max(0, TwipsToPixels(twips)));
}
void Move(QWidget* w, int left, int top)
{
    requireWidget(w);
    FrameWidget(w)->move(TwipsToPixels(left), TwipsToPixels(top));
}
void Move(QWidget* w, int left, int top, int width, int height)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    // Position first, then size; a resize handler that runs from the second call already sees the
    // new position.
    f->move(TwipsToPixels(left), TwipsToPixels(top));
    f->resize(std::max(0, TwipsToPixels(width)), std::max(0, TwipsToPixels(height)));
}

namespace {
QSize screenPixels()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    // Without a screen the functions below still give usable numbers: 1024 x 15 = 15360 by 768 x
    // 15 = 11520 twips.
    return QSize(1024, 768);
}
}  // namespace

int ScreenWidthTwips()
{
    return PixelsToTwips(screenPixels().width());
}
int ScreenHeightTwips()
{
    return PixelsToTwips(screenPixels().height());
}

void SetWindowStateNormal(QWidget* w)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    const Qt::WindowStates s = f->windowState();
    // Clears just these three bits, so other state such as WindowActive is kept.
    if (s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        f->setWindowState(s & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

namespace {
// The viewport that holds a child window's frame, or null for a window of its own.
const QWidget* childArea(const QWidget* w)
{
    const QWidget* f = FrameWidget(w);
    return f->isWindow() ? nullptr : f->parentWidget();
}

QScreen* screenOf(const QWidget* w)
{
    QScreen* s = w->screen();
    return s ? s : QGuiApplication::primaryScreen();
}
}  // namespace

QRect ScreenArea(const QWidget* w)
{
    requireWidget(w);
    // A child's area starts at (0, 0) because its position is relative to its parent; a screen's
    // rectangle may start elsewhere on a desktop with several screens.
    if (const QWidget* area = childArea(w))
        return area->rect();
    if (QScreen* s = screenOf(w))
        return s->geometry();
    return QRect(QPoint(0, 0), screenPixels());
}

QRect PlacementArea(const QWidget* w)
{
    requireWidget(w);
    if (const QWidget* area = childArea(w))
        return area->rect();
    // availableGeometry leaves out panels and task bars, the one difference from ScreenArea.
    if (QScreen* s = screenOf(w))
        return s->availableGeometry();
    return QRect(QPoint(0, 0), screenPixels());
}

void KeepInsideArea(QWidget* w)
{
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    const QRect area = PlacementArea(w);
    // pos() of a top-level window is the corner of its frame, so the size has to include title bar
    // and borders to match.
    const QSize size = f->isWindow() ? f->frameGeometry().size() : f->size();
    QPoint at = f->pos();
    // The outer max lets the left edge win. In an area 0 to 1024, a 300 wide window at 900 moves
    // to 724; one 1200 wide would get -176 and is held at 0. left() + width() is used since
    // QRect::right() is one less.
    at.setX(std::max(area.left(), std::min(at.x(), area.left() + area.width() - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.top() + area.height() - size.height())));
    if (at != f->pos())
        f->move(at);
}

QFont DesignFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    // Arial's metrics, the nearest to those the layouts were sized with.
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    // Pixels, not points: a point size would grow with the screen's dots per inch while the twips
    // layout would not.
    f.setPixelSize(10);
    return f;
}

void UseDesignFont()
{
    QApplication::setFont(DesignFont());
}

QFont ScaledFont(QFont font, double factor)
{
    // pixelSize() is -1 for a font sized in points. Scaling 10 pixels by 1.25 gives 12.5, rounded
    // to 13; the minimum of 1 is there because Qt refuses a pixel size of 0.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

namespace {
constexpr char kBackColor[] = "forms_backColor";
}  // namespace

QColor VbColor(long colour)
{
    // Where long has 64 bits, a negative system colour arrives sign-extended; the mask brings it
    // back to its 32-bit form before the top bit is tested.
    const unsigned long v = static_cast<unsigned long>(colour) & 0xFFFFFFFFul;
    if (v & 0x80000000ul) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFFul) {
        case 5: return pal.color(QPalette::Base);   // window background
        case 8: return pal.color(QPalette::Text);   // window text
        case 12: return pal.color(QPalette::Dark);  // application workspace
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);  // button face
        case 18: return pal.color(QPalette::ButtonText);
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);  // tool-tip background
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is the lowest byte, the reverse of a #RRGGBB number: 0x00C08040 gives red 64, green 128,
    // blue 192.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {
constexpr char kPasswordChar[] = "forms_passwordChar";

// The widget's own sheet, made of what the program set on it: its back colour (and a text
// colour that contrasts with it) and the password character. A selector on the object keeps
// the rule off the control's own children.
void applyOwnSheet(QWidget* w)
{
    // Built from both properties every time, because setStyleSheet replaces the previous sheet:
    // setting the colour must not lose the password character, nor the other way round.
    QString rule;
    const QVariant colour = w->property(kBackColor);
    if (colour.isValid()) {
        const QColor back = VbColor(long(colour.toLongLong()));
        // Pure red has lightness 0.5 and gets white text; white has 1.0 and gets black.
        const QColor text = back.lightnessF() > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
        rule += QStringLiteral("background-color: %1; color: %2;").arg(back.name(), text.name());
    }
    const QVariant mask = w->property(kPasswordChar);
    if (mask.isValid())
        rule += QStringLiteral(" lineedit-password-character: %1;").arg(mask.toInt());
    w->ensurePolished();  // else a later change of sheet may not reach a hidden control
    const QString name = w->objectName();
    // The selector uses the name as it is now, so a control should be named before its colour is
    // set; NewControl does so. An unnamed widget has no id to select and gets the bare
    // declarations.
    if (name.isEmpty())
        w->setStyleSheet(rule);
    else
        w->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(name, rule));
}
}  // namespace

void SetBackColor(QWidget* w, long colour)
{
    requireWidget(w);
    // The number is stored as given, not resolved, so BackColor returns a system colour as its
    // original code.
    w->setProperty(kBackColor, qlonglong(colour));
    applyOwnSheet(w);
}

void SetPasswordChar(QLineEdit* box, QChar c)
{
    requireWidget(box);
    // The style sheet's mask character only shows in an echo mode that masks the text.
    box->setEchoMode(QLineEdit::Password);
    box->setProperty(kPasswordChar, int(c.unicode()));
    applyOwnSheet(box);
}

long BackColor(const QWidget* w)
{
    if (!w)
        return -1;
    const QVariant v = w->property(kBackColor);
    return v.isValid() ? long(v.toLongLong()) : -1;
}

}  // namespace forms
