// Random masks and key sequences from a fixed seed: the filter never fails on a mask the
// console makes, and after every key the box holds a text its mask admits.

#include "maintenance/EditMask.h"

#include "platform/vb/ErrObject.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

using basFunciones::BoxState;
using basFunciones::KeyInput;
using basFunciones::KeyOutcome;

namespace {

// A mask together with what it is supposed to mean. The meaning is set when the tag is built and
// not read back from it, so a parsing mistake in the filter cannot hide itself in the check.
struct Mask {
    QString tag;
    enum Kind { Text, Number, Free } kind = Free;
    int length = 0;      // text: 0 none
    bool upper = false;  // text: upper-cased
    int enteros = 0, decimales = 0;
    bool negativo = false;
};

// Out of eight draws, three give a number, three a text mask, one an empty or blank mask and one a
// mask that filters nothing.
Mask randomMask(std::mt19937& rng)
{
    // Gives 0 to n - 1, so n must be above 0. The plain remainder repeats the same run everywhere,
    // which the standard distributions do not promise across libraries.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    Mask m;
    switch (pick(8)) {
    case 0:
    case 1:
    case 2: {
        m.kind = Mask::Number;
        m.enteros = 1 + pick(12);
        // Zero decimals are made frequent on purpose, about three masks in seven, because the
        // point is then refused altogether. Otherwise the count goes from 1 to 6.
        m.decimales = pick(3) == 0 ? 0 : pick(7);
        m.negativo = pick(2) == 0;
        const QString body = QStringLiteral("%1,%2").arg(m.enteros).arg(m.decimales);
        // A negative mask is written in either of its two forms, N(-5,2) or N(5,2)-, which must
        // mean the same.
        m.tag = !m.negativo ? QStringLiteral("N(") + body + QLatin1Char(')')
                : pick(2)   ? QStringLiteral("N(-") + body + QLatin1Char(')')
                            : QStringLiteral("N(") + body + QStringLiteral(")-");
        break;
    }
    case 3:
    case 4:
    case 5: {
        m.kind = Mask::Text;
        m.length = pick(4) == 0 ? 0 : 1 + pick(40);
        m.upper = pick(5) != 0;
        // Length 0 is written as empty parentheses, so "C()" stands for a text without a limit.
        m.tag = QString(m.upper ? QLatin1Char('C') : QLatin1Char('c')) + QLatin1Char('(') +
                (m.length ? QString::number(m.length) : QString()) + QLatin1Char(')');
        break;
    }
    case 6:
        m.kind = Mask::Text;
        // An empty or blank tag is expected to behave as C(30).
        m.length = 30;
        m.upper = true;
        m.tag = pick(2) ? QString() : QStringLiteral("  ");
        break;
    default:
        m.tag = QStringList{QStringLiteral("F()"), QStringLiteral("H()"), QStringLiteral("B()")}[pick(3)];
        break;
    }
    return m;
}

// Characters inside and outside Windows-1252, digits and the number signs weighted up.
const char32_t kAlphabet[] = {
    '0', '1', '2', '3', '4',  '5',  '6',  '7',  '8',    '9',    '.',   '.',    '-',     '-',    ',', ' ',
    'a', 'Z', 'e', 'E', 0xE9, 0xDF, 0xFF, 0xB5, 0x20AC, 0x0152, 0x3A9, 0x20BD, 0x1F600, 0x4E2D, '%', '_',
};

QString randomText(std::mt19937& rng, int maxLen)
{
    QString s;
    // Counts code points, from 0 to maxLen; the resulting QString can be longer, as U+1F600 takes
    // two units.
    const int n = int(rng() % unsigned(maxLen + 1));
    for (int i = 0; i < n; ++i) {
        const char32_t c = kAlphabet[rng() % std::size(kAlphabet)];
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

bool isUpper(char32_t c)
{
    const char32_t up = QChar::toUpper(c);
    // Accepts a character that is its own capital, such as a digit or 0xDF, and one whose capital
    // falls outside Windows-1252, such as 0xB5. 0xFF is not accepted, because its capital 0x178 is
    // in the page.
    return up == c || (basFunciones::fitsAnsi(c) && !basFunciones::fitsAnsi(up));
}

// Why the text is not one the mask admits, or "" when it is. After a numeric paste only the
// shape holds (a paste keeps every integer digit and the sign).
std::string refusal(const Mask& m, const QString& text, bool pasted, bool ansiOnly)
{
    if (m.kind == Mask::Text) {
        if (m.length > 0 && text.size() > m.length)
            return "too long";
        // Walks whole code points, so that a character made of two UTF-16 units is judged once and
        // not as two halves.
        for (char32_t c : text.toUcs4()) {
            if (m.upper && !isUpper(c))
                return "not upper case";
            if (ansiOnly && !basFunciones::fitsAnsi(c))
                return "outside Windows-1252";
        }
        return {};
    }
    if (m.kind != Mask::Number)
        return {};
    // Half-typed numbers have to match as well: "", "-", "12." and ".5" are all states a box
    // passes through while someone types.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    if (!shape.match(text).hasMatch())
        return "not a number's shape";
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0 && m.decimales == 0)
        return "a point without decimals";
    // In "12.345" the point is at 2 and the size is 6, so 6 - 2 - 1 gives 3 decimals.
    if (dot >= 0 && text.size() - dot - 1 > m.decimales)
        return "too many decimals";
    if (pasted)
        return {};
    if (text.startsWith(QLatin1Char('-')) && !m.negativo)
        return "a sign the mask does not allow";
    // The sign is not a digit: in "-123.4" the point is at 4, and taking one off leaves 3 integer
    // digits.
    const qsizetype integers = (dot >= 0 ? dot : text.size()) - (text.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (integers > m.enteros)
        return "too many integer digits";
    return {};
}

}  // namespace

TEST(EdicionTxtFuzz, EveryKeyLeavesATextTheMaskAdmits)
{
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    int keys = 0, refused = 0, overflows = 0;
    for (int round = 0; round < 400; ++round) {
        const Mask m = randomMask(rng);
        // Drawn for text masks only, the one kind for which refusal checks the page.
        const bool ansiOnly = m.kind == Mask::Text && pick(2) == 0;
        BoxState box{m.tag, QString(), 0, 0};
        // Stays set over the following keys, because extra digits or a sign brought in by a paste
        // remain in the text until the box is emptied.
        bool pasted = false;
        for (int step = 0; step < 150; ++step) {
            const int len = int(box.text.size());
            KeyInput key;
            switch (pick(13)) {
            case 0:  // caret and selection moves, as arrows, End and Shift do
                box.selStart = pick(len + 1);
                // The range depends on the new selStart, so the caret is drawn first. With the
                // caret at the end the only possible length is 0.
                box.selLength = pick(len - box.selStart + 1);
                continue;
            case 12:  // Home
                box.selStart = 0;
                box.selLength = 0;
                continue;
            case 1: key.keyAscii = 8; break;
            case 2: key.keyCode = 46; break;
            case 3: key.keyCode = QList<int>{37, 39, 36, 35, 16, 9}[pick(6)]; break;
            case 4:
                key.keyAscii = 22;
                key.clipboard = randomText(rng, 14);
                break;
            case 5: key.keyAscii = QList<int>{3, 13, 24, 1, 127}[pick(5)]; break;
            // Six of the thirteen draws land here and type one character of the alphabet.
            default: key.keyAscii = int(kAlphabet[rng() % std::size(kAlphabet)]); break;
            }
            ++keys;
            basFunciones::KeyResult r;
            try {
                r = basFunciones::Sn_EdicionTxt(box, key, {}, ansiOnly);
            } catch (const vb::ErrObject& e) {
                // A pasted number beyond a double's range is the runtime's overflow.
                ASSERT_TRUE(e.Number == vb::ErrNumber::Overflow && key.keyAscii == 22 &&
                            m.kind == Mask::Number)
                    << m.tag.toStdString() << ": " << e.what();
                // The alphabet has digits and the letter e, so a short paste can spell something
                // like 9e999. The box keeps its state from before the failed call and the round
                // goes on.
                ++overflows;
                continue;
            }
            if (r.outcome == KeyOutcome::Refuse) {
                ++refused;
                // A refusal must leave the text alone. The loop goes on with the old box, not the
                // returned one.
                ASSERT_EQ(r.box.text, box.text) << m.tag.toStdString();
                continue;
            }
            if (key.keyAscii == 22 && m.kind == Mask::Number)
                pasted = true;
            // The result feeds the next key, so 150 steps build on each other. The tag travels
            // along, and an empty mask continues as the one written back.
            box = r.box;
            ASSERT_GE(box.selStart, 0);
            // Checked before the next step, since a selection outside the text would make every
            // later result meaningless.
            ASSERT_LE(box.selStart + box.selLength, box.text.size());
            if (box.text.isEmpty())
                pasted = false;
            const std::string why = refusal(m, box.text, pasted, ansiOnly);
            ASSERT_EQ(why, "") << "mask \"" << m.tag.toStdString() << "\" text \"" << box.text.toStdString()
                               << "\" after key " << key.keyAscii << "/" << key.keyCode << " ("
                               << key.clipboard.toStdString() << ")";
        }
    }
    // the run exercised both sides of the filter
    EXPECT_GT(refused, keys / 20);
    // With about 50,000 keys in the run, these bounds catch a filter that lets nearly everything
    // through or refuses nearly everything, either of which could satisfy the checks above.
    EXPECT_LT(refused, keys / 2);
}
