#include "shell/MDIMenu.h"

#include "foundation/basGeneral.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/os/Paths.h"
#include "platform/skin/Skn.h"
#include "shell/MainMenuItems.h"
#include "shell/basUsuarios.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/support/SeamsFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace {

class MainWindowTest : public testsupport::SeamsFixture {
protected:
    // Writes the file into the test's temporary folder and gives back its full path. The QFile
    // closes as it goes out of scope, so the content is on disk before the caller uses the path.
    QString Skin(const char* nombre, const QByteArray& contenido)
    {
        const QString ruta = tmp_.path() + QLatin1Char('/') + QString::fromUtf8(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    // Reads a setting back from the "Rutas" section, the one in which these tests store skin and
    // program paths.
    QString Ajuste(const char* clave)
    {
        return basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QString::fromUtf8(clave));
    }
};

TEST_F(MainWindowTest, LoadRegistersTheWindowAndSignsInBeforeItIsShown)
{
    // Starts as true so that the check below also fails if the sign-in never runs and nothing sets
    // it.
    bool visible = true;
    // Runs while the window is still loading. Instance() must already give the window at this
    // point, or the call would go through a null pointer.
    ingreso = [&](frmSplash& d) {
        visible = MDIMenu::Instance()->isVisible();
        Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
    };
    MDIMenu& w = Abrir();
    EXPECT_EQ(ingresosMostrados, 1);
    EXPECT_FALSE(visible);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Revizod er Uvozadoza"));
    EXPECT_EQ(MDIMenu::Instance(), &w);
    EXPECT_EQ(forms::MainWindow(), &w);
    EXPECT_EQ(forms::MainMdiArea(), w.Workspace());
    EXPECT_EQ(basUsuarios::MenuPrincipal(), &w.Menu());
    EXPECT_EQ(skin::MainSkin(), w.Skn());
    EXPECT_EQ(w.StatusPanel(3), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(w.StatusPanel(4).isEmpty());

    // The controls in window order: three non-menu controls, then the 34 menu items.
    const QList<WindowControl*> c = w.Menu().Controls();
    // 3 controls plus 34 menu items make 37; the loop below therefore finds menu item i at
    // position 3 + i.
    ASSERT_EQ(c.size(), 37);
    EXPECT_EQ(c[0]->Name(), QStringLiteral("dlg"));
    EXPECT_EQ(c[1]->Name(), QStringLiteral("StatusBar"));
    EXPECT_EQ(c[2]->Name(), QStringLiteral("Skn"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(c[i]->IsMenuItem());
    ASSERT_EQ(std::size(MainMenuItems), 34u);
    for (size_t i = 0; i < std::size(MainMenuItems); ++i) {
        const WindowControl* m = c[3 + int(i)];
        SCOPED_TRACE(MainMenuItems[i].name);
        EXPECT_TRUE(m->IsMenuItem());
        EXPECT_EQ(m->Name(), QString::fromUtf8(MainMenuItems[i].name));
        EXPECT_EQ(m->Caption(), QString::fromUtf8(MainMenuItems[i].caption));
        EXPECT_EQ(m->HelpContextID(), MainMenuItems[i].level);
        EXPECT_EQ(m->Parent(), QString::fromUtf8(MainMenuItems[i].parent));
        EXPECT_EQ(m->Index(), MainMenuItems[i].index);
        // Every item has its action in the menu bar, named after it.
        ASSERT_TRUE(w.Menu().Action(m->Name(), m->Index()));
    }
    // What the window shows the user, spelled out.
    const struct {
        const char* nombre;
        const char* titulo;
        int nivel;
        const char* padre;
    } vistos[] = {
        {"mnuAccesos", "Accesos", 1, ""},
        {"mnuPermisos", "&Configuración de Permisos", 0, "mnuAccesos"},
        {"mnuArbol", "Menu Arbol", 0, "mnuTablas"},
        {"mnuLinea8", "-", 0, "mnuSistema"},
        {"mnuEscOficina", "&Oficina", 2, "mnuEscritorio"},
        {"mnuEscExcel", "&Microsoft Excel", 11, "mnuEscOficina"},
        {"mnuAgenda", "&Agenda", 0, "mnuEscritorio"},
        {"mnuAcercaDe", "Acerca de Zeruvav Uzazovori", 0, "mnuAyuda"},
        {"mnuopcion", "", 1, ""},
    };
    for (const auto& v : vistos) {
        SCOPED_TRACE(v.nombre);
        const WindowControl* m = w.Menu().Find(QString::fromUtf8(v.nombre));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Caption(), QString::fromUtf8(v.titulo));
        EXPECT_EQ(m->HelpContextID(), v.nivel);
        EXPECT_EQ(m->Parent(), QString::fromUtf8(v.padre));
    }
    // mnuopciones is the element with index 0 of a control array, so its index is checked along
    // with its name.
    EXPECT_EQ(c.last()->Name(), QStringLiteral("mnuopciones"));
    EXPECT_EQ(c.last()->Index(), 0);
    EXPECT_EQ(c.last()->Parent(), QStringLiteral("mnuopcion"));

    // Shows the window that exists instead of creating a second one, which would have asked for
    // another sign-in.
    MDIMenu::ShowMaximised();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ingresosMostrados, 1);  // the window already existed

    // Destroys the window, and w and c with it. Whatever it registered on loading must be
    // withdrawn by then, or other code would keep pointers to a dead window.
    ventana.reset();
    EXPECT_EQ(MDIMenu::Instance(), nullptr);
    EXPECT_EQ(forms::MainWindow(), nullptr);
    EXPECT_EQ(basUsuarios::MenuPrincipal(), nullptr);
    EXPECT_EQ(skin::MainSkin(), nullptr);
}

TEST_F(MainWindowTest, HarvestModeOpensNoDialogAndIsNeverShown)
{
    // Built directly, not through Abrir, because true selects the mode used for a harvest. In this
    // mode both ways of showing the window must have no effect.
    MDIMenu w(true);
    EXPECT_EQ(ingresosMostrados, 0);
    w.show();
    w.showMaximized();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, StoredSkinIsLoadedAndAMissingOneDoesNotStopTheSignIn)
{
    // A skin file has "SegSkin 1" as its first line, then its name, then style sheet rules.
    const QString buena = Skin("buena.skn", "SegSkin 1\nNombre: Prueba\nQMdiArea { background: #102030; }\n");
    basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Skin"), buena);
    {
        MDIMenu& w = Abrir();
        EXPECT_TRUE(w.Skn()->Loaded());
        EXPECT_EQ(w.Skn()->Nombre(), QStringLiteral("Prueba"));
        EXPECT_TRUE(cajas.isEmpty());
        // The first window has to go before Abrir makes the second, which is the one that meets
        // the missing skin file.
        ventana.reset();
    }
    basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Skin"),
                                tmp_.path() + QStringLiteral("/no-existe.skn"));
    // Back to zero, so that the 1 expected at the end can only come from the second window.
    ingresosMostrados = 0;
    MDIMenu& w = Abrir();
    EXPECT_FALSE(w.Skn()->Loaded());
    // The missing file is reported once with the name of the load handler, and loading then goes
    // on to the sign-in.
    ASSERT_EQ(Textos(false).size(), 1);
    EXPECT_TRUE(Textos(false)[0].contains(QStringLiteral("MdiMenu.MDIForm_Load")));
    EXPECT_EQ(ingresosMostrados, 1);
}

TEST_F(MainWindowTest, ClosingAsksAndNoKeepsTheWindow)
{
    MDIMenu& w = Abrir();
    w.show();
    // The answer 7 keeps the window open; the answer 6 further down lets it close.
    respuestas = {7};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Textos(true), QStringList{QStringLiteral("Desea Salir del Sistema?")});

