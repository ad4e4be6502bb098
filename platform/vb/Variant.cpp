#include "platform/vb/Variant.h"

#include "platform/vb/Convert.h"
#include "platform/vb/ErrObject.h"

#include <QByteArray>
#include <QMetaType>
#include <QTime>
#include <cfloat>
#include <climits>
#include <cmath>

namespace vb {

// With Qt 6 on a 64-bit platform the QString in the payload takes 24 bytes and the type code with
// its padding 8, so a wider payload member stops the build here.
static_assert(sizeof(Variant) <= 32, "a variant of the rows stays small");

using detail::RoundHalfEven;

namespace {

constexpr double Int64Limit = 9223372036854775808.0;  // 2^63
constexpr long long CurrencyMax = LLONG_MAX;

// This and the next two raisers are noreturn, which lets the switches below call them without a
// break or a return value.
[[noreturn]] void Overflow()
{
    RaiseRuntime(ErrNumber::Overflow);
}
[[noreturn]] void Mismatch()
{
    RaiseRuntime(ErrNumber::TypeMismatch);
}
[[noreturn]] void NullUse()
{
    RaiseRuntime(ErrNumber::InvalidUseOfNull);
}

// Whole number nearest to scaled / 10000, a half to even.
long long RoundScaled(long long scaled)
{
    long long q = scaled / 10000;
    long long r = scaled % 10000;
    // Division truncates towards zero, so a negative remainder is moved into 0..9999. For -15000,
    // q -1 and r -5000 become q -2 and r 5000; that half stays at -2, which is even.
    if (r < 0) {  // floor division
        r += 10000;
        q -= 1;
    }
    if (r > 5000 || (r == 5000 && (q & 1)))
        q += 1;
    return q;
}

// Rounds a half to even, then checks the range before the cast, which is undefined for a value
// that does not fit. The upper bound is exclusive because 2^63 is one past the largest long long,
// while -2^63 itself fits.
long long RoundToLongLong(double d)
{
    if (std::isnan(d))
        Overflow();
    double r = RoundHalfEven(d);
    if (!(r >= -Int64Limit && r < Int64Limit))
        Overflow();
    return static_cast<long long>(r);
}

}  // namespace

Currency Currency::fromDouble(double v)
{
    double s = RoundHalfEven(v * 10000.0);
    // Written as a negated range so that NaN, for which both comparisons are false, raises
    // overflow too.
    if (!(s >= -Int64Limit && s < Int64Limit))
        Overflow();
    return Currency{static_cast<std::int64_t>(s)};
}

Variant::Variant(bool v) : type_(VarType::Boolean)
{
    v_.b = v;
}
Variant::Variant(std::int16_t v) : type_(VarType::Integer)
{
    v_.i = v;
}
Variant::Variant(int v) : type_(VarType::Long)
{
    v_.i = v;
}
Variant::Variant(long v) : Variant(static_cast<long long>(v)) {}
Variant::Variant(long long v) : type_(v >= INT32_MIN && v <= INT32_MAX ? VarType::Long : VarType::LongLong)
{
    v_.i = v;
}
Variant::Variant(float v) : type_(VarType::Single)
{
    v_.f = v;
}
Variant::Variant(double v) : type_(VarType::Double)
{
    v_.d = v;
}
Variant::Variant(Currency v) : type_(VarType::Currency)
{
    v_.c = v.scaled;
}

// An invalid date becomes Null, not an error. A valid one is stored as its serial; the upper bound
// is exclusive, so any time within day 2958465 is still accepted.
Variant::Variant(const QDateTime& v)
{
    if (!v.isValid()) {
        type_ = VarType::Null;
        return;
    }
    double s = detail::SerialFromDateTime(v.date(), v.time());
    if (s < detail::MinDateSerial || s >= 2958466.0)
        Overflow();
    type_ = VarType::Date;
    v_.d = s;
}

Variant::Variant(const QDate& v)
{
    if (!v.isValid()) {
        type_ = VarType::Null;
        return;
    }
    double s = detail::SerialFromDateTime(v, QTime(0, 0));
    if (s < detail::MinDateSerial || s >= 2958466.0)
        Overflow();
    type_ = VarType::Date;
    v_.d = s;
}

Variant::Variant(const QString& v) : type_(VarType::String)
{
    // The union starts with its integer member active, so the text has to be constructed in place;
    // a plain assignment would work on a QString that does not exist. A null QString becomes an
    // empty text, not Null.
    new (&v_.s) QString(v.isNull() ? QStringLiteral("") : v);
}

Variant::Variant(const char* utf8) : type_(VarType::String)
{
    new (&v_.s) QString(QString::fromUtf8(utf8 ? utf8 : ""));
}

Variant Variant::Null()
{
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::Byte(std::uint8_t b)
{
    Variant v;
    v.type_ = VarType::Byte;
    v.v_.i = b;
    return v;
}

// Keeps the LongLong type even for a small value: 5 stays a LongLong here, where the constructor
// from long long would make it a Long.
Variant Variant::LongLong(long long x)
{
    Variant v;
    v.type_ = VarType::LongLong;
    v.v_.i = x;
    return v;
}

Variant Variant::DateSerial(double oaDate)
{
    if (!(oaDate >= detail::MinDateSerial && oaDate < 2958466.0))
        Overflow();
    Variant v;
    v.type_ = VarType::Date;
    v.v_.d = oaDate;
    return v;
}

bool Variant::isNumeric() const
{
    switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Decimal:
    case VarType::Byte:
    case VarType::LongLong: return true;
    default: return false;
    }
}

// A text is tried as True or False first, ignoring case, outer white space and the # form, and
// then as a number, where anything but zero is true. A text that reads as neither raises 13.
bool Variant::toBool() const
{
    switch (type_) {
    case VarType::Empty: return false;
    case VarType::Null: NullUse();
    case VarType::Boolean: return v_.b;
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte: return v_.i != 0;
    case VarType::Currency: return v_.c != 0;
    case VarType::Single: return v_.f != 0.0f;
    case VarType::Double:
    case VarType::Date: return v_.d != 0.0;
    case VarType::String: {
        QString t = v_.s.trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"#TRUE#", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t.compare(u"#FALSE#", Qt::CaseInsensitive) == 0)
            return false;
        auto d = detail::ParseNumber(v_.s);
        if (!d)
            Mismatch();
        return *d != 0.0;
    }
    default: Mismatch();
    }
}

