#include "platform/vb/Convert.h"

#include "platform/vb/ErrObject.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace vb::detail {

namespace {

const QDate& BaseDate()
{
    // Day 0 of the serials, so 01/01/1900 is 2 and 29/12/1899 is -1.
    static const QDate base(1899, 12, 30);
    return base;
}

QString FormatGeneral(double d, int precision)
{
    if (d == 0.0)
        return QStringLiteral("0");  // also for -0
    char buf[64];
    // The general form drops trailing zeros, and the limited precision hides binary noise: 0.1 +
    // 0.2 at 15 digits gives "0.3".
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
    std::string s(buf, res.ptr);
    for (char& ch : s)
        if (ch == 'e')
            ch = 'E';
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsValBlank(QChar c)
{
    // LeadingNumberText skips these even between digits. A carriage return is not among them, so
    // it ends the number there, although IsTrimBlank accepts it at the ends of a strict number.
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool IsTrimBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0xA0);
}

// Hexadecimal and octal values take the runtime's literal types: up to 16 bits an
// Integer, up to 32 bits a Long, so "&HFFFF" is -1.
double HexOctValue(std::uint64_t v)
{
    // The casts reinterpret the top bit as a sign: &H8000 gives -32768, whereas &H10000 is past 16
    // bits and stays 65536.
    if (v <= 0xFFFFu)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    if (v <= 0xFFFFFFFFu)
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    RaiseRuntime(ErrNumber::Overflow);
}

double ToDoubleChecked(const std::string& s)
{
    double d = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0, as the runtime does; overflow is an error.
        if (std::fabs(d) >= 1.0 || s.find_first_of("123456789") != std::string::npos) {
            // from_chars leaves d unspecified on range errors: decide from the exponent sign.
            auto e = s.find_first_of("eE");
            // "1e400" has no minus after its e and raises; "1e-400" has one and reads as 0.
            if (e == std::string::npos || s[e + 1] != '-')
                RaiseRuntime(ErrNumber::Overflow);
        }
        return 0.0;
    }
    return d;
}

int DigitValue(QChar c, int base)
{
    int v = -1;
    char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    // The base also limits the digits, so 8 is -1 in octal and ends or refuses the number.
    return v >= 0 && v < base ? v : -1;
}

bool IsDigit(QChar c)
{
    // ASCII digits only: callers cast the character to char, which would garble the digits of
    // other scripts that QChar::isDigit accepts.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

}  // namespace

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    double fl = std::floor(x);
    double diff = x - fl;
    if (diff > 0.5)
        return fl + 1.0;
    if (diff < 0.5)
        return fl;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. With -2.5 the floor
    // is -3, which is odd, so the result is -2.
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

double RoundHalfEven(double x, int digits)
{
    if (digits <= 0)
        return RoundHalfEven(x);
    double scale = std::pow(10.0, digits);
    double scaled = x * scale;
    if (!std::isfinite(scaled))
        return x;
    // Work from the shortest text of the scaled value, so 2.675 * 100 (267.49999...)
    // is seen as the 267.5 that the user wrote.
    std::string text = FormatGeneral(scaled, 15).toStdString();
    double cleaned = scaled;
    // For 2.675 at two digits the text is "267.5", which rounds to 268 and gives 2.68.
    std::from_chars(text.data(), text.data() + text.size(), cleaned);
    return RoundHalfEven(cleaned) / scale;
}

QString FormatDouble(double d)
{
    return FormatGeneral(d, 15);
}

QString FormatSingle(float f)
{
    return FormatGeneral(static_cast<double>(f), 7);
}

