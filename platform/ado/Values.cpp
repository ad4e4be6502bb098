// Types of the catalogue and conversions between database values, parameters and fields.

#include "platform/ado/Internal.h"

#include "platform/vb/Convert.h"

#include <QDateTime>
#include <QRegularExpression>
#include <climits>
#include <cmath>

namespace ado::detail {

namespace {


// Reads n ASCII digits, or gives -1 if any other character is among them; a real value is never
// negative, so the two cannot be confused. The caller must know that n characters are there. The
// runs of two and four digits used here cannot overflow an int.
int digits(const QChar* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The back end's own forms, "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" (or "T" between), read by hand:
// every date of a large table passes here.
std::optional<vb::Variant> parseDbDateFast(const QString& s)
{
    const int n = s.size();
    const QChar* p = s.constData();
    // The length is tested first, since the fixed positions 4 and 7 are read without further
    // checks.
    if (n < 10 || p[4] != QLatin1Char('-') || p[7] != QLatin1Char('-'))
        return std::nullopt;
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return std::nullopt;
    // A date without a time keeps these zeros and so means midnight.
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (n > 10) {
        // Hours and minutes must both be there; the test for 16 characters comes before position
        // 13 is read.
        if ((p[10] != QLatin1Char(' ') && p[10] != QLatin1Char('T')) || n < 16 || p[13] != QLatin1Char(':'))
            return std::nullopt;
        h = digits(p + 11, 2);
        mi = digits(p + 14, 2);
        if (h < 0 || mi < 0)
            return std::nullopt;
        int i = 16;
        if (n > 16) {
            if (p[16] != QLatin1Char(':') || n < 19)
                return std::nullopt;
            sec = digits(p + 17, 2);
            if (sec < 0)
                return std::nullopt;
            i = 19;
            if (n > 19 && (p[19] == QLatin1Char('.') || p[19] == QLatin1Char(','))) {
                // The digits weigh 100, 10 and 1, and nothing after that: ".5" gives 500 ms, and
                // ".1234567" is cut to 123 ms without rounding.
                int scale = 100;
                for (i = 20; i < n && p[i].isDigit(); ++i) {
                    ms += (p[i].unicode() - u'0') * scale;
                    scale /= 10;
                }
            }
        }
        // Anything left over, such as the "Z" in "2024-01-05 10:20:30Z", rejects the text here and
        // leaves it to the slower parser.
        if (i != n)
            return std::nullopt;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    // The digits were only checked for being digits; this is where the 30th of February or an hour
    // of 25 is turned down.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return vb::Variant::DateSerial(vb::detail::SerialFromDateTime(date, time));
}

// Tries the text as it stands, then without surrounding blanks, and only then the general parser.
// Empty and unreadable texts give nullopt, upon which fromDb hands on the value unconverted.
std::optional<vb::Variant> parseDbDate(const QString& text)
{
    if (auto v = parseDbDateFast(text))
        return v;
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (auto v = parseDbDateFast(s))
        return v;
    if (auto serial = vb::detail::ParseDateSerial(s))
        return vb::Variant::DateSerial(*serial);
    return std::nullopt;
}

// Gives the integer the Variant type that belongs to the column. A value outside the column's
// range is kept in a wider type instead of being cut: 300 in an adUnsignedTinyInt column stays
// 300.
vb::Variant integerOf(long long v, DataTypeEnum type)
{
    switch (type) {
    case adSmallInt:
        if (v >= INT16_MIN && v <= INT16_MAX)
            return vb::Variant(static_cast<std::int16_t>(v));
        return vb::Variant(v);
    case adUnsignedTinyInt:
        if (v >= 0 && v <= 255)
            return vb::Variant::Byte(static_cast<std::uint8_t>(v));
        return vb::Variant(v);
    // Signed bytes travel as 16-bit integers, because the Byte type starts at 0 and could not hold
    // -5.
    case adTinyInt:
        if (v >= -128 && v <= 127)
            return vb::Variant(static_cast<std::int16_t>(v));
        return vb::Variant(v);
    case adBigInt:
    case adUnsignedBigInt: return vb::Variant::LongLong(v);
    default: return vb::Variant(v);  // Long, or LongLong beyond 32 bits
    }
}

}  // namespace

// The range checks in coerce rely on this call not returning: the conversion that follows each of
// them would otherwise run on a value that does not fit.
void multipleStep()
{
    raise(ErrorText::MultipleStep, kRecordsetSource);
}

bool isTextType(int type)
{
    switch (type) {
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar: return true;
    default: return false;
    }
}

// Booleans and dates do not count as numbers here, although a Variant can hold them as such.
bool isNumericType(int type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
    case adNumeric: return true;
    default: return false;
    }
}

bool isDateType(int type)
{
    return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

// Splits the declaration into a lower-case name and up to two arguments, maps the name to a type,
// and lets fillTypeDefaults supply what was not given. "decimal(10, 2)" yields the name "decimal",
// precision 10 and scale 2. Names that are not listed fall through to the tests by name part at
// the end.
ColumnInfo columnFromDeclaredType(const QString& declared)
{
    ColumnInfo c;
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_ ]*?)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    const auto m = re.match(declared);
    // A declaration that does not fit the pattern is used whole as the name and has no size, so it
    // can still be typed by the parts it contains.
    QString base = m.hasMatch() ? m.captured(1).toLower() : declared.trimmed().toLower();
    const QString a1 = m.hasMatch() ? m.captured(2).toLower() : QString();
    const QString a2 = m.hasMatch() ? m.captured(3) : QString();
    const bool isMax = a1 == QLatin1String("max");
    // -1 stands for no size given, and "max" is kept apart in isMax. An argument that is not a
    // number reads as 0, which the tests for size > 0 treat like a missing one.
    const long size = a1.isEmpty() || isMax ? -1 : a1.toLong();

