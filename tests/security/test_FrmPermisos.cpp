// The profile editor offscreen, driven through its handlers: what it shows of a system and
// its profiles, the lazy levels of the tree, the double-clicks, and the errors each of its
// handlers and routines reports for itself.

#include "tests/security/FrmPermisosFixture.h"

#include "platform/forms/Measures.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

using namespace testsecurity;

// Drives the real form through its handlers and compares the outcome as lists of strings, so a
// mismatch prints whole rows. A test opens a window, picks a system, acts, then reads three
// things: the widgets, the two in-memory selection recordsets and the error reports.
// `rsMenuSeleccion` and `rsUsuariosSeleccion` hold the pending grants, while the pictures in the
// tree and user list mirror them, so tests check both sides. Database snapshots taken before and
// after show that toggling or leaving alone stores nothing.
class FrmPermisosTest : public FrmPermisosFixture {};

// ADMINISTRACION in the copy's order (Nro): granted Archivo and Alta; Baja is deleted.
const QStringList kAdminMenu = {"mnuArchivo+", "mnuUsuarios-", "mnuAlta+", "mnuSalir-", "mnuAyuda-"};
// One row per user: "+" when the user belongs to the profile copy's selection, "-" when not. The
// order is that of the user list.
const QStringList kAdminUsuarios = {"ANA+", "BRUNO-", "CARLA-"};

// What the mouse sends for a double-click: a click, then the double-click.
void DobleClicDelRaton(QWidget* viewport, const QPoint& pos)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
}

// Gives the expected rows after one toggle: `Con(kAdminMenu, "mnuAyuda-", "mnuAyuda+")` changes
// only the fifth row. `filas` is taken by value, so the shared constants stay as they are. `de`
// must be present exactly, sign included, because `indexOf` gives -1 otherwise and `replace` needs
// a valid index.
QStringList Con(QStringList filas, const QString& de, const QString& a)
{
    filas.replace(filas.indexOf(de), a);
    return filas;
}