// Takes the amount in ten-thousandths, so -12345 is "-1.2345". Integer arithmetic throughout keeps
// every digit of a 64-bit amount.
QString FormatCurrencyScaled(long long scaled)
{
    bool neg = scaled < 0;
    // Negated as unsigned, because the most negative long long has no positive counterpart and
    // negating it directly would overflow.
    std::uint64_t a = neg ? (~static_cast<std::uint64_t>(scaled) + 1u) : static_cast<std::uint64_t>(scaled);
    QString s = QString::number(static_cast<qulonglong>(a / 10000u));
    std::uint64_t frac = a % 10000u;
    if (frac != 0) {
        // Padding to four digits keeps the zeros after the point: 10500 leaves 500, which becomes
        // "0500" and then "05", for "1.05". Without it the text would read "1.5".
        QString f = QStringLiteral("%1").arg(static_cast<qulonglong>(frac), 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

std::optional<std::string> NumberText(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsTrimBlank(text[b]))
        ++b;
    while (e > b && IsTrimBlank(text[e - 1]))
        --e;
    if (b == e)
        return std::nullopt;
    QStringView t = text.mid(b, e - b);

    if (t.size() >= 2 && t[0] == u'&') {
        QChar p = t[1].toUpper();
        int base = p == u'H' ? 16 : p == u'O' ? 8 : 0;
        if (base == 0 || t.size() == 2)
            return std::nullopt;
        std::uint64_t v = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            int dv = DigitValue(t[i], base);
            if (dv < 0)
                return std::nullopt;
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(dv);
            // Checked after each digit, so v never exceeds 32 bits before the next multiplication
            // and cannot wrap in 64. Leading zeros do no harm.
            if (v > 0xFFFFFFFFull)
                RaiseRuntime(ErrNumber::Overflow);
        }
        return std::to_string(static_cast<long long>(HexOctValue(v)));
    }

    std::string s;
    qsizetype i = 0;
    // A plus is dropped because std::from_chars refuses a leading one. Blanks may follow the sign,
    // so "- 5" is -5.
    if (t[i] == u'+' || t[i] == u'-') {
        if (t[i] == u'-')
            s += '-';
        ++i;
        while (i < t.size() && IsTrimBlank(t[i]))
            ++i;
    }
    int digits = 0;
    // Commas are skipped without checking the group sizes, so "1,234" is 1234 and "1,5" is 15. One
    // before the first digit or after the point is refused.
    while (i < t.size() && (IsDigit(t[i]) || (t[i] == u',' && digits > 0))) {
        if (t[i] != u',') {
            s += static_cast<char>(t[i].unicode());
            ++digits;
        }
        ++i;
    }
    if (i < t.size() && t[i] == u'.') {
        s += '.';
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            s += static_cast<char>(t[i].unicode());
            ++digits;
            ++i;
        }
    }
    // Counts digits on both sides of the point: "5." and ".5" pass, a lone "." or sign does not.
    if (digits == 0)
        return std::nullopt;
    // Whatever is left must be a complete exponent reaching the end of the text. D is rewritten as
    // e, the only form std::from_chars knows: "1D3" becomes "1e3".
    if (i < t.size()) {
        QChar c = t[i].toUpper();
        if (c != u'E' && c != u'D')
            return std::nullopt;
        ++i;
        std::string ex = "e";
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ex += static_cast<char>(t[i++].unicode());
        int ed = 0;
        while (i < t.size() && IsDigit(t[i])) {
            ex += static_cast<char>(t[i++].unicode());
            ++ed;
        }
        if (ed == 0 || i != t.size())
            return std::nullopt;
        s += ex;
    }
    return s;
}

std::optional<double> ParseNumber(QStringView text)
{
    const auto s = NumberText(text);
    if (!s)
        return std::nullopt;
    return ToDoubleChecked(*s);
}

