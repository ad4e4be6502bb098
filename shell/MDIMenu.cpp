/*
 * Builds the main window of the console: a menu bar made from a menu model, an area for child
 * windows, a four-panel status bar and the skin. The constructor builds these parts, registers the
 * window and its menu model, and only then loads the skin and asks for the sign-in, which needs
 * them all. After that, menu actions lead either to a handler of their own or, through the
 * MainMenuItems table, to showItemWindow and showChild, which keep one open window per form name.
 * Harvest mode builds the same menus but skips the sign-in and the clock, and the window refuses
 * to be shown.
 */
#include "shell/MDIMenu.h"

#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "platform/forms/AccessKeys.h"
#include "platform/forms/ChildWindow.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/os/Paths.h"
#include "platform/skin/Skn.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "shell/FrmCambioClave.h"
#include "shell/MainMenuItems.h"
#include "shell/OutsidePrograms.h"
#include "shell/WindowListMenu.h"
#include "shell/basUsuarios.h"
#include "shell/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>

#include <memory>

// Read by Get() at the moment it has to create the window; changing it later has no effect on a
// window that exists.
bool MDIMenu::DefaultHarvestMode = false;

namespace {

// A QPointer, so it reads as null once the window is destroyed. The constructor sets it before the
// load, so Instance() already answers during the sign-in.
QPointer<MDIMenu> g_mainWindow;

// The skin path is read at load and in skinFolder, and written by mnuCambioSkin_Click, all under
// this section; the three must agree or a chosen skin is not found at the next start.
const QString kSettingsSection = QStringLiteral("Rutas");

// Status bar panel 1 until a sign-in succeeds.
const char* const kStatusTitle = "Administración de Seguridad";

}  // namespace

MDIMenu::MDIMenu(bool harvestMode, QWidget* parent)
    : QMainWindow(parent),
      forms::FormBase(QStringLiteral("MDIMenu"), QStringLiteral("MdiMenu")),
      harvestMode_(harvestMode)
{
    setObjectName(QStringLiteral("MDIMenu"));
    setWindowTitle(QStringLiteral("Revizod er Uvozadoza"));
    setWindowIcon(ProgramIcon());

    // Comes before the workspace because the window list below hangs on the mnuEscritorio action,
    // which exists only once the menu bar is built.
    buildMenus();

    workspace_ = new QMdiArea(this);
    workspace_->setObjectName(QStringLiteral("Escritorio"));
    setCentralWidget(workspace_);
    // The Escritorio menu also lists the open child windows.
    if (QAction* escritorio = menu_.Action(QStringLiteral("mnuEscritorio")))
        new WindowListMenu(escritorio->menu(), workspace_, this);

    // Must be ready before MDIForm_Load: the sign-in writes panels 1 and 2, and the load ends by
    // refreshing panels 3 and 4. The shortcut after it needs workspace_ to connect to.
    buildStatusBar();
    addCloseChildShortcut();

    skn_ = new skin::Skn(this);
    skn_->setObjectName(QStringLiteral("Skn"));

    g_mainWindow = this;
    forms::RegisterMainWindow(this);
    // The active child window's buttons before the menu titles; F10 to the menu bar.
    forms::RouteAccessKeys(this);
    // Hands out the address of a member, so it must be withdrawn before this window goes. While it
    // is set, GetDatosMenu walks this model instead of creating a window of its own.
    basUsuarios::SetMenuPrincipal(&menu_);

    // C++ runs no destructor for an object whose constructor throws, so ~MDIMenu would not undo
    // the registrations made above.
    try {
        MDIForm_Load();
    } catch (...) {
        // Only the end of the program gets here (the tests' stand-in for it): leave
        // nothing registered that points into this half-built window.
        unregister();
        throw;
    }
}

MDIMenu::~MDIMenu()
{
    unregister();
}

