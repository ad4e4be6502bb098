#include "app/basMain.h"

#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/SingleInstance.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "reports/Familias.h"
#include "security/Ventanas.h"
#include "shell/GetDatosMenu.h"
#include "shell/MDIMenu.h"
#include "shell/basGeneral.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace basMain {

namespace {

// Held for the life of the process, so a second start sees this copy.
std::unique_ptr<os::SingleInstance> instancia;

void Mensaje(const QString& texto)
{
    basUsuarios::MostrarMensaje(texto, 16L, QString());
}

}  // namespace

void CargarSemillaClave()
{
    const QString valor = basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("SemillaEncripta"));
    const double semilla = vb::Val(valor);
    basGeneral::SemillaEncripta = (!valor.isEmpty() && semilla < 0) ? semilla : -1.0;
}

void Finalizar()
{
    instancia.reset();
}

void InstalarTraduccionQt()
{
    static QTranslator* qt = nullptr;
    if (qt || !QCoreApplication::instance())
        return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(t)) {
        qt = t;
        return;
    }
    delete t;  // without the translation package Qt's own dialogs stay in English
}

void PrepararEntorno()
{
    // Qt's own dialogs (open box, printer set-up, edit menus) speak Spanish too.
    InstalarTraduccionQt();
    forms::AppTitle() = QString::fromLatin1(TituloPrograma);
    basError::InstalarManejoErrores();
    security::RegistrarVentanas();
    reports::RegistrarFamilias();
}

bool Main()
{
    return Main(QCoreApplication::arguments().mid(1));
}

bool Main(const QStringList& argumentos)
{
    try {
        instancia.reset();
        instancia = std::make_unique<os::SingleInstance>(QStringLiteral("seguridad"));
        if (instancia->AnotherInstanceRunning()) {
            Mensaje(QStringLiteral("El Sistema ya se encuentra en Ejecucion!!!"));
            return false;
        }

        if (!objSistema) objSistema = new clsSistema();
        objSistema->Initialize();
        objSistema->StrSistema = QString::fromLatin1(StrSistemaPrograma);

        if (!basGeneral::FG_BuscarConfiguracion()) return false;

        const QString password = basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("ServerPassword"));
        basConexiones::SetServerPassword(password);
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(objSistema->StrServer, objSistema->StrUser,
                                                                   password, objSistema->strBase);
        CargarSemillaClave();

        if (basGeneral::SetConfigReg(QStringLiteral("dd/MM/yyyy"), QStringLiteral("."), QStringLiteral(","),
                                     QStringLiteral("."), QStringLiteral(",")) == -1) {
            Mensaje(QStringLiteral(
                "Algun Usuario o Aplicacion ha cambiado la Configuracion Regional del Sistema, esta sera "
                "reconfigurada nuevamente, se recomienda no ejecutar otra aplicacion simultaneamente al sistema!!"));
        }

        if (!basGeneral::FB_BuscarBasesDatos(objSistema->strBase)) {
            Mensaje(QStringLiteral("No se encuentra la base de datos principal del sistema. Consulte al Administrador."));
            return false;
        }
        if (!basGeneral::FB_BuscarBasesDatos(objSistema->strBaseSistema)) {
            Mensaje(QStringLiteral(
                "No se encuentra la base de datos principal de Seguridad. Consulte al Administrador."));
            return false;
        }

        if (argumentos == QStringList{QStringLiteral("Menu")}) {
            basUsuarios::GetDatosMenu();
            return false;
        }

        MDIMenu::Mostrar();
        return true;
    } catch (const vb::ErrObject& e) {
        basError::ManejoErrores(e, QStringLiteral("basMain.Main"), 0);
    } catch (const std::exception& e) {
        basError::ManejoErrores(vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(), QString::fromLocal8Bit(e.what())),
                                QStringLiteral("basMain.Main"), 0);
    }
    return false;
}

}  // namespace basMain
