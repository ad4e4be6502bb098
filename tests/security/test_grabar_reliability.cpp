// The profile save as it fails in use: the process ended after every statement of a save, and
// two consoles saving one profile at once. Each save runs in a child process on a copy of the
// fixture's database file.

#include "tests/security/ChildProcess.h"
#include "tests/security/ProfileDbFixture.h"

#include "platform/vb/ErrObject.h"
#include "tests/support/DatabaseFolder.h"

#include <QProcess>

namespace {

using namespace testsecurity;

struct Save {
    int perfil;  // -1: the fixture's admin profile
    const char* nombre;
    QStringList menu;  // "+mnuX" ticks, "-mnuX" unticks
    QStringList users;
    const char* strcat;
};

class ReliabilityTest : public ProfileDbFixture {
protected:
    // A fresh copy of the fixture's database; returns its folder.
    QString Copy()
    {
        return testsupport::copyDbFile(dbPath_,
                                       tmp_.path() + QStringLiteral("/c") + QString::number(++copies_));
    }

    Snapshot SnapOf(const QString& folder)
    {
        Snapshot s;
        testsupport::withDbFile(folder + QStringLiteral("/seguridad.db"), [&](QSqlDatabase& db) {
            s = Snap(db);
            EXPECT_EQ(Rows(db, "PRAGMA integrity_check"), QStringList{"ok"});
        });
        return s;
    }

    QStringList Args(const QString& folder, const Save& s, const QStringList& extra = {})
    {
        auto ids = [&](const QStringList& marks, const QMap<QString, int>& byName) {
            QStringList out;
            for (const QString& m : marks)
                out << m.left(1) + QString::number(byName.value(m.mid(1)));
            return out.isEmpty() ? QStringLiteral(".") : out.join(QLatin1Char(','));
        };
        return QStringList{folder,
                           QStringLiteral("seguridad"),
                           QString::number(s.perfil == -1 ? admin : s.perfil),
                           QString::number(kSis),
                           QString::fromUtf8(s.nombre),
                           ids(s.menu, menu),
                           ids(s.users, user),
                           *s.strcat ? QString::fromUtf8(s.strcat) : QStringLiteral(".")} +
               extra;
    }

    void Start(QProcess& p, const QStringList& args)
    {
        StartChild(p, QStringLiteral(SEG_GRABAR_CHILD), args);
    }

    static Outcome Finish(QProcess& p, const QByteArray& seen = {}) { return FinishChild(p, seen); }

    Outcome Run(const QString& folder, const Save& s, const QStringList& extra = {})
    {
        QProcess p;
        Start(p, Args(folder, s, extra));
        return Finish(p);
    }

    // The names a snapshot's rows of a profile point at (grants, or members), sorted.
    static QStringList NamesOf(const QStringList& rows, int perfil, const QMap<QString, int>& ids)
    {
        QStringList out;
        for (const QString& r : rows)
            if (r.section(QLatin1Char('|'), 1, 1).toInt() == perfil)
                out << ids.key(r.section(QLatin1Char('|'), 2, 2).toInt(), QStringLiteral("?"));
        out.sort();
        return out;
    }

    int copies_ = 0;
};

// Ended before statement k + 1, for every k until the save runs through: the database holds
// the old profile or the new one, never a part of it.
TEST_F(ReliabilityTest, SaveEndedAfterAnyStatementLeavesOldOrNewProfile)
{
    const Save saves[] = {
        {0, "NUEVO PERFIL", {"+mnuArchivo", "+mnuAlta", "+mnuAyuda"}, {"+ANA", "+CARLA"}, "1,2"},
        {-1, "", {"-mnuArchivo", "+mnuSalir", "-mnuAlta", "+mnuUsuarios"}, {"-ANA", "+BRUNO"}, "5"},
    };
    for (const Save& s : saves) {
        const Snapshot old = Snap();
        const QString ref = Copy();
        const Outcome whole = Run(ref, s);
        ASSERT_TRUE(whole.ok()) << whole.out.toStdString();
        const Snapshot saved = SnapOf(ref);
        ASSERT_NE(saved, old);
        int ended = 0;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 200) << "the save never ran through";
            const QString folder = Copy();
            const Outcome o = Run(folder, s, {QStringLiteral("stop"), QString::number(k)});
            const Snapshot now = SnapOf(folder);
            if (o.exitCode == 77) {
                ++ended;
                EXPECT_EQ(now, old) << s.nombre << ": ended after statement " << k;
                continue;
            }
            ASSERT_TRUE(o.ok()) << o.out.toStdString();
            EXPECT_EQ(now, saved) << s.nombre << ": ran through with k = " << k;
            break;
        }
        // BEGIN, the reads, one insert or change per row, COMMIT.
        EXPECT_GT(ended, 8) << s.nombre;
    }
}

