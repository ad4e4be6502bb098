// What start-up refuses before any window opens, and the exit status it leaves: the lock,
// the settings file, the scramble's seed, connection values the drivers cannot receive, the
// regional settings and the databases' existence check.

#include "tests/app/StartUpFixture.h"

#include "foundation/basGeneral.h"
#include "platform/os/SingleInstance.h"
#include "shell/basGeneral.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using startup::StartUp;
using startup::countRows;
using startup::kApp;

// Makes missing parent folders and replaces the whole file, so nothing of an earlier case's text
// remains.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

unsigned mode(const QString& path)
{
    struct stat st {};
    // The mask keeps the permission bits and drops the file type, so 0100600 becomes 0600. A
    // masked value is at most 07777, so 0xFFFF for a file that cannot be read never equals an
    // expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

void closeMainWindow()
{
    // There is no window after a refused start, and then nothing is done. The attribute is cleared
    // because the window is deleted by hand.
    if (auto* w = MDIMenu::Instance()) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
}

// The cases run in order on one installation, and several begin by undoing what the one before
// them broke, so a case cannot be moved without looking at its neighbours.
TEST_F(StartUp, ExitStatusTellsWhatHappened)
{
    const starter::Result r = makeStarter();
    // before prepares the trouble, window is what Main must return, and status is looked at only
    // when no window is expected.
    struct Case {
        const char* what;
        QStringList args;
        std::function<void()> before;
        bool window;
        int status;
    };
    // Declared outside the table so that the lock taken by the second copy case lasts through its
    // call to Main; the loop gives it back before the next case.
    std::unique_ptr<os::SingleInstance> other;
    const Case cases[] = {
        {"normal start", {}, [] {}, true, 0},
        {"harvest", {"Menu"}, [] {}, false, 0},
        {"second copy",
         {},
         [&] { other = std::make_unique<os::SingleInstance>(QStringLiteral("seguridad")); },
         false,
         1},
        {"missing database",
         {},
         [] { os::SettingsStore::Write(kApp, "Rutas", "DataBase", "noexiste"); },
         false,
         1},
        {"unreadable settings",
         {},
         [] {
             // Puts back the name that the case before spoiled, so that the unreadable file is the
             // only reason left to refuse.
             os::SettingsStore::Write(kApp, "Rutas", "DataBase", "principal");
             QFile::setPermissions(os::SettingsStore::UserFilePath(kApp), {});
         },
         false,
         1},
        {"refused prompt", {}, [] { QFile::remove(os::SettingsStore::UserFilePath(kApp)); }, false, 1},
        {"failed harvest",
         {"Menu"},
         [&] {
             // The refused prompt case removed the settings file, so the installation's settings
             // are written again before the harvest is made to fail.
             ASSERT_TRUE(starter::Create(QStringLiteral("SEGURIDAD"), r.folder).ok);  // settings again
             QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "romper");
             db.setDatabaseName(r.folder + "/seguridad.db");
             ASSERT_TRUE(db.open());
             QSqlQuery(db).exec("DROP TABLE Menu");
             db.close();
             // Qt wants no live handle to a connection when it is removed, so the variable is
             // emptied first; the query on it was a temporary and is already gone.
             db = QSqlDatabase();
             QSqlDatabase::removeDatabase("romper");
         },
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        basMain::Shutdown();
        other.reset();
        // Only boxes is emptied here. After the loop it holds the last case's alone, which is the
        // failed harvest, while messages has gathered those of all the cases.
        boxes.clear();
        c.before();
        EXPECT_EQ(basMain::Main(c.args), c.window);
        if (!c.window) {
            // Main returning false is not in itself a failure: a harvest that succeeds opens no
            // window either and leaves status 0.
            EXPECT_EQ(basMain::CodigoSalida(), c.status);
        }
        closeMainWindow();
    }
    EXPECT_EQ(boxes.size(), 1) << "the failed harvest was reported";
    // Searched for and not compared, because other cases have left their messages in the same
    // list.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const QString& m) {
        return m.startsWith(QString::fromUtf8("No se puede leer el archivo de configuración"));
    })) << messages.join('|').toStdString();
}

