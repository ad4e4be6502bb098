/*
 * Compares the cell texts that gridfill writes with those of the runtime's own formatting, and
 * checks name matching in comma lists. One list of values, edge cases first and then a seeded
 * random run, goes through CellText as money and as plain text; the extremes, other types and
 * Nulls follow. The two tests share no state.
 */
#include "maintenance/GridFill.h"
#include "platform/vb/Runtime.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using gridfill::CellKind;
using gridfill::CellText;

// Money and whole numbers are written by hand for speed; they must read as the runtime's
// Format and CStr write them.
TEST(GridFill, HandWrittenNumbersReadAsTheRuntimeWritesThem)
{
    const QString pattern = QStringLiteral("##,###,##0.00");
    std::vector<vb::Variant> values;
    // fromScaled counts ten-thousandths: 49 is 0.0049 and 50 is 0.0050, the two sides of half a
    // cent. 9999950 is 999.995, where rounding up to 1,000.00 adds a digit and a comma.
    for (long long s : {0LL, 1LL, 49LL, 50LL, -50LL, -49LL, 149LL, 150LL, 12345LL, -12345LL, 12350LL,
                        9999950LL, -9999950LL, 12345678912LL, 99999999999999995LL})
        values.push_back(vb::Variant(vb::Currency::fromScaled(s)));
    for (long long n : {0LL, 7LL, -7LL, 999LL, 1000LL, -1000LL, 123456789LL, 2147483647LL, -2147483647LL - 1})
        values.push_back(vb::Variant(n));
    values.push_back(vb::Variant(std::int16_t(-32768)));
    values.push_back(vb::Variant::Byte(255));
    values.push_back(vb::Variant::LongLong(-9000000000000000000LL));
    // A fixed seed gives the same 2000 pairs on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const long long s = (long long)(rng() % 2000000000000ULL) - 1000000000000LL;
        values.push_back(vb::Variant(vb::Currency::fromScaled(s)));
        values.push_back(vb::Variant((long long)(rng() % 4000000000ULL) - 2000000000LL));
    }
    for (const vb::Variant& v : values) {
        EXPECT_EQ(CellText(v, CellKind::Money), vb::Format(v, pattern)) << v.debugText().toStdString();
        EXPECT_EQ(CellText(v, CellKind::Plain), v.toString()) << v.debugText().toStdString();
    }
    // Beyond what a double holds to the cent the money text stays exact.
    EXPECT_EQ(CellText(vb::Variant(vb::Currency::fromScaled(std::numeric_limits<long long>::max())),
                       CellKind::Money),
              "922,337,203,685,477.58");
    EXPECT_EQ(CellText(vb::Variant(vb::Currency::fromScaled(std::numeric_limits<long long>::min())),
                       CellKind::Money),
              "-922,337,203,685,477.58");
    // Other values go to the runtime as they are.
    for (const vb::Variant& v : {vb::Variant(1234.5), vb::Variant(QStringLiteral("abc")), vb::Variant(true)})
        EXPECT_EQ(CellText(v, CellKind::Money), vb::Format(v, pattern)) << v.debugText().toStdString();
    EXPECT_EQ(CellText(vb::Variant::Null(), CellKind::Money, QStringLiteral(" ")), " ");
    // A Null boolean reads as 0; the replacement text given for Null is not used.
    EXPECT_EQ(CellText(vb::Variant::Null(), CellKind::Boolean, QStringLiteral(" ")), "0");
}

TEST(GridFill, CommaListsMatchWholeNamesInAnyCase)
{
    struct Case {
        const char* list;
        const char* name;
        bool in;
    };
    // A name must fill a whole item: NombreReal does not hold Nombre. An empty list does not hold
    // Id, while the gap in "a,,b" does match an empty name.
    const Case cases[] = {{"UsuarioId,Password", "password", true},
                          {"UsuarioId,Password", "Usuario", false},
                          {"id", "Id", true},
                          {"", "Id", false},
                          {"a,,b", "", true},
                          {"NombreReal", "Nombre", false}};
    for (const Case& c : cases)
        EXPECT_EQ(gridfill::InCommaList(QString::fromLatin1(c.list), QString::fromLatin1(c.name)), c.in)
            << c.list << " / " << c.name;
}

}  // namespace
