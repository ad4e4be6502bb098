/*
 * Exercises SettingsStore, which keeps registry-style settings in INI files, against real files in
 * a temporary folder. The tests cover mapping names to paths, values that must read back exactly,
 * edits that change no other byte, and failures that must be reported with the file left as it
 * was. Some tests write the raw file themselves and then read through the store, others do the
 * reverse. The last part starts copies of this executable as writers, to test several writing at
 * once and a writer killed halfway.
 */
#include "platform/os/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QProcess>
#include <QThread>

#include <functional>
#include <memory>
#include <random>

#include <csignal>
#include <cstdlib>

#include <sys/stat.h>

using os::SettingsStore;

namespace {

// Gives 0xFFFF when the path cannot be examined, a value outside the masked range, so a missing
// file does not match any expected mode.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

// Has to stay above writerChild. Both are set up before main, in the order they stand here, and
// the child process uses this name while that is going on.
const QString kApp = QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\SEGURIDAD");

// Points the user and system roots at two separate temporary folders, so that no test touches real
// settings. The roots hold for the whole process and are cleared after each test.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        user = tmp.path() + "/user-config";
        system = tmp.path() + "/etc-xdg";
        SettingsStore::SetRootsForTests(user, system);
    }
    void TearDown() override { SettingsStore::SetRootsForTests({}, {}); }

    // Reads the raw bytes without going through the store. A file that cannot be opened gives an
    // empty result, the same as an empty file.
    static QByteArray ReadText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Puts exact bytes in place, as a text editor would, and creates the folder if needed. The
    // store's own checks are bypassed, which is how the tests get files that the store would not
    // write.
    static void WriteText(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir tmp;
    QString user;
    QString system;
};

TEST_F(SettingsStoreTest, FilePathDropsTheRegistryRootAndRejectsBadNames)
{
    // "HKLM\SOFTWARE" is dropped whatever the case of "Software", the last part becomes the file
    // name and the parts before it folders. A name without a root works too, with either slash.
    EXPECT_EQ(SettingsStore::UserFilePath(kApp), user + "/Brantolesca/SEGURIDAD.ini");
    EXPECT_EQ(SettingsStore::SystemFilePath(kApp), system + "/Brantolesca/SEGURIDAD.ini");
    EXPECT_EQ(SettingsStore::UserFilePath("HKCU\\Software\\Brantolesca\\X"), user + "/Brantolesca/X.ini");
    EXPECT_EQ(SettingsStore::UserFilePath("Brantolesca/X"), user + "/Brantolesca/X.ini");

    // These have no application name, end in a separator, contain an empty, "." or ".." part, or
    // are absolute. Each must give an empty path, so that nothing is read or written through it.
    for (const char* bad : {"", "HKLM\\SOFTWARE\\", "HKLM\\SOFTWARE\\Brantolesca\\", "HKLM\\SOFTWARE\\..\\x",
                            "HKLM\\SOFTWARE\\Brantolesca\\..", "a\\\\b", "a\\.\\b", "/abs"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SettingsStore::UserFilePath(bad), QString());
        EXPECT_FALSE(SettingsStore::Write(bad, "Rutas", "Server", "x"));
        // Starts as true, so the check below shows that Read really sets it to false.
        bool ok = true;
        EXPECT_EQ(SettingsStore::Read(bad, "Rutas", "Server", &ok), QString());
        EXPECT_FALSE(ok);
    }
    // Nothing was written anywhere outside the root.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/x.ini"));
}