TEST_F(FrmPermisosTest, LoadsAtItsSizeShowingTheFirstSystemByName)
{
    FrmPermisos& w = Abrir();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Configuración de Permisos"));
    // Sizes are in twips, 15 to the pixel at 96 dpi. 10305 x 6750 is 687 x 450 whole pixels, so
    // these two can be compared exactly.
    EXPECT_EQ(forms::Width(&w), 10305);
    EXPECT_EQ(forms::Height(&w), 6750);
    EXPECT_EQ(w.ImgLst.Keys(),
              (QStringList{"Carpeta", "CarpetaOk", "Funcion", "FuncionOk", "User", "UserOk"}));

    // Every system, by name; the first chosen, and its first profile shown.
    forms::ComboBox* sistemas = w.CmbData(0);
    // An ASSERT, because the lines below read entries 0 to 2 by index.
    ASSERT_EQ(sistemas->ListCount(), 3);
    EXPECT_EQ((QStringList{sistemas->List(0), sistemas->List(1), sistemas->List(2)}),
              (QStringList{"OTRO", "SEGURIDAD", "VACIO"}));
    // The item data carries each system's id and must follow the name order, since the name alone
    // does not tell the handlers which system was chosen.
    EXPECT_EQ((QList<long>{sistemas->ItemData(0), sistemas->ItemData(1), sistemas->ItemData(2)}),
              (QList<long>{kOtro, kSis, kVacio}));
    EXPECT_EQ(sistemas->ListIndex(), 0);
    ASSERT_EQ(w.CmbData(1)->ListCount(), 1);
    EXPECT_EQ(w.CmbData(1)->Text(), "OTRO");
    EXPECT_EQ(w.CmbData(1)->ItemData(0), otro);
    EXPECT_EQ(Arbol(), (QStringList{"Todos|Menu|Todos|Carpeta",
                                    "  " + ClaveMenu("mnuOtro") + "|Otro|mnuOtro|CarpetaOk"}));
    EXPECT_EQ(Usuarios(), (QStringList{"ANA|UserOk", "BRUNO|User", "CARLA|User"}));
    EXPECT_EQ(w.Lst->ListItems().Count(), 0);
    EXPECT_TRUE(w.Lst->Checkboxes());
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(w.CmdABM(0)->text(), "&Agregar");
    EXPECT_EQ(w.CmdABM(1)->text(), "&Editar");
    EXPECT_TRUE(reportes.isEmpty());

    // The design's places, in twips within each control's frame (to the pixel).
    struct Lugar {
        // `texto` is compared only for labels and push buttons; in the rows for frames, combos,
        // lists and the tree it is not looked at.
        QWidget* control;
        const char* texto;
        int left, top, width, height;
    } lugares[] = {
        {w.FraData(0), "", 45, 30, 10095, 780},
        {w.LblData(0), "Sistema", 195, 345, 690, 225},
        {w.CmbData(0), "", 825, 270, 3015, 315},
        {w.LblData(1), "Perfil", 5475, 330, 465, 225},
        {w.CmbData(1), "", 5910, 285, 3015, 315},
        {w.FraData(1), "", 45, 750, 10095, 4515},
        {w.LblData(4), "Usuarios", 180, 135, 885, 225},
        {w.LstUser, "", 165, 345, 2475, 4095},
        {w.LblData(2), "Menu", 2790, 135, 690, 225},
        {w.Tree, "", 2775, 360, 4140, 4065},
        {w.LblData(3), "Categorias", 7635, 120, 885, 225},
        {w.Lst, "", 6975, 360, 3015, 4095},
        {w.fraABM, "", 45, 5190, 10095, 765},
        {w.CmdABM(0), "&Agregar", 90, 135, 1050, 555},
        {w.CmdABM(1), "&Editar", 1173, 135, 1050, 555},
        {w.CmdABM(3), "B&uscar", 2265, 135, 1050, 555},
        {w.CmdABM(8), "&Salir", 8985, 135, 1050, 555},
    };
    for (const Lugar& l : lugares) {
        SCOPED_TRACE(l.control->objectName().toStdString());
        // One pixel of slack, because some design values do not fall on a pixel: a left of 1173
        // twips is 78.2 pixels, which a widget can only hold as 78, or 1170 twips.
        EXPECT_NEAR(forms::Left(l.control), l.left, 15);
        EXPECT_NEAR(forms::Top(l.control), l.top, 15);
        EXPECT_NEAR(forms::Width(l.control), l.width, 15);
        EXPECT_NEAR(forms::Height(l.control), l.height, 15);
        if (auto* label = qobject_cast<QLabel*>(l.control)) {
            EXPECT_EQ(label->text(), l.texto);
        } else if (auto* b = qobject_cast<QPushButton*>(l.control)) {
            EXPECT_EQ(b->text(), l.texto);
        }
    }
}

