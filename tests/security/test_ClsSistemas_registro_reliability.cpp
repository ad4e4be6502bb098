// The systems data object's delete as it fails in use: the process ended after each statement
// in turn, and two consoles deleting one system at once with different typed values. Each
// delete runs in a child process on a copy of one database file.

#include "platform/vb/ErrObject.h"
#include "tests/security/ChildProcess.h"
#include "tests/security/SistemasCopies.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

using testsecurity::Outcome;
using testsecurity::WaitForLine;

struct Borrado {
    const char* accion;  // "borrar" a stored system, "agregar" a new one
    int id;
    const char* baseDatos;
};

class SistemasReliability : public testsecurity::SistemasCopies {
protected:
    static QStringList Args(const QString& folder, const Borrado& b, const QStringList& extra = {})
    {
        return QStringList{folder, QStringLiteral("principal"), QString::fromUtf8(b.accion),
                           QString::number(b.id), QString::fromUtf8(b.baseDatos)} +
               extra;
    }

    static void Start(QProcess& p, const QStringList& args)
    {
        testsecurity::StartChild(p, QStringLiteral(SEG_SISTEMAS_CHILD), args);
    }

    static Outcome Finish(QProcess& p, const QByteArray& seen = {})
    {
        return testsecurity::FinishChild(p, seen);
    }

    static Outcome Run(const QString& folder, const Borrado& b, const QStringList& extra = {})
    {
        QProcess p;
        Start(p, Args(folder, b, extra));
        return Finish(p);
    }
};

// Ended before statement k + 1, for every k until the delete runs through: the row is as it
// was, or deleted with the typed value, never half of it.
TEST_F(SistemasReliability, ADeleteEndedAfterAnyStatementLeavesTheOldRowOrTheNew)
{
    const Borrado cases[] = {
        {"borrar", 1, "nueva"},
        {"agregar", 7, "siete"},
    };
    const QStringList old = Rows(base_);
    for (const Borrado& b : cases) {
        const QString ref = Copy();
        const Outcome whole = Run(ref, b);
        ASSERT_TRUE(whole.ok()) << whole.out.toStdString();
        const QStringList done = Rows(ref);
        ASSERT_NE(done, old);
        EXPECT_TRUE(done.contains(QStringLiteral("%1|%2|%3|1")
                                      .arg(b.id)
                                      .arg(b.id == 1 ? QStringLiteral("VENTAS") : QStringLiteral("SISTEMA 7"),
                                           QString::fromUtf8(b.baseDatos))))
            << done.join(u' ').toStdString();
        int ended = 0;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 50) << "the delete never ran through";
            const QString folder = Copy();
            const Outcome o = Run(folder, b, {QStringLiteral("stop"), QString::number(k)});
            const QStringList now = Rows(folder);
            if (o.exitCode == 77) {
                ++ended;
                EXPECT_EQ(now, old) << b.accion << ": ended after statement " << k;
                continue;
            }
            ASSERT_TRUE(o.ok()) << o.out.toStdString();
            EXPECT_EQ(now, done) << b.accion << ": ran through with k = " << k;
            break;
        }
        // at least BEGIN, the write and COMMIT
        EXPECT_GE(ended, 3) << b.accion;
    }
}

// Two consoles showed system 1 and each deletes it with a value of its own typed in: B is held
// after each of its statements in turn while A deletes. Whatever the overlap, exactly one
// delete is stored, with its own value; the other is refused whole and says so, by the data
// layer's conflict error, or by the busy database when SQLite refuses the second writer.
TEST_F(SistemasReliability, TwoConsolesDeletingOneSystem)
{
    const Borrado a = {"borrar", 1, "de A"};
    const Borrado b = {"borrar", 1, "de B"};
    auto deleted = [](const char* baseDatos) {
        return QStringList{QStringLiteral("1|VENTAS|") + QString::fromUtf8(baseDatos) + QStringLiteral("|1"),
                           QStringLiteral("2|COMPRAS|compras|0")};
    };
    // Both consoles show the system as it was before either delete.
    const QStringList fromShown = {QStringLiteral("from"), Copy()};
    int refusals[2] = {0, 0};  // conflict, busy
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 50) << "B never ran through";
        const QString folder = Copy();
        // A is inside its delete while B holds: through, refused, or waiting for B's lock.
        const testsecurity::HeldPair run = testsecurity::RunWhileHeld(
            k, QStringLiteral(SEG_SISTEMAS_CHILD),
            Args(folder, b, QStringList{QStringLiteral("pause"), QString::number(k)} + fromShown),
            Args(folder, a, QStringList{QStringLiteral("begin")} + fromShown), "begin");
        const Outcome& oa = run.a;
        const Outcome& ob = run.b;
        const bool paused = run.paused;
        const std::string& where = run.where;
        const QStringList now = Rows(folder);
        ASSERT_NE(oa.ok(), ob.ok()) << where;
        const Outcome& refused = oa.ok() ? ob : oa;
        EXPECT_EQ(refused.exitCode, 1) << where;
        const long number = refused.out.split(' ').value(1).toLong();
        EXPECT_TRUE(number == vb::ErrNumber::ConcurrencyViolation || number == vb::ErrNumber::Timeout)
            << where;
        ++refusals[number == vb::ErrNumber::ConcurrencyViolation ? 0 : 1];
        EXPECT_EQ(now, deleted(oa.ok() ? a.baseDatos : b.baseDatos)) << where;
        if (!paused)
            break;
    }
    // a console that read the row before the other's delete went in is refused by the row
    EXPECT_GT(refusals[0], 0);
}

}  // namespace
