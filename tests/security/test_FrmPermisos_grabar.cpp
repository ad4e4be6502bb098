// The profile editor's buttons: new profiles and their names, saves, "&Cancelar", a save after
// a failed read, a refused save while another console holds the profile, and what the next
// sign-in of a member shows.

#include "tests/security/FrmPermisosFixture.h"

#include "foundation/clsSistema.h"
#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"
#include "tests/shell/ConsoleMenuFixture.h"

#include <QProcess>

namespace {

using namespace testsecurity;

class FrmPermisosGrabarTest : public FrmPermisosFixture {
protected:
    int Perfiles() { return Scalar("SELECT count(*) FROM Perfiles").toInt(); }
};

const QStringList kNadaMenu = {"mnuArchivo-", "mnuUsuarios-", "mnuAlta-", "mnuSalir-", "mnuAyuda-"};
const QStringList kNadaUsuarios = {"ANA-", "BRUNO-", "CARLA-"};

// A new profile is saved once; saving it again after "&Editar" changes that profile.
TEST_F(FrmPermisosGrabarTest, AddSaveEditSaveKeepsOneProfileRow)
{
    FrmPermisos& w = Abrir();
    Sistema(kSis);
    const int antes = Perfiles();
    nombres << "NUEVO";
    w.cmdABM_Click(0);
    EXPECT_EQ(preguntas, QStringList{"Ingrese el Nombre de Nuevo Perfil / Nuevo Perfil / "});
    EXPECT_TRUE(EnEdicion());
    forms::ComboBox* perfiles = w.CmbData(1);
    ASSERT_EQ(perfiles->ListCount(), 3);
    EXPECT_EQ(perfiles->ListIndex(), 2);
    EXPECT_EQ(perfiles->Text(), "NUEVO");
    EXPECT_EQ(perfiles->ItemData(2), 0);
    EXPECT_EQ(FilasMenu(), kNadaMenu);
    EXPECT_EQ(FilasUsuarios(), kNadaUsuarios);
    EXPECT_EQ(Nodo(ClaveMenu("mnuArchivo"))->Image(), "Carpeta");

    DobleClic(ClaveMenu("mnuAyuda"));
    DobleClicUsuario("BRUNO");
    const QStringList arbol = Arbol();
    w.cmdABM_Click(0);
    EXPECT_FALSE(EnEdicion());
    ASSERT_EQ(Perfiles(), antes + 1);
    const int nuevo = Scalar("SELECT max(PerfilId) FROM Perfiles").toInt();
    EXPECT_EQ(perfiles->ItemData(2), nuevo);
    EXPECT_EQ(Scalar("SELECT Nombre || '|' || SistemaId FROM Perfiles WHERE PerfilId = ?", {nuevo}),
              "NUEVO|1");
    EXPECT_EQ(Grants(nuevo), (QMap<QString, QString>{{"mnuAyuda", "mnuAyuda"}}));
    EXPECT_EQ(Members(nuevo), QStringList{"BRUNO"});
    // Nothing shown on success, nothing read again.
    EXPECT_TRUE(mensajes.isEmpty() && cajas.isEmpty() && reportes.isEmpty());
    EXPECT_EQ(Arbol(), arbol);

    w.cmdABM_Click(1);
    EXPECT_TRUE(EnEdicion());
    EXPECT_EQ(Nodo(ClaveMenu("mnuAyuda"))->Image(), "CarpetaOk");
    EXPECT_EQ(Usuarios(), (QStringList{"ANA|User", "BRUNO|UserOk", "CARLA|User"}));
    DobleClic(ClaveMenu("mnuArchivo"));
    DobleClicUsuario("BRUNO");
    w.cmdABM_Click(0);
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(Perfiles(), antes + 1);
    EXPECT_EQ(perfiles->ItemData(2), nuevo);
    EXPECT_EQ(Grants(nuevo).keys(), (QStringList{"mnuArchivo", "mnuAyuda"}));
    EXPECT_TRUE(Members(nuevo).isEmpty());
    EXPECT_TRUE(reportes.isEmpty());
}

// Only an empty answer is refused; any other name is stored as typed.
TEST_F(FrmPermisosGrabarTest, NewProfileNames)
{
    for (const char* nombre : {"", "   ", " O'Neil  y  Cía ", "\"Jefes\" ; --"}) {
        SCOPED_TRACE(nombre);
        mensajes.clear();
        FrmPermisos& w = Abrir();
        Sistema(kSis);
        const QStringList arbol = Arbol(), lista = Usuarios();
        const Snapshot antes = Snap();
        const int entradas = w.CmbData(1)->ListCount();
        nombres << QString::fromUtf8(nombre);
        w.cmdABM_Click(0);
        if (!*nombre) {
            EXPECT_EQ(mensajes, QStringList{"Debe ingresar un Nombre para el nuevo Perfil"});
            EXPECT_FALSE(EnEdicion());
            EXPECT_EQ(w.CmbData(1)->ListCount(), entradas);
            EXPECT_EQ(Arbol(), arbol);
            EXPECT_EQ(Usuarios(), lista);
            EXPECT_EQ(Snap(), antes);
            continue;
        }
        ASSERT_TRUE(EnEdicion());
        EXPECT_EQ(w.CmbData(1)->Text(), QString::fromUtf8(nombre));
        w.cmdABM_Click(0);
        EXPECT_FALSE(EnEdicion());
        const long id = w.CmbData(1)->ItemData(entradas);
        EXPECT_EQ(Scalar("SELECT Nombre FROM Perfiles WHERE PerfilId = ?", {int(id)}).toString(),
                  QString::fromUtf8(nombre));
        EXPECT_TRUE(Grants(int(id)).isEmpty());
        EXPECT_TRUE(Members(int(id)).isEmpty());
        EXPECT_TRUE(mensajes.isEmpty());
    }
    EXPECT_TRUE(reportes.isEmpty());
}

// A save that fails is reported with the save's trail and leaves the window in edit mode with
// the selections; nothing is stored, and the entry stays new.
TEST_F(FrmPermisosGrabarTest, AFailedSaveStaysInEditMode)
{
    FrmPermisos& w = Abrir();
    Sistema(kSis);
    const Snapshot antes = Snap();
    nombres << QString(51, QLatin1Char('N'));  // longer than Perfiles.Nombre
    w.cmdABM_Click(0);
    DobleClic(ClaveMenu("mnuAyuda"));
    w.cmdABM_Click(0);
    ASSERT_EQ(reportes.size(), 1);
    EXPECT_EQ(reportes[0].origen, "FrmPermisos.cmdABM_Click");
    EXPECT_TRUE(reportes[0].fuente.endsWith(" | clsSistemas | .Grabar")) << reportes[0].fuente.toStdString();
    EXPECT_TRUE(EnEdicion());
    EXPECT_EQ(FilasMenu(),
              (QStringList{"mnuArchivo-", "mnuUsuarios-", "mnuAlta-", "mnuSalir-", "mnuAyuda+"}));
    EXPECT_EQ(Nodo(ClaveMenu("mnuAyuda"))->Image(), "CarpetaOk");
    EXPECT_EQ(w.CmbData(1)->ItemData(2), 0);
    EXPECT_EQ(Snap(), antes);

    // "&Cancelar" goes back to the first profile; the unsaved entry stays, still new.
    w.cmdABM_Click(1);
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(w.CmbData(1)->ListIndex(), 0);
    ASSERT_EQ(w.CmbData(1)->ListCount(), 3);
    EXPECT_EQ(w.CmbData(1)->ItemData(2), 0);
    EXPECT_EQ(Snap(), antes);
}

TEST_F(FrmPermisosGrabarTest, CancelarShowsTheFirstProfileWithoutAQuestion)
{
    const int tercero = AddPerfil("TERCERO", kSis, {"mnuSalir"}, {"CARLA"});
    const Snapshot antes = Snap();
    FrmPermisos& w = Abrir();
    Sistema(kSis);
    w.CmbData(1)->SetListIndex(2);
    ASSERT_EQ(w.CmbData(1)->ItemData(2), tercero);
    w.cmdABM_Click(1);
    EXPECT_EQ(Usuarios(), (QStringList{"ANA|User", "BRUNO|User", "CARLA|UserOk"}));
    DobleClic(ClaveMenu("mnuAyuda"));
    DobleClicUsuario("ANA");
    w.cmdABM_Click(1);
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(w.CmbData(1)->ListIndex(), 0);
    EXPECT_EQ(w.CmbData(1)->Text(), "ADMINISTRACION");
    EXPECT_EQ(FilasMenu(),
              (QStringList{"mnuArchivo+", "mnuUsuarios-", "mnuAlta+", "mnuSalir-", "mnuAyuda-"}));
    EXPECT_EQ(Usuarios(), (QStringList{"ANA|UserOk", "BRUNO|User", "CARLA|User"}));
    EXPECT_TRUE(mensajes.isEmpty() && cajas.isEmpty() && reportes.isEmpty());
    EXPECT_EQ(Snap(), antes);
}

// A system without profiles: nothing to edit, but a profile can be added to it; "&Cancelar"
// always returns to browse mode.
TEST_F(FrmPermisosGrabarTest, SystemWithoutProfiles)
{
    FrmPermisos& w = Abrir();
    Sistema(kVacio);
    w.cmdABM_Click(1);
    EXPECT_FALSE(EnEdicion());
    nombres << "PRIMERO";
    w.cmdABM_Click(0);
    ASSERT_TRUE(EnEdicion());
    EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    EXPECT_EQ(FilasUsuarios(), kNadaUsuarios);
    w.cmdABM_Click(1);
    EXPECT_FALSE(EnEdicion());
    ASSERT_EQ(w.CmbData(1)->ListCount(), 1);
    EXPECT_EQ(w.CmbData(1)->ItemData(0), 0);
    // Saved later, it is the system's first profile.
    w.cmdABM_Click(1);
    DobleClicUsuario("ANA");
    w.cmdABM_Click(0);
    const int id = int(w.CmbData(1)->ItemData(0));
    EXPECT_NE(id, 0);
    EXPECT_EQ(Scalar("SELECT SistemaId FROM Perfiles WHERE PerfilId = ?", {id}), kVacio);
    EXPECT_EQ(Members(id), QStringList{"ANA"});
    EXPECT_TRUE(reportes.isEmpty());
}

// When the chosen profile cannot be read, nothing of the profile shown before is left to be
// saved onto it.
TEST_F(FrmPermisosGrabarTest, AFailedReadThenGrabarWritesNothing)
{
    const Snapshot antes = Snap();
    FrmPermisos& w = Abrir();
    Sistema(kSis);
    w.CmbData(1)->SetListIndex(1);  // CONSULTA, with its own grants and members
    ASSERT_NE(FilasMenu(), kNadaMenu);
    Exec("ALTER TABLE Menu RENAME TO MenuX");
    w.CmbData(1)->SetListIndex(0);
    w.cmdABM_Click(1);
    EXPECT_EQ(Origenes(), (QStringList{"FrmPermisos.MostrarDatos", "FrmPermisos.MostrarDatos"}));
    EXPECT_TRUE(EnEdicion());
    EXPECT_TRUE(FilasMenu().isEmpty());
    EXPECT_TRUE(FilasUsuarios().isEmpty());
    EXPECT_TRUE(Usuarios().isEmpty());
    EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    w.cmdABM_Click(0);
    EXPECT_EQ(reportes.size(), 2);
    EXPECT_FALSE(EnEdicion());
    Exec("ALTER TABLE MenuX RENAME TO Menu");
    EXPECT_EQ(Snap(), antes);
}

// Ids past 16 bits are carried whole: systems, profiles, items.
TEST_F(FrmPermisosGrabarTest, IdsAbove32767)
{
    Exec("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (40000, 'GRANDE')");
    Exec("INSERT INTO Menu (MenuId, Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES (100000, 'mnuGrande', 'Grande', '', 40000, 1, 0)");
    Exec("INSERT INTO Perfiles (PerfilId, Nombre, SistemaId) VALUES (70000, 'ENORME', 40000)");
    FrmPermisos& w = Abrir();
    Sistema(40000);
    ASSERT_EQ(w.CmbData(1)->ItemData(0), 70000);
    ASSERT_NE(Nodo("100000ID"), nullptr);
    w.cmdABM_Click(1);
    DobleClic("100000ID");
    DobleClicUsuario("CARLA");
    w.cmdABM_Click(0);
    EXPECT_EQ(Rows(Db(),
                   "SELECT SistemaId, PerfilId, MenuId, NombreMenu FROM PerfilesMenu WHERE PerfilId = 70000"),
              QStringList{"40000|70000|100000|mnuGrande"});
    EXPECT_EQ(Members(70000), QStringList{"CARLA"});
    nombres << "OTRO GRANDE";
    w.cmdABM_Click(0);
    w.cmdABM_Click(0);
    EXPECT_EQ(w.CmbData(1)->ItemData(1), 70001);
    EXPECT_EQ(Scalar("SELECT SistemaId FROM Perfiles WHERE PerfilId = 70001"), 40000);
    EXPECT_TRUE(reportes.isEmpty());
}

// A profile made in the window grants its member exactly its items at the next sign-in, with
// both settings naming one database.
TEST_F(FrmPermisosGrabarTest, TheNextSignInShowsExactlyTheItemsGranted)
{
    ASSERT_EQ(objSistema->strBase, objSistema->strBaseSistema);
    user["JUAN"] = AddUser(QStringLiteral("JUAN"), QStringLiteral("Clave"));
    MenuModel consola;
    testshell::BuildConsoleMenu(consola);
    basUsuarios::SetMenuPrincipal(&consola);
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoSinPermiso);