TEST_F(FrmPermisosTest, ShowsTheProfileLevelByLevelEachLevelOnce)
{
    FrmPermisos& w = Abrir();
    Sistema(kSis);
    ASSERT_EQ(w.CmbData(1)->Text(), "ADMINISTRACION");
    const QString archivo = ClaveMenu("mnuArchivo"), usuarios = ClaveMenu("mnuUsuarios");
    // Only the root's direct children are there at first. Archivo has children of its own, but
    // they are not added until it is clicked.
    const QStringList primerNivel = {"Todos|Menu|Todos|Carpeta",
                                     "  " + archivo + "|Archivo|mnuArchivo|CarpetaOk",
                                     "  " + ClaveMenu("mnuAyuda") + "|Ayuda|mnuAyuda|Carpeta"};
    EXPECT_EQ(Arbol(), primerNivel);
    EXPECT_TRUE(Nodo("Todos")->Expanded());

    // The root's level was loaded with the profile, so clicking it must not add the same nodes
    // again.
    Clic("Todos");
    EXPECT_EQ(Arbol(), primerNivel);
    Clic(archivo);
    QStringList dos = primerNivel;
    // Index 2 is just after Archivo, which sits at 1 below the root. The two children take 2 and
    // 3, and Ayuda moves from 2 to 4.
    dos.insert(2, "    " + usuarios + "|Usuarios|mnuUsuarios|Carpeta");
    dos.insert(3, "    " + ClaveMenu("mnuSalir") + "|Salir|mnuSalir|Carpeta");
    EXPECT_EQ(Arbol(), dos);
    // A second click on a loaded node must leave the tree alone; adding the children again would
    // repeat their keys.
    Clic(archivo);
    EXPECT_EQ(Arbol(), dos);
    Clic(usuarios);
    // Ayuda has no children, so this click adds nothing and the expected tree grows only by the
    // child of Usuarios.
    Clic(ClaveMenu("mnuAyuda"));
    QStringList tres = dos;
    // Usuarios is at index 2, so its child goes in at 3, two spaces deeper, ahead of Salir.
    tres.insert(3, "      " + ClaveMenu("mnuAlta") + "|Alta de usuario|mnuAlta|CarpetaOk");
    EXPECT_EQ(Arbol(), tres);

    EXPECT_EQ(Usuarios(), (QStringList{"ANA|UserOk", "BRUNO|User", "CARLA|User"}));
    // `ListItems()` counts from 1, so this is the first user. The key is built from the user's id,
    // not from the name.
    EXPECT_EQ(w.LstUser->ListItems().Item(1)->Key(), Clave(user["ANA"]));
    EXPECT_EQ(FilasMenu(), kAdminMenu);
    EXPECT_EQ(FilasUsuarios(), kAdminUsuarios);
    // The copies: appended fields of the editor's own types.
    EXPECT_EQ(w.rsMenuSeleccion("menuid").Type(), ado::adCurrency);
    EXPECT_EQ(w.rsMenuSeleccion("nro").Type(), ado::adCurrency);
    EXPECT_EQ(w.rsMenuSeleccion("padre").Type(), ado::adVarChar);
    EXPECT_EQ(w.rsMenuSeleccion("padre").DefinedSize(), 100);
    EXPECT_EQ(w.rsMenuSeleccion("Seleccion").Type(), ado::adBoolean);
    EXPECT_EQ(w.rsUsuariosSeleccion("Usuarioid").Type(), ado::adCurrency);
    EXPECT_EQ(w.rsUsuariosSeleccion("nombre").DefinedSize(), 100);

    // Another profile starts again from the first level.
    w.CmbData(1)->SetListIndex(1);
    EXPECT_EQ(Arbol(),
              (QStringList{"Todos|Menu|Todos|Carpeta", "  " + archivo + "|Archivo|mnuArchivo|Carpeta",
                           "  " + ClaveMenu("mnuAyuda") + "|Ayuda|mnuAyuda|CarpetaOk"}));
    EXPECT_EQ(Usuarios(), (QStringList{"ANA|User", "BRUNO|UserOk", "CARLA|User"}));
    EXPECT_TRUE(reportes.isEmpty());
}

// A system without live items has no root; one without profiles shows nothing at all.
TEST_F(FrmPermisosTest, SystemWithoutItemsOrWithoutProfiles)
{
    // The order of the two passes matters: the first inserts a profile into the empty system and
    // the second deletes it again, so the second pass really has none.
    for (const bool conPerfil : {true, false}) {
        SCOPED_TRACE(conPerfil ? "a profile, no items" : "no profile");
        if (conPerfil)
            Exec("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('SOLO', 3)");
        else
            Exec("DELETE FROM Perfiles WHERE SistemaId = 3");
        FrmPermisos& w = Abrir();
        Sistema(kSis);
        // The tree and the function list are filled first, so that finding them empty later proves
        // they were cleared rather than never loaded.
        ASSERT_GT(w.Tree->Nodes().Count(), 0);
        w.Lst->ListItems().Add(QStringLiteral("1ID"), QStringLiteral("una función"));
        Sistema(kVacio);
        EXPECT_EQ(w.Tree->Nodes().Count(), 0);
        EXPECT_EQ(w.Lst->ListItems().Count(), 0);
        EXPECT_EQ(w.CmbData(1)->ListCount(), conPerfil ? 1 : 0);
        // With a profile every user is listed, even though none is granted; without one there is
        // nothing to grant, so the list stays empty.
        const QStringList usuarios = conPerfil ? QStringList{"ANA|User", "BRUNO|User", "CARLA|User"}
                                               : QStringList{};
        EXPECT_EQ(Usuarios(), usuarios);
        EXPECT_TRUE(reportes.isEmpty());
    }
}

