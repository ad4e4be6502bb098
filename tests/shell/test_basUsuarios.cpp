/*
 * Signs users in through VrificaUsuario against a test database and a console menu, then compares
 * the returned code, the rows in Auditoria, the context held in objSistema and the visibility of
 * the menu items. The fixture creates users that differ in password, key, grants and flags,
 * registers the menu and fills objSistema with the context of an earlier sign-in. A successful
 * sign-in replaces that context and sets the menu rights, while a refused or failed one has to
 * leave both as they were. objSistema, the menu and the tables are shared by the steps of a test,
 * so the loops over cases reset what an earlier case may have changed. GrabarAuditoria is also
 * called directly, to check its row and its handling of transactions.
 */
#include "shell/basUsuarios.h"

#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/vb/ErrObject.h"
#include "shell/MenuModel.h"
#include "shell/basGeneral.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/SecurityDbFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMenuBar>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

using namespace basUsuarios;
using testsupport::AuditRow;
using testshell::BuildConsoleMenu;
using testshell::RegisteredItems;
using testshell::VisibleItems;

// Lets a QString be streamed into a GoogleTest failure message, which takes a std::string.
std::string S(const QString& s)
{
    return s.toStdString();
}

void ensureApp()
{
    testsupport::EnsureQtApp();
}

// The fields of objSistema that sign-in may change.
struct Contexto {
    // The order of the members matters: of() and signedInAs() fill the struct by position, numbers
    // first and then texts. Two texts swapped in one of those lists would still compile.
    int intSistemaId, UsuarioId, EmpresaId;
    QString Terminal, Usuario, Empresa, Direccion, Telefono, cuit, IngBrutos, Actividad;
    // Copies the values out, so a snapshot taken before a sign-in does not follow later changes to
    // objSistema.
    static Contexto of(const clsSistema& s)
    {
        return {s.intSistemaId, s.UsuarioId, s.EmpresaId, s.Terminal,  s.Usuario,  s.Empresa,
                s.Direccion,    s.Telefono,  s.cuit,      s.IngBrutos, s.Actividad};
    }
    // The defaulted operator compares member by member, so a field added to the struct is compared
    // too, once both positional lists supply it.
    bool operator==(const Contexto&) const = default;
};

class SignInTest : public testsupport::SecurityDbFixture {
protected:
    void SetUp() override
    {
        // Comes first because one of the tests builds a QMenuBar, and Qt widgets need an
        // application object to exist.
        ensureApp();
        SecurityDbFixture::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone. Without this
        // check the lines below would go on to add users to a database that was not prepared.
        if (HasFatalFailure())
            return;
        ids["ADMIN"] = AddUser("ADMIN", "Adm1n");
        ids["JUAN"] = AddUser("JUAN", "Clave");
        Grant(ids["JUAN"], {"mnuUsuarios", "mnuSegLogin"});
        // Granted only in another system.
        ids["PEDRO"] = AddUser("PEDRO", "pw-pedro");
        Grant(ids["PEDRO"], {"mnuUsuarios"}, testsupport::kOtroSistemaId);
        // DESH and DESHG are both disabled and differ in their grants. The first is refused for
        // lack of permission and leaves an audit row, the second is refused as disabled and leaves
        // none, which shows that grants are looked at before the disabled flag.
        ids["DESH"] = AddUser("DESH", "pw-desh", true);
        ids["DESHG"] = AddUser("DESHG", "pw-deshg", true);
        Grant(ids["DESHG"], {"mnuUsuarios"});
        // Has a grant, so that its refusal comes from the deletion mark and not from missing
        // rights.
        ids["BORRADO"] = AddUser("BORRADO", "pw-borrado", false, true);
        Grant(ids["BORRADO"], {"mnuUsuarios"});
        // AddUserRaw takes the password and key columns as given, which allows the Null and empty
        // combinations that SINCLAVE, VACIA and SINLLAVE stand for.
        ids["SINCLAVE"] = AddUserRaw("SINCLAVE", QVariant(), "0.5");
        ids["VACIA"] = AddUserRaw("VACIA", "", "");
        ids["SINLLAVE"] = AddUserRaw("SINLLAVE", basGeneral::FG_Encripta("pw-sinllave"), QVariant());
        // Scrambled in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated. In a single call LlaveEncripta could be read before FG_Encripta
        // had run.
        const QString anulado = basGeneral::FG_Encripta("pw-anulado");
        ids["ANULADO"] = AddUserRaw("ANULADO", anulado, basGeneral::LlaveEncripta, QVariant());
        Grant(ids["ANULADO"], {"mnuUsuarios"});
        // Stored as another program wrote it, lower-case accents and all.
        ids["Muñoz"] = AddUser("Muñoz", "pw-muñoz");
        Grant(ids["Muñoz"], {"mnuUsuarios"});

        BuildConsoleMenu(menu);
        SetMenuPrincipal(&menu);
        SetPrevious();
    }

