#include "platform/vb/Random.h"
#include "platform/vb/Runtime.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vb;

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { detail::ResetRandomForTests(); }
    void TearDown() override { detail::ResetRandomForTests(); }
};

// Values the classic runtime gives in a fresh process.
TEST_F(RandomTest, FreshProcessSequence)
{
    const char* expected[] = {"0.7055475", "0.533424", "0.5795186", "0.2895625", "0.301948"};
    for (const char* text : expected)
        EXPECT_EQ(CStr(Variant(Rnd())), QString::fromLatin1(text));
}

TEST_F(RandomTest, NegativeArgumentResetsFromTheSingleBits)
{
    Rnd();
    Rnd();
    float a = Rnd(-1.0f);
    EXPECT_NEAR(static_cast<double>(a), 0.2240070104599, 5e-14);  // the runtime's Rnd(-1)
    EXPECT_EQ(CStr(Variant(a)), QStringLiteral("0.224007"));
    float afterA = Rnd();
    detail::ResetRandomForTests();
    EXPECT_EQ(Rnd(-1.0f), a);  // history does not matter
    EXPECT_EQ(Rnd(), afterA);
    EXPECT_NE(Rnd(-2.0f), a);
}

TEST_F(RandomTest, ZeroRepeatsTheLastValue)
{
    float a = Rnd();
    EXPECT_EQ(Rnd(0.0f), a);
    EXPECT_EQ(Rnd(0.0f), a);
    EXPECT_NE(Rnd(), a);
    float b = Rnd(5.0f);  // any positive number steps once
    EXPECT_NE(b, a);
    EXPECT_EQ(Rnd(0.0f), b);
}

TEST_F(RandomTest, ValuesAreSinglesInTheUnitInterval)
{
    for (int i = 0; i < 1000; ++i) {
        float r = Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        double scaled = static_cast<double>(r) * 16777216.0;
        ASSERT_EQ(scaled, std::floor(scaled));  // x / 2^24 exactly
    }
}

TEST_F(RandomTest, ResetThenReseedDependsOnTheNumberAlone)
{
    auto drawAfter = [](int history, double v) {
        for (int i = 0; i < history; ++i)
            Rnd();
        Randomize(12345.678 * history);  // unrelated reseeds before the reset
        Rnd(-1.0f);
        Randomize(v);
        return Rnd();
    };
    for (double v : {0.0, 0.7055475, 1.0, -3.5, 1e-300, 123456789.0}) {
        float first = drawAfter(0, v);
        for (int history : {1, 7, 100})
            EXPECT_EQ(drawAfter(history, v), first) << v;
    }
    EXPECT_NE(drawAfter(0, 0.5), drawAfter(0, 0.25));
}

TEST_F(RandomTest, ReseedUsesTheHighWordAndKeepsTheLowByte)
{
    // Only the high 32 bits of the double enter the state.
    Rnd(-1.0f);
    Randomize(1.0);
    float a = Rnd();
    Rnd(-1.0f);
    Randomize(std::nextafter(1.0, 2.0));
    EXPECT_EQ(Rnd(), a);

    // The low 8 bits of the state survive a reseed, so the current state matters.
    Rnd(-1.0f);
    std::uint32_t low = detail::RandomState() & 0xFFu;
    Randomize(7.0);
    EXPECT_EQ(detail::RandomState() & 0xFFu, low);
    EXPECT_LT(detail::RandomState(), 1u << 24);
    // Rnd(-1) and Rnd(-2) leave different low bytes, so the same reseed differs.
    Rnd(-1.0f);
    Randomize(7.0);
    float s1 = Rnd();
    Rnd(-2.0f);
    Randomize(7.0);
    EXPECT_NE(Rnd(), s1);
}

}  // namespace