TEST_F(FrmPermisosTest, DoubleClicksToggleOnlyInEditMode)
{
    // Each case gets a window of its own, so the toggles of one do not carry over to the next. One
    // double-click flips the flag and two bring it back: mnuAyuda goes "-", "+", "-" while its
    // picture goes Carpeta, CarpetaOk, Carpeta. Browsing, the same double-click changes neither.
    struct Caso {
        bool editando;
        const char* nodo;  // a menu name, or "Todos"
        int veces;
        const char* imagen;
        QStringList filas;
    } casos[] = {
        {false, "mnuAyuda", 1, "Carpeta", kAdminMenu},
        {true, "mnuAyuda", 1, "CarpetaOk", Con(kAdminMenu, "mnuAyuda-", "mnuAyuda+")},
        {true, "mnuAyuda", 2, "Carpeta", kAdminMenu},
        {true, "mnuArchivo", 1, "Carpeta", Con(kAdminMenu, "mnuArchivo+", "mnuArchivo-")},
        {true, "mnuArchivo", 2, "CarpetaOk", kAdminMenu},
        // The root stands for no item: only its picture changes.
        {true, "Todos", 1, "CarpetaOk", kAdminMenu},
        {true, "Todos", 2, "Carpeta", kAdminMenu},
    };
    // Compared again at the end: toggles alter the selection copies in memory and must not reach
    // the database, as no case saves.
    const Snapshot antes = Snap();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nodo) + " x" + std::to_string(c.veces) +
                     (c.editando ? " editing" : " browsing"));
        FrmPermisos& w = Abrir();
        Sistema(kSis);
        if (c.editando)
            w.cmdABM_Click(1);
        ASSERT_EQ(EnEdicion(), c.editando);
        // The root's key is its literal name, while an item's key has to be looked up from its
        // menu name.
        const QString clave = QLatin1String(c.nodo) == QLatin1String("Todos") ? QStringLiteral("Todos")
                                                                              : ClaveMenu(c.nodo);
        for (int i = 0; i < c.veces; ++i)
            DobleClic(clave);
        EXPECT_EQ(Nodo(clave)->Image(), c.imagen);
        EXPECT_EQ(FilasMenu(), c.filas);
        // Toggling a menu item must not touch the users' copy; the loop over the users checks the
        // reverse.
        EXPECT_EQ(FilasUsuarios(), kAdminUsuarios);
    }

    // The same check for the user list. The last case starts from a user already granted, so a
    // single double-click takes the grant away.
    struct CasoUsuario {
        bool editando;
        const char* usuario;
        int veces;
        const char* icono;
        QStringList filas;
    } usuarios[] = {
        {false, "BRUNO", 1, "User", kAdminUsuarios},
        {true, "BRUNO", 1, "UserOk", {"ANA+", "BRUNO+", "CARLA-"}},
        {true, "BRUNO", 2, "User", kAdminUsuarios},
        {true, "ANA", 1, "User", {"ANA-", "BRUNO-", "CARLA-"}},
    };
    for (const CasoUsuario& c : usuarios) {
        SCOPED_TRACE(std::string(c.usuario) + " x" + std::to_string(c.veces) +
                     (c.editando ? " editing" : " browsing"));
        FrmPermisos& w = Abrir();
        Sistema(kSis);
        if (c.editando)
            w.cmdABM_Click(1);
        for (int i = 0; i < c.veces; ++i)
            DobleClicUsuario(c.usuario);
        EXPECT_EQ(w.LstUser->ListItems().Item(Clave(user[c.usuario]))->SmallIcon(), c.icono);
        EXPECT_EQ(FilasUsuarios(), c.filas);
        EXPECT_EQ(FilasMenu(), kAdminMenu);
    }
    EXPECT_TRUE(reportes.isEmpty());
    EXPECT_EQ(Snap(), antes);
}