    // "nvarchar(50)" keeps its type with size 50, and a bare "nvarchar" gets the default of 1.
    // With "max" or more than 8000 the column changes to the long type, which coerce does not
    // check for length.
    auto text = [&](DataTypeEnum t, DataTypeEnum longType, long defSize) {
        if (isMax || size > 8000) {
            c.type = longType;
            c.definedSize = 2147483647;
        } else {
            c.type = t;
            c.definedSize = size > 0 ? size : defSize;
        }
    };
    // The exact names have to come before the tests by name part: "bigint", "smallint" and
    // "tinyint" all contain "int" and would otherwise end up as adInteger.
    if (base == QLatin1String("int") || base == QLatin1String("integer") ||
        base == QLatin1String("mediumint")) {
        c.type = adInteger;
    } else if (base == QLatin1String("smallint")) {
        c.type = adSmallInt;
    } else if (base == QLatin1String("tinyint")) {
        c.type = adUnsignedTinyInt;
    } else if (base == QLatin1String("bigint")) {
        c.type = adBigInt;
    } else if (base == QLatin1String("bit") || base == QLatin1String("boolean") ||
               base == QLatin1String("bool")) {
        c.type = adBoolean;
    } else if (base == QLatin1String("real")) {
        c.type = adSingle;
    } else if (base == QLatin1String("float") || base == QLatin1String("double") ||
               base == QLatin1String("double precision")) {
        c.type = adDouble;
    } else if (base == QLatin1String("money") || base == QLatin1String("smallmoney")) {
        c.type = adCurrency;
    } else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        c.type = adNumeric;
        c.precision = size > 0 ? int(size) : 18;
        c.scale = a2.isEmpty() ? 0 : a2.toInt();
    } else if (base == QLatin1String("datetime") || base == QLatin1String("smalldatetime") ||
               base == QLatin1String("datetime2") || base == QLatin1String("timestamp")) {
        c.type = adDBTimeStamp;
    } else if (base == QLatin1String("date")) {
        c.type = adDBDate;
    } else if (base == QLatin1String("time")) {
        c.type = adDBTime;
    } else if (base == QLatin1String("char") || base == QLatin1String("character")) {
        text(adChar, adLongVarChar, 1);
    } else if (base == QLatin1String("nchar")) {
        text(adWChar, adLongVarWChar, 1);
    } else if (base == QLatin1String("varchar") || base == QLatin1String("character varying")) {
        text(adVarChar, adLongVarChar, 1);
    } else if (base == QLatin1String("nvarchar")) {
        text(adVarWChar, adLongVarWChar, 1);
    } else if (base == QLatin1String("text") || base == QLatin1String("clob")) {
        c.type = adLongVarChar;
        c.definedSize = 2147483647;
    } else if (base == QLatin1String("ntext")) {
        c.type = adLongVarWChar;
        c.definedSize = 1073741823;
    } else if (base == QLatin1String("binary")) {
        c.type = adBinary;
        c.definedSize = size > 0 ? size : 1;
    } else if (base == QLatin1String("varbinary")) {
        c.type = isMax ? adLongVarBinary : adVarBinary;
        c.definedSize = isMax ? 2147483647 : (size > 0 ? size : 1);
    } else if (base == QLatin1String("image") || base == QLatin1String("blob")) {
        c.type = adLongVarBinary;
        c.definedSize = 2147483647;
    } else if (base == QLatin1String("uniqueidentifier")) {
        c.type = adGUID;
        // The order of these tests matters, as a name may fit several of them: whatever contains
        // "int" is an integer, even if "char" is in it too.
        c.definedSize = 16;
    } else if (base.contains(QLatin1String("int"))) {  // SQLite's affinity rules
        c.type = adInteger;
    } else if (base.contains(QLatin1String("char")) || base.contains(QLatin1String("text"))) {
        text(adVarChar, adLongVarChar, 255);
    } else if (base.contains(QLatin1String("real")) || base.contains(QLatin1String("floa")) ||
               base.contains(QLatin1String("doub"))) {
        c.type = adDouble;
    } else if (base.isEmpty()) {
        // A column without a declared type, such as a computed one, becomes adVariant, for which
        // fromDb passes each value on in the type it arrives with.
        c.type = adVariant;
    } else {
        // SQLite's numeric affinity: what it holds travels as a double, as it always has.
        c.type = adNumeric;
        c.precision = 15;
    }
    // fillTypeDefaults works on a FieldMeta, so the four values it uses are copied over, completed
    // and then copied back.
    FieldMeta tmp;
    tmp.type = c.type;
    tmp.definedSize = c.definedSize;
    tmp.precision = c.precision;
    tmp.scale = c.scale;
    fillTypeDefaults(tmp);
    c.definedSize = tmp.definedSize;
    c.precision = tmp.precision;
    c.scale = tmp.scale;
    return c;
}

