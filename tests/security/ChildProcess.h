#pragma once

// Running the reliability tests' child processes: start one, read its output until a line,
// and collect how it ended.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsecurity {

struct Outcome {
    int exitCode = -1;  // -1 when the process did not end normally
    QByteArray out;
    bool ok() const { return exitCode == 0; }
};

inline void StartChild(QProcess& p, const QString& program, const QStringList& args)
{
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000)) << program.toStdString();
}

// Reads the child's output until the line appears (true) or the child ends (false).
inline bool WaitForLine(QProcess& p, const QByteArray& line, QByteArray& seen)
{
    auto has = [&] { return seen.startsWith(line + '\n') || seen.contains('\n' + line + '\n'); };
    for (;;) {
        if (has())
            return true;
        if (p.state() == QProcess::NotRunning) {
            seen += p.readAllStandardOutput();
            return has();
        }
        p.waitForReadyRead(200);
        seen += p.readAllStandardOutput();
    }
}

inline Outcome FinishChild(QProcess& p, const QByteArray& seen = {})
{
    if (p.state() != QProcess::NotRunning) {
        EXPECT_TRUE(p.waitForFinished(60000));
    }
    Outcome o;
    o.out = seen + p.readAllStandardOutput();
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return o;
}

}  // namespace testsecurity
