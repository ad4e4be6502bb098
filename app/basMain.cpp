/*
 * Takes the program from process start to either an open main window or an early end.
 * PrepareEnvironment sets up Qt's texts, the font, the title, the error handler and the window
 * registrations; Main then claims the single-copy lock, loads and checks the settings, builds the
 * connection string and looks for both databases before it shows the menu window. A check that
 * fails ends the sequence, so later steps can count on the earlier ones. The outcome leaves in two
 * values: Main's result says whether to run the event loop, and codigoSalida holds the exit
 * status.
 */
#include "app/basMain.h"

#include "app/ChildWindows.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/forms/Forms.h"
#include "platform/os/SettingsStore.h"
#include "platform/os/SingleInstance.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "reports/Familias.h"
#include "shell/GetDatosMenu.h"
#include "shell/MDIMenu.h"
#include "shell/basGeneral.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <cmath>
#include <memory>

namespace basMain {

namespace {

// Held for the life of the process, so a second start sees this copy.
std::unique_ptr<os::SingleInstance> instancia;
// Failure is the starting value, and Main puts it back on entry, so an early return or an
// exception gives 1 without setting anything.
int codigoSalida = 1;

void Mensaje(const QString& texto)
{
    basUsuarios::MostrarMensaje(texto, forms::MsgBoxStyle::Critical, QString());
}

// The user's own settings file, for naming in messages. LoadKeySeed names the system-wide file
// instead, because its setting is read from there.
QString ArchivoConfiguracion()
{
    return os::SettingsStore::UserFilePath(basGeneral::RaizConfiguracion);
}

// The password must not be readable by others: the file is closed when it is the user's,
// and the administrator is told through the log when it is not.
void ProtegerClave(const QString& password)
{
    // With no password there is nothing to protect, so the file's permissions are left alone.
    if (password.isEmpty())
        return;
    const auto exposicion = os::SettingsStore::CloseToOthers(basGeneral::RaizConfiguracion);
    // Neither result stops the start: it is written to the log and Main goes on.
    if (exposicion == os::SettingsStore::Exposure::NotOwner ||
        exposicion == os::SettingsStore::Exposure::CannotClose)
        basError::GrabarErrores(QStringLiteral(
                                    "El archivo de configuración %1 guarda ServerPassword y otros usuarios "
                                    "pueden leerlo; %2.")
                                    .arg(ArchivoConfiguracion(),
                                         exposicion == os::SettingsStore::Exposure::NotOwner
                                             ? QStringLiteral("no es de este usuario, que no puede cerrarlo")
                                             : QStringLiteral("no se pudo cerrar")),
                                0, QStringLiteral("basMain.Main"), 0);
}

// On the embedded default the starter set-up makes one database for both roles; a site may
// still split them on purpose, so this is only noted in the log.
void AnotarBasesSeparadas()
{
    const QString principal = objSistema->strBase.trimmed();
    const QString seguridad = objSistema->strBaseSistema.trimmed();
    // Applies only when the server is a folder. Names that differ just in case or outer blanks
    // count as the same, so "Seguridad" and " seguridad " log nothing.
    if (!ado::Connection::isFolderServer(objSistema->StrServer) ||
        principal.compare(seguridad, Qt::CaseInsensitive) == 0)
        return;
    basError::GrabarErrores(QStringLiteral(
                                "DataBase (%1) y DataBaseSistema (%2) nombran bases distintas: lo que se "
                                "mantiene en las ventanas no llega al inicio de sesión; "
                                "seguridad-initdb --apuntar-configuracion hace que ambos nombren la de "
                                "seguridad.")
                                .arg(principal, seguridad),
                            0, QStringLiteral("basMain.Main"), 0);
}

}  // namespace

bool LoadKeySeed(QString* error)
{
    const QString rutas = QStringLiteral("Rutas");
    const QString valor = basGeneral::FG_BuscarOpcion(rutas, QStringLiteral("SemillaEncripta")).trimmed();
    const QString archivo = os::SettingsStore::SystemFilePath(basGeneral::RaizConfiguracion);
    // Asked before the value is judged, so that a file that cannot be read is not taken for a
    // missing setting, which would quietly give the default seed.
    const QString problema = os::SettingsStore::ReadProblem(basGeneral::RaizConfiguracion, true);
    if (!problema.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("No se puede leer el archivo de configuración %1: %2.").arg(archivo, problema);
        return false;
    }
    if (valor.isEmpty()) {
        basGeneral::SemillaEncripta = -1.0;
        return true;
    }
    // The generator works in single precision: -1e-50 would reach it as -0 and 1e39 as -inf.
    bool numero = false;
    // The C locale fixes the point as decimal sign, so "-0.5" reads the same whatever the
    // machine's regional settings are.
    const double semilla = QLocale::c().toDouble(valor, &numero);
    const float usada = static_cast<float>(semilla);
    // The test is on the rounded value. Infinities and NaN fail isfinite; zero, positive numbers
    // and a tiny negative that became -0 fail the comparison, because -0 is not less than 0.
    if (!numero || !std::isfinite(usada) || !(usada < 0.0f)) {
        if (error)
            *error = QStringLiteral(
                         "El ajuste SemillaEncripta de %1 vale \"%2\": debe ser un número negativo. "
                         "Corríjalo antes de iniciar el sistema.")
                         .arg(archivo, valor);
        return false;
    }
    // The double is stored as it was read; the single-precision copy served only for the check.
    basGeneral::SemillaEncripta = semilla;
    return true;
}

bool CargarTiemposEspera(QString* error)
{
    // The order counts: the first entry ends as the statement timeout and the second as the login
    // timeout in setDefaultTimeouts.
    const struct {
        const char* clave;
        long porOmision;
    } ajustes[] = {{"TiempoEspera", 30}, {"TiempoEsperaConexion", 15}};
    long segundos[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString clave = QString::fromLatin1(ajustes[i].clave);
        const QString valor = basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), clave);
        // An empty value counts as valid and takes the default. Other text must parse whole and be
        // in range: "45" gives 45, "12.5" leaves numero false, and "90000" parses but is over the
        // limit.
        bool numero = valor.isEmpty();
        segundos[i] = numero ? ajustes[i].porOmision : valor.toLong(&numero);
        if (!numero || segundos[i] < 0 || segundos[i] > 86400) {
            if (error)
                *error = QStringLiteral(
                             "El ajuste %1 de %2 vale \"%3\": debe ser un número entero de segundos, de 0 "
                             "(sin límite) a 86400. Corríjalo antes de iniciar el sistema.")
                             .arg(clave, ArchivoConfiguracion(), valor);
            return false;
        }
    }
    // Applied only after both values have passed, so a bad second setting does not leave the first
    // one in force.
    ado::Connection::setDefaultTimeouts(segundos[0], segundos[1]);
    return true;
}

