// seguridad-initdb: creates the embedded starter databases and the settings that point
// the console at them, when they are missing. Prints the administrator's password once.
#include "app/ProgramNames.h"
#include "app/StarterDatabases.h"
#include "app/basMain.h"
#include "foundation/basGeneral.h"

#include <QApplication>
#include <QTextStream>

namespace {

const char* const kUso =
    "Uso: seguridad-initdb [opciones] [CARPETA]\n"
    "\n"
    "Crea las bases de datos de inicio de la consola (principal, seguridad y contabilidad)\n"
    "en CARPETA y la configuración que la consola usa para llegar a ellas. Sin CARPETA usa\n"
    "la carpeta que nombra la configuración, o ~/.local/share/seguridad/datos. Lo que ya\n"
    "existe no se toca; una base que falta se vuelve a crear. El usuario administrador es\n"
    "ADMIN; su contraseña se genera y se muestra una sola vez.\n"
    "\n"
    "Opciones:\n"
    "  --apuntar-configuracion  si la configuración nombra otro servidor u otras bases,\n"
    "                           la hace apuntar a las de inicio (la anterior queda\n"
    "                           guardada junto a ella)\n"
    "  --nueva-clave            da a ADMIN una contraseña nueva y la muestra una vez\n"
    "  -h, --help               muestra esta ayuda\n";

}  // namespace

int main(int argc, char* argv[])
{
    // The harvest builds the main window to walk its menus; it is never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::SetProgramNames();  // the console's data folder and settings, not its own
    QTextStream out(stdout);
    QTextStream err(stderr);

    starter::Options options;
    QString folder;
    // Set by "--": from then on an argument that begins with a dash is taken as a folder name.
    bool onlyFolders = false;
    for (const QString& a : app.arguments().mid(1)) {
        if (!onlyFolders && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            // Leaves before any database or setting is touched, even if valid options came
            // earlier.
            out << kUso;
            return 0;
        }
        if (!onlyFolders && a == QLatin1String("--apuntar-configuracion")) {
            options.pointSettings = true;
        } else if (!onlyFolders && a == QLatin1String("--nueva-clave")) {
            options.newAdminPassword = true;
        } else if (!onlyFolders && a == QLatin1String("--")) {
            onlyFolders = true;
        } else if (!onlyFolders && a.startsWith(QLatin1Char('-'))) {
            err << "Opción desconocida: " << a << "\nUse seguridad-initdb --help para ver las opciones.\n";
            // Status 2 means a wrong command line; 1 is kept for a seed or a creation that failed.
            return 2;
        } else if (!folder.isEmpty()) {
            err << "Se indicó más de una carpeta: " << folder << " y " << a << "\n";
            return 2;
        } else if (a.isEmpty()) {
            // An empty folder variable stands for "none given", so an empty argument has to be
            // refused here or it would pass unnoticed as the default.
            err << "La carpeta no puede ser un texto vacío.\n";
            return 2;
        } else {
            folder = a;
        }
    }

    const QString sistema = QString::fromLatin1(basMain::StrSistemaPrograma);
    basMain::PrepareEnvironment();
    // The administrator's password is scrambled with the installation's own seed.
    basGeneral::RaizConfiguracion = basGeneral::RaizConfiguracionDe(sistema);
    QString error;
    // Stops before anything is created, so no password is scrambled with a seed other than the
    // configured one.
    if (!basMain::LoadKeySeed(&error)) {
        err << error << "\n";
        return 1;
    }
    // A callback, so the password can be shown while Create is still working and does not depend
    // on its final result. The flush sends it out at once instead of leaving it in the stream's
    // buffer. It captures out by reference, which outlives the call.
    options.showPassword = [&out](const starter::Result& r) {
        out << "Usuario administrador: " << starter::kAdministrador << "\n"
            << "Contraseña (se muestra una sola vez): " << r.adminPassword << "\n";
        out.flush();
    };
    // An empty folder leaves the choice to Create.
    const starter::Result r = starter::Create(sistema, folder, options);
    if (!r.ok) {
        err << r.error << "\n";
        return 1;
    }
    out << "Bases de datos en " << r.folder << ":";
    for (const QString& name : r.made) out << " " << name << ".db (creada)";
    for (const QString& name : r.existing) out << " " << name << ".db (ya existía)";
    out << "\n";
    // The backup is named only when settings were repointed; kept settings are reported apart,
    // with the option that would change them.
    if (!r.pointedSettings.isEmpty())
        out << "La configuración apunta ahora a ellas: " << r.pointedSettings.join(QStringLiteral(", "))
            << "\nLa configuración anterior quedó en " << r.backup << "\n";
    if (!r.keptSettings.isEmpty())
        out << "La configuración nombra otros valores y se conservó; la consola usará estos: "
            << r.keptSettings.join(QStringLiteral(", "))
            << "\nPara usar las bases de inicio: seguridad-initdb --apuntar-configuracion\n";
    // The password is tested too: with --nueva-clave on existing databases nothing is created, yet
    // a new password was issued and this line would mislead.
    if (!r.created && r.adminPassword.isEmpty())
        out << "No se creó nada: todo ya existía.\n";
    return 0;
}
