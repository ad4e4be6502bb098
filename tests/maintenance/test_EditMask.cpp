// The edit masks as a pure function: (mask, text, selection, key, clipboard) -> what becomes of
// the key and of the box.

#include "maintenance/EditMask.h"

#include "platform/vb/ErrObject.h"
#include "tests/support/QtTestApp.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using basFunciones::BoxState;
using basFunciones::KeyInput;
using basFunciones::KeyOutcome;
using basFunciones::KeyResult;

namespace {

constexpr int kBackspace = 8;
constexpr int kCtrlC = 3;
constexpr int kCtrlV = 22;
constexpr int kEnter = 13;
constexpr int kDelete = 46;  // key-down
constexpr int kLeft = 37;    // key-down

// Turns the enumerator into a word, so that a failed row prints "Refuse" and not a bare number.
// The "?" is reached only by a value outside the three cases.
const char* outcomeName(KeyOutcome o)
{
    switch (o) {
    case KeyOutcome::Pass: return "Pass";
    case KeyOutcome::Refuse: return "Refuse";
    case KeyOutcome::Apply: return "Apply";
    }
    return "?";
}

// One key sent to one box. A row fills either ascii or code and leaves the other 0, which is how
// the filter tells a key press from a key-down.
struct Case {
    const char* mask;
    const char* text;
    int selStart;
    // A typed character replaces the selection before the length is judged: C(5) holding "ABCDE"
    // takes 'x' over one selected letter and gives "ABXDE", yet refuses it with nothing selected.
    int selLength;
    int ascii;  // key-press character (a code point), or 0
    int code;   // key-down code, or 0
    // Read on Ctrl+V. Under C(10) and the numeric masks the pasted text replaces the whole box;
    // under c(3) it goes in at the caret and is cut to fit, so "a" plus "xyz" becomes "axy".
    const char* clipboard;
    // Limits the box to Windows-1252: the euro sign (0x20AC) passes, while 0x3A9 is refused when
    // typed and left out of a paste. The F() row shows that this holds even under a mask that
    // filters nothing else.
    bool ansiOnly;
    // Pass lets the key do its ordinary work, Refuse drops it, and Apply means the filter changed
    // the character or the text itself.
    KeyOutcome outcome;
    // Filled for Pass as well, since the result already carries the text the key is going to
    // produce. For Refuse it repeats the starting text.
    const char* after;  // the box's text afterwards
    // Counted in UTF-16 units, so one typed U+1F600 moves it to 2.
    int caret;
};

constexpr auto P = KeyOutcome::Pass;
constexpr auto R = KeyOutcome::Refuse;
constexpr auto A = KeyOutcome::Apply;

// Several rows turn on what the digits look like once the point moves. A point typed in "12345"
// after the 2 under N(7,2) keeps two decimals and drops the 5, giving "12.34". Backspace over the
// point of "123.45" under N(4,2) would join five digits, so the text is cut to "1234". A numeric
// paste is rounded to the decimals of the mask but not held to its integer digits: 1234.5678 gives
// "1235" even under N(1,0), and text with no number in it gives "0.00" under N(7,2).
const Case kCases[] = {
    // text masks: length, upper case, paste
    {"", "", 0, 0, 'a', 0, "", false, A, "A", 1},
    {"   ", "abcdefghijklmnopqrstuvwxyzabcd", 30, 0, 'x', 0, "", false, R, "abcdefghijklmnopqrstuvwxyzabcd",
     30},
    {"C(65536)", "0123456789", 10, 0, 'a', 0, "", false, A, "0123456789A", 11},
    {"C()", "", 0, 0, 'z', 0, "", false, A, "Z", 1},
    {"C(0)", "", 0, 0, 'q', 0, "", false, A, "Q", 1},
    {"C(10)", "abc", 3, 0, kCtrlV, 0, "hola mundo cruel", false, A, "HOLA MUNDO", 10},
    {"C(5)", "ABCDE", 2, 1, 'x', 0, "", false, A, "ABXDE", 3},
    {"C(5)", "ABCDE", 5, 0, 'x', 0, "", false, R, "ABCDE", 5},
    {"C(5)", "ABCDE", 5, 0, 'X', 0, "", false, R, "ABCDE", 5},
    {"C(5)", "ABCDEFG", 7, 0, kBackspace, 0, "", false, P, "ABCDEF", 6},  // a longer stored value
    {"C(5)", "ABC", 1, 0, 0, kDelete, "", false, P, "AC", 1},
    {"C(30)", "", 0, 0, 0xDF, 0, "", false, P, "\u00DF", 1},  // sharp s has no single capital
    {"C(30)", "", 0, 0, 0xFF, 0, "", false, A, "\u0178", 1},  // y diaeresis: its capital is in the page
    {"C(30)", "", 0, 0, 0xB5, 0, "", false, P, "\u00B5", 1},  // micro sign: its capital is not
    {"C(30)", "AB", 2, 0, kEnter, 0, "", false, P, "AB", 2},
    {"C(30)", "AB", 0, 2, kCtrlC, 0, "", false, P, "AB", 0},
    {"c(3)", "", 0, 0, 'a', 0, "", false, P, "a", 1},  // lower-case c: length only
    {"c(3)", "abc", 3, 0, 'd', 0, "", false, R, "abc", 3},
    {"c(3)", "a", 1, 0, kCtrlV, 0, "xyz", false, P, "axy", 3},
    // boxes of single-byte text columns
    {"C(30)", "", 0, 0, 0x20AC, 0, "", true, P, "\u20AC", 1},
    {"C(30)", "", 0, 0, 0x3A9, 0, "", true, R, "", 0},
    {"C(30)", "", 0, 0, 0x1F600, 0, "", true, R, "", 0},
    {"C(30)", "", 0, 0, 0x1F600, 0, "", false, P, "\U0001F600", 2},
    {"C(30)", "", 0, 0, kCtrlV, 0, "\u03A9mega \u00FCn\u00EF", true, A, "MEGA \u00DCN\u00CF", 8},
    {"F()", "", 0, 0, 0x3A9, 0, "", true, R, "", 0},
    // numbers: digits
    {"N(7,3)", "123456", 6, 0, '7', 0, "", false, P, "1234567", 7},
    {"N(7,3)", "1234567", 7, 0, '8', 0, "", false, R, "1234567", 7},
    {"N(7,3)", "1234567", 0, 1, '8', 0, "", false, P, "8234567", 1},
    {"N(7,3)", "12.34", 5, 0, '5', 0, "", false, P, "12.345", 6},
    {"N(7,3)", "12.345", 6, 0, '6', 0, "", false, R, "12.345", 6},
    {"N(7,3)", "12.345", 1, 0, '9', 0, "", false, P, "192.345", 2},
    {"N(7,3)", "12", 2, 0, ',', 0, "", false, R, "12", 2},
    {"N(7,3)", "12", 2, 0, 'a', 0, "", false, R, "12", 2},
    {"N(7,3)", "12", 0, 0, '-', 0, "", false, R, "12", 0},
    {"N(7,3)", "12", 2, 0, kEnter, 0, "", false, R, "12", 2},
    {"N(7,3)", "12", 0, 2, kCtrlC, 0, "", false, P, "12", 0},
    // numbers: the point
    {"N(7,3)", "", 0, 0, '.', 0, "", false, A, "0.", 2},
    {"N(7,3)", "12", 0, 2, '.', 0, "", false, A, "0.", 2},
    {"N(4,0)", "12", 2, 0, '.', 0, "", false, R, "12", 2},
    {"N(7,3)", "1.2", 3, 0, '.', 0, "", false, R, "1.2", 3},
    {"N(7,2)", "12345", 2, 0, '.', 0, "", false, A, "12.34", 3},
    {"N(7,2)", "12.34", 1, 3, '.', 0, "", false, A, "1.4", 2},
    // numbers: the sign
    {"N(5,2)-", "", 0, 0, '-', 0, "", false, P, "-", 1},
    {"N(-5,2)", "12", 0, 0, '-', 0, "", false, P, "-12", 1},
    {"N(5,2)-", "-", 1, 0, '-', 0, "", false, R, "-", 1},
    {"N(5,2)-", "12", 1, 0, '-', 0, "", false, R, "12", 1},
    {"N(5,2)-", "-12", 0, 0, '3', 0, "", false, R, "-12", 0},
    {"N(5,2)-", "-1234", 5, 0, '5', 0, "", false, P, "-12345", 6},
    {"N(5,2)-", "-12345", 6, 0, '6', 0, "", false, R, "-12345", 6},
    {"N(5,2)-", "-12", 0, 0, '.', 0, "", false, R, "-12", 0},  // never a point before the sign
    // numbers: Backspace and Delete over the point
    {"N(4,2)", "123.45", 4, 0, kBackspace, 0, "", false, A, "1234", 3},
    {"N(4,2)", ".5", 0, 0, kBackspace, 0, "", false, A, "5", 0},
    {"N(4,2)", "123.45", 2, 2, kBackspace, 0, "", false, P, "1245", 2},
    {"N(3,2)", "123.45", 2, 2, kBackspace, 0, "", false, A, "124", 3},
    {"N(4,2)", "123.45", 6, 0, kBackspace, 0, "", false, P, "123.4", 5},
    {"N(4,2)", "123.45", 3, 0, 0, kDelete, "", false, A, "1234", 3},
    {"N(3,2)", "123.45", 2, 3, 0, kDelete, "", false, A, "125", 2},
    {"N(4,2)", "123.45", 0, 0, 0, kDelete, "", false, P, "23.45", 0},
    {"N(4,2)", "123.45", 2, 0, 0, kLeft, "", false, P, "123.45", 2},
    // numbers: paste
    {"N(7,2)", "9", 1, 0, kCtrlV, 0, "1234.5678", false, A, "1234.57", 7},
    {"N(1,0)", "", 0, 0, kCtrlV, 0, "1234.5678", false, A, "1235", 4},
    {"N(7,2)", "", 0, 0, kCtrlV, 0, "no es un numero", false, A, "0.00", 4},
    {"N(7,2)", "", 0, 0, kCtrlV, 0, "-12.5", false, A, "-12.50", 6},
    {"N(3,0)", "", 0, 0, kCtrlV, 0, "  4 5 6abc", false, A, "456", 3},
    // masks that filter nothing
    {"F()", "01/02/2024", 10, 0, 'x', 0, "", false, P, "01/02/2024x", 11},
    {"H()", "", 0, 0, kCtrlV, 0, "ayer", false, P, "ayer", 4},
    {"B()", "", 0, 0, '-', 0, "", false, P, "-", 1},
    {"X(3)", "abcd", 4, 0, 'e', 0, "", false, P, "abcde", 5},
};

// Runs one row through the filter. No widget is involved: the box is a plain value and the changed
// copy comes back in the result.
KeyResult press(const Case& c)
{
    BoxState box{QString::fromUtf8(c.mask), QString::fromUtf8(c.text), c.selStart, c.selLength};
    // The empty limits make the filter take them from the mask itself; limits that are filled in
    // would override it.
    return basFunciones::Sn_EdicionTxt(box, KeyInput{c.ascii, c.code, QString::fromUtf8(c.clipboard)}, {},
                                       c.ansiOnly);
}

}  // namespace

