#include "shell/MDIMenu.h"

#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/os/Paths.h"
#include "platform/skin/Skn.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "shell/MainMenuItems.h"
#include "shell/FrmCambioClave.h"
#include "shell/basUsuarios.h"
#include "shell/frmSplash.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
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

bool MDIMenu::ModoCosecha = false;

namespace {

QPointer<MDIMenu> g_principal;

// "File not found", the runtime's error for a program that cannot be started.
constexpr long kArchivoNoEncontrado = 53;

const QString kSeccion = QStringLiteral("Rutas");

// Why a program did not start, as one sentence: the launcher's own reason already names
// the program and ends in a point.
QString FalloInicio(const QString& programa, const QString& error)
{
    QString texto = error.trimmed();
    if (texto.isEmpty())
        texto = QString::fromUtf8("No se pudo iniciar el programa \"%1\".").arg(programa);
    if (!texto.endsWith(QLatin1Char('.')))
        texto += QLatin1Char('.');
    return texto;
}

// Status bar panel 1 until a sign-in succeeds.
const char* const kTituloBarra = "Administración de Seguridad";

}  // namespace

MDIMenu::MDIMenu(bool modoCosecha, QWidget* parent)
    : QMainWindow(parent),
      forms::FormBase(QStringLiteral("MDIMenu"), QStringLiteral("MdiMenu")),
      modoCosecha_(modoCosecha)
{
    setObjectName(QStringLiteral("MDIMenu"));
    setWindowTitle(QStringLiteral("Revizod er Uvozadoza"));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    crearMenu();

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("Escritorio"));
    setCentralWidget(mdi_);

    crearBarraEstado();

    skn_ = new skin::Skn(this);
    skn_->setObjectName(QStringLiteral("Skn"));

    g_principal = this;
    forms::RegisterMainWindow(this);
    basUsuarios::SetMenuPrincipal(&menu_);

    try {
        MDIForm_Load();
    } catch (...) {
        // Only the end of the program gets here (the tests' stand-in for it): leave
        // nothing registered that points into this half-built window.
        desregistrar();
        throw;
    }
}

MDIMenu::~MDIMenu()
{
    desregistrar();
}

void MDIMenu::desregistrar()
{
    if (g_principal == this)
        g_principal = nullptr;
    if (basUsuarios::MenuPrincipal() == &menu_)
        basUsuarios::SetMenuPrincipal(nullptr);
    if (forms::MainWindow() == this)
        forms::RegisterMainWindow(nullptr);
}

MDIMenu* MDIMenu::Instance()
{
    return g_principal.data();
}

MDIMenu* MDIMenu::Principal()
{
    if (!g_principal)
        new MDIMenu(ModoCosecha);
    return g_principal.data();
}

void MDIMenu::Mostrar()
{
    if (MDIMenu* w = Principal())
        w->showMaximized();
}

void MDIMenu::setVisible(bool visible)
{
    if (visible && modoCosecha_)
        return;
    QMainWindow::setVisible(visible);
}

// ---- building ---------------------------------------------------------------------------

void MDIMenu::crearMenu()
{
    AddMainWindowControls(menu_);
    menu_.BuildMenuBar(menuBar(), this);
    conectarMenu();
}

void MDIMenu::conectarMenu()
{
    const QList<QPair<const char*, void (MDIMenu::*)()>> acciones = {
        {"mnuPermisos", &MDIMenu::mnuPermisos_Click},
        {"mnuUsuarios", &MDIMenu::mnuUsuarios_Click},
        {"mnuSistemas", &MDIMenu::mnuSistemas_Click},
        {"mnuMenu", &MDIMenu::mnuMenu_Click},
        {"mnuFunciones", &MDIMenu::mnuFunciones_Click},
        {"mnuArbol", &MDIMenu::mnuArbol_Click},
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
    for (const auto& [nombre, manejador] : acciones) {
        QAction* a = menu_.Action(QString::fromUtf8(nombre));
        if (!a)
            continue;
        connect(a, &QAction::triggered, this, [this, m = manejador] { (this->*m)(); });
    }
    if (QAction* escritorio = menu_.Action(QStringLiteral("mnuEscritorio")))
        if (QMenu* m = escritorio->menu())
            connect(m, &QMenu::aboutToShow, this, [this] { actualizarListaVentanas(); });
}

void MDIMenu::crearBarraEstado()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 4; ++i) {
        paneles_[i] = new QLabel(barra);
        paneles_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        paneles_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paneles_[i]->setContentsMargins(4, 0, 4, 0);
    }
    barra->addWidget(paneles_[0], 3);
    barra->addWidget(paneles_[1], 2);
    barra->addPermanentWidget(paneles_[2]);
    barra->addPermanentWidget(paneles_[3]);
    paneles_[0]->setText(QString::fromUtf8(kTituloBarra));
    paneles_[1]->setText(QStringLiteral("Usuario:"));
    RefrescarBarraEstado();

    if (!modoCosecha_) {
        reloj_ = new QTimer(this);
        reloj_->setInterval(1000);
        connect(reloj_, &QTimer::timeout, this, [this] { RefrescarBarraEstado(); });
        reloj_->start();
    }
}