    void TearDown() override
    {
        // The menu is a member of the fixture and dies with it, so the registered pointer has to
        // be cleared before then.
        SetMenuPrincipal(nullptr);
        SecurityDbFixture::TearDown();
    }

    // What a run signed in before left in objSistema.
    void SetPrevious()
    {
        objSistema->intSistemaId = 9;
        // Audit rows of attempts that do not get as far as an accepted name and password are
        // expected to carry this id, since it is the one objSistema still holds.
        objSistema->UsuarioId = 77;
        objSistema->Usuario = "PREVIO";
        objSistema->Terminal = "T-ANTES";
        objSistema->Empresa = "Antes SRL";
        objSistema->EmpresaId = 3;
        objSistema->Direccion = "d";
        objSistema->Telefono = "t";
        objSistema->cuit = "c";
        objSistema->IngBrutos = "i";
        objSistema->Actividad = "a";
    }

    // Builds the whole context expected after a successful sign-in. The name is the stored one,
    // not the typed one: typing "juan" must give "JUAN", and "MUÑOZ" must give "Muñoz". The
    // company values have to match the row in Parametros. A name missing from ids makes at() throw
    // instead of yielding a made-up id.
    Contexto signedInAs(const char* name) const
    {
        return {testsupport::kSistemaId,
                ids.at(name),
                7,
                basGeneral::ComputerName(),
                name,
                "La Empresa SA",
                "Calle 1",
                "4444-5555",
                "30-1-9",
                "901-2",
                "Servicios"};
    }

    // User ids by stored name, noted as the rows are inserted so that expectations need not assume
    // any numbering.
    std::map<std::string, int> ids;
    MenuModel menu;
};

// ---- results, audit rows and objSistema ---------------------------------------------------

struct Case {
    const char* label;
    // The value "-admin" is not SQL but a mark for the test loop, which then empties the
    // administrator setting.
    const char* setup;  // SQL run first, or nullptr
    const char* user;
    const char* password;
    int result;
    int accion;             // 0: no audit row
    const char* auditUser;  // whose id the row carries; nullptr: the id held before (77)
};

