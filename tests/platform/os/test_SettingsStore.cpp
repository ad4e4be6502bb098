#include "platform/os/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using os::SettingsStore;

namespace {

unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

const QString kApp = QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\SEGURIDAD");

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
    EXPECT_EQ(SettingsStore::UserFilePath(kApp), user + "/Brantolesca/SEGURIDAD.ini");
    EXPECT_EQ(SettingsStore::SystemFilePath(kApp), system + "/Brantolesca/SEGURIDAD.ini");
    EXPECT_EQ(SettingsStore::UserFilePath("HKCU\\Software\\Brantolesca\\X"), user + "/Brantolesca/X.ini");
    EXPECT_EQ(SettingsStore::UserFilePath("Brantolesca/X"), user + "/Brantolesca/X.ini");

    for (const char* bad : {"", "HKLM\\SOFTWARE\\", "HKLM\\SOFTWARE\\Brantolesca\\", "HKLM\\SOFTWARE\\..\\x",
                            "HKLM\\SOFTWARE\\Brantolesca\\..", "a\\\\b", "a\\.\\b", "/abs"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SettingsStore::UserFilePath(bad), QString());
        EXPECT_FALSE(SettingsStore::Write(bad, "Rutas", "Server", "x"));
        bool ok = true;
        EXPECT_EQ(SettingsStore::Read(bad, "Rutas", "Server", &ok), QString());
        EXPECT_FALSE(ok);
    }
    // Nothing was written anywhere outside the root.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/x.ini"));
}

TEST_F(SettingsStoreTest, ValuesRoundTripAsText)
{
    const QStringList values = {"SRV01", "a, b", "x=y;z", "c:\\Skins\\azul.skn", "  blancos  ", "ñandú Contraseña",
                                "\"comillas\"", "#no es comentario", "dos\nlíneas", "@Variant(1)", "100"};
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", QString("K%1").arg(i), values[i])) << i;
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
}

TEST_F(SettingsStoreTest, MissingKeySectionOrFileReadsEmpty)
{
    bool ok = false;
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "Server", &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::UserFilePath(kApp))) << "a read creates nothing";

    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "Server", "SRV"));
    ok = false;
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "DataBase", &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(SettingsStore::Read(kApp, "Otra", "Server", &ok), QString());
    EXPECT_EQ(SettingsStore::Read(kApp, "rutas", "server", &ok), QString());
}

TEST_F(SettingsStoreTest, HandEditedValueWithCommasReadsAsTyped)
{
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
        const QString key = line.left(line.indexOf('=')).trimmed();
        EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", key), QString::fromLatin1(c.value)) << c.line;
    }
}

TEST_F(SettingsStoreTest, FileIsPrivateToItsUser)
{
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "ServerPassword", "secreto"));
    const QString path = SettingsStore::UserFilePath(kApp);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(user + "/Brantolesca"), 0700u);

    // A file left readable by others is closed at the next write, its values kept.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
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
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Read-only folder for a new file.
    const QString folder = user + "/Brantolesca";
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(SettingsStore::Write("HKLM\\SOFTWARE\\Brantolesca\\NUEVO", "Rutas", "Server", "x"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/NUEVO.ini"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A folder that is a file.
    WriteText(user + "/Bloqueo", "x");
    EXPECT_FALSE(SettingsStore::Write("HKLM\\SOFTWARE\\Bloqueo\\X", "Rutas", "Server", "x"));

    // Names QSettings would read as groups.
    EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas/Otra", "Server", "x"));
    EXPECT_FALSE(SettingsStore::Write(kApp, "Rutas", "Ser\\ver", "x"));
    EXPECT_FALSE(SettingsStore::Write(kApp, "", "Server", "x"));
}

TEST_F(SettingsStoreTest, SystemWideScopeIsSeparateFromTheUsers)
{
    WriteText(SettingsStore::SystemFilePath(kApp), "[Rutas]\nUsuarioAdministrador=admin\n");
    ASSERT_TRUE(SettingsStore::Write(kApp, "Rutas", "UsuarioAdministrador", "intruso"));

    EXPECT_EQ(SettingsStore::ReadSystemWide(kApp, "Rutas", "UsuarioAdministrador"), "admin");
    EXPECT_EQ(SettingsStore::Read(kApp, "Rutas", "UsuarioAdministrador"), "intruso");
    EXPECT_EQ(SettingsStore::ReadSystemWide(kApp, "Rutas", "Server"), QString());
    EXPECT_EQ(SettingsStore::ReadSystemWide("HKLM\\SOFTWARE\\Brantolesca\\OTRO", "Rutas", "UsuarioAdministrador"), QString());
}

TEST(SettingsStoreRoots, SystemScopeIsFixedNotFromTheEnvironment)
{
    SettingsStore::SetRootsForTests({}, {});
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "/tmp/elegido-por-el-usuario");
    EXPECT_EQ(SettingsStore::SystemFilePath(kApp), "/etc/xdg/Brantolesca/SEGURIDAD.ini");
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", saved);
}

} // namespace