// Takes back the three registrations of the constructor. Each is cleared only if it still points
// to this window, so another window registered since then keeps its own, and a second call does
// nothing.
void MDIMenu::unregister()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    if (basUsuarios::MenuPrincipal() == &menu_)
        basUsuarios::SetMenuPrincipal(nullptr);
    if (forms::MainWindow() == this)
        forms::RegisterMainWindow(nullptr);
}

QIcon MDIMenu::ProgramIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

// Gives null when there is no main window; unlike Get(), it never creates one.
MDIMenu* MDIMenu::Instance()
{
    return g_mainWindow.data();
}

MDIMenu* MDIMenu::Get()
{
    // The result of new is not kept because the constructor stores itself in g_mainWindow.
    // Creating the window also runs the whole load, so outside harvest mode this call returns only
    // after the sign-in dialog has closed.
    if (!g_mainWindow)
        new MDIMenu(DefaultHarvestMode);
    return g_mainWindow.data();
}

void MDIMenu::ShowMaximised()
{
    if (MDIMenu* w = Get())
        w->showMaximized();
}

void MDIMenu::setVisible(bool visible)
{
    // show() and showMaximized() both end up in this virtual method, so one test here keeps a
    // harvest window off the screen, even through ShowMaximised(). Hiding is still passed on.
    if (visible && harvestMode_)
        return;
    QMainWindow::setVisible(visible);
}

// ---- building ---------------------------------------------------------------------------

void MDIMenu::buildMenus()
{
    // The order matters: the controls fill the model, BuildMenuBar makes actions from them, and
    // connectMenus looks those actions up by name.
    AddMainWindowControls(menu_);
    menu_.BuildMenuBar(menuBar(), this);
    connectMenus();
}

void MDIMenu::connectMenus()
{
    const QList<QPair<const char*, void (MDIMenu::*)()>> handlers = {
        {"mnuMenu", &MDIMenu::mnuMenu_Click},
        {"mnuSegLogin", &MDIMenu::mnuSegLogin_Click},
        {"mnuSegCambiarClave", &MDIMenu::mnuSegCambiarClave_Click},
        {"mnuAdImpresoras", &MDIMenu::mnuAdImpresoras_Click},
        {"mnuSalir", &MDIMenu::mnuSalir_Click},
        {"mnuEscCalculadora", &MDIMenu::mnuEscCalculadora_Click},
        {"mnuEscCorreo", &MDIMenu::mnuEscCorreo_Click},
        {"mnuEscWord", &MDIMenu::mnuEscWord_Click},
        {"mnuEscExcel", &MDIMenu::mnuEscExcel_Click},
        {"mnuCambioSkin", &MDIMenu::mnuCambioSkin_Click},
    };
    for (const auto& [name, handler] : handlers) {
        QAction* a = menu_.Action(QString::fromUtf8(name));
        // A name the model has no action for is skipped silently, so a misspelt entry in the list
        // above shows up only as a menu item that does nothing.
        if (!a)
            continue;
        // The handler is copied into the lambda, since the loop variable is gone by the time the
        // item is clicked.
        connect(a, &QAction::triggered, this, [this, m = handler] { (this->*m)(); });
    }
    // An item that shows a child window needs no handler of its own: the table names it.
    for (const MainMenuItem& item : MainMenuItems) {
        if (!item.window)
            continue;
        // The index picks the right action when several items share a name, but only the name goes
        // on to showItemWindow, which searches the table again.
        if (QAction* a = menu_.Action(QString::fromUtf8(item.name), item.index)) {
            const QString name = QString::fromUtf8(item.name);
            connect(a, &QAction::triggered, this, [this, name] { showItemWindow(name); });
        }
    }
}

