#pragma once

// The runtime's string, conversion, math and date functions, with the regional formats
// fixed inside the process ("." decimal, "," thousands, "dd/MM/yyyy"), never the
// machine's locale. Text positions are 1-based as in the runtime.
//
// Text functions come in three forms: QString in and out; Variant in and out, where Null
// passes through as Null (as the runtime's Variant forms do); and const char* for literals.

#include "platform/vb/ErrObject.h"
#include "platform/vb/Format.h"
#include "platform/vb/Random.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace vb {

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

// ---- Text -------------------------------------------------------------------------------
// Trim, LTrim and RTrim remove blanks (code 32) only, as the runtime does.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
int Len(const QString& s);
QString Left(const QString& s, int length);   // length < 0 raises 5
QString Right(const QString& s, int length);  // length < 0 raises 5
QString Mid(const QString& s, int start);     // start < 1 raises 5
QString Mid(const QString& s, int start, int length);

Variant Trim(const Variant& v);
Variant LTrim(const Variant& v);
Variant RTrim(const Variant& v);
Variant UCase(const Variant& v);
Variant LCase(const Variant& v);
Variant Len(const Variant& v);  // Long; Null gives Null
Variant Left(const Variant& v, int length);
Variant Right(const Variant& v, int length);
Variant Mid(const Variant& v, int start);
Variant Mid(const Variant& v, int start, int length);

inline QString Trim(const char* s)
{
    return Trim(QString::fromUtf8(s));
}
inline QString LTrim(const char* s)
{
    return LTrim(QString::fromUtf8(s));
}
inline QString RTrim(const char* s)
{
    return RTrim(QString::fromUtf8(s));
}
inline QString UCase(const char* s)
{
    return UCase(QString::fromUtf8(s));
}
inline QString LCase(const char* s)
{
    return LCase(QString::fromUtf8(s));
}
inline int Len(const char* s)
{
    return Len(QString::fromUtf8(s));
}
inline QString Left(const char* s, int n)
{
    return Left(QString::fromUtf8(s), n);
}
inline QString Right(const char* s, int n)
{
    return Right(QString::fromUtf8(s), n);
}
inline QString Mid(const char* s, int start)
{
    return Mid(QString::fromUtf8(s), start);
}
inline QString Mid(const char* s, int start, int n)
{
    return Mid(QString::fromUtf8(s), start, n);
}

// Position (1-based) of `find` in `s` from `start`, 0 when absent; an empty `find` gives
// `start`; a start beyond the text gives 0; start < 1 raises 5.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find, CompareMethod compare = vbBinaryCompare);
int InStrRev(const QString& s, const QString& find, int start = -1, CompareMethod compare = vbBinaryCompare);
// As the runtime: the result begins at `start` (text before it is dropped); count -1 = all.
QString Replace(const QString& expression, const QString& find, const QString& replaceWith, int start = 1,
                int count = -1, CompareMethod compare = vbBinaryCompare);
QString Space(int n);                        // n < 0 raises 5
QString StringOf(int n, QChar ch);           // the runtime's String(n, ch)
QString StringOf(int n, const QString& ch);  // first character; empty raises 5
int StrComp(const QString& a, const QString& b, CompareMethod compare = vbBinaryCompare);  // -1/0/1
QStringList Split(const QString& s, const QString& delimiter = QStringLiteral(" "), int limit = -1,
                  CompareMethod compare = vbBinaryCompare);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));
QString StrReverse(const QString& s);

// Windows-1252 (the Western single-byte code page). The five codes the page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the same-numbered C1 controls.
QChar Chr(int code);         // 0..255, else raises 5
int Asc(const QString& s);   // first character; empty raises 5; outside the page 63
int ToAnsiCode(QChar c);     // -1 outside the page
QChar ChrW(int code);        // UTF-16 unit; -32768..65535 else raises 5
int AscW(const QString& s);  // UTF-16 unit of the first character

// ---- Numbers and conversions ------------------------------------------------------------
// The leading-number parse: blanks, tabs and line feeds are skipped anywhere; a sign,
// digits, one "." and an exponent (E or D) are read, or &H / &O digits; reading stops at
// the first character that cannot continue the number; no number gives 0.
double Val(const QString& s);
double Val(const Variant& v);  // Null raises 94; others through CStr
inline double Val(const char* s)
{
    return Val(QString::fromUtf8(s));
}

bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNumeric(const Variant& v);  // numbers, Boolean, Empty, and texts that read as numbers
bool IsDate(const Variant& v);     // dates and texts that read as dates

QString CStr(const Variant& v);
std::int16_t CInt(const Variant& v);
std::int32_t CLng(const Variant& v);
double CDbl(const Variant& v);
float CSng(const Variant& v);
bool CBool(const Variant& v);
Currency CCur(const Variant& v);
QDateTime CDate(const Variant& v);
VarType VarTypeOf(const Variant& v);

// Banker's rounding: a half goes to the even neighbour. digits < 0 raises 5.
double Round(double x, int digits = 0);
double Int(double x);  // greatest whole number <= x
double Fix(double x);  // towards zero
double Abs(double x);
int Sgn(double x);
QString Hex(long long v);  // as the runtime: negative 32-bit values in two's complement
QString Str(double x);     // leading blank for non-negative numbers, ".5" style

// ---- Dates ------------------------------------------------------------------------------
QDateTime Now();  // local time, to the second
QDate Date_();    // today
QTime Time_();    // now, to the second
float Timer();    // seconds since midnight

}  // namespace vb