// Together the cases pin the order of the checks: empty name, unknown user, password, grants,
// disabled flag. SINCLAVE, for example, has no grants and still gets the wrong-password result.
// They also pin whose id is recorded: a wrong password for JUAN carries the earlier 77, while
// PEDRO, whose password is right but who lacks permission here, carries his own.
const Case kCases[] = {
    {"signed in", nullptr, "JUAN", "Clave", IngresoOk, AccionIngreso, "JUAN"},
    {"name in any case", nullptr, "juan", "Clave", IngresoOk, AccionIngreso, "JUAN"},
    {"accented name in capitals", nullptr, "MUÑOZ", "pw-muñoz", IngresoOk, AccionIngreso, "Muñoz"},
    {"accented name in small letters", nullptr, "muñoz", "pw-muñoz", IngresoOk, AccionIngreso, "Muñoz"},
    {"password with case", nullptr, "JUAN", "clave", IngresoClaveErronea, AccionIngresoFallido, nullptr},
    {"wrong password", nullptr, "JUAN", "otra", IngresoClaveErronea, AccionIngresoFallido, nullptr},
    {"no such user", nullptr, "NADIE", "pw-nadie", IngresoUsuarioInexistente, AccionIngresoFallido, nullptr},
    {"empty name", nullptr, "", "pw-vacio", IngresoSinUsuario, 0, nullptr},
    {"granted in another system only", nullptr, "PEDRO", "pw-pedro", IngresoSinPermiso, AccionIngresoFallido,
     "PEDRO"},
    {"disabled without grants", nullptr, "DESH", "pw-desh", IngresoSinPermiso, AccionIngresoFallido, "DESH"},
    {"disabled with grants", nullptr, "DESHG", "pw-deshg", IngresoUsuarioDeshabilitado, 0, nullptr},
    {"Null Deshabilitado is enabled", nullptr, "ANULADO", "pw-anulado", IngresoOk, AccionIngreso, "ANULADO"},
    {"logically deleted", nullptr, "BORRADO", "pw-borrado", IngresoUsuarioInexistente, AccionIngresoFallido,
     nullptr},
    {"Null password, empty typed", nullptr, "SINCLAVE", "", IngresoClaveErronea, AccionIngresoFallido,
     nullptr},
    {"Null password", nullptr, "SINCLAVE", "pw-x", IngresoClaveErronea, AccionIngresoFallido, nullptr},
    {"empty password and key, empty typed", nullptr, "VACIA", "", IngresoClaveErronea, AccionIngresoFallido,
     nullptr},
    {"Null key", nullptr, "SINLLAVE", "pw-sinllave", IngresoClaveErronea, AccionIngresoFallido, nullptr},
    {"administrator without grants", nullptr, "admin", "Adm1n", IngresoOk, AccionIngreso, "ADMIN"},
    {"administrator, wrong password", nullptr, "ADMIN", "adm1n", IngresoClaveErronea, AccionIngresoFallido,
     nullptr},
    {"disabled administrator", "UPDATE Usuarios SET Deshabilitado = 1 WHERE Nombre = 'ADMIN'", "ADMIN",
     "Adm1n", IngresoUsuarioDeshabilitado, 0, nullptr},
    {"administrator with Null Deshabilitado",
     "UPDATE Usuarios SET Deshabilitado = NULL WHERE Nombre = 'ADMIN'", "ADMIN", "Adm1n", IngresoOk,
     AccionIngreso, "ADMIN"},
    {"no administrator while the setting is empty", "-admin", "ADMIN", "Adm1n", IngresoSinPermiso,
     AccionIngresoFallido, "ADMIN"},
};

TEST_F(SignInTest, ResultsAuditRowsAndContext)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        // Each case on the database as SetUp left it.
        Exec("DELETE FROM Auditoria");
        // Undoes the cases that disable ADMIN or set the flag to Null. The next line does the same
        // for the case that empties the setting.
        Exec("UPDATE Usuarios SET Deshabilitado = 0 WHERE Nombre = 'ADMIN'");
        SetAdministrador("ADMIN");
        SetPrevious();
        // Wrapping the pointer in QByteArray compares the characters; two const char pointers
        // would compare as addresses. The test for null comes first because most cases have no
        // setup.
        if (c.setup && QByteArray(c.setup) == "-admin")
            SetAdministrador("");
        else if (c.setup)
            Exec(c.setup);
        for (WindowControl* w : menu.Controls())
            w->SetVisible(true);
        // One item starts hidden so that a refused sign-in which showed everything again would be
        // noticed. With all items visible, such a step would leave no trace.
        menu.Find("mnuAyuda")->SetVisible(false);
        const QSet<QString> menuBefore = VisibleItems(menu);
        const Contexto before = Contexto::of(*objSistema);

        // Stored dates have whole seconds, so the lower bound is moved back by one. An attempt at
        // 10:00:05.700 is stored as 10:00:05, which would otherwise lie before its own start.
        const QDateTime t0 = QDateTime::currentDateTime().addSecs(-1);
        const int result = VrificaUsuario(c.user, c.password);
        EXPECT_EQ(result, c.result);

        const QList<AuditRow> rows = AuditRows();
        EXPECT_EQ(rows.size(), c.accion == 0 ? 0 : 1);
        // The count is checked above without ending the test, so this guard keeps rows[0] from
        // being read when the list is empty, and the remaining cases still run.
        if (c.accion != 0 && rows.size() == 1) {
            const AuditRow& r = rows[0];
            EXPECT_EQ(r.accionId.toInt(), c.accion);
            EXPECT_EQ(r.sistemaId.toInt(), testsupport::kSistemaId);
            EXPECT_EQ(r.usuarioId.toInt(), c.auditUser ? ids.at(c.auditUser) : 77);
            EXPECT_EQ(r.terminal.toString(), basGeneral::ComputerName());
            // A refused attempt records the name as typed, in the typed case. A successful one
            // records an empty text, the user being known from the id.
            EXPECT_EQ(r.valor1.toString(), c.accion == AccionIngreso ? QString() : QString(c.user));
            // Checked apart from the text because a Null variant also turns into an empty string
            // and would pass the comparison above.
            EXPECT_FALSE(r.valor1.isNull());
            EXPECT_FALSE(r.valor2.isNull());
            EXPECT_EQ(r.valor2.toString(), "");
            // Typed date-time, to the second.
            EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)")
                            .match(r.fecha.toString())
                            .hasMatch())
                << S(r.fecha.toString());
            const QDateTime fecha = QDateTime::fromString(r.fecha.toString(), "yyyy-MM-dd HH:mm:ss");
            EXPECT_GE(fecha, t0);
            EXPECT_LE(fecha, QDateTime::currentDateTime().addSecs(1));
            // Every string contains the empty string, so cases with an empty password have to be
            // left out of this search.
            if (QString(c.password).size() > 0) {
                for (const QVariant& v : {r.valor1, r.valor2, r.terminal})
                    EXPECT_FALSE(v.toString().contains(c.password));
            }
        }

        if (c.result == IngresoOk) {
            EXPECT_TRUE(Contexto::of(*objSistema) == signedInAs(c.auditUser));
        } else {
            EXPECT_TRUE(Contexto::of(*objSistema) == before);
            EXPECT_EQ(VisibleItems(menu), menuBefore);
        }
    }
}