// Stops at the first character that cannot continue the number, so trailing text is no error.
// Blanks between digits are skipped and commas end the number: "1 234.5abc" gives "1234.5" but
// "1,234" gives "1".
std::string LeadingNumberText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && IsValBlank(text[i]))
            ++i;
    };
    skip();
    if (i < n && text[i] == u'&') {
        ++i;
        skip();
        if (i >= n)
            return "0";
        QChar p = text[i].toUpper();
        int base = p == u'H' ? 16 : p == u'O' ? 8 : 0;
        if (base == 0)
            return "0";
        ++i;
        std::uint64_t v = 0;
        for (;;) {
            skip();
            if (i >= n)
                break;
            int dv = DigitValue(text[i], base);
            if (dv < 0)
                break;
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(dv);
            if (v > 0xFFFFFFFFull)
                RaiseRuntime(ErrNumber::Overflow);
            ++i;
        }
        // A prefix without digits leaves v at 0 and gives "0"; "&HFG" stops at the G and gives
        // "15".
        return std::to_string(static_cast<long long>(HexOctValue(v)));
    }

    std::string s;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (;;) {
        skip();
        if (i >= n)
            break;
        QChar c = text[i];
        if (IsDigit(c)) {
            s += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == u'.' && !point) {
            s += '.';
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return "0";
    skip();
    if (i < n && (text[i].toUpper() == u'E' || text[i].toUpper() == u'D')) {
        qsizetype save = i;
        ++i;
        std::string ex = "e";
        skip();
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ex += static_cast<char>(text[i++].unicode());
        int ed = 0;
        for (;;) {
            skip();
            if (i >= n || !IsDigit(text[i]))
                break;
            ex += static_cast<char>(text[i++].unicode());
            ++ed;
        }
        // The exponent counts only if digits follow it. In "12 Euro" the E is tried, no digit
        // comes after, and the result stays "12".
        if (ed > 0)
            s += ex;
        else
            i = save;
    }
    return s;
}

double ParseLeadingNumber(QStringView text)
{
    return ToDoubleChecked(LeadingNumberText(text));
}

double SerialFromDateTime(const QDate& d, const QTime& t)
{
    double days = static_cast<double>(BaseDate().daysTo(d));
    double frac = t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before day 0 the time is subtracted, so that it grows away from zero: 29/12/1899 06:00 is
    // -1.25, not -0.75.
    return days >= 0 ? days + frac : days - frac;
}

namespace {

// Splits a serial into whole days and milliseconds of the day, the time rounded to
// `unitMs` (1 or 1000).
void SplitSerial(double serial, qint64& days, qint64& ms, qint64 unitMs)
{
    // Written as a negated range test so that NaN, which fails every comparison, raises as well.
    // The upper bound is the day after 31/12/9999, excluded.
    if (!(serial >= MinDateSerial && serial < 2958466.0))
        RaiseRuntime(ErrNumber::Overflow);
    double whole = std::trunc(serial);
    // The time is the distance from the whole day whatever the sign, undoing SerialFromDateTime:
    // -1.25 is day -1 at 06:00. Both 0.25 and -0.25 come out as day 0 at 06:00.
    double frac = std::fabs(serial - whole);
    days = static_cast<qint64>(whole);
    qint64 units = std::llround(frac * 86400000.0 / static_cast<double>(unitMs));
    ms = units * unitMs;
    // Rounding can reach a full day: 23:59:59.6 in whole seconds becomes 24:00:00, which must turn
    // into midnight of the next day. Adding a day is right for negative serials too, since their
    // time also runs forward.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += 1;
    }
}

}  // namespace

QDateTime DateTimeFromSerial(double serial)
{
    qint64 days = 0, ms = 0;
    SplitSerial(serial, days, ms, 1);
    return QDateTime(BaseDate().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QDate DateFromSerial(double serial)
{
    // Goes through the rounded value, so a serial a hair below midnight yields the next day here
    // and 00:00 in TimeFromSerial, and the two agree.
    return DateTimeFromSerial(serial).date();
}

QTime TimeFromSerial(double serial)
{
    return DateTimeFromSerial(serial).time();
}

std::optional<double> ParseDateSerial(QStringView text)
{
    static const QRegularExpression dmy(
        QStringLiteral(R"(^(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{2,4})(?:[ T]+(.*))?$)"));
    static const QRegularExpression ymd(
        QStringLiteral(R"(^(\d{4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?:[ T]+(.*))?$)"));
    static const QRegularExpression tm(
        QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})\d*)?)?\s*([AaPp]\.?[Mm]\.?)?$)"));

    QString t = text.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;

    auto parseTime = [&](const QString& s) -> std::optional<QTime> {
        auto m = tm.match(s.trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        int h = m.captured(1).toInt();
        int mi = m.captured(2).toInt();
        int se = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        // Padded on the right, because the digits are a decimal fraction: ".5" becomes "500"
        // milliseconds. The pattern drops digits beyond the third.
        int msec = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
        QString ap = m.captured(5);
        if (!ap.isEmpty()) {
            if (h < 1 || h > 12)
                return std::nullopt;
            bool pm = ap[0].toUpper() == u'P';
            // The remainder maps 12 AM to 0 and 12 PM to 12, while 3 PM becomes 15.
            h = h % 12 + (pm ? 12 : 0);
        }
        QTime qt(h, mi, se, msec);
        if (!qt.isValid())
            return std::nullopt;
        return qt;
    };

    QDate date;
    QString rest;
    bool haveDate = false;
    if (auto m = ymd.match(t); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = m.captured(4);
        haveDate = true;
    } else if (auto m2 = dmy.match(t); m2.hasMatch()) {
        int d = m2.captured(1).toInt();
        int mo = m2.captured(2).toInt();
        QString ys = m2.captured(3);
        int y = ys.toInt();
        // Decided on the length of the text, not on the value: "29" means 2029, but "0029" stays
        // year 29 and is refused below.
        if (ys.size() == 2)
            y += y < 30 ? 2000 : 1900;
        // The runtime accepts month/day when day/month cannot be a date.
        if (mo > 12 && d <= 12)
            std::swap(d, mo);
        date = QDate(y, mo, d);
        rest = m2.captured(4);
        haveDate = true;
    }
    if (haveDate) {
        // QDate refuses days such as 31/02, and the year limits keep the serial within the range
        // SplitSerial accepts.
        if (!date.isValid() || date.year() < 100 || date.year() > 9999)
            return std::nullopt;
        QTime time(0, 0);
        if (!rest.trimmed().isEmpty()) {
            auto pt = parseTime(rest);
            if (!pt)
                return std::nullopt;
            time = *pt;
        }
        return SerialFromDateTime(date, time);
    }
    if (auto pt = parseTime(t))
        return pt->msecsSinceStartOfDay() / 86400000.0;
    return std::nullopt;
}

