#pragma once

// Text <-> number and date primitives shared by Variant and the runtime functions.
// Locale-free on purpose: "." decimal, "," thousands, "dd/MM/yyyy" dates.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>
#include <string>

namespace vb::detail {

// Serial date limits of the runtime: 01/01/100 .. 31/12/9999.
constexpr double MinDateSerial = -657434.0;
constexpr double MaxDateSerial = 2958465.99999999;

double RoundHalfEven(double x);              // nearest whole number, a half to even
double RoundHalfEven(double x, int digits);  // the same at a decimal position

// The runtime's text of a number: up to 15 (double) or 7 (single) significant digits,
// exponent form ("1.234568E-05", "1E+15") below 1E-4 or from 10^digits up.
QString FormatDouble(double d);
QString FormatSingle(float f);
QString FormatCurrencyScaled(long long scaled);  // "1234.5", no exponent

// Whole-text number, as CDbl reads a string: blanks around, sign, "," grouping,
// "." decimal, exponent E or D, &H / &O prefixes. Empty when it is not a number.
std::optional<double> ParseNumber(QStringView text);

// The leading-number parse (Val). Raises overflow (6) only when the number read is
// out of range of a double or a hexadecimal/octal value exceeds 32 bits.
double ParseLeadingNumber(QStringView text);

// The same two reads stopped before the double: the number as plain text ("-12.5e3",
// hexadecimal and octal values in decimal), so that money and 64-bit values can be taken
// from it exactly. LeadingNumberText gives "0" when the text begins with no number.
std::optional<std::string> NumberText(QStringView text);
std::string LeadingNumberText(QStringView text);

// value * 10^decimals of such a text, rounded half to even, computed on the digits; empty
// when the result does not fit in 64 bits.
std::optional<long long> ScaledDecimal(const std::string& number, int decimals);

// Dates as serial numbers (days since 30/12/1899, the time as the fraction; a negative
// serial keeps its time as a positive fraction, as the runtime does).
double SerialFromDateTime(const QDate& d, const QTime& t);
QDateTime DateTimeFromSerial(double serial);  // raises overflow (6) out of range
QDate DateFromSerial(double serial);
QTime TimeFromSerial(double serial);  // rounded to the millisecond

// Date text as CDate reads it: "dd/MM/yyyy" (also "-" or "." between, one- or two-digit
// day and month, two-digit years 00-29 -> 20xx, 30-99 -> 19xx), ISO "yyyy-MM-dd",
// each optionally followed by a time "H:mm[:ss]" with optional AM/PM; or a time alone.
std::optional<double> ParseDateSerial(QStringView text);

// General date text: "dd/MM/yyyy", plus " H:mm:ss" when there is a time, the time alone
// when the date part is 0.
QString FormatDateGeneral(double serial);
// The same into a buffer, for callers that write many; its length, or -1 for a year
// outside 0..9999.
int FormatDateGeneral(double serial, char16_t (&text)[24]);

// Date patterns of Format (see Format.h): whether a letter is one of a pattern's, and the
// text of a serial date through a pattern.
bool IsDateLetter(QChar c);
QString FormatDate(double serial, const QString& pattern);

}  // namespace vb::detail
