// The SQLite rewrite of the system's T-SQL, run on real databases built from db/, through the
// embedded back end and through unixODBC.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include "db/Schema.h"

#include <gtest/gtest.h>

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;

namespace {

// Both the schema and the connection string use this name, so each connection reaches the database
// built by the fixture.
const QString kMain = QStringLiteral("Principal");

class DialectDbTest : public ::testing::TestWithParam<Backend> {
protected:
    // EXPECT_TRUE rather than ASSERT_TRUE, because GoogleTest's fatal assertions return from the
    // function and cannot be used in a constructor. If the schema fails, the failure is recorded
    // and the test body still runs.
    DialectDbTest() : db_(GetParam()) { EXPECT_TRUE(db_.createSchema(kMain, db::Database::Main)); }

    // The client-side cursor is set before opening, so the recordsets hold their own rows; the
    // listing test reads them after its connection is closed.
    Connection open()
    {
        Connection cn;
        cn.setCursorLocation(adUseClient);
        cn.Open(db_.connectionString(kMain));
        return cn;
    }

    // The first column of the first row, read-only as the reports read.
    vb::Variant value(const QString& tsql)
    {
        // Each call opens its own connection and recordset, and both end with the call; the value
        // is returned as a Variant of its own. The statement must give at least one row, as no EOF
        // check is made.
        Connection cn = open();
        Recordset rs;
        rs.Open(tsql, cn, adOpenStatic, adLockReadOnly);
        return rs.Fields().Item(0).Value();
    }

    DatabaseFolder db_;
};

}  // namespace

TEST_P(DialectDbTest, ExpressionsGiveWhatTheServerGives)
{
    // In SQLite + is arithmetic, so the rewrite must tell joining from adding: 'n: ' + 2 * 3
    // multiplies first and joins to "n: 6", while 1 + 2 * 3 stays the number 7. RIGHT with a
    // length beyond the text gives the whole text, T-SQL inside quotes is left untouched, and
    // joining a NULL gives Null.
    struct Case {
        const char* tsql;
        vb::Variant expected;
    } cases[] = {
        {"SELECT x = 'a' + 'b' + 'c'", vb::Variant("abc")},
        {"SELECT 'n: ' + 2 * 3", vb::Variant("n: 6")},
        {"SELECT ('<' + 'x') + '>'", vb::Variant("<x>")},
        {"SELECT 1 + 2 * 3", vb::Variant(7)},
        {"SELECT RIGHT('1010100', 2)", vb::Variant("00")},
        {"SELECT RIGHT('abc', 5)", vb::Variant("abc")},
        {"SELECT RIGHT('abcdef', 1 + 2)", vb::Variant("def")},
        {"SELECT 'RIGHT(x, 2) + ''y'''", vb::Variant("RIGHT(x, 2) + 'y'")},
        {"SELECT 'a' + NULL", vb::Variant::Null()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.tsql)), c.expected) << c.tsql;
}

// A misspelt bracketed name fails as on the server; it never reads as a text constant.
TEST_P(DialectDbTest, MisspeltBracketedNameFails)
{
    Connection cn = open();
    Recordset rs;
    // SQLite may read an unknown name in double quotes as a text. If [Nonbre] were turned into
    // that form, the query could succeed and return the word itself in every row, so the test asks
    // for an error from Open.
    EXPECT_EQ(testsupport::errorOf([&] {
                  rs.Open(QStringLiteral("SELECT [Nonbre] FROM Menu1"), cn, adOpenStatic, adLockReadOnly);
              }).Number,
              vb::ErrNumber::SyntaxError);
}