TEST_F(SettingsStoreTest, ValuesRoundTripAsText)
{
    // Each value holds something that an INI reader may treat in its own way: commas, "=", ";",
    // quotes, "#", "[", a leading "@", backslashes or doubled blanks. They have to come back
    // character for character.
    const QStringList values = {"SRV01",
                                "a, b",
                                "x=y;z",
                                "c:\\Skins\\azul.skn",
                                "ñandú Contraseña",
                                "\"comillas\"",
                                "#no es comentario",
                                "[no es sección]",
                                "@Variant(1)",
                                "100",
                                "a  b",
                                "ab\\\\cd",
                                "}{"};
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", QString("K%1").arg(i), values[i])) << i;
    // The same key in another section, to see that the two stay apart.
    ASSERT_TRUE(SettingsStore::Write(kApp, "Otra", "K0", "otra sección"));
    for (int i = 0; i < values.size(); ++i) {
        bool ok = false;
        EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", QString("K%1").arg(i), &ok), values[i]) << i;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(SettingsStore::Read(kApp, "Otra", "K0"), "otra sección");
    // Overwriting keeps one value.
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "K0", "SRV02"));
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "K0"), "SRV02");
    // "K10=" and the like do not contain "K0=", so the count sees that key alone.
    EXPECT_EQ(ReadText(SettingsStore::UserFilePath(kApp)).count("K0="), 2);  // one in each section

    // A value that would not read back as written is refused, with the reason, and the file
    // keeps what it had.
    const QByteArray before = ReadText(SettingsStore::UserFilePath(kApp));
    // Blanks at either end would be trimmed on reading, and a line break would end the value
    // early, so none of these could come back as written.
    for (const char* bad : {"  blancos  ", "blanco al final ", "\tinicio", "dos\nlíneas", "cr\rsolo"}) {
        QString reason;
        EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas", "K0", QString::fromUtf8(bad), &reason)) << bad;
        EXPECT_FALSE(reason.isEmpty()) << bad;
    }
    // A key with "=" in it would be cut there on reading, one that starts with ";" would be a
    // comment, one with "[" a section header, and a leading blank would be trimmed.
    for (const char* badName : {"con=igual", ";comentario", " blanco", "[x"}) {
        QString reason;
        EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas", QString::fromUtf8(badName), "v", &reason))
            << badName;
        EXPECT_FALSE(reason.isEmpty()) << badName;
    }
    // A "]" inside the section name would close the header too soon.
    EXPECT_FALSE(SettingsStore::Write(kApp, "Ru]tas", "K0", "v"));
    EXPECT_EQ(ReadText(SettingsStore::UserFilePath(kApp)), before);
}

TEST_F(SettingsStoreTest, MissingKeySectionOrFileReadsEmpty)
{
    bool ok = false;
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server", &ok), QString());
    // The flag separates "nothing there" from "could not read". A missing file, section or key is
    // a good read of an empty value.
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::UserFilePath(kApp))) << "a read creates nothing";

    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "SRV"));
    ok = false;
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "DataBase", &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(SettingsStore::Read(kApp, "Otra", "Server", &ok), QString());
    // Section and key names are matched with regard to case, so "rutas" and "server" find nothing.
    EXPECT_EQ(SettingsStore::Read(kApp, "rutas", "server", &ok), QString());
}

TEST_F(SettingsStoreTest, HandEditedValueWithCommasReadsAsTyped)
{
    // Blanks around "=" and at the end of the line are not part of the value, but the one after
    // the comma is.
    WriteText(SettingsStore::UserFilePath(kApp), "[Rutas]\nServerPassword=abc,def\nServer = srv, uno \n");
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "ServerPassword"), "abc,def");
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server"), "srv, uno");
}