    // "Salir" asks the same question.
    w.mnuPermisos_Click();
    respuestas = {6};
    w.mnuSalir_Click();
    EXPECT_FALSE(w.isVisible());
    // cajas was not cleared, so 2 means one question per attempt: "Salir" does not ask once itself
    // and again when the window closes.
    EXPECT_EQ(Textos(true).size(), 2);
    EXPECT_TRUE(w.Workspace()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ChildWindowsOpenOnceAndAreListed)
{
    MDIMenu& w = Abrir();
    w.show();
    const std::pair<void (MDIMenu::*)(), const char*> hijos[] = {
        {&MDIMenu::mnuPermisos_Click, "FrmPermisos"}, {&MDIMenu::mnuUsuarios_Click, "FrmUsuarios"},
        {&MDIMenu::mnuSistemas_Click, "FrmSistemas"}, {&MDIMenu::mnuFunciones_Click, "FrmFunciones"},
        {&MDIMenu::mnuArbol_Click, "FrmPlanCuentas"},
    };
    for (const auto& [click, nombre] : hijos) {
        SCOPED_TRACE(nombre);
        (w.*click)();
        QWidget* primero = w.OpenChild(QString::fromUtf8(nombre));
        ASSERT_TRUE(primero);
        EXPECT_EQ(primero->metaObject()->className(), QByteArray(nombre));
        (w.*click)();
        EXPECT_EQ(w.OpenChild(QString::fromUtf8(nombre)), primero);
        EXPECT_EQ(w.Workspace()->activeSubWindow()->widget(), primero);
    }
    EXPECT_EQ(w.Workspace()->subWindowList().size(), 5);

    // The Escritorio menu lists them.
    QMenu* escritorio = w.Menu().Action(QStringLiteral("mnuEscritorio"))->menu();
    ASSERT_TRUE(escritorio);
    emit escritorio->aboutToShow();
    QStringList lista;
    for (QAction* a : escritorio->actions())
        if (a->objectName().startsWith(QStringLiteral("ventana_")))
            lista << a->text();
    EXPECT_EQ(lista.size(), 5);
    EXPECT_TRUE(lista.contains(QString::fromUtf8("&1 Configuración de Permisos")))
        << lista.join(',').toStdString();

    // A closed one opens anew.
    QWidget* permisos = w.OpenChild(QStringLiteral("FrmPermisos"));
    forms::FrameWidget(permisos)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.OpenChild(QStringLiteral("FrmPermisos")), nullptr);
    w.mnuPermisos_Click();
    EXPECT_TRUE(w.OpenChild(QStringLiteral("FrmPermisos")));
    EXPECT_EQ(w.Workspace()->subWindowList().size(), 5);
}