// Runs one long report query and checks column names, row order, and the values of six of its
// seven columns; Colectiva is checked by name only.
TEST_P(DialectDbTest, ChartOfAccountsListing)
{
    // Inserted out of order; levels by the trailing zeros of the code.
    db_.exec(
        kMain,
        QStringLiteral(
            "INSERT INTO PlanCuentas (codigo, Nombre, Imputa, TrabajaCon, Colectiva, Tip_Cta, Cosecha) VALUES "
            "('1010102', 'Banco', 1, 'Cheques', 0, 5, 1), "
            "('1000000', 'Activo', 0, NULL, 0, 1, 0), "
            "('1010101', 'Caja', 1, 'Efectivo', 1, 4, 0), "
            "('1010000', 'Disponible', 0, NULL, 0, 2, 0), "
            "('1010103', 'Valores', 1, NULL, 0, NULL, NULL), "
            "('1010100', 'Caja y Bancos', 0, NULL, 0, 3, 0)"));
    // The first WHEN that matches wins, so the tests go from six zeros down to two: '1000000' also
    // ends in '0000' and '00' and would be indented wrongly in another order. Each level adds five
    // spaces, from none for '1000000' to fifteen for '1010101'. Column names appear in differing
    // case, as in Tip_Cta and Tip_cta, and must still resolve.
    const QString sql =
        QStringLiteral(" SELECT codigo, ") +
        QStringLiteral("        Cod = CASE WHEN RIGHT(codigo, 6) = '000000' THEN Codigo + '-' + Nombre ") +
        QStringLiteral(
            "                   WHEN RIGHT(codigo, 4) = '0000' THEN '     ' + Codigo + '-' + Nombre ") +
        QStringLiteral(
            "                   WHEN RIGHT(codigo, 2) = '00' THEN '          ' + Codigo + '-' + Nombre ") +
        QStringLiteral(
            "                   ELSE '               ' + Codigo + '-' + Nombre END, Imputa, TrabajaCon, Colectiva, ") +
        QStringLiteral(
            " Tipo = Case when Tip_Cta = 1 then 'TITULO' WHEN Tip_Cta = 2 Then 'CAPITULO' When Tip_cta = 3 Then 'RUBRO' ") +
        QStringLiteral(" When Tip_Cta = 4 Then 'CUENTA' ELSE '' END,Cosecha ") +
        QStringLiteral(" From PlanCuentas ORDER BY codigo");

    Connection cn = open();
    Recordset rs;
    rs.Open(sql, cn, adOpenStatic, adLockReadOnly);
    // The recordset is detached before the connection closes, so everything read below comes from
    // the rows it holds itself.
    rs.setActiveConnection(nullptr);
    cn.Close();

    const char* names[] = {"codigo", "Cod", "Imputa", "TrabajaCon", "Colectiva", "Tipo", "Cosecha"};
    // Fatal, because the loop below reads seven fields by index and the rest means little with
    // another count.
    ASSERT_EQ(rs.Fields().Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rs.Fields().Item(i).Name(), QString::fromUtf8(names[i]));

    // Expected rows in code order, not in the order of the insert. Banco has Tip_Cta 5, which no
    // WHEN names, and Valores has NULL, which equals nothing, so both fall to ELSE and get an
    // empty Tipo. Imputa and Cosecha were inserted as 0 and 1 but come back as Booleans, and a
    // NULL Cosecha stays Null instead of turning false.
    struct Row {
        const char* codigo;
        const char* cod;
        const char* tipo;
        vb::Variant imputa, trabajaCon, cosecha;
    } rows[] = {
        {"1000000", "1000000-Activo", "TITULO", vb::Variant(false), vb::Variant::Null(), vb::Variant(false)},
        {"1010000", "     1010000-Disponible", "CAPITULO", vb::Variant(false), vb::Variant::Null(),
         vb::Variant(false)},
        {"1010100", "          1010100-Caja y Bancos", "RUBRO", vb::Variant(false), vb::Variant::Null(),
         vb::Variant(false)},
        {"1010101", "               1010101-Caja", "CUENTA", vb::Variant(true), vb::Variant("Efectivo"),
         vb::Variant(false)},
        {"1010102", "               1010102-Banco", "", vb::Variant(true), vb::Variant("Cheques"),
         vb::Variant(true)},
        {"1010103", "               1010103-Valores", "", vb::Variant(true), vb::Variant::Null(),
         vb::Variant::Null()},
    };
    ASSERT_EQ(rs.RecordCount(), 6);
    rs.MoveFirst();
    // Rows are matched by position, so a wrong sort fails here too; the code added to each message
    // tells which row differs.
    for (const Row& r : rows) {
        ASSERT_FALSE(rs.EOF());
        EXPECT_EQ(rs("codigo").Value(), vb::Variant(r.codigo));
        EXPECT_EQ(rs("Cod").Value(), vb::Variant(r.cod)) << r.codigo;
        EXPECT_EQ(rs("Tipo").Value(), vb::Variant(r.tipo)) << r.codigo;
        EXPECT_EQ(rs("Imputa").Value(), r.imputa) << r.codigo;
        EXPECT_EQ(rs("TrabajaCon").Value(), r.trabajaCon) << r.codigo;
        EXPECT_EQ(rs("Cosecha").Value(), r.cosecha) << r.codigo;
        rs.MoveNext();
    }
    // One MoveNext past the sixth row must land on EOF.
    EXPECT_TRUE(rs.EOF());
}

INSTANTIATE_TEST_SUITE_P(Backends, DialectDbTest, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