// With the mouse: a double-click on a node toggles it; one beside the nodes toggles nothing,
// not even the node still selected.
TEST_F(FrmPermisosTest, DoubleClickBesideTheNodesTogglesNothing)
{
    FrmPermisos& w = Abrir();
    w.show();
    // Node rectangles and mouse positions only mean something once the window is laid out and on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Sistema(kSis);
    w.cmdABM_Click(1);
    forms::TreeNode* ayuda = Nodo(ClaveMenu("mnuAyuda"));
    const QRect r = w.Tree->visualItemRect(ayuda);
    ASSERT_TRUE(r.isValid());
    DobleClicDelRaton(w.Tree->viewport(), r.center());
    EXPECT_EQ(ayuda->Image(), "CarpetaOk");
    EXPECT_EQ(FilasMenu(), Con(kAdminMenu, "mnuAyuda-", "mnuAyuda+"));

    // Three row heights below the last node shown, in the blank part of the tree. The two ASSERTs
    // that follow confirm that the point is still inside the viewport and hits no node; otherwise
    // the test would pass without testing anything.
    const QPoint debajo(r.center().x(), r.bottom() + 3 * r.height());
    ASSERT_LT(debajo.y(), w.Tree->viewport()->height());
    ASSERT_EQ(w.Tree->HitTest(debajo), nullptr);
    // The node is selected again so that a handler going by the selection instead of the pointer
    // would turn its flag back off and be caught by the checks below.
    w.Tree->SetSelectedItem(ayuda);
    DobleClicDelRaton(w.Tree->viewport(), debajo);
    EXPECT_EQ(ayuda->Image(), "CarpetaOk");
    EXPECT_EQ(FilasMenu(), Con(kAdminMenu, "mnuAyuda-", "mnuAyuda+"));
    EXPECT_TRUE(reportes.isEmpty());
}

// By keyboard, keys at the control that has the focus: Space on the selected node or user
// does what a double-click does, only in edit mode.
TEST_F(FrmPermisosTest, SpaceTogglesTheSelectedNodeOrUserAsADoubleClickDoes)
{
    FrmPermisos& w = Abrir();
    w.show();
    w.activateWindow();
    // `QApplication::focusWidget()` is null while no window of the application is active, and the
    // key events below are sent to whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Sistema(kSis);
    auto tecla = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // Focus comes first, then the selection, so that the key goes to the tree and acts on this
    // node. `elegirBruno` does the same for the user list.
    auto elegirNodo = [&](const char* nombre) {
        w.Tree->setFocus();
        w.Tree->SetSelectedItem(Nodo(ClaveMenu(nombre)));
    };
    forms::ListItem* bruno = nullptr;
    auto elegirBruno = [&] {
        w.LstUser->setFocus();
        // Looked up afresh on every call and kept in the outer variable, so the icon checks read
        // the item selected last.
        bruno = w.LstUser->ListItems().Find(Clave(user["BRUNO"]));
        w.LstUser->SetSelectedItem(bruno);
    };
    // Browsing: nothing changes.
    elegirNodo("mnuAyuda");
    tecla(Qt::Key_Space);
    elegirBruno();
    tecla(Qt::Key_Space);
    EXPECT_EQ(Nodo(ClaveMenu("mnuAyuda"))->Image(), "Carpeta");
    EXPECT_EQ(bruno->SmallIcon(), "User");
    EXPECT_EQ(FilasMenu(), kAdminMenu);
    EXPECT_EQ(FilasUsuarios(), kAdminUsuarios);

    w.cmdABM_Click(1);
    ASSERT_TRUE(EnEdicion());
    elegirNodo("mnuAyuda");
    tecla(Qt::Key_Space);
    EXPECT_EQ(Nodo(ClaveMenu("mnuAyuda"))->Image(), "CarpetaOk");
    EXPECT_EQ(FilasMenu(), Con(kAdminMenu, "mnuAyuda-", "mnuAyuda+"));
    // A second Space undoes the first, as a second double-click would.
    tecla(Qt::Key_Space);
    EXPECT_EQ(Nodo(ClaveMenu("mnuAyuda"))->Image(), "Carpeta");
    EXPECT_EQ(FilasMenu(), kAdminMenu);
    // The node an arrow reaches is the one Space ticks; the root's picture alone changes.
    tecla(Qt::Key_Home);
    ASSERT_EQ(w.Tree->SelectedItem()->Key(), "Todos");
    tecla(Qt::Key_Space);
    EXPECT_EQ(Nodo(QStringLiteral("Todos"))->Image(), "CarpetaOk");
    EXPECT_EQ(FilasMenu(), kAdminMenu);

    elegirBruno();
    tecla(Qt::Key_Space);
    EXPECT_EQ(bruno->SmallIcon(), "UserOk");
    EXPECT_EQ(FilasUsuarios(), (QStringList{"ANA+", "BRUNO+", "CARLA-"}));
    // Up moves to the first user, who was granted, so Space takes that grant away. The row toggled
    // just before has to stay granted.
    tecla(Qt::Key_Up);
    tecla(Qt::Key_Space);
    EXPECT_EQ(FilasUsuarios(), (QStringList{"ANA-", "BRUNO+", "CARLA-"}));
    EXPECT_TRUE(reportes.isEmpty());
}