// Ctrl+F4 closes the active child window as the platform's close key does.
TEST_F(MainWindowTest, CtrlF4AndTheCloseKeyCloseTheActiveChildWindow)
{
    MDIMenu& w = Abrir();
    w.show();
    w.activateWindow();
    // Key presses reach shortcuts only in an active window, so the test cannot go on without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const std::pair<const char*, QKeySequence> teclas[] = {
        {"Ctrl+F4", QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {"close key", QKeySequence(QKeySequence::Close)},
    };
    for (const auto& [nombre, tecla] : teclas) {
        SCOPED_TRACE(nombre);
        w.mnuSistemas_Click();
        // Opened second and therefore active: the key must close FrmUsuarios and leave FrmSistemas
        // alone.
        w.mnuUsuarios_Click();
        ASSERT_EQ(w.Workspace()->subWindowList().size(), 2);
        QWidget* activo = w.Workspace()->activeSubWindow()->widget();
        ASSERT_EQ(activo, w.OpenChild(QStringLiteral("FrmUsuarios")));
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : activo, tecla);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.OpenChild(QStringLiteral("FrmUsuarios")), nullptr);
        EXPECT_TRUE(w.OpenChild(QStringLiteral("FrmSistemas")));
        EXPECT_EQ(w.Workspace()->subWindowList().size(), 1);
        // Empties the workspace, since the next key again expects exactly two child windows.
        w.Workspace()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every menu item, chosen through its own QAction as a click reaches it: what it opens,
