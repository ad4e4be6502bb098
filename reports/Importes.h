#pragma once

// Amounts in report fields: the one format they are written with and the two ways a step
// reads one back from a field's text. Both readings remove every "," first (the thousands
// separator of the regional settings that start-up forces; "." is the decimal point).

#include "platform/vb/Variant.h"

#include <QString>

namespace reports {

// "##,###,##0.00": 1234.5 -> "1,234.50", -49.5 -> "-49.50", 0 -> "0.00"; a half rounds away
// from zero; Null gives "".
extern const QString kAmountFormat;
QString formatAmount(const vb::Variant& amount);

// Lenient: the leading number of the text ("1,234.56" -> 1234.56, "12abc" -> 12), 0 when the
// text does not begin with one. Fails only when the number read is beyond a double (6).
double readAmount(const QString& text);
// The same stored as money (four decimals, a half to even); 6 beyond money's range.
vb::Currency readMoney(const QString& text);

// Strict: the whole text must be a number (blanks around it allowed); anything else, the
// empty text included, raises type mismatch (13), and a number beyond the type's range
// overflow (6).
double readAmountStrict(const QString& text);
vb::Currency readMoneyStrict(const QString& text);

}  // namespace reports
