#include "maintenance/EditMask.h"

#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringView>
#include <algorithm>
#include <cstdlib>

namespace basFunciones {

namespace {

constexpr int kCtrlC = 3;
constexpr int kBackspace = 8;
constexpr int kCtrlV = 22;
constexpr int kCtrlX = 24;
// The character "." is 46 as well, so a Delete is told from a point by the field that carries it,
// keyCode or keyAscii.
constexpr int kDelete = 46;  // key-down code
constexpr int kInvalidPropertyValue = 380;

const QString kOrigenEdicion = QStringLiteral("basFunciones.Sn_EdicionTxt");

struct MaskEntry {
    const char* tipos;    // decimal type codes, ","-separated
    const char* mascara;  // "" : "C(" + size + ")"; "?" : the same, or "C()" for size 0
};

// First match wins, in this order.
constexpr MaskEntry kMascaras[] = {
    {"135", "H()"},  {"133,7", "F()"},      {"129,130,202", ""},   {"200,201,203,12", "?"}, {"11,128", "B()"},
    {"6", "N(7,3)"}, {"131,20", "N(10,0)"}, {"16,17,2", "N(2,0)"}, {"18", "N(4,0)"},        {"3", "N(8,0)"},
    {"4", "N(7,7)"}, {"5", "N(10,10)"},     {"14", "N(7,3)"},
};

// A code point above U+FFFF comes out as two UTF-16 units, so callers count the result's size()
// and don't assume 1.
QString fromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Upper case in the Western page: a character whose capital the page lacks (such as the
// micro sign) stays as it is, as the single-byte conversion keeps it.
char32_t upperAnsi(char32_t c)
{
    const char32_t up = QChar::toUpper(c);
    // U+00B5 would become U+039C, which the page lacks, so it stays; U+00FF becomes U+0178, which
    // the page has. A character already outside the page is capitalised regardless.
    if (up != c && fitsAnsi(c) && !fitsAnsi(up))
        return c;
    return up;
}

// Maps one code point to one code point, so "ß" stays single where QString::toUpper would make
// "SS" and lengthen the text.
QString upperText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (char32_t c : s.toUcs4())
        out += fromCodePoint(upperAnsi(c));
    return out;
}

// Cuts without splitting a surrogate pair.
QString leftUnits(const QString& s, int n)
{
    // A negative n arises when the box already holds more than its limit: there is no room, so
    // nothing is taken.
    if (n <= 0)
        return QString();
    if (n >= s.size())
        return s;
    if (s[n - 1].isHighSurrogate())
        --n;
    return s.left(n);
}

QString withoutSelection(const BoxState& b)
{
    return QString(b.text).remove(b.selStart, b.selLength);
}

// ---- what a single-line box does by itself ------------------------------------------------

void insertNative(BoxState& b, const QString& s, int maxLength)
{
    // Cuts what is inserted, not what the box already holds. Limit 5, "ABCD" with "BC" selected,
    // inserting "XYZW": rest is "AD", room is 3, the box becomes "AXYZD" with the caret at 4. A
    // maxLength of 0 sets no limit.
    const QString rest = withoutSelection(b);
    const QString ins = maxLength > 0 ? leftUnits(s, maxLength - int(rest.size())) : s;
    b.text = rest.left(b.selStart) + ins + rest.mid(b.selStart);
    b.selStart += int(ins.size());
    b.selLength = 0;
}

// The caret stays at selStart, where the removed text began; with nothing selected the text does
// not change.
void removeSelection(BoxState& b)
{
    b.text = withoutSelection(b);
    b.selLength = 0;
}

void backspaceNative(BoxState& b)
{
    if (b.selLength > 0) {
        removeSelection(b);
    } else if (b.selStart > 0) {
        // Both halves of a surrogate pair go together, since a lone half would leave invalid text.
        int n = 1;
        if (b.selStart >= 2 && b.text[b.selStart - 1].isLowSurrogate() &&
            b.text[b.selStart - 2].isHighSurrogate())
            n = 2;
        b.text.remove(b.selStart - n, n);
        b.selStart -= n;
    }
}

void deleteNative(BoxState& b)
{
    if (b.selLength > 0) {
        removeSelection(b);
    } else if (b.selStart < b.text.size()) {
        // Two units for a character outside the basic plane; the bound check covers a high
        // surrogate standing last in the text.
        const int n = b.text[b.selStart].isHighSurrogate() && b.selStart + 1 < b.text.size() ? 2 : 1;
        b.text.remove(b.selStart, n);
    }
}

// Undoes partial edits but leaves the Tag and limits alone, so a mask defaulted during this call
// still reaches the caller.
void refuse(KeyResult& r, const BoxState& before)
{
    r.outcome = KeyOutcome::Refuse;
    r.keyAscii = 0;
    r.box.text = before.text;
    r.box.selStart = before.selStart;
    r.box.selLength = before.selLength;
}

// To be called once r.box holds the finished edit; the zeroed character keeps the box from adding
// the key a second time.
void take(KeyResult& r)
{
    r.outcome = KeyOutcome::Apply;
    r.keyAscii = 0;
}

// A key character the filter lets through (perhaps replaced): what the box then does with it.
void passCharacter(KeyResult& r, int character, const QString& clipboard, bool ansiOnly)
{
    // Predicts the box's own edit while the outcome stays Pass. Other control characters, such as
    // Enter or Ctrl+C, match no branch below and go through with the box unchanged.
    const BoxState before = r.box;
    BoxState& b = r.box;
    if (character >= 32 && character != 127) {
        const char32_t c = char32_t(character);
        const QString s = fromCodePoint(c);
        // The driver would store what the page lacks as "?".
        if (ansiOnly && !fitsAnsi(c))
            return refuse(r, before);
        // The selection is about to be replaced, so it does not count. With limit 3, "ABC" with
        // "B" selected takes a letter (3 - 1 + 1 = 3); with nothing selected it would reach 4 and
        // is refused.
        if (r.maxLength > 0 && b.text.size() - b.selLength + s.size() > r.maxLength)
            return refuse(r, before);
        insertNative(b, s, 0);
    } else if (character == kBackspace) {
        backspaceNative(b);
    } else if (character == kCtrlV) {
        insertNative(b, ansiOnly ? withoutNonAnsi(clipboard) : clipboard, r.maxLength);
    } else if (character == kCtrlX) {
        removeSelection(b);
    }
    r.keyAscii = character;
}

// ---- numeric masks ------------------------------------------------------------------------

void numericCharacter(KeyResult& r, int key, const QString& clipboard)
{
    const BoxState before = r.box;
    BoxState& b = r.box;
    const int e = r.limits.intEnteros;
    const int d = r.limits.intDecimales;
    const int s = b.selStart;
    const QString rest = withoutSelection(b);
    const int minus = int(rest.indexOf(QLatin1Char('-')));

    if (key == '.') {
        // Nor before the sign, where the box would read ".-1".
        if (d == 0 || rest.contains(QLatin1Char('.')) || (minus >= 0 && s <= minus))
            return refuse(r, before);
        if (rest.isEmpty()) {
            b.text = QStringLiteral("0.");
            b.selStart = 2;
            b.selLength = 0;
            r.outcome = KeyOutcome::Apply;  // the "." itself goes on after the "0"
            return;
        }
        b.text = rest.left(s) + QLatin1Char('.') + rest.mid(s).left(d);
        b.selStart = s + 1;
        b.selLength = 0;
        return take(r);
    }
    if (key == '-') {
        if (!r.limits.blnNegativo || minus >= 0 || s != 0)
            return refuse(r, before);
        insertNative(b, QStringLiteral("-"), 0);
        return;
    }
    if (key >= '0' && key <= '9') {
        if (minus >= 0 && s <= minus)
            return refuse(r, before);
        const int dot = vb::InStr(rest, QStringLiteral("."));
        if (dot > 0 && s >= dot) {
            if (int(rest.size()) - dot + 1 > d)
                return refuse(r, before);
        } else {
            const int count = (dot > 0 ? dot : int(rest.size()) + 1) - (minus >= 0 ? 1 : 0);
            if (count > e)
                return refuse(r, before);
        }
        insertNative(b, QString(QChar(key)), 0);
        return;
    }
    if (key == kCtrlV) {
        QString pattern = e < 2 ? QStringLiteral("0") : QString(e - 1, QLatin1Char('#')) + QLatin1Char('0');
        if (d > 0)
            pattern += QLatin1Char('.') + QString(d, QLatin1Char('0'));
        b.text = vb::Format(vb::Variant(vb::Val(clipboard)), pattern);
        b.selStart = int(b.text.size());
        b.selLength = 0;
        return take(r);
    }
    if (key == kCtrlC)
        return;
    if (key == kBackspace) {
        const QString& t = b.text;
        if (b.selLength == 0 && t.contains(QLatin1Char('.'))) {
            if (t[s > 0 ? s - 1 : 0] == QLatin1Char('.')) {
                b.text = QString(t).remove(QLatin1Char('.')).left(e);
                b.selStart = std::min(std::max(s - 1, 0), int(b.text.size()));
                return take(r);
            }
        } else if (b.selLength > 0 && t.mid(s, b.selLength).contains(QLatin1Char('.')) && rest.size() > e) {
            b.text = rest.left(e);
            b.selStart = int(b.text.size());
            b.selLength = 0;
            return take(r);
        }
        backspaceNative(b);
        return;
    }
    refuse(r, before);
}

// The Delete counterpart of the backspace rules: removing the point joins both sides and cuts them
// to e characters. Other key-down codes pass untouched.
void numericKeyDown(KeyResult& r, int keyCode)
{
    BoxState& b = r.box;
    if (keyCode != kDelete)
        return;
    const int e = r.limits.intEnteros;
    const int s = b.selStart;
    if (b.selLength > 0 && b.text.mid(s, b.selLength).contains(QLatin1Char('.'))) {
        b.text = withoutSelection(b).left(e);
    } else if (b.selLength == 0 && s < b.text.size() && b.text[s] == QLatin1Char('.')) {
        b.text = QString(b.text).remove(QLatin1Char('.')).left(e);
    } else {
        deleteNative(b);
        return;
    }
    // The cut may leave the text shorter than the old caret position.
    b.selStart = std::min(s, int(b.text.size()));
    b.selLength = 0;
    r.outcome = KeyOutcome::Apply;
    r.keyCode = 0;
}

// Reads the limits of a mask, the way a key-down call already does before the key-press.
void readMask(KeyResult& r)
{
    const QString& tag = r.box.tag;
    const QString head = vb::UCase(vb::Left(tag, 2));
    if (head == QLatin1String("N(")) {
        // Positions count from 1. In "N(10,2)" they are 2, 5 and 7, so the first Mid takes 2
        // characters, "10", and the second takes 1, "2".
        const int p = vb::InStr(tag, QStringLiteral("("));
        const int c = vb::InStr(tag, QStringLiteral(","));
        const int q = vb::InStr(tag, QStringLiteral(")"));
        // The "-" may stand before the number, as in "N(-8,2)": the absolute value gives 8 digits
        // and the sign just permits negatives.
        const int enteros = std::abs(int(vb::CInt(vb::Variant(vb::Mid(tag, p + 1, c - p - 1)))));
        // Reached by -32768, which CInt accepts but whose absolute value, 32768, does not fit the
        // 16-bit limit.
        if (enteros > 32767)
            vb::RaiseRuntime(vb::ErrNumber::Overflow);
        r.limits.intEnteros = std::int16_t(enteros);
        r.limits.intDecimales = vb::CInt(vb::Variant(vb::Mid(tag, c + 1, q - c - 1)));
        r.limits.blnNegativo = tag.contains(QLatin1Char('-'));
    } else if (head == QLatin1String("C(")) {
        // "C(30)" has ")" at 5, so 5 - 3 = 2 characters are read. "C()" yields an empty string,
        // which CLng must not be given, hence the test.
        const QString n = vb::Mid(tag, 3, vb::InStr(tag, QStringLiteral(")")) - 3);
        const long largo = n.isEmpty() ? 0 : vb::CLng(vb::Variant(n));
        if (largo < 0)
            vb::RaiseRuntime(kInvalidPropertyValue);
        r.maxLength = largo > 65535 ? 0 : int(largo);
    }
}

}  // namespace

QString GetDataType(const QString& strTipo, std::int32_t lngLargo)
{
    try {
        for (const MaskEntry& m : kMascaras) {
            // The list is split and compared whole, because a plain substring search would find
            // "20" inside "200".
            const QStringList tipos = QString::fromLatin1(m.tipos).split(QLatin1Char(','));
            if (!tipos.contains(strTipo))
                continue;
            const QString mascara = QString::fromLatin1(m.mascara);
            // With size 0 this gives "C(0)" where the "?" entries give "C()"; readMask takes both
            // as no limit.
            if (mascara.isEmpty())
                return QStringLiteral("C(") + QString::number(lngLargo) + QLatin1Char(')');
            if (mascara == QLatin1String("?"))
                return lngLargo == 0 ? QStringLiteral("C()")
                                     : QStringLiteral("C(") + QString::number(lngLargo) + QLatin1Char(')');
            return mascara;
        }
        return QStringLiteral("C()");
    }
    VB_RERAISE(QStringLiteral("basFunciones.GetDataType"))
}

KeyResult Sn_EdicionTxt(const BoxState& txtTexto, const KeyInput& tecla, NumberLimits limites, bool ansiOnly)
{
    try {
        KeyResult r;
        r.box = txtTexto;
        const int len = int(r.box.text.size());
        r.box.selStart = std::clamp(r.box.selStart, 0, len);
        r.box.selLength = std::clamp(r.box.selLength, 0, len - r.box.selStart);
        r.keyAscii = tecla.keyAscii;
        r.keyCode = tecla.keyCode;
        r.limits = limites;

        if (vb::Trim(r.box.tag).isEmpty() && r.limits.intEnteros == 0)
            r.box.tag = QStringLiteral("C(30)");
        if (r.limits.intEnteros == 0)
            readMask(r);

        if (r.limits.intEnteros != 0) {
            if (tecla.keyAscii != 0) {
                r.alignRight = true;
                numericCharacter(r, tecla.keyAscii, tecla.clipboard);
            } else if (tecla.keyCode != 0) {
                numericKeyDown(r, tecla.keyCode);
            }
            return r;
        }
        if (tecla.keyAscii != 0) {
            if (r.box.tag.startsWith(QLatin1Char('C'))) {
                if (tecla.keyAscii == kCtrlV) {
                    const QString pegado = upperText(ansiOnly ? withoutNonAnsi(tecla.clipboard)
                                                              : tecla.clipboard);
                    r.box.text = r.maxLength > 0 ? leftUnits(pegado, r.maxLength) : pegado;
                    r.box.selStart = int(r.box.text.size());
                    r.box.selLength = 0;
                    take(r);
                    return r;
                }
                const int upper = tecla.keyAscii < 32 ? tecla.keyAscii
                                                      : int(upperAnsi(char32_t(tecla.keyAscii)));
                passCharacter(r, upper, tecla.clipboard, ansiOnly);
                if (r.outcome == KeyOutcome::Pass && upper != tecla.keyAscii)
                    r.outcome = KeyOutcome::Apply;
                return r;
            }
            passCharacter(r, tecla.keyAscii, tecla.clipboard, ansiOnly);
        } else if (tecla.keyCode == kDelete) {
            deleteNative(r.box);
        }
        return r;
    }
    VB_RERAISE(kOrigenEdicion)
}

KeyResult pasteIntoBox(const BoxState& box, const QString& text, NumberLimits limites, bool ansiOnly)
{
    // Follows the Ctrl+V rules, so under a "C" or numeric mask the text replaces the whole
    // content, wherever the caret is.
    return Sn_EdicionTxt(box, KeyInput{kCtrlV, 0, text}, limites, ansiOnly);
}

BoxState commitIntoBox(const BoxState& box, const QString& text, NumberLimits limites, bool ansiOnly,
                       bool* changed)
{
    BoxState b = box;
    for (char32_t c : text.toUcs4()) {
        const KeyResult r = Sn_EdicionTxt(b, KeyInput{int(c), 0, QString()}, limites, ansiOnly);
        if (r.outcome != KeyOutcome::Refuse)
            b = r.box;
    }
    if (changed)
        *changed = b.text != box.text;
    return b;
}

KeyEventInputs keyInputsOf(const QKeyEvent& event, const QString& clipboard)
{
    KeyEventInputs k;
    // Shortcuts are tested before plain keys: Shift+Delete is Cut on some platforms and would
    // otherwise count as Delete, and the last branch ignores Ctrl combinations.
    if (event.matches(QKeySequence::Paste)) {
        k.press = KeyInput{kCtrlV, 0, clipboard};
    } else if (event.matches(QKeySequence::Copy)) {
        k.press.keyAscii = kCtrlC;
    } else if (event.matches(QKeySequence::Cut)) {
        k.press.keyAscii = kCtrlX;
    } else if (event.key() == Qt::Key_Delete) {
        k.down.keyCode = kDelete;
    } else if (event.key() == Qt::Key_Backspace) {
        k.press.keyAscii = kBackspace;
    } else if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        k.press.keyAscii = 13;
    } else if (!(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Counted in code points, so a character stored as a surrogate pair is still one key press
        // and not a multi-character text.
        const QList<uint> chars = event.text().toUcs4();
        if (chars.size() == 1 && chars.front() >= 32 && chars.front() != 127)
            k.press.keyAscii = int(chars.front());
        else if (chars.size() > 1)
            k.text = event.text();
    }
    return k;
}

bool isAnsiColumn(int adoType)
{
    return adoType == 129 || adoType == 200 || adoType == 201;
}

bool fitsAnsi(char32_t c)
{
    // The range test must come before the narrowing: U+10041 cut to 16 bits would be U+0041 and
    // pass as "A".
    return c <= 0xFFFF && vb::ToAnsiCode(QChar(char16_t(c))) >= 0;
}

QString withoutNonAnsi(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        if (fitsAnsi(c))
            out += fromCodePoint(c);
    return out;
}

}  // namespace basFunciones
