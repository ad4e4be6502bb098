// The id of an inserted row is read in the scope of its insert, so a trigger that inserts
// elsewhere cannot hand back its own row's id.

#include "platform/ado/Ado.h"
#include "platform/ado/Identity.h"
#include "tests/support/DatabaseFolder.h"

#include <gtest/gtest.h>

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;

// The cases go through detail::withIdentityRead as plain text, so no database is opened. A rewrite
// needs three things together: an insert, the SqlServer dialect and a caller that wants the id.
// Each of the last four cases lacks exactly one of them and must come back unchanged.
TEST(IdentityText, OnlyServerInsertsWantingTheirIdBecomeABatch)
{
    // Insert and read travel as one batch because SCOPE_IDENTITY() sees only inserts made in its
    // own scope; sent in a later batch, the read would no longer find this one. SET NOCOUNT OFF
    // keeps the insert's row count reported even if the session had turned it off.
    const QString batch = QStringLiteral(
        "SET NOCOUNT OFF; INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?,?); "
        "SELECT CAST(SCOPE_IDENTITY() AS bigint)");
    struct Case {
        const char* sql;
        Dialect dialect;
        bool wanted;
        QString expected;  // empty: unchanged
    } cases[] = {
        {"INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?,?)", Dialect::SqlServer, true, batch},
        {"  INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?,?) ; ;", Dialect::SqlServer, true, batch},
        {"insert into t default values", Dialect::SqlServer, true,
         QStringLiteral("SET NOCOUNT OFF; insert into t default values; "
                        "SELECT CAST(SCOPE_IDENTITY() AS bigint)")},
        {"INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?,?)", Dialect::SqlServer, false, {}},
        {"INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?,?)", Dialect::Sqlite, true, {}},
        {"UPDATE Perfiles SET Nombre = ? WHERE PerfilId = ?", Dialect::SqlServer, true, {}},
        {"SELECT @@Identity FROM Perfiles", Dialect::SqlServer, true, {}},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // In the second case the two leading spaces and the trailing " ; ;" disappear, so it
        // yields the same batch as the first. The third shows that a lower-case insert is
        // recognised and keeps its case.
        const QString got = detail::withIdentityRead(sql, c.dialect, c.wanted);
        EXPECT_EQ(got, c.expected.isEmpty() ? sql : c.expected) << c.sql;
    }
}

// What a statement becomes when its row count is read or its texts must match exactly.
TEST(IdentityText, RowCountsAndExactTextComparisonsOnEachBackEnd)
{
    const QString update = QStringLiteral("UPDATE [Sistemas] SET [Nombre] = ? WHERE [SistemaId] = ?");
    const QString del = QStringLiteral("DELETE FROM [Sistemas] WHERE [SistemaId] = ?");
    EXPECT_EQ(detail::withRowCount(update, Dialect::SqlServer), QStringLiteral("SET NOCOUNT OFF; ") + update);
    // Leading spaces are kept here, unlike in withIdentityRead: one from the prefix and two from
    // the input make three before the delete.
    EXPECT_EQ(detail::withRowCount(QStringLiteral("  delete from t"), Dialect::SqlServer),
              QStringLiteral("SET NOCOUNT OFF;   delete from t"));
    EXPECT_EQ(detail::withRowCount(del, Dialect::SqlServer), QStringLiteral("SET NOCOUNT OFF; ") + del);
    EXPECT_EQ(detail::withRowCount(update, Dialect::Sqlite), update);
    // A select changes no rows, so it must pass through untouched, table hints included, even on
    // SQL Server.
    const QString select = QStringLiteral(
        "SELECT * FROM Usuarios WITH (UPDLOCK, HOLDLOCK) WHERE UsuarioId = ?");
    EXPECT_EQ(detail::withRowCount(select, Dialect::SqlServer), select);

    // The binary collation makes 'ANA' and 'ana' differ even in a column that compares without
    // case. The column arrives already quoted in its back end's style and is copied as it stands.
    EXPECT_EQ(detail::exactlyEquals(QStringLiteral("[Nombre]"), true, Dialect::SqlServer),
              QStringLiteral("[Nombre] = ? COLLATE Latin1_General_BIN2"));
    EXPECT_EQ(detail::exactlyEquals(QStringLiteral("\"Nombre\""), true, Dialect::Sqlite),
              QStringLiteral("\"Nombre\" = ? COLLATE BINARY"));
    // a number takes no collation, which the server would refuse
    EXPECT_EQ(detail::exactlyEquals(QStringLiteral("[SistemaId]"), false, Dialect::SqlServer),
              QStringLiteral("[SistemaId] = ?"));
}