// starts or asks. A connect to the wrong handler, or an item without a case, fails here.
TEST_F(MainWindowTest, EveryMenuItemDoesItsOwnThingThroughItsAction)
{
    // The menu tree editor reads its table as it opens; the table is the main database's own.
    Exec(
        "CREATE TABLE Menu1 (MenuId INTEGER PRIMARY KEY AUTOINCREMENT, Nombre varchar(100) COLLATE NOCASE NULL,"
        " NombreReal varchar(100) COLLATE NOCASE NULL, Padre varchar(100) COLLATE NOCASE NULL,"
        " SistemaId int NULL, Borrado bit NOT NULL DEFAULT 0)");
    MDIMenu& w = Abrir();
    w.show();
    const QHash<QString, QString> efectos = {
        {"mnuPermisos", "ventana FrmPermisos"},
        {"mnuUsuarios", "ventana FrmUsuarios"},
        {"mnuSistemas", "ventana FrmSistemas"},
        {"mnuMenu",
         "abrir Programas|*; inicia ventas Menu; mensaje Los Datos del Memu han sido actualizados"},
        {"mnuFunciones", "ventana FrmFunciones"},
        {"mnuArbol", "ventana FrmPlanCuentas"},
        {"mnuSegLogin", "ingreso"},
        {"mnuSegCambiarClave", "cambio de clave"},
        {"mnuSegAuditorias", ""},
        {"mnuSegParametrosGenerales", ""},
        {"mnuAdImpresoras", "impresoras"},
        {"mnuSalir", "mensaje Desea Salir del Sistema?"},
        {"mnuEscCalculadora", "inicia Calc.exe"},
        {"mnuEscCorreo", "inicia Msimn.exe"},
        {"mnuEscWord", "inicia winword.exe"},
        {"mnuEscExcel", "inicia excel.exe"},
        {"mnuAgenda", ""},
        {"mnuContenido", ""},
        {"mnuIndice", ""},
        {"mnuBusqueda", ""},
        {"mnuCambioSkin", "abrir *.skn"},
        {"mnuAcercaDe", ""},
        {"mnuopciones", ""},
    };
    // What the window did, in one line.
    auto efecto = [&](int hijosAntes) {
        QStringList out;
        if (w.Workspace()->subWindowList().size() > hijosAntes)
            out << QStringLiteral("ventana ") +
                       QString::fromUtf8(
                           w.Workspace()->activeSubWindow()->widget()->metaObject()->className());
        for (const QString& f : filtrosAbiertos)
            out << QStringLiteral("abrir ") + f;
        for (const auto& i : inicios)
            out << (QStringList{QStringLiteral("inicia"), QFileInfo(i.programa).fileName()} + i.argumentos)
                       .join(u' ');
        for (const auto& c : cajas)
            out << QStringLiteral("mensaje ") + c.texto;
        if (ingresosMostrados)
            out << QStringLiteral("ingreso");
        if (cambiosClaveMostrados)
            out << QStringLiteral("cambio de clave");
        if (impresorasMostradas)
            out << QStringLiteral("impresoras");
        return out.join(QStringLiteral("; "));
    };
    int casos = 0;
    for (const MainMenuItem& item : MainMenuItems) {
        const QString nombre = QString::fromUtf8(item.name);
        const WindowControl* c = w.Menu().Find(nombre, item.index);
        ASSERT_TRUE(c);
        if (c->IsSeparator() || !w.Menu().Children(nombre).isEmpty())
            continue;  // separators and the menus themselves
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(efectos.contains(nombre)) << "no case for this item";
        ++casos;
        QAction* accion = w.Menu().Action(nombre, item.index);
        ASSERT_TRUE(accion);
        ASSERT_TRUE(accion->isEnabled());
        filtrosAbiertos.clear();
        inicios.clear();
        cajas.clear();
        ingresosMostrados = cambiosClaveMostrados = impresorasMostradas = 0;
        archivoElegido = nombre == QLatin1String("mnuMenu") ? QStringLiteral("/opt/otro/ventas") : QString();
        respuestas = {forms::MsgBoxResult::No};  // "Salir" is answered No
        const int hijos = int(w.Workspace()->subWindowList().size());
        accion->trigger();
        EXPECT_EQ(efecto(hijos), efectos.value(nombre));
    }
    EXPECT_EQ(casos, efectos.size());
    EXPECT_TRUE(w.isVisible());
}

