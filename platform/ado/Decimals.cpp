// Money, 64-bit and wide decimal values taken on their digits, so that no double stands
// between a text, a field and the database.

#include "platform/ado/Internal.h"

#include "platform/vb/Convert.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ado::detail {

namespace {

long long powerOfTen(int n)
{
    long long p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Rounds a scaled value to fewer decimals, half to even.
long long roundScaled(long long v, int dropDigits)
{
    if (dropDigits <= 0)
        return v;
    const long long unit = powerOfTen(dropDigits);
    long long q = v / unit;
    const long long r = v % unit;
    const long long twice = (r < 0 ? -r : r) * 2;
    if (twice > unit || (twice == unit && (q % 2 != 0)))
        q += r < 0 ? -1 : 1;
    return q * unit;
}

}  // namespace

// A text goes to money and 64-bit columns on its digits, with no double in between.
long long exactScaled(const QString& text, int decimals)
{
    const auto number = vb::detail::NumberText(text);
    if (!number)
        multipleStep();
    const auto scaled = vb::detail::ScaledDecimal(*number, decimals);
    if (!scaled)
        multipleStep();
    return *scaled;
}

// A double keeps every value of up to 15 digits; past that only these carriers keep them all.
Carrier carrierOf(const FieldMeta& m)
{
    if ((m.type != adDecimal && m.type != adNumeric) || m.precision <= 15)
        return Carrier::Double;
    if (m.scale <= 0)
        return m.precision <= 18 ? Carrier::Integer : Carrier::Double;
    if (m.scale <= 4 && m.precision - m.scale <= 14)
        return Carrier::Money;
    return Carrier::Double;
}

// A value for a wide decimal column, refused when it has more integer digits than the column.
vb::Variant toWideDecimal(const vb::Variant& value, const FieldMeta& m, Carrier carrier)
{
    const int intDigits = m.precision - std::max(m.scale, 0);
    if (carrier == Carrier::Integer) {
        const long long v = value.isString() ? exactScaled(value.toString(), 0) : value.toLongLong();
        if (v <= -powerOfTen(intDigits) || v >= powerOfTen(intDigits))
            multipleStep();
        return vb::Variant::LongLong(v);
    }
    long long v = value.isString() ? exactScaled(value.toString(), m.scale) * powerOfTen(4 - m.scale)
                                   : roundScaled(value.toCurrency().scaled, 4 - m.scale);
    const long long limit = powerOfTen(intDigits) * 10000;
    if (v <= -limit || v >= limit)
        multipleStep();
    return vb::Variant(vb::Currency::fromScaled(v));
}

// A wide decimal as the driver gives it: text (exact), a whole number, or a double. A value
// that the column's declaration does not explain (decimals in a whole-number column) stays a
// double rather than lose its decimals.
std::optional<vb::Variant> wideDecimalFromDb(const QVariant& value, const FieldMeta& m, Carrier carrier)
{
    const int qt = value.typeId();
    const int scale = carrier == Carrier::Integer ? 0 : m.scale;
    if (qt == QMetaType::QString || qt == QMetaType::QByteArray) {
        const auto number = vb::detail::NumberText(value.toString());
        if (!number)
            return std::nullopt;
        const auto whole = vb::detail::ScaledDecimal(*number, scale);
        const auto finer = vb::detail::ScaledDecimal(*number, scale + 1);
        if (!whole || !finer || *finer % 10 != 0 || *finer / 10 != *whole)
            return std::nullopt;
        if (carrier == Carrier::Integer)
            return vb::Variant::LongLong(*whole);
        const long long unit = powerOfTen(4 - scale);
        if (*whole > INT64_MAX / unit || *whole < INT64_MIN / unit)
            return std::nullopt;
        return vb::Variant(vb::Currency::fromScaled(*whole * unit));
    }
    if (qt == QMetaType::LongLong || qt == QMetaType::Int || qt == QMetaType::ULongLong ||
        qt == QMetaType::UInt) {
        const long long v = value.toLongLong();
        if (carrier == Carrier::Integer)
            return vb::Variant::LongLong(v);
        if (v > INT64_MAX / 10000 || v < INT64_MIN / 10000)
            return std::nullopt;
        return vb::Variant(vb::Currency::fromScaled(v * 10000));
    }
    if (qt == QMetaType::Double || qt == QMetaType::Float) {
        const double d = value.toDouble();
        if (carrier == Carrier::Integer) {
            if (d != std::floor(d) || std::fabs(d) >= 9.2e18)
                return std::nullopt;
            return vb::Variant::LongLong(static_cast<long long>(d));
        }
        if (std::fabs(d) >= 9.2e14)
            return std::nullopt;
        return vb::Variant(
            vb::Currency::fromScaled(roundScaled(vb::Currency::fromDouble(d).scaled, 4 - scale)));
    }
    return std::nullopt;
}

}  // namespace ado::detail
