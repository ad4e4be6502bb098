// seguridad-initdb as a user runs it: its command line, the settings it finds, a missing
// database, a new password for ADMIN, and the tool killed at any point of its work.

#include "tests/app/StartUpFixture.h"

#include "app/StarterDatabases.h"
#include "platform/os/SettingsStore.h"
#include "shell/basGeneral.h"
#include "tests/support/QtTestApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>

namespace {

using startup::kApp;

// Runs the real seguridad-initdb program as a child process in a temporary home and then inspects
// from outside what it left: exit code, printed text, settings file and databases. The child finds
// its folders through environment variables, while the test reads the same settings in-process
// through SettingsStore, so both must point at the same home before anything is checked. Plain
// runs go through run. The two kill tests first measure how long the work takes, then spread kill
// points over that time, run the same command again and require a complete result each time.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// A home of its own for every test: settings, data folder and runtime folder.
class InitDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        ASSERT_TRUE(tmp.isValid());
        home = tmp.path();
        QDir().mkpath(home + "/run");
        // The runtime folder is made private to its owner, as Qt expects of XDG_RUNTIME_DIR.
        QFile::setPermissions(home + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The config root equals the XDG_CONFIG_HOME that start gives the tool, so setting reads
        // the file the tool writes.
        os::SettingsStore::SetRootsForTests(home + "/config", home + "/sistema");
        // This is a global that outlives a test, so each one begins from the same value.
        basGeneral::SemillaEncripta = -1.0;
    }
    void TearDown() override { os::SettingsStore::SetRootsForTests(QString(), QString()); }

    // The tool as a user runs it, in the home `base` (this test's own by default).
    QProcess* start(const QStringList& args, const QString& cwd = QString(), QString base = QString())
    {
        if (base.isEmpty())
            base = home;
        // The folder must exist before the start, since it serves as the working folder and a
        // process cannot start in a missing one.
        QDir().mkpath(base);
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", base);
        env.insert("XDG_CONFIG_HOME", base + "/config");
        env.insert("XDG_DATA_HOME", base + "/data");
        env.insert("XDG_RUNTIME_DIR", base + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(cwd.isEmpty() ? base : cwd);
        p->start(QStringLiteral(SEG_INITDB_PATH), args);
        // The caller owns the process and wraps it in a unique_ptr. Destroying a QProcess kills a
        // child that is still running, so no tool outlives its test.
        return p;
    }

    // Waits up to a minute for the tool to end, then returns its exit code and both output
    // streams, decoded as UTF-8 because the messages contain accented letters.
    Outcome run(const QStringList& args, const QString& cwd = QString())
    {
        std::unique_ptr<QProcess> p(start(args, cwd));
        EXPECT_TRUE(p->waitForFinished(60000));
        return {p->exitCode(), QString::fromUtf8(p->readAllStandardOutput()),
                QString::fromUtf8(p->readAllStandardError())};
    }

    // How long the work takes here at best, over three tries of `once`.
    static qint64 fastest(const std::function<void(int)>& once)
    {
        // The smallest time is kept, since a slow try only shows that the machine was busy. Tries
        // of 140, 90 and 110 ms give 90. The result never drops below 20 ms, so the kill points
        // derived from it stay spread out: with 30 runs and 20 ms, the last one still starts from
        // 20 * 29 / 30 = 19 ms.
        qint64 best = 0;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            once(i);
            best = i == 0 ? clock.elapsed() : qMin(best, clock.elapsed());
        }
        return qMax<qint64>(best, 20);
    }

    // The tool run in `base` and killed after `delay` ms unless it ended first; its output.
    // A run that ended first lowers *whole, so a machine that got faster is still hit midway.
    QString killedAfter(const QString& base, const QStringList& args, int delay, int* killedMidway,
                        qint64* whole)
    {
        // The clock starts before the process does, so a measured run includes the launch, just as
        // in fastest.
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> p(start(args, QString(), base));
        EXPECT_TRUE(p->waitForStarted());
        // A false result here means that the delay ran out. SIGKILL cannot be caught, so the tool
        // gets no chance to tidy up, which is the situation the rerun has to cope with.
        if (!p->waitForFinished(delay)) {
            ::kill(pid_t(p->processId()), SIGKILL);
            ++*killedMidway;
        } else {
            *whole = qMax<qint64>(20, qMin(*whole, clock.elapsed()));
        }
        // After a kill, the process must really be gone before the rerun touches the same files.
        p->waitForFinished();
        // Whatever the tool had written to the pipe before it died can still be read, including a
        // password printed just before the kill.
        return QString::fromUtf8(p->readAllStandardOutput());
    }

