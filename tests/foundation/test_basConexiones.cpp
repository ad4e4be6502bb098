// The database access layer on real SQLite files built from the project's schema, through the
// embedded back end and through unixODBC (the SQLite ODBC driver registered as "SQL Server").

#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"

#include "db/Schema.h"
#include "platform/ado/Ado.h"
#include "tests/foundation/ContextScope.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

// ErrorSources searches error texts for this value, so it has to be a string that would not turn
// up in a message by chance.
const QString kPassword = QStringLiteral("Clave-Del-Servidor");

// Runs each TEST_P once per back end, on databases built anew for that test. Principal holds three
// rows in Sistemas and Seguridad holds one, so the number of rows a query returns tells which
// database answered it.
class ConexionesTest : public ::testing::TestWithParam<Backend> {
protected:
    ConexionesTest()
        : db_(GetParam()),
          // stored with blanks after it
          context_(db_.server() + QStringLiteral("  "), QStringLiteral(" sa "), QStringLiteral("Principal  "),
                   kPassword)
    {
        EXPECT_TRUE(db_.createSchema(QStringLiteral("Principal"), db::Database::Main));
        EXPECT_TRUE(db_.createSchema(QStringLiteral("Seguridad"), db::Database::Security));
        // The rows are inserted in an order that is neither by id nor by name. Sorted by name
        // without case they come out 2, 1, 3; a sort that minds case would give 1, 3, 2 and a sort
        // by id 1, 2, 3, so the expected list can match one ordering only.
        db_.create(QStringLiteral("Principal"),
                   {QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, Borrado) VALUES "
                                   "(3, 'Ventas', 0), (1, 'Seguridad', 1), (2, 'compras', 0)")});
        db_.create(QStringLiteral("Seguridad"),
                   {QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (9, 'SoloSeguridad')")});
        // This goes through the global objSistema, which must point to an object by now. The
        // member context_ is fully built before this body runs.
        objSistema->strBaseSistema = QStringLiteral("Seguridad");
    }

    // The second argument is pasted after FROM, so it is a table name with an optional where
    // clause. The read goes through db_ and not through basConexiones, which keeps the check
    // independent of the code under test.
    int count(const QString& database, const QString& where)
    {
        return db_.scalar(database, QStringLiteral("SELECT count(*) FROM ") + where).toInt();
    }

    // Must stay declared before context_: members are built in declaration order, and the
    // initializer of context_ already calls db_.server(). Destruction runs the other way round, so
    // the context goes first.
    DatabaseFolder db_;
    testfoundation::ContextScope context_;
};

}  // namespace

TEST_P(ConexionesTest, GetRsDatosGivesIdAndNombreOrderedByNombre)
{
    ado::Recordset rs = basConexiones::GetRsDatos(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    ASSERT_EQ(rs.Fields().Count(), 2);
    EXPECT_EQ(rs.Fields(0).Name(), QStringLiteral("SistemaId"));
    EXPECT_EQ(rs.Fields(1).Name(), QStringLiteral("Nombre"));
    EXPECT_EQ(rs.Fields(1).Type(), ado::adVarChar);
    EXPECT_EQ(rs.Fields(1).DefinedSize(), 50);
    QStringList names;
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
        names << rs(0).Value().toString() + QLatin1Char('=') + rs(1).Value().toString();
    // the logically deleted system too; names compare without case
    EXPECT_EQ(names, (QStringList{"2=compras", "1=Seguridad", "3=Ventas"}));
    // The recordset comes back detached from its connection, and the shared Conexion stays unset:
    // a plain read must not leave a connection behind that a later BeginT or GetRsT would find.
    EXPECT_TRUE(rs.ActiveConnection().isNothing());
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
    EXPECT_TRUE(basConexiones::Conexion.isNothing());

    // Table and column names cannot be bound as parameters, so bad ones have to be refused as
    // arguments. The pairs try a second statement in the table, a column list with a comment tail
    // in the id, and an empty table name. The count after the loop shows that Sistemas still
    // exists with its three rows.
    for (auto [table, id] :
         {std::pair{"Sistemas;drop table Sistemas", "SistemaId"},
          std::pair{"Sistemas", "SistemaId,Nombre from Usuarios --"}, std::pair{"", "SistemaId"}}) {
        const vb::ErrObject e = errorOf(
            [&] { basConexiones::GetRsDatos(QString::fromUtf8(table), QString::fromUtf8(id)); });
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument) << table;
        EXPECT_EQ(e.Source, QStringLiteral("basConexiones | .GetRsDatos"));
    }
    EXPECT_EQ(count(QStringLiteral("Principal"), QStringLiteral("Sistemas")), 3);
}

