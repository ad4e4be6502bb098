// Money, 64-bit and wide decimal columns keep every digit between a text, the field and the
// database, on both back ends.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

// Builds one table with a column of each numeric kind and opens it in a batch recordset standing
// on row 1, where most tests read and write without moving.
class ExactTest : public ::testing::TestWithParam<Backend> {
protected:
    ExactTest() : db_(GetParam())
    {
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold: passing
        // through one would give ...992. The second insert puts 1.5 in a decimal(18,0) column,
        // which SQLite accepts because it does not enforce the scale.
        db_.create(QStringLiteral("Prueba"),
                   {QStringLiteral("CREATE TABLE Montos (MontoId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "Grande bigint NULL, Importe money NULL, Ancho decimal(18,4) NULL, "
                                   "Entero decimal(18,0) NULL, Angosto decimal(10,2) NULL, "
                                   "Enorme decimal(30,6) NULL, Otro number NULL)"),
                    QStringLiteral(
                        "INSERT INTO Montos (Grande, Importe, Ancho, Entero, Angosto, Enorme) "
                        "VALUES (9007199254740993, 12.5, 1234.5678, 123456789012345678, 3.25, 1.5)"),
                    QStringLiteral("UPDATE Montos SET Otro = 2.5"),
                    QStringLiteral("INSERT INTO Montos (Entero) VALUES (1.5)")});
        // Cleared before the connection opens, so that column data kept from an earlier test does
        // not stand in for this table's.
        Connection::clearCatalogueCache();
        cn_.setCursorLocation(adUseClient);
        cn_.Open(db_.connectionString(QStringLiteral("Prueba")));
        rs_.Open(QStringLiteral("SELECT * FROM Montos ORDER BY MontoId"), cn_, adOpenDynamic,
                 adLockBatchOptimistic);
    }

    DatabaseFolder db_;
    Connection cn_;
    Recordset rs_;
};

}  // namespace

TEST_P(ExactTest, WideColumnsReadWithoutADouble)
{
    EXPECT_EQ(rs_("Grande").Value(), vb::Variant::LongLong(9007199254740993LL));
    // Currency counts in ten-thousandths: 12.5 is 125000 scaled, and 1234.5678 in the next check
    // is 12345678.
    EXPECT_EQ(rs_("Importe").Value(), vb::Variant(vb::Currency::fromScaled(125000)));
    EXPECT_EQ(rs_("Ancho").Value(), vb::Variant(vb::Currency::fromScaled(12345678)));
    EXPECT_EQ(rs_("Entero").Value(), vb::Variant::LongLong(123456789012345678LL));
    // up to 15 digits a double holds every value, and stays the carrier
    EXPECT_EQ(rs_("Angosto").Value(), vb::Variant(3.25));
    // decimal(30,6) allows more digits than a Currency or a 64-bit integer can hold, so this
    // column is read as a double.
    EXPECT_EQ(rs_("Enorme").Value(), vb::Variant(1.5));
    // a type SQLite only knows by its numeric affinity stays a double
    EXPECT_EQ(rs_("Otro").Value(), vb::Variant(2.5));
    rs_("Otro").setValue(vb::Variant("1.25"));
    EXPECT_EQ(rs_("Otro").Value(), vb::Variant(1.25));
    // a whole-number column holding decimals keeps them
    rs_.MoveNext();
    EXPECT_EQ(rs_("Entero").Value(), vb::Variant(1.5));
}

TEST_P(ExactTest, TextsGoInOnTheirDigits)
{
    // Ties round to the even neighbour: "12.5" goes into Grande as 12, "12.00035" into Importe as
    // 12.0004 and "0.00005" into Ancho as 0. "1e19" is past the 64-bit range and
    // "1000000000000000000" has 19 digits for an 18-digit column, so both are refused. Angosto,
    // carried as a double, keeps "3.14159" whole despite its scale of 2.
    struct Row {
        const char* column;
        const char* text;
        vb::Variant value;  // Empty: refused with the multiple-step error
    } rows[] = {
        {"Grande", "9223372036854775807", vb::Variant::LongLong(LLONG_MAX)},
        {"Grande", "12.5", vb::Variant::LongLong(12)},
        {"Grande", "1e19", vb::Variant()},
        {"Importe", "922337203685477.5807", vb::Variant(vb::Currency::fromScaled(LLONG_MAX))},
        {"Importe", "12.00035", vb::Variant(vb::Currency::fromScaled(120004))},
        {"Importe", "doce", vb::Variant()},
        {"Ancho", "12345678901234.5678", vb::Variant(vb::Currency::fromScaled(123456789012345678LL))},
        {"Ancho", "0.00005", vb::Variant(vb::Currency::fromScaled(0))},
        {"Ancho", "123456789012345", vb::Variant()},  // 15 integer digits in a 14-digit column
        {"Entero", "999999999999999999", vb::Variant::LongLong(999999999999999999LL)},
        {"Entero", "1000000000000000000", vb::Variant()},
        {"Angosto", "3.14159", vb::Variant(3.14159)},
    };
    for (const auto& r : rows) {
        Field& f = rs_(r.column);
        // All cases write to the same row, so this is whatever the last accepted case left in the
        // column; a refused text must leave it unchanged.
        const vb::Variant before = f.Value();
        if (r.value.isEmpty()) {
            EXPECT_EQ(errorOf([&] { f.setValue(vb::Variant(r.text)); }).Number, ErrNumber::MultipleStep)
                << r.text;
            EXPECT_EQ(f.Value(), before) << r.text;
        } else {
            f.setValue(vb::Variant(r.text));
            EXPECT_EQ(f.Value(), r.value)
                << r.column << " " << r.text << ": " << f.Value().debugText().toStdString();
        }
    }
    // numbers of other types convert as before
    rs_("Ancho").setValue(vb::Variant(2.5));
    EXPECT_EQ(rs_("Ancho").Value(), vb::Variant(vb::Currency::fromScaled(25000)));
    // 25000 scaled is 2.5, which goes into the whole-number column as 2, again the even neighbour.
    rs_("Entero").setValue(vb::Variant(vb::Currency::fromScaled(25000)));
    EXPECT_EQ(rs_("Entero").Value(), vb::Variant::LongLong(2));
}

TEST_P(ExactTest, A64BitValueTravelsWhole)
{
    // The lowest 64-bit integer given as text: its digits without the sign exceed the positive
    // range, so the sign has to be taken into account when the text is read.
    rs_("Grande").setValue(vb::Variant("-9223372036854775808"));
    cn_.BeginTrans();
    rs_.UpdateBatch();
    cn_.CommitTrans();
    // Checked first by a direct query on the database, which shows what was stored, and then
    // through a new recordset, which shows that reading keeps it whole as well.
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"),
                         QStringLiteral("SELECT Grande FROM Montos WHERE MontoId = 1"))
                  .toLongLong(),
              LLONG_MIN);
    Recordset back;
    back.Open(QStringLiteral("SELECT Grande FROM Montos WHERE MontoId = 1"), cn_);
    EXPECT_EQ(back(0).Value(), vb::Variant::LongLong(LLONG_MIN));
}

// Runs each test on both back ends, so the digits must survive the embedded road and the ODBC one
// alike.
INSTANTIATE_TEST_SUITE_P(Backends, ExactTest, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