// The file is edited by hand (the README sends the administrator there for the program
// paths): backslashes and ";" typed there are the value's own characters.
TEST_F(SettingsStoreTest, HandTypedBackslashesAndSemicolonsReadAsTyped)
{
    struct Case {
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {"Skin=C:\\Skins\\azul.skn", "C:\\Skins\\azul.skn"},
        {"SkinRed=\\\\servidor\\skins\\gris.skn", "\\\\servidor\\skins\\gris.skn"},
        {"ProgramaCalculadora=c:\\Windows\\calc.exe", "c:\\Windows\\calc.exe"},
        {"Carpeta=c:\\datos\\", "c:\\datos\\"},  // QSettings would join the next line to it
        {"ServerPassword=abc;def", "abc;def"},
        {"Clave = pa;ss\\w0rd ", "pa;ss\\w0rd"},
        {"Server=srv01", "srv01"},
    };
    QByteArray text = "\xEF\xBB\xBF[Rutas]\r\n";  // an editor's byte-order mark and CR LF
    for (const Case& c : cases)
        text += QByteArray(c.line) + "\r\n";
    WriteText(SettingsStore::UserFilePath(kApp), text);
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        // The key is taken from the line itself, up to the first "=", with the blanks of "Clave =
        // " removed.
        const QString key = line.left(line.indexOf('=')).trimmed();
        EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", key), QString::fromLatin1(c.value)) << c.line;
    }
}

// A hand-typed file: every value reads as typed, and a write changes the bytes of its own
// line only (a new key adds one line to its section), whatever the other lines hold.
TEST_F(SettingsStoreTest, WriteChangesOnlyItsOwnLine)
{
    struct Case {
        const char* key;
        const char* typed;  // the text after "=" as it stands in the file
        const char* value;  // what reads back
    };
    // Quotes, backslashes, "\x41BC" and ";" are plain text here, with no unescaping. Only the
    // blanks at either end are dropped on reading.
    const Case cases[] = {
        {"Skin", "C:\\temp\\new.skn", "C:\\temp\\new.skn"},
        {"Server", "PC\\INSTANCIA", "PC\\INSTANCIA"},
        {"ServerPassword", "pa\"ss\"word", "pa\"ss\"word"},
        {"Doble", "ab\\\\cd", "ab\\\\cd"},
        {"Escape", "\\x41BC", "\\x41BC"},
        {"PuntoYComa", "a;b", "a;b"},
        {"Blancos", "  valor con blancos   \t", "valor con blancos"},
        {"Comillas", "\"entre comillas\"", "\"entre comillas\""},
        {"ProgramaCalculadora", "C:\\Archivos de programa\\calc.exe", "C:\\Archivos de programa\\calc.exe"},
        {"Clave", "Clave;Con;PuntoYComa", "Clave;Con;PuntoYComa"},
        {"Vacia", "", ""},
    };
    // The whole sequence runs once for each kind of line end, starting from a newly written file,
    // because new lines have to use the ends the file already has.
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        const QByteArray nl(eol);
        QByteArray text = "; hecho a mano" + nl + "[Rutas]" + nl;
        for (const Case& c : cases)
            text += QByteArray(c.key) + "=" + c.typed + nl;
        text += nl + "[Otra]" + nl + "Server=otro" + nl + "# fin";  // no line end at the end
        const QString path = SettingsStore::UserFilePath(kApp);
        WriteText(path, text);
        for (const Case& c : cases)
            EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", c.key), QString::fromUtf8(c.value)) << c.key;

        // Changing one key touches its line only, and keeps the blanks after "=".
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "NUEVO\\SRV"));
        // The expected file is built by replacing bytes in the original text, so any other byte
        // the store changes shows up. The "Server=otro" in the other section does not match and
        // has to stay.
        QByteArray expected = text;
        expected.replace("Server=PC\\INSTANCIA", "Server=NUEVO\\SRV");
        EXPECT_EQ(ReadText(path), expected);
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Blancos", "x"));
        // The blanks before the old value are kept, while those after it go with the value.
        expected.replace("Blancos=  valor con blancos   \t", "Blancos=  x");
        EXPECT_EQ(ReadText(path), expected);

        // A new key goes at the end of its section, with the file's own line ends.
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Nueva", "n"));
        // "Vacia" is the last key of its section and an empty line follows it. The new key goes
        // right after the key, before that empty line.
        expected.replace("Vacia=" + nl, "Vacia=" + nl + "Nueva=n" + nl);
        EXPECT_EQ(ReadText(path), expected);
        ASSERT_TRUE(SettingsStore::Write(kApp, "Otra", "Extra", "e"));
        // The file ended in "# fin" without a line end, so one has to be added first, or the new
        // key would become part of the comment.
        expected += nl + "Extra=e" + nl;
        EXPECT_EQ(ReadText(path), expected);
        ASSERT_TRUE(SettingsStore::Write(kApp, "Tercera", "K", "v"));
        // A new section goes to the end of the file, with an empty line before it.
        expected += nl + "[Tercera]" + nl + "K=v" + nl;
        EXPECT_EQ(ReadText(path), expected);
        // After five writes, the values that were not changed must still read as they did at the
        // start.
        for (const Case& c : cases)
            if (QByteArray(c.key) != "Server" && QByteArray(c.key) != "Blancos") {
                EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", c.key), QString::fromUtf8(c.value)) << c.key;
            }
        EXPECT_EQ(SettingsStore::Read(kApp, "Otra", "Server"), "otro");
        // The file was created by hand with ordinary permissions, and the writes have narrowed
        // them.
        EXPECT_EQ(Mode(path), 0600u);
    }
}

