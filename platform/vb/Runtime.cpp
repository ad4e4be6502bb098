/*
 * Implements the runtime's functions for text, code page, conversions and dates over Qt types.
 * Text positions count from 1 for the caller and are shifted to Qt's 0-based indexes inside; a bad
 * argument raises error 5 through BadArgument before Qt sees it. Most Variant text overloads go
 * through MapText to the QString overload, so the two share their rules. Conversions lean on
 * Variant and on the detail helpers. Nothing is kept between calls.
 */
#include "platform/vb/Runtime.h"

#include "platform/vb/Convert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vb {

namespace {

[[noreturn]] void BadArgument()
{
    RaiseRuntime(ErrNumber::InvalidArgument);
}

Qt::CaseSensitivity Cs(CompareMethod m)
{
    // Only vbTextCompare ignores case; any other value compares exactly.
    return m == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

template <class F>
Variant MapText(const Variant& v, F f)
{
    // Null passes through before f runs, so its argument checks are skipped too: Left of Null with
    // length -1 returns Null, not error 5.
    if (v.isNull())
        return Variant::Null();
    return Variant(f(v.toString()));
}

}  // namespace

// ---- Text -------------------------------------------------------------------------------

QString LTrim(const QString& s)
{
    // Only the space character is cut, here and in RTrim; tabs and line breaks stay, unlike with
    // QString::trimmed.
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}
QString UCase(const QString& s)
{
    return s.toUpper();
}
QString LCase(const QString& s)
{
    return s.toLower();
}
int Len(const QString& s)
{
    return static_cast<int>(s.size());
}

QString Left(const QString& s, int length)
{
    // Qt takes a negative length as the whole string, so it has to be refused here.
    if (length < 0)
        BadArgument();
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    if (length < 0)
        BadArgument();
    return s.right(length);
}

QString Mid(const QString& s, int start)
{
    if (start < 1)
        BadArgument();
    if (start > s.size())
        return QString();
    return s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < 0)
        BadArgument();
    // A start past the end is no error and gives an empty text; a length that runs past the end is
    // cut to what is there.
    if (start > s.size())
        return QString();
    return s.mid(start - 1, length);
}

Variant Trim(const Variant& v)
{
    return MapText(v, [](const QString& s) { return Trim(s); });
}
Variant LTrim(const Variant& v)
{
    return MapText(v, [](const QString& s) { return LTrim(s); });
}
Variant RTrim(const Variant& v)
{
    return MapText(v, [](const QString& s) { return RTrim(s); });
}
Variant UCase(const Variant& v)
{
    return MapText(v, [](const QString& s) { return UCase(s); });
}
Variant LCase(const Variant& v)
{
    return MapText(v, [](const QString& s) { return LCase(s); });
}

Variant Len(const Variant& v)
{
    if (v.isNull())
        return Variant::Null();
    return Variant(Len(v.toString()));
}

Variant Left(const Variant& v, int length)
{
    return MapText(v, [length](const QString& s) { return Left(s, length); });
}

Variant Right(const Variant& v, int length)
{
    return MapText(v, [length](const QString& s) { return Right(s, length); });
}

Variant Mid(const Variant& v, int start)
{
    return MapText(v, [start](const QString& s) { return Mid(s, start); });
}

Variant Mid(const Variant& v, int start, int length)
{
    return MapText(v, [start, length](const QString& s) { return Mid(s, start, length); });
}

int InStr(const QString& s, const QString& find)
{
    return InStr(1, s, find);
}

int InStr(int start, const QString& s, const QString& find, CompareMethod compare)
{
    if (start < 1)
        BadArgument();
    // Tested before the empty search text, so searching an empty string gives 0 whatever is
    // sought.
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    qsizetype i = s.indexOf(find, start - 1, Cs(compare));
    return i < 0 ? 0 : static_cast<int>(i + 1);
}