// Two consoles that loaded the same profile save it at once: B is held after each of its
// statements in turn while A saves. Whatever the overlap, each save is applied whole or
// refused whole, a refused save says so, and a save that reported success is in the
// database: the outcome is both changes, in either order the same, or one of them alone.
TEST_F(ReliabilityTest, TwoConsolesSavingOneProfile)
{
    const Save a = {-1, "", {"+mnuSalir", "-mnuAlta"}, {"-ANA"}, ""};
    const Save b = {-1, "", {"-mnuArchivo", "+mnuUsuarios"}, {"+CARLA"}, ""};
    // Both consoles show the profile as it was before either save.
    const QString shown = Copy();
    const QStringList fromShown = {QStringLiteral("from"), shown};
    Snapshot onlyA, onlyB, both, bThenA;
    {
        QString f = Copy();
        ASSERT_TRUE(Run(f, a, fromShown).ok());
        onlyA = SnapOf(f);
        ASSERT_TRUE(Run(f, b, fromShown).ok());
        both = SnapOf(f);
        f = Copy();
        ASSERT_TRUE(Run(f, b, fromShown).ok());
        onlyB = SnapOf(f);
        ASSERT_TRUE(Run(f, a, fromShown).ok());
        bThenA = SnapOf(f);
    }
    // Each writes only its own ticks, so neither order loses the other's.
    ASSERT_EQ(NamesOf(both.menu, admin, menu), (QStringList{"mnuBaja", "mnuSalir", "mnuUsuarios"}));
    ASSERT_EQ(NamesOf(both.usuarios, admin, user), (QStringList{"CARLA", "DIEGO"}));
    ASSERT_EQ(both, bThenA);
    ASSERT_NE(both, onlyA);
    ASSERT_NE(both, onlyB);
    int refusals = 0;
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 200) << "B never ran through";
        const QString folder = Copy();
        QProcess pb, pa;
        Start(pb, Args(folder, b, QStringList{QStringLiteral("pause"), QString::number(k)} + fromShown));
        QByteArray seenB;
        const bool paused = WaitForLine(pb, "paused", seenB);
        Start(pa, Args(folder, a, QStringList{QStringLiteral("commit")} + fromShown));
        QByteArray seenA;
        WaitForLine(pa, "commit", seenA);  // A is committing, or has ended without
        if (paused) {
            pb.write("go\n");
            pb.waitForBytesWritten(10000);
        }
        const Outcome oa = Finish(pa, seenA);
        const Outcome ob = Finish(pb, seenB);
        const Snapshot now = SnapOf(folder);
        const std::string where = "B held after statement " + std::to_string(k) +
                                  "; A: " + oa.out.toStdString() + "B: " + ob.out.toStdString();
        ASSERT_TRUE(oa.ok() || ob.ok()) << where;
        for (const Outcome* o : {&oa, &ob})
            if (!o->ok()) {
                ++refusals;
                EXPECT_EQ(o->exitCode, 1) << where;
                EXPECT_TRUE(o->out.contains(" | clsSistemas | .Grabar")) << where;
                // The database refuses the second writer: busy here, a batch conflict on a
                // server that lets both read; either rolls that save back whole.
                const long number = o->out.split(' ').value(1).toLong();
                EXPECT_TRUE(number == vb::ErrNumber::Timeout || number == vb::ErrNumber::ConcurrencyViolation)
                    << where;
            }
        if (oa.ok() && ob.ok())
            EXPECT_EQ(now, both) << where;
        else if (oa.ok())
            EXPECT_EQ(now, onlyA) << where;
        else
            EXPECT_EQ(now, onlyB) << where;
        if (!paused)
            break;
    }
    // Some overlaps do meet: a writer waits for the other's reads to end, or is refused.
    EXPECT_GT(refusals, 0);
}

}  // namespace