TEST(EdicionTxt, KeysByMask)
{
    for (const Case& c : kCases) {
        const KeyResult r = press(c);
        // Labels the failure with mask, text and ascii/code, because the rows have no names of
        // their own. The checks are EXPECT, so a bad row does not hide the ones after it.
        const std::string what = std::string(c.mask) + " \"" + c.text + "\" " + std::to_string(c.ascii) +
                                 "/" + std::to_string(c.code);
        EXPECT_EQ(outcomeName(r.outcome), std::string(outcomeName(c.outcome))) << what;
        EXPECT_EQ(r.box.text.toStdString(), std::string(c.after)) << what;
        EXPECT_EQ(r.box.selStart, c.caret) << what;
        // After a key that went through, the selection is gone, except for Ctrl+C, which must
        // leave it as it was: "AB" selected whole still has length 2. For a refused key the length
        // is not checked.
        if (c.outcome != KeyOutcome::Refuse) {
            EXPECT_EQ(r.box.selLength, c.outcome == KeyOutcome::Pass && c.ascii == kCtrlC ? c.selLength : 0)
                << what;
        }
        // The refused rows are all key presses, so a zeroed character is what tells the caller to
        // drop the key.
        if (c.outcome == KeyOutcome::Refuse) {
            EXPECT_EQ(r.keyAscii, 0) << what;
        }
    }
}