    // Takes the run of non-blank characters after the label. With several matches the last one
    // wins, and with none the result is a null string, which callers use to see that no password
    // was shown.
    static QString printedPassword(const QString& out)
    {
        static const QRegularExpression re(
            QStringLiteral("Contraseña \\(se muestra una sola vez\\): (\\S+)"));
        QString last;
        for (auto it = re.globalMatch(out); it.hasNext();)
            last = it.next().captured(1);
        return last;
    }

    // Reads from the roots set last, so a test that moves to another home must call
    // SetRootsForTests before using this.
    QString setting(const char* key) const { return os::SettingsStore::Read(kApp, "Rutas", key); }

    // ADMIN's password as the file holds it, unscrambled; "" when there is no such row.
    static QString adminPassword(const QString& file)
    {
        const QString name = QUuid::createUuid().toString();
        QString password;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(file);
            // Read-only, because SQLite would otherwise create an empty file when the database is
            // missing, and the check would change the folder it examines.
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            if (db.open()) {
                QSqlQuery q(db);
                // The stored password is unscrambled with the Nro of the same row, so both columns
                // have to be read together.
                if (q.exec("SELECT Password, Nro FROM Usuarios WHERE Nombre = 'ADMIN'") && q.next())
                    password = basGeneral::FG_Descencripta(q.value(0).toString(), q.value(1).toString());
            }
        }
        QSqlDatabase::removeDatabase(name);
        return password;
    }

    QTemporaryDir tmp;
    QString home;
};

TEST_F(InitDb, CommandLine)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word :
         {"Uso: seguridad-initdb", "--apuntar-configuracion", "--nueva-clave", "ADMIN", "CARPETA"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(word))) << word;
    EXPECT_FALSE(QFileInfo::exists(home + "/data/seguridad/datos")) << "--help makes nothing";

    struct Refused {
        QStringList args;
        const char* says;
    };
    // Each wrong command line must end with 2 and explain itself on the error stream. The last
    // case passes one empty argument, which is not the same as passing none: without arguments the
    // tool picks the folder itself.
    const Refused refused[] = {
        {{"--nada"}, "Opción desconocida: --nada"},
        {{"-x", "carpeta"}, "Opción desconocida: -x"},
        {{"uno", "dos"}, "más de una carpeta"},
        {{""}, "vacío"},
    };
    for (const Refused& r : refused) {
        const Outcome got = run(r.args);
        EXPECT_EQ(got.exitCode, 2) << r.args.join(' ').toStdString();
        EXPECT_TRUE(got.err.contains(QString::fromUtf8(r.says))) << got.err.toStdString();
    }
    // A refused command line must stop before any settings are written.
    EXPECT_FALSE(QFileInfo::exists(home + "/config/Brantolesca/SEGURIDAD.ini"));

    // A relative folder is taken from the working folder and stored absolute.
    QDir().mkpath(home + "/trabajo");
    const Outcome rel = run({"bases/inicio"}, home + "/trabajo");
    ASSERT_EQ(rel.exitCode, 0) << rel.err.toStdString();
    const QString folder = home + "/trabajo/bases/inicio";
    EXPECT_EQ(setting("Server"), folder);
    // Hidden files are listed too, so a leftover temporary file would show up. entryList sorts by
    // name, which makes the comparison with a fixed list valid.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"contabilidad.db", "seguridad.db"}));
    const QString password = printedPassword(rel.out);
    EXPECT_EQ(password.size(), 12);
    // What was printed must be what the database holds, since this is the only time the user sees
    // it.
    EXPECT_EQ(adminPassword(folder + "/seguridad.db"), password);
    EXPECT_TRUE(rel.out.contains("ADMIN"));
}

