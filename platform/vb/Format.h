#pragma once

// The runtime's Format function (Runtime.h includes it with the rest of the runtime).

#include "platform/vb/Variant.h"

#include <QString>

namespace vb {

// Supported forms ("." decimal and "," thousands always; letters are case-insensitive
// except AM/PM):
//  * numbers: sections "positive;negative;zero;null"; placeholders 0 and #, one ".",
//    "," between placeholders for grouping (##,###,##0.00, #,##0.00), % (times 100),
//    E+00 / E-00 exponents, literals in quotes or after "\", other characters as they are;
//    a half rounds away from zero (as Format does, unlike CInt); a value whose text
//    needs more integer digits than the pattern has gets them all;
//  * dates: d dd ddd dddd, m mm mmm mmmm (minutes when after h/hh or before s/ss),
//    M/MM likewise, n nn, h hh H HH (24-hour unless AM/PM is present), s ss, yy yyyy,
//    AM/PM am/pm A/P; "/" and ":" as they are; month and day names in Spanish;
//  * named: "General Number", "Fixed", "Standard", "Percent", "Short Date", "Long Time",
//    "Medium Time", "Short Time", "General Date", "Yes/No", "True/False", "On/Off";
//  * an empty format gives CStr's text; Null gives "" (or the fourth numeric section).
// A text value is read as a number for a numeric format and as a date for a date format;
// a text that is neither comes back unchanged.
QString Format(const Variant& value, const QString& format = QString());
inline QString Format(const Variant& value, const char* format)
{
    return Format(value, QString::fromUtf8(format));
}

}  // namespace vb