// Each handler and routine reports its own failure under its own name, and the window goes
// on in the mode it was in. A flag that cannot be written leaves the picture as it was.
TEST_F(FrmPermisosTest, EachHandlerAndRoutineReportsItsOwnErrors)
{
    using Paso = std::function<void(FrmPermisos&)>;
    // A case provokes its failure in one of two ways: by renaming `tabla` away, or, where that is
    // null, by breaking something inside `accion` itself. `despues` then checks what the window
    // still shows.
    struct Caso {
        const char* origen;
        const char* tabla;  // renamed away for the case, when given
        bool alAbrir;       // before the window opens, else after it has loaded
        bool editando;      // the mode the window stays in
        Paso accion;
        Paso despues;
    } casos[] = {
        {"FrmPermisos.Form_Load", "Sistemas", true, false, [](FrmPermisos& w) { w.cmdABM_Click(0); },
         [this](FrmPermisos& w) {
             EXPECT_EQ(w.CmbData(0)->ListCount(), 0);
             EXPECT_TRUE(preguntas.isEmpty());  // no system to add a profile to
         }},
        {"FrmPermisos.cmbData_Click", "Perfiles", false, false, [this](FrmPermisos&) { Sistema(kSis); },
         [](FrmPermisos& w) { EXPECT_EQ(w.CmbData(0)->Text(), "SEGURIDAD"); }},
        {"FrmPermisos.MostrarDatos", nullptr, false, false,
         [this](FrmPermisos& w) {
             // The table is renamed here and not through `tabla`, because the system has to load
             // completely first. Only the change of profile may meet the missing table, and the
             // step puts it back itself.
             Sistema(kSis);
             Exec("ALTER TABLE Usuarios RENAME TO UsuariosX");
             w.CmbData(1)->SetListIndex(1);
             Exec("ALTER TABLE UsuariosX RENAME TO Usuarios");
         },
         [this](FrmPermisos& w) {
             // The failure leaves nothing of the previous profile on screen: both the tree and the
             // user list are empty.
             EXPECT_EQ(w.Tree->Nodes().Count(), 0);
             EXPECT_TRUE(Usuarios().isEmpty());
         }},
        {"FrmPermisos.LoadTree", nullptr, false, false,
         [this](FrmPermisos& w) {
             Sistema(kSis);
             // The first level is already built at this point, so only the loading of Archivo's
             // children meets the replaced recordset, and the node is left without any.
             w.rsMenuPerfil = sis.GetPerfiles(kSis);  // no Padre to filter on
             Clic(ClaveMenu("mnuArchivo"));
         },
         [this](FrmPermisos&) { EXPECT_EQ(Nodo(ClaveMenu("mnuArchivo"))->Children(), 0); }},
        {"FrmPermisos.Tree_DblClick", nullptr, false, true,
         [this](FrmPermisos& w) {
             Sistema(kSis);
             w.cmdABM_Click(1);
             w.rsMenuSeleccion = ado::Recordset::New();  // closed: the flag cannot be written
             DobleClic(ClaveMenu("mnuAyuda"));
         },
         [this](FrmPermisos&) { EXPECT_EQ(Nodo(ClaveMenu("mnuAyuda"))->Image(), "Carpeta"); }},
        {"FrmPermisos.LstUser_DblClick", nullptr, false, true,
         [this](FrmPermisos& w) {
             Sistema(kSis);
             w.cmdABM_Click(1);
             w.rsUsuariosSeleccion = ado::Recordset::New();
             DobleClicUsuario("BRUNO");
         },
         [this](FrmPermisos&) {
             // The icons still match the profile as loaded; a changed icon here would show a grant
             // that the copy never recorded.
             EXPECT_EQ(Usuarios(), (QStringList{"ANA|UserOk", "BRUNO|User", "CARLA|User"}));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origen);
        // Both lists keep growing over the cases, and the checks below expect exactly one report
        // and one message box per case.
        reportes.clear();
        cajas.clear();
        const QString tabla = c.tabla ? QString::fromUtf8(c.tabla) : QString();
        auto renombrar = [&](const QString& de, const QString& a) {
            Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(de, a).toUtf8().constData());
        };
        // Renamed before opening, the table is missed by the load itself; renamed after it, the
        // load succeeds and only `accion` fails.
        if (c.tabla && c.alAbrir)
            renombrar(tabla, tabla + "X");
        FrmPermisos& w = Abrir();
        if (c.tabla && !c.alAbrir)
            renombrar(tabla, tabla + "X");
        c.accion(w);
        // Restored before the checks, since a failed ASSERT leaves the function at once and would
        // skip the renaming. The next case needs the table too.
        if (c.tabla)
            renombrar(tabla + "X", tabla);
        // Equality with a one-element list also rules out a second report of the same failure from
        // the handler that called the routine.
        EXPECT_EQ(Origenes(), QStringList{c.origen});
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].contains(QString::fromUtf8(c.origen))) << cajas[0].toStdString();
        EXPECT_EQ(EnEdicion(), c.editando);
        c.despues(w);
    }
}