TEST_F(SignInTest, EmptyNameRunsNoQuery)
{
    // Points the security database at a name the fixture did not set up. Getting the plain result
    // code, and no exception, shows that the empty name was refused before any lookup.
    objSistema->strBaseSistema = "noexiste";
    EXPECT_EQ(VrificaUsuario("", "x"), IngresoSinUsuario);
}

TEST_F(SignInTest, ANameGivenAgainAfterADeleteFindsTheLiveUser)
{
    const int nuevo = AddUser("BORRADO", "nueva");
    Grant(nuevo, {"mnuUsuarios"});
    // The row marked as deleted still has this password, but the name now leads to the new row.
    // The answer is therefore a wrong password, neither a sign-in nor an unknown user.
    EXPECT_EQ(VrificaUsuario("BORRADO", "pw-borrado"), IngresoClaveErronea);
    EXPECT_EQ(VrificaUsuario("borrado", "nueva"), IngresoOk);
    EXPECT_EQ(objSistema->UsuarioId, nuevo);
}

TEST_F(SignInTest, MissingSystemRowIsRefusedWithItsMessage)
{
    objSistema->StrSistema = "NOREGISTRADO";
    const Contexto before = Contexto::of(*objSistema);
    try {
        VrificaUsuario("JUAN", "Clave");
        FAIL() << "the sign-in should fail";
    } catch (const vb::ErrObject& e) {
        // This error is raised with its own number and source. The source is compared whole, so no
        // trail of function names may be added to it, unlike the failures in the next test.
        EXPECT_EQ(e.Number, 1);
        EXPECT_EQ(e.Source, "Sistema");
        EXPECT_EQ(e.Description, "El sistema no esta dado de alta en la Base de Sistemas");
    }
    EXPECT_TRUE(Contexto::of(*objSistema) == before);
    EXPECT_TRUE(AuditRows().isEmpty());
}

