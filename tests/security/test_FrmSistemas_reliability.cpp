// The systems window's save and delete as they fail in use, each run by a real window in a
// child process on a copy of one database file: the process ended after each statement in
// turn, and two consoles changing one system at once.

#include "platform/vb/ErrObject.h"
#include "tests/security/ChildProcess.h"
#include "tests/security/SistemasCopies.h"

#include <QProcess>

namespace {

using testsecurity::Outcome;
using testsecurity::WaitForLine;

struct Accion {
    const char* accion;  // "agregar", "editar" or "borrar"
    int id;
    const char* nombre;
    const char* baseDatos;
    const char* fila;  // the system's row once the action is stored
};

class FrmSistemasReliability : public testsecurity::SistemasCopies {
protected:
    static QStringList Args(const QString& folder, const Accion& a, const QStringList& extra = {})
    {
        return QStringList{folder,
                           QStringLiteral("principal"),
                           QString::fromUtf8(a.accion),
                           QString::number(a.id),
                           QString::fromUtf8(a.nombre),
                           QString::fromUtf8(a.baseDatos)} +
               extra;
    }

    static Outcome Run(const QString& folder, const Accion& a, const QStringList& extra = {})
    {
        QProcess p;
        testsecurity::StartChild(p, QStringLiteral(SEG_FRMSISTEMAS_CHILD), Args(folder, a, extra));
        return testsecurity::FinishChild(p);
    }

    // The line of the child's output that begins with the word, without it.
    static QByteArray Line(const Outcome& o, const QByteArray& word)
    {
        for (const QByteArray& l : o.out.split('\n'))
            if (l.startsWith(word + ' '))
                return l.mid(word.size() + 1);
        return {};
    }
};

// Ended before statement k + 1 of the click, for every k until the click runs through: the
// table is as it was or holds the whole action, and once it holds it, a later end keeps it.
TEST_F(FrmSistemasReliability, AKilledSaveOrDeleteLeavesTheOldRowOrTheNew)
{
    const Accion acciones[] = {
        {"agregar", 7, "sistema siete", "base7", "7|SISTEMA SIETE|BASE7|0"},
        {"editar", 1, "ventas nuevas", "otra", "1|VENTAS NUEVAS|OTRA|0"},
        {"borrar", 2, "", "", "2|COMPRAS|compras|1"},
    };
    const QStringList old = Rows(base_);
    for (const Accion& a : acciones) {
        SCOPED_TRACE(a.accion);
        const QString ref = Copy();
        const Outcome whole = Run(ref, a);
        ASSERT_TRUE(whole.ok()) << whole.out.toStdString();
        const QStringList done = Rows(ref);
        ASSERT_TRUE(done.contains(QString::fromUtf8(a.fila))) << done.join(u' ').toStdString();
        ASSERT_EQ(done.size(), old.size() + (a.id == 7 ? 1 : 0));
        int viejas = 0;
        bool guardada = false;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 60) << "the click never ran through";
            const QString folder = Copy();
            const Outcome o = Run(folder, a, {QStringLiteral("stop"), QString::number(k)});
            const QStringList now = Rows(folder);
            if (o.exitCode != 77) {
                ASSERT_TRUE(o.ok()) << o.out.toStdString();
                EXPECT_EQ(now, done) << "ran through with k = " << k;
                break;
            }
            if (now == old && !guardada) {
                ++viejas;
                continue;
            }
            EXPECT_EQ(now, done) << "ended after statement " << k;
            guardada = true;
        }
        // at least BEGIN, the write and COMMIT
        EXPECT_GE(viejas, 3);
    }
}

// Two consoles showed system 1 and each changes it: B is held after each statement of its
// click in turn while A runs its own. Exactly one is stored, whole; the other is refused by
// the data layer's conflict error, or by the busy database when SQLite refuses the second
// writer, and its window stays as it was with what was typed.
TEST_F(FrmSistemasReliability, TwoConsolesChangingOneSystem)
{
    struct Par {
        Accion a, b;
        const char* rechazadaA;  // the refused window's boxes and state
        const char* rechazadaB;
    } pares[] = {
        {{"editar", 1, "de a", "base a", "1|DE A|BASE A|0"},
         {"editar", 1, "de b", "base b", "1|DE B|BASE B|0"},
         "1|DE A|BASE A|Editando...",
         "1|DE B|BASE B|Editando..."},
        {{"borrar", 1, "", "", "1|VENTAS|ventas|1"},
         {"borrar", 1, "", "", "1|VENTAS|ventas|1"},
         "1|VENTAS|ventas|Consultando...",
         "1|VENTAS|ventas|Consultando..."},
        {{"editar", 1, "de a", "base a", "1|DE A|BASE A|0"},
         {"borrar", 1, "", "", "1|VENTAS|ventas|1"},
         "1|DE A|BASE A|Editando...",
         "1|VENTAS|ventas|Consultando..."},
    };
    for (const Par& par : pares) {
        SCOPED_TRACE(par.a.accion);
        const QStringList fromShown = {QStringLiteral("from"), Copy()};
        int refusals[2] = {0, 0};  // conflict, busy
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 60) << "B never ran through";
            const QString folder = Copy();
            const testsecurity::HeldPair run = testsecurity::RunWhileHeld(
                k, QStringLiteral(SEG_FRMSISTEMAS_CHILD),
                Args(folder, par.b, QStringList{QStringLiteral("pause"), QString::number(k)} + fromShown),
                Args(folder, par.a, QStringList{QStringLiteral("begin")} + fromShown), "begin");
            const Outcome& oa = run.a;
            const Outcome& ob = run.b;
            const std::string& where = run.where;
            const QStringList now = Rows(folder);
            ASSERT_NE(oa.ok(), ob.ok()) << where;
            const Outcome& refused = oa.ok() ? ob : oa;
            EXPECT_EQ(refused.exitCode, 1) << where;
            const long number = Line(refused, "error").split(' ').value(0).toLong();
            EXPECT_TRUE(number == vb::ErrNumber::ConcurrencyViolation || number == vb::ErrNumber::Timeout)
                << where;
            ++refusals[number == vb::ErrNumber::ConcurrencyViolation ? 0 : 1];
            EXPECT_EQ(QString::fromUtf8(Line(refused, "campos")),
                      QString::fromUtf8(oa.ok() ? par.rechazadaB : par.rechazadaA))
                << where;
            const Accion& stored = oa.ok() ? par.a : par.b;
            EXPECT_EQ(now,
                      (QStringList{QString::fromUtf8(stored.fila), QStringLiteral("2|COMPRAS|compras|0")}))
                << where;
            if (!run.paused)
                break;
        }
        // a console that read the row before the other's change went in is refused by the row
        EXPECT_GT(refusals[0], 0);
    }
}

}  // namespace
