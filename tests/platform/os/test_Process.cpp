#include "platform/os/Machine.h"
#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSysInfo>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(StartProgram, RefusesWhatCannotBeStarted)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString plain = tmp.path() + "/datos.txt";
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::setPermissions(plain, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    struct Case {
        QString program;
        QString message;
    };
    const QList<Case> cases = {
        {tmp.path() + "/no-existe", "No se encuentra el programa"},
        {"C:\\Archivos de programa\\Microsoft Office\\Office\\winword.exe", "No se encuentra el programa"},
        {"programa-que-no-existe-en-path", "No se encuentra el programa"},
        {plain, "no es ejecutable"},
        {tmp.path(), "no es ejecutable"},
        {"", "No se indicó el programa"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(os::StartProgram(c.program, {"Menu"}, os::WindowStyle::MinimizedFocus, &error)) << c.program.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
}

TEST(StartProgram, StartsWithoutWaiting)
{
    QString error = "sin cambiar";
    EXPECT_TRUE(os::StartProgram("/bin/true", {"Menu"}, os::WindowStyle::MinimizedFocus, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(os::StartProgram("true", {}, os::WindowStyle::Hide, nullptr));
}

TEST(StartProgram, TestsSeeWhatWouldBeStarted)
{
    QString program;
    QStringList arguments;
    os::WindowStyle style = os::WindowStyle::NormalFocus;
    os::SetProgramStarterForTests([&](const QString& p, const QStringList& a, os::WindowStyle s, QString*) {
        program = p;
        arguments = a;
        style = s;
        return true;
    });
    EXPECT_TRUE(os::StartProgram("/opt/otro/programa", {"Menu"}, os::WindowStyle::MinimizedFocus));
    EXPECT_EQ(program, "/opt/otro/programa");
    EXPECT_EQ(arguments, QStringList{"Menu"});
    EXPECT_EQ(style, os::WindowStyle::MinimizedFocus);

    os::SetProgramStarterForTests({});
    EXPECT_FALSE(os::StartProgram("/opt/otro/programa", {}, os::WindowStyle::Hide));
}

TEST(IsPlainHostName, AcceptsOnlyHostNames)
{
    const QString longest(253, QLatin1Char('a'));
    const QList<std::pair<QString, bool>> cases = {
        {"TERMINAL01", true},
        {"caja-2.oficina.local", true},
        {"10.0.0.7", true},
        {longest, true},
        {longest + "a", false},
        {"", false},
        {"-opcion", false},
        {"a b", false},
        {"a;rm -rf", false},
        {"a\\b", false},
        {"\\\\host", false},
        {"host$(id)", false},
        {"ñandú", false},
        {"host\n", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(os::IsPlainHostName(name), plain) << name.toStdString();
}

TEST(ComputerName, IsTheShortHostNameInCapitals)
{
    EXPECT_FALSE(os::ComputerName().isEmpty());
    const struct {
        bool ok;
        const char* host;
        const char* name;
    } cases[] = {
        {true, "caja01", "CAJA01"},
        {true, "caja01.oficina.example.com", "CAJA01"},
        {true, "Pc-Muñoz", "PC-MUÑOZ"},
        {true, "", ""},
        {false, "caja01", ""},  // the call failed
    };
    for (const auto& c : cases) {
        os::SetHostNameSourceForTests([&](QString* host) {
            *host = QString::fromUtf8(c.host);
            return c.ok;
        });
        EXPECT_EQ(os::ComputerName(), QString::fromUtf8(c.name)) << c.host << " " << c.ok;
    }
    os::SetHostNameSourceForTests({});
    EXPECT_EQ(os::ComputerName(), QSysInfo::machineHostName().section('.', 0, 0).toUpper());
}

} // namespace
