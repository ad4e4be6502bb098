#pragma once

// Edit masks of the bound text boxes. A box's Tag holds its mask: "C(n)" text of at most n
// characters, upper-cased ("C()", 0 or above 65535: no limit); "N(e,d)" a number of e integer
// and d decimal digits, a "-" anywhere allowing a leading minus; "F()", "H()", "B()" and
// anything else pass every key; an empty Tag becomes "C(30)" at the first key.
//
// The filter is a pure function of the box (mask, text, selection), the key and the
// clipboard: the text box calls it for every key, for pastes and drops as a Ctrl+V, and for
// input-method text one character at a time. It never touches a widget, and the length of a
// text mask lives here rather than in the box, so a longer stored value still shows whole.

#include <QString>
#include <cstdint>

class QKeyEvent;

namespace basFunciones {

// The mask of a column from its ADO type, written as decimal text, and its defined size.
QString GetDataType(const QString& strTipo, std::int32_t lngLargo);

// A box as a key finds it. selStart is the caret when nothing is selected.
struct BoxState {
    QString tag;
    QString text;
    int selStart = 0;
    int selLength = 0;
};

// One key event: a key-press character (keyAscii, a Unicode code point; 8 Backspace,
// 3 Ctrl+C, 22 Ctrl+V, 13 Enter) or a key-down code (keyCode; 46 Delete). The other is 0.
struct KeyInput {
    int keyAscii = 0;
    int keyCode = 0;
    QString clipboard;  // what a Ctrl+V pastes
};

// The numeric limits: 0 integer digits means "read them from the mask", which is what the
// windows pass (0, 0, true) on every call.
struct NumberLimits {
    std::int16_t intEnteros = 0;
    std::int16_t intDecimales = 0;
    bool blnNegativo = true;
};

enum class KeyOutcome {
    Pass,    // the box edits as it always does; `box` shows what that gives
    Refuse,  // the key never reaches the box
    Apply,   // the key is taken here: the box becomes `box`
};

struct KeyResult {
    KeyOutcome outcome = KeyOutcome::Pass;
    int keyAscii = 0;         // the character as the filter leaves it: 0 refused or taken
    int keyCode = 0;          // likewise for the key-down code
    BoxState box;             // the box after the key, Tag included
    NumberLimits limits;      // as read from the mask
    bool alignRight = false;  // a numeric mask saw a character: the box aligns right
    int maxLength = 0;        // a text mask's length limit, 0 none
};

// Filters one key event by the box's mask. With ansiOnly (a box bound to a char, varchar or
// text column, which the driver stores in the Western single-byte page) characters outside
// Windows-1252 are refused, and left out of pasted text. Errors carry the origin
// "basFunciones.Sn_EdicionTxt" in their trail.
KeyResult Sn_EdicionTxt(const BoxState& txtTexto, const KeyInput& tecla, NumberLimits limites = {},
                        bool ansiOnly = false);

// A paste from the menu, Shift+Insert or the middle button, or a drop: a Ctrl+V of that text.
KeyResult pasteIntoBox(const BoxState& box, const QString& text, NumberLimits limites = {},
                       bool ansiOnly = false);

// Text committed by an input method, typed one character at a time; characters the mask
// refuses are left out. *changed (when given) tells whether the text changed.
BoxState commitIntoBox(const BoxState& box, const QString& text, NumberLimits limites = {},
                       bool ansiOnly = false, bool* changed = nullptr);

// The calls a Qt key event stands for: the key-down code (Delete, 46) and the key-press
// character (a typed character; Backspace 8, Enter 13, copy 3, paste 22 with the clipboard,
// cut 24). Keys without a character (Tab, arrows, Home, End, Shift, Ctrl+A, undo) give two
// empty inputs and reach the box untouched. A text of several characters (a dead key's
// result) comes whole in `text`, for commitIntoBox.
struct KeyEventInputs {
    KeyInput down;
    KeyInput press;
    QString text;
};
KeyEventInputs keyInputsOf(const QKeyEvent& event, const QString& clipboard);

// Columns whose text the driver stores in Windows-1252: char (129), varchar (200), text (201).
bool isAnsiColumn(int adoType);
// Whether Windows-1252 holds the character (a code point).
bool fitsAnsi(char32_t c);
// The text without the characters Windows-1252 does not hold.
QString withoutNonAnsi(const QString& text);

}  // namespace basFunciones
