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
    "Crea en CARPETA las bases de datos de inicio de la consola y la configuración que la\n"
    "consola usa para llegar a ellas: seguridad.db, la única base de las ventanas (DataBase)\n"
    "y del inicio de sesión (DataBaseSistema), y contabilidad.db. Sin CARPETA usa la carpeta\n"
    "que nombra la configuración, o ~/.local/share/seguridad/datos. Lo que ya existe no se\n"
    "toca; una base que falta se vuelve a crear. El usuario administrador es ADMIN; su\n"
    "contraseña se genera y se muestra una sola vez.\n"
    "\n"
    "Opciones:\n"
    "  --apuntar-configuracion  si la configuración nombra otro servidor u otras bases\n"
    "                           (como la principal.db de instalaciones anteriores), la\n"
    "                           hace apuntar a las de inicio; la anterior queda guardada\n"
    "                           junto a ella y no se borra ni se mezcla ninguna base\n"
    "  --nueva-clave            da a ADMIN una contraseña nueva y la muestra una vez\n"
    "  -h, --help               muestra esta ayuda\n";

}  // namespace

// Ends with 2 for a bad command line, 1 when the seed or the creation fails, and 0 otherwise, also
// when everything already existed. Results go to stdout and errors to stderr, so a script can keep
// them apart.
int main(int argc, char* argv[])
{
    // The harvest builds the main window to walk its menus; it is never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable above has to be set
    // before it.
    QApplication app(argc, argv);
    app::SetProgramNames();  // the console's data folder and settings, not its own
    QTextStream out(stdout);
    QTextStream err(stderr);

    starter::Options options;
    QString folder;
    bool onlyFolders = false;
    // Arguments are taken from left to right and the first one that settles the matter ends the
    // run: "--help --x" prints the help and gives 0, "--x --help" gives 2.
    for (const QString& a : app.arguments().mid(1)) {
        if (!onlyFolders && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            out << kUso;
            return 0;
        }
        if (!onlyFolders && a == QLatin1String("--apuntar-configuracion")) {
            options.pointSettings = true;
        } else if (!onlyFolders && a == QLatin1String("--nueva-clave")) {
            options.newAdminPassword = true;
        } else if (!onlyFolders && a == QLatin1String("--")) {
            // From here on a leading dash is no longer special, so "-- -datos" names the folder
            // "-datos".
            onlyFolders = true;
        } else if (!onlyFolders && a.startsWith(QLatin1Char('-'))) {
            err << "Opción desconocida: " << a << "\nUse seguridad-initdb --help para ver las opciones.\n";
            return 2;
        } else if (!folder.isEmpty()) {
            err << "Se indicó más de una carpeta: " << folder << " y " << a << "\n";
            return 2;
        } else if (a.isEmpty()) {
            // Refused because an empty folder is how "none given" reaches starter::Create;
            // accepting it would hide, for example, an unset shell variable.
            err << "La carpeta no puede ser un texto vacío.\n";
            return 2;
        } else {
            folder = a;
        }
    }

    const QString sistema = QString::fromLatin1(basMain::StrSistemaPrograma);
    // basMain::Main is not called here, so the settings load that normally sets the root does not
    // happen; the root is set by hand below, before LoadKeySeed needs it.
    basMain::PrepareEnvironment();
    // The administrator's password is scrambled with the installation's own seed.
    basGeneral::RaizConfiguracion = basGeneral::RaizConfiguracionDe(sistema);
    QString error;
    // A refused seed ends the run before starter::Create is called, so no password is scrambled
    // with a seed that the installation does not use.
    if (!basMain::LoadKeySeed(&error)) {
        err << error << "\n";
        return 1;
    }
    // Given to Create as a callback, so the password can be shown while Create is still at work
    // instead of waiting for the report below. It holds out by reference, which lives until main
    // returns.
    options.showPassword = [&out](const starter::Result& r) {
        out << "Usuario administrador: " << starter::kAdministrador << "\n"
            << "Contraseña (se muestra una sola vez): " << r.adminPassword << "\n";
        // Pushes the text out at once, so that its only showing does not sit in the buffer if a
        // later step fails.
        out.flush();
    };
    const starter::Result r = starter::Create(sistema, folder, options);
    if (!r.ok) {
        err << r.error << "\n";
        return 1;
    }
    out << "Bases de datos en " << r.folder << ":";
    for (const QString& name : r.made)
        out << " " << name << ".db (creada)";
    for (const QString& name : r.existing)
        out << " " << name << ".db (ya existía)";
    out << "\n";
    // The parts of the report from here on depend on what Create filled in; an empty field prints
    // nothing.
    if (!r.pointedSettings.isEmpty())
        out << "La configuración apunta ahora a ellas: " << r.pointedSettings.join(QStringLiteral(", "))
            << "\nLa configuración anterior quedó en " << r.backup << "\n";
    if (!r.addedTables.isEmpty())
        out << "Se agregaron a " << starter::kBaseSeguridad
            << ".db, vacías, las tablas que la consola usa y le faltaban: "
            << r.addedTables.join(QStringLiteral(", ")) << "\n";
    if (!r.leftAside.isEmpty())
        out << r.leftAside
            << " quedó aparte, sin cambios: ninguna configuración la nombra, y lo que se mantuvo en "
            << "ella no pasó a " << starter::kBaseSeguridad << ".db.\n";
    // A copy, because r is const and the split case below takes entries out of the list.
    QStringList kept = r.keptSettings;
    if (!r.splitMain.isEmpty()) {
        // Said once, plainly: the generic line below leaves these two out.
        kept.removeIf([](const QString& s) {
            // Two tests are needed: the equals sign keeps "DataBase=" from matching an entry that
            // starts with "DataBaseSistema=".
            return s.startsWith(QLatin1String("DataBase=")) ||
                   s.startsWith(QLatin1String("DataBaseSistema="));
        });
        out << "DataBase=" << r.splitMain << " y DataBaseSistema=" << r.splitSecurity
            << " nombran bases distintas: las ventanas de la consola mantienen la primera y el inicio de "
               "sesión lee la segunda, así que los usuarios, perfiles y permisos que se mantengan en las "
               "ventanas no llegan al inicio de sesión.\n"
            << "Para usar una sola base: seguridad-initdb --apuntar-configuracion (DataBase y DataBaseSistema "
               "pasan a nombrar "
            << starter::kBaseSeguridad;
        // Completes the sentence inside the open parenthesis, which is closed below whether or not
        // there is a file to name.
        if (!r.splitMainFile.isEmpty())
            out << "; " << r.splitMainFile << " queda aparte, sin cambios";
        out << ").\n";
    }
    // Tests the shortened list, so when the two database names were the only kept settings this
    // message is left out.
    if (!kept.isEmpty())
        out << "La configuración nombra otros valores y se conservó; la consola usará estos: "
            << kept.join(QStringLiteral(", "))
            << "\nPara usar las bases de inicio: seguridad-initdb --apuntar-configuracion\n";
    // Both tests matter: a new password for ADMIN on databases that already existed creates none,
    // yet the run did change something and should not say otherwise.
    if (!r.created && r.adminPassword.isEmpty())
        out << "No se creó nada: todo ya existía.\n";
    return 0;
}