TEST_F(FrmPermisosTest, WithoutSystemsTheWindowStaysUsable)
{
    Exec("DELETE FROM Sistemas");
    FrmPermisos& w = Abrir();
    EXPECT_EQ(w.CmbData(0)->ListCount(), 0);
    EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    // Agregar, Editar and Buscar. With no system to work on, none of them may enter edit mode, ask
    // a question or report an error.
    for (int boton : {0, 1, 3}) {
        w.cmdABM_Click(boton);
        EXPECT_FALSE(EnEdicion()) << boton;
    }
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(reportes.isEmpty());
    EXPECT_TRUE(cajas.isEmpty() && mensajes.isEmpty());
}

// Items whose names repeat, or hold a quote: the level under a repeated name loads once,
// under the first of them; a quoted name still finds its children.
TEST_F(FrmPermisosTest, RepeatedAndQuotedParentNames)
{
    // `padre` holds the parent's name, not its id, so mnuHijo and mnuHija match both items called
    // mnuDoble.
    struct Item {
        const char* nombre;
        const char* padre;
        int nro;
    } items[] = {{"mnuDoble", "", 2},        {"mnuDoble", "", 3}, {"mnuHijo", "mnuDoble", 4},
                 {"mnuHija", "mnuDoble", 5}, {"mnu'Q", "", 6},    {"mnuComilla", "mnu'Q", 7}};
    QList<int> ids;
    for (const Item& it : items) {
        // The visible text is the name without its first three characters: "mnuDoble" gives
        // "Doble" and "mnu'Q" gives "'Q".
        Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
             " VALUES (?, ?, ?, 2, ?, 0)",
             {it.nombre, QString::fromUtf8(it.nombre).mid(3), it.padre, it.nro});
        // The newest row has the highest id. The ids are kept because a repeated name cannot tell
        // which of the two nodes is meant, so the clicks below use keys built from them.
        ids << Scalar("SELECT max(MenuId) FROM Menu").toInt();
    }
    FrmPermisos& w = Abrir();
    // The items were inserted for system 2, which has to be the one shown on opening, since the
    // test never chooses a system.
    ASSERT_EQ(w.CmbData(0)->ItemData(w.CmbData(0)->ListIndex()), kOtro);
    // The first mnuDoble receives both children. The click on the second must add nothing, as the
    // same children would arrive with keys already in the tree.
    Clic(Clave(ids[0]));
    Clic(Clave(ids[1]));
    // The parent's name goes into the search for children, and its quote must not end the text
    // early.
    Clic(Clave(ids[4]));
    EXPECT_EQ(Arbol(), (QStringList{"Todos|Menu|Todos|Carpeta",
                                    "  " + ClaveMenu("mnuOtro") + "|Otro|mnuOtro|CarpetaOk",
                                    "  " + Clave(ids[0]) + "|Doble|mnuDoble|Carpeta",
                                    "    " + Clave(ids[2]) + "|Hijo|mnuHijo|Carpeta",
                                    "    " + Clave(ids[3]) + "|Hija|mnuHija|Carpeta",
                                    "  " + Clave(ids[1]) + "|Doble|mnuDoble|Carpeta",
                                    "  " + Clave(ids[4]) + "|'Q|mnu'Q|Carpeta",
                                    "    " + Clave(ids[5]) + "|Comilla|mnuComilla|Carpeta"}));
    EXPECT_TRUE(reportes.isEmpty());
}