TEST_F(SettingsStoreTest, RepeatedKeyLastOneCountsAndIsTheOneWritten)
{
    const QString path = SettingsStore::UserFilePath(kApp);
    // The section itself appears twice, so the last "Server" is the one in its second part.
    // Writing to the first would look successful and yet change nothing on reading.
    WriteText(path, "[Rutas]\nServer=uno\n[Otra]\nX=1\n[Rutas]\nServer=dos\n");
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server"), "dos");
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "tres"));
    EXPECT_EQ(ReadText(path), "[Rutas]\nServer=uno\n[Otra]\nX=1\n[Rutas]\nServer=tres\n");
}

// A file that cannot be read or understood is not a missing one: reads fail with a reason
// and writes leave it exactly as it is.
TEST_F(SettingsStoreTest, UnreadableOrBrokenFileIsReportedAndLeftAlone)
{
    const QString path = SettingsStore::UserFilePath(kApp);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"encabezado roto", [&] { WriteText(path, "[Rutas\nServer=x\n"); }, "línea 1"},
        {"encabezado roto más abajo", [&] { WriteText(path, "[Rutas]\nServer=x\n\n[Otra\n"); }, "línea 4"},
        {"modo 0000",
         [&] {
             WriteText(path, "[Rutas]\nServer=x\n");
             QFile::setPermissions(path, {});
         },
         "permiso de lectura"},
        {"una carpeta", [&] { QDir().mkpath(path); }, "carpeta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away what the previous case left, which may be a file without permissions or a
        // folder. Calls that do not fit what is there simply fail, and their results are ignored.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        QDir().rmdir(path);
        c.make();
        const QByteArray before = ReadText(path);
        // Starts as true, since a failed read has to change it.
        bool ok = true;
        EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server", &ok), QString());
        EXPECT_FALSE(ok);
        EXPECT_TRUE(SettingsStore::ReadProblem(kApp).contains(QString::fromUtf8(c.reason)))
            << SettingsStore::ReadProblem(kApp).toStdString();
        QString reason;
        EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas", "DataBase", "y", &reason));
        // A refused write gives the same reason as ReadProblem, so the user sees one explanation
        // for both.
        EXPECT_EQ(reason, SettingsStore::ReadProblem(kApp));
        EXPECT_EQ(ReadText(path), before);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir().rmdir(path);
    EXPECT_EQ(SettingsStore::ReadProblem(kApp), QString()) << "a missing file is no problem";
}

TEST_F(SettingsStoreTest, FileIsPrivateToItsUser)
{
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "ServerPassword", "secreto"));
    const QString path = SettingsStore::UserFilePath(kApp);
    EXPECT_EQ(Mode(path), 0600u);
    // The folder is made private as well, not just the file in it.
    EXPECT_EQ(Mode(user + "/Brantolesca"), 0700u);

    // A file left readable by others is closed at the next write, its values kept.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Writes a different key, so the permissions are corrected by any write and not only by one
    // that touches the password.
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "SRV"));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "ServerPassword"), "secreto");
}

