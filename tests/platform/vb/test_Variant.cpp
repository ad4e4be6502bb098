/*
 * Checks the Variant type and its conversions to text, numbers, dates and Qt values. Tables drive
 * the text and integer conversions; the remaining tests compare single values. Two kinds of
 * equality appear: equals and compare follow the runtime's loose rules across types, while == and
 * identical ask for the same type and value. The locale test changes settings of the whole process
 * and has to put them back before it ends.
 */
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "platform/vb/Variant.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QMetaType>
#include <clocale>
#include <limits>

using testsupport::errorNumberOf;

using namespace vb;

namespace {

struct TextCase {
    Variant value;
    const char* text;
};

class CStrTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CStrTest, WritesTheRuntimeText)
{
    EXPECT_EQ(CStr(GetParam().value), QString::fromUtf8(GetParam().text))
        << GetParam().value.debugText().toStdString();
}

// A Double shows at most 15 significant digits, so 0.1 + 0.2 prints 0.3, and from 1E+15 it turns
// to exponent form; a Single shows 7. The LongLong 9007199254740993 is 2^53 + 1, which a double
// cannot hold, so it must not pass through one. Dates omit a midnight time, and day 0 omits the
// date. In a negative serial the fraction still counts forward: -1.25 is day -1, 29/12/1899, plus
// a quarter day, 6:00.
INSTANTIATE_TEST_SUITE_P(
    Values, CStrTest,
    ::testing::Values(
        TextCase{Variant(), ""}, TextCase{Variant(true), "True"}, TextCase{Variant(false), "False"},
        TextCase{Variant(std::int16_t(-7)), "-7"}, TextCase{Variant(123456), "123456"},
        TextCase{Variant::LongLong(9007199254740993LL), "9007199254740993"}, TextCase{Variant(0.5), "0.5"},
        TextCase{Variant(-0.5), "-0.5"}, TextCase{Variant(-0.0), "0"}, TextCase{Variant(0.1 + 0.2), "0.3"},
        TextCase{Variant(1.0 / 3.0), "0.333333333333333"},
        TextCase{Variant(123456789012345.0), "123456789012345"}, TextCase{Variant(1e15), "1E+15"},
        TextCase{Variant(0.0001), "0.0001"}, TextCase{Variant(0.00001234), "1.234E-05"},
        TextCase{Variant(0.7055475f), "0.7055475"}, TextCase{Variant(0.533424f), "0.533424"},
        TextCase{Variant(1.2345678e-5f), "1.234568E-05"}, TextCase{Variant(5.9604645e-08f), "5.960464E-08"},
        TextCase{Variant(Currency::fromDouble(1234.5)), "1234.5"},
        TextCase{Variant(Currency::fromScaled(-5)), "-0.0005"},
        TextCase{Variant::DateSerial(36526), "01/01/2000"},
        TextCase{Variant::DateSerial(36526.75), "01/01/2000 18:00:00"},
        TextCase{Variant::DateSerial(0.25), "6:00:00"}, TextCase{Variant::DateSerial(0), "0:00:00"},
        TextCase{Variant::DateSerial(-1.25), "29/12/1899 6:00:00"},
        TextCase{Variant(QDateTime(QDate(2024, 2, 29), QTime(9, 5, 7))), "29/02/2024 9:05:07"},
        TextCase{Variant(QStringLiteral("ñandú")), "ñandú"}));

