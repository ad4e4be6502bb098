#pragma once

// What a person sees of a window, checked on the window as Qt lays it out and draws it:
// controls inside the client area, buttons not covered, labels not hidden under another
// control, texts that fit, and text that stands out from what is drawn behind it.
//
// A control is a named widget of the window (not one of Qt's own parts, "qt_...", and not
// the scrolled contents of a scroll area). Each check returns one line per fault, naming
// the control, so a table of windows can print them all.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// What a window's design hides on purpose.
struct LookExceptions {
    // Controls whose top edge the design puts above the window (a frame at top -60).
    QStringList cutAtTop;
    // Enabled buttons the design leaves under another control, reached by their keys.
    QStringList coveredButtons;
};

// Every visible control lies whole inside its window's client area and inside each of its
// containers; a control its containers hide whole is hidden, not cut.
QStringList ControlsCut(QWidget* window, const LookExceptions& exceptions = {});
// The centre of every visible, enabled button or check box is the button's own, as a click
// finds it (childAt).
QStringList ButtonsCovered(QWidget* window, const LookExceptions& exceptions = {});
// No part of a visible label's text lies under another control.
QStringList LabelTextCovered(QWidget* window);
// Every visible label's, check box's, button's and group box's text, and each list item's,
// fits its control.
QStringList TextsCut(QWidget* window);
// All four.
QStringList LookFaults(QWidget* window, const LookExceptions& exceptions = {});

// The WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// Text as drawn on screen: the window rendered, and within `area` (the control's own
// coordinates; the control's text when null) the background (the commonest colour) and the
// text (the pixel that stands out most from it).
struct DrawnText {
    QColor text;
    QColor background;
    double contrast = 1;
};
DrawnText TextAsDrawn(QWidget* control, const QRect& area = QRect());

// Where a control's own text is drawn, in the control's coordinates (a label's text as
// aligned, a line edit's or button's contents); null when it shows none.
QRect TextArea(const QWidget* control);

}  // namespace testsupport
