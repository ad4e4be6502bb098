/*
 * Runs real programs through StartProgram, which does not wait, and RunProgram, which does, and
 * checks the outcomes and the messages they give. It also covers the host name check and the
 * computer name. Each of the three test hooks replaces the real work for the whole process, so a
 * test that sets one passes an empty function at its end to bring the real one back.
 */
#include "platform/os/Machine.h"
#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

TEST(StartProgram, RefusesWhatCannotBeStarted)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString plain = tmp.path() + "/datos.txt";
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Readable and writable but not executable, which has to give a different message from a
    // missing file.
    ASSERT_TRUE(QFile::setPermissions(plain, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    struct Case {
        QString program;
        QString message;
    };
    // The cases cover a missing path, a Windows path, a bare name not found in PATH, a file and a
    // folder that exist but cannot be run, and no name at all.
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
        EXPECT_FALSE(os::StartProgram(c.program, {"Menu"}, os::WindowStyle::MinimizedFocus, &error))
            << c.program.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
}

TEST(StartProgram, StartsWithoutWaiting)
{
    // Starts with some text, so that the check below shows that success clears the message and
    // does not just leave it alone.
    QString error = "sin cambiar";
    EXPECT_TRUE(os::StartProgram("/bin/true", {"Menu"}, os::WindowStyle::MinimizedFocus, &error));
    EXPECT_TRUE(error.isEmpty());
    // A bare name is looked up in PATH, and the error pointer may be null.
    EXPECT_TRUE(os::StartProgram("true", {}, os::WindowStyle::Hide, nullptr));
}

TEST(StartProgram, TestsSeeWhatWouldBeStarted)
{
    QString program;
    QStringList arguments;
    os::WindowStyle style = os::WindowStyle::NormalFocus;
    // The hook writes to locals of this test through references, so it must be removed before they
    // go out of scope.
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
    // The program does not exist, so a refusal shows that the real start is back in use.
    EXPECT_FALSE(os::StartProgram("/opt/otro/programa", {}, os::WindowStyle::Hide));
}

// How a waited-for program ended: its exit code, a crash, the time running out, or no start.
TEST(RunProgram, SaysHowTheProgramEnded)
{
    using Run = os::ProgramRun;
    // The exit code counts only for Finished; a crash, a timeout and a failed start give -1. The
    // shell kills itself with $$ to produce a crash, and the sleep of 30 seconds is cut off after
    // 300 ms.
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
        int timeoutMs;
        Run::Outcome outcome;
        int exitCode;
    } cases[] = {
        {"success", "/bin/sh", {"-c", "exit 0"}, -1, Run::Finished, 0},
        {"failure", "sh", {"-c", "exit 3"}, 10000, Run::Finished, 3},
        {"killed", "/bin/sh", {"-c", "kill -KILL $$"}, 10000, Run::Crashed, -1},
        {"too long", "/bin/sleep", {"30"}, 300, Run::TimedOut, -1},
        {"missing", "/no/existe/programa", {"Menu"}, 10000, Run::NotStarted, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer t;
        t.start();
        const Run r = os::RunProgram(c.program, c.arguments, os::WindowStyle::MinimizedFocus, c.timeoutMs);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Shorter than the 30 second sleep, so the timeout case cannot pass by waiting for the
        // program to end.
        EXPECT_LT(t.elapsed(), 10000);
        // The "not found" message must be there when the program did not start, and absent for the
        // other outcomes.
        EXPECT_EQ(r.error.contains("No se encuentra el programa"), c.outcome == Run::NotStarted)
            << r.error.toStdString();
    }
}

// While it waits the events of this process go on (timers, painting), so the console does
// not look hung behind the program it waits for.
TEST(RunProgram, EventsGoOnWhileItWaits)
{
    // Timers need an application object. One is made here only if none exists, and argc and argv
    // are static because QCoreApplication goes on using them after its constructor returns.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char arg0[] = "test_os";
        static char* argv[] = {arg0, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    const os::ProgramRun r = os::RunProgram("/bin/sleep", {"0.5"}, os::WindowStyle::Hide, 10000);
    EXPECT_EQ(r.outcome, os::ProgramRun::Finished);
    // In half a second a 20 ms timer could fire about 25 times. Asking for more than 3 leaves room
    // for a slow machine and still fails if the wait blocks the events.
    EXPECT_GT(ticks, 3);
}

TEST(RunProgram, TestsSayHowItWouldHaveEnded)
{
    QStringList seen;
    // The hook sees the program, arguments and style, and its result is returned as it is, so the
    // timeout of 1 ms plays no part.
    os::SetProgramRunnerForTests([&](const QString& p, const QStringList& a, os::WindowStyle) {
        seen << p << a;
        os::ProgramRun r;
        r.outcome = os::ProgramRun::Finished;
        r.exitCode = 7;
        return r;
    });
    EXPECT_EQ(os::RunProgram("/opt/otro/programa", {"Menu"}, os::WindowStyle::MinimizedFocus, 1).exitCode, 7);
    EXPECT_EQ(seen, (QStringList{"/opt/otro/programa", "Menu"}));
    os::SetProgramRunnerForTests({});
    EXPECT_EQ(os::RunProgram("/opt/otro/programa", {}, os::WindowStyle::Hide, 1).outcome,
              os::ProgramRun::NotStarted);
}

TEST(IsPlainHostName, AcceptsOnlyHostNames)
{
    // 253 characters is the longest name accepted, and one more is refused.
    const QString longest(253, QLatin1Char('a'));
    // The refused names include a leading dash, which a program could take for an option,
    // characters that mean something to a shell, and a line break at the very end, which is easily
    // missed by a pattern that ends in "$".
    const QList<std::pair<QString, bool>> cases = {
        {"TERMINAL01", true},   {"caja-2.oficina.local", true},
        {"10.0.0.7", true},     {longest, true},
        {longest + "a", false}, {"", false},
        {"-opcion", false},     {"a b", false},
        {"a;rm -rf", false},    {"a\\b", false},
        {"\\\\host", false},    {"host$(id)", false},
        {"ñandú", false},       {"host\n", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(os::IsPlainHostName(name), plain) << name.toStdString();
}

TEST(ComputerName, IsTheShortHostNameInCapitals)
{
    EXPECT_FALSE(os::ComputerName().isEmpty());
    // The name stops at the first dot and is put in capitals, with "ñ" becoming "Ñ". In the last
    // case the source fills in a name but reports failure, and the name must then be ignored.
    const struct {
        bool ok;
        const char* host;
        const char* name;
    } cases[] = {
        {true, "caja01", "CAJA01"},     {true, "caja01.oficina.example.com", "CAJA01"},
        {true, "Pc-Muñoz", "PC-MUÑOZ"}, {true, "", ""},
        {false, "caja01", ""},  // the call failed
    };
    for (const auto& c : cases) {
        // The source refers to the current case, which lives for one turn of the loop. It is
        // replaced on each turn and cleared after the last.
        os::SetHostNameSourceForTests([&](QString* host) {
            *host = QString::fromUtf8(c.host);
            return c.ok;
        });
        EXPECT_EQ(os::ComputerName(), QString::fromUtf8(c.name)) << c.host << " " << c.ok;
    }
    os::SetHostNameSourceForTests({});
    EXPECT_EQ(os::ComputerName(), QSysInfo::machineHostName().section('.', 0, 0).toUpper());
}

}  // namespace
