#include "shell/basGeneral.h"

#include "platform/vb/ErrObject.h"
#include "platform/vb/Random.h"
#include "platform/vb/Runtime.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

QString Codes(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s += vb::Chr(c);
    return s;
}

class ScrambleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::detail::ResetRandomForTests();
        basGeneral::SemillaEncripta = -1.0;
        basGeneral::LlaveEncripta.clear();
    }
    void TearDown() override { SetUp(); }

    // A key text whose offset is `offset` under the current seed.
    static QString KeyWithOffset(int offset)
    {
        for (int i = 1; i < 200000; ++i) {
            QString key = QString::number(i);
            if (basGeneral::ScrambleOffset(key) == offset)
                return key;
        }
        ADD_FAILURE() << "no key with offset " << offset;
        return QString();
    }

    static std::vector<int> Numbers(const QString& stored)
    {
        std::vector<int> out;
        const QStringList parts = stored.split(QLatin1Char('.'));
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            out.push_back(parts[i].toInt());
        return out;
    }
};

// The first scramble of a fresh process: guards the generator, the key text form and the
// offset rounding together, which rows already stored depend on.
TEST_F(ScrambleTest, FreshProcessGivesTheKnownKeyAndText)
{
    EXPECT_EQ(S(basGeneral::FG_Encripta(QStringLiteral("abc"))), "42.43.44.");
    EXPECT_EQ(S(basGeneral::LlaveEncripta), "0.7055475");
    EXPECT_EQ(basGeneral::ScrambleOffset(QStringLiteral("0.7055475")), 200);
}

// Offsets of known key texts under the default seed: they pin the reset and the reseed that
// stored rows depend on (the first three are the keys a fresh process draws).
TEST_F(ScrambleTest, KnownKeyTextsGiveTheirOffsets)
{
    const struct {
        const char* key;
        int offset;
    } cases[] = {
        {"0.7055475", 200}, {"0.533424", 3}, {"0.5795186", 87}, {"0.1", 226}, {"0", 85},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basGeneral::ScrambleOffset(QString::fromLatin1(c.key)), c.offset) << c.key;
}

TEST_F(ScrambleTest, OffsetRoundsTheSingleProduct)
{
    // Under seed -2 this key draws r with r * 255 = 185.4999962 in double precision but
    // exactly 185.5 as a single, which rounds to the even 186.
    basGeneral::SemillaEncripta = -2.0;
    EXPECT_EQ(basGeneral::ScrambleOffset(QStringLiteral("1.0580034255981445")), 186);
    EXPECT_EQ(S(basGeneral::FG_Descencripta(QStringLiteral("251."), QStringLiteral("1.0580034255981445"))),
              "A");
}

TEST_F(ScrambleTest, SameKeyTextSameOffsetWhateverRanBefore)
{
    const int first = basGeneral::ScrambleOffset(QStringLiteral("0.123"));
    basGeneral::FG_Encripta(QStringLiteral("ruido"));
    vb::Randomize(99.0);
    vb::Rnd();
    EXPECT_EQ(basGeneral::ScrambleOffset(QStringLiteral("0.123")), first);
    // The key is read by the leading-number parse.
    EXPECT_EQ(basGeneral::ScrambleOffset(QStringLiteral("0.123xyz")), first);
    EXPECT_EQ(basGeneral::ScrambleOffset(QStringLiteral("abc")),
              basGeneral::ScrambleOffset(QStringLiteral("0")));
}

struct DecodeCase {
    int offset;
    const char* stored;
    std::vector<int> codes;  // expected password
};

TEST_F(ScrambleTest, UnscramblesTheStorageForm)
{
    const DecodeCase cases[] = {
        {0, "", {}},
        {0, "65.66.67.", {65, 66, 67}},  // offset 0: the numbers are the codes
        {0, "0.255.", {0, 255}},
        {0, "65.66", {65}},    // text after the last "." is ignored
        {0, "123", {}},        // no "." at all
        {128, "255.", {127}},  // code + offset = 255 is stored as 255
        {128, "1.", {128}},    // 256 is stored as 1
        {128, "128.", {0}},
        {128, "0.", {255}},  // code 255 with an offset above 0
        {1, "1.", {0}},
        {255, "255.254.", {0, 254}},
    };
    for (const auto& c : cases) {
        const QString key = KeyWithOffset(c.offset);
        QString expected;
        for (int code : c.codes)
            expected += vb::Chr(code);
        EXPECT_EQ(basGeneral::FG_Descencripta(QString::fromLatin1(c.stored), key), expected)
            << "offset " << c.offset << " stored " << c.stored;
    }
}

TEST_F(ScrambleTest, StorageFormOfEveryCode)
{
    // Every code of the page, scrambled under a key with an offset above 0.
    QString all;
    for (int code = 1; code <= 255; ++code)
        all += vb::Chr(code);
    QString stored = basGeneral::FG_Encripta(all);
    QString key = basGeneral::LlaveEncripta;
    int k = basGeneral::ScrambleOffset(key);
    while (k == 0) {
        stored = basGeneral::FG_Encripta(all);
        key = basGeneral::LlaveEncripta;
        k = basGeneral::ScrambleOffset(key);
    }
    const auto n = Numbers(stored);
    ASSERT_EQ(n.size(), 255u);
    EXPECT_TRUE(stored.endsWith(QLatin1Char('.')));
    EXPECT_EQ(stored.count(QLatin1Char('.')), 255);
    for (int code = 1; code <= 255; ++code) {
        int expected = code + k <= 255 ? code + k : code + k - 255;
        if (code == 255)
            expected = 0;  // kept apart from code 0's slot
        EXPECT_EQ(n[static_cast<std::size_t>(code - 1)], expected) << "code " << code << " offset " << k;
    }
    EXPECT_EQ(n[static_cast<std::size_t>(255 - k - 1)], 255);  // sum 255
    EXPECT_EQ(basGeneral::FG_Descencripta(stored, key), all);
}

