#pragma once

// The keyboard of the main window and its child windows, as the runtime's forms have it.
// The buttons of a child window and the main window's menu titles are all reachable with
// Alt and a letter, which Qt would take as one ambiguous shortcut (the menu first, or a
// button only focused): while a child window is active, a letter one of its buttons uses
// presses that button, and the menu bar keeps the letters no button of the window uses.
// F10 takes the keyboard to the menu bar, whatever window is active.

class QMainWindow;

namespace forms {

// From now on, as long as the main window lives.
void RouteAccessKeys(QMainWindow* main);

}  // namespace forms