// The seed must be the same for every console of an installation: only the system-wide
// file gives it, and a value the generator would not take as a negative single is refused.
TEST_F(StartUp, SeedComesFromTheSystemWideFileAndMustBeNegative)
{
    makeStarter();
    const QString sistema = os::SettingsStore::SystemFilePath(kApp);
    struct Case {
        // typed is the text after the equals sign, spaces included, and seed is checked only for
        // the accepted ones.
        const char* typed;  // "" : no line at all
        bool accepted;
        double seed;
    };
    // The value has to be a negative number in single precision. -1e-50 is negative as a double
    // but rounds to zero as a single, and -1e39 is past the largest single, about 3.4e38 in size.
    // The first row, with no line in the file, must give the default -1 and not the -7 that the
    // user's own file holds.
    const Case cases[] = {
        {"", true, -1.0},    {"-2", true, -2.0},  {" -3.5 ", true, -3.5}, {"-1e-50", false, 0},
        {"-1e39", false, 0}, {"0", false, 0},     {"-0", false, 0},       {"1", false, 0},
        {"abc", false, 0},   {"-5abc", false, 0}, {"nan", false, 0},      {"-inf", false, 0},
    };
    // The user's own file cannot set it.
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "SemillaEncripta", "-7"));
    // LoadKeySeed is called directly here, without Main, so the configuration root has to be set
    // by hand.
    basGeneral::RaizConfiguracion = basGeneral::RaizConfiguracionDe(QStringLiteral("SEGURIDAD"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        writeFile(sistema, QByteArray(c.typed).isEmpty()
                               ? "[Rutas]\n"
                               : "[Rutas]\nSemillaEncripta=" + QByteArray(c.typed) + "\n");
        // A value that no case expects: an accepted seed must replace it, and a refused one must
        // leave it as it is.
        basGeneral::SemillaEncripta = -9.0;
        QString error;
        EXPECT_EQ(basMain::LoadKeySeed(&error), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(basGeneral::SemillaEncripta, c.seed);
            EXPECT_EQ(error, QString());
        } else {
            EXPECT_EQ(basGeneral::SemillaEncripta, -9.0);
            EXPECT_TRUE(error.contains("SemillaEncripta") && error.contains(sistema)) << error.toStdString();
        }
    }
    // Through start-up: a clear message, no window, a failed exit.
    writeFile(sistema, "[Rutas]\nSemillaEncripta=1\n");
    messages.clear();
    EXPECT_FALSE(basMain::Main(QStringList{}));
    EXPECT_EQ(basMain::CodigoSalida(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("SemillaEncripta"));
    // The refusal comes before the sign-in dialog is ever shown.
    EXPECT_EQ(signIns, 0);
    // The seed is global to the process, so it is put back for the tests that follow.
    basGeneral::SemillaEncripta = -1.0;
}

TEST_F(StartUp, TimeoutsComeFromTheSettings)
{
    makeStarter();
    basGeneral::RaizConfiguracion = basGeneral::RaizConfiguracionDe(QStringLiteral("SEGURIDAD"));
    struct Case {
        const char* statement;  // TiempoEspera; nullptr: no line
        const char* login;      // TiempoEsperaConexion
        bool accepted;
        long command, connection;
    };
    // With no lines the limits are 30 and 15. Both ends of the range, 0 and 86400, are accepted;
    // one step beyond either, a fraction or a word is refused.
    const Case cases[] = {
        {nullptr, nullptr, true, 30, 15}, {"5", "2", true, 5, 2},          {"0", "0", true, 0, 0},
        {"86400", "1", true, 86400, 1},   {"-1", nullptr, false, 0, 0},    {"abc", nullptr, false, 0, 0},
        {"1.5", nullptr, false, 0, 0},    {"86401", nullptr, false, 0, 0}, {"5", "x", false, 0, 0},
    };
    const QString path = os::SettingsStore::UserFilePath(kApp);
    // Each case adds its lines to this first text, so those of the case before disappear. They
    // land in whichever section the file ends with.
    const QByteArray base = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.statement ? c.statement : "-") + " / " + (c.login ? c.login : "-"));
        QByteArray text = base;
        if (c.statement)
            text += QByteArray("TiempoEspera=") + c.statement + "\n";
        if (c.login)
            text += QByteArray("TiempoEsperaConexion=") + c.login + "\n";
        writeFile(path, text);
        // 7 appears in no case, so it shows whether the load changed the defaults.
        ado::Connection::setDefaultTimeouts(7, 7);
        QString error;
        EXPECT_EQ(basMain::CargarTiemposEspera(&error), c.accepted);
        // Made after the load, since the check is on what a new connection starts with.
        const ado::Connection cn = ado::Connection::New();
        if (c.accepted) {
            EXPECT_EQ(cn.CommandTimeout(), c.command);
            EXPECT_EQ(cn.ConnectionTimeout(), c.connection);
        } else {
            // The last case has a valid 5 beside an unusable x, and still the 7 must stay: both
            // values are checked before either is applied.
            EXPECT_EQ(cn.CommandTimeout(), 7) << "nothing changes";
            // This text is also the start of TiempoEsperaConexion, so it matches whichever of the
            // two settings the message names.
            EXPECT_TRUE(error.contains("TiempoEspera")) << error.toStdString();
        }
    }
    // Through start-up: refused with the message, no window.
    messages.clear();
    // The file still holds the last case's lines, 5 and x, so the message must name the connection
    // setting.
    EXPECT_FALSE(basMain::Main(QStringList{}));
    EXPECT_EQ(basMain::CodigoSalida(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("TiempoEsperaConexion")) << messages[0].toStdString();
    // The defaults are shared by the whole process and are put back for later tests.
    ado::Connection::setDefaultTimeouts(30, 15);
}