// Failures keep number and description, collect the trail, and change nothing.
TEST_F(SignInTest, FailuresAreReraisedAndLeaveEverythingAsItWas)
{
    struct Failure {
        const char* label;
        const char* sql;
        // Functions add their names to Source as the error passes through them, innermost first. A
        // failed audit insert therefore shows GrabarAuditoria before VrificaUsuario.
        const char* trailEnd;
    };
    // The order matters: the end of the loop restores Parametros but not Auditoria, so the case
    // that drops the audit table has to be the last.
    const Failure failures[] = {
        {"no company row", "DELETE FROM Parametros", " | basUsuarios.VrificaUsuario"},
        {"audit table missing", "DROP TABLE Auditoria",
         " | basUsuarios.GrabarAuditoria | basUsuarios.VrificaUsuario"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.label);
        Exec(f.sql);
        for (WindowControl* w : menu.Controls())
            w->SetVisible(true);
        menu.Find("mnuAyuda")->SetVisible(false);
        const QSet<QString> menuBefore = VisibleItems(menu);
        const Contexto before = Contexto::of(*objSistema);
        try {
            VrificaUsuario("JUAN", "Clave");
            ADD_FAILURE() << "the sign-in should fail";
        } catch (const vb::ErrObject& e) {
            // Number 1 belongs to the unregistered system; these failures must keep the number
            // they were raised with.
            EXPECT_NE(e.Number, 1);
            EXPECT_TRUE(e.Source.endsWith(f.trailEnd)) << S(e.Source);
            EXPECT_FALSE(e.Description.contains("Clave"));
            EXPECT_FALSE(e.Source.contains("Clave"));
        }
        EXPECT_TRUE(Contexto::of(*objSistema) == before);
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        // No menu right changes, not even when only the audit row failed.
        EXPECT_EQ(VisibleItems(menu), menuBefore);
        // Next case on a sound database again.
        Exec("DELETE FROM Parametros");
        // The delete just before keeps the table at one row even when the case did not touch it.
        // The values are the ones signedInAs() expects.
        Exec("INSERT INTO Parametros (EmpresaId, Empresa, Direccion, Telefono, cuit, IngBrutos,"
             " Actividad) VALUES (7, 'La Empresa SA', 'Calle 1', '4444-5555', '30-1-9',"
             " '901-2', 'Servicios')");
    }
}

// A company text stored as Null reads as "": it stops nobody's sign-in.
TEST_F(SignInTest, NullCompanyTextsReadAsEmpty)
{
    Exec("UPDATE Parametros SET Empresa = NULL, Direccion = NULL, Telefono = NULL, cuit = NULL,"
         " IngBrutos = NULL, Actividad = NULL");
    ASSERT_EQ(VrificaUsuario("JUAN", "Clave"), IngresoOk);
    for (const QString* campo : {&objSistema->Empresa, &objSistema->Direccion, &objSistema->Telefono,
                                 &objSistema->cuit, &objSistema->IngBrutos, &objSistema->Actividad}) {
        EXPECT_TRUE(campo->isEmpty());
        // isEmpty() is also true for a null QString, so this second check is what tells "" from a
        // text that was left null.
        EXPECT_FALSE(campo->isNull());
    }
    EXPECT_EQ(objSistema->EmpresaId, 7);
    EXPECT_EQ(objSistema->Usuario, "JUAN");
}

// A name too long for the audit column, or holding a character that hides or turns text
// around, is an unknown user: it reaches no statement (the user and company tables are gone
// here, which any query of them would report) and its audit row shows it cut, with "?".
TEST_F(SignInTest, HostileNamesAreUnknownBeforeAnyQuery)
{
    const QString largo = QString(300, QLatin1Char('A'));
    const char32_t cara = 0x1F600;  // one character, two UTF-16 units
    const QString pareja = QStringLiteral("JUAN") + QString::fromUcs4(&cara, 1);
    // Lengths count characters, not UTF-16 units. In the case with the pair, 254 letters and one
    // pair make 255 characters, so the cut drops the final "C" and keeps 256 units. In the last
    // case the override becomes "?" and takes one place, which leaves room for 254 of the 300
    // letters.
    const struct {
        const char* label;
        QString name;
        QString audited;
    } cases[] = {
        {"NUL", QStringLiteral("JU") + QChar(0) + QStringLiteral("AN"), "JU?AN"},
        {"right-to-left override", QChar(0x202E) + QStringLiteral("NAUJ"), "?NAUJ"},
        {"zero-width space", QStringLiteral("JU") + QChar(0x200B) + QStringLiteral("AN"), "JU?AN"},
        {"tab and line separator", QStringLiteral("JU\tA") + QChar(0x2028) + QStringLiteral("N"), "JU?A?N"},
        {"half a surrogate pair", QStringLiteral("JUAN") + QChar(0xD83D), "JUAN?"},
        {"too long", largo, largo.left(255)},
        {"too long, cut never inside a pair",
         QString(254, QLatin1Char('B')) + pareja.right(2) + QStringLiteral("C"),
         QString(254, QLatin1Char('B')) + pareja.right(2)},
        {"too long with a control", QChar(0x202E) + largo, QStringLiteral("?") + largo.left(254)},
    };
    Exec("DROP TABLE Usuarios");
    Exec("DROP TABLE Parametros");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Exec("DELETE FROM Auditoria");
        const Contexto before = Contexto::of(*objSistema);
        const QSet<QString> menuBefore = VisibleItems(menu);
        EXPECT_EQ(VrificaUsuario(c.name, "x"), IngresoUsuarioInexistente);
        const QList<AuditRow> rows = AuditRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].accionId.toInt(), AccionIngresoFallido);
        EXPECT_EQ(rows[0].sistemaId.toInt(), testsupport::kSistemaId);
        EXPECT_EQ(rows[0].usuarioId.toInt(), 77);
        EXPECT_EQ(rows[0].valor1.toString(), c.audited);
        EXPECT_TRUE(Contexto::of(*objSistema) == before);
        EXPECT_EQ(VisibleItems(menu), menuBefore);
    }
    // A name as long as the column, or with a character outside the basic plane, is looked up.
    for (const QString& nombre : {QString(255, QLatin1Char('A')), pareja}) {
        // The counterpart of the cases above: these two names are accepted for lookup, and the
        // error from the dropped tables is the proof that a query was tried.
        try {
            VrificaUsuario(nombre, "x");
            ADD_FAILURE() << "the lookup should fail on the missing tables";
        } catch (const vb::ErrObject& e) {
            EXPECT_TRUE(e.Source.endsWith(" | basUsuarios.VrificaUsuario")) << S(e.Source);
        }
    }
}