void MDIMenu::addCloseChildShortcut()
{
    // Ctrl+F4 closes the active child window, as the desktop's own close key (often Ctrl+W)
    // does; where that key is Ctrl+F4 already a second one would make both ambiguous.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    // Qt fires neither action when two in the same window share a key; it reports the shortcut as
    // ambiguous instead.
    if (QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
        return;
    auto* cerrar = new QAction(this);
    cerrar->setObjectName(QStringLiteral("CerrarVentanaHija"));
    cerrar->setShortcut(ctrlF4);
    cerrar->setShortcutContext(Qt::WindowShortcut);
    connect(cerrar, &QAction::triggered, workspace_, &QMdiArea::closeActiveSubWindow);
    addAction(cerrar);
}

void MDIMenu::buildStatusBar()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 4; ++i) {
        // The array counts from 0 while object names and StatusPanel/SetStatusPanel count from 1:
        // panels_[0] is Panel1, and StatusPanel(4) reads panels_[3].
        panels_[i] = new QLabel(barra);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    // The numbers are stretch factors: spare width is shared 3 to 2 between title and user. The
    // date and time are permanent widgets, which sit at the right and are not covered by temporary
    // messages.
    barra->addWidget(panels_[0], 3);
    barra->addWidget(panels_[1], 2);
    barra->addPermanentWidget(panels_[2]);
    barra->addPermanentWidget(panels_[3]);
    panels_[0]->setText(QString::fromUtf8(kStatusTitle));
    panels_[1]->setText(QStringLiteral("Usuario:"));
    RefreshStatusBar();

    if (!harvestMode_) {
        clock_ = new QTimer(this);
        // The time is shown in whole minutes; a tick each second keeps it about a second behind at
        // most, and also turns the date over at midnight.
        clock_->setInterval(1000);
        connect(clock_, &QTimer::timeout, this, [this] { RefreshStatusBar(); });
        clock_->start();
    }
}

QString MDIMenu::StatusPanel(int index) const
{
    // Checked before the subtraction, so 0 or 5 raises InvalidArgument instead of reading outside
    // the array.
    if (index < 1 || index > 4)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument, QStringLiteral("StatusBar"));
    return panels_[index - 1]->text();
}

void MDIMenu::SetStatusPanel(int index, const QString& text)
{
    if (index < 1 || index > 4)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument, QStringLiteral("StatusBar"));
    panels_[index - 1]->setText(text);
}

