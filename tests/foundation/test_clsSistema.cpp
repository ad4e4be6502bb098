// The application context: its fields and its members on a real main database.

#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"

#include "db/Schema.h"
#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include "foundation/basGeneral.h"
#include "platform/os/Machine.h"

#include <gtest/gtest.h>

using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

// Each test gets a freshly built main database and a context object that stands in for the global
// objSistema. The constructor saves the earlier global pointer and the destructor puts it back, so
// a test must not keep objSistema after it ends.
class SistemaTest : public ::testing::Test {
protected:
    SistemaTest() : db_(Backend::Embedded)
    {
        EXPECT_TRUE(db_.createSchema(QStringLiteral("Principal"), db::Database::Main));
        // The rows are chosen so that every answer of TieneAcceso can be reached. Access 1 is
        // interactive, 2 is not, 3 has Interactivo NULL, and 4 belongs to another terminal. The
        // terminal of access 3 is in lower case on purpose, and the menuayuda rows are inserted
        // out of their orden.
        db_.create(QStringLiteral("Principal"),
                   {QStringLiteral("INSERT INTO Accesos VALUES (1, 'Caja', 1), (2, 'Stock', 0), "
                                   "(3, 'Otro', NULL), (4, 'Lejos', 1)"),
                    QStringLiteral("INSERT INTO AccesosTerminales VALUES (1, 'PC-CAJA'), (2, 'PC-CAJA'), "
                                   "(3, 'pc-caja'), (4, 'OTRA-PC')"),
                    QStringLiteral("INSERT INTO AccesosUsuarios VALUES (1, 5), (2, 7), (4, 5)"),
                    QStringLiteral("INSERT INTO menuayuda (Nombre, formulario, orden) VALUES "
                                   "('Tercero', 'frmUsuarios', 3), ('Primero', 'frmUsuarios', 1), "
                                   "('Ajeno', 'frmOtro', 2), ('Segundo', 'frmUsuarios', 2)")});
        previous_ = objSistema;
        objSistema = &sistema_;
        sistema_.StrServer = db_.server();
        sistema_.StrUser = QStringLiteral("sa");
        sistema_.strBase = QStringLiteral("Principal");
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(db_.server(), QStringLiteral("sa"),
                                                                   QStringLiteral("x"),
                                                                   QStringLiteral("Principal"));
    }
    ~SistemaTest() override
    {
        // The destructor body runs before the members are destroyed, so objSistema stops pointing
        // at sistema_ while sistema_ still exists. The connection string is cleared too, because
        // it names a database that lives in this fixture's folder.
        basConexiones::CadenaConexion.clear();
        objSistema = previous_;
    }

    DatabaseFolder db_;
    clsSistema sistema_;
    clsSistema* previous_ = nullptr;
};

}  // namespace

TEST(clsSistemaFieldsTest, NewInstanceIsEmpty)
{
    clsSistema s;
    EXPECT_FALSE(s.Depurar);
    EXPECT_EQ(s.UsuarioId, 0);
    EXPECT_EQ(s.intSistemaId, 0);
    EXPECT_EQ(s.EmpresaId, 0);
    EXPECT_EQ(s.CajaId, 0);
    // Going through pointers lets one check cover all the text fields. A text field added to the
    // class has to be added here as well, or its initial value goes untested.
    for (const QString* f : {&s.Terminal,          &s.Usuario,
                             &s.Empresa,           &s.Direccion,
                             &s.Telefono,          &s.cuit,
                             &s.IngBrutos,         &s.Actividad,
                             &s.localidad,         &s.provincia,
                             &s.codpostal,         &s.NroAgenteIBrutos,
                             &s.StrPathBase,       &s.StrPathIconos,
                             &s.StrPathPublicidad, &s.StrPathPaquetes,
                             &s.StrPathSistema,    &s.StrSistema,
                             &s.StrServer,         &s.StrUser,
                             &s.strBase,           &s.strBaseContabilidad,
                             &s.strBaseCtaCte,     &s.strBaseSistema,
                             &s.ImpresoraListados, &s.ImpresoraFactura})
        EXPECT_TRUE(f->isEmpty());
    EXPECT_TRUE(s.GetCajaId().isEmpty());
    // ids wider than 16 bits are carried whole
    s.UsuarioId = 40000;
    EXPECT_EQ(s.UsuarioId, 40000);
}