// ---- the audit writer ---------------------------------------------------------------------

TEST_F(SignInTest, AuditRowCarriesTheContextAndATypedDate)
{
    // These values differ from those of SetUp, so a row that carries them must have read
    // objSistema at the moment of the call.
    objSistema->intSistemaId = 4;
    objSistema->UsuarioId = 12;
    objSistema->Terminal = "PC-07";
    GrabarAuditoria(AccionCambioClave, "uno", "dos");

    const QList<AuditRow> rows = AuditRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].sistemaId.toInt(), 4);
    EXPECT_EQ(rows[0].usuarioId.toInt(), 12);
    EXPECT_EQ(rows[0].terminal.toString(), "PC-07");
    EXPECT_EQ(rows[0].accionId.toInt(), AccionCambioClave);
    EXPECT_EQ(rows[0].valor1.toString(), "uno");
    EXPECT_EQ(rows[0].valor2.toString(), "dos");
    EXPECT_EQ(rows[0].fechaTipo, "text");

    // Texts are kept to the column, controls shown as "?".
    GrabarAuditoria(AccionCambioClave, QString(400, QLatin1Char('x')), QStringLiteral("a\rb"));
    EXPECT_EQ(AuditRows().last().valor1.toString(), QString(255, QLatin1Char('x')));
    EXPECT_EQ(AuditRows().last().valor2.toString(), "a?b");
    EXPECT_FALSE(basConexiones::TransaccionAbierta());

    // Read back through the data layer it is a date, not a text.
    ado::Recordset rs = basConexiones::GetRs("SELECT Fecha FROM Auditoria", false, "seguridad");
    ASSERT_FALSE(rs.EOF());
    // The column is stored as text, as checked above, so the date type seen here comes from the
    // data layer's conversion when reading.
    EXPECT_TRUE(rs("Fecha").Value().isDate());
}

TEST_F(SignInTest, AuditFailureRollsBackOnlyItsOwnTransaction)
{
    // Another transaction is open: the audit refuses and leaves it alone.
    basConexiones::BeginT("seguridad");
    try {
        GrabarAuditoria(AccionIngreso, "", "");
        ADD_FAILURE() << "BeginT should refuse a second transaction";
    } catch (const vb::ErrObject& e) {
        EXPECT_TRUE(e.Source.endsWith(" | basUsuarios.GrabarAuditoria")) << S(e.Source);
    }
    // GrabarAuditoria failed while starting its transaction, so it had none to undo. A rollback at
    // that point would have thrown away the caller's work.
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    // Ends the transaction opened by the test; while it stayed open, the second half would fail at
    // BeginT again and never reach the insert.
    basConexiones::RoolbackT();

    // Its own transaction is rolled back when the insert fails.
    Exec("DROP TABLE Auditoria");
    try {
        GrabarAuditoria(AccionIngreso, "", "");
        ADD_FAILURE() << "the insert should fail";
    } catch (const vb::ErrObject& e) {
        EXPECT_TRUE(e.Source.endsWith(" | basUsuarios.GrabarAuditoria")) << S(e.Source);
    }
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
}