// Checks the two values a key handler hands back to its box, which the outcome alone does not
// settle: Apply can leave a character to go on or none at all.
TEST(EdicionTxt, WhatTheKeyBecomes)
{
    struct Row {
        const char* mask;
        const char* text;
        int caret;
        int ascii;
        int code;
        // For '.' in an empty N(7,3) box the character survives, because the filter only supplies
        // the "0" before it. For '.' inside "123" it is 0: the text was already rewritten, and
        // letting the point through would insert it twice.
        int asciiAfter;
        // Delete is zeroed only where the filter removed the point itself, as at caret 1 of "1.5".
        // At caret 0 it stays 46 and the box deletes the digit.
        int codeAfter;
    } rows[] = {
        {"C(30)", "", 0, 'a', 0, 'A', 0},  // replaced
        {"C(30)", "", 0, 'A', 0, 'A', 0},
        {"N(7,3)", "", 0, '.', 0, '.', 0},   // "0" put before it, the point goes on
        {"N(7,2)", "123", 1, '.', 0, 0, 0},  // taken
        {"N(7,2)", "1", 1, '5', 0, '5', 0},
        {"N(7,2)", "1.5", 1, 0, kDelete, 0, 0},  // taken on key-down
        {"N(7,2)", "1.5", 0, 0, kDelete, 0, kDelete},
        {"C(30)", "ab", 0, 0, kDelete, 0, kDelete},
    };
    for (const auto& r : rows) {
        const KeyResult k = basFunciones::Sn_EdicionTxt(BoxState{QString::fromUtf8(r.mask),
                                                                 QString::fromUtf8(r.text), r.caret, 0},
                                                        KeyInput{r.ascii, r.code, {}});
        EXPECT_EQ(k.keyAscii, r.asciiAfter) << r.mask << " " << r.text << " " << r.ascii;
        EXPECT_EQ(k.keyCode, r.codeAfter) << r.mask << " " << r.text << " " << r.code;
    }
}

