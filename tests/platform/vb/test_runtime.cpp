/*
 * Checks the runtime functions in vb: text, number reading, rounding, the clock, Format and the
 * Windows-1252 code page. Plain tests compare results directly, while Val and Format run over
 * tables of cases through parameterized fixtures. Failing calls go in a lambda to ErrNumberOf,
 * whose result is compared with the expected error number. Format cases carry a Variant, a format
 * and the expected text, so numbers, dates, Null and plain text share one test body.
 */
#include "platform/vb/Runtime.h"
#include "tests/platform/vb/Printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vb;

namespace {

TEST(RuntimeText, PositionsAreOneBased)
{
    EXPECT_EQ(Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));  // blanks only
    EXPECT_EQ(LTrim("  x "), QStringLiteral("x "));
    EXPECT_EQ(RTrim("  x "), QStringLiteral("  x"));
    EXPECT_EQ(UCase("ñandú"), QStringLiteral("ÑANDÚ"));
    EXPECT_EQ(Left("abc", 5), QStringLiteral("abc"));
    EXPECT_EQ(Right("abc", 2), QStringLiteral("bc"));
    EXPECT_EQ(Mid("abcdef", 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Mid("abc", 3), QStringLiteral("c"));
    // A start past the end gives empty text, but a start below 1 is an error, as the next check
    // shows.
    EXPECT_EQ(Mid("abc", 9), QString());
    EXPECT_EQ(ErrNumberOf([] { Mid("abc", 0); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(ErrNumberOf([] { Left("abc", -1); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(Len("ñu"), 2);

    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The start only says where the search begins; the result still counts from the first
    // character of the text, so it is 6 and not 3.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    // Empty search text is found at the start position itself.
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr(1, "ABC", "b", vbTextCompare), 2);
    // Without a compare argument the search minds case; the check above finds the same letter only
    // through vbTextCompare.
    EXPECT_EQ(InStr("ABC", "b"), 0);
    EXPECT_EQ(ErrNumberOf([] { InStr(0, "a", "a"); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    // The whole match must end at or before the start: "bc" at 5 would reach 6, so the one at 2 is
    // found.
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);

    EXPECT_EQ(Replace("a.b.c", ".", ""), QStringLiteral("abc"));
    EXPECT_EQ(Replace("a.b.c", ".", "-", 1, 1), QStringLiteral("a-b.c"));
    EXPECT_EQ(Replace("a.b.c", ".", "-", 3), QStringLiteral("b-c"));  // the runtime drops the head
    // A count of -1 replaces every match.
    EXPECT_EQ(Replace("aAa", "a", "x", 1, -1, vbTextCompare), QStringLiteral("xxx"));
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(StringOf(3, QChar(u'*')), QStringLiteral("***"));
    // Only the first character of the text is repeated.
    EXPECT_EQ(StringOf(2, QStringLiteral("ab")), QStringLiteral("aa"));
    EXPECT_EQ(Split("a,,b", ","), (QStringList{"a", "", "b"}));
    // Empty text splits into no items, not into one empty item.
    EXPECT_TRUE(Split("", ",").isEmpty());
}

// The Variant forms answer Null with Null, except Val, which raises an error.
TEST(RuntimeText, VariantFormsPassNullThrough)
{
    EXPECT_TRUE(Trim(Variant::Null()).isNull());
    EXPECT_TRUE(UCase(Variant::Null()).isNull());
    EXPECT_TRUE(Len(Variant::Null()).isNull());
    EXPECT_EQ(Trim(Variant(" a ")), Variant("a"));
    EXPECT_EQ(UCase(Variant(12)), Variant("12"));
    // The length is that of the number written as text, "1.5".
    EXPECT_EQ(Len(Variant(1.5)), Variant(3));
    EXPECT_EQ(ErrNumberOf([] { Val(Variant::Null()); }), ErrNumber::InvalidUseOfNull);
}

struct ValCase {
    const char* text;
    double value;
};

class ValTest : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLeadingNumber)
{
    EXPECT_EQ(Val(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

// Blanks, tabs and line feeds are skipped even inside a number, but a carriage return ends it. An
// exponent without digits is left out, so "1e+" reads 1, and D serves as E. Hex of up to four
// digits is a signed 16-bit value: &HFFFF is -1, while &H10000 is 65536 and &HFFFFFFFF is -1 again
// as 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValTest,
    ::testing::Values(ValCase{"", 0}, ValCase{"abc", 0}, ValCase{"x12", 0}, ValCase{"12abc", 12},
                      ValCase{" 1 2\t3\n4", 1234}, ValCase{"  -  5", -5}, ValCase{"+7", 7},
                      ValCase{"--5", 0}, ValCase{"1.2.3", 1.2}, ValCase{".5", 0.5}, ValCase{"-.5", -0.5},
                      ValCase{"1,000", 1}, ValCase{"1e3", 1000}, ValCase{"1E-2x", 0.01},
                      ValCase{"2D2", 200}, ValCase{"1e", 1}, ValCase{"1e+", 1}, ValCase{"12 e 2", 1200},
                      ValCase{"&H1F", 31}, ValCase{"&hff", 255}, ValCase{"&HFFFF", -1},
                      ValCase{"&H10000", 65536}, ValCase{"&HFFFFFFFF", -1}, ValCase{"&O17", 15},
                      ValCase{"&H", 0}, ValCase{"&Z1", 0}, ValCase{"0.7055475", 0.7055475},
                      ValCase{"1.234568E-05", 1.234568e-05}, ValCase{"123\r4", 123}, ValCase{"1e-400", 0}));

TEST(RuntimeVal, OverflowIsAnError)
{
    // Too large a number is an error, while one too small, such as 1e-400 in the table above,
    // reads as 0.
    EXPECT_EQ(ErrNumberOf([] { Val("1e400"); }), ErrNumber::Overflow);
    EXPECT_EQ(ErrNumberOf([] { Val("&H123456789"); }), ErrNumber::Overflow);
}

TEST(RuntimeNumbers, ClassifiesAndRounds)
{
    EXPECT_TRUE(IsNumeric(Variant(" 1,234.5 ")));
    // An Empty variant counts as numeric, but an empty string does not.
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_FALSE(IsNumeric(Variant("")));
    EXPECT_FALSE(IsNumeric(Variant("1a")));
    EXPECT_FALSE(IsNumeric(Variant::Null()));
    EXPECT_FALSE(IsNumeric(Variant::DateSerial(1)));
    EXPECT_TRUE(IsNull(Variant::Null()));
    EXPECT_FALSE(IsNull(Variant()));
    EXPECT_TRUE(IsEmpty(Variant()));

    // Halves go to the even neighbour, so 2.5 and 3.5 round to 2 and 4; Format rounds the same
    // halves away from zero.
    EXPECT_EQ(Round(2.5), 2.0);
    EXPECT_EQ(Round(3.5), 4.0);
    EXPECT_EQ(Round(-2.5), -2.0);
    EXPECT_EQ(Round(0.125, 2), 0.12);
    EXPECT_EQ(Round(2.675, 2), 2.68);  // as written, not as stored in binary
    EXPECT_EQ(Round(1.2345, 3), 1.234);
    EXPECT_EQ(ErrNumberOf([] { Round(1, -1); }), ErrNumber::InvalidArgument);
    // Int goes down to the next lower whole number, Fix cuts towards zero; they differ only for
    // negative fractions.
    EXPECT_EQ(Int(-2.5), -3.0);
    EXPECT_EQ(Fix(-2.5), -2.0);
    EXPECT_EQ(Sgn(-0.1), -1);
    EXPECT_EQ(Abs(-3.0), 3.0);
    EXPECT_EQ(Hex(255), QStringLiteral("FF"));
    // Negative numbers show as 32-bit two's complement.
    EXPECT_EQ(Hex(-1), QStringLiteral("FFFFFFFF"));
    // Str keeps a blank where the sign would stand and drops the zero before the point.
    EXPECT_EQ(Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(Str(-0.5), QStringLiteral("-.5"));
    EXPECT_EQ(Str(12), QStringLiteral(" 12"));
}

TEST(RuntimeDates, NowIsToTheSecond)
{
    QDateTime n = Now();
    EXPECT_EQ(n.time().msec(), 0);
    // The clock is read a second time here and Now has no milliseconds, so a small difference is
    // expected.
    EXPECT_LE(std::llabs(n.secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(Date_(), QDate::currentDate());
}

struct FormatCase {
    Variant value;
    const char* format;
    const char* text;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesTheFixedRegionalForm)
{
    const auto& c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
        << c.value.debugText().toStdString() << " with " << c.format;
}

// Day, month, hour, minute and second are all single digits and all different, so a missing zero
// or a month taken for minutes shows in the text.
const Variant kDate = Variant(QDateTime(QDate(2021, 3, 7), QTime(8, 5, 9)));
const Variant kEvening = Variant(QDateTime(QDate(2021, 12, 25), QTime(18, 30, 0)));

// Halves are judged on the decimal digits: 1.005 gives 1.01. A value that rounds to zero loses its
// sign, as -0.004 does. Sections split by semicolons serve positive, negative, zero and Null; a
// negative section writes its own sign, so -5 becomes (5.00). Text that reads as a number is
// formatted, other text comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatTest,
    ::testing::Values(
        FormatCase{Variant(1234.5), "#,##0.00", "1,234.50"},
        FormatCase{Variant(1234567.891), "##,###,##0.00", "1,234,567.89"},
        FormatCase{Variant(-1234567.891), "##,###,##0.00", "-1,234,567.89"},
        FormatCase{Variant(0.5), "#,##0.00", "0.50"}, FormatCase{Variant(0), "#,##0.00", "0.00"},
        FormatCase{Variant(123456789012.0), "#,##0", "123,456,789,012"},
        FormatCase{Variant(2.5), "0", "3"}, FormatCase{Variant(-2.5), "0", "-3"},  // away from zero
        FormatCase{Variant(1.005), "0.00", "1.01"}, FormatCase{Variant(0.125), "0.00", "0.13"},
        FormatCase{Variant(-0.004), "0.00", "0.00"}, FormatCase{Variant(9.999), "0.00", "10.00"},
        FormatCase{Variant(7), "000", "007"}, FormatCase{Variant(12345), "0", "12345"},
        FormatCase{Variant(0.5), "#.##", ".5"}, FormatCase{Variant(5), "#.##", "5."},
        FormatCase{Variant(5), "0.0#", "5.0"}, FormatCase{Variant(5.25), "0.0#", "5.25"},
        FormatCase{Variant(0.256), "0.0%", "25.6%"}, FormatCase{Variant(12345.678), "0.00E+00", "1.23E+04"},
        FormatCase{Variant(0.000123), "0.0E-00", "1.2E-04"},
        FormatCase{Variant(-5), "0.00;(0.00)", "(5.00)"}, FormatCase{Variant(0), "0;-0;\"cero\"", "cero"},
        FormatCase{Variant::Null(), "0;-0;0;\"nulo\"", "nulo"}, FormatCase{Variant::Null(), "0.00", ""},
        FormatCase{Variant(1234.5), "\"$ \"#,##0.00", "$ 1,234.50"},
        FormatCase{Variant(Currency::fromDouble(1234.5)), "#,##0.00", "1,234.50"},
        FormatCase{Variant("1234.5"), "#,##0.00", "1,234.50"}, FormatCase{Variant("abc"), "0.00", "abc"},
        FormatCase{Variant(true), "0", "-1"}, FormatCase{Variant(12), "#", "12"},
        FormatCase{Variant(0), "#", ""}, FormatCase{Variant(1234.5), "Standard", "1,234.50"},
        FormatCase{Variant(1234.5), "Fixed", "1234.50"}, FormatCase{Variant(1234.5), "", "1234.5"},
        FormatCase{Variant(0), "Yes/No", "No"}));

// "mm" is minutes beside hours or seconds and the month elsewhere: "dd/mm/yyyy h:mm:ss" uses both.
// AM/PM or a/p switches to the 12-hour clock. In a serial the whole part is the day and the
// fraction the time, so 36526.5 is noon; 36526.99999999 is under a millisecond short of midnight
// and rounds into the next day.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatTest,
    ::testing::Values(
        FormatCase{kDate, "dd/MM/yyyy", "07/03/2021"}, FormatCase{kDate, "dd/mm/yyyy", "07/03/2021"},
        FormatCase{kDate, "d/m/yy", "7/3/21"}, FormatCase{kDate, "dd/mm/yyyy h:mm:ss", "07/03/2021 8:05:09"},
        FormatCase{kDate, "hh:mm:ss", "08:05:09"}, FormatCase{kDate, "H:mm:ss", "8:05:09"},
        FormatCase{kEvening, "hh:mm:ss", "18:30:00"}, FormatCase{kEvening, "h:mm AM/PM", "6:30 PM"},
        FormatCase{kEvening, "hh:mm a/p", "06:30 p"}, FormatCase{kDate, "mm:ss", "05:09"},
        FormatCase{kDate, "yyyymmdd", "20210307"}, FormatCase{kDate, "dddd d \"de\" mmmm", "domingo 7 de marzo"},
        FormatCase{kDate, "ddd dd-mmm", "dom 07-mar"}, FormatCase{kDate, "Short Date", "07/03/2021"},
        FormatCase{kDate, "Long Time", "8:05:09"}, FormatCase{kDate, "General Date", "07/03/2021 8:05:09"},
        FormatCase{Variant("25/12/2020"), "yyyy-mm-dd", "2020-12-25"},
        FormatCase{Variant(36526.5), "dd/mm/yyyy hh:mm", "01/01/2000 12:00"},
        FormatCase{Variant::DateSerial(36526.99999999), "dd/mm/yyyy hh:mm:ss", "02/01/2000 00:00:00"},
        FormatCase{Variant::Null(), "dd/mm/yyyy", ""}, FormatCase{Variant("no es fecha"), "dd/mm/yyyy", "no es fecha"}));

TEST(RuntimeCodePage, Windows1252RoundTrips)
{
    // Every code must survive the trip to a character and back, through both ToAnsiCode and Asc.
    for (int code = 0; code <= 255; ++code) {
        QChar c = Chr(code);
        EXPECT_EQ(ToAnsiCode(c), code) << code;
        EXPECT_EQ(Asc(QString(c)), code) << code;
    }
    EXPECT_EQ(Chr(0x80), QChar(0x20AC));
    EXPECT_EQ(Chr(0x9F), QChar(0x0178));
    EXPECT_EQ(Chr(0xE9), QChar(0x00E9));
    // Codes the page leaves undefined map to the character of the same value, which lets the round
    // trip above hold for them too.
    for (int undefinedCode : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Chr(undefinedCode).unicode(), undefinedCode);
    // Latin-1 controls that the page replaces have no code.
    for (char16_t u : {char16_t(0x80), char16_t(0x85), char16_t(0x9F), char16_t(0x3A9), char16_t(0x0100)})
        EXPECT_EQ(ToAnsiCode(QChar(u)), -1) << int(u);
    // Where ToAnsiCode answers -1, Asc gives 63, the question mark.
    EXPECT_EQ(Asc(QStringLiteral("Ωmega")), 63);
    // This character takes two UTF-16 units, and neither half has a code in the page.
    EXPECT_EQ(Asc(QString::fromUtf16(u"\U0001F600")), 63);
    EXPECT_EQ(ErrNumberOf([] { Chr(256); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(ErrNumberOf([] { Chr(-1); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(ErrNumberOf([] { Asc(QString()); }), ErrNumber::InvalidArgument);
    // AscW gives the UTF-16 value and does not go through the code page.
    EXPECT_EQ(AscW(QStringLiteral("Ω")), 0x3A9);
}

}  // namespace
