/*
 * Checks how the os functions choose the data and program folders and turn Windows paths into
 * local ones, against a real folder tree. The fixture places both folders inside a temporary one
 * through process-wide overrides and clears them afterwards. The first test and the last drop an
 * override to see the folder the functions find by themselves.
 */
#include "platform/os/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Returns the permission bits of a path. When stat fails the result is 0xFFFF, which no masked
// mode can equal since the largest is 07777, so a missing path cannot pass for an expected mode.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The data folder is not created here, so that the tests can see UserDataFolder() create
        // it. The program folder is.
        data = tmp.path() + "/data/seguridad";
        program = tmp.path() + "/prog";
        ASSERT_TRUE(QDir().mkpath(program + "/RPT"));
        os::SetDataFolderForTests(data);
        os::SetProgramFolderForTests(program);
    }
    void TearDown() override
    {
        os::SetDataFolderForTests({});
        os::SetProgramFolderForTests({});
    }

    QTemporaryDir tmp;
    QString data;
    QString program;
};

// The data folder is named after the application the program says it is.
TEST_F(PathsTest, DataFolderIsTheApplicationsOwn)
{
    // Without the override, the folder comes from XDG_DATA_HOME and the application name.
    os::SetDataFolderForTests({});
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    const QString nombre = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + "/xdg"));
    QCoreApplication::setApplicationName(QStringLiteral("consola-prueba"));
    EXPECT_EQ(os::ApplicationName(), QStringLiteral("consola-prueba"));
    EXPECT_EQ(os::UserDataFolder(), tmp.path() + "/xdg/consola-prueba");
    EXPECT_EQ(Mode(tmp.path() + "/xdg/consola-prueba"), 0700u);
    QCoreApplication::setApplicationName(nombre);
    // A null value means the variable was not set, which is different from set but empty, so it is
    // removed again and not left as an empty one.
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
}

TEST_F(PathsTest, DataFolderIsCreatedPrivate)
{
    EXPECT_EQ(os::UserDataFolder(), data);
    const QFileInfo info(data);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(Mode(data), 0700u);
    // The parent was missing too, and it has to be created just as private as the folder itself.
    EXPECT_EQ(Mode(tmp.path() + "/data"), 0700u);
}

TEST_F(PathsTest, MapsWindowsPaths)
{
    struct Case {
        QString in;
        QString out;
    };
    // Drive C stands for the data folder, in either case and with either slash, while doubled
    // separators and "." vanish. Any ".." gives an empty result, even in "C:/a/../b", which would
    // not leave the folder. The program folder counts only as a whole name, so "progx" passes
    // through unchanged, as do relative names, other drives and local absolute paths.
    const QList<Case> cases = {
        {"c:\\Sistema\\Errores.log", data + "/Sistema/Errores.log"},
        {"C:\\Sistema\\ErroresComm.log", data + "/Sistema/ErroresComm.log"},
        {"c:\\WinNt\\System32\\Errores.log", data + "/WinNt/System32/Errores.log"},
        {"C:/x", data + "/x"},
        {"C:\\", data},
        {"c:", data},
        {"c:\\Sistema\\\\.\\Errores.log", data + "/Sistema/Errores.log"},
        {"c:\\..\\etc", ""},
        {"c:\\Sistema\\..\\..\\etc\\passwd", ""},
        {"C:/a/../b", ""},
        {program + "\\RPT\\Plan.rpt", program + "/RPT/Plan.rpt"},
        {program + "/RPT/Plan.rpt", program + "/RPT/Plan.rpt"},
        {program + "\\RPT\\..\\..\\x", ""},
        {program + "x\\RPT\\Plan.rpt", program + "x\\RPT\\Plan.rpt"},
        {"ErroresOnline.log", "ErroresOnline.log"},
        {"sub/Errores.log", "sub/Errores.log"},
        {"d:\\x", "d:\\x"},
        {"cc:\\x", "cc:\\x"},
        {"/etc/passwd", "/etc/passwd"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::MapWindowsPath(c.in), c.out) << c.in.toStdString();
}

TEST_F(PathsTest, ExistingNamesAreFoundWithoutRegardToCase)
{
    ASSERT_TRUE(QDir().mkpath(data + "/Sistema"));
    QFile rpt(program + "/RPT/PlanCuentas.rpt");
    ASSERT_TRUE(rpt.open(QIODevice::WriteOnly));
    rpt.close();

    // The parts that exist take their spelling from the disk, here "Sistema". The file does not
    // exist yet, so its name stays as typed.
    EXPECT_EQ(os::MapWindowsPath("c:\\SISTEMA\\errores.log"), data + "/Sistema/errores.log");
    EXPECT_EQ(os::MapWindowsPath(program + "\\rpt\\plancuentas.RPT"), program + "/RPT/PlanCuentas.rpt");
    EXPECT_EQ(os::MapWindowsPath("c:\\Nueva\\x.log"), data + "/Nueva/x.log");
}

TEST(PathsReal, ProgramFolderHoldsTheExecutable)
{
    os::SetProgramFolderForTests({});
    EXPECT_TRUE(QFileInfo::exists(os::ProgramFolder() + "/test_os")) << os::ProgramFolder().toStdString();
}

}  // namespace