TEST_F(SettingsStoreTest, FailedWriteIsDetected)
{
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "SRV"));
    const QString path = SettingsStore::UserFilePath(kApp);

    // Read-only file: refused (also for root), the old value stays.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas", "Server", "OTRO"));
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server"), "SRV");
    // Writable again, so that the later steps fail for their own reasons and not for this one.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Read-only folder for a new file.
    const QString folder = user + "/Brantolesca";
    // The folder can be read and entered but not written, so no new file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(SettingsStore::Write("HKLM\\SOFTWARE\\Brantolesca\\NUEVO", "Rutas", "Server", "x"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/NUEVO.ini"));
    // Put back so that the next step can use the folder tree and the temporary folder can be
    // deleted at the end.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A folder that is a file.
    WriteText(user + "/Bloqueo", "x");
    EXPECT_FALSE(SettingsStore::Write("HKLM\\SOFTWARE\\Bloqueo\\X", "Rutas", "Server", "x"));

    // Names that would read as folders of the application name.
    EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas/Otra", "Server", "x"));
    EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas", "Ser\\ver", "x"));
    EXPECT_FALSE(SettingsStore::Write(kApp, "", "Server", "x"));
}

TEST_F(SettingsStoreTest, SystemWideScopeIsSeparateFromTheUsers)
{
    // Written as raw text, because Write puts values in the user's file and not in the system one.
    WriteText(SettingsStore::SystemFilePath(kApp), "[Rutas]\nUsuarioAdministrador=admin\n");
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "UsuarioAdministrador", "intruso"));

    // The same key exists in both places with different values. Each read has to return its own,
    // so a user cannot replace a system-wide value by writing the same key.
    EXPECT_EQ(SettingsStore::ReadSystemWide(kApp, "Rutas", "UsuarioAdministrador"), "admin");
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "UsuarioAdministrador"), "intruso");
    // A missing key and a missing file both read as empty, without falling back to the user's
    // values.
    EXPECT_EQ(SettingsStore::ReadSystemWide(kApp, "Rutas", "Server"), QString());
    EXPECT_EQ(SettingsStore::ReadSystemWide("HKLM\\SOFTWARE\\Brantolesca\\OTRO", "Rutas",
                                            "UsuarioAdministrador"),
              QString());
}

// ---- several processes writing at once, and a writer killed at any point ----------------

// A copy of this test executable started with SEG_SETTINGS_WRITER="<user root>|<prefix>|<n>"
// writes keys <prefix>0 .. <prefix>n-1 one after the other and ends.
const int writerChild = [] {
    // Runs while the globals are being set up, before main and so before any test. Without the
    // variable the split gives a single empty part, and the normal test run continues from the
    // next line.
    const QStringList args = qEnvironmentVariable("SEG_SETTINGS_WRITER").split('|');
    if (args.size() != 3)
        return 0;
    // The child uses the root given by its parent, since the overrides set in the parent's memory
    // do not carry over to a new process.
    SettingsStore::SetRootsForTests(args[0], args[0] + "/sistema");
    const int n = args[2].toInt();
    for (int i = 0; i < n; ++i)
        if (!SettingsStore::Write(kApp, "Rutas", args[1] + QString::number(i), "v" + QString::number(i)))
            std::_Exit(3);
    // Ends the process at once, so the child does not go on to run the tests itself. Code 0 means
    // that all the writes succeeded, and 3 that one was refused.
    std::_Exit(0);
}();