// A window the registry does not know is an option not available, and opens nothing.
TEST_F(MainWindowTest, AnUnregisteredWindowIsNotAvailable)
{
    MDIMenu& w = Abrir();
    forms::UnregisterWindow(QStringLiteral("FrmSistemas"));
    w.mnuSistemas_Click();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_FALSE(cajas[0].propia);
    EXPECT_TRUE(cajas[0].texto.contains(QStringLiteral("Opcion No Disponible")))
        << cajas[0].texto.toStdString();
    EXPECT_EQ(w.OpenChild(QStringLiteral("FrmSistemas")), nullptr);
    EXPECT_TRUE(w.Workspace()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, MenuItemStartsTheChosenProgramWithTheArgumentMenu)
{
    MDIMenu& w = Abrir();
    // The folder name has a blank in it: the path must arrive whole as the program and not be
    // split into arguments.
    archivoElegido = QStringLiteral("/opt/sistemas/mi programa/ventas");
    w.mnuMenu_Click();
    ASSERT_EQ(inicios.size(), 1);
    EXPECT_EQ(inicios[0].programa, archivoElegido);
    EXPECT_EQ(inicios[0].argumentos, QStringList{QStringLiteral("Menu")});
    EXPECT_EQ(inicios[0].estilo, os::WindowStyle::MinimizedFocus);
    EXPECT_EQ(Textos(true), QStringList{QStringLiteral("Los Datos del Memu han sido actualizados")});

    // Only a harvest that ended with success is reported as one; any other end says why,
    // in a critical box of its own.
    using Run = os::ProgramRun;
    // Ways a started program can end badly, with the words the message must use. For {Finished, 1}
    // it reads: El programa "/opt/sistemas/mi programa/ventas" terminó con el código 1: los datos
    // del menú no se actualizaron.
    const struct {
        Run fin;
        const char* texto;
    } finales[] = {
        {{Run::Finished, 1, {}}, "terminó con el código 1"},
        {{Run::Finished, 255, {}}, "terminó con el código 255"},
        {{Run::Crashed, -1, {}}, "terminó de forma anormal"},
        {{Run::TimedOut, -1, {}}, "no terminó en 120 segundos y fue detenido"},
    };
    for (const auto& f : finales) {
        SCOPED_TRACE(f.texto);
        cajas.clear();
        finPrograma = f.fin;
        w.mnuMenu_Click();
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].propia);
        EXPECT_EQ(cajas[0].texto, QString::fromUtf8("El programa \"/opt/sistemas/mi programa/ventas\" %1: "
                                                    "los datos del menú no se actualizaron.")
                                      .arg(QString::fromUtf8(f.texto)));
    }
    // Back to a successful end, so that the cases below are not decided by the last failure.
    finPrograma = {Run::Finished, 0, {}};

    // Cancelled open box: nothing.
    cajas.clear();
    inicios.clear();
    archivoElegido.clear();
    w.mnuMenu_Click();
    EXPECT_TRUE(inicios.isEmpty());
    EXPECT_TRUE(cajas.isEmpty());

    // A program that does not start: its error, not the message.
    archivoElegido = QStringLiteral("/no/existe");
    // The program now fails to start at all, which takes another path than a bad exit code: the
    // box carries the name of the handler.
    programaArranca = false;
    w.mnuMenu_Click();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_FALSE(cajas[0].propia);
    EXPECT_TRUE(cajas[0].texto.contains(QStringLiteral("MdiMenu.mnuMenu_Click")));
    // The launcher's reason, once, as a sentence of its own.
    EXPECT_EQ(cajas[0].texto.count(QStringLiteral("\"/no/existe\"")), 1) << cajas[0].texto.toStdString();
    EXPECT_FALSE(cajas[0].texto.contains(QStringLiteral(".."))) << cajas[0].texto.toStdString();
}