// Besides judging the key, each call reports what it read from the mask: the tag to keep, the
// numeric limits, the maximum length and the alignment. The text is empty in every row, so these
// come from the mask and the kind of key.
TEST(EdicionTxt, TheMaskIsReadOnEveryCall)
{
    struct Row {
        const char* mask;
        bool keyDown;
        // An empty or blank mask comes back as "C(30)"; the others come back exactly as written,
        // inner spaces and letter case included.
        const char* tagAfter;
        // The minus of N(-7,2) goes into the sign flag and not into the count, so the integer
        // digits are 7. Masks that are not numeric leave both counts at 0.
        int enteros, decimales;
        // True for the text and free masks too, so on its own it does not mark a numeric box.
        bool negativo;
        // 0 stands for no limit. 65535 is still kept as a length, while 65536 already turns into
        // 0; numeric masks report 0 because their digits are counted by the filter.
        int maxLength;
        bool right;
    } rows[] = {
        {"", true, "C(30)", 0, 0, true, 30, false},
        {"  ", false, "C(30)", 0, 0, true, 30, false},
        {"C(12)", true, "C(12)", 0, 0, true, 12, false},
        {"c( 7 )", false, "c( 7 )", 0, 0, true, 7, false},
        {"C(65535)", false, "C(65535)", 0, 0, true, 65535, false},
        {"C(65536)", false, "C(65536)", 0, 0, true, 0, false},
        {"N(7,3)", false, "N(7,3)", 7, 3, false, 0, true},
        {"n(7,3)", true, "n(7,3)", 7, 3, false, 0, false},
        {"N(-7,2)", false, "N(-7,2)", 7, 2, true, 0, true},
        {"N(5,2)-", false, "N(5,2)-", 5, 2, true, 0, true},
        {"F()", false, "F()", 0, 0, true, 0, false},
    };
    for (const auto& r : rows) {
        // The left arrow is a key-down that edits nothing, and '1' is a character that both text
        // and numeric masks accept, so neither gets in the way of reading the mask.
        const KeyInput key = r.keyDown ? KeyInput{0, kLeft, {}} : KeyInput{'1', 0, {}};
        const KeyResult k = basFunciones::Sn_EdicionTxt(BoxState{QString::fromUtf8(r.mask), {}, 0, 0}, key);
        EXPECT_EQ(k.box.tag.toStdString(), std::string(r.tagAfter)) << r.mask;
        EXPECT_EQ(k.limits.intEnteros, r.enteros) << r.mask;
        EXPECT_EQ(k.limits.intDecimales, r.decimales) << r.mask;
        EXPECT_EQ(k.limits.blnNegativo, r.negativo) << r.mask;
        EXPECT_EQ(k.maxLength, r.maxLength) << r.mask;
        EXPECT_EQ(k.alignRight, r.right) << r.mask;
    }
    // limits given by the caller are used as they are
    const KeyResult k = basFunciones::Sn_EdicionTxt(BoxState{QStringLiteral("C(30)"), QStringLiteral("12"), 2,
                                                             0},
                                                    KeyInput{'3', 0, {}}, {2, 0, false});
    // The refusal can come only from the limits passed in: C(30) has room for a third character,
    // but two integer digits are already used up by "12".
    EXPECT_EQ(k.outcome, KeyOutcome::Refuse);
}