TEST_P(ConexionesTest, DatabaseSwitchBuildsTheStringFromTheSettings)
{
    // The expected row count identifies the database: 3 means Principal and 1 means Seguridad. The
    // empty name gives 3, so it selects the base named in the settings.
    struct Case {
        const char* database;
        const char* sql;
        int rows;
    } cases[] = {
        {"", "Select Nombre from Sistemas", 3},
        {"Seguridad", "Select Nombre from Sistemas", 1},
        {"Principal", "Select Nombre from Sistemas", 3},
    };
    for (const auto& c : cases) {
        ado::Recordset rs = basConexiones::GetRs(QString::fromUtf8(c.sql), false,
                                                 QString::fromUtf8(c.database));
        EXPECT_EQ(rs.RecordCount(), c.rows) << c.database;
        EXPECT_TRUE(rs.ActiveConnection().isNothing());
        EXPECT_TRUE(basConexiones::Conexion.isNothing());
    }
    // the start-up existence check on Master
    for (auto [name, found] :
         {std::pair{"Principal", 1}, std::pair{"seguridad", 1}, std::pair{"Contable", 0}}) {
        // The name travels as a bound value and both sides are put through upper(), so "seguridad"
        // finds Seguridad. A database that does not exist, such as Contable, gives zero rows and
        // not an error.
        ado::Recordset rs =
            basConexiones::GetRs(QStringLiteral("select Name from sysDataBases where upper(name) = upper(?)"),
                                 false, QStringLiteral("Master"), {vb::Variant(QString::fromUtf8(name))});
        EXPECT_EQ(rs.RecordCount(), found) << name;
    }
    // a name that would add attributes to the string reaches no database
    const vb::ErrObject e = errorOf([&] {
        basConexiones::GetRs(QStringLiteral("Select 1"), false,
                             QStringLiteral("Seguridad;DATABASE=Principal"));
    });
    EXPECT_EQ(e.Number, vb::ErrNumber::GeneralFailure);
    // Errors leaving GetRs carry no procedure name in Source, unlike those of GetRsDatos.
    // ErrorSources checks the same difference for other failures.
    EXPECT_EQ(e.Source, QString());
}

TEST_P(ConexionesTest, ErrorSources)
{
    // Pins the number and Source that callers see for each procedure. GetRsT and CommitT both fail
    // for want of a connection, yet with different numbers: GetRsT gives -2146824579 and CommitT
    // gives ObjectNotSet.
    struct Case {
        const char* what;
        std::function<void()> call;
        long number;
        const char* source;
    } cases[] = {
        {"GetRs, bad statement", [] { basConexiones::GetRs(QStringLiteral("select * from NoExiste")); },
         vb::ErrNumber::SyntaxError, ""},
        {"GetRs, no database",
         [] { basConexiones::GetRs(QStringLiteral("select 1"), false, QStringLiteral("NoExiste")); },
         vb::ErrNumber::GeneralFailure, ""},
        {"GetConexion",
         [this] { basConexiones::GetConexion(db_.connectionString(QStringLiteral("NoExiste"), kPassword)); },
         vb::ErrNumber::GeneralFailure, "basConexiones | .GetConexion"},
        {"BeginT", [] { basConexiones::BeginT(QStringLiteral("NoExiste")); }, vb::ErrNumber::GeneralFailure,
         "basConexiones | .BeginT"},
        {"GetRsT", [] { basConexiones::GetRsT(QStringLiteral("select 1")); }, -2146824579,
         "basConexiones | .GetRsT"},
        {"CommitT", [] { basConexiones::CommitT(); }, vb::ErrNumber::ObjectNotSet,
         "basConexiones | .CommitT"},
    };
    for (const auto& c : cases) {
        // Conexion is shared by the whole module, so it is cleared before each case. The GetRsT
        // and CommitT rows expect to find no connection and would fail differently with one left
        // over from an earlier row.
        basConexiones::Conexion.reset();
        const vb::ErrObject e = errorOf(c.call);
        EXPECT_EQ(e.Number, c.number) << c.what;
        EXPECT_EQ(e.Source, QString::fromUtf8(c.source)) << c.what;
        // Both texts are searched because what() is a separate string that could carry the
        // connection string even when Description does not.
        EXPECT_FALSE(e.Description.contains(kPassword)) << c.what;
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(kPassword)) << c.what;
    }
    // SQLite creates a missing file when it opens one for writing, so a failed opening could still
    // leave an empty database behind. The cases above must not have done that.
    EXPECT_FALSE(QFileInfo::exists(db_.fileOf(QStringLiteral("NoExiste"))));
}