QString ValidarAjustesConexion(const QString& password)
{
    // Without the settings object there is nothing to check, and an empty text means accepted.
    if (!objSistema)
        return QString();
    const struct {
        const char* clave;
        QString valor;
        // True only for the password, which is also checked exactly as given, while the other
        // values are trimmed first.
        bool entreLlaves;
    } ajustes[] = {
        {"Server", objSistema->StrServer.trimmed(), false},
        {"User", objSistema->StrUser.trimmed(), false},
        {"ServerPassword", password, true},
        {"DataBase", objSistema->strBase.trimmed(), false},
        {"DataBaseSistema", objSistema->strBaseSistema.trimmed(), false},
    };
    for (const auto& a : ajustes) {
        // The first refusal ends the loop, so the table's order decides which setting is named
        // when several are wrong.
        const QString caracter = ado::ConnectionString::refusedCharacter(a.valor, a.entreLlaves);
        if (!caracter.isEmpty())
            return QStringLiteral(
                       "El ajuste %1 de %2 tiene el carácter %3, que el controlador de la base de datos "
                       "no puede recibir. Corríjalo antes de iniciar el sistema.")
                .arg(QString::fromLatin1(a.clave), ArchivoConfiguracion(), caracter);
    }
    return QString();
}

int CodigoSalida()
{
    return codigoSalida;
}

void Shutdown()
{
    // Destroying the object gives up the single-copy claim. A second call finds the pointer empty
    // and does nothing.
    instancia.reset();
}

void InstalarTraduccionQt()
{
    static QTranslator* qt = nullptr;
    // The translator needs the application object as its parent, so a call made too early does
    // nothing and can be repeated later.
    if (qt || !QCoreApplication::instance())
        return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t)) {
        // Remembered only once load and install have both succeeded: a failed try can be made
        // again, a successful one is not repeated. The application, as parent, deletes it.
        qt = t;
        return;
    }
    delete t;  // without the translation package Qt's own dialogs stay in English
}

