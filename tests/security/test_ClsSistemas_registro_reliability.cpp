// The systems data object's delete as it fails in use: the process ended after each statement
// in turn, and two consoles deleting one system at once with different typed values. Each
// delete runs in a child process on a copy of one database file.

#include "db/Schema.h"
#include "platform/vb/ErrObject.h"
#include "tests/security/ChildProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

namespace {

using testsecurity::Outcome;
using testsecurity::WaitForLine;

struct Borrado {
    const char* accion;  // "borrar" a stored system, "agregar" a new one
    int id;
    const char* baseDatos;
};

class SistemasReliability : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        base_ = tmp_.path() + QStringLiteral("/base");
        ASSERT_TRUE(QDir().mkpath(base_));
        withDb(base_, [](QSqlDatabase& db) {
            QString error;
            ASSERT_TRUE(db::applySqliteSchema(db, db::Database::Main, &error)) << error.toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) "
                                              "VALUES (1, 'VENTAS', 'ventas', 0), (2, 'COMPRAS', 'compras', 0)")));
        });
    }

    static void withDb(const QString& folder, const std::function<void(QSqlDatabase&)>& f)
    {
        testsecurity::WithDbFile(folder + QStringLiteral("/principal.db"), f);
    }

    QString Copy()
    {
        return testsecurity::CopyDbFile(base_ + QStringLiteral("/principal.db"),
                                        tmp_.path() + QStringLiteral("/c") + QString::number(++copies_));
    }

    // Every row of Sistemas as text, by key; the file checked whole.
    static QStringList Rows(const QString& folder)
    {
        QStringList out;
        withDb(folder, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                        q.value(0).toString() == QLatin1String("ok"));
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT SistemaId, Nombre, BaseDatos, Borrado FROM Sistemas ORDER BY 1")));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < 4; ++i)
                    cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
                out << cells.join(QLatin1Char('|'));
            }
        });
        return out;
    }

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

    static Outcome Finish(QProcess& p, const QByteArray& seen = {}) { return testsecurity::FinishChild(p, seen); }

    static Outcome Run(const QString& folder, const Borrado& b, const QStringList& extra = {})
    {
        QProcess p;
        Start(p, Args(folder, b, extra));
        return Finish(p);
    }

    QTemporaryDir tmp_;
    QString base_;
    int copies_ = 0;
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
        QProcess pb, pa;
        Start(pb, Args(folder, b, QStringList{QStringLiteral("pause"), QString::number(k)} + fromShown));
        QByteArray seenB;
        const bool paused = WaitForLine(pb, "paused", seenB);
        Start(pa, Args(folder, a, QStringList{QStringLiteral("begin")} + fromShown));
        QByteArray seenA;
        WaitForLine(pa, "begin", seenA);
        // A is inside its delete: through, refused, or waiting for B's lock.
        QThread::msleep(150);
        if (paused) {
            pb.write("go\n");
            pb.waitForBytesWritten(10000);
        }
        const Outcome oa = Finish(pa, seenA);
        const Outcome ob = Finish(pb, seenB);
        const QStringList now = Rows(folder);
        const std::string where = "B held after statement " + std::to_string(k) + "; A: " +
                                  oa.out.toStdString() + "B: " + ob.out.toStdString();
        ASSERT_NE(oa.ok(), ob.ok()) << where;
        const Outcome& refused = oa.ok() ? ob : oa;
        EXPECT_EQ(refused.exitCode, 1) << where;
        const long number = refused.out.split(' ').value(1).toLong();
        EXPECT_TRUE(number == vb::ErrNumber::ConcurrencyViolation || number == vb::ErrNumber::Timeout) << where;
        ++refusals[number == vb::ErrNumber::ConcurrencyViolation ? 0 : 1];
        EXPECT_EQ(now, deleted(oa.ok() ? a.baseDatos : b.baseDatos)) << where;
        if (!paused)
            break;
    }
    // a console that read the row before the other's delete went in is refused by the row
    EXPECT_GT(refusals[0], 0);
}

}  // namespace