// The real thing: the console waits for the program it started and reads its exit code.
TEST_F(MainWindowTest, MenuItemWaitsForTheProgramItStarted)
{
    MDIMenu& w = Abrir();
    os::SetProgramRunnerForTests({});
    auto programa = [&](const char* nombre, int codigo) {
        const QString ruta = tmp_.path() + QLatin1Char('/') + QString::fromUtf8(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // What it was given, written only after a pause: a console that did not wait would
        // report before the file is there.
        f.write(QStringLiteral("#!/bin/sh\nsleep 0.3\necho \"$@\" > \"$0.args\"\nexit %1\n")
                    .arg(codigo)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ruta;
    };
    const struct {
        const char* nombre;
        int codigo;
        QString texto;
    } casos[] = {
        {"ventas", 0, QStringLiteral("Los Datos del Memu han sido actualizados")},
        {"compras", 3, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        cajas.clear();
        archivoElegido = programa(c.nombre, c.codigo);
        w.mnuMenu_Click();
        QFile args(archivoElegido + QStringLiteral(".args"));
        EXPECT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(args.readAll(), QByteArray("Menu\n"));
        const QString esperado =
            c.texto.isEmpty()
                ? QString::fromUtf8(
                      "El programa \"%1\" terminó con el código 3: los datos del menú no se actualizaron.")
                      .arg(archivoElegido)
                : c.texto;
        EXPECT_EQ(Textos(true), QStringList{esperado});
        EXPECT_TRUE(Textos(false).isEmpty());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The four outside programs: a setting each, the Windows path as default, mapped.
TEST_F(MainWindowTest, OutsideProgramsStartFromTheirSettings)
{
    MDIMenu& w = Abrir();
    const QString datos = os::UserDataFolder();
    // One row for each program: its handler, the setting that names it, the origin shown in an
    // error, the path used without a setting and the window style. The office and mail defaults
    // are Windows paths placed under the user's data folder.
    const struct {
        void (MDIMenu::*click)();
        const char* clave;
        const char* manejador;
        QString porDefecto;
        os::WindowStyle estilo;
    } casos[] = {
        {&MDIMenu::mnuEscCalculadora_Click, "ProgramaCalculadora", "MdiMenu.mnuEscCalculadora_Click",
         QStringLiteral("Calc.exe"), os::WindowStyle::MinimizedFocus},
        {&MDIMenu::mnuEscCorreo_Click, "ProgramaCorreo", "MdiMenu.mnuEscCorreo_Click",
         datos + QStringLiteral("/Archivos de programa/Outlook Express/Msimn.exe"),
         os::WindowStyle::MaximizedFocus},
        {&MDIMenu::mnuEscWord_Click, "ProgramaWord", "MdiMenu.mnuEscWord_Click",
         datos + QStringLiteral("/Archivos de programa/Microsoft Office/Office/winword.exe"),
         os::WindowStyle::MaximizedFocus},
        {&MDIMenu::mnuEscExcel_Click, "ProgramaExcel", "MdiMenu.mnuEscExcel_Click",
         datos + QStringLiteral("/Archivos de programa/Microsoft Office/Office/excel.exe"),
         os::WindowStyle::MaximizedFocus},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        // Default path, which does not start here: a clear message with the origin.
        inicios.clear();
        cajas.clear();
        programaArranca = false;
        (w.*c.click)();
        // The attempt is recorded even though the program does not start, which lets the default
        // path be checked without having the program.
        ASSERT_EQ(inicios.size(), 1);
        EXPECT_EQ(inicios[0].programa, c.porDefecto);
        EXPECT_TRUE(inicios[0].argumentos.isEmpty());
        EXPECT_EQ(inicios[0].estilo, c.estilo);
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].texto.contains(QString::fromUtf8(c.manejador))) << cajas[0].texto.toStdString();
        EXPECT_TRUE(cajas[0].texto.contains(QString::fromUtf8(c.clave)));
        EXPECT_EQ(cajas[0].texto.count(QStringLiteral("No se encuentra el programa")), 1)
            << cajas[0].texto.toStdString();
        EXPECT_FALSE(cajas[0].texto.contains(QStringLiteral(".."))) << cajas[0].texto.toStdString();

        // The setting names the program; blanks in its path are no problem.
        inicios.clear();
        cajas.clear();
        programaArranca = true;
        const QString ruta = QStringLiteral("/usr/local/bin/mi programa");
        // Stored only now, after the default was checked. Each row has its own key, so this does
        // not affect the rows that follow.
        basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QString::fromUtf8(c.clave), ruta);
        (w.*c.click)();
        ASSERT_EQ(inicios.size(), 1);
        EXPECT_EQ(inicios[0].programa, ruta);
        EXPECT_TRUE(cajas.isEmpty());
    }
}

TEST_F(MainWindowTest, ChangingTheSkinAppliesAndStoresIt)
{
    MDIMenu& w = Abrir();
    const QString ruta = Skin("nueva.skn", "SegSkin 1\nNombre: Nueva\nQMenuBar { background: #334455; }\n");
    archivoElegido = ruta;
    w.mnuCambioSkin_Click();
    EXPECT_EQ(filtrosAbiertos, QStringList{QStringLiteral("*.skn")});
    EXPECT_EQ(w.Skn()->Nombre(), QStringLiteral("Nueva"));
    // The rules of the file must reach the window itself; a matching name alone would not show
    // that they were applied.
    EXPECT_TRUE(w.styleSheet().contains(QStringLiteral("#334455")));
    EXPECT_EQ(Ajuste("Skin"), ruta);

    // A file that is not a skin: reported, the setting stays.
    archivoElegido = Skin("mala.skn", "no es un skin");
    w.mnuCambioSkin_Click();
    ASSERT_EQ(Textos(false).size(), 1);
    EXPECT_TRUE(Textos(false)[0].contains(QStringLiteral("MdiMenu.mnuCambioSkin_Click")));
    EXPECT_EQ(Ajuste("Skin"), ruta);
    EXPECT_EQ(w.Skn()->Nombre(), QStringLiteral("Nueva"));

    // Cancelled: nothing.
    archivoElegido.clear();
    w.mnuCambioSkin_Click();
    EXPECT_EQ(Ajuste("Skin"), ruta);
}

// The open boxes start where their files are: "Cambiar Skin" in the folder of the skin in use
// (the installed skins otherwise), "&Menu" in the program's folder, beside the suite.
TEST_F(MainWindowTest, OpenBoxesStartWhereTheirFilesAre)
{
    const QString programa = tmp_.path() + QStringLiteral("/programa");
    ASSERT_TRUE(QDir().mkpath(programa));
    os::SetProgramFolderForTests(programa);
    MDIMenu& w = Abrir();
    w.mnuCambioSkin_Click();  // no skin installed either: the program's folder
    ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("/skins")));
    w.mnuCambioSkin_Click();
    basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Skin"),
                                tmp_.path() + QStringLiteral("/no/existe/x.skn"));
    w.mnuCambioSkin_Click();
    archivoElegido = Skin("propia.skn", "SegSkin 1\nNombre: Propia\n");
    w.mnuCambioSkin_Click();
    archivoElegido.clear();
    w.mnuCambioSkin_Click();
    w.mnuMenu_Click();
    EXPECT_EQ(carpetasAbiertas,
              (QStringList{programa, programa + QStringLiteral("/skins"), programa + QStringLiteral("/skins"),
                           programa + QStringLiteral("/skins"), tmp_.path(), programa}));
    os::SetProgramFolderForTests(QString());
}

TEST_F(MainWindowTest, DialogItems)
{
    MDIMenu& w = Abrir();
    w.mnuAdImpresoras_Click();
    EXPECT_EQ(impresorasMostradas, 1);
    w.mnuSegCambiarClave_Click();
    EXPECT_EQ(cambiosClaveMostrados, 1);
    // The menu reaches the same handlers.
    w.Menu().Action(QStringLiteral("mnuAdImpresoras"))->trigger();
    // 2 is the direct call plus the one through the action, so the menu reaches the handler
    // exactly once.
    EXPECT_EQ(impresorasMostradas, 2);
    EXPECT_TRUE(cajas.isEmpty());
}

}  // namespace
