// seguridad-initdb: creates the embedded starter databases and the settings that point
// the console at them, when they are missing. Prints the administrator's password once.
#include "app/StarterDatabases.h"
#include "app/basMain.h"
#include "foundation/basGeneral.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // The harvest builds the main window to walk its menus; it is never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QString sistema = QString::fromLatin1(basMain::StrSistemaPrograma);
    const QStringList args = app.arguments().mid(1);
    const QString folder = args.value(0);
    if (folder.isEmpty() && starter::SettingsPresent(sistema)) {
        out << "La configuración ya existe; no se creó nada.\n";
        return 0;
    }
    basMain::PrepararEntorno();
    // The administrator's password is scrambled with the installation's own seed.
    basGeneral::RaizConfiguracion = basGeneral::RaizConfiguracionDe(sistema);
    QString error;
    if (!basMain::CargarSemillaClave(&error)) {
        err << error << "\n";
        return 1;
    }
    const starter::Result r = starter::Create(sistema, folder);
    if (!r.ok) {
        err << r.error << "\n";
        return 1;
    }
    if (r.created) out << "Bases de datos en " << r.folder << "\n";
    if (!r.adminPassword.isEmpty()) {
        out << "Usuario administrador: " << starter::kAdministrador << "\n"
            << "Contraseña (se muestra una sola vez): " << r.adminPassword << "\n";
    }
    return 0;
}