TEST(VariantText, IgnoresTheMachineLocale)
{
    // Qt applications adopt the environment's locale; a "," decimal there must change nothing.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because later setlocale calls may overwrite the string the pointer refers to.
    std::string saved = old ? old : "C";
    // Stops at the first locale the machine has. If it has none of them, the C locale stays as it
    // was and only the Qt default below changes.
    for (const char* name : {"de_DE.UTF-8", "es_AR.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    QLocale savedDefault;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CStr(Variant(1234.5)), QStringLiteral("1234.5"));
    EXPECT_EQ(CStr(Variant(0.25f)), QStringLiteral("0.25"));
    // The comma still groups thousands here, although it is the decimal mark in the German
    // default.
    EXPECT_EQ(CDbl(Variant("1,234.5")), 1234.5);
    EXPECT_EQ(Val("3.25"), 3.25);
    EXPECT_EQ(Round(2.675, 2), 2.68);
    EXPECT_EQ(Format(Variant(1234.5), "#,##0.00"), QStringLiteral("1,234.50"));
    EXPECT_EQ(Format(Variant(QDate(2021, 3, 7)), "dd/mm/yyyy"), QStringLiteral("07/03/2021"));
    // Both settings belong to the process, so later tests would inherit them. EXPECT checks carry
    // on after a mismatch and still reach these lines; an ASSERT that failed would return before
    // them.
    QLocale::setDefault(savedDefault);
    std::setlocale(LC_ALL, saved.c_str());
}

// One value with its expected result from CInt and from CLng. An error field of 0 means the
// conversion succeeds; otherwise it holds the error number, and the matching result is not
// compared.
struct IntCase {
    Variant value;
    long long cint;  // expected CInt when cintErr is 0
    long long clng;
    long cintErr;
    long clngErr;
};

class IntegerConversionTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerConversionTest, RoundsHalfToEvenAndChecksRange)
{
    const auto& c = GetParam();
    std::int16_t i = 0;
    std::int32_t l = 0;
    EXPECT_EQ(errorNumberOf([&] { i = CInt(c.value); }), c.cintErr) << c.value.debugText().toStdString();
    EXPECT_EQ(errorNumberOf([&] { l = CLng(c.value); }), c.clngErr) << c.value.debugText().toStdString();
    // After an expected error i still holds its starting 0, which says nothing about the
    // conversion.
    if (c.cintErr == 0) {
        EXPECT_EQ(i, c.cint);
    }
    if (c.clngErr == 0) {
        EXPECT_EQ(l, c.clng);
    }
}

// The range is checked after rounding half to even. 32767.4 becomes 32767 and fits a 16-bit
// integer; 32767.5 becomes 32768 and overflows with error 6 in CInt, while CLng accepts it. On the
// negative side -32768.5 goes to the even -32768 and still fits. Empty converts to 0, but an empty
// text is a type mismatch, 13, as is text with anything after the number. Null gives 94.
INSTANTIATE_TEST_SUITE_P(
    Values, IntegerConversionTest,
    ::testing::Values(IntCase{Variant(2.5), 2, 2, 0, 0}, IntCase{Variant(3.5), 4, 4, 0, 0},
                      IntCase{Variant(-2.5), -2, -2, 0, 0}, IntCase{Variant(-3.5), -4, -4, 0, 0},
                      IntCase{Variant(2.5000001), 3, 3, 0, 0}, IntCase{Variant(0.5f), 0, 0, 0, 0},
                      IntCase{Variant(true), -1, -1, 0, 0}, IntCase{Variant(), 0, 0, 0, 0},
                      IntCase{Variant("  12.5 "), 12, 12, 0, 0}, IntCase{Variant("&HFFFF"), -1, -1, 0, 0},
                      IntCase{Variant(Currency::fromDouble(1.5)), 2, 2, 0, 0},
                      IntCase{Variant(Currency::fromDouble(-0.5)), 0, 0, 0, 0},
                      IntCase{Variant(32767.4), 32767, 32767, 0, 0},
                      IntCase{Variant(32767.5), 0, 32768, 6, 0},
                      IntCase{Variant(-32768.5), -32768, -32768, 0, 0},
                      IntCase{Variant(-32768.6), 0, -32769, 6, 0}, IntCase{Variant(40000), 0, 40000, 6, 0},
                      IntCase{Variant(2147483647.5), 0, 0, 6, 6},
                      IntCase{Variant(std::numeric_limits<double>::quiet_NaN()), 0, 0, 6, 6},
                      IntCase{Variant::LongLong(1LL << 40), 0, 0, 6, 6},
                      IntCase{Variant::DateSerial(36526.5), 0, 36526, 6, 0},
                      IntCase{Variant::Null(), 0, 0, 94, 94}, IntCase{Variant("abc"), 0, 0, 13, 13},
                      IntCase{Variant(""), 0, 0, 13, 13}, IntCase{Variant("12abc"), 0, 0, 13, 13}));

TEST(VariantConversion, OtherTypesFollowTheRuntime)
{
    EXPECT_EQ(CDbl(Variant(true)), -1.0);
    EXPECT_EQ(CDbl(Variant("-1.5E3")), -1500.0);
    EXPECT_EQ(CDbl(Variant("2D2")), 200.0);
    // A Single widens to its exact binary value; going through its 7-digit text would give a
    // different double.
    EXPECT_EQ(CDbl(Variant(0.7055475f)), static_cast<double>(0.7055475f));
    EXPECT_EQ(errorNumberOf([] { CDbl(Variant("1e400")); }), ErrNumber::Overflow);
    EXPECT_EQ(errorNumberOf([] { CSng(Variant(1e300)); }), ErrNumber::Overflow);
    EXPECT_TRUE(CBool(Variant(" true ")));
    EXPECT_FALSE(CBool(Variant("0")));
    // Any number other than zero is true, with no rounding to a whole number first.
    EXPECT_TRUE(CBool(Variant(-0.5)));
    EXPECT_EQ(errorNumberOf([] { CBool(Variant("si")); }), ErrNumber::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { CStr(Variant::Null()); }), ErrNumber::InvalidUseOfNull);
    // A Currency holds ten-thousandths in scaled. 1.03125 is 10312.5 of them and goes to the even
    // 10312; 1.09375 is 10937.5 and goes up to 10938. Both inputs are exact in binary, so these
    // are true ties.
    EXPECT_EQ(CCur(Variant(1.03125)).scaled, 10312);  // half to even at the fourth decimal
    EXPECT_EQ(CCur(Variant(1.09375)).scaled, 10938);
    EXPECT_EQ(CCur(Variant("123.45678")).scaled, 1234568);
    // 1e15 would need 1e19 ten-thousandths, more than the 9.22e18 a signed 64-bit integer holds.
    EXPECT_EQ(errorNumberOf([] { CCur(Variant(1e15)); }), ErrNumber::Overflow);
}