// ---- menu rights --------------------------------------------------------------------------

TEST_F(SignInTest, AdministratorSeesEverythingUpToTheClosingMark)
{
    Grant(ids["ADMIN"], {"mnuUsuarios"});  // profiles do not matter for the administrator
    // The first two items lie before the closing mark and must be shown again by the sign-in.
    // mnuopcion is the mark itself and has to stay hidden.
    menu.Find("mnuTablas")->SetVisible(false);
    menu.Find("mnuEscWord")->SetVisible(false);
    menu.Find("mnuopcion")->SetVisible(false);

    ASSERT_EQ(VrificaUsuario("ADMIN", "Adm1n"), IngresoOk);
    const QStringList registered = RegisteredItems();
    QSet<QString> expected(registered.cbegin(), registered.cend());
    expected.insert("mnuopciones");  // kept its visibility, as did mnuopcion
    EXPECT_EQ(VisibleItems(menu), expected);
}

TEST_F(SignInTest, UserSeesExactlyTheGrantedItems)
{
    ASSERT_EQ(VrificaUsuario("JUAN", "Clave"), IngresoOk);
    // The headers are not granted, so they are hidden too; so are the closing mark and its item.
    EXPECT_EQ(VisibleItems(menu), (QSet<QString>{"mnuUsuarios", "mnuSegLogin"}));
    // These controls of the window are not menu items, so setting the rights must leave them
    // visible although nobody was granted them.
    for (const char* name : {"dlg", "StatusBar", "Skn"})
        EXPECT_TRUE(menu.Find(name)->Visible());

    // A granted separator shows, another does not; a granted header shows.
    const int maria = AddUser("MARIA", "pw-maria");
    Grant(maria, {"mnuSistema", "mnuSalir", "mnuLinea8"});
    Grant(maria, {"mnuSalir"});  // granted twice through two profiles
    ASSERT_EQ(VrificaUsuario("MARIA", "pw-maria"), IngresoOk);
    EXPECT_EQ(VisibleItems(menu), (QSet<QString>{"mnuSistema", "mnuSalir", "mnuLinea8"}));
}

// An item the window will not hide takes the last menu or submenu header met down with it.
TEST_F(SignInTest, ItemThatCannotBeHiddenHidesItsHeader)
{
    const int maria = AddUser("MARIA", "pw-maria");
    Grant(maria, {"mnuEscritorio", "mnuEscOficina", "mnuEscExcel", "mnuAyuda"});
    // Pairs the item that refuses to be hidden with the items visible afterwards; a null item
    // means that none refuses.
    struct Refusal {
        const char* item;
        QSet<QString> visible;
    };
    const QSet<QString> all = {"mnuEscritorio", "mnuEscOficina", "mnuEscExcel", "mnuAyuda"};
    // When mnuEscWord refuses, it stays visible and its submenu header mnuEscOficina goes down
    // although it was granted. mnuEscExcel, in the same submenu, keeps its own visible state,
    // because hiding a header does not change the flags of its items. mnuEscCorreo takes down
    // mnuEscritorio in the same way, and mnuContenido takes down mnuAyuda.
    const Refusal refusals[] = {
        {nullptr, all},
        {"mnuEscWord", {"mnuEscritorio", "mnuEscWord", "mnuEscExcel", "mnuAyuda"}},
        // A level-0 item after a submenu falls back to the submenu's header.
        {"mnuAgenda", {"mnuEscritorio", "mnuEscExcel", "mnuAgenda", "mnuAyuda"}},
        {"mnuEscCorreo", {"mnuEscCorreo", "mnuEscOficina", "mnuEscExcel", "mnuAyuda"}},
        {"mnuContenido", {"mnuEscritorio", "mnuEscOficina", "mnuEscExcel", "mnuContenido"}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.item ? r.item : "none");
        // Sets the refusal on every control, not just the chosen one, so the item of the previous
        // case can be hidden again.
        for (WindowControl* c : menu.Controls())
            c->SetRefusesHide(r.item && c->Name() == r.item);
        ASSERT_EQ(VrificaUsuario("MARIA", "pw-maria"), IngresoOk);
        EXPECT_EQ(VisibleItems(menu), r.visible);
    }

    // A header that refuses too: the failure is passed over and the walk goes on.
    menu.Find("mnuTablas")->SetRefusesHide(true);
    // mnuContenido still refuses from the last case of the loop, so single items are checked here
    // instead of the whole visible set.
    ASSERT_EQ(VrificaUsuario("MARIA", "pw-maria"), IngresoOk);
    EXPECT_TRUE(menu.Find("mnuTablas")->Visible());
    EXPECT_FALSE(menu.Find("mnuUsuarios")->Visible());
    EXPECT_FALSE(menu.Find("mnuAcercaDe")->Visible());
}