// A database that went missing is made again where the settings point, and the tool says
// exactly what was there; the administrator gets a new password only when asked.
TEST_F(InitDb, MissingDatabaseIsMadeAgainWhereTheSettingsPoint)
{
    const QString folder = home + "/propias";
    const Outcome first = run({folder});
    ASSERT_EQ(first.exitCode, 0);
    const QString password = printedPassword(first.out);
    ASSERT_FALSE(password.isEmpty());

    ASSERT_TRUE(QFile::remove(folder + "/contabilidad.db"));
    // No folder is given this time, so the tool has to take it from the Server setting that the
    // first run stored. The check on the default data folder below shows that it was not used
    // instead.
    const Outcome again = run({});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/contabilidad.db"));
    EXPECT_FALSE(QFileInfo::exists(home + "/data/seguridad/datos/contabilidad.db"));
    EXPECT_TRUE(again.out.contains("contabilidad.db (creada)")) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains("seguridad.db (ya existía)")) << again.out.toStdString();
    // The security database was still there, so its password stays valid and nothing is printed.
    EXPECT_EQ(printedPassword(again.out), QString());
    EXPECT_EQ(adminPassword(folder + "/seguridad.db"), password);

    const Outcome nothing = run({});
    EXPECT_TRUE(nothing.out.contains("No se creó nada")) << nothing.out.toStdString();

    // Only this option replaces the password of an existing database. The new one must differ from
    // the old, be stored and be printed this once.
    const Outcome renewed = run({"--nueva-clave"});
    ASSERT_EQ(renewed.exitCode, 0) << renewed.err.toStdString();
    const QString fresh = printedPassword(renewed.out);
    EXPECT_EQ(fresh.size(), 12);
    EXPECT_NE(fresh, password);
    EXPECT_EQ(adminPassword(folder + "/seguridad.db"), fresh);
    EXPECT_EQ(printedPassword(run({}).out), QString()) << "shown once";
}

// Settings that name another server or other databases are kept and reported; the option
// points them at the starter databases, the old file kept aside.
TEST_F(InitDb, SettingsThatPointElsewhere)
{
    // These settings describe a site of its own: a foreign server, a foreign main database, a
    // security database that differs only in capitals, and a password containing a semicolon that
    // must survive the rewrite whole.
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "Server", "SQLSRV01\\PRODUCCION"));
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "DataBase", "Ventas"));
    ASSERT_TRUE(
        os::SettingsStore::Write(kApp, "Rutas", "DataBaseSistema", "SEGURIDAD"));  // the same, in capitals
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "ServerPassword", "clave;propia"));
    const QString path = os::SettingsStore::UserFilePath(kApp);
    const Outcome kept = run({});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.out.contains("Server=SQLSRV01\\PRODUCCION")) << kept.out.toStdString();
    EXPECT_TRUE(kept.out.contains("DataBase=Ventas"));
    EXPECT_FALSE(kept.out.contains("DataBaseSistema=")) << "a name in other capitals is the same database";
    EXPECT_TRUE(kept.out.contains("--apuntar-configuracion"));
    EXPECT_FALSE(kept.out.contains("nombran bases distintas")) << "on a server the site's settings decide";
    EXPECT_EQ(setting("Server"), "SQLSRV01\\PRODUCCION");
    EXPECT_EQ(setting("DataBaseContabilidad"), "contabilidad") << "a missing one is filled in";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are taken after the first run, which already added the missing
    // DataBaseContabilidad. The backup made next has to match this state, not the one before that
    // run.
    const QByteArray before = f.readAll();
    f.close();

    const Outcome pointed = run({"--apuntar-configuracion"});
    ASSERT_EQ(pointed.exitCode, 0) << pointed.err.toStdString();
    // Nothing on the command line names a folder and the old Server is no folder of databases, so
    // the tool falls back to its default below XDG_DATA_HOME.
    const QString folder = home + "/data/seguridad/datos";
    EXPECT_EQ(setting("Server"), folder);
    EXPECT_EQ(setting("DataBase"), "seguridad");
    // The name in capitals already means the right database, so the tool leaves its spelling alone
    // while it changes DataBase.
    EXPECT_EQ(setting("DataBaseSistema"), "SEGURIDAD");
    EXPECT_EQ(setting("ServerPassword"), "clave;propia");
    // The backup's name ends in a part that varies, so it is looked up by pattern, and exactly one
    // must exist.
    const QStringList backups =
        QDir(QFileInfo(path).absolutePath()).entryList({"SEGURIDAD.ini.anterior-*"}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    const QString backup = QFileInfo(path).absolutePath() + "/" + backups[0];
    QFile b(backup);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), before);
    // The copy contains the server password, so it must be as private as the settings themselves.
    EXPECT_EQ(QFile::permissions(backup) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(pointed.out.contains(backup)) << pointed.out.toStdString();
}