namespace {

// Perfiles has a trigger that writes a row into a table whose ids run far ahead.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE Perfiles (PerfilId INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "Nombre varchar(50) COLLATE NOCASE NULL, SistemaId int NOT NULL)"),
    QStringLiteral("CREATE TABLE Bitacora (BitacoraId INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "Texto varchar(50) NULL)"),
    QStringLiteral("INSERT INTO Bitacora (BitacoraId, Texto) VALUES (500, 'inicio')"),
    QStringLiteral("CREATE TRIGGER PerfilesAlta AFTER INSERT ON Perfiles BEGIN "
                   "INSERT INTO Bitacora (Texto) VALUES (new.Nombre); END"),
};

// GoogleTest builds a new fixture for each test, so the schema is created afresh and the ids of
// Perfiles start at 1 every time.
class IdentityDbTest : public ::testing::TestWithParam<Backend> {
protected:
    IdentityDbTest() : db_(GetParam()) { db_.create(QStringLiteral("Prueba"), kSchema); }

    Connection open()
    {
        Connection cn;
        cn.setCursorLocation(adUseClient);
        cn.Open(db_.connectionString(QStringLiteral("Prueba")));
        return cn;
    }

    DatabaseFolder db_;
};

}  // namespace

TEST_P(IdentityDbTest, StatementInsertGivesItsOwnIdDespiteATrigger)
{
    // The first insert makes the trigger write Bitacora row 501. An id taken from the latest
    // insert in any table would therefore be 501 instead of 1.
    Connection cn = open();
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?, ?)"),
               {vb::Variant("VENTAS"), vb::Variant(1)});
    EXPECT_EQ(cn.lastIdentity(), vb::Variant(1));
    cn.Execute(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?, ?)"),
               {vb::Variant("COMPRAS"), vb::Variant(1)});
    EXPECT_EQ(cn.lastIdentity(), vb::Variant(2));
    cn.CommitTrans();
    // The seeded row 500 plus two triggered rows give 502. This proves that the trigger fired for
    // both inserts, without which the identity checks would show nothing.
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"), QStringLiteral("SELECT max(BitacoraId) FROM Bitacora")),
              QVariant(502));
}

TEST_P(IdentityDbTest, BatchInsertsGetTheirOwnIdsDespiteATrigger)
{
    Connection cn = open();
    Recordset rs;
    // The condition 1 = 0 fetches the columns but no rows, so the recordset starts empty and still
    // knows which table to insert into.
    rs.Open(QStringLiteral("Select * from Perfiles where 1 = 0"), cn, adOpenDynamic, adLockBatchOptimistic);
    for (const char* nombre : {"A", "B", "C"}) {
        rs.AddNew();
        rs("Nombre").setValue(nombre);
        rs("SistemaId").setValue(2);
        rs.Update();
    }
    cn.BeginTrans();
    rs.UpdateBatch();
    cn.CommitTrans();
    int expected = 1;
    // The rows are walked in the order they were added, so A, B and C must hold 1, 2 and 3. The
    // connection keeps the id of the last insert, 3.
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext(), ++expected)
        EXPECT_EQ(rs("PerfilId").Value(), vb::Variant(expected));
    EXPECT_EQ(cn.lastIdentity(), vb::Variant(3));
}

// The lambda supplies the suffix of each test name, so a failure tells which back end it came
// from.
INSTANTIATE_TEST_SUITE_P(Backends, IdentityDbTest, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