void fillTypeDefaults(FieldMeta& m)
{
    // Fills only what is zero or less, so sizes that were declared survive. A scale of 0 cannot be
    // told from an unset one: a numeric column stays at 0, while adCurrency gets 4 and
    // adDBTimeStamp gets 3.
    auto set = [&](long size, int precision, int scale = 0) {
        if (m.definedSize <= 0)
            m.definedSize = size;
        if (m.precision <= 0)
            m.precision = precision;
        if (m.scale <= 0)
            m.scale = scale;
    };
    switch (m.type) {
    case adSmallInt: set(2, 5); break;
    case adInteger: set(4, 10); break;
    case adSingle: set(4, 7); break;
    case adDouble: set(8, 15); break;
    case adCurrency: set(8, 19, 4); break;
    case adDate: set(8, 0); break;
    case adBoolean: set(2, 0); break;
    case adDecimal:
    case adNumeric: set(19, 18); break;
    case adTinyInt:
    case adUnsignedTinyInt: set(1, 3); break;
    case adUnsignedSmallInt: set(2, 5); break;
    case adUnsignedInt: set(4, 10); break;
    case adBigInt:
    case adUnsignedBigInt: set(8, 19); break;
    case adDBDate: set(6, 10); break;
    case adDBTime: set(6, 8); break;
    case adDBTimeStamp: set(16, 23, 3); break;
    case adGUID: set(16, 0); break;
    // Text, binary and variant types have no defaults here; their sizes stay as the caller set
    // them.
    default: break;
    }
}

long attributesFor(const ColumnInfo& c)
{
    // Builds the flags one by one; an identity column is marked as the row's id and is not
    // updatable. A nullable nvarchar(50) gets the updatable flag and both null flags, but neither
    // fixed nor long.
    long a = 0;
    if (!c.identity)
        a |= adFldUpdatable;
    if (c.nullable)
        a |= adFldIsNullable | adFldMayBeNull;
    if (c.key)
        a |= adFldKeyColumn;
    if (c.identity)
        a |= adFldRowID;
    switch (c.type) {
    case adVarChar:
    case adVarWChar:
    case adVarBinary:
    case adVariant: break;
    case adLongVarChar:
    case adLongVarWChar:
    case adLongVarBinary: a |= adFldLong; break;
    // Everything that is neither of variable length nor long counts as fixed, which takes in char
    // and binary columns as well as numbers and dates.
    default: a |= adFldFixed; break;
    }
    return a;
}