// Killed at any point, a rerun completes: the last password either run printed opens the
// console, the settings point at complete databases, and nothing half-made is left.
TEST_F(InitDb, KilledAtAnyPointTheRerunCompletes)
{
    // How long a whole run takes here, at best.
    qint64 whole = fastest(
        [&](int i) { ASSERT_EQ(run({home + QStringLiteral("/medida%1").arg(i)}).exitCode, 0); });
    // A fixed seed repeats the same random draws, though the delays still follow the time measured
    // on this machine.
    std::mt19937 random(7u);
    const int runs = 30;
    int killedMidway = 0;
    for (int i = 0; i < runs; ++i) {
        const QString base = home + QStringLiteral("/corrida%1").arg(i);
        // The checks at the end of the loop read settings in-process, so the roots follow each run
        // to its own home.
        os::SettingsStore::SetRootsForTests(base + "/config", base + "/sistema");
        const QString folder = base + "/datos";
        // Kill points spread over the whole run.
        const int delay = int(whole * i / runs) +
                          std::uniform_int_distribution<int>(0, int(whole / runs))(random);
        // Adds the run number and its delay to every failure inside this turn, which is what is
        // needed to repeat it.
        SCOPED_TRACE(QStringLiteral("run %1, killed after %2 ms").arg(i).arg(delay).toStdString());
        // whole goes in by pointer: a run that ends before its kill lowers it, so the delays of
        // later turns shrink too.
        const QString killedOut = killedAfter(base, {folder}, delay, &killedMidway, &whole);

        std::unique_ptr<QProcess> rerun(start({folder}, QString(), base));
        ASSERT_TRUE(rerun->waitForFinished(60000));
        const QString rerunOut = QString::fromUtf8(rerun->readAllStandardOutput());
        ASSERT_EQ(rerun->exitCode(), 0) << QString::fromUtf8(rerun->readAllStandardError()).toStdString();

        // If the rerun prints a password, that one counts, since it is the newest. If it prints
        // none, the killed run must have printed it already and left nothing to create, which the
        // text "No se creó nada" confirms.
        QString password = printedPassword(rerunOut);
        if (password.isEmpty()) {
            password = printedPassword(killedOut);
            EXPECT_TRUE(rerunOut.contains("No se creó nada")) << rerunOut.toStdString();
        }
        ASSERT_FALSE(password.isEmpty())
            << "killed: " << killedOut.toStdString() << "rerun: " << rerunOut.toStdString();
        // This catches a kill between storing and printing: a password that reached the database
        // without ever being shown would lock the user out.
        EXPECT_EQ(adminPassword(folder + "/seguridad.db"), password);
        EXPECT_EQ(startup::countRows(folder + "/seguridad.db", "SELECT COUNT(*) FROM Menu"), 32);
        EXPECT_EQ(startup::countRows(folder + "/seguridad.db", "SELECT COUNT(*) FROM PerfilesMenu"), 32);
        EXPECT_EQ(startup::countRows(folder + "/seguridad.db",
                                     "SELECT COUNT(*) FROM Reportes WHERE ReporteId = 60"),
                  1);
        // countRows serves here to read a single number. A new SQLite file has user_version 0, so
        // 1 shows that the tool got as far as setting it.
        EXPECT_EQ(startup::countRows(folder + "/contabilidad.db", "PRAGMA user_version"), 1);
        EXPECT_TRUE(starter::SettingsPresent(QStringLiteral("SEGURIDAD")));
        EXPECT_EQ(os::SettingsStore::Read(kApp, "Rutas", "Server"), folder);
        EXPECT_EQ(os::SettingsStore::Read(kApp, "Rutas", "DataBase"), "seguridad");
        EXPECT_EQ(os::SettingsStore::Read(kApp, "Rutas", "DataBaseSistema"), "seguridad");
        // All entries count here, hidden ones and folders too, so a journal or a half-made copy
        // left by the kill fails the test.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"contabilidad.db", "seguridad.db"}));
    }
    // The kills land inside the work, not after it.
    EXPECT_GE(killedMidway, runs / 3);
}