// Values the drivers would not receive intact are refused before anything is built, with a
// message naming the setting; a password that braces carry is accepted.
TEST_F(StartUp, ConnectionValuesTheDriversCannotReceiveAreRefused)
{
    makeStarter();
    struct Case {
        const char* key;
        const char* value;
        const char* character;
    };
    // The character is the first one in the value that cannot be carried, so a value with both a
    // semicolon and an equals sign is reported for the semicolon. For the password only the
    // closing brace counts, because it would end the braces around it.
    const Case cases[] = {
        {"DataBase", "principal};Port=14330;UID=intruso;X={", "\"}\""},
        {"DataBase", "principal;UID=intruso", "\";\""},
        {"DataBaseSistema", "seguridad{x", "\"{\""},
        {"User", "sa=x", "\"=\""},
        {"Server", "srv;Port=1", "\";\""},
        {"ServerPassword", "clave}final", "\"}\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Kept so that the value can be put back at the end of the round, leaving one bad setting
        // at a time.
        const QString saved = os::SettingsStore::Read(kApp, "Rutas", c.key);
        ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", c.key, c.value));
        messages.clear();
        // A marker text: finding it unchanged after Main shows that the refusal came before the
        // connection string was built.
        basConexiones::CadenaConexion = QStringLiteral("sin cambios");
        EXPECT_FALSE(basMain::Main(QStringList{}));
        EXPECT_EQ(basMain::CodigoSalida(), 1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("ajuste %1 ").arg(c.key)))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.character))) << messages[0].toStdString();
        EXPECT_FALSE(messages[0].contains("intruso")) << "the value is not echoed";
        EXPECT_EQ(basConexiones::CadenaConexion, QStringLiteral("sin cambios"));
        if (saved.isEmpty())
            ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", c.key, "x"));  // a password needs some value
        else
            ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", c.key, saved));
    }
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "ServerPassword", "a;b{c=d"));
    EXPECT_TRUE(basMain::Main(QStringList{}));
    // Inside braces a semicolon, an equals sign and an opening brace are plain text, so this
    // password goes through whole.
    EXPECT_TRUE(basConexiones::CadenaConexion.contains(QStringLiteral("PWD={a;b{c=d};")));
}

// Start-up narrows the file's mode when the user owns it, here from 0644 to 0600. When someone
// else does, it leaves the mode alone and writes a note in the log.
TEST_F(StartUp, SettingsFileWithThePasswordIsClosedToOthers)
{
    makeStarter();
    const QString path = os::SettingsStore::UserFilePath(kApp);
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "ServerPassword", "secreto"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(basMain::Main(QStringList{}));
    EXPECT_EQ(mode(path), 0600u);
    closeMainWindow();
    basMain::Shutdown();

    // A file of someone else's is not this user's to change: it is reported in the log.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the file to another user needs root";
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadOther));
    // Done after the mode is set, so the file reaches start-up with another owner and still
    // readable by others.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    EXPECT_TRUE(basMain::Main(QStringList{}));
    // 0604 differs from the 0600 that start-up gives to the user's own file, so it proves that the
    // mode was not touched.
    EXPECT_EQ(mode(path), 0604u);
    QFile log(tmp.path() + "/data/ErroresOnLine.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("ServerPassword") && text.contains(path)) << text.toStdString();
    // The note may name the setting and the file but not the password itself.
    EXPECT_FALSE(text.contains("secreto"));
}