// "&Salir" and the close box unload without a question, also in edit mode; "B&uscar" and a
// click in the function list do nothing.
TEST_F(FrmPermisosTest, SalirUnloadsWithoutAQuestion)
{
    const Snapshot antes = Snap();
    for (const bool porBoton : {true, false}) {
        FrmPermisos& w = Abrir();
        w.show();
        Sistema(kSis);
        w.cmdABM_Click(1);
        // Leaves an unsaved change pending, the state in which a question would be most expected.
        // The snapshot at the end shows that the change is dropped, not stored.
        DobleClic(ClaveMenu("mnuAyuda"));
        w.cmdABM_Click(3);
        w.Lst_Click();
        EXPECT_TRUE(EnEdicion());
        if (porBoton)
            w.cmdABM_Click(8);
        else
            w.close();
        // Closing hides the window but leaves the object alive, so its members can still be read.
        // Unloading must have let go of the profile's three recordsets.
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.rsMenuPerfil.isNothing());
        EXPECT_TRUE(w.rsUsuariosPerfil.isNothing());
        EXPECT_TRUE(w.rsFuncionesPerfil.isNothing());
    }
    EXPECT_TRUE(cajas.isEmpty() && mensajes.isEmpty() && reportes.isEmpty());
    EXPECT_EQ(Snap(), antes);
}

// Inside the main window's workspace "&Salir" closes the window's frame, which goes with it.
TEST_F(FrmPermisosTest, SalirClosesItsSubWindow)
{
    QMdiArea area;
    // Created without a parent and never deleted here: the subwindow becomes its owner, and its
    // destruction is what the test looks for.
    auto* w = new FrmPermisos;
    // `Load()` is called directly because this window is not opened with `Abrir()`.
    w->Load();
    QMdiSubWindow* sub = area.addSubWindow(w);
    area.show();
    sub->show();
    // A QPointer turns null when its object is destroyed, so it can be asked afterwards where `w`
    // would dangle.
    QPointer<FrmPermisos> abierta(w);
    w->cmdABM_Click(8);
    // Deferred deletions wait for an event loop, and none runs in this test. Sending them by hand,
    // for all receivers, destroys the closed frame and the form in it before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(abierta.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(reportes.isEmpty());
}

}  // namespace
