#pragma once

// Keys as the runtime's key events see them: the key code of KeyDown (vbKeyReturn 13,
// vbKeyA 65, vbKeyF1 112 ...), the shift mask (1 Shift, 2 Ctrl, 4 Alt) and the character
// code of KeyPress.

#include <Qt>

class QKeyEvent;

namespace forms {

namespace KeyCodes {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
              PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
              Insert = 45, Delete = 46, F1 = 112;
}  // namespace KeyCodes

// The key code of a key event; never 0, so that 0 keeps meaning "swallowed". Keys the
// runtime has no code for give Qt's key value.
int VbKeyCode(const QKeyEvent* e);
// 1 Shift, 2 Ctrl, 4 Alt.
int VbShift(Qt::KeyboardModifiers modifiers);
// The character of a key press: the typed character's UTF-16 code (the ANSI code for
// ASCII and the Latin letters), Ctrl+letter 1 to 26 (Ctrl+C 3, Ctrl+V 22), Backspace 8,
// Tab 9, Enter 13, Escape 27; 0 for keys that type nothing (arrows, Delete, F1, Alt with
// a letter ...).
int VbKeyAscii(const QKeyEvent* e);

}  // namespace forms
