#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace vb {

// Fixed point money: 64-bit integer of ten-thousandths.
struct Currency {
    std::int64_t scaled = 0;  // value * 10000

    static Currency fromDouble(double v);  // rounds half to even at the fourth decimal
    static Currency fromScaled(std::int64_t s) { return Currency{s}; }
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
    friend auto operator<=>(Currency a, Currency b) { return a.scaled <=> b.scaled; }
};

// Type codes of the runtime's VarType.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,  // 16-bit
    Long = 3,     // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Decimal = 14,  // not produced; kept for the code table
    Byte = 17,
    LongLong = 20,
};

// The runtime's variant. Null is never confused with "" or 0.
// Conversions follow the fixed regional formats ("." decimal, "dd/MM/yyyy" dates),
// never the machine's locale.
class Variant {
public:
    Variant() = default;  // Empty
    Variant(bool v);
    Variant(std::int16_t v);
    Variant(int v);        // Long
    Variant(long v);       // Long when it fits, else LongLong
    Variant(long long v);  // Long when it fits, else LongLong
    Variant(float v);
    Variant(double v);
    Variant(Currency v);
    Variant(const QDateTime& v);
    Variant(const QDate& v);
    Variant(const QString& v);
    Variant(const char* utf8);

    static Variant Null();
    static Variant Empty() { return Variant(); }
    static Variant Byte(std::uint8_t v);
    static Variant LongLong(long long v);
    static Variant Integer(std::int16_t v) { return Variant(v); }
    // A date from the runtime's serial number: days since 30/12/1899, time as the fraction.
    static Variant DateSerial(double oaDate);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const;  // a number type (Boolean excluded)
    bool isString() const { return type_ == VarType::String; }
    bool isDate() const { return type_ == VarType::Date; }

    // Conversions with the runtime's rules. They raise ErrObject:
    // 94 on Null, 13 on a text that is not a number or a date, 6 on overflow.
    bool toBool() const;             // CBool
    std::int16_t toInteger() const;  // CInt: rounds half to even
    std::int32_t toLong() const;     // CLng: rounds half to even
    long long toLongLong() const;
    float toSingle() const;  // CSng
    double toDouble() const  // CDbl
    {
        switch (type_) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Byte: return static_cast<double>(v_.i);
        case VarType::Currency: return static_cast<double>(v_.c) / 10000.0;
        case VarType::Double:
        case VarType::Date: return v_.d;
        default: return otherToDouble();
        }
    }
    Currency toCurrency() const;  // CCur
    QDateTime toDate() const;     // CDate
    double toOADate() const;      // serial number of a date
    QString toString() const;     // CStr; Empty gives ""

    // Raw access for the data layer.
    QVariant toQVariant() const;  // Null/Empty -> null QVariant of a fitting type
    static Variant fromQVariant(const QVariant& v);

    // Runtime comparison (=, <): numbers as numbers, texts binary (with case), dates by serial.
    // Comparing with Null gives false from equals(); compare() treats Null as lowest.
    bool equals(const Variant& other) const;
    int compare(const Variant& other, bool caseInsensitive = false) const;

    // Exact identity (same type and value), for tests and change tracking.
    bool identical(const Variant& other) const;
    friend bool operator==(const Variant& a, const Variant& b) { return a.identical(b); }

    // Text for debugging and test messages, e.g. "Long(3)", "String(\"a\")", "Null".
    QString debugText() const;

    Variant(const Variant& other) : type_(other.type_) { copyPayload(other); }
    Variant(Variant&& other) noexcept : type_(other.type_) { movePayload(other); }
    Variant& operator=(const Variant& other)
    {
        if (this != &other) {
            if (type_ == VarType::String && other.type_ == VarType::String) {
                v_.s = other.v_.s;
                return *this;
            }
            release();
            type_ = other.type_;
            copyPayload(other);
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (this != &other) {
            release();
            type_ = other.type_;
            movePayload(other);
        }
        return *this;
    }
    ~Variant() { release(); }

private:
    // A String's text shares the place of the other types' values, which keeps a variant (and
    // every row of values a recordset holds) small.
    union Payload {
        bool b;
        std::int64_t i;  // Integer, Long, LongLong, Byte
        double d;        // Double, Date (serial)
        float f;
        std::int64_t c;  // Currency scaled
        QString s;       // String
        Payload() : i(0) {}
        ~Payload() {}
    };

    double otherToDouble() const;

    void copyPayload(const Variant& other)
    {
        if (type_ == VarType::String)
            new (&v_.s) QString(other.v_.s);
        else
            std::memcpy(static_cast<void*>(&v_), &other.v_, sizeof(std::int64_t));
    }
    void movePayload(Variant& other) noexcept
    {
        if (type_ == VarType::String)
            new (&v_.s) QString(std::move(other.v_.s));
        else
            std::memcpy(static_cast<void*>(&v_), &other.v_, sizeof(std::int64_t));
    }
    void release() noexcept
    {
        if (type_ == VarType::String)
            v_.s.~QString();
        type_ = VarType::Empty;
        v_.i = 0;
    }

    VarType type_ = VarType::Empty;
    Payload v_;
};

}  // namespace vb