void MDIMenu::RefreshStatusBar()
{
    panels_[2]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    panels_[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void MDIMenu::SinUso(QObject*) {}

// ---- load and unload --------------------------------------------------------------------

void MDIMenu::MDIForm_Load()
{
    // A skin that cannot be loaded is reported and the load goes on to the sign-in.
    Guard(QStringLiteral("MDIForm_Load"), [this] {
        // An empty setting means no skin was chosen: loading is skipped, but AplicarSkin below
        // still runs.
        const QString ruta = basGeneral::FG_BuscarOpcion(kSettingsSection, QStringLiteral("Skin"));
        if (!ruta.isEmpty())
            skn_->CargarSkin(os::MapWindowsPath(ruta));
    });
    // Has a Guard of its own, so a failure while loading the skin file does not skip this step.
    Guard(QStringLiteral("MDIForm_Load"), [this] { skn_->AplicarSkin(this); });
    if (!harvestMode_)
        signIn(QStringLiteral("MDIForm_Load"));
    RefreshStatusBar();
}

void MDIMenu::signIn(const QString& handler)
{
    // Stays false when the dialog cannot be created or shown, so such a failure counts as no
    // sign-in.
    bool ok = false;
    Guard(handler, [this, &ok] {
        auto dialogo = std::make_unique<frmSplash>(this, signedIn_);
        forms::ShowModal(dialogo.get());
        // Taken before the panels are written: if writing them fails, the user is still signed in.
        ok = dialogo->SignedIn();
        if (ok) {
            SetStatusPanel(2, QStringLiteral("Usuario:") + objSistema->Usuario);
            SetStatusPanel(1, objSistema->Empresa);
        }
    });
    // Only ever set to true here. A cancelled second sign-in therefore leaves it true, and the
    // program does not end.
    if (ok)
        signedIn_ = true;
    // The dialog ends the program on "Salir"; whatever else closed it, nobody uses the
    // console without a sign-in. Cancelled over a session, the session goes on as it was.
    if (!signedIn_)
        forms::EndProgram(0);
}

void MDIMenu::closeEvent(QCloseEvent* event)
{
    // Starts as false so that an error inside the Guard leaves the window open.
    bool cerrar = false;
    Guard(QStringLiteral("MDIForm_Unload"), [this, &cerrar] {
        const long respuesta = basUsuarios::MostrarMensaje(QStringLiteral("Desea Salir del Sistema?"),
                                                           forms::MsgBoxStyle::YesNo |
                                                               forms::MsgBoxStyle::Question,
                                                           QString());  // 36
        // Only an explicit No stops here; any other answer goes on to close the child windows.
        if (respuesta == forms::MsgBoxResult::No)
            return;
        // A child window may refuse to close (unsaved changes): then the console stays.
        workspace_->closeAllSubWindows();
        // A child that refused is still in the list. The others have already closed by then and
        // are not reopened when the console stays.
        if (!workspace_->subWindowList().isEmpty())
            return;
        cerrar = true;
    });
    if (cerrar)
        event->accept();
    else
        event->ignore();
}

// ---- child windows ----------------------------------------------------------------------

QWidget* MDIMenu::OpenChild(const QString& formName) const
{
    // Null both for a form never opened and for one destroyed since. value() adds no entry, unlike
    // the [] in showChild.
    return children_.value(formName).data();
}

void MDIMenu::showChild(const QString& formName)
{
    // Adds an empty entry for a new name. When a child is destroyed its QPointer turns null, so
    // the same entry is used again for the next window.
    QPointer<QWidget>& abierto = children_[formName];
    if (abierto) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(forms::FrameWidget(abierto.data()))) {
            // show() alone would leave a minimised window as an icon. A maximised one is left as
            // it is.
            if (sub->isMinimized())
                sub->showNormal();
            sub->show();
            workspace_->setActiveSubWindow(sub);
        }
        abierto->show();
        return;
    }
    QWidget* hijo = forms::CreateWindow(formName);
    // Raised before anything is stored in the entry, so a later click tries to create the window
    // again.
    if (!hijo)
        throw vb::ErrObject(vb::ErrNumber::Validation, formName, basError::Mensajes(6));
    // Wraps the form in a frame that belongs to the workspace. children_ keeps the inner form, and
    // the frame is found again through FrameWidget.
    QMdiSubWindow* sub = workspace_->addSubWindow(hijo);
    abierto = hijo;
    hijo->show();
    sub->show();
    workspace_->setActiveSubWindow(sub);
}

void MDIMenu::showItemWindow(const QString& itemName)
{
    // The item name also labels errors: "mnuUsuarios" is reported as "mnuUsuarios_Click". The
    // first table row with that name and a window decides which form opens.
    Guard(itemName + QStringLiteral("_Click"), [&] {
        for (const MainMenuItem& item : MainMenuItems)
            if (item.window && itemName == QLatin1String(item.name)) {
                showChild(QString::fromUtf8(item.window));
                return;
            }
        throw vb::ErrObject(vb::ErrNumber::Validation, itemName, basError::Mensajes(6));
    });
}

void MDIMenu::mnuPermisos_Click()
{
    // connectMenus does not list this method or the four after it: a menu click goes straight to
    // showItemWindow. Code added here would run only for direct callers.
    showItemWindow(QStringLiteral("mnuPermisos"));
}

void MDIMenu::mnuUsuarios_Click()
{
    showItemWindow(QStringLiteral("mnuUsuarios"));
}

void MDIMenu::mnuSistemas_Click()
{
    showItemWindow(QStringLiteral("mnuSistemas"));
}

void MDIMenu::mnuFunciones_Click()
{
    showItemWindow(QStringLiteral("mnuFunciones"));
}