TEST(VariantConversion, DatesUseDayMonthYearAndSerials)
{
    // Day comes before month, so this is 5 April. A text that starts with a four-digit year is
    // read as year, month, day, and the two-digit year 21 becomes 2021.
    EXPECT_EQ(CDate(Variant("05/04/2021")), QDateTime(QDate(2021, 4, 5), QTime(0, 0)));
    EXPECT_EQ(CDate(Variant("5/4/21 14:30")), QDateTime(QDate(2021, 4, 5), QTime(14, 30)));
    EXPECT_EQ(CDate(Variant("2021-04-05 08:09:10")), QDateTime(QDate(2021, 4, 5), QTime(8, 9, 10)));
    EXPECT_EQ(CDate(Variant("13/12/1999 2:05:00 PM")), QDateTime(QDate(1999, 12, 13), QTime(14, 5)));
    EXPECT_EQ(Variant("01/01/2000").toOADate(), 36526.0);
    // Serials count days from 30/12/1899, which is day 0.
    EXPECT_EQ(Variant(QDate(1899, 12, 30)).toOADate(), 0.0);
    EXPECT_EQ(Variant(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).toOADate(), -1.25);
    EXPECT_EQ(CDate(Variant(36526.5)), QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
    // A day the month does not have is refused, not carried into March.
    EXPECT_EQ(errorNumberOf([] { CDate(Variant("31/02/2020")); }), ErrNumber::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { CDate(Variant("ayer")); }), ErrNumber::TypeMismatch);
    // The last serial is 2958465, 31/12/9999, so 3,000,000 lies beyond the range.
    EXPECT_EQ(errorNumberOf([] { CDate(Variant(3e6)); }), ErrNumber::Overflow);
    EXPECT_TRUE(IsDate(Variant("29/02/2024")));
    EXPECT_FALSE(IsDate(Variant("29/02/2023")));
    // IsDate refuses a plain number even though CDate converts one.
    EXPECT_FALSE(IsDate(Variant(36526)));
}