QString MDIMenu::Panel(int index) const
{
    if (index < 1 || index > 4)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument, QStringLiteral("StatusBar"));
    return paneles_[index - 1]->text();
}

void MDIMenu::SetPanel(int index, const QString& text)
{
    if (index < 1 || index > 4)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument, QStringLiteral("StatusBar"));
    paneles_[index - 1]->setText(text);
}

void MDIMenu::RefrescarBarraEstado()
{
    paneles_[2]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    paneles_[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void MDIMenu::SinUso(QObject*) {}

// ---- load and unload --------------------------------------------------------------------

void MDIMenu::MDIForm_Load()
{
    // A skin that cannot be loaded is reported and the load goes on to the sign-in.
    Guard(QStringLiteral("MDIForm_Load"), [this] {
        const QString ruta = basGeneral::FG_BuscarOpcion(kSeccion, QStringLiteral("Skin"));
        if (!ruta.isEmpty())
            skn_->CargarSkin(os::MapWindowsPath(ruta));
    });
    Guard(QStringLiteral("MDIForm_Load"), [this] { skn_->AplicarSkin(this); });
    if (!modoCosecha_)
        ingresar(QStringLiteral("MDIForm_Load"));
    RefrescarBarraEstado();
}

void MDIMenu::ingresar(const QString& manejador)
{
    bool ok = false;
    Guard(manejador, [this, &ok] {
        auto dialogo = std::make_unique<frmSplash>(this);
        forms::ShowModal(dialogo.get());
        ok = dialogo->IngresoCorrecto();
        if (ok) {
            SetPanel(2, QStringLiteral("Usuario:") + objSistema->Usuario);
            SetPanel(1, objSistema->Empresa);
        }
    });
    // The dialog ends the program on "Salir"; whatever else closed it, nobody uses the
    // console without a sign-in.
    if (!ok)
        forms::EndProgram(0);
}

void MDIMenu::closeEvent(QCloseEvent* event)
{
    bool cerrar = false;
    Guard(QStringLiteral("MDIForm_Unload"), [this, &cerrar] {
        const int respuesta = basUsuarios::MostrarMensaje(
            QStringLiteral("Desea Salir del Sistema?"), 36, QString());
        if (respuesta == 7)
            return;
        // A child window may refuse to close (unsaved changes): then the console stays.
        mdi_->closeAllSubWindows();
        if (!mdi_->subWindowList().isEmpty())
            return;
        cerrar = true;
    });
    if (cerrar)
        event->accept();
    else
        event->ignore();
}

// ---- child windows ----------------------------------------------------------------------

QWidget* MDIMenu::Hijo(const QString& formName) const
{
    return hijos_.value(formName).data();
}

void MDIMenu::mostrarHijo(const QString& formName)
{
    QPointer<QWidget>& abierto = hijos_[formName];
    if (abierto) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(forms::FrameWidget(abierto.data()))) {
            if (sub->isMinimized())
                sub->showNormal();
            sub->show();
            mdi_->setActiveSubWindow(sub);
        }
        abierto->show();
        return;
    }
    QWidget* hijo = forms::CreateWindow(formName);
    if (!hijo)
        throw vb::ErrObject(vb::ErrNumber::Validation, formName, basError::Mensajes(6));
    QMdiSubWindow* sub = mdi_->addSubWindow(hijo);
    abierto = hijo;
    hijo->show();
    sub->show();
    mdi_->setActiveSubWindow(sub);
}