TEST_P(ConexionesTest, BatchSavedBetweenBeginTAndCommitT)
{
    // The condition 1 = 0 matches no row but still brings the column definitions, which gives an
    // empty recordset ready for AddNew. Passing true asks for the batch lock, under which changes
    // wait in the recordset until UpdateBatch.
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("Select * from Usuarios where 1 = 0"), true);
    EXPECT_EQ(rs.CursorType(), ado::adOpenDynamic);
    EXPECT_EQ(rs.LockType(), ado::adLockBatchOptimistic);
    rs.AddNew();
    rs("Nombre").setValue("ADMIN");
    // Update ends the edit inside the recordset. The row reaches the database later, with
    // UpdateBatch.
    rs.Update();

    basConexiones::BeginT();
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    // The order matters: BeginT sets Conexion, the detached recordset is then attached to it, and
    // UpdateBatch writes inside that transaction. Once CommitT has run, Conexion is unset and
    // there is nothing left to attach to.
    rs.setActiveConnection(basConexiones::Conexion);
    rs.UpdateBatch(ado::adAffectAll);
    basConexiones::CommitT();
    EXPECT_TRUE(basConexiones::Conexion.isNothing());
    EXPECT_EQ(rs.Status(), ado::adRecUnmodified);
    // The key is generated by the database and must be written back into the recordset, or the
    // second save further down could not find its row. The test never sets Borrado, so the count
    // also shows that the new row got 0 there.
    EXPECT_EQ(rs("UsuarioId").Value(), vb::Variant(1));
    EXPECT_EQ(count(QStringLiteral("Principal"),
                    QStringLiteral("Usuarios where Nombre = 'ADMIN' and Borrado = 0")),
              1);
    // the saved row edits and saves again; the recordset still holds the closed connection
    rs("Nombre").setValue("ADMIN2");
    basConexiones::BeginT();
    rs.setActiveConnection(basConexiones::Conexion);
    rs.UpdateBatch();
    basConexiones::CommitT();
    EXPECT_EQ(count(QStringLiteral("Principal"), QStringLiteral("Usuarios where Nombre = 'ADMIN2'")), 1);
}

TEST_P(ConexionesTest, RoolbackTLeavesTheBatchPending)
{
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("Select * from Perfiles where 1 = 0"), true,
                                             QStringLiteral("Seguridad"));
    rs.AddNew();
    rs("Nombre").setValue("Cajeros");
    // 9 is the id of the one system that the fixture puts into Seguridad.
    rs("SistemaId").setValue(9);
    try {
        basConexiones::BeginT(QStringLiteral("Seguridad"));
        rs.setActiveConnection(basConexiones::Conexion);
        rs.UpdateBatch();
        // Thrown after UpdateBatch on purpose: the row has already been sent within the
        // transaction, so RoolbackT has something to undo both in the database and in the
        // recordset.
        throw vb::ErrObject(1, QStringLiteral("Nombre"), QStringLiteral("falla después del envío"));
    } catch (const vb::ErrObject& e) {
        basConexiones::RoolbackT();
        // An error from BeginT or UpdateBatch would land in this handler as well. The number 1
        // shows that it is the one thrown above.
        EXPECT_EQ(e.Number, 1);
    }
    EXPECT_TRUE(basConexiones::Conexion.isNothing());
    EXPECT_EQ(count(QStringLiteral("Seguridad"), QStringLiteral("Perfiles")), 0);
    // Undoing the database alone is not enough. If the recordset still counted the row as saved,
    // with a key, the next UpdateBatch would have nothing to send and the user's entry would be
    // lost.
    EXPECT_EQ(rs.Status(), ado::adRecNew);
    EXPECT_TRUE(rs("PerfilId").Value().isNull());
    // nothing was lost: the same recordset saves once
    basConexiones::BeginT(QStringLiteral("Seguridad"));
    rs.setActiveConnection(basConexiones::Conexion);
    rs.UpdateBatch();
    basConexiones::CommitT();
    EXPECT_EQ(count(QStringLiteral("Seguridad"), QStringLiteral("Perfiles where Nombre = 'Cajeros'")), 1);

    // with no transaction open RoolbackT does nothing and raises nothing
    basConexiones::RoolbackT();
    // Here GetConexion is called without BeginT. RoolbackT must still raise nothing and leave
    // Conexion unset.
    basConexiones::GetConexion(basConexiones::CadenaConexion);
    basConexiones::RoolbackT();
    EXPECT_TRUE(basConexiones::Conexion.isNothing());
}

