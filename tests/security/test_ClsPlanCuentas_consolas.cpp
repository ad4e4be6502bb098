// Menu tree saves as they fail in use: the process ended after every statement of a save, two
// consoles adding one name at once, and two consoles saving one item at once. Each save runs
// in a child process on a copy of one database file.

#include "tests/security/PlanCuentasDb.h"
#include "tests/security/ChildProcess.h"

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "platform/ado/Connection.h"
#include "platform/vb/ErrObject.h"
#include "tests/support/DbCopiesFixture.h"

using namespace plancuentastest;
using testsecurity::Outcome;

namespace {

const QString kChild = QStringLiteral(SEG_PLANCUENTAS_CHILD);

// The number and the source of the child's "error NUMBER SOURCE" line; 0 and "" without one.
long errorNumber(const Outcome& o)
{
    for (const QByteArray& line : o.out.split('\n'))
        if (line.startsWith("error "))
            return line.split(' ').value(1).toLong();
    return 0;
}

QString errorSource(const Outcome& o)
{
    for (const QByteArray& line : o.out.split('\n'))
        if (line.startsWith("error "))
            return QString::fromUtf8(line.split(' ').mid(2).join(' '));
    return QString();
}

Outcome RunChild(const QStringList& args)
{
    QProcess p;
    testsecurity::StartChild(p, kChild, args);
    return testsecurity::FinishChild(p);
}

class PlanCuentasConsolas : public testsupport::DbCopiesFixture {
protected:
    PlanCuentasConsolas() : DbCopiesFixture(QStringLiteral("principal.db"), db::Database::Main) {}

    void FillBase(QSqlDatabase& db) override { fillMenu1(db); }

    void SetUp() override
    {
        DbCopiesFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Opened once by the data layer, so that no copy does its first-opening work in a save.
        ado::Connection cn = ado::Connection::New();
        cn.Open(
            basConexiones::ArmarCadena(base_, QStringLiteral("sa"), QString(), QStringLiteral("principal")));
        cn.Close();
        old_ = RowsOf(base_);
    }

    // Every row of Menu1, after checking that the file is whole.
    QStringList RowsOf(const QString& folder) const
    {
        QStringList rows;
        withWholeDb(folder, [&](QSqlDatabase& db) { rows = menuRows(db); });
        return rows;
    }

    static QStringList Args(const QString& folder, const QStringList& save, const QStringList& extra = {})
    {
        return QStringList{folder, QStringLiteral("principal")} + save + extra;
    }

    // B held before statement k + 1 of its save while A begins its own, then let go; both on
    // a fresh copy.
    struct Overlap {
        bool paused;  // false: B ran through before statement k + 1
        Outcome a, b;
        QStringList rows;
        std::string where;
    };
    Overlap Overlapping(int k, const QStringList& a, const QStringList& b, const QStringList& extra = {})
    {
        const QString folder = Copy();
        QProcess pb, pa;
        testsecurity::StartChild(pb, kChild,
                                 Args(folder, b,
                                      QStringList{QStringLiteral("pause"), QString::number(k)} + extra));
        QByteArray seenB;
        Overlap o;
        o.paused = testsecurity::WaitForLine(pb, "paused", seenB);
        testsecurity::StartChild(pa, kChild, Args(folder, a, QStringList{QStringLiteral("begin")} + extra));
        QByteArray seenA;
        testsecurity::WaitForLine(pa, "begin", seenA);  // A's save has begun, or A has ended
        if (o.paused) {
            aWaited_ += pa.state() != QProcess::NotRunning;
            pb.write("go\n");
            pb.waitForBytesWritten(10000);
        }
        o.a = testsecurity::FinishChild(pa, seenA);
        o.b = testsecurity::FinishChild(pb, seenB);
        o.rows = RowsOf(folder);
        o.where = "B held after statement " + std::to_string(k) + "; A: " + o.a.out.toStdString() +
                  "B: " + o.b.out.toStdString();
        return o;
    }

    int aWaited_ = 0;  // overlaps in which A was still saving when B went on
    QStringList old_;
};

}  // namespace

