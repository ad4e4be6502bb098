// Numbers read from text on their digits: the same reads as Val and CDbl, stopped before the
// double, and the exact scaling that money and 64-bit columns take from them.

#include "platform/vb/Convert.h"
#include "platform/vb/Runtime.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vb::detail;

// Each row checks a text two ways: the digits read from its start, where a text with no number
// gives "0", and the digits of the text as a whole, which may give nothing. "1,234.5" tells the
// two apart: the leading read stops at the comma and gives "1", the whole read passes over it and
// gives "1234.5". "&HFFFF" gives -1 in both, the hex digits being taken as a signed 16-bit value.
TEST(ExactNumbers, TheTextsMatchWhatValAndCDblRead)
{
    struct Row {
        const char* text;
        const char* leading;
        const char* whole;  // nullptr: not a number as a whole
    } rows[] = {
        {"12abc", "12", nullptr},
        {"abc", "0", nullptr},
        {"", "0", nullptr},
        {" - 7.5e1x", "-7.5e1", nullptr},
        {"1 2 3", "123", nullptr},
        {"1.2.3", "1.2", nullptr},
        {"1e", "1", nullptr},
        {"e5", "0", nullptr},
        {"&HFF", "255", "255"},
        {"&HFFFF", "-1", "-1"},
        {"  -3 ", "-3", "-3"},
        {"1,234.5", "1", "1234.5"},
        {"9223372036854775807", "9223372036854775807", "9223372036854775807"},
    };
    for (const auto& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        EXPECT_EQ(LeadingNumberText(text), std::string(r.leading)) << r.text;
        EXPECT_DOUBLE_EQ(ParseLeadingNumber(text), vb::Val(text)) << r.text;
        const auto whole = NumberText(text);
        EXPECT_EQ(whole.has_value(), r.whole != nullptr) << r.text;
        // Both sides are tested so that a row already failed above doesn't dereference an empty
        // optional or build a string from nullptr.
        if (whole && r.whole) {
            EXPECT_EQ(*whole, std::string(r.whole)) << r.text;
        }
    }
}

// A tie goes to the even neighbour: 0.005 at 2 decimals is 0.5 and gives 0, 0.015 is 1.5 and gives
// 2. Any digit past the tie decides it, so 0.0250001, or 2.50001, gives 3.
TEST(ExactNumbers, ScaledHalfToEvenOnTheDigits)
{
    struct Row {
        const char* number;
        int decimals;
        // nullopt when the rounded value doesn't fit a long long. Rounding comes first:
        // 9223372036854775807.4 still fits, while .5 ties up to the even ...808 and doesn't.
        std::optional<long long> scaled;
    } rows[] = {
        {"12.5", 0, 12},
        {"13.5", 0, 14},
        {"-2.5", 0, -2},
        {"-3.5", 0, -4},
        {"0.005", 2, 0},
        {"0.015", 2, 2},
        {"0.0151", 2, 2},
        {"0.0250001", 2, 3},
        {"0.00015", 4, 2},
        {"12.00035", 4, 120004},
        {"5e-5", 4, 0},
        {"1.5e-4", 4, 2},
        {"12.34567", 2, 1235},
        {"0", 4, 0},
        {"-0.4", 0, 0},
        {"000123", 0, 123},
        {"1e-400", 4, 0},
        {"1e18", 0, 1000000000000000000LL},
        {"1e19", 0, std::nullopt},
        {"9223372036854775807", 0, LLONG_MAX},
        {"9223372036854775808", 0, std::nullopt},
        {"-9223372036854775808", 0, LLONG_MIN},
        {"922337203685477.5807", 4, LLONG_MAX},
        {"922337203685477.5808", 4, std::nullopt},
        {"9223372036854775807.4", 0, LLONG_MAX},
        {"9223372036854775807.5", 0, std::nullopt},
        {"12.", 1, 120},
        {".5", 1, 5},
        {"1e999999999999", 0, std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ScaledDecimal(r.number, r.decimals), r.scaled) << r.number << " @" << r.decimals;
}
