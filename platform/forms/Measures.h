#pragma once

// Measures and colours of the form runtime: twips (15 to the pixel), a window's geometry in
// twips, the screen's size, a window's state, and the runtime's colour numbers.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace forms {

constexpr int TwipsPerPixel = 15;
int TwipsToPixels(double twips);  // rounded to the nearest pixel, halves away from zero
int PixelsToTwips(int pixels);

// The widget that carries a form's frame: the QMdiSubWindow around an MDI child's widget,
// else the widget itself. Geometry and window state act on it.
QWidget* FrameWidget(QWidget* w);
const QWidget* FrameWidget(const QWidget* w);

// Geometry in twips, relative to the container (a window: to the screen or the MDI area).
// Left/Top of a window are its frame's corner; Width/Height are the widget's own size.
int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);
void SetLeft(QWidget* w, int twips);
void SetTop(QWidget* w, int twips);
void SetWidth(QWidget* w, int twips);
void SetHeight(QWidget* w, int twips);
void Move(QWidget* w, int left, int top);                         // twips
void Move(QWidget* w, int left, int top, int width, int height);  // twips
// A control of T made in its parent, named, and moved to its place in twips.
template <class T>
T* NewControl(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    Move(w, left, top, width, height);
    return w;
}
// Size of the primary screen (1024x768 pixels when there is none).
int ScreenWidthTwips();
int ScreenHeightTwips();

void SetWindowStateNormal(QWidget* w);  // restores a minimised or maximised window

// Where a window stands, in pixels of its container: a child window of the main window in
// its MDI area's viewport (from 0, 0); any other window on its screen, the primary one until
// it is shown: ScreenArea the whole screen, PlacementArea the part windows may use (without
// panels and task bars).
QRect ScreenArea(const QWidget* w);
QRect PlacementArea(const QWidget* w);
// Moves a window (its frame) into its placement area: up and left as far as its bottom and
// right edges need, and never above or left of the area, so its title bar stays reachable.
void KeepInsideArea(QWidget* w);

// The font the twips layouts were drawn for: a sans serif whose captions measure as the
// design's (its labels were sized to their texts), at a size in pixels, so that text keeps
// its proportion to the twips (15 to the pixel) whatever the screen's dots per inch.
QFont DesignFont();
// The application's font from now on, for every window that sets none of its own.
void UseDesignFont();
// The font at `factor` times its size, in its own unit (pixels or points).
QFont ScaledFont(QFont font, double factor);

// Colours of the runtime: a long &H00BBGGRR, or &H800000nn for system colour nn
// (5 window background, 8 window text, 15 button face, 24 tool-tip background ...).
QColor VbColor(long colour);
// Back colour through the widget's own style sheet, so it holds under a skin; the text
// colour follows for contrast. BackColor reads back the last value set (-1 when none).
void SetBackColor(QWidget* w, long colour);
long BackColor(const QWidget* w);
// The box shows `c` for every character (the runtime's PasswordChar), whatever the style
// would draw; it stays through later changes of the back colour.
void SetPasswordChar(QLineEdit* box, QChar c);

}  // namespace forms
