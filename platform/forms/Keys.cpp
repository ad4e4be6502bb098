/*
 * Translates Qt key events into the numeric key codes, shift masks and character codes the form
 * handlers expect. Key codes are settled by cases in order: keypad, letters and digits, function
 * keys, named keys, punctuation, and last Qt's own value. Character codes depend on the modifiers
 * and the typed text instead, so one event can have a key code and no character.
 */
#include "platform/forms/Keys.h"

#include <QKeyEvent>

namespace forms {

namespace {

// Punctuation keys of the US layout, by the character they type unshifted or shifted.
int punctuationCode(int key)
{
    // Qt reports the shifted character as a key of its own, so both characters of a key lead to
    // one code: ; and : both give 186.
    switch (key) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

}  // namespace

int VbKeyCode(const QKeyEvent* e)
{
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // The keypad goes first because its digits and signs share Qt's key values with the main keys:
    // 5 gives 96 + 5 = 101 here but 53 below. Keypad keys not listed, such as Enter, go on to the
    // common cases.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;  // Qt shares the codes 65..90
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;  // and 48..57
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return KeyCodes::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return KeyCodes::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyCodes::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCodes::Return;
    case Qt::Key_Shift: return KeyCodes::Shift;
    case Qt::Key_Control: return KeyCodes::Control;
    case Qt::Key_Alt: return KeyCodes::Menu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return KeyCodes::Escape;
    case Qt::Key_Space: return KeyCodes::Space;
    case Qt::Key_PageUp: return KeyCodes::PageUp;
    case Qt::Key_PageDown: return KeyCodes::PageDown;
    case Qt::Key_End: return KeyCodes::End;
    case Qt::Key_Home: return KeyCodes::Home;
    case Qt::Key_Left: return KeyCodes::Left;
    case Qt::Key_Up: return KeyCodes::Up;
    case Qt::Key_Right: return KeyCodes::Right;
    case Qt::Key_Down: return KeyCodes::Down;
    case Qt::Key_Insert: return KeyCodes::Insert;
    case Qt::Key_Delete: return KeyCodes::Delete;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: break;
    }
    if (const int p = punctuationCode(key))
        return p;
    return key != 0 ? key : -1;
}

int VbShift(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Ctrl+Shift gives 3 and Shift+Alt gives 5.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

int VbKeyAscii(const QKeyEvent* e)
{
    const int key = e->key();
    // These keys are settled before the modifiers are looked at, so Ctrl+Enter gives 13 as well.
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    // Ctrl and Alt together pass this test and the next one and count as typing, because AltGr
    // arrives as that pair on Windows.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) {
        // Ctrl+V gives 86 - 65 + 1 = 22. Ctrl with a key other than a letter types nothing.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        return 0;
    }
    // Alt with a letter is a window's mnemonic, not typing (AltGr comes without Alt).
    if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier))
        return 0;
    const QString text = e->text();
    // A character outside the basic plane takes two UTF-16 units and is dropped here too.
    if (text.size() != 1)
        return 0;  // no character, or a composed sequence
    const QChar c = text.at(0);
    // Some keys carry a control character as their text, which must not pass for typing.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
        return 0;
    // The letter ñ gives 241.
    return c.unicode();
}

}  // namespace forms
