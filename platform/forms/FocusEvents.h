#pragma once

// The runtime's GotFocus and LostFocus of a control: the focus coming to it from another
// control of its window, or leaving it for one. Qt also moves the focus out and back when a
// popup (a context menu, a combo's list) opens and closes, and when the window loses and
// regains the activation (a message box, another program); those raise neither, so a
// field is not written back just because a box asked a question. Nor does a control that
// loses the focus because code disabled or hid it (a frame switched off, another tab):
// nobody left it.

#include <QWidget>

#include <functional>

namespace forms {

// Calls gotFocus and lostFocus (either may be empty) from now on, as long as the control
// lives. A control connected twice calls both pairs.
void ConnectFocus(QWidget* control, std::function<void()> gotFocus, std::function<void()> lostFocus);

}  // namespace forms
