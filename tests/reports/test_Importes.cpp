// The money format of report fields and the two readings of a field's text.

#include "reports/Importes.h"

#include "platform/vb/ErrObject.h"

#include <gtest/gtest.h>

using namespace reports;

// Doubles, integers and money share one format with two decimals and thousands commas. Null prints
// as nothing, not as 0.00. The scaled 9999999999999 is 999,999,999.9999, which rounds up to ten
// whole digits; they all print although the format has places for eight.
TEST(ImportesTest, Format)
{
    struct Case {
        vb::Variant importe;
        const char* texto;
    } cases[] = {
        {vb::Variant(1234.5), "1,234.50"},
        {vb::Variant(1234567.5), "1,234,567.50"},
        {vb::Variant(-49.5), "-49.50"},
        {vb::Variant(-250), "-250.00"},
        {vb::Variant(0), "0.00"},
        {vb::Variant(vb::Currency::fromScaled(70005000)), "7,000.50"},
        {vb::Variant(vb::Currency::fromScaled(101260)), "10.13"},
        {vb::Variant(vb::Currency::fromScaled(50)), "0.01"},  // a half away from zero
        {vb::Variant(vb::Currency::fromScaled(9999999999999)), "1,000,000,000.00"},
        {vb::Variant::Null(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatAmount(c.importe), QString::fromUtf8(c.texto)) << c.texto;
    EXPECT_EQ(kAmountFormat, QStringLiteral("##,###,##0.00"));
}

// The lenient reading takes the number at the start and ignores the rest, so "12abc" is 12 and
// text with no number is 0. Commas are dropped wherever they stand: "1,2,3" is 123.
TEST(ImportesTest, LenientReading)
{
    struct Case {
        const char* texto;
        double valor;
        std::int64_t dinero;  // ten-thousandths
    } cases[] = {
        {"1,234.56", 1234.56, 12345600}, {"", 0, 0},
        {"12abc", 12, 120000},           {"abc", 0, 0},
        {"-49.50", -49.5, -495000},      {" 1,000 ", 1000, 10000000},
        {"1,2,3", 123, 1230000},         {"10.126", 10.126, 101260},
        {"0.00005", 0.00005, 0},  // money keeps four decimals, a half to even
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(readAmount(QString::fromUtf8(c.texto)), c.valor) << c.texto;
        EXPECT_EQ(readMoney(QString::fromUtf8(c.texto)).scaled, c.dinero) << c.texto;
    }
}

// The strict reading still accepts commas and surrounding blanks, but the whole text must be one
// number. An empty text is an error here, where the lenient reading gives 0.
TEST(ImportesTest, StrictReading)
{
    struct Case {
        const char* texto;
        double valor;
        std::int64_t dinero;
    } cases[] = {
        {"1,234.50", 1234.5, 12345000}, {" 12 ", 12, 120000},       {"-49.50", -49.5, -495000},
        {"1,250.50", 1250.5, 12505000}, {"10.126", 10.126, 101260},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(readAmountStrict(QString::fromUtf8(c.texto)), c.valor) << c.texto;
        EXPECT_EQ(readMoneyStrict(QString::fromUtf8(c.texto)).scaled, c.dinero) << c.texto;
    }

    // 13 is VB's "Type mismatch" and 6 is "Overflow"; 0 means that the reading must succeed. 1E+20
    // would need 1e24 ten-thousandths, far beyond 64 bits.
    struct Failure {
        const char* texto;
        long enDouble, enDinero;
    } failures[] = {
        {"", 13, 13},      {"12abc", 13, 13}, {"abc", 13, 13},
        {"1.2.3", 13, 13}, {"1E+20", 0, 6},  // a double holds it, money does not
    };
    // Turns a call into its error number, 0 when nothing is thrown, so that successes and failures
    // fit in one table.
    auto error = [](auto f) -> long {
        try {
            f();
        } catch (const vb::ErrObject& e) {
            return e.Number;
        }
        return 0;
    };
    for (const auto& f : failures) {
        const QString texto = QString::fromUtf8(f.texto);
        EXPECT_EQ(error([&] { readAmountStrict(texto); }), f.enDouble) << f.texto;
        EXPECT_EQ(error([&] { readMoneyStrict(texto); }), f.enDinero) << f.texto;
    }
}