// A match must end at or before start, and -1 stands for the end of the text. In "a.b.c" the last
// "." is at 4; with start 3 the answer is 2.
int InStrRev(const QString& s, const QString& find, int start, CompareMethod compare)
{
    if (start == 0 || start < -1)
        BadArgument();
    if (start == -1)
        start = static_cast<int>(s.size());
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    qsizetype from = start - find.size();
    // A negative position would make Qt count from the end of the string, so a search text that
    // can't fit ends here.
    if (from < 0)
        return 0;
    qsizetype i = s.lastIndexOf(find, from, Cs(compare));
    return i < 0 ? 0 : static_cast<int>(i + 1);
}

QString Replace(const QString& expression, const QString& find, const QString& replaceWith, int start,
                int count, CompareMethod compare)
{
    if (start < 1 || count < -1)
        BadArgument();
    if (start > expression.size())
        return QString();
    // The text before start is dropped from the result, not just skipped: replacing "b" by "x" in
    // "abcabc" from 3 gives "caxc".
    QString s = expression.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return s;
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        qsizetype i = s.indexOf(find, pos, Cs(compare));
        if (i < 0)
            break;
        out += QStringView(s).mid(pos, i - pos);
        out += replaceWith;
        // The search goes on after the match in the source, so the replacement text is never
        // searched again and can contain find without looping.
        pos = i + find.size();
        ++done;
    }
    out += QStringView(s).mid(pos);
    return out;
}

QString Space(int n)
{
    if (n < 0)
        BadArgument();
    return QString(n, u' ');
}

QString StringOf(int n, QChar ch)
{
    if (n < 0)
        BadArgument();
    return QString(n, ch);
}

QString StringOf(int n, const QString& ch)
{
    if (ch.isEmpty())
        BadArgument();
    return StringOf(n, ch[0]);
}

int StrComp(const QString& a, const QString& b, CompareMethod compare)
{
    int c = QString::compare(a, b, Cs(compare));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QStringList Split(const QString& s, const QString& delimiter, int limit, CompareMethod compare)
{
    if (limit < -1)
        BadArgument();
    QStringList out;
    if (s.isEmpty() || limit == 0)
        return out;
    // An empty delimiter would match at every position without moving forward, so the text comes
    // back as one piece.
    if (delimiter.isEmpty() || limit == 1) {
        out << s;
        return out;
    }
    qsizetype pos = 0;
    for (;;) {
        // Leaves room for the last piece, which takes the unsplit remainder: "a,b,c" with limit 2
        // gives "a" and "b,c".
        if (limit != -1 && out.size() == limit - 1)
            break;
        qsizetype i = s.indexOf(delimiter, pos, Cs(compare));
        if (i < 0)
            break;
        out << s.mid(pos, i - pos);
        pos = i + delimiter.size();
    }
    out << s.mid(pos);
    return out;
}

QString Join(const QStringList& list, const QString& delimiter)
{
    return list.join(delimiter);
}

QString StrReverse(const QString& s)
{
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

// ---- Code page --------------------------------------------------------------------------

namespace {

// Windows-1252 codes 0x80..0x9F; the rest of the page is the same as Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

QChar Chr(int code)
{
    if (code < 0 || code > 255)
        BadArgument();
    if (code >= 0x80 && code <= 0x9F)
        return QChar(Cp1252High[static_cast<std::size_t>(code - 0x80)]);
    return QChar(static_cast<char16_t>(code));
}

// The inverse of Chr. Codes that match Latin-1 return as they are and the others are looked up in
// the table, so the euro sign U+20AC gives 128; a character outside the page gives -1.
int ToAnsiCode(QChar c)
{
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == u)
            return static_cast<int>(0x80 + i);
    return -1;
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        BadArgument();
    int code = ToAnsiCode(s[0]);
    return code < 0 ? 63 : code;  // '?', as the conversion to the code page writes it
}

QChar ChrW(int code)
{
    // Accepts both the signed and the unsigned 16-bit form; the mask below makes -1 and 65535 the
    // same character.
    if (code < -32768 || code > 65535)
        BadArgument();
    return QChar(static_cast<char16_t>(code & 0xFFFF));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        BadArgument();
    return s[0].unicode();
}

// ---- Numbers and conversions ------------------------------------------------------------

double Val(const QString& s)
{
    return detail::ParseLeadingNumber(s);
}

double Val(const Variant& v)
{
    // Unlike the text functions, Null is an error here, because a double has no way to carry it.
    if (v.isNull())
        RaiseRuntime(ErrNumber::InvalidUseOfNull);
    return Val(v.toString());
}

bool IsNull(const Variant& v)
{
    return v.isNull();
}
bool IsEmpty(const Variant& v)
{
    return v.isEmpty();
}

// Decides by type first: Null and dates are not numeric, a string must parse, and every other type
// counts as numeric.
bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case VarType::Null:
    case VarType::Date: return false;
    case VarType::String: try { return detail::ParseNumber(v.toString()).has_value();
        } catch (const ErrObject&) {
            // The parser may raise an error instead of returning nothing; a yes or no question
            // must not pass that on.
            return false;
        }
    default: return true;
    }
}