    FrmPermisos& w = Abrir();
    Sistema(kSis);
    nombres << "OPERADOR";
    w.cmdABM_Click(0);
    Clic(ClaveMenu("mnuArchivo"));
    DobleClic(ClaveMenu("mnuUsuarios"));
    DobleClic(ClaveMenu("mnuSalir"));
    DobleClicUsuario("JUAN");
    w.cmdABM_Click(0);
    ASSERT_FALSE(EnEdicion());
    ASSERT_TRUE(reportes.isEmpty());

    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoOk);
    EXPECT_EQ(testshell::VisibleItems(consola), (QSet<QString>{"mnuUsuarios", "mnuSalir"}));
    basUsuarios::SetMenuPrincipal(nullptr);
}

// Another console's save of the same profile holds the database while this window saves: the
// window's save is refused whole, it stays in edit mode with its selections, the other save
// goes through untouched, and the window's next "&Grabar" stores its own changes beside the
// other console's.
TEST_F(FrmPermisosGrabarTest, ARefusedSaveKeepsTheEditorAndItsSelections)
{
    FrmPermisos& w = Abrir();
    Sistema(kSis);
    w.cmdABM_Click(1);
    Clic(ClaveMenu("mnuArchivo"));
    Clic(ClaveMenu("mnuUsuarios"));
    DobleClic(ClaveMenu("mnuAyuda"));
    DobleClic(ClaveMenu("mnuAlta"));
    DobleClicUsuario("CARLA");
    const QStringList filasMenu = FilasMenu(), filasUsuarios = FilasUsuarios(), arbol = Arbol();

    QProcess otra;
    otra.setProgram(QStringLiteral(SEG_GRABAR_CHILD));
    otra.setArguments({tmp_.path(), QStringLiteral("seguridad"), QString::number(admin),
                       QString::number(kSis), QString(), QStringLiteral("+%1").arg(menu["mnuSalir"]),
                       QStringLiteral("-%1").arg(user["ANA"]), QStringLiteral("."), QStringLiteral("pause"),
                       QStringLiteral("commit")});
    otra.start();
    ASSERT_TRUE(otra.waitForStarted(10000));
    QByteArray salida;
    while (!salida.contains("paused\n") && otra.state() == QProcess::Running) {
        otra.waitForReadyRead(200);
        salida += otra.readAllStandardOutput();
    }
    ASSERT_TRUE(salida.contains("paused\n")) << salida.toStdString();
    const Snapshot antes = Snap();

    w.cmdABM_Click(0);
    ASSERT_EQ(reportes.size(), 1);
    EXPECT_EQ(reportes[0].origen, "FrmPermisos.cmdABM_Click");
    EXPECT_TRUE(reportes[0].fuente.endsWith(" | clsSistemas | .Grabar"));
    // Busy here; a batch conflict on a server that lets both read.
    EXPECT_TRUE(reportes[0].numero == vb::ErrNumber::Timeout ||
                reportes[0].numero == vb::ErrNumber::ConcurrencyViolation)
        << reportes[0].numero;
    EXPECT_TRUE(EnEdicion());
    EXPECT_EQ(FilasMenu(), filasMenu);
    EXPECT_EQ(FilasUsuarios(), filasUsuarios);
    EXPECT_EQ(Arbol(), arbol);
    EXPECT_EQ(Snap(), antes);

    otra.write("go\n");
    ASSERT_TRUE(otra.waitForFinished(30000));
    salida += otra.readAllStandardOutput();
    EXPECT_EQ(otra.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(Grants(admin).contains("mnuSalir"));
    EXPECT_FALSE(Members(admin).contains("ANA"));

    // Saved again: the window's ticks (mnuAyuda on, mnuAlta off, CARLA in) join the other's
    // (mnuSalir on, ANA out), which the window still shows as it loaded them; rows it does
    // not list stay.
    w.cmdABM_Click(0);
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(reportes.size(), 1);
    EXPECT_EQ(Grants(admin).keys(), (QStringList{"mnuArchivo", "mnuAyuda", "mnuBaja", "mnuSalir"}));
    EXPECT_EQ(Members(admin), (QStringList{"CARLA", "DIEGO"}));
}

}  // namespace