// A malformed mask raises an error instead of being treated as free text. The number depends on
// how far the reading got: a missing parenthesis gives 5, an empty or non-numeric part between the
// commas gives 13.
TEST(EdicionTxt, MasksThatDoNotReadFailWithTheirTrail)
{
    struct Row {
        const char* mask;
        long number;
    } rows[] = {
        {"N()", 5},    {"N(,2)", 13}, {"N(7,)", 13},  {"N(x,2)", 13},    {"N(7,2", 5},
        {"C(ab)", 13}, {"C(30", 5},   {"C(-3)", 380}, {"N(99999,2)", 6},
    };
    for (const auto& r : rows) {
        try {
            basFunciones::Sn_EdicionTxt(BoxState{QString::fromUtf8(r.mask), {}, 0, 0}, KeyInput{'1', 0, {}});
            // Reached only when the call returns normally; without it a mask that was wrongly
            // accepted would go unnoticed.
            ADD_FAILURE() << r.mask << ": no error";
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, r.number) << r.mask;
            // Only the end of the trail is compared, which leaves open what the lower levels put
            // before it.
            EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basFunciones.Sn_EdicionTxt"))) << r.mask;
        }
    }
}

TEST(EdicionTxt, PasteDropAndInputMethodFollowTheSameRules)
{
    // The paste replaces the "7" even though the caret stands after it, and 31.416 is rounded to
    // 31.42, the same as Ctrl+V in the table above.
    const BoxState numero{QStringLiteral("N(5,2)"), QStringLiteral("7"), 1, 0};
    const KeyResult pegado = basFunciones::pasteIntoBox(numero, QStringLiteral("31.416"));
    EXPECT_EQ(pegado.outcome, KeyOutcome::Apply);
    EXPECT_EQ(pegado.box.text, QStringLiteral("31.42"));

    bool changed = false;
    // Committed text is judged character by character, each against the box the previous ones
    // left. 1 and 2 enter, 'a' is skipped, ".3" enters, 'x' is skipped, 4 fills the second
    // decimal, and 5, the comma and 6 are refused.
    BoxState b = basFunciones::commitIntoBox(BoxState{QStringLiteral("N(5,2)"), {}, 0, 0},
                                             QStringLiteral("12a.3x45,6"), {}, false, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(b.text, QStringLiteral("12.34"));
    EXPECT_EQ(b.selStart, 5);

    // The three letters of "año" fill the four places together with the "x". A commit adds to the
    // text, so unlike a C(10) paste it does not put the existing letters in capitals.
    b = basFunciones::commitIntoBox(BoxState{QStringLiteral("C(4)"), QStringLiteral("x"), 1, 0},
                                    QStringLiteral("año\u03A9z\U0001F600"), {}, true, &changed);
    EXPECT_EQ(b.text, QStringLiteral("xAÑO"));  // what was there stays as it was

    // The flag was true after the first commit and nothing here resets it, so the check below also
    // proves that the function writes false by itself.
    b = basFunciones::commitIntoBox(BoxState{QStringLiteral("N(3,0)"), QStringLiteral("12"), 2, 0},
                                    QStringLiteral("abc"), {}, false, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(b.text, QStringLiteral("12"));
}

// One Qt key event is split into the input for KeyDown, the input for KeyPress and a text of
// several characters. At most one of the three is filled in each row.
TEST(EdicionTxt, WhatAQtKeyEventStandsFor)
{
    testsupport::EnsureQtApp();
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        // Among these rows only Delete arrives as a key-down. Its text "\x7f" must not turn up as
        // a character as well, or the filter would run twice for one key.
        int down;
        // Shift+Insert has no text and still becomes the paste character. Tab, Ctrl+A and Ctrl+Z
        // do carry control characters, but these are withheld from the filter.
        int press;
        // Filled when one event brings more than one character, such as an accent followed by its
        // letter. U+1F600 takes two UTF-16 units but is one code point, so it goes through press.
        const char* multi;
    } rows[] = {
        {Qt::Key_V, Qt::ControlModifier, "\x16", 0, kCtrlV, ""},
        {Qt::Key_Insert, Qt::ShiftModifier, "", 0, kCtrlV, ""},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 0, kCtrlC, ""},
        {Qt::Key_X, Qt::ControlModifier, "\x18", 0, 24, ""},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", kDelete, 0, ""},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 0, kBackspace, ""},
        {Qt::Key_Return, Qt::NoModifier, "\r", 0, kEnter, ""},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 0, kEnter, ""},
        {Qt::Key_A, Qt::NoModifier, "a", 0, 'a', ""},
        {Qt::Key_A, Qt::ShiftModifier, "A", 0, 'A', ""},
        {Qt::Key_unknown, Qt::NoModifier, "\u20AC", 0, 0x20AC, ""},
        {Qt::Key_unknown, Qt::NoModifier, "\U0001F600", 0, 0x1F600, ""},
        {Qt::Key_unknown, Qt::NoModifier, "\u00B4e", 0, 0, "\u00B4e"},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 0, 0, ""},
        {Qt::Key_Left, Qt::ShiftModifier, "", 0, 0, ""},
        {Qt::Key_Home, Qt::NoModifier, "", 0, 0, ""},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 0, 0, ""},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 0, 0, ""},
    };
    for (const auto& r : rows) {
        const QKeyEvent e(QEvent::KeyPress, r.key, r.mods, QString::fromUtf8(r.text));
        // The clipboard text is offered with every event, so the rows can check that it is passed
        // on for a paste and for nothing else.
        const basFunciones::KeyEventInputs k = basFunciones::keyInputsOf(e, QStringLiteral("portapapeles"));
        EXPECT_EQ(k.down.keyCode, r.down) << r.key;
        EXPECT_EQ(k.down.keyAscii, 0) << r.key;
        EXPECT_EQ(k.press.keyAscii, r.press) << r.key << " " << r.text;
        EXPECT_EQ(k.press.keyCode, 0) << r.key;
        EXPECT_EQ(k.press.clipboard, r.press == kCtrlV ? QStringLiteral("portapapeles") : QString()) << r.key;
        EXPECT_EQ(k.text, QString::fromUtf8(r.multi)) << r.key;
    }
}