TEST_P(ConexionesTest, ReadsDuringATransactionKeepIt)
{
    basConexiones::BeginT();
    // Bound values need no quote doubling. The check at the end of the test has to double the
    // quotes because it writes the same text as a SQL literal.
    basConexiones::Conexion.Execute(QStringLiteral("insert into Perfiles (Nombre, SistemaId) values (?, ?)"),
                                    {vb::Variant("Con 'comillas'"), vb::Variant(3)});
    // @@Identity belongs to the session that did the insert, so the read has to run on the
    // transaction's own connection, which is what GetRsT uses. The statement yields one row per
    // row in Perfiles, here one.
    ado::Recordset id = basConexiones::GetRsT(QStringLiteral("SELECT @@Identity FROM Perfiles"));
    EXPECT_EQ(id(0).Value(), vb::Variant(1));
    EXPECT_EQ(id.ActiveConnection().sameObject(basConexiones::Conexion), true);
    // reads through GetRs and GetRsDatos use connections of their own
    EXPECT_EQ(basConexiones::GetRs(QStringLiteral("select * from Sistemas")).RecordCount(), 3);
    EXPECT_EQ(
        basConexiones::GetRsDatos(QStringLiteral("Sistemas"), QStringLiteral("SistemaId")).RecordCount(), 3);
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    // a second BeginT is refused and leaves the first transaction alone
    const vb::ErrObject e = errorOf([] { basConexiones::BeginT(); });
    EXPECT_EQ(e.Number, ado::ErrNumber::TransactionExists);
    EXPECT_EQ(e.Source, QStringLiteral("basConexiones | .BeginT"));
    basConexiones::CommitT();
    EXPECT_EQ(count(QStringLiteral("Principal"),
                    QStringLiteral("Perfiles where Nombre = 'Con ''comillas'''")),
              1);
}

// A statement blocked by another session's lock ends after the command timeout with
// &H80040E31, which the error handler shows as "El servidor está ocupado!!"; on the ODBC road
// as well, where the SQLite driver would otherwise wait for its own hundred seconds.
TEST_P(ConexionesTest, BlockedStatementEndsAfterTheCommandTimeout)
{
    // The first value is the command timeout in seconds, cut to 1 to keep the test short. The
    // setting is static and outlives this test, so 30 and 15 are set again once the blocked
    // statement has ended.
    ado::Connection::setDefaultTimeouts(1, 15);
    const QString otherSession = QUuid::createUuid().toString();
    {
        // The inner block makes sure that the query and the connection object are destroyed before
        // removeDatabase runs; Qt complains about a connection still in use otherwise. The unique
        // name keeps this one apart from other connections registered in the process.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherSession);
        other.setDatabaseName(db_.fileOf(QStringLiteral("Principal")));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once. From here until the ROLLBACK no other
        // connection can write to this file.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('bloquea', 1)")));

        QElapsedTimer t;
        t.start();
        // BeginT and the insert share one lambda, so the test holds whichever of the two is the
        // one to meet the lock.
        const vb::ErrObject e = errorOf([] {
            basConexiones::BeginT();
            basConexiones::Conexion.Execute(QStringLiteral(
                                                "insert into Perfiles (Nombre, SistemaId) values (?, ?)"),
                                            {vb::Variant("espera"), vb::Variant(3)});
        });
        // Clears the failed transaction. If it stayed open, the BeginT further down would be
        // refused.
        basConexiones::RoolbackT();
        EXPECT_EQ(e.Number, vb::ErrNumber::Timeout) << e.Description.toStdString();
        // 900 ms leaves some slack under the one-second timeout and shows that the statement did
        // wait. 15000 ms is far below the driver's own hundred seconds.
        EXPECT_GE(t.elapsed(), 900);
        EXPECT_LT(t.elapsed(), 15000);
        // Drops the row 'bloquea' along with the lock, so the final count of 1 stands for 'pasa'
        // alone.
        q.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(otherSession);
    ado::Connection::setDefaultTimeouts(30, 15);
    // Once the other session is done the same statement goes through.
    basConexiones::BeginT();
    basConexiones::Conexion.Execute(QStringLiteral("insert into Perfiles (Nombre, SistemaId) values (?, ?)"),
                                    {vb::Variant("pasa"), vb::Variant(3)});
    basConexiones::CommitT();
    EXPECT_EQ(count(QStringLiteral("Principal"), QStringLiteral("Perfiles")), 1);
}

// A name the driver would not receive intact is refused before the driver sees anything:
// the SQLite driver would otherwise open or create whatever file the name spells.
TEST_P(ConexionesTest, HostileDatabaseNamesReachNoDriver)
{
    const QStringList before = QDir(db_.folder()).entryList(QDir::Files);
    // Each name holds a character with a meaning in a connection string: a brace, a semicolon or
    // an equals sign. Spliced in unchecked, "Seguridad;DATABASE=Principal" would become two
    // attributes.
    for (const char* name :
         {"Principal};X={", "Seguridad;DATABASE=Principal", "x;Database=/tmp/otro.db", "Seguridad{", "a=b"}) {
        SCOPED_TRACE(name);
        const vb::ErrObject e = errorOf(
            [&] { basConexiones::GetRs(QStringLiteral("Select 1"), false, QString::fromUtf8(name)); });
        EXPECT_EQ(e.Number, vb::ErrNumber::GeneralFailure);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("DATABASE"))) << e.Description.toStdString();
    }
    const vb::ErrObject f = errorOf([&] {
        // The same rule for the password, with a closing brace in it. The message must name the
        // attribute PWD so the cause can be found, but must not repeat the value.
        basConexiones::ArmarCadena(db_.server(), QStringLiteral("sa"), QStringLiteral("clave}"),
                                   QStringLiteral("x"));
    });
    EXPECT_TRUE(f.Description.contains(QStringLiteral("PWD"))) << f.Description.toStdString();
    EXPECT_FALSE(f.Description.contains(QStringLiteral("clave}")));
    EXPECT_EQ(QDir(db_.folder()).entryList(QDir::Files), before);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/otro.db")));
}