TEST(VariantQt, MapsSqlValuesBothWays)
{
    EXPECT_TRUE(Variant::fromQVariant(QVariant()).isNull());
    // A typed QVariant without a value, as a NULL column yields, becomes Null whatever its type.
    // An empty but present text stays an empty text.
    EXPECT_TRUE(Variant::fromQVariant(QVariant(QMetaType::fromType<int>())).isNull());
    EXPECT_TRUE(Variant::fromQVariant(QVariant(QMetaType::fromType<QString>())).isNull());
    EXPECT_EQ(Variant::fromQVariant(QVariant(QString(""))), Variant(QStringLiteral("")));
    EXPECT_EQ(Variant::fromQVariant(QVariant(0)), Variant(0));
    // A 64-bit integer that fits in 32 bits comes in as Long; 2^40 does not fit and stays a
    // LongLong.
    EXPECT_EQ(Variant::fromQVariant(QVariant(qlonglong(7))).type(), VarType::Long);
    EXPECT_EQ(Variant::fromQVariant(QVariant(qlonglong(1) << 40)), Variant::LongLong(1LL << 40));
    EXPECT_EQ(Variant::fromQVariant(QVariant(2.5)), Variant(2.5));
    EXPECT_EQ(Variant::fromQVariant(QVariant(true)), Variant(true));
    // Bytes are read as single-byte text, not UTF-8: 0xE9 alone is "é".
    EXPECT_EQ(Variant::fromQVariant(QVariant(QByteArray("a\xe9", 2))), Variant(QStringLiteral("aé")));
    EXPECT_EQ(Variant::fromQVariant(QVariant(QDate(2000, 1, 1))), Variant::DateSerial(36526));
    EXPECT_EQ(Variant::fromQVariant(QVariant(QDateTime(QDate(2000, 1, 1), QTime(18, 0)))),
              Variant::DateSerial(36526.75));

    EXPECT_TRUE(Variant::Null().toQVariant().isNull());
    // The 16-bit integer goes out as a plain int.
    EXPECT_EQ(Variant(std::int16_t(3)).toQVariant(), QVariant(3));
    EXPECT_EQ(Variant(true).toQVariant(), QVariant(true));
    EXPECT_EQ(Variant::DateSerial(36526.75).toQVariant().toDateTime(),
              QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
    EXPECT_EQ(Variant(Currency::fromDouble(12.34)).toQVariant().toDouble(), 12.34);
    for (const Variant& v : {Variant(42), Variant(QStringLiteral("x")), Variant(1.25), Variant(false)})
        EXPECT_EQ(Variant::fromQVariant(v.toQVariant()), v);
}

TEST(VariantCompare, NullEmptyNumbersTextsAndDates)
{
    // Null equals nothing, itself included, yet compare still gives it a place, before the
    // numbers, so that sorting works.
    EXPECT_FALSE(Variant::Null().equals(Variant::Null()));
    EXPECT_FALSE(Variant(0).equals(Variant::Null()));
    EXPECT_LT(Variant::Null().compare(Variant(-5)), 0);
    // Empty equals both 0 and the empty text, taking the side of whatever it is compared with.
    EXPECT_TRUE(Variant().equals(Variant(0)));
    EXPECT_TRUE(Variant().equals(Variant(QStringLiteral(""))));
    EXPECT_FALSE(Variant(QStringLiteral("")).equals(Variant::Null()));
    EXPECT_TRUE(Variant(std::int16_t(3)).equals(Variant(3.0)));
    EXPECT_TRUE(Variant(true).equals(Variant(-1)));
    EXPECT_TRUE(Variant(5).equals(Variant("5")));      // a text that reads as the number
    EXPECT_LT(Variant(5).compare(Variant("abc")), 0);  // else numbers sort first
    EXPECT_LT(Variant("B").compare(Variant("a")), 0);  // binary, with case
    EXPECT_EQ(Variant("B").compare(Variant("b"), true), 0);
    // These are 2^53 and 2^53 + 1, which become the same double, so the comparison has to be made
    // on integers.
    EXPECT_LT(Variant::LongLong(9007199254740992LL).compare(Variant::LongLong(9007199254740993LL)), 0);
    EXPECT_TRUE(Variant::DateSerial(36526).equals(Variant("01/01/2000")));
    EXPECT_FALSE(Variant(1) == Variant(1.0));  // identity is exact
    EXPECT_TRUE(Variant("a") == Variant(QStringLiteral("a")));
}

}  // namespace

// Each of the nine values is replaced by each of the nine, 81 pairs in all, so that text gives way
// to non-text, the reverse, and each kind to itself. One pair goes through copy, assignment, move
// and self-assignment in turn.
TEST(VariantCopies, TextsAndNumbersCopyMoveAndReplaceEachOther)
{
    const Variant values[] = {Variant(),
                              Variant::Null(),
                              Variant(7),
                              Variant(2.5),
                              Variant(true),
                              Variant(Currency::fromDouble(1.25)),
                              Variant::DateSerial(45000.5),
                              Variant(QStringLiteral("Núñez")),
                              Variant(QStringLiteral(""))};
    for (const Variant& a : values) {
        for (const Variant& b : values) {
            Variant x = a;
            // identical is needed because equals is false for two Nulls.
            EXPECT_TRUE(x.identical(a));
            x = b;
            EXPECT_TRUE(x.identical(b))
                << a.debugText().toStdString() << " := " << b.debugText().toStdString();
            Variant y = std::move(x);
            EXPECT_TRUE(y.identical(b));
            x = y;  // a moved-from variant takes a value again
            EXPECT_TRUE(x.identical(b));
            y = std::move(x);
            EXPECT_TRUE(y.identical(b));
            // Assigns y to itself through a reference. Copy assignment must not drop the old text
            // before reading the new one, since here they are the same object.
            const Variant& self = y;
            y = self;
            EXPECT_TRUE(y.identical(b));
        }
    }
    Variant s(QStringLiteral("uno"));
    const Variant t = s;
    s = Variant(QStringLiteral("dos"));
    EXPECT_EQ(t.toString(), QStringLiteral("uno"));  // copies share nothing a change shows
    EXPECT_EQ(s.toString(), QStringLiteral("dos"));
}
