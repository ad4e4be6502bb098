/*
 * Runs outside programs, either detached or waited for. StartProgram and RunProgram hand over to a
 * test function when one is set, else to RealStart and RealRun, which share Executable to find the
 * file and Prepare to set up the process. An empty path from Executable means stop, with the
 * reason already written. While RealRun waits it processes events, so timers and other handlers of
 * this process can run before RunProgram returns.
 */
#include "platform/os/Process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace os {

namespace {

ProgramStarter g_starterForTests;
ProgramRunner g_runnerForTests;

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The executable a program names (a path, or a name looked up in PATH); "" and why not.
QString Executable(const QString& program, QString* error)
{
    if (program.trimmed().isEmpty()) {
        SetError(error, QStringLiteral("No se indicó el programa a ejecutar."));
        return QString();
    }
    // A name with "/" is taken as a path, relative ones from the current folder, and PATH is not
    // searched.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        if (!info.exists()) {
            SetError(error, QStringLiteral("No se encuentra el programa \"%1\".").arg(program));
            return QString();
        }
        // Folders usually carry the execute bit too, so isExecutable alone would let one through.
        if (info.isDir() || !info.isExecutable()) {
            SetError(error, QStringLiteral("El programa \"%1\" no es ejecutable.").arg(program));
            return QString();
        }
        return info.absoluteFilePath();
    }
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        SetError(error, QStringLiteral("No se encuentra el programa \"%1\".").arg(program));
    return executable;
}

// Must be called before the process starts, since QProcess reads these settings at the start.
void Prepare(QProcess& process, const QString& executable, const QStringList& arguments, WindowStyle style)
{
    process.setProgram(executable);
    process.setArguments(arguments);
    // The started program never reads the console's input; a hidden one shows nothing.
    process.setStandardInputFile(QProcess::nullDevice());
    if (style == WindowStyle::Hide) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
}

bool RealStart(const QString& program, const QStringList& arguments, WindowStyle style, QString* error)
{
    const QString executable = Executable(program, error);
    if (executable.isEmpty())
        return false;
    QProcess process;
    Prepare(process, executable, arguments, style);
    // The detached program does not depend on the local QProcess, which is destroyed on return.
    if (!process.startDetached()) {
        SetError(error, QStringLiteral("No se pudo iniciar el programa \"%1\".").arg(program));
        return false;
    }
    // Clears any text left in the caller's string by an earlier failure.
    SetError(error, QString());
    return true;
}

ProgramRun RealRun(const QString& program, const QStringList& arguments, WindowStyle style, int timeoutMs)
{
    // Starts as NotStarted with exit code -1, so the early returns only need the error text.
    ProgramRun run;
    const QString executable = Executable(program, &run.error);
    if (executable.isEmpty())
        return run;
    QProcess process;
    Prepare(process, executable, arguments, style);
    // Its output goes where the console's goes: nothing piles up unread in a pipe.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted()) {
        run.error = QStringLiteral("No se pudo iniciar el programa \"%1\".").arg(program);
        return run;
    }
    // The time runs from here, so the start itself is not counted. Any negative timeout waits for
    // ever; 0 still gives the program one wait of up to 50 ms before it is killed.
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                : QDeadlineTimer(timeoutMs));
    // Waits in slices of 50 ms so that the deadline and the events get their turn. The state is
    // tested first because the end may be noticed during processEvents, and waitForFinished
    // returns false for a process that has already ended.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50)) {
        if (deadline.hasExpired()) {
            process.kill();
            // Gives the killed program up to 5 seconds to be gone before the QProcess is
            // destroyed; the outcome is TimedOut either way.
            process.waitForFinished(5000);
            run.outcome = ProgramRun::TimedOut;
            return run;
        }
        // Mouse and keyboard events are held back, not lost: Qt delivers them at the next ordinary
        // event processing.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The exit code means something only after a normal exit, so a crash leaves it at -1.
    if (process.exitStatus() == QProcess::CrashExit) {
        run.outcome = ProgramRun::Crashed;
        return run;
    }
    run.outcome = ProgramRun::Finished;
    run.exitCode = process.exitCode();
    return run;
}

}  // namespace

bool StartProgram(const QString& program, const QStringList& arguments, WindowStyle style, QString* error)
{
    if (g_starterForTests)
        return g_starterForTests(program, arguments, style, error);
    return RealStart(program, arguments, style, error);
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments, WindowStyle style, int timeoutMs)
{
    // The test runner is not given the timeout; it reports TimedOut itself if a test wants that.
    if (g_runnerForTests)
        return g_runnerForTests(program, arguments, style);
    return RealRun(program, arguments, style, timeoutMs);
}

void SetProgramStarterForTests(ProgramStarter starter)
{
    g_starterForTests = std::move(starter);
}

void SetProgramRunnerForTests(ProgramRunner runner)
{
    g_runnerForTests = std::move(runner);
}

}  // namespace os
