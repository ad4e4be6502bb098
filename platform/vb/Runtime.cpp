#include "platform/vb/Runtime.h"

#include "platform/vb/Convert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vb {

namespace {

[[noreturn]] void BadArgument() { RaiseRuntime(ErrNumber::InvalidArgument); }

Qt::CaseSensitivity Cs(CompareMethod m)
{
    return m == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

template <class F>
Variant MapText(const Variant& v, F f)
{
    if (v.isNull())
        return Variant::Null();
    return Variant(f(v.toString()));
}

}  // namespace

// ---- Text -------------------------------------------------------------------------------

QString LTrim(const QString& s)
{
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

QString Trim(const QString& s) { return LTrim(RTrim(s)); }
QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }
int Len(const QString& s) { return static_cast<int>(s.size()); }

QString Left(const QString& s, int length)
{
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
    if (start > s.size())
        return QString();
    return s.mid(start - 1, length);
}

Variant Trim(const Variant& v) { return MapText(v, [](const QString& s) { return Trim(s); }); }
Variant LTrim(const Variant& v) { return MapText(v, [](const QString& s) { return LTrim(s); }); }
Variant RTrim(const Variant& v) { return MapText(v, [](const QString& s) { return RTrim(s); }); }
Variant UCase(const Variant& v) { return MapText(v, [](const QString& s) { return UCase(s); }); }
Variant LCase(const Variant& v) { return MapText(v, [](const QString& s) { return LCase(s); }); }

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
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    qsizetype i = s.indexOf(find, start - 1, Cs(compare));
    return i < 0 ? 0 : static_cast<int>(i + 1);
}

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
    if (delimiter.isEmpty() || limit == 1) {
        out << s;
        return out;
    }
    qsizetype pos = 0;
    for (;;) {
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

double Val(const QString& s) { return detail::ParseLeadingNumber(s); }

double Val(const Variant& v)
{
    if (v.isNull())
        RaiseRuntime(ErrNumber::InvalidUseOfNull);
    return Val(v.toString());
}

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }

bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case VarType::Null:
    case VarType::Date: return false;
    case VarType::String:
        try {
            return detail::ParseNumber(v.toString()).has_value();
        } catch (const ErrObject&) {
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

QString CStr(const Variant& v) { return v.toString(); }
std::int16_t CInt(const Variant& v) { return v.toInteger(); }
std::int32_t CLng(const Variant& v) { return v.toLong(); }
double CDbl(const Variant& v) { return v.toDouble(); }
float CSng(const Variant& v) { return v.toSingle(); }
bool CBool(const Variant& v) { return v.toBool(); }
Currency CCur(const Variant& v) { return v.toCurrency(); }
QDateTime CDate(const Variant& v) { return v.toDate(); }
VarType VarTypeOf(const Variant& v) { return v.type(); }

double Round(double x, int digits)
{
    if (digits < 0)
        BadArgument();
    return detail::RoundHalfEven(x, digits);
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }
double Abs(double x) { return std::fabs(x); }
int Sgn(double x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }

QString Hex(long long v)
{
    if (v < 0 && v >= INT32_MIN)
        return QString::number(static_cast<quint32>(static_cast<qint32>(v)), 16).toUpper();
    return QString::number(static_cast<qulonglong>(v), 16).toUpper();
}

QString Str(double x)
{
    QString t = detail::FormatDouble(x);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return x < 0 ? t : QLatin1Char(' ') + t;
}

// ---- Dates ------------------------------------------------------------------------------

QDateTime Now()
{
    QDateTime n = QDateTime::currentDateTime();
    QTime t = n.time();
    return QDateTime(n.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDate Date_() { return QDate::currentDate(); }

QTime Time_()
{
    QTime t = QTime::currentTime();
    return QTime(t.hour(), t.minute(), t.second());
}

float Timer()
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

// ---- Format -----------------------------------------------------------------------------

namespace {

const char16_t* const MonthShort[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                      u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
const char16_t* const MonthLong[] = {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio",
                                     u"julio", u"agosto", u"septiembre", u"octubre", u"noviembre",
                                     u"diciembre"};
const char16_t* const DayShort[] = {u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb"};
const char16_t* const DayLong[] = {u"domingo", u"lunes", u"martes", u"miércoles", u"jueves",
                                   u"viernes", u"sábado"};

bool IsDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd': case u'm': case u'y': case u'h': case u'n': case u's': case u'w': case u'q':
        return true;
    default:
        return false;
    }
}

// Splits a format at ";" outside quotes and escapes.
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

bool HasNumericPlaceholder(const QString& f)
{
    return HasUnquoted(f, [](QChar c) { return c == u'0' || c == u'#'; });
}

bool HasDateToken(const QString& f)
{
    return HasUnquoted(f, [](QChar c) { return IsDateLetter(c); });
}

// ---- dates

struct DateToken {
    enum Kind { Literal, Day, Month, Minute, Year, Hour, Second, AmPm, Weekday, Quarter, DayOfYear } kind;
    int width = 0;     // letters
    QString text;      // literal text or the AM/PM pattern
};

std::vector<DateToken> TokenizeDate(const QString& f)
{
    std::vector<DateToken> t;
    auto literal = [&](const QString& s) {
        if (!t.empty() && t.back().kind == DateToken::Literal)
            t.back().text += s;
        else
            t.push_back({DateToken::Literal, 0, s});
    };
    qsizetype i = 0;
    while (i < f.size()) {
        QChar c = f[i];
        if (c == u'"') {
            qsizetype e = f.indexOf(u'"', i + 1);
            if (e < 0)
                e = f.size();
            literal(f.mid(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < f.size())
                literal(f.mid(i + 1, 1));
            i += 2;
            continue;
        }
        for (const char16_t* ap : {u"AM/PM", u"am/pm", u"A/P", u"a/p"}) {
            QStringView pat(ap);
            if (QStringView(f).mid(i).startsWith(pat, Qt::CaseInsensitive)) {
                t.push_back({DateToken::AmPm, 0, f.mid(i, pat.size())});
                i += pat.size();
                goto next;
            }
        }
        if (IsDateLetter(c)) {
            QChar l = c.toLower();
            qsizetype j = i;
            while (j < f.size() && f[j].toLower() == l)
                ++j;
            int w = static_cast<int>(j - i);
            DateToken::Kind k = DateToken::Literal;
            switch (l.unicode()) {
            case u'd': k = DateToken::Day; break;
            case u'm': k = DateToken::Month; break;
            case u'y': k = w == 1 ? DateToken::DayOfYear : DateToken::Year; break;
            case u'h': k = DateToken::Hour; break;
            case u'n': k = DateToken::Minute; break;
            case u's': k = DateToken::Second; break;
            case u'w': k = DateToken::Weekday; break;
            case u'q': k = DateToken::Quarter; break;
            }
            t.push_back({k, w, QString()});
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    next:;
    }
    // m / mm after an hour or before a second are minutes.
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != DateToken::Month || t[k].width > 2)
            continue;
        bool minute = false;
        for (std::size_t p = k; p-- > 0;) {
            if (t[p].kind == DateToken::Literal)
                continue;
            minute = t[p].kind == DateToken::Hour;
            break;
        }
        if (!minute)
            for (std::size_t n = k + 1; n < t.size(); ++n) {
                if (t[n].kind == DateToken::Literal)
                    continue;
                minute = t[n].kind == DateToken::Second;
                break;
            }
        if (minute)
            t[k].kind = DateToken::Minute;
    }
    return t;
}

QString FormatDate(double serial, const QString& f)
{
    // Round to the second, as the general date text does.
    QDateTime dt = detail::DateTimeFromSerial(serial);
    QTime tm = dt.time();
    if (tm.msec() >= 500)
        dt = dt.addSecs(1);
    tm = dt.time();
    dt = QDateTime(dt.date(), QTime(tm.hour(), tm.minute(), tm.second()));
    const QDate d = dt.date();
    const QTime t = dt.time();

    auto tokens = TokenizeDate(f);
    bool twelve = false;
    for (const auto& k : tokens)
        if (k.kind == DateToken::AmPm)
            twelve = true;

    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    for (const auto& k : tokens) {
        switch (k.kind) {
        case DateToken::Literal: out += k.text; break;
        case DateToken::Day:
            if (k.width == 1) out += QString::number(d.day());
            else if (k.width == 2) out += two(d.day());
            else if (k.width == 3) out += QString::fromUtf16(DayShort[d.dayOfWeek() % 7]);
            else if (k.width == 4) out += QString::fromUtf16(DayLong[d.dayOfWeek() % 7]);
            else out += d.toString(QStringLiteral("dd/MM/yyyy"));
            break;
        case DateToken::Month:
            if (k.width == 1) out += QString::number(d.month());
            else if (k.width == 2) out += two(d.month());
            else if (k.width == 3) out += QString::fromUtf16(MonthShort[d.month() - 1]);
            else out += QString::fromUtf16(MonthLong[d.month() - 1]);
            break;
        case DateToken::Minute: out += k.width == 1 ? QString::number(t.minute()) : two(t.minute()); break;
        case DateToken::Second: out += k.width == 1 ? QString::number(t.second()) : two(t.second()); break;
        case DateToken::Year:
            if (k.width <= 2 || k.width == 3) out += two(d.year() % 100);
            else out += QString::number(d.year());
            break;
        case DateToken::DayOfYear: out += QString::number(d.dayOfYear()); break;
        case DateToken::Weekday: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case DateToken::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DateToken::Hour: {
            int h = t.hour();
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += k.width == 1 ? QString::number(h) : two(h);
            break;
        }
        case DateToken::AmPm: {
            bool pm = t.hour() >= 12;
            QString p = k.text;
            if (p.size() == 5)
                out += pm ? p.mid(3, 2) : p.left(2);
            else
                out += pm ? p.mid(2, 1) : p.left(1);
            break;
        }
        }
    }
    return out;
}

// ---- numbers

struct NumElem {
    enum Kind { Literal, Digit, Point, Comma, Percent, Exponent } kind;
    QChar ph;          // '0' or '#'
    QString text;      // literal, or the exponent's sign char
    int expZeros = 0;  // exponent: minimum digits
};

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
            point = true;
            e.push_back({NumElem::Point, QChar(), QString()});
            ++i;
        } else if (c == u',') {
            e.push_back({NumElem::Comma, QChar(), QString()});
            ++i;
        } else if (c == u'%') {
            e.push_back({NumElem::Percent, QChar(), QString()});
            ++i;
        } else if ((c == u'E' || c == u'e') && i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-')) {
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

// Decimal digits of |x| rounded half away from zero at `decimals` places, read from the
// value's 15-digit text so that 1.005 rounds as written.
void DecimalParts(double x, int decimals, QString& intPart, QString& fracPart)
{
    intPart.clear();
    fracPart.clear();
    x = std::fabs(x);
    std::string digits;
    int exp10 = 0;
    if (x != 0.0) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        std::string s(buf, r.ptr);
        auto epos = s.find('e');
        digits = s.substr(0, 1) + s.substr(2, epos - 2);
        exp10 = std::stoi(s.substr(epos + 1));
    }
    // digits d0 d1 ... with the point after d[exp10].
    long keep = static_cast<long>(exp10) + 1 + decimals;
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

QString FormatNumberSection(double x, const QString& section, bool withMinus)
{
    auto elems = ParseNumberFormat(section);

    // Shape of the pattern.
    int intPh = 0, intZeros = 0, decPh = 0, minDec = 0, scaleCommas = 0;
    bool grouping = false, percent = false, seenPoint = false;
    const NumElem* exponent = nullptr;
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
    if (exponent && x != 0.0) {
        const int lead = std::max(intPh, 1);
        expValue = static_cast<int>(std::floor(std::log10(std::fabs(x)))) - (lead - 1);
        QString mi, mf;
        DecimalParts(x / std::pow(10.0, expValue), decPh, mi, mf);
        if (mi.size() > lead)
            ++expValue;  // rounding carried into a new digit
        x /= std::pow(10.0, expValue);
    }

    QString ip, fp;
    DecimalParts(x, decPh, ip, fp);
    bool allZero = ip.isEmpty() && fp.count(u'0') == fp.size();
    while (fp.size() > minDec && fp.endsWith(u'0'))
        fp.chop(1);
    if (ip.size() < intZeros)
        ip = QString(intZeros - ip.size(), u'0') + ip;
    if (grouping && ip.size() > 3) {
        for (qsizetype p = ip.size() - 3; p > 0; p -= 3)
            ip.insert(p, u',');
    }

    QString out;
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
            inDecimals = true;
            out += u'.';
            break;
        case NumElem::Digit:
            if (!inDecimals) {
                ++intSeen;
                if (grouping) {
                    if (intSeen == 1)
                        out += ip;
                } else {
                    // Right-to-left fill; the first placeholder takes the extra digits.
                    int fromRight = intPh - intSeen;  // placeholders after this one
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
    Q_UNUSED(original);
    if (x < 0 && sec.size() >= 2 && !sec[1].isEmpty())
        return FormatNumberSection(std::fabs(x), sec[1], false);
    if (x == 0 && sec.size() >= 3 && !sec[2].isEmpty())
        return FormatNumberSection(x, sec[2], false);
    return FormatNumberSection(x, sec[0], true);
}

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

    if (!HasNumericPlaceholder(f) && HasDateToken(f)) {
        if (value.isNull())
            return QString();
        double serial = 0.0;
        if (value.isString()) {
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
        return FormatDate(serial, f);
    }

    if (value.isNull()) {
        QStringList sec = Sections(f);
        return sec.size() >= 4 ? FormatNumberSection(0.0, sec[3], false) : QString();
    }
    double x = 0.0;
    if (value.isString()) {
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
    return FormatNumber(x, value, f);
}

}  // namespace vb
