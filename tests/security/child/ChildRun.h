#pragma once

// Running the child programs of the reliability tests: start one, read its output up to a
// line, let it finish, and read its last line ("ok ..." or "error NUMBER SOURCE").

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace childrun {

struct Outcome {
    int exitCode = -1;  // -1: it did not end normally
    QByteArray out;
    bool ok() const { return exitCode == 0; }
    // The number and the source of an "error NUMBER SOURCE" line; 0 and "" without one.
    long errorNumber() const { return errorLine().value(1).toLong(); }
    QString errorSource() const
    {
        const QList<QByteArray> w = errorLine();
        return w.size() > 2 ? QString::fromUtf8(w.mid(2).join(' ')) : QString();
    }

private:
    QList<QByteArray> errorLine() const
    {
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("error "))
                return line.split(' ');
        return {};
    }
};

inline void Start(QProcess& p, const QString& program, const QStringList& args)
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
    for (;;) {
        const int at = seen.indexOf(line + '\n');
        if (at == 0 || (at > 0 && seen[at - 1] == '\n'))
            return true;
        if (p.state() == QProcess::NotRunning) {
            seen += p.readAllStandardOutput();
            return seen.contains(line + '\n');
        }
        p.waitForReadyRead(200);
        seen += p.readAllStandardOutput();
    }
}

inline Outcome Finish(QProcess& p, QByteArray seen = {})
{
    if (p.state() != QProcess::NotRunning) {
        EXPECT_TRUE(p.waitForFinished(60000));
    }
    Outcome o;
    o.out = seen + p.readAllStandardOutput();
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return o;
}

inline Outcome Run(const QString& program, const QStringList& args)
{
    QProcess p;
    Start(p, program, args);
    return Finish(p);
}

}  // namespace childrun