// The embedded default matches database names without regard to case, as the server does,
// for the existence check and the opening alike.
TEST(ConexionesEmbedded, DatabaseNamesMatchWithoutCase)
{
    DatabaseFolder db(Backend::Embedded);
    db.create(QStringLiteral("Seguridad"),
              {QStringLiteral("CREATE TABLE t (a int)"), QStringLiteral("INSERT INTO t VALUES (1)")});
    // The two names differ only in case and have to become two separate files, so this test needs
    // a file system that tells case apart.
    db.create(QStringLiteral("dup"), {QStringLiteral("CREATE TABLE t (a int)")});
    db.create(QStringLiteral("DUP"), {QStringLiteral("CREATE TABLE t (a int)")});
    // This test does not use the fixture, so it sets up the global objSistema and CadenaConexion
    // itself and must put them back at the end for the tests that follow.
    clsSistema* previous = objSistema;
    objSistema = new clsSistema;
    objSistema->StrServer = db.server();
    objSistema->strBase = QStringLiteral("Seguridad");
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(db.server(), QStringLiteral("sa"), QString(),
                                                               QStringLiteral("Seguridad"));
    for (const char* name : {"SEGURIDAD", "seguridad", "SeGuRiDaD"}) {
        ado::Recordset master =
            basConexiones::GetRs(QStringLiteral("select Name from sysDataBases where upper(Name) = upper(?)"),
                                 false, QStringLiteral("Master"), {vb::Variant(QString::fromUtf8(name))});
        EXPECT_EQ(master.RecordCount(), 1) << name;
        EXPECT_EQ(basConexiones::GetRs(QStringLiteral("select a from t"), false, QString::fromUtf8(name))
                      .RecordCount(),
                  1)
            << name;
    }
    // The name as written wins; two files that differ only in case leave any other spelling unsure.
    EXPECT_EQ(
        basConexiones::GetRs(QStringLiteral("select a from t"), false, QStringLiteral("DUP")).RecordCount(),
        0);
    // "Dup" matches neither file exactly and both without case. Choosing one could open the wrong
    // data, so an error is expected, whereas "DUP" above opened its own empty table.
    const vb::ErrObject e = errorOf(
        [] { basConexiones::GetRs(QStringLiteral("select 1"), false, QStringLiteral("Dup")); });
    EXPECT_EQ(e.Number, vb::ErrNumber::GeneralFailure);
    EXPECT_TRUE(e.Description.contains(QString::fromUtf8("Más de un archivo de \"")))
        << e.Description.toStdString();
    basConexiones::CadenaConexion.clear();
    delete objSistema;
    objSistema = previous;
}

// The generator puts the back end's name in the test name, so a failure shows at once which road
// it took.
INSTANTIATE_TEST_SUITE_P(Backends, ConexionesTest, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