void PrepareEnvironment()
{
    // Qt's own dialogs (open box, printer set-up, edit menus) speak Spanish too.
    InstalarTraduccionQt();
    forms::UseDesignFont();
    forms::AppTitle() = QString::fromLatin1(TituloPrograma);
    basError::InstallErrorHandler();
    app::RegisterChildWindows();
    reports::RegistrarFamilias();
}

bool Main()
{
    // Drops the program's name, so that the comparison with "Menu" sees only the arguments.
    return Main(QCoreApplication::arguments().mid(1));
}

bool Main(const QStringList& argumentos)
{
    codigoSalida = 1;
    try {
        // The old lock must go first. The assignment below builds the new object before it
        // destroys the old one, so a repeated call to Main would meet its own lock.
        instancia.reset();
        instancia = std::make_unique<os::SingleInstance>(QStringLiteral("seguridad"));
        if (instancia->AnotherInstanceRunning()) {
            Mensaje(QStringLiteral("El Sistema ya se encuentra en Ejecucion!!!"));
            return false;
        }
        if (!instancia->Problem().isEmpty()) {
            Mensaje(instancia->Problem());
            return false;
        }

        if (!objSistema)
            objSistema = new clsSistema();
        objSistema->Initialize();
        objSistema->StrSistema = QString::fromLatin1(StrSistemaPrograma);

        // This load also sets the settings root that the password, seed and timeout steps read
        // from, so it has to come before them.
        if (!basGeneral::FG_BuscarConfiguracion())
            return false;

        const QString password = basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"),
                                                             QStringLiteral("ServerPassword"));
        ProtegerClave(password);
        // Nothing reaches the driver that it could not receive as it was typed.
        const QString rechazo = ValidarAjustesConexion(password);
        if (!rechazo.isEmpty()) {
            Mensaje(rechazo);
            return false;
        }
        QString error;
        // The seed goes first, and its failure skips the timeouts, so error holds the reason of
        // the one that failed.
        if (!LoadKeySeed(&error) || !CargarTiemposEspera(&error)) {
            Mensaje(error);
            return false;
        }
        basConexiones::SetServerPassword(password);
        // Built only from parts that ValidarAjustesConexion has accepted, and aimed at strBase,
        // not at strBaseSistema.
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(objSistema->StrServer, objSistema->StrUser,
                                                                   password, objSistema->strBase);

        // A -1 only warns the user; unlike the checks around it, it does not end the start.
        if (basGeneral::SetConfigReg(QStringLiteral("dd/MM/yyyy"), QStringLiteral("."), QStringLiteral(","),
                                     QStringLiteral("."), QStringLiteral(",")) == -1) {
            Mensaje(QStringLiteral(
                "Algun Usuario o Aplicacion ha cambiado la Configuracion Regional del Sistema, esta sera "
                "reconfigurada nuevamente, se recomienda no ejecutar otra aplicacion simultaneamente al sistema!!"));
        }

        if (!basGeneral::FB_BuscarBasesDatos(objSistema->strBase)) {
            Mensaje(QStringLiteral(
                "No se encuentra la base de datos principal del sistema. Consulte al Administrador."));
            return false;
        }
        if (!basGeneral::FB_BuscarBasesDatos(objSistema->strBaseSistema)) {
            Mensaje(QStringLiteral(
                "No se encuentra la base de datos principal de Seguridad. Consulte al Administrador."));
            return false;
        }
        AnotarBasesSeparadas();

        // The whole list must match, case included: "menu" or "Menu x" opens the window as usual.
        // The result is false even when the harvest succeeds, since no event loop is wanted;
        // codigoSalida carries the success.
        if (argumentos == QStringList{QStringLiteral("Menu")}) {
            // An unregistered system harvests nothing: a script must be able to tell.
            codigoSalida = basUsuarios::GetDatosMenu() ? 0 : 1;
            return false;
        }

        MDIMenu::ShowMaximised();
        // Set after the window is shown, so an exception while opening it still leaves 1.
        codigoSalida = 0;
        return true;
    } catch (const vb::ErrObject& e) {
        basError::ManejoErrores(e, QStringLiteral("basMain.Main"), 0);
    } catch (const std::exception& e) {
        // Wrapped as a general failure so that ManejoErrores receives the same type from both
        // handlers.
        basError::ManejoErrores(vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(),
                                              QString::fromLocal8Bit(e.what())),
                                QStringLiteral("basMain.Main"), 0);
    }
    // Reached only after a caught exception, with codigoSalida still at 1.
    return false;
}

}  // namespace basMain