void MDIMenu::mnuArbol_Click()
{
    showItemWindow(QStringLiteral("mnuArbol"));
}

// ---- dialogs ----------------------------------------------------------------------------

void MDIMenu::mnuSegLogin_Click()
{
    // Nobody else signs in over an add or edit not saved yet.
    bool editando = false;
    Guard(QStringLiteral("mnuSegLogin_Click"), [this, &editando] {
        for (QMdiSubWindow* sub : workspace_->subWindowList()) {
            const auto* hijo = qobject_cast<const forms::ChildWindow*>(sub->widget());
            // Widgets that are not a ChildWindow count as not editing. One child in an add or edit
            // is enough to block the sign-in.
            editando = editando || (hijo && hijo->IsEditing());
        }
        if (editando)
            basUsuarios::MostrarMensaje(basError::Mensajes(5), forms::MsgBoxStyle::Critical, QString());
    });
    if (editando)
        return;
    // Remembered to tell a change of user from a repeated sign-in: 7 before and 7 after leaves the
    // children alone, 7 before and 9 after checks them. A cancelled dialog that leaves the id
    // unchanged closes nothing.
    const int antes = objSistema ? objSistema->UsuarioId : 0;
    signIn(QStringLiteral("mnuSegLogin_Click"));
    if (objSistema && objSistema->UsuarioId != antes)
        Guard(QStringLiteral("mnuSegLogin_Click"), [this] { closeUnreachableChildren(); });
}

void MDIMenu::closeUnreachableChildren()
{
    // subWindowList() returns a list by value, so closing windows inside the loop does not disturb
    // it.
    for (QMdiSubWindow* sub : workspace_->subWindowList()) {
        const auto* hijo = qobject_cast<const forms::ChildWindow*>(sub->widget());
        if (!hijo)
            continue;
        // A window no menu item shows stays; one the new user can reach from a menu stays.
        bool conItem = false;
        // One reachable item is enough. With two items for the same form, one unreachable and one
        // reachable, the window stays; an item missing from the model counts as unreachable.
        bool alcanzable = false;
        for (const MainMenuItem& item : MainMenuItems) {
            if (!item.window || hijo->FormName() != QLatin1String(item.window))
                continue;
            conItem = true;
            const WindowControl* c = menu_.Find(QString::fromUtf8(item.name), item.index);
            alcanzable = alcanzable || (c && c->Reachable());
        }
        if (conItem && !alcanzable)
            sub->close();
    }
}

void MDIMenu::mnuSegCambiarClave_Click()
{
    Guard(QStringLiteral("mnuSegCambiarClave_Click"), [this] {
        auto dialogo = std::make_unique<FrmCambioClave>(this);
        forms::ShowModal(dialogo.get());
    });
}

void MDIMenu::mnuAdImpresoras_Click()
{
    // The same dlg_ serves the printer, program and skin dialogs, so its title, filter and folder
    // must be set again before each ShowOpen.
    Guard(QStringLiteral("mnuAdImpresoras_Click"), [this] { dlg_.ShowPrinter(); });
}

void MDIMenu::mnuSalir_Click()
{
    // Goes through closeEvent, so leaving by the menu asks the same question as closing the
    // window.
    close();
}

void MDIMenu::mnuMenu_Click()
{
    Guard(QStringLiteral("mnuMenu_Click"), [this] {
        dlg_.DialogTitle = QStringLiteral("Programa del sistema");
        dlg_.Filter = QStringLiteral("Programas|*");
        // The programs of the suite are installed beside this one.
        dlg_.InitDir = os::ProgramFolder();
        const QString programa = dlg_.ShowOpen();
        if (programa.isEmpty())
            return;
        // The started program registers its own menus and ends; only its success is reported
        // as such (a copy refused as a second instance, or a failed harvest, is not).
        // (The error handler puts the pointer back when it does not start.)
        forms::SetHourglassMousePointer();
        // An empty text means success; anything else is the reason, shown as it is.
        const QString fallo = shell::RunMenuHarvest(programa);
        forms::SetDefaultMousePointer();
        if (fallo.isEmpty())
            basUsuarios::MostrarMensaje(QStringLiteral("Los Datos del Memu han sido actualizados"),
                                        forms::MsgBoxStyle::Information, QString());
        else
            basUsuarios::MostrarMensaje(fallo, forms::MsgBoxStyle::Critical, QString());
    });
}

