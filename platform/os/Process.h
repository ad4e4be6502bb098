#pragma once

// Starting an outside program: without waiting for it, or waiting for its end.

#include <QString>
#include <QStringList>

#include <functional>

namespace os {

enum class WindowStyle {
    Hide = 0,
    NormalFocus = 1,
    MinimizedFocus = 2,
    MaximizedFocus = 3,
    NormalNoFocus = 4,
    MinimizedNoFocus = 6
};

// Starts a program with an argument list, never through a shell, without waiting
// (QProcess::startDetached). A program without "/" is looked up in PATH. The style is advisory
// on Linux: Hide sends the program's output to the null device. false and a Spanish error text
// when it cannot be started (missing, not executable, the start itself failed).
bool StartProgram(const QString& program, const QStringList& arguments, WindowStyle style,
                  QString* error = nullptr);

// What became of a program that was waited for.
struct ProgramRun {
    enum Outcome { NotStarted, Finished, Crashed, TimedOut };
    Outcome outcome = NotStarted;
    int exitCode = -1;  // when Finished
    QString error;      // when NotStarted: why, as StartProgram says it
};

// Starts a program as StartProgram does and waits for it to end, at most timeoutMs (-1: for
// ever); a program still running then is stopped. While it waits this process goes on
// painting its windows but takes no input.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, WindowStyle style, int timeoutMs);

// Tests replace the starter to see what would be started.
using ProgramStarter = std::function<bool(const QString&, const QStringList&, WindowStyle, QString*)>;
void SetProgramStarterForTests(ProgramStarter starter);  // an empty function restores the real one
// And the runner, to say how the program would have ended.
using ProgramRunner = std::function<ProgramRun(const QString&, const QStringList&, WindowStyle)>;
void SetProgramRunnerForTests(ProgramRunner runner);  // an empty function restores the real one

}  // namespace os