TEST(EdicionTxt, SingleByteColumns)
{
    for (int t : {129, 200, 201})
        EXPECT_TRUE(basFunciones::isAnsiColumn(t)) << t;
    for (int t : {130, 202, 203, 3, 12})
        EXPECT_FALSE(basFunciones::isAnsiColumn(t)) << t;
    // Characters outside the page are removed, not replaced. The two between the spaces vanish and
    // both spaces stay, hence the double space in the expected text.
    EXPECT_EQ(basFunciones::withoutNonAnsi(QStringLiteral("€uro \u0152uvre \u20BD\U0001F600 ñ")),
              QStringLiteral("€uro \u0152uvre  ñ"));
}

// The mask follows from the column's type and, for text, its size. Types that match none of the
// known ones end up as "C()", which has no length limit.
TEST(GetDataType, OneMaskPerType)
{
    struct Row {
        // Compared as text, not as a number: "200" gives C(50), while "0200" and " 3" are not
        // recognised.
        const char* type;
        // Numeric masks take their digits from the type alone: "2" and "18" both come with size 2
        // and give N(2,0) and N(4,0). With size 0, "202" still writes C(0), where "200" writes
        // C().
        int size;
        const char* mask;
    } rows[] = {
        {"135", 16, "H()"},     {"133", 6, "F()"},
        {"7", 8, "F()"},        {"129", 10, "C(10)"},
        {"130", 0, "C(0)"},     {"202", 50, "C(50)"},
        {"202", 0, "C(0)"},     {"200", 50, "C(50)"},
        {"200", 0, "C()"},      {"201", 2147483647, "C(2147483647)"},
        {"203", 0, "C()"},      {"12", 0, "C()"},
        {"12", 8, "C(8)"},      {"11", 2, "B()"},
        {"128", 16, "B()"},     {"6", 8, "N(7,3)"},
        {"131", 19, "N(10,0)"}, {"20", 8, "N(10,0)"},
        {"16", 1, "N(2,0)"},    {"17", 1, "N(2,0)"},
        {"2", 2, "N(2,0)"},     {"18", 2, "N(4,0)"},
        {"3", 4, "N(8,0)"},     {"4", 4, "N(7,7)"},
        {"5", 8, "N(10,10)"},   {"14", 19, "N(7,3)"},
        {"72", 16, "C()"},      {"0200", 50, "C()"},
        {"", 0, "C()"},         {" 3", 4, "C()"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(basFunciones::GetDataType(QString::fromUtf8(r.type), r.size).toStdString(),
                  std::string(r.mask))
            << r.type << "/" << r.size;
}