QString MDIMenu::skinFolder() const
{
    // The folder of the skin in use, else the skins installed with the program.
    const QString actual = basGeneral::FG_BuscarOpcion(kSettingsSection, QStringLiteral("Skin"));
    const QString ruta = actual.isEmpty() ? QString() : os::MapWindowsPath(actual);
    // Only the folder has to exist, not the skin file: for "/datos/skins/azul.skn" the result is
    // "/datos/skins" even if azul.skn has been deleted.
    if (!ruta.isEmpty() && QFileInfo(ruta).absoluteDir().exists())
        return QFileInfo(ruta).absolutePath();
    const QString instalados = os::ProgramFolder() + QStringLiteral("/skins");
    // Without an installed skins folder the dialog starts in the program folder, so the result is
    // never empty because of a missing setting.
    return QFileInfo(instalados).isDir() ? instalados : os::ProgramFolder();
}

void MDIMenu::mnuCambioSkin_Click()
{
    Guard(QStringLiteral("mnuCambioSkin_Click"), [this] {
        dlg_.DialogTitle = QStringLiteral("Cambiar Skin");
        dlg_.Filter = QStringLiteral("*.skn");
        dlg_.InitDir = skinFolder();
        const QString ruta = dlg_.ShowOpen();
        if (ruta.isEmpty())
            return;
        // Load, apply, then save: when either of the first two raises, the setting keeps the
        // previous skin and the next start does not pick up the failed one.
        skn_->CargarSkin(ruta);
        skn_->AplicarSkin(this);
        basGeneral::FG_GrabarOpcion(kSettingsSection, QStringLiteral("Skin"), ruta);
    });
}

// ---- outside programs -------------------------------------------------------------------

void MDIMenu::mnuEscCalculadora_Click()
{
    // This and the three handlers below differ only in option name, program path and window style;
    // the calculator alone asks for MinimizedFocus. An error raised while starting the program is
    // handled by Guard under the handler's name.
    Guard(QStringLiteral("mnuEscCalculadora_Click"), [] {
        shell::StartConfiguredProgram(QStringLiteral("ProgramaCalculadora"), QStringLiteral("Calc.exe"),
                                      os::WindowStyle::MinimizedFocus);
    });
}

void MDIMenu::mnuEscCorreo_Click()
{
    Guard(QStringLiteral("mnuEscCorreo_Click"), [] {
        shell::StartConfiguredProgram(QStringLiteral("ProgramaCorreo"),
                                      QStringLiteral("C:\\Archivos de programa\\Outlook Express\\Msimn.exe"),
                                      os::WindowStyle::MaximizedFocus);
    });
}

void MDIMenu::mnuEscWord_Click()
{
    Guard(QStringLiteral("mnuEscWord_Click"), [] {
        shell::StartConfiguredProgram(QStringLiteral("ProgramaWord"),
                                      QStringLiteral(
                                          "C:\\Archivos de programa\\Microsoft Office\\Office\\winword.exe"),
                                      os::WindowStyle::MaximizedFocus);
    });
}

void MDIMenu::mnuEscExcel_Click()
{
    Guard(QStringLiteral("mnuEscExcel_Click"), [] {
        shell::StartConfiguredProgram(QStringLiteral("ProgramaExcel"),
                                      QStringLiteral(
                                          "C:\\Archivos de programa\\Microsoft Office\\Office\\excel.exe"),
                                      os::WindowStyle::MaximizedFocus);
    });
}
