#pragma once

// The runtime's KeyPreview: the window sees every key of its controls before the control
// that has the focus does, first as KeyDown (key code and shift mask), then, for a key
// that types a character, as KeyPress. A handler that sets the code to 0 keeps the key
// from the control; any other change is not passed on.

#include <QWidget>

#include <functional>

namespace forms {

using KeyDownHandler = std::function<void(int& KeyCode, int Shift)>;
using KeyPressHandler = std::function<void(int& KeyAscii)>;

// From now on, as long as the window lives. Keys of other windows (a box, a popup list)
// are not the window's.
void SetKeyPreview(QWidget* window, KeyDownHandler keyDown, KeyPressHandler keyPress);

}  // namespace forms