TEST_F(SignInTest, SigningInAgainStartsFromEverythingShown)
{
    ASSERT_EQ(VrificaUsuario("JUAN", "Clave"), IngresoOk);
    ASSERT_EQ(VrificaUsuario("ADMIN", "Adm1n"), IngresoOk);
    const QStringList registered = RegisteredItems();
    // mnuopciones is not added here, unlike in the test that starts with the administrator: JUAN's
    // sign-in hid it, and the administrator's does not reach past the closing mark to show it
    // again.
    QSet<QString> expected(registered.cbegin(), registered.cend());
    EXPECT_EQ(VisibleItems(menu), expected);  // mnuopcion stays hidden from JUAN's sign-in
    EXPECT_EQ(objSistema->Usuario, "ADMIN");

    const int maria = AddUser("MARIA", "pw-maria");
    Grant(maria, {"mnuTablas", "mnuSistemas"});
    ASSERT_EQ(VrificaUsuario("MARIA", "pw-maria"), IngresoOk);
    EXPECT_EQ(VisibleItems(menu), (QSet<QString>{"mnuTablas", "mnuSistemas"}));

    // A refused attempt changes neither the menu nor the signed-in user.
    EXPECT_EQ(VrificaUsuario("JUAN", "mal"), IngresoClaveErronea);
    EXPECT_EQ(VisibleItems(menu), (QSet<QString>{"mnuTablas", "mnuSistemas"}));
    EXPECT_EQ(objSistema->Usuario, "MARIA");
    // The failed attempt used JUAN's name, but the row carries the id of MARIA, who was still
    // signed in.
    EXPECT_EQ(AuditRows().last().usuarioId.toInt(), maria);
}

TEST_F(SignInTest, BoundActionsOfHiddenItemsAreDisabled)
{
    QMenuBar bar;
    menu.BuildMenuBar(&bar);
    ASSERT_EQ(VrificaUsuario("JUAN", "Clave"), IngresoOk);
    // The pointer is kept across both sign-ins, so the checks below also show that the existing
    // action is updated and not replaced by a new one.
    QAction* usuarios = menu.Action("mnuUsuarios");
    EXPECT_TRUE(usuarios->isVisible());
    // A grant on the item alone is not enough: JUAN may see mnuUsuarios but has no right to the
    // header above it, so the action cannot be triggered.
    EXPECT_FALSE(usuarios->isEnabled());  // its menu is hidden
    EXPECT_FALSE(menu.Action("mnuTablas")->isVisible());
    EXPECT_FALSE(menu.Action("mnuSalir")->isEnabled());

    ASSERT_EQ(VrificaUsuario("ADMIN", "Adm1n"), IngresoOk);
    EXPECT_TRUE(usuarios->isEnabled());
    EXPECT_TRUE(menu.Action("mnuSalir")->isEnabled());
    EXPECT_TRUE(menu.Action("mnuTablas")->isVisible());
}

TEST_F(SignInTest, WithoutARegisteredMenuNoRightsAreSet)
{
    SetMenuPrincipal(nullptr);
    // One item hidden and one visible without a grant cover both directions: mnuAyuda would
    // reappear if everything were shown first, and mnuTablas would vanish if JUAN's rights were
    // applied.
    menu.Find("mnuAyuda")->SetVisible(false);
    EXPECT_EQ(VrificaUsuario("JUAN", "Clave"), IngresoOk);
    EXPECT_FALSE(menu.Find("mnuAyuda")->Visible());
    EXPECT_TRUE(menu.Find("mnuTablas")->Visible());
    EXPECT_EQ(objSistema->Usuario, "JUAN");
}

}  // namespace