// Converts by the type of the column, not by that of the value, because SQLite lets a column hold
// values of any type. A value that cannot be read as the column's type is not an error: it is
// handed on by fromQVariant as it came.
vb::Variant fromDb(const QVariant& value, DataTypeEnum type)
{
    if (!value.isValid() || value.isNull())
        return vb::Variant::Null();
    const int qt = value.typeId();
    const bool qtInteger = qt == QMetaType::Int || qt == QMetaType::LongLong || qt == QMetaType::UInt ||
                           qt == QMetaType::ULongLong || qt == QMetaType::Short || qt == QMetaType::UShort ||
                           qt == QMetaType::Char || qt == QMetaType::UChar || qt == QMetaType::SChar ||
                           qt == QMetaType::Long || qt == QMetaType::ULong;
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
        if (qtInteger)
            return integerOf(value.toLongLong(), type);
        if (qt == QMetaType::Bool)
            return integerOf(value.toBool() ? 1 : 0, type);
        if (qt == QMetaType::Double || qt == QMetaType::Float) {
            const double d = value.toDouble();
            // A double becomes an integer only if it is whole and within the range of long long,
            // beyond which the cast would be undefined: 3.0 gives 3, while 3.5 stays a double. NaN
            // fails the first comparison and stays a double too.
            if (d == std::floor(d) && std::fabs(d) < 9.2e18)
                return integerOf(static_cast<long long>(d), type);
            return vb::Variant(d);
        }
        {
            bool ok = false;
            // Text has to be an integer as a whole: " 42 " gives 42, but "4.2" fails and is handed
            // on as text.
            const long long v = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                return integerOf(v, type);
        }
        return vb::Variant::fromQVariant(value);
    case adBoolean:
        // Any number other than zero is True, so both 1 and -1 are.
        if (qtInteger || qt == QMetaType::Double || qt == QMetaType::Bool)
            return vb::Variant(value.toDouble() != 0);
        {
            // Text may be a word or a number: "TRUE" and "1" are True, "false" and "0.0" are
            // False. Anything else stays the text it is.
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return vb::Variant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return vb::Variant(false);
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (ok)
                return vb::Variant(d != 0);
        }
        return vb::Variant::fromQVariant(value);
    case adSingle:
        if (qtInteger || qt == QMetaType::Double || qt == QMetaType::Float)
            return vb::Variant(value.toFloat());
        {
            bool ok = false;
            const float f = value.toString().trimmed().toFloat(&ok);
            if (ok)
                return vb::Variant(f);
        }
        break;
    case adDouble:
    case adDecimal:
    case adNumeric:
        if (qtInteger || qt == QMetaType::Double || qt == QMetaType::Float)
            return vb::Variant(value.toDouble());
        {
            bool ok = false;
            const double d = value.toString().trimmed().toDouble(&ok);
            if (ok)
                return vb::Variant(d);
        }
        break;
    case adCurrency:
        if (qtInteger)
            return vb::Variant(vb::Currency::fromScaled(value.toLongLong() * 10000));
        if (qt == QMetaType::Double || qt == QMetaType::Float)
            return vb::Variant(vb::Currency::fromDouble(value.toDouble()));
        // The server's text of an amount, read on its digits.
        if (const auto number = vb::detail::NumberText(value.toString().trimmed())) {
            // Working on the digits avoids the rounding of a double; at four decimals "12.5"
            // becomes 125000. If either step yields nothing, the text is handed on unchanged.
            if (const auto scaled = vb::detail::ScaledDecimal(*number, 4))
                return vb::Variant(vb::Currency::fromScaled(*scaled));
        }
        break;
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
        if (qt == QMetaType::QDateTime) {
            QDateTime dt = value.toDateTime();
            // Relabels the date and clock time as local without shifting them: 10:00 UTC becomes
            // 10:00 local. A plain conversion would change the hour, and near midnight the day.
            if (dt.timeSpec() != Qt::LocalTime)
                dt = QDateTime(dt.date(), dt.time());
            return vb::Variant(dt);
        }
        if (qt == QMetaType::QDate)
            return vb::Variant(value.toDate());
        if (qt == QMetaType::QTime)
            return vb::Variant::fromQVariant(value);
        // SQLite has no date type of its own, so its dates normally arrive here as text, in the
        // form that toDb writes.
        if (qt == QMetaType::QString || qt == QMetaType::QByteArray) {
            if (auto dt = parseDbDate(value.toString()))
                return *dt;
        }
        if (qt == QMetaType::Double)
            return vb::Variant::DateSerial(value.toDouble());
        break;
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar:
        if (qt == QMetaType::QString)
            return vb::Variant(value.toString());
        if (qt == QMetaType::QByteArray)
            return vb::Variant(QString::fromUtf8(value.toByteArray()));
        // Numbers and other values take the text form that vb::Variant gives them, not Qt's.
        return vb::Variant(vb::Variant::fromQVariant(value).toString());
    default: break;
    }
    return vb::Variant::fromQVariant(value);
}

vb::Variant fromDb(const QVariant& value, const FieldMeta& meta)
{
    const Carrier carrier = carrierOf(meta);
    // Columns whose carrier is not a double try the wide decimal first; nulls are kept away from
    // it. If it yields nothing, the value takes the ordinary path by type.
    if (carrier != Carrier::Double && value.isValid() && !value.isNull()) {
        if (auto v = wideDecimalFromDb(value, meta, carrier))
            return *v;
    }
    return fromDb(value, meta.type);
}