// Starts the child and returns without waiting, so that several can run together. The caller owns
// the returned process. The three parts are joined with "|", so neither the root nor the prefix
// may contain one.
QProcess* StartWriter(const QString& root, const QString& prefix, int count)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SEG_SETTINGS_WRITER", root + "|" + prefix + "|" + QString::number(count));
    p->setProcessEnvironment(env);
    // On Linux this link leads to the running executable, so the child is the same program
    // whatever its name or folder.
    p->setProgram(QFile::symLinkTarget("/proc/self/exe"));
    p->start();
    return p;
}

TEST_F(SettingsStoreTest, ConcurrentWritersKeepEveryValue)
{
    // Present before the writers start, to show that they keep what was already in the file.
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "SRV"));
    std::vector<std::unique_ptr<QProcess>> writers;
    // Four writers with 25 keys each put 100 keys in one section of one file. If two of them read
    // the file and then wrote it back without taking turns, one would erase the other's key.
    for (const char* prefix : {"A", "B", "C", "D"})
        writers.emplace_back(StartWriter(user, prefix, 25));
    for (auto& w : writers) {
        // A writer that hangs waiting for its turn is reported as a failure after a minute, so the
        // test cannot block for ever.
        ASSERT_TRUE(w->waitForFinished(60000));
        EXPECT_EQ(w->exitCode(), 0);
    }
    for (const char* prefix : {"A", "B", "C", "D"})
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", prefix + QString::number(i)),
                      "v" + QString::number(i))
                << prefix << i;
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server"), "SRV");
}

TEST_F(SettingsStoreTest, WriterKilledAtAnyPointLeavesAWholeFile)
{
    const QString path = SettingsStore::UserFilePath(kApp);
    // A fixed seed gives the same delays each time the test runs, though the exact point of the
    // kill still depends on the machine.
    std::mt19937 random(20240611u);
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE(run);
        // Each turn starts from a file with just "Server" in it, so that keys from an earlier turn
        // are not counted.
        QFile::remove(path);
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "SRV"));
        std::unique_ptr<QProcess> w(StartWriter(user, "K", 400));
        // The process id is not known until the child has started.
        ASSERT_TRUE(w->waitForStarted());
        // Between 0 and 60 ms, so the kill can come before the first write, in the middle of one
        // or between two.
        QThread::msleep(std::uniform_int_distribution<int>(0, 60)(random));
        ::kill(pid_t(w->processId()), SIGKILL);
        // Waits for the child to be gone, so that nothing is still writing when the file is
        // checked.
        w->waitForFinished();

        bool ok = false;
        EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server", &ok), "SRV");
        // A half-written file would show up here as one that cannot be read, or above as a lost
        // "Server".
        ASSERT_TRUE(ok) << SettingsStore::ReadProblem(kApp).toStdString();
        // The keys written are a run from the first: every write was whole or not at all.
        int written = 0;
        // Counts the keys from K0 up to the first missing one. With 37 written these are K0 to
        // K36, and the loop below then requires K37 to K399 to be absent. A count of 0 is fine
        // when the kill came early.
        while (written < 400 && !SettingsStore::Read(kApp, "Rutas", "K" + QString::number(written)).isEmpty())
            ++written;
        for (int i = written; i < 400; ++i)
            ASSERT_EQ(SettingsStore::Read(kApp, "Rutas", "K" + QString::number(i)), QString()) << i;
        // The lock the killed writer held does not keep the next write out.
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Despues", "si"));
        EXPECT_EQ(Mode(path), 0600u);
    }
}

TEST(SettingsStoreRoots, SystemScopeIsFixedNotFromTheEnvironment)
{
    // Clears both overrides, so that the real locations are used. The test only asks for a path
    // and writes nothing there.
    SettingsStore::SetRootsForTests({}, {});
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "/tmp/elegido-por-el-usuario");
    // The variable points elsewhere and is ignored. If it were followed, anyone starting the
    // program could supply their own system-wide values.
    EXPECT_EQ(SettingsStore::SystemFilePath(kApp), "/etc/xdg/Brantolesca/SEGURIDAD.ini");
    // A null value means the variable was not set before, so it is removed and not left empty.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", saved);
}

}  // namespace