TEST_F(StartUp, LockThatCannotBeMadeIsNotASecondCopy)
{
    makeStarter();
    // A directory with the lock's name stops the lock file from being opened there, although no
    // other copy is running.
    QDir().mkpath(tmp.path() + "/run/seguridad.lock");
    EXPECT_FALSE(basMain::Main(QStringList{}));
    EXPECT_EQ(basMain::CodigoSalida(), 1);
    ASSERT_EQ(messages.size(), 1);
    // The user must not be told that the program is already running, so the text has to differ
    // from that one and name the path.
    EXPECT_NE(messages[0], QStringLiteral("El Sistema ya se encuentra en Ejecucion!!!"));
    EXPECT_TRUE(messages[0].contains(tmp.path() + "/run/seguridad.lock")) << messages[0].toStdString();
    EXPECT_EQ(signIns, 0);
}

// A regional item that cannot be read gives SetConfigReg's -1: start-up says so and goes on.
TEST_F(StartUp, RegionalSettingsThatCannotBeForcedAreReportedAndStartUpGoesOn)
{
    makeStarter();
    // Only two items are given, so the others that start-up asks for cannot be read.
    os::SetUserLocaleForTests({{os::LocaleItem::ShortDate, "dd/MM/yyyy"}, {os::LocaleItem::Decimal, "."}});
    EXPECT_TRUE(basMain::Main(QStringList{}));
    ASSERT_EQ(boxes.size(), 1);  // SetConfigReg's own box
    EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("Deberá modificarla a la siguiente")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Algun Usuario o Aplicacion ha cambiado la Configuracion Regional"));
    // The sign-in was reached in spite of both notices.
    EXPECT_EQ(signIns, 1);
}

// The databases are looked for before the harvest touches anything, and their names match
// without regard to case, as the server matches them.
TEST_F(StartUp, DatabasesAreCheckedBeforeTheHarvestAndMatchWithoutCase)
{
    const starter::Result r = makeStarter();
    const QString security = r.folder + "/seguridad.db";
    // A caption changed behind the harvest's back: a harvest that runs puts it right.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cambiar");
        db.setDatabaseName(security);
        ASSERT_TRUE(db.open());
        // The wrong caption serves as a marker: the count of rows with the right one stays 0 until
        // a harvest runs and then becomes 1.
        ASSERT_TRUE(QSqlQuery(db).exec("UPDATE Menu SET NombreReal = 'Otro' WHERE Nombre = 'mnuUsuarios'"));
        db.close();
    }
    // Outside the block because the handle has to be destroyed before the connection is removed.
    QSqlDatabase::removeDatabase("cambiar");
    const QString caption =
        "SELECT COUNT(*) FROM Menu WHERE Nombre = 'mnuUsuarios' AND NombreReal = 'Usuarios'";

    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "DataBaseSistema", "noexiste"));
    EXPECT_FALSE(basMain::Main(QStringList{"Menu"}));
    EXPECT_EQ(basMain::CodigoSalida(), 1);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "No se encuentra la base de datos principal de Seguridad. Consulte al Administrador.")});
    EXPECT_EQ(countRows(security, caption), 0) << "the harvest did not run";

    // Both names now differ from the file seguridad.db in case only, each in its own way.
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "DataBaseSistema", "SEGURIDAD"));
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "DataBase", "Seguridad"));
    basMain::Shutdown();
    messages.clear();
    EXPECT_FALSE(basMain::Main(QStringList{"Menu"}));
    // Main returned false as it did above, but status 0 tells a finished harvest from the refusal.
    EXPECT_EQ(basMain::CodigoSalida(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(countRows(security, caption), 1);
    // SQLite creates a missing file when it opens it, so a name used as typed would have left a
    // new empty database beside the real one.
    EXPECT_FALSE(QFileInfo::exists(r.folder + "/SEGURIDAD.db"));

    basMain::Shutdown();
    ASSERT_TRUE(basMain::Main(QStringList{}));
    // The two harvest calls asked for no sign-in, so this normal start accounts for the only one.
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(objSistema->Usuario, QStringLiteral("ADMIN"));
}

}  // namespace
