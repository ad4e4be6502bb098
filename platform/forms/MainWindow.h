#pragma once

// The registered main window and what is found through it: its MDI area, the active form,
// the window a box opens over; and a form's controls, the tab key and the mouse pointer.

#include <QList>
#include <QWidget>

class QMainWindow;
class QMdiArea;

namespace forms {

void RegisterMainWindow(QMainWindow* w);
QMainWindow* MainWindow();  // null until the main window exists (and after it is gone)
QMdiArea* MainMdiArea();    // the main window's MDI area, or null
// The window a box or dialog opens over: the active form's window once it is shown, else
// none (a box over a window not yet shown would open at its unmapped corner).
QWidget* DialogParent();
// A modal dialog or other window that has the activation; when that is the main window
// (or nothing), the current child of its MDI area; else the active window, or null.
QWidget* ActiveForm();
void SetActiveFormForTests(QWidget* w);  // nullptr restores the real rule

// All the controls of a form in collection order (creation order, depth first): every
// descendant widget that is not a window, not one of Qt's own parts (names "qt_...") and
// not inside a composite control (the parts of a combo box, spin box, scroll area ...).
// Frames, group boxes, plain widgets, stacked widgets and tab widgets are containers: they
// are listed and their controls follow them; tab and stack pages are not listed themselves.
// raise() and lower() reorder Qt's child lists; RememberCreationOrder fixes the order as it
// stands, for forms that change z-order in their load.
QList<QWidget*> Controls(QWidget* form);
void RememberCreationOrder(QWidget* form);

// Moves the focus to the next control in tab order, as a TAB keystroke, at once.
void SendTab(QWidget* window);

// A window's caption. An empty one stays empty on screen: the window system would show the
// program's name in place of an empty title, so the window is given a blank instead (the
// widget's own windowTitle() stays "").
void SetCaption(QWidget* window, const QString& caption);

void SetDefaultMousePointer();    // Screen.MousePointer = default: drops every override cursor
void SetHourglassMousePointer();  // Screen.MousePointer = hourglass
void SetArrowMousePointer();      // Screen.MousePointer = arrow: the arrow over every control

}  // namespace forms