bool IsDate(const Variant& v)
{
    if (v.isDate())
        return true;
    if (v.isString())
        return detail::ParseDateSerial(v.toString()).has_value();
    return false;
}

// From here to CDate the rules are those of Variant's own conversions, so a change there reaches
// all these functions.
QString CStr(const Variant& v)
{
    return v.toString();
}
std::int16_t CInt(const Variant& v)
{
    return v.toInteger();
}
std::int32_t CLng(const Variant& v)
{
    return v.toLong();
}
double CDbl(const Variant& v)
{
    return v.toDouble();
}
float CSng(const Variant& v)
{
    return v.toSingle();
}
bool CBool(const Variant& v)
{
    return v.toBool();
}
Currency CCur(const Variant& v)
{
    return v.toCurrency();
}
QDateTime CDate(const Variant& v)
{
    return v.toDate();
}
VarType VarTypeOf(const Variant& v)
{
    return v.type();
}

double Round(double x, int digits)
{
    if (digits < 0)
        BadArgument();
    return detail::RoundHalfEven(x, digits);
}

// Rounds down, while Fix cuts toward zero: -2.5 gives -3 here and -2 there.
double Int(double x)
{
    return std::floor(x);
}
double Fix(double x)
{
    return std::trunc(x);
}
double Abs(double x)
{
    return std::fabs(x);
}
int Sgn(double x)
{
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

QString Hex(long long v)
{
    // A negative value that fits 32 bits is shown in 8 digits, so -1 gives FFFFFFFF; one below
    // that range takes all 16.
    if (v < 0 && v >= INT32_MIN)
        return QString::number(static_cast<quint32>(static_cast<qint32>(v)), 16).toUpper();
    return QString::number(static_cast<qulonglong>(v), 16).toUpper();
}

QString Str(double x)
{
    QString t = detail::FormatDouble(x);
    // The zero before the point is dropped and a non-negative number gets a space in place of the
    // sign: 0.5 gives " .5" and -0.5 gives "-.5".
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return x < 0 ? t : QLatin1Char(' ') + t;
}

// ---- Dates ------------------------------------------------------------------------------

QDateTime Now()
{
    // The clock is read once, so date and time can't fall on different sides of midnight.
    QDateTime n = QDateTime::currentDateTime();
    QTime t = n.time();
    return QDateTime(n.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDate Date_()
{
    return QDate::currentDate();
}

QTime Time_()
{
    QTime t = QTime::currentTime();
    return QTime(t.hour(), t.minute(), t.second());
}

float Timer()
{
    // Seconds since midnight, starting again from 0 each day. Late in the day a float can only
    // step by about 8 ms, which limits the intervals it can measure.
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

}  // namespace vb