void MDIMenu::actualizarListaVentanas()
{
    QAction* escritorio = menu_.Action(QStringLiteral("mnuEscritorio"));
    QMenu* m = escritorio ? escritorio->menu() : nullptr;
    if (!m)
        return;
    for (QAction* a : accionesVentanas_) {
        m->removeAction(a);
        a->deleteLater();
    }
    accionesVentanas_.clear();
    const QList<QMdiSubWindow*> ventanas = mdi_->subWindowList();
    if (ventanas.isEmpty())
        return;
    accionesVentanas_.append(m->addSeparator());
    int n = 0;
    for (QMdiSubWindow* sub : ventanas) {
        ++n;
        const QString titulo = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        QAction* a = m->addAction(QStringLiteral("&%1 %2").arg(n).arg(titulo));
        a->setObjectName(QStringLiteral("ventana_%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == mdi_->activeSubWindow());
        QPointer<QMdiSubWindow> destino = sub;
        connect(a, &QAction::triggered, this, [this, destino] {
            if (!destino)
                return;
            if (destino->isMinimized())
                destino->showNormal();
            mdi_->setActiveSubWindow(destino);
        });
        accionesVentanas_.append(a);
    }
}

void MDIMenu::mnuPermisos_Click()
{
    Guard(QStringLiteral("mnuPermisos_Click"), [this] {
        mostrarHijo(QStringLiteral("FrmPermisos"));
    });
}

void MDIMenu::mnuUsuarios_Click()
{
    Guard(QStringLiteral("mnuUsuarios_Click"), [this] {
        mostrarHijo(QStringLiteral("FrmUsuarios"));
    });
}

void MDIMenu::mnuSistemas_Click()
{
    Guard(QStringLiteral("mnuSistemas_Click"), [this] {
        mostrarHijo(QStringLiteral("FrmSistemas"));
    });
}

void MDIMenu::mnuFunciones_Click()
{
    Guard(QStringLiteral("mnuFunciones_Click"), [this] {
        mostrarHijo(QStringLiteral("FrmFunciones"));
    });
}

void MDIMenu::mnuArbol_Click()
{
    Guard(QStringLiteral("mnuArbol_Click"), [this] {
        mostrarHijo(QStringLiteral("FrmPlanCuentas"));
    });
}

// ---- dialogs ----------------------------------------------------------------------------

void MDIMenu::mnuSegLogin_Click()
{
    ingresar(QStringLiteral("mnuSegLogin_Click"));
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
    Guard(QStringLiteral("mnuAdImpresoras_Click"), [this] { dlg_.ShowPrinter(); });
}

void MDIMenu::mnuSalir_Click()
{
    close();
}

void MDIMenu::mnuMenu_Click()
{
    Guard(QStringLiteral("mnuMenu_Click"), [this] {
        dlg_.DialogTitle = QStringLiteral("Programa del sistema");
        dlg_.Filter = QStringLiteral("Programas|*");
        const QString programa = dlg_.ShowOpen();
        if (programa.isEmpty())
            return;
        QString error;
        if (!os::StartProgram(programa, {QStringLiteral("Menu")}, os::WindowStyle::MinimizedFocus,
                              &error))
            throw vb::ErrObject(kArchivoNoEncontrado, QStringLiteral("MdiMenu"),
                                FalloInicio(programa, error));
        basUsuarios::MostrarMensaje(QStringLiteral("Los Datos del Memu han sido actualizados"), 64,
                                    QString());
    });
}

void MDIMenu::mnuCambioSkin_Click()
{
    Guard(QStringLiteral("mnuCambioSkin_Click"), [this] {
        dlg_.DialogTitle = QStringLiteral("Cambiar Skin");
        dlg_.Filter = QStringLiteral("*.skn");
        const QString ruta = dlg_.ShowOpen();
        if (ruta.isEmpty())
            return;
        skn_->CargarSkin(ruta);
        skn_->AplicarSkin(this);
        basGeneral::FG_GrabarOpcion(kSeccion, QStringLiteral("Skin"), ruta);
    });
}

// ---- outside programs -------------------------------------------------------------------

void MDIMenu::iniciarPrograma(const QString& clave, const QString& predeterminado,
                              os::WindowStyle estilo)
{
    QString ruta = vb::Trim(basGeneral::FG_BuscarOpcion(kSeccion, clave));
    if (ruta.isEmpty())
        ruta = predeterminado;
    const QString programa = os::MapWindowsPath(ruta);
    QString error;
    if (programa.isEmpty())
        error = QString::fromUtf8("La ruta del programa \"%1\" no es válida.").arg(ruta);
    else if (os::StartProgram(programa, {}, estilo, &error))
        return;
    throw vb::ErrObject(kArchivoNoEncontrado, QStringLiteral("MdiMenu"),
                        FalloInicio(ruta, error) +
                            QString::fromUtf8(" Indique su ruta en la opción \"%1\" de la sección "
                                              "\"Rutas\".")
                                .arg(clave));
}

void MDIMenu::mnuEscCalculadora_Click()
{
    Guard(QStringLiteral("mnuEscCalculadora_Click"), [this] {
        iniciarPrograma(QStringLiteral("ProgramaCalculadora"), QStringLiteral("Calc.exe"),
                        os::WindowStyle::MinimizedFocus);
    });
}

void MDIMenu::mnuEscCorreo_Click()
{
    Guard(QStringLiteral("mnuEscCorreo_Click"), [this] {
        iniciarPrograma(QStringLiteral("ProgramaCorreo"),
                        QStringLiteral("C:\\Archivos de programa\\Outlook Express\\Msimn.exe"),
                        os::WindowStyle::MaximizedFocus);
    });
}

void MDIMenu::mnuEscWord_Click()
{
    Guard(QStringLiteral("mnuEscWord_Click"), [this] {
        iniciarPrograma(QStringLiteral("ProgramaWord"),
                        QStringLiteral("C:\\Archivos de programa\\Microsoft Office\\Office\\winword.exe"),
                        os::WindowStyle::MaximizedFocus);
    });
}

void MDIMenu::mnuEscExcel_Click()
{
    Guard(QStringLiteral("mnuEscExcel_Click"), [this] {
        iniciarPrograma(QStringLiteral("ProgramaExcel"),
                        QStringLiteral("C:\\Archivos de programa\\Microsoft Office\\Office\\excel.exe"),
                        os::WindowStyle::MaximizedFocus);
    });
}