TEST(clsSistemaFieldsTest, InitializeTakesTheComputerName)
{
    clsSistema s;
    s.Terminal = QStringLiteral("antes");
    s.Initialize();
    EXPECT_EQ(s.Terminal, os::ComputerName());
    EXPECT_EQ(s.Terminal, s.Terminal.toUpper());

    // A failing call leaves Terminal as it was; ComputerName gives "".
    const QString before = s.Terminal;
    // The replacement source fills in a name but returns false, which shows that the return value
    // decides and the text is then ignored.
    os::SetHostNameSourceForTests([](QString* host) {
        *host = QStringLiteral("no-se-usa");
        return false;
    });
    s.Initialize();
    EXPECT_EQ(s.Terminal, before);
    EXPECT_EQ(basGeneral::ComputerName(), QString());
    // The host name is cut at its first dot and put in upper case, so "caja7.sucursal.local" must
    // end up as "CAJA7".
    os::SetHostNameSourceForTests([](QString* host) {
        *host = QStringLiteral("caja7.sucursal.local");
        return true;
    });
    s.Initialize();
    EXPECT_EQ(s.Terminal, QStringLiteral("CAJA7"));
    // The replaced source is global to the process. An empty function takes it out so that later
    // tests do not see CAJA7.
    os::SetHostNameSourceForTests({});
}

// The answers are 1 for granted, 2 for not assigned and not interactive, 3 for no such access on
// this terminal, and 4 for not assigned but interactive. The terminal is decided before the user:
// user 5 is assigned to "Lejos" and still gets 3. "Otro" gives 2 and not 3, so 'pc-caja' matches
// PC-CAJA whatever the case.
TEST_F(SistemaTest, TieneAccesoByTerminalAndUser)
{
    sistema_.Terminal = QStringLiteral("PC-CAJA");
    sistema_.UsuarioId = 5;
    struct Case {
        const char* acceso;
        int usuario;
        int expected;
    } cases[] = {
        {"Caja", 0, 1},                   // 0: the context's user
        {"Caja", 5, 1},  {"Caja", 9, 4},  // not assigned, interactive
        {"Stock", 9, 2},                  // not assigned, not interactive
        {"Stock", 7, 1}, {"Stock", 0, 2},
        {"Otro", 0, 2},   // Interactivo Null
        {"Lejos", 5, 3},  // not on this terminal, whatever the user
        {"Nada", 5, 3},  {"Caja' or '1'='1", 5, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sistema_.TieneAcceso(QString::fromUtf8(c.acceso), c.usuario), c.expected)
            << c.acceso << " " << c.usuario;
}

TEST_F(SistemaTest, GetMenuAyudaIsEditableAndOrdered)
{
    ado::Recordset rs = sistema_.GetMenuAyuda(QStringLiteral("frmUsuarios"));
    EXPECT_EQ(rs.LockType(), ado::adLockBatchOptimistic);
    // The recordset comes back detached from its connection but with a batch lock, so a caller can
    // edit the rows in memory without holding the database open.
    EXPECT_TRUE(rs.ActiveConnection().isNothing());
    EXPECT_EQ(rs.Fields().Count(), 4);
    QStringList names;
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
        names << rs("Nombre").Value().toString();
    // The rows were inserted with orden 3, 1, 2, so this sequence can come only from sorting.
    // 'Ajeno' has orden 2 but another form, and its absence proves the filter.
    EXPECT_EQ(names, (QStringList{"Primero", "Segundo", "Tercero"}));
    // The quotes must reach the query as part of the value. If they closed the literal, the added
    // condition would match every row instead of none.
    EXPECT_EQ(sistema_.GetMenuAyuda(QStringLiteral("frmUsuarios' or '1'='1")).RecordCount(), 0);
}

TEST_F(SistemaTest, ErrorsCarryTheMembersOrigin)
{
    // This database was not created, so opening it fails inside each member and the error has to
    // travel out through that member's own handler. The two origins below use different
    // separators, and both are compared exactly.
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(db_.server(), QStringLiteral("sa"),
                                                               QStringLiteral("x"),
                                                               QStringLiteral("NoExiste"));
    const vb::ErrObject a = errorOf([&] { sistema_.TieneAcceso(QStringLiteral("Caja")); });
    EXPECT_EQ(a.Source, QStringLiteral(" | clsSistema.TieneAcceso"));
    EXPECT_EQ(a.Number, vb::ErrNumber::GeneralFailure);
    const vb::ErrObject b = errorOf([&] { sistema_.GetMenuAyuda(QStringLiteral("frmUsuarios")); });
    EXPECT_EQ(b.Source, QStringLiteral(" | clsSistema | GetMenuAyuda"));
}
