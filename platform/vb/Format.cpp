/*
 * Turns a Variant into text through a number or date pattern. Format settles the empty pattern and
 * a few names itself, lets NamedFormat exchange the other names for patterns, then sends the value
 * down the date or the number path according to the unquoted characters in the pattern. On the
 * number path, FormatNumber picks one of the semicolon sections, and FormatNumberSection parses it
 * into elements, has the value rounded as decimal digits and merges the two. Rounding works on
 * digit strings, not on binary fractions, so results match the number as it is written.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Convert.h"
#include "platform/vb/Runtime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vb {

namespace {

// Quotes and backslashes stay in the pieces, because ParseNumberFormat interprets them later.
// There is at least one piece even for an empty pattern, so callers may read the first unchecked;
// "0;;" gives three, the last two empty.
QStringList Sections(const QString& f)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\\' && i + 1 < f.size()) {
            // The escaped character is taken unseen, so neither \; splits the pattern nor \" opens
            // a quotation.
            cur += c;
            c = f[++i];
        } else if (!quoted && c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// True when a character outside quotes and escapes satisfies the test.
template <class Test>
bool HasUnquoted(const QString& f, Test test)
{
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            ++i;
        else if (test(c))
            return true;
    }
    return false;
}

// Format asks this before HasDateToken, so a pattern with a 0 or # is numeric even when it also
// holds date letters.
bool HasNumericPlaceholder(const QString& f)
{
    return HasUnquoted(f, [](QChar c) { return c == u'0' || c == u'#'; });
}

bool HasDateToken(const QString& f)
{
    return HasUnquoted(f, [](QChar c) { return detail::IsDateLetter(c); });
}

// ---- numbers

struct NumElem {
    enum Kind { Literal, Digit, Point, Comma, Percent, Exponent } kind;
    QChar ph;          // '0' or '#'
    // For an exponent this holds two characters, the letter as written and then the sign, and the
    // output step reads both by index.
    QString text;      // literal, or the exponent's sign char
    int expZeros = 0;  // exponent: minimum digits
};

// One pass from left to right; the elements keep the order of the pattern, which is also the order
// of output.
std::vector<NumElem> ParseNumberFormat(const QString& f)
{
    std::vector<NumElem> e;
    auto literal = [&](const QString& s) {
        if (!e.empty() && e.back().kind == NumElem::Literal)
            e.back().text += s;
        else
            e.push_back({NumElem::Literal, QChar(), s});
    };
    // A quoted text or an escaped character at i becomes a literal; false for anything else.
    const auto quotedLiteral = [&](qsizetype& i) {
        const QChar c = f[i];
        if (c == u'"') {
            qsizetype end = f.indexOf(u'"', i + 1);
            // An unclosed quotation runs to the end of the pattern. The index then lands one past
            // the end, which the loops' "less than size" tests allow.
            if (end < 0)
                end = f.size();
            literal(f.mid(i + 1, end - i - 1));
            i = end + 1;
            return true;
        }
        if (c == u'\\') {
            if (i + 1 < f.size())
                literal(f.mid(i + 1, 1));
            i += 2;
            return true;
        }
        return false;
    };
    bool point = false;
    qsizetype i = 0;
    while (i < f.size()) {
        if (quotedLiteral(i))
            continue;
        QChar c = f[i];
        if (c == u'0' || c == u'#') {
            e.push_back({NumElem::Digit, c, QString()});
            ++i;
        } else if (c == u'.' && !point) {
            // Only the first point is the decimal point; a later one falls through to the last
            // branch and is printed as text.
            point = true;
            e.push_back({NumElem::Point, QChar(), QString()});
            ++i;
        } else if (c == u',') {
            // Commas are recorded although they are not printed, since their place among the
            // digits decides between grouping and scaling.
            e.push_back({NumElem::Comma, QChar(), QString()});
            ++i;
        } else if (c == u'%') {
            e.push_back({NumElem::Percent, QChar(), QString()});
            ++i;
        } else if ((c == u'E' || c == u'e') && i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-')) {
            // An E without a sign after it is ordinary text.
            NumElem x{NumElem::Exponent, QChar(), QString(f[i + 1])};
            x.text.prepend(c);
            i += 2;
            while (i < f.size() && (f[i] == u'0' || f[i] == u'#')) {
                if (f[i] == u'0')
                    ++x.expZeros;
                ++i;
            }
            e.push_back(x);
            break;  // the exponent ends the number; what follows is literal
        } else {
            literal(QString(c));
            ++i;
        }
    }
    while (i < f.size()) {  // after an exponent
        if (!quotedLiteral(i)) {
            literal(QString(f[i]));
            ++i;
        }
    }
    return e;
}

// The significant digits of a magnitude, with the point after digits[exp10].
struct DecimalDigits {
    std::string digits;  // empty for zero
    // The power of ten of the first digit, which is never 0: 1234.5 has digits starting 12345 and
    // 3 here, 0.05 starts with 5 and has -2.
    int exp10 = 0;
};

// |x| from its 15-digit text, so that 1.005 rounds as written. A value the runtime's Double
// cannot hold is an overflow, as the arithmetic that made it would have been.
DecimalDigits DigitsOf(double x)
{
    DecimalDigits d;
    x = std::fabs(x);
    if (!std::isfinite(x))
        RaiseRuntime(ErrNumber::Overflow);
    if (x != 0.0) {
        char buf[64];
        // Fourteen places after the first digit make 15 significant ones. The double nearest 1.005
        // lies slightly below it, yet prints as 1.00500000000000 and so rounds to 1.01 at two
        // places.
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        std::string s(buf, r.ptr);
        auto epos = s.find('e');
        d.digits = s.substr(0, 1) + s.substr(2, epos - 2);
        // from_chars accepts a minus but not a plus, so a plus is stepped over.
        std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+' ? 1 : 0), s.data() + s.size(), d.exp10);
    }
    return d;
}

// |c| exactly: money carries up to 19 digits, more than a double's text keeps.
DecimalDigits DigitsOf(Currency c)
{
    DecimalDigits d;
    // Negating as unsigned keeps the most negative amount defined, as its magnitude does not fit
    // in the signed type.
    std::uint64_t u = c.scaled < 0 ? std::uint64_t(0) - std::uint64_t(c.scaled) : std::uint64_t(c.scaled);
    if (u != 0) {
        d.digits = std::to_string(u);
        // The scaled integer has four implied decimals: 12345 is 1.2345, five digits with the
        // first at power 0.
        d.exp10 = int(d.digits.size()) - 1 - 4;
    }
    return d;
}

// Decimal digits of the magnitude rounded half away from zero at `decimals` places.
void DecimalParts(DecimalDigits d, int decimals, QString& intPart, QString& fracPart)
{
    // The whole part comes back empty, not "0", when it is zero, and the fraction has exactly
    // `decimals` digits. FormatNumberSection depends on both.
    intPart.clear();
    fracPart.clear();
    std::string digits = std::move(d.digits);
    int exp10 = d.exp10;
    // digits d0 d1 ... with the point after d[exp10].
    long keep = static_cast<long>(exp10) + 1 + decimals;
    // keep is the number of leading digits that survive. Below 0 the value is too small to round
    // up; at 0 it still can: 0.006 at two places keeps nothing, rounds up on the 6 and becomes
    // 0.01.
    if (digits.empty() || keep < 0) {
        digits.clear();
    } else if (keep < static_cast<long>(digits.size())) {
        bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            long k = keep - 1;
            while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
                digits[static_cast<std::size_t>(k)] = '0';
                --k;
            }
            if (k >= 0)
                ++digits[static_cast<std::size_t>(k)];
            else {
                // The carry ran through every kept digit: 9.996 at two places goes from 999 to
                // 000, then 1000 with the point one place further on, giving 10.00.
                digits.insert(digits.begin(), '1');
                ++exp10;
            }
        }
    }
    // Lay the digits out around the point: `pointPos` digits stand before it.
    long pointPos = static_cast<long>(exp10) + 1;
    long n = static_cast<long>(digits.size());
    std::string ip, fp;
    if (n > 0 && pointPos > 0) {
        ip = digits.substr(0, static_cast<std::size_t>(std::min(pointPos, n)));
        if (pointPos > n)
            ip.append(static_cast<std::size_t>(pointPos - n), '0');
        if (pointPos < n)
            fp = digits.substr(static_cast<std::size_t>(pointPos));
    } else if (n > 0) {
        fp = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    }
    fp.resize(static_cast<std::size_t>(decimals), '0');
    // Strip leading zeros of the integer part.
    std::size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? std::string() : ip.substr(nz);
    intPart = QString::fromLatin1(ip.data(), static_cast<qsizetype>(ip.size()));
    fracPart = QString::fromLatin1(fp.data(), static_cast<qsizetype>(fp.size()));
}

void DecimalParts(double x, int decimals, QString& intPart, QString& fracPart)
{
    DecimalParts(DigitsOf(x), decimals, intPart, fracPart);
}

// exact: the value's own digits when it is money (no exponent in the pattern then).
QString FormatNumberSection(double x, const QString& section, bool withMinus,
                            const std::optional<Currency>& exact = std::nullopt)
{
    // A first pass over the elements measures the pattern, the value is then scaled and rounded to
    // fit, and a second pass writes it out.
    auto elems = ParseNumberFormat(section);

    // Shape of the pattern.
    int intPh = 0, intZeros = 0, decPh = 0, minDec = 0, scaleCommas = 0;
    bool grouping = false, percent = false, seenPoint = false;
    const NumElem* exponent = nullptr;
    // Commas since the last whole-number placeholder. Another placeholder turns them into
    // grouping; the point or the end of the pattern turns them into divisions by 1000. So "#,##0"
    // groups and "0,," shows millions.
    int pendingCommas = 0;
    for (const auto& el : elems) {
        switch (el.kind) {
        case NumElem::Digit:
            if (!seenPoint && !exponent) {
                if (pendingCommas > 0 && intPh > 0)
                    grouping = true;
                pendingCommas = 0;
                ++intPh;
                if (el.ph == u'0')
                    ++intZeros;
            } else if (!exponent) {
                ++decPh;
                // Ends as the position of the last 0 after the point, the number of decimals that
                // must show: 1 for "0.0##".
                if (el.ph == u'0')
                    minDec = decPh;
            }
            break;
        case NumElem::Comma:
            if (!seenPoint && !exponent)
                ++pendingCommas;
            break;
        case NumElem::Point:
            seenPoint = true;
            if (intPh > 0)
                scaleCommas = pendingCommas;
            pendingCommas = 0;
            break;
        case NumElem::Percent: percent = true; break;
        case NumElem::Exponent: exponent = &el; break;
        case NumElem::Literal: break;
        }
    }
    if (!seenPoint && intPh > 0)
        scaleCommas = pendingCommas;

    if (percent)
        x *= 100.0;
    for (int k = 0; k < scaleCommas; ++k)
        x /= 1000.0;

    int expValue = 0;
    // Zero has no logarithm and keeps exponent 0.
    if (exponent && x != 0.0) {
        const int lead = std::max(intPh, 1);
        expValue = static_cast<int>(std::floor(std::log10(std::fabs(x)))) - (lead - 1);
        QString mi, mf;
        // A trial rounding, to see whether the mantissa gains a digit. With "0.00E+00", 9.996
        // would become 10.00, so the exponent is raised by one and the result is 1.00E+01.
        DecimalParts(x / std::pow(10.0, expValue), decPh, mi, mf);
        if (mi.size() > lead)
            ++expValue;  // rounding carried into a new digit
        x /= std::pow(10.0, expValue);
    }

    QString ip, fp;
    if (exact && !exponent) {
        DecimalDigits d = DigitsOf(*exact);
        // Percent and scaling commas only move the point here, which keeps all digits of the money
        // value; x then serves just for the sign.
        if (!d.digits.empty())
            d.exp10 += (percent ? 2 : 0) - 3 * scaleCommas;
        DecimalParts(std::move(d), decPh, ip, fp);
    } else {
        DecimalParts(x, decPh, ip, fp);
    }
    // Must be taken before the padding below adds zeros. It stops a value that rounds to nothing
    // from showing a minus: -0.001 through "0.00" gives 0.00.
    bool allZero = ip.isEmpty() && fp.count(u'0') == fp.size();
    while (fp.size() > minDec && fp.endsWith(u'0'))
        fp.chop(1);
    // Padding precedes grouping so that added zeros are grouped too: 12 through "0,000" gives
    // 0,012.
    if (ip.size() < intZeros)
        ip = QString(intZeros - ip.size(), u'0') + ip;
    if (grouping && ip.size() > 3) {
        for (qsizetype p = ip.size() - 3; p > 0; p -= 3)
            ip.insert(p, u',');
    }

    QString out;
    // The minus goes ahead of any leading literal, so -5 through "$0.00" gives -$5.00.
    if (withMinus && x < 0 && !allZero)
        out += u'-';
    int intSeen = 0, decSeen = 0;
    bool inDecimals = false;
    for (const auto& el : elems) {
        switch (el.kind) {
        case NumElem::Literal: out += el.text; break;
        case NumElem::Comma: break;
        case NumElem::Percent: out += u'%'; break;
        case NumElem::Point:
            // The point is written even when no decimals remain: 2 through "0.##" gives "2.".
            inDecimals = true;
            out += u'.';
            break;
        case NumElem::Digit:
            if (!inDecimals) {
                ++intSeen;
                // With grouping the whole number is written at the first placeholder and the
                // others add nothing, so a literal between them follows all the digits.
                if (grouping) {
                    if (intSeen == 1)
                        out += ip;
                } else {
                    // Right-to-left fill; the first placeholder takes the extra digits.
                    int fromRight = intPh - intSeen;  // placeholders after this one
                    // How many digits belong at or before this placeholder. For 12345 through
                    // "00-00" the first one takes 12, and the rest take 3, 4 and 5, giving 123-45.
                    qsizetype avail = ip.size() - fromRight;
                    if (intSeen == 1) {
                        if (avail > 0)
                            out += ip.left(avail);
                    } else if (avail > 0) {
                        out += ip[avail - 1];
                    }
                }
            } else {
                if (decSeen < fp.size())
                    out += fp[decSeen];
                ++decSeen;
            }
            break;
        case NumElem::Exponent: {
            QString digits = QString::number(std::abs(expValue));
            if (digits.size() < el.expZeros)
                digits = QString(el.expZeros - digits.size(), u'0') + digits;
            out += el.text[0];
            // A negative exponent shows its minus under either sign; only "E+" also marks the
            // others with a plus.
            if (expValue < 0)
                out += u'-';
            else if (el.text[1] == u'+')
                out += u'+';
            out += digits;
            break;
        }
        }
    }
    return out;
}

QString FormatNumber(double x, const Variant& original, const QString& format)
{
    QStringList sec = Sections(format);
    std::optional<Currency> exact;
    if (original.type() == VarType::Currency)
        exact = original.toCurrency();
    // The negative section supplies its own sign, so it gets the magnitude: -5 through
    // "0.00;(0.00)" gives (5.00). An empty section falls back to the first, which writes the
    // minus.
    if (x < 0 && sec.size() >= 2 && !sec[1].isEmpty())
        return FormatNumberSection(std::fabs(x), sec[1], false, exact);
    if (x == 0 && sec.size() >= 3 && !sec[2].isEmpty())
        return FormatNumberSection(x, sec[2], false, exact);
    return FormatNumberSection(x, sec[0], true, exact);
}

// Returns an empty string for an unknown name, which Format takes to mean that the text is itself
// a pattern.
QString NamedFormat(const QString& name)
{
    static const std::pair<const char*, const char*> table[] = {
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Scientific", "0.00E+00"},
        {"Short Date", "dd/mm/yyyy"},
        {"Medium Date", "dd-mmm-yy"},
        {"Long Date", "dddd, d \"de\" mmmm \"de\" yyyy"},
        {"Long Time", "H:mm:ss"},
        {"Medium Time", "hh:mm AM/PM"},
        {"Short Time", "HH:mm"},
    };
    for (const auto& [n, f] : table)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f);
    return QString();
}

}  // namespace

QString Format(const Variant& value, const QString& format)
{
    if (format.isEmpty()) {
        if (value.isNull())
            return QString();
        return value.toString();
    }

    auto named = [&](const char* n) { return format.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (named("General Date")) {
        if (value.isNull())
            return QString();
        return detail::FormatDateGeneral(value.toOADate());
    }
    if (named("General Number")) {
        if (value.isNull())
            return QString();
        return detail::FormatDouble(value.toDouble());
    }
    if (named("Yes/No") || named("True/False") || named("On/Off")) {
        if (value.isNull())
            return QString();
        bool b = value.toBool();
        if (named("Yes/No"))
            return b ? QStringLiteral("Yes") : QStringLiteral("No");
        if (named("True/False"))
            return b ? QStringLiteral("True") : QStringLiteral("False");
        return b ? QStringLiteral("On") : QStringLiteral("Off");
    }
    QString f = NamedFormat(format);
    if (f.isEmpty())
        f = format;

    // A pattern with neither kind of character goes on to the number path, where its literals are
    // printed.
    if (!HasNumericPlaceholder(f) && HasDateToken(f)) {
        if (value.isNull())
            return QString();
        double serial = 0.0;
        if (value.isString()) {
            // Text is tried as a date first and then as a number, which counts as a serial: 2
            // means 01/01/1900. Text that is neither is returned unchanged.
            auto s = detail::ParseDateSerial(value.toString());
            if (!s) {
                try {
                    s = detail::ParseNumber(value.toString());
                } catch (const ErrObject&) {
                    s.reset();
                }
            }
            if (!s)
                return value.toString();
            serial = *s;
        } else {
            serial = value.toOADate();
        }
        return detail::FormatDate(serial, f);
    }

    if (value.isNull()) {
        // Null is shown only through a fourth section, which is filled as if for zero; with fewer
        // sections the result is empty.
        QStringList sec = Sections(f);
        return sec.size() >= 4 ? FormatNumberSection(0.0, sec[3], false) : QString();
    }
    double x = 0.0;
    if (value.isString()) {
        // The reverse of the date path: a number first, then a date, whose serial is formatted as
        // the number.
        std::optional<double> d;
        try {
            d = detail::ParseNumber(value.toString());
        } catch (const ErrObject&) {
            d.reset();
        }
        if (!d)
            d = detail::ParseDateSerial(value.toString());
        if (!d)
            return value.toString();
        x = *d;
    } else {
        x = value.toDouble();
    }
    // The Variant goes along with x so that FormatNumber can recover the exact digits of a
    // Currency.
    return FormatNumber(x, value, f);
}

}  // namespace vb