// Writes at most 19 characters, as in "31/12/2024 23:59:59", with no terminator; callers must use
// the returned length. When it returns -1, nothing has been written.
int FormatDateGeneral(double serial, char16_t (&text)[24])
{
    qint64 days64 = 0, ms = 0;
    SplitSerial(serial, days64, ms, 1000);
    // Digits by hand, in 32 bits: this runs for every date cell of a grid fill.
    const int days = static_cast<int>(days64);
    const int s = static_cast<int>(ms / 1000);
    int n = 0;
    auto two = [&](int v) {
        text[n] = char16_t(u'0' + v / 10);
        text[n + 1] = char16_t(u'0' + v % 10);
        n += 2;
    };
    // Day 0 is printed as a time alone, so serial 0 gives "0:00:00".
    if (days != 0) {
        // Day, month and year of the day count (proleptic Gregorian, as QDate counts it).
        const int z = days - 25569 + 719468;  // 30/12/1899 is 25569 days before 1970
        // z counts days from 1 March of year 0, and an era is 400 years or 146097 days. Starting
        // years in March puts the leap day at the end, so month lengths follow one formula. Serial
        // 2 gives z 693901, era 4 and day 109513 of the era.
        const int era = (z >= 0 ? z : z - 146096) / 146097;
        const unsigned doe = unsigned(z - era * 146097);
        // Takes the leap days out before dividing by 365. For serial 2 this gives year 299 of the
        // era and day 306 of that year.
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        // Months count from March as 0, so 10 and 11 are January and February of the next calendar
        // year, hence the 1 added to y. Serial 2 gives mp 10, day 1, month 1 and year 1900.
        const unsigned mp = (5 * doy + 2) / 153;
        const int d = int(doy - (153 * mp + 2) / 5 + 1);
        const int m = int(mp < 10 ? mp + 3 : mp - 9);
        const int y = int(yoe) + era * 400 + (m <= 2 ? 1 : 0);
        // The last half second of 31/12/9999 rounds up into year 10000, which two() could not
        // write in four digits.
        if (y < 100 || y > 9999)
            return -1;
        two(d);
        text[n++] = u'/';
        two(m);
        text[n++] = u'/';
        two(y / 100);
        two(y % 100);
        if (ms == 0)
            return n;
        text[n++] = u' ';
    }
    const int h = s / 3600;
    // The hour has no leading zero, unlike the minutes and seconds: "9:05:00".
    if (h >= 10)
        two(h);
    else
        text[n++] = char16_t(u'0' + h);
    text[n++] = u':';
    two(s / 60 % 60);
    text[n++] = u':';
    two(s % 60);
    return n;
}

QString FormatDateGeneral(double serial)
{
    char16_t text[24];
    const int n = FormatDateGeneral(serial, text);
    // The year did not fit the buffer form, so the serial is split again with the same rounding
    // and QDate writes the date.
    if (n < 0) {
        qint64 days = 0, ms = 0;
        SplitSerial(serial, days, ms, 1000);
        return BaseDate().addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // QChar and char16_t share one 16-bit layout. QString copies the n characters, so the local
    // buffer may go out of scope.
    return QString(reinterpret_cast<const QChar*>(text), n);
}

}  // namespace vb::detail