// Ended before statement k + 1, for every k until the save runs through: the table holds the
// old item or the new one, never a part of it.
TEST_F(PlanCuentasConsolas, ASaveEndedAfterAnyStatementLeavesTheItemOldOrNew)
{
    const QStringList saves[] = {
        {"add", "nuevo", "Nuevo item", "ARCHIVO"},
        {"edit", "3", "Cambiado", "ARCHIVO"},
    };
    for (const QStringList& s : saves) {
        const QString ref = Copy();
        const Outcome whole = RunChild(Args(ref, s));
        ASSERT_TRUE(whole.ok()) << whole.out.toStdString();
        const QStringList saved = RowsOf(ref);
        ASSERT_NE(saved, old_);
        int ended = 0;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 100) << "the save never ran through";
            const QString folder = Copy();
            const Outcome o = RunChild(Args(folder, s, {QStringLiteral("stop"), QString::number(k)}));
            const QStringList now = RowsOf(folder);
            if (o.exitCode == 77) {
                ++ended;
                EXPECT_EQ(now, old_) << s.join(u' ').toStdString() << ": ended after statement " << k;
                continue;
            }
            ASSERT_TRUE(o.ok()) << o.out.toStdString();
            EXPECT_EQ(now, saved) << s.join(u' ').toStdString() << ": ran through with k = " << k;
            break;
        }
        // at least BEGIN, the change, COMMIT
        EXPECT_GE(ended, 3) << s.join(u' ').toStdString();
    }
}

// Two consoles add one name at once: B is held after each of its statements in turn while A
// begins its save. Whatever the overlap, one item is stored and the other console is told
// the name exists; neither is refused as busy.
TEST_F(PlanCuentasConsolas, TwoConsolesAddingOneNameStoreOneItem)
{
    const QStringList a = {"add", "doble", "de A", ""};
    const QStringList b = {"add", "DOBLE", "de B", ""};
    QStringList onlyA, onlyB;
    {
        QString f = Copy();
        ASSERT_TRUE(RunChild(Args(f, a)).ok());
        onlyA = RowsOf(f);
        f = Copy();
        ASSERT_TRUE(RunChild(Args(f, b)).ok());
        onlyB = RowsOf(f);
    }
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 100) << "B never ran through";
        const Overlap o = Overlapping(k, a, b);
        ASSERT_NE(o.a.ok(), o.b.ok()) << o.where;
        const Outcome& refused = o.a.ok() ? o.b : o.a;
        EXPECT_EQ(refused.exitCode, 1) << o.where;
        EXPECT_EQ(errorNumber(refused), 1) << o.where;
        EXPECT_EQ(errorSource(refused), QStringLiteral("Menu Existente")) << o.where;
        EXPECT_EQ(o.rows, o.a.ok() ? onlyA : onlyB) << o.where;
        if (!o.paused)
            break;
    }
    EXPECT_GT(aWaited_, 0);
}

// Two consoles that show one item save an edit of it at once: B is held after each of its
// statements in turn while A saves. One edit is stored whole, the other is refused whole and
// says so, and a save that reported success is in the table.
TEST_F(PlanCuentasConsolas, TwoConsolesSavingOneItem)
{
    const QString shown = Copy();
    const QStringList fromShown = {QStringLiteral("from"), shown};
    const QStringList a = {"edit", "3", "de A", "ARCHIVO"};
    const QStringList b = {"edit", "3", "de B", "A%B"};
    QStringList onlyA, onlyB;
    {
        QString f = Copy();
        ASSERT_TRUE(RunChild(Args(f, a, fromShown)).ok());
        onlyA = RowsOf(f);
        f = Copy();
        ASSERT_TRUE(RunChild(Args(f, b, fromShown)).ok());
        onlyB = RowsOf(f);
    }
    QMap<long, int> refusals;
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 100) << "B never ran through";
        const Overlap o = Overlapping(k, a, b, fromShown);
        ASSERT_NE(o.a.ok(), o.b.ok()) << o.where;
        const Outcome& refused = o.a.ok() ? o.b : o.a;
        EXPECT_EQ(refused.exitCode, 1) << o.where;
        EXPECT_TRUE(errorSource(refused).endsWith(QStringLiteral(" | clsPlanCuentas | .Grabar"))) << o.where;
        ++refusals[errorNumber(refused)];
        EXPECT_EQ(o.rows, o.a.ok() ? onlyA : onlyB) << o.where;
        if (!o.paused)
            break;
    }
    // The second writer waits for the first and then finds the item changed.
    EXPECT_EQ(refusals.keys(), QList<long>{vb::ErrNumber::ConcurrencyViolation});
}