// The root of the whole-number conversions. True counts as -1, and fractions round a half to even,
// so 2.5 gives 2 and 3.5 gives 4.
long long Variant::toLongLong() const
{
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: NullUse();
    case VarType::Boolean: return v_.b ? -1 : 0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte: return v_.i;
    // Rounded in integers, because a large scaled amount has more digits than a double can hold.
    case VarType::Currency: return RoundScaled(v_.c);
    case VarType::Single: return RoundToLongLong(static_cast<double>(v_.f));
    case VarType::Double:
    case VarType::Date: return RoundToLongLong(v_.d);
    case VarType::String: {
        auto d = detail::ParseNumber(v_.s);
        if (!d)
            Mismatch();
        return RoundToLongLong(*d);
    }
    default: Mismatch();
    }
}

std::int16_t Variant::toInteger() const
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and overflows.
    long long v = toLongLong();
    if (v < INT16_MIN || v > INT16_MAX)
        Overflow();
    return static_cast<std::int16_t>(v);
}

std::int32_t Variant::toLong() const
{
    long long v = toLongLong();
    if (v < INT32_MIN || v > INT32_MAX)
        Overflow();
    return static_cast<std::int32_t>(v);
}

double Variant::otherToDouble() const
{
    switch (type_) {
    case VarType::Empty: return 0.0;
    case VarType::Null: NullUse();
    case VarType::Boolean: return v_.b ? -1.0 : 0.0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte: return static_cast<double>(v_.i);
    case VarType::Currency: return static_cast<double>(v_.c) / 10000.0;
    case VarType::Single: return static_cast<double>(v_.f);
    case VarType::Double:
    case VarType::Date: return v_.d;
    case VarType::String: {
        auto d = detail::ParseNumber(v_.s);
        if (!d)
            Mismatch();
        return *d;
    }
    default: Mismatch();
    }
}

float Variant::toSingle() const
{
    if (type_ == VarType::Single)
        return v_.f;
    double d = toDouble();
    // Checked while still a double, since a cast to float beyond its range is undefined.
    if (std::fabs(d) > static_cast<double>(FLT_MAX))
        Overflow();
    return static_cast<float>(d);
}

// Whole numbers are scaled in integers and stay exact. The other types go through a double, so a
// text or Single is rounded at the fourth decimal.
Currency Variant::toCurrency() const
{
    switch (type_) {
    case VarType::Currency: return Currency{v_.c};
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: return Currency{v_.i * 10000};
    case VarType::LongLong:
        // The limit is divided, not the value multiplied, because the product could overflow
        // before any check. Up to 922337203685477 either way fits after scaling.
        if (v_.i > CurrencyMax / 10000 || v_.i < -(CurrencyMax / 10000))
            Overflow();
        return Currency{v_.i * 10000};
    default: return Currency::fromDouble(toDouble());
    }
}

