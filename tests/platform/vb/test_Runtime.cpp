/*
 * Checks the runtime's text, number, date and code page functions by calling them with small
 * literal arguments. Expected errors go through errorNumberOf, which turns a raised error into a
 * number to compare. Val has its own table of texts, run through a parameterised test. Several
 * functions come in a plain form and a Variant form, and the two differ in how they meet Null.
 */
#include "platform/vb/Runtime.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::errorNumberOf;

using namespace vb;

namespace {

TEST(RuntimeText, PositionsAreOneBased)
{
    // The tab is not trimmed, so it also shields the blank before it.
    EXPECT_EQ(Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));  // blanks only
    EXPECT_EQ(LTrim("  x "), QStringLiteral("x "));
    EXPECT_EQ(RTrim("  x "), QStringLiteral("  x"));
    EXPECT_EQ(UCase("ñandú"), QStringLiteral("ÑANDÚ"));
    EXPECT_EQ(Left("abc", 5), QStringLiteral("abc"));
    EXPECT_EQ(Right("abc", 2), QStringLiteral("bc"));
    EXPECT_EQ(Mid("abcdef", 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Mid("abc", 3), QStringLiteral("c"));
    EXPECT_EQ(Mid("abc", 9), QString());
    EXPECT_EQ(errorNumberOf([] { Mid("abc", 0); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(errorNumberOf([] { Left("abc", -1); }), ErrNumber::InvalidArgument);
    // Characters are counted, not bytes: "ñu" takes three bytes in UTF-8.
    EXPECT_EQ(Len("ñu"), 2);

    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The search begins at position 4, but the result still counts from the start of the text. A
    // start past the end finds nothing and gives 0, while a start of 0 is an error.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    // An empty text is found at once, at the start position.
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr(1, "ABC", "b", vbTextCompare), 2);
    EXPECT_EQ(InStr("ABC", "b"), 0);
    EXPECT_EQ(errorNumberOf([] { InStr(0, "a", "a"); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    // The match must lie wholly within the first 5 characters. The "bc" at 5 would end at 6, so
    // the one at 2 is found.
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);

    EXPECT_EQ(Replace("a.b.c", ".", ""), QStringLiteral("abc"));
    EXPECT_EQ(Replace("a.b.c", ".", "-", 1, 1), QStringLiteral("a-b.c"));
    EXPECT_EQ(Replace("a.b.c", ".", "-", 3), QStringLiteral("b-c"));  // the runtime drops the head
    // A count of -1 sets no limit on the replacements.
    EXPECT_EQ(Replace("aAa", "a", "x", 1, -1, vbTextCompare), QStringLiteral("xxx"));
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(StringOf(3, QChar(u'*')), QStringLiteral("***"));
    // Only the first character of the text is repeated.
    EXPECT_EQ(StringOf(2, QStringLiteral("ab")), QStringLiteral("aa"));
    EXPECT_EQ(Split("a,,b", ","), (QStringList{"a", "", "b"}));
    // An empty text splits into no items, not into one empty item.
    EXPECT_TRUE(Split("", ",").isEmpty());
}

// Trim, UCase and Len hand Null back as Null, but Val has no Null to return and raises an error.
// Other values are turned into text first: 1.5 has length 3.
TEST(RuntimeText, VariantFormsPassNullThrough)
{
    EXPECT_TRUE(Trim(Variant::Null()).isNull());
    EXPECT_TRUE(UCase(Variant::Null()).isNull());
    EXPECT_TRUE(Len(Variant::Null()).isNull());
    EXPECT_EQ(Trim(Variant(" a ")), Variant("a"));
    EXPECT_EQ(UCase(Variant(12)), Variant("12"));
    EXPECT_EQ(Len(Variant(1.5)), Variant(3));
    EXPECT_EQ(errorNumberOf([] { Val(Variant::Null()); }), ErrNumber::InvalidUseOfNull);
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

// Blanks, tabs and line feeds are skipped even between digits, while a carriage return ends the
// number. An exponent without digits is dropped, so "1e+" reads as 1, and D works like E.
// Hexadecimal of up to four digits is read as a signed 16-bit number: &HFFFF is -1 but &H10000 is
// 65536. A value too small for a double becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValTest,
    ::testing::Values(ValCase{"", 0}, ValCase{"abc", 0}, ValCase{"x12", 0}, ValCase{"12abc", 12},
                      ValCase{" 1 2\t3\n4", 1234}, ValCase{"  -  5", -5}, ValCase{"+7", 7}, ValCase{"--5", 0},
                      ValCase{"1.2.3", 1.2}, ValCase{".5", 0.5}, ValCase{"-.5", -0.5}, ValCase{"1,000", 1},
                      ValCase{"1e3", 1000}, ValCase{"1E-2x", 0.01}, ValCase{"2D2", 200}, ValCase{"1e", 1},
                      ValCase{"1e+", 1}, ValCase{"12 e 2", 1200}, ValCase{"&H1F", 31}, ValCase{"&hff", 255},
                      ValCase{"&HFFFF", -1}, ValCase{"&H10000", 65536}, ValCase{"&HFFFFFFFF", -1},
                      ValCase{"&O17", 15}, ValCase{"&H", 0}, ValCase{"&Z1", 0},
                      ValCase{"0.7055475", 0.7055475}, ValCase{"1.234568E-05", 1.234568e-05},
                      ValCase{"123\r4", 123}, ValCase{"1e-400", 0}));

TEST(RuntimeVal, OverflowIsAnError)
{
    EXPECT_EQ(errorNumberOf([] { Val("1e400"); }), ErrNumber::Overflow);
    // Nine hexadecimal digits do not fit in 32 bits.
    EXPECT_EQ(errorNumberOf([] { Val("&H123456789"); }), ErrNumber::Overflow);
}

TEST(RuntimeNumbers, ClassifiesAndRounds)
{
    EXPECT_TRUE(IsNumeric(Variant(" 1,234.5 ")));
    // Empty counts as a number, while Null, an empty text and a date do not.
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_FALSE(IsNumeric(Variant("")));
    EXPECT_FALSE(IsNumeric(Variant("1a")));
    EXPECT_FALSE(IsNumeric(Variant::Null()));
    EXPECT_FALSE(IsNumeric(Variant::DateSerial(1)));
    EXPECT_TRUE(IsNull(Variant::Null()));
    EXPECT_FALSE(IsNull(Variant()));
    EXPECT_TRUE(IsEmpty(Variant()));

    // Halves go to the even neighbour, unlike Format, which writes 2.5 as "3" with the format "0".
    EXPECT_EQ(Round(2.5), 2.0);
    EXPECT_EQ(Round(3.5), 4.0);
    EXPECT_EQ(Round(-2.5), -2.0);
    EXPECT_EQ(Round(0.125, 2), 0.12);
    EXPECT_EQ(Round(2.675, 2), 2.68);  // as written, not as stored in binary
    EXPECT_EQ(Round(1.2345, 3), 1.234);
    EXPECT_EQ(errorNumberOf([] { Round(1, -1); }), ErrNumber::InvalidArgument);
    // Int goes down to the next lower whole number; Fix cuts towards zero.
    EXPECT_EQ(Int(-2.5), -3.0);
    EXPECT_EQ(Fix(-2.5), -2.0);
    EXPECT_EQ(Sgn(-0.1), -1);
    EXPECT_EQ(Abs(-3.0), 3.0);
    EXPECT_EQ(Hex(255), QStringLiteral("FF"));
    EXPECT_EQ(Hex(-1), QStringLiteral("FFFFFFFF"));
    // Str keeps a column for the sign, blank when positive, and drops the zero before the point.
    EXPECT_EQ(Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(Str(-0.5), QStringLiteral("-.5"));
    EXPECT_EQ(Str(12), QStringLiteral(" 12"));
}

TEST(RuntimeDates, NowIsToTheSecond)
{
    QDateTime n = Now();
    EXPECT_EQ(n.time().msec(), 0);
    // Leaves room for the clock to move on between the two readings.
    EXPECT_LE(std::llabs(n.secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(Date_(), QDate::currentDate());
}

TEST(RuntimeCodePage, Windows1252RoundTrips)
{
    for (int code = 0; code <= 255; ++code) {
        QChar c = Chr(code);
        EXPECT_EQ(ToAnsiCode(c), code) << code;
        EXPECT_EQ(Asc(QString(c)), code) << code;
    }
    EXPECT_EQ(Chr(0x80), QChar(0x20AC));
    EXPECT_EQ(Chr(0x9F), QChar(0x0178));
    EXPECT_EQ(Chr(0xE9), QChar(0x00E9));
    // The five codes the page leaves undefined map to the character of the same number, which lets
    // all 256 codes round-trip above.
    for (int undefinedCode : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Chr(undefinedCode).unicode(), undefinedCode);
    // Latin-1 controls that the page replaces have no code.
    for (char16_t u : {char16_t(0x80), char16_t(0x85), char16_t(0x9F), char16_t(0x3A9), char16_t(0x0100)})
        EXPECT_EQ(ToAnsiCode(QChar(u)), -1) << int(u);
    // Asc gives 63, the code of "?", for a character outside the page, where ToAnsiCode gives -1.
    EXPECT_EQ(Asc(QStringLiteral("Ωmega")), 63);
    EXPECT_EQ(Asc(QString::fromUtf16(u"\U0001F600")), 63);
    EXPECT_EQ(errorNumberOf([] { Chr(256); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(errorNumberOf([] { Chr(-1); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(errorNumberOf([] { Asc(QString()); }), ErrNumber::InvalidArgument);
    EXPECT_EQ(AscW(QStringLiteral("Ω")), 0x3A9);
}

}  // namespace