TEST_F(ScrambleTest, EmptyPasswordStillDrawsAKey)
{
    EXPECT_EQ(S(basGeneral::FG_Encripta(QString())), "");
    const QString first = basGeneral::LlaveEncripta;
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(S(basGeneral::FG_Encripta(QString())), "");
    EXPECT_NE(basGeneral::LlaveEncripta, first);
    EXPECT_EQ(S(basGeneral::FG_Descencripta(QString(), QStringLiteral("0.5"))), "");
}

TEST_F(ScrambleTest, TwoScramblesOfOnePasswordDiffer)
{
    const QString password = QStringLiteral("Contraseña1");
    const QString a = basGeneral::FG_Encripta(password);
    const QString keyA = basGeneral::LlaveEncripta;
    const QString b = basGeneral::FG_Encripta(password);
    const QString keyB = basGeneral::LlaveEncripta;
    EXPECT_NE(keyA, keyB);
    EXPECT_NE(a, b);
    EXPECT_EQ(basGeneral::FG_Descencripta(a, keyA), password);
    EXPECT_EQ(basGeneral::FG_Descencripta(b, keyB), password);
    EXPECT_NE(basGeneral::FG_Descencripta(a, keyB), password);
}

TEST_F(ScrambleTest, KeyTextReadsBackAsTheDrawnSingle)
{
    for (int i = 0; i < 300; ++i) {
        basGeneral::FG_Encripta(QStringLiteral("x"));
        const QString key = basGeneral::LlaveEncripta;
        const double v = vb::Val(key);
        ASSERT_GE(v, 0.0) << S(key);
        ASSERT_LT(v, 1.0) << S(key);
        ASSERT_FALSE(key.contains(QLatin1Char(','))) << S(key);
        const float f = static_cast<float>(v);
        ASSERT_EQ(vb::CStr(vb::Variant(f)), key);  // seven digits identify the single
        QString digits = key.section(QLatin1Char('E'), 0, 0).remove(QLatin1Char('.'));
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        ASSERT_LE(digits.size(), 7) << S(key);  // at most seven significant digits
    }
}

TEST_F(ScrambleTest, RoundTripsTypicalPasswords)
{
    for (const QString& p : {QStringLiteral("a"), QStringLiteral("Clave 2024!"), QStringLiteral("ñandú€ÿ"),
                             QStringLiteral("  blancos  "), Codes({0, 1, 127, 128, 129, 254, 255})}) {
        const QString stored = basGeneral::FG_Encripta(p);
        EXPECT_EQ(basGeneral::FG_Descencripta(stored, basGeneral::LlaveEncripta), p) << S(p);
    }
}

// Every one-character password under keys that cover the edges of the offset (0, 1, the
// middle, 254, 255) comes back as typed, code 255 included.
TEST_F(ScrambleTest, EverySingleCharacterRoundTripsUnderEachOffset)
{
    for (int offset : {0, 1, 127, 128, 254, 255}) {
        const QString key = KeyWithOffset(offset);
        ASSERT_FALSE(key.isEmpty());
        for (int code = 0; code <= 255; ++code) {
            const QString password(vb::Chr(code));
            basGeneral::ScrambleOffset(key);
            int stored = code + offset;
            if (stored > 255)
                stored -= 255;
            if (code == 255 && offset > 0)
                stored = 0;
            const QString text = QString::number(stored) + QLatin1Char('.');
            ASSERT_EQ(basGeneral::FG_Descencripta(text, key), password)
                << "offset " << offset << " code " << code;
        }
    }
    // And through FG_Encripta with the keys it draws itself.
    for (int round = 0; round < 8; ++round)
        for (int code = 0; code <= 255; ++code) {
            const QString password(vb::Chr(code));
            const QString stored = basGeneral::FG_Encripta(password);
            ASSERT_EQ(basGeneral::FG_Descencripta(stored, basGeneral::LlaveEncripta), password)
                << "code " << code << " key " << S(basGeneral::LlaveEncripta);
        }
}

TEST_F(ScrambleTest, FailuresCarryTheTrailAndNoPassword)
{
    // A character outside the code page cannot be stored; the key stays as it was.
    basGeneral::LlaveEncripta = QStringLiteral("previa");
    try {
        basGeneral::FG_Encripta(QStringLiteral("secretoΩ"));
        FAIL() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument);
        EXPECT_EQ(S(e.Source), " | basGeneral.FG_Encripta");
        EXPECT_FALSE(e.Description.contains(QLatin1String("secreto")));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QLatin1String("secreto")));
    }
    EXPECT_EQ(S(basGeneral::LlaveEncripta), "previa");

    const QString key = KeyWithOffset(10);
    for (const char* bad : {"300.", "65.-300.", "1e9."}) {
        try {
            basGeneral::FG_Descencripta(QString::fromLatin1(bad), key);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument) << bad;
            EXPECT_EQ(S(e.Source), " | basGeneral.FG_Descencripta");
            EXPECT_EQ(S(e.Description), "Llamada a procedimiento o argumento no válidos");
        }
    }

    basGeneral::SemillaEncripta = 1.0;  // a seed that would not reset the generator
    EXPECT_THROW(basGeneral::FG_Descencripta(QStringLiteral("65."), key), vb::ErrObject);
}

}  // namespace
