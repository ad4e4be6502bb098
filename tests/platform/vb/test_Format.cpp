/*
 * Checks Format against tables of values, format strings and expected texts. The number and date
 * tables feed the same parameterised test, so a new case is only a new row. A separate test covers
 * doubles that are not finite, where the result is an error instead of a text.
 */
#include "platform/vb/Format.h"

#include "platform/vb/ErrObject.h"
#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vb;

namespace {

// One row: format is either a pattern such as "0.00" or a name such as "Standard". Both texts are
// read as UTF-8.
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

// Day, month, hour, minute and second are all single digits here, so padded and unpadded codes
// give different texts; kEvening lies after noon to tell the 12-hour clock from the 24-hour one.
const Variant kDate = Variant(QDateTime(QDate(2021, 3, 7), QTime(8, 5, 9)));
const Variant kEvening = Variant(QDateTime(QDate(2021, 12, 25), QTime(18, 30, 0)));

// Halves round away from zero on the decimal digits as written: 1.005 gives 1.01 although its
// binary value is slightly lower. A result that rounds to zero loses its minus sign. Sections
// separated by ";" serve positive, negative, zero and Null, in that order. Currency counts
// ten-thousandths, so fromScaled(1255) is 0.1255, which is 12.55% and prints as 12.6%. Text that
// reads as a number is formatted as one; other text comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatTest,
    ::testing::Values(
        FormatCase{Variant(1234.5), "#,##0.00", "1,234.50"},
        FormatCase{Variant(1234567.891), "##,###,##0.00", "1,234,567.89"},
        FormatCase{Variant(-1234567.891), "##,###,##0.00", "-1,234,567.89"},
        FormatCase{Variant(0.5), "#,##0.00", "0.50"}, FormatCase{Variant(0), "#,##0.00", "0.00"},
        FormatCase{Variant(123456789012.0), "#,##0", "123,456,789,012"}, FormatCase{Variant(2.5), "0", "3"},
        FormatCase{Variant(-2.5), "0", "-3"},  // away from zero
        FormatCase{Variant(1.005), "0.00", "1.01"}, FormatCase{Variant(0.125), "0.00", "0.13"},
        FormatCase{Variant(-0.004), "0.00", "0.00"}, FormatCase{Variant(9.999), "0.00", "10.00"},
        FormatCase{Variant(7), "000", "007"}, FormatCase{Variant(12345), "0", "12345"},
        FormatCase{Variant(0.5), "#.##", ".5"}, FormatCase{Variant(5), "#.##", "5."},
        FormatCase{Variant(5), "0.0#", "5.0"}, FormatCase{Variant(5.25), "0.0#", "5.25"},
        FormatCase{Variant(0.256), "0.0%", "25.6%"}, FormatCase{Variant(12345.678), "0.00E+00", "1.23E+04"},
        FormatCase{Variant(0.000123), "0.0E-00", "1.2E-04"}, FormatCase{Variant(-5), "0.00;(0.00)", "(5.00)"},
        FormatCase{Variant(0), "0;-0;\"cero\"", "cero"},
        FormatCase{Variant::Null(), "0;-0;0;\"nulo\"", "nulo"}, FormatCase{Variant::Null(), "0.00", ""},
        FormatCase{Variant(1234.5), "\"$ \"#,##0.00", "$ 1,234.50"},
        FormatCase{Variant(Currency::fromDouble(1234.5)), "#,##0.00", "1,234.50"},
        // Money keeps all its digits, past what a double's text holds.
        FormatCase{Variant(Currency::fromScaled(9223372036854775807LL)), "##,###,##0.00",
                   "922,337,203,685,477.58"},
        FormatCase{Variant(Currency::fromScaled(-9223372036854775807LL - 1)), "#,##0.0000",
                   "-922,337,203,685,477.5808"},
        FormatCase{Variant(Currency::fromScaled(12345678901234565LL)), "0.000", "1234567890123.457"},
        FormatCase{Variant(Currency::fromScaled(1255)), "0.0%", "12.6%"},
        FormatCase{Variant("1234.5"), "#,##0.00", "1,234.50"}, FormatCase{Variant("abc"), "0.00", "abc"},
        FormatCase{Variant(true), "0", "-1"}, FormatCase{Variant(12), "#", "12"},
        FormatCase{Variant(0), "#", ""}, FormatCase{Variant(1234.5), "Standard", "1,234.50"},
        FormatCase{Variant(1234.5), "Fixed", "1234.50"}, FormatCase{Variant(1234.5), "", "1234.5"},
        FormatCase{Variant(0), "Yes/No", "No"}));

// "mm" means minutes next to an hour or seconds code and the month elsewhere, so "mm:ss" gives
// 05:09 but "yyyymmdd" gives 20210307. Hours run to 23 unless the format has an AM/PM or a/p mark.
// A number is taken as a day serial: 36526.5 is noon on 01/01/2000. The serial 36526.99999999 is
// under a millisecond short of midnight and must carry into the next day, not show 24:00:00 or
// 23:59:59.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatTest,
    ::testing::Values(
        FormatCase{kDate, "dd/MM/yyyy", "07/03/2021"}, FormatCase{kDate, "dd/mm/yyyy", "07/03/2021"},
        FormatCase{kDate, "d/m/yy", "7/3/21"}, FormatCase{kDate, "dd/mm/yyyy h:mm:ss", "07/03/2021 8:05:09"},
        FormatCase{kDate, "hh:mm:ss", "08:05:09"}, FormatCase{kDate, "H:mm:ss", "8:05:09"},
        FormatCase{kEvening, "hh:mm:ss", "18:30:00"}, FormatCase{kEvening, "h:mm AM/PM", "6:30 PM"},
        FormatCase{kEvening, "hh:mm a/p", "06:30 p"}, FormatCase{kDate, "mm:ss", "05:09"},
        FormatCase{kDate, "yyyymmdd", "20210307"},
        FormatCase{kDate, "dddd d \"de\" mmmm", "domingo 7 de marzo"},
        FormatCase{kDate, "ddd dd-mmm", "dom 07-mar"}, FormatCase{kDate, "Short Date", "07/03/2021"},
        FormatCase{kDate, "Long Time", "8:05:09"}, FormatCase{kDate, "General Date", "07/03/2021 8:05:09"},
        FormatCase{Variant("25/12/2020"), "yyyy-mm-dd", "2020-12-25"},
        FormatCase{Variant(36526.5), "dd/mm/yyyy hh:mm", "01/01/2000 12:00"},
        FormatCase{Variant::DateSerial(36526.99999999), "dd/mm/yyyy hh:mm:ss", "02/01/2000 00:00:00"},
        FormatCase{Variant::Null(), "dd/mm/yyyy", ""},
        FormatCase{Variant("no es fecha"), "dd/mm/yyyy", "no es fecha"}));

// A value the runtime's Double cannot hold fails as an overflow, never as a foreign exception.
TEST(FormatNumbers, NonFiniteIsAnOverflow)
{
    for (double x : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        try {
            Format(Variant(x), QStringLiteral("0.00"));
            // Reached only if Format returns a text. An exception of another type is not caught
            // below, so it fails the test too.
            ADD_FAILURE() << x;
        } catch (const ErrObject& e) {
            EXPECT_EQ(e.Number, ErrNumber::Overflow) << x;
        }
    }
}

}  // namespace
