#pragma once

// Running the reliability tests' child processes: start one, read its output until a line,
// and collect how it ended.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <string>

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

// Two consoles at once: B is started held after statement k ("pause K" among its arguments),
// then A, which runs while B holds; B is let go 150 ms after A's `line` (say "begin") appeared,
// so A is through, refused or waiting for B's lock by then.
struct HeldPair {
    Outcome a, b;
    bool paused = false;  // B reached statement k; false once B ran through without holding
    std::string where;    // k and both outputs, for a failing expectation
};

inline HeldPair RunWhileHeld(int k, const QString& program, const QStringList& argsB,
                             const QStringList& argsA, const QByteArray& line)
{
    HeldPair r;
    QProcess pb, pa;
    StartChild(pb, program, argsB);
    QByteArray seenB;
    r.paused = WaitForLine(pb, "paused", seenB);
    StartChild(pa, program, argsA);
    QByteArray seenA;
    WaitForLine(pa, line, seenA);
    QThread::msleep(150);
    if (r.paused) {
        pb.write("go\n");
        pb.waitForBytesWritten(10000);
    }
    r.a = FinishChild(pa, seenA);
    r.b = FinishChild(pb, seenB);
    r.where = "B held after statement " + std::to_string(k) + "; A: " + r.a.out.toStdString() +
              "B: " + r.b.out.toStdString();
    return r;
}

}  // namespace testsecurity