double Variant::toOADate() const
{
    switch (type_) {
    case VarType::Date: return v_.d;
    case VarType::Empty: return 0.0;
    case VarType::Null: NullUse();
    case VarType::String: {
        // The date reading comes first; the number is only a fallback. Either result must still
        // pass the range check below.
        auto s = detail::ParseDateSerial(v_.s);
        if (!s) {
            // A number in text is a serial, as CDate("36526") reads it.
            auto d = detail::ParseNumber(v_.s);
            if (!d)
                Mismatch();
            s = d;
        }
        if (!(*s >= detail::MinDateSerial && *s < 2958466.0))
            Overflow();
        return *s;
    }
    default: {
        double d = toDouble();
        if (!(d >= detail::MinDateSerial && d < 2958466.0))
            Overflow();
        return d;
    }
    }
}

QDateTime Variant::toDate() const
{
    return detail::DateTimeFromSerial(toOADate());
}

QString Variant::toString() const
{
    switch (type_) {
    case VarType::Empty: return QStringLiteral("");
    case VarType::Null: NullUse();
    case VarType::Boolean: return v_.b ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte: return QString::number(static_cast<qlonglong>(v_.i));
    case VarType::Currency: return detail::FormatCurrencyScaled(v_.c);
    case VarType::Single: return detail::FormatSingle(v_.f);
    case VarType::Double: return detail::FormatDouble(v_.d);
    case VarType::Date: return detail::FormatDateGeneral(v_.d);
    case VarType::String: return v_.s;
    default: Mismatch();
    }
}

// The trip to QVariant and back does not keep every type: Empty returns as Null, Integer and Byte
// as Long, and Currency as Double.
QVariant Variant::toQVariant() const
{
    switch (type_) {
    case VarType::Empty:
    case VarType::Null: return QVariant(QMetaType::fromType<QString>());
    case VarType::Boolean: return QVariant(v_.b);
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: return QVariant(static_cast<int>(v_.i));
    case VarType::LongLong: return QVariant(static_cast<qlonglong>(v_.i));
    case VarType::Single: return QVariant(v_.f);
    case VarType::Double: return QVariant(v_.d);
    case VarType::Currency: return QVariant(static_cast<double>(v_.c) / 10000.0);
    case VarType::Date: return QVariant(detail::DateTimeFromSerial(v_.d));
    case VarType::String: return QVariant(v_.s);
    default: return QVariant();
    }
}

Variant Variant::fromQVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char: return Variant(static_cast<std::int16_t>(v.toInt()));
    case QMetaType::UChar: return Byte(static_cast<std::uint8_t>(v.toUInt()));
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // The constructor picks the width again, so an unsigned 4000000000 becomes a LongLong and a 7
    // from any of these types a Long.
    case QMetaType::ULong: return Variant(v.toLongLong());
    case QMetaType::ULongLong: {
        qulonglong u = v.toULongLong();
        // Above the signed range the value becomes a Double, which keeps its size but not all its
        // digits.
        if (u > static_cast<qulonglong>(LLONG_MAX))
            return Variant(static_cast<double>(u));
        return Variant(static_cast<long long>(u));
    }
    case QMetaType::Float: return Variant(v.toFloat());
    case QMetaType::Double: return Variant(v.toDouble());
    case QMetaType::QString: return Variant(v.toString());
    case QMetaType::QChar: return Variant(QString(v.toChar()));
    case QMetaType::QDateTime: return Variant(v.toDateTime());
    case QMetaType::QDate: return Variant(v.toDate());
    case QMetaType::QTime: {
        QTime t = v.toTime();
        // An invalid time must be caught here, because its milliseconds would read as 0 and pass
        // for midnight. A valid one becomes a fraction of a day: 06:00 is 21600000 / 86400000 =
        // 0.25.
        if (!t.isValid())
            return Null();
        return DateSerial(t.msecsSinceStartOfDay() / 86400000.0);
    }
    case QMetaType::QByteArray: return Variant(QString::fromLatin1(v.toByteArray()));
    default:
        if (v.canConvert<QString>())
            return Variant(v.toString());
        Mismatch();
    }
}

namespace {

enum class Kind { Empty, Null, Number, String, Date };

Kind KindOf(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return Kind::Empty;
    case VarType::Null: return Kind::Null;
    case VarType::String: return Kind::String;
    case VarType::Date: return Kind::Date;
    default: return Kind::Number;  // Boolean counts as -1 / 0
    }
}

int Sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int CompareNumbers(const Variant& a, const Variant& b)
{
    // Exact for the integer and currency types, so large keys never compare equal by rounding.
    auto exact = [](const Variant& v) {
        switch (v.type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Byte:
        case VarType::Boolean: return true;
        default: return false;
        }
    };
    // As doubles, 9007199254740993 and 9007199254740992 would be equal; as integers they stay
    // apart. Two Currency values are likewise compared by their scaled integers, and other pairs
    // by their doubles.
    if (exact(a) && exact(b)) {
        long long x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.type() == VarType::Currency && b.type() == VarType::Currency) {
        auto x = a.toCurrency().scaled, y = b.toCurrency().scaled;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return Sign(a.toDouble() - b.toDouble());
}

}  // namespace

// Returns -1, 0 or 1. The order of the tests matters: Null is settled first, since the conversions
// further down would raise 94 on it. Empty then counts as "" beside a text and as 0 beside a
// number or date.
int Variant::compare(const Variant& other, bool caseInsensitive) const
{
    Kind ka = KindOf(*this), kb = KindOf(other);
    if (ka == Kind::Null || kb == Kind::Null)
        return ka == kb ? 0 : (ka == Kind::Null ? -1 : 1);
    if (ka == Kind::Empty && kb == Kind::Empty)
        return 0;
    if (ka == Kind::String || kb == Kind::String) {
        if (ka == kb || ka == Kind::Empty || kb == Kind::Empty) {
            QString x = ka == Kind::Empty ? QString() : v_.s;
            QString y = kb == Kind::Empty ? QString() : other.v_.s;
            int c = QString::compare(x, y, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        // A number or date against a text: numerically when the text reads as one,
        // else the number sorts first, as the runtime orders mixed variants.
        const Variant& str = ka == Kind::String ? *this : other;
        const Variant& oth = ka == Kind::String ? other : *this;
        std::optional<double> val;
        // Beside a date the text is read as a date first and as a plain serial number second;
        // beside a number only the numeric reading is tried.
        if (KindOf(oth) == Kind::Date)
            val = detail::ParseDateSerial(str.v_.s);
        if (!val)
            val = detail::ParseNumber(str.v_.s);
        if (!val)
            return ka == Kind::String ? 1 : -1;
        // The sign is worked out from the number's side and turned round when the text is on the
        // left: "9" against 10 gives c = 1 and returns -1.
        int c = Sign(oth.toDouble() - *val);
        return ka == Kind::String ? -c : c;
    }
    if (ka == Kind::Date || kb == Kind::Date)
        return Sign(toDouble() - other.toDouble());
    return CompareNumbers(*this, other);
}

// Null equals nothing, not even another Null, although compare() returns 0 for two Nulls. Values
// of different types can be equal, such as Long 1 and Double 1.
bool Variant::equals(const Variant& other) const
{
    if (isNull() || other.isNull())
        return false;
    return compare(other) == 0;
}

// Stricter than equals(): Long 1 and Double 1 differ here, yet two Nulls are identical. As
// operator== calls this, == on variants follows these rules and not the runtime's "=".
bool Variant::identical(const Variant& other) const
{
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Boolean: return v_.b == other.v_.b;
    case VarType::Single: return v_.f == other.v_.f;
    case VarType::Double:
    case VarType::Date: return v_.d == other.v_.d;
    case VarType::Currency: return v_.c == other.v_.c;
    case VarType::String: return v_.s == other.v_.s;
    // Integer, Long, LongLong and Byte all keep their value in the same integer member.
    default: return v_.i == other.v_.i;
    }
}

QString Variant::debugText() const
{
    switch (type_) {
    case VarType::Empty: return QStringLiteral("Empty");
    // Null is answered before any call to toString(), which would raise 94.
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Boolean: return QStringLiteral("Boolean(%1)").arg(toString());
    case VarType::Integer: return QStringLiteral("Integer(%1)").arg(toString());
    case VarType::Long: return QStringLiteral("Long(%1)").arg(toString());
    case VarType::LongLong: return QStringLiteral("LongLong(%1)").arg(toString());
    case VarType::Byte: return QStringLiteral("Byte(%1)").arg(toString());
    case VarType::Single: return QStringLiteral("Single(%1)").arg(toString());
    case VarType::Double: return QStringLiteral("Double(%1)").arg(toString());
    case VarType::Currency: return QStringLiteral("Currency(%1)").arg(toString());
    case VarType::Date: return QStringLiteral("Date(%1)").arg(toString());
    case VarType::String: return QStringLiteral("String(\"%1\")").arg(v_.s);
    default: return QStringLiteral("Variant(%1)").arg(static_cast<int>(type_));
    }
}

}  // namespace vb