// The counterpart of fromDb for parameters. Only booleans, dates and amounts need care; all else
// goes out as the Variant's own QVariant.
QVariant toDb(const vb::Variant& value, Dialect dialect)
{
    switch (value.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null: return value.toQVariant();
    case vb::VarType::Boolean:
        // A bit column takes 1 for True.
        return QVariant(value.toBool() ? 1 : 0);
    case vb::VarType::Date:
        if (dialect == Dialect::Sqlite) {
            const QDateTime dt = value.toDate();
            const QTime t = dt.time();
            // Writes the form that parseDbDateFast reads back. Milliseconds appear only when there
            // are some, so a moment on the full second has a single spelling, which matters
            // because SQLite compares these values as text. A bare date is written with 00:00:00.
            return QVariant(dt.toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                 : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        return value.toQVariant();
    case vb::VarType::Currency:
        if (dialect == Dialect::Sqlite)
            return QVariant(value.toDouble());
        // Other back ends get the amount as text made from its scaled integer, so no digit is lost
        // in a double.
        return QVariant(vb::detail::FormatCurrencyScaled(value.toCurrency().scaled));
    default: return value.toQVariant();
    }
}

// Fits a value to its field before it is stored and is stricter than fromDb: what cannot be
// converted or is out of range raises an error and is not passed on. Empty and Null both become
// Null, whatever the type.
vb::Variant coerce(const vb::Variant& value, const FieldMeta& meta)
{
    if (value.isNull() || value.isEmpty())
        return vb::Variant::Null();
    try {
        switch (meta.type) {
        case adSmallInt: return vb::Variant(value.toInteger());
        case adInteger:
        case adUnsignedInt: return vb::Variant(static_cast<int>(value.toLong()));
        case adTinyInt: {
            // The value is converted to 16 bits before the narrower range is checked: 200 is
            // refused for adTinyInt, but becomes a Byte for adUnsignedTinyInt.
            const std::int16_t v = value.toInteger();
            if (v < -128 || v > 127)
                multipleStep();
            return vb::Variant(v);
        }
        case adUnsignedTinyInt: {
            const std::int16_t v = value.toInteger();
            if (v < 0 || v > 255)
                multipleStep();
            return vb::Variant::Byte(static_cast<std::uint8_t>(v));
        }
        case adUnsignedSmallInt: {
            const std::int32_t v = value.toLong();
            if (v < 0 || v > 65535)
                multipleStep();
            return vb::Variant(static_cast<int>(v));
        }
        case adBigInt:
        case adUnsignedBigInt:
            // Text has its own path through exactScaled, here with no decimals; adCurrency does
            // the same with four, the scale fromScaled expects.
            return vb::Variant::LongLong(value.isString() ? exactScaled(value.toString(), 0)
                                                          : value.toLongLong());
        case adSingle: return vb::Variant(value.toSingle());
        case adDecimal:
        case adNumeric:
            if (const Carrier c = carrierOf(meta); c != Carrier::Double)
                return toWideDecimal(value, meta, c);
            return vb::Variant(value.toDouble());
        case adDouble: return vb::Variant(value.toDouble());
        case adCurrency:
            if (value.isString())
                return vb::Variant(vb::Currency::fromScaled(exactScaled(value.toString(), 4)));
            return vb::Variant(value.toCurrency());
        case adBoolean: return vb::Variant(value.toBool());
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp: return vb::Variant(value.toDate());
        case adBSTR:
        case adChar:
        case adWChar:
        case adVarChar:
        case adVarWChar:
        case adLongVarChar:
        case adLongVarWChar: {
            const QString s = value.toString();
            const bool bounded = meta.type != adLongVarChar && meta.type != adLongVarWChar &&
                                 meta.type != adBSTR;
            // Text that is too long is refused, not cut: six characters for a varchar(5) raise the
            // error. The length counts UTF-16 units, and a defined size of 0 or less means no
            // limit.
            if (bounded && meta.definedSize > 0 && s.size() > meta.definedSize)
                multipleStep();
            return vb::Variant(s);
        }
        default: return value;
        }
    } catch (const vb::ErrObject& e) {
        // An error raised by the checks above passes through as it is. Any other vb::ErrObject
        // from a conversion, such as text that is not a number, is replaced, so the caller meets
        // the same multiple-step error in both cases.
        if (e.Number == ErrNumber::MultipleStep)
            throw;
        multipleStep();
    }
}

}  // namespace ado::detail