// Pointing an installation of the earlier set-up, killed at any point: the same command run
// again leaves both settings on the security database, which holds every table and report 60
// once, principal.db as it was, and the settings of before in a backup.
TEST_F(InitDb, PointingAnEarlierInstallationKilledAtAnyPointTheRerunCompletes)
{
    // One installation is made and reshaped once, then copied for each run, so every kill starts
    // from the same databases without paying for a full set-up.
    const QString model = home + "/modelo";
    os::SettingsStore::SetRootsForTests(model + "/config", model + "/sistema");
    {
        std::unique_ptr<QProcess> p(start({model + "/datos"}, QString(), model));
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0);
    }
    startup::MakeEarlierShape(model + "/datos");
    // A failed ASSERT inside the helper only returns from the helper, so this test has to stop by
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "DataBase", "principal"));
    const QString settingsFile = QStringLiteral("/config/Brantolesca/SEGURIDAD.ini");
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Kept to prove later that the old main database was not changed by a single byte.
    const QByteArray principal = bytes(model + "/datos/principal.db");
    // The model copied into a home of its own, its settings naming that home's folder.
    const auto prepare = [&](const QString& base) {
        // The folders must exist before the copies, because QFile::copy does not create them. It
        // does not overwrite either, so each base has to be a fresh home.
        QDir().mkpath(base + "/datos");
        QDir().mkpath(QFileInfo(base + settingsFile).absolutePath());
        for (const char* db : {"principal.db", "seguridad.db", "contabilidad.db"})
            QFile::copy(model + "/datos/" + db, base + "/datos/" + db);
        QFile::copy(model + settingsFile, base + settingsFile);
        os::SettingsStore::SetRootsForTests(base + "/config", base + "/sistema");
        // The copied settings still name the model's folder. Without this write the tool would
        // work on the model itself and spoil it for the runs that follow.
        os::SettingsStore::Write(kApp, "Rutas", "Server", base + "/datos");
        // Read after Server was changed, so the result is exactly the file the tool will find and
        // must keep as its backup.
        return bytes(base + settingsFile);
    };
    const QStringList point{QStringLiteral("--apuntar-configuracion")};
    // The time measured here includes the copying done by prepare. killedAfter corrects whole
    // downwards as soon as a run ends before its kill.
    qint64 whole = fastest([&](int i) {
        const QString base = home + QStringLiteral("/medida%1").arg(i);
        prepare(base);
        std::unique_ptr<QProcess> p(start(point, QString(), base));
        ASSERT_TRUE(p->waitForFinished(60000));
    });
    std::mt19937 random(11u);
    const int runs = 12;
    int killedMidway = 0;
    for (int i = 0; i < runs; ++i) {
        const QString base = home + QStringLiteral("/corrida%1").arg(i);
        const QByteArray before = prepare(base);
        // Each run gets its own slice of the time, plus a random shift inside that slice. With
        // whole at 240 ms and 12 runs, run 3 is killed 60 to 80 ms after its start.
        const int delay = int(whole * i / runs) +
                          std::uniform_int_distribution<int>(0, int(whole / runs))(random);
        SCOPED_TRACE(QStringLiteral("run %1, killed after %2 ms").arg(i).arg(delay).toStdString());
        killedAfter(base, point, delay, &killedMidway, &whole);
        // The very same command is given again, with no option for repair, because that is all a
        // user would do after an interruption.
        std::unique_ptr<QProcess> rerun(start(point, QString(), base));
        ASSERT_TRUE(rerun->waitForFinished(60000));
        ASSERT_EQ(rerun->exitCode(), 0) << QString::fromUtf8(rerun->readAllStandardError()).toStdString();

        const QString folder = base + "/datos";
        EXPECT_EQ(setting("DataBase"), "seguridad");
        EXPECT_EQ(setting("DataBaseSistema"), "seguridad");
        // An empty table is enough, so a count of 0 passes. What matters is that each table of the
        // main database can be queried in the security database.
        for (const QString& table : db::tableNames(db::Database::Main))
            EXPECT_GE(startup::countRows(folder + "/seguridad.db", "SELECT COUNT(*) FROM " + table), 0)
                << table.toStdString();
        // Exactly one row: a rerun that added the report again after the killed run had done so
        // would give 2.
        EXPECT_EQ(startup::countRows(folder + "/seguridad.db",
                                     "SELECT COUNT(*) FROM Reportes WHERE ReporteId = 60"),
                  1);
        EXPECT_EQ(bytes(folder + "/principal.db"), principal);
        // principal.db must remain beside the two databases in use, and nothing else may be left
        // over.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"contabilidad.db", "principal.db", "seguridad.db"}));
        const QDir config(base + "/config/Brantolesca");
        // The killed run and the rerun may each leave a backup, so their number is not fixed. One
        // of them must hold the settings as they were before the first attempt.
        QList<QByteArray> backups;
        for (const QString& b : config.entryList({"SEGURIDAD.ini.anterior-*"}, QDir::Files))
            backups << bytes(config.filePath(b));
        EXPECT_TRUE(backups.contains(before)) << backups.size() << " backups";
    }
    // At least 4 of the 12 runs must have been cut short, or the test would mostly have checked
    // reruns after a finished job.
    EXPECT_GE(killedMidway, runs / 3);
}

}  // namespace
