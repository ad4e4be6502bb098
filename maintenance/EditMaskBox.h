#pragma once

// The edit masks on a real text box: what a window's key handlers call for a bound box.
// The box's KeyDown and KeyPress (keys, pastes and drops as Ctrl+V with the text they
// bring, input-method text one character at a time) come here, and the pure filter of
// EditMask.h decides; what it takes itself is written into the box here, with the box's
// changed flag raised, since TrackDataChanged sees only the box's own edits.

#include <QString>

#include <cstdint>

class QWidget;

namespace forms {
class TextBox;
}

namespace basFunciones {

// A box bound to a char, varchar or text column refuses the characters Windows-1252 lacks
// (the driver would store "?"). The controller marks its boxes when it gives their masks.
void SetAnsiOnly(QWidget* txtTexto, bool ansiOnly);
bool AnsiOnly(const QWidget* txtTexto);

// One key event of the box: from KeyPress with (box, character, 0, 0, 0, True), from
// KeyDown with (box, 0, key code, 0, 0, True). A key refused or taken here comes back as 0
// and never reaches the box; a key let through may come back changed. An empty Tag becomes
// "C(30)" in the box; a numeric mask aligns it right. Errors carry the trail
// "basFunciones.Sn_EdicionTxt".
void Sn_EdicionTxt(forms::TextBox* txtTexto, int& vntKeyAscii, int& vntKeyCode, std::int16_t intEnteros = 0,
                   std::int16_t intDecimales = 0, bool blnNegativo = true);

}  // namespace basFunciones
