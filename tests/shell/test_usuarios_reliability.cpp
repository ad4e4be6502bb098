// A user's password as it is stored when the process storing it dies: a save of the user
// window and a password change, each ended after every statement in turn and killed at
// random moments. The row holds the old pair or the new one, never half of each, and a
// password change has its audit row exactly when its pair is there.

#include "db/Schema.h"
#include "platform/vb/ErrObject.h"
#include "shell/basGeneral.h"
#include "tests/security/ChildProcess.h"
#include "tests/support/DbCopiesFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <functional>

namespace {

using testsecurity::Outcome;

constexpr int kJuan = 2;

// What the row of JUAN holds: the password its pair unscrambles to, its full name, and the
// password changes audited.
struct Estado {
    QString clave;
    QString nombre;
    int cambios = 0;
    bool operator==(const Estado&) const = default;
};

void PrintTo(const Estado& e, std::ostream* os)
{
    *os << e.clave.toStdString() << " / " << e.nombre.toStdString() << " / " << e.cambios;
}

class UsuariosReliability : public testsupport::DbCopiesFixture {
protected:
    UsuariosReliability() : DbCopiesFixture(QStringLiteral("seguridad.db"), db::Database::Security) {}

    void FillBase(QSqlDatabase& db) override
    {
        const QString clave = basGeneral::FG_Encripta(QStringLiteral("C0"));
        const QString llave = basGeneral::LlaveEncripta;
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (1, 'SEGURIDAD')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Parametros (EmpresaId, Empresa) VALUES (1, 'E')")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO Usuarios (UsuarioId, Nombre, ApellidoNombre) VALUES (1, 'ADMIN', 'A')")));
        ASSERT_TRUE(
            q.prepare(QStringLiteral("INSERT INTO Usuarios (UsuarioId, Nombre, ApellidoNombre, Password, Nro)"
                                     " VALUES (2, 'JUAN', 'C0', ?, ?)")));
        q.addBindValue(clave);
        q.addBindValue(llave);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The file checked whole, and JUAN's row read back.
    Estado Leer(const QString& folder) const
    {
        Estado e;
        withWholeDb(folder, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(
                QStringLiteral("SELECT Password, Nro, ApellidoNombre FROM Usuarios WHERE UsuarioId = 2")));
            EXPECT_TRUE(q.next());
            e.clave = basGeneral::FG_Descencripta(q.value(0).toString(), q.value(1).toString());
            e.nombre = q.value(2).toString();
            EXPECT_TRUE(q.exec(
                QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE AccionId = 3 AND UsuarioId = 2")));
            EXPECT_TRUE(q.next());
            e.cambios = q.value(0).toInt();
        });
        return e;
    }

    static void Start(QProcess& p, const QString& folder, const char* accion, const QString& clave,
                      const QStringList& extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        testsecurity::StartChild(p, QStringLiteral(SEG_USUARIOS_CHILD),
                                 QStringList{folder, QStringLiteral("seguridad"), QString::fromLatin1(accion),
                                             QString::number(kJuan), clave} +
                                     extra);
    }

    // Of two consoles run at once (RunWhileHeld), exactly one ends well and the other is
    // refused with error 1 or by the database staying busy. The refusal's words: "error",
    // its number, its source.
    static QList<QByteArray> Refusal(const testsecurity::HeldPair& run)
    {
        if (run.a.ok() == run.b.ok()) {
            ADD_FAILURE() << "not exactly one went through: " << run.where;
            return {};
        }
        const Outcome& refused = run.a.ok() ? run.b : run.a;
        EXPECT_EQ(refused.exitCode, 1) << run.where;
        const QList<QByteArray> words = refused.out.split(' ');
        const long number = words.value(1).toLong();
        EXPECT_TRUE(number == 1 || number == vb::ErrNumber::Timeout) << run.where;
        return words;
    }

    static Outcome Run(const QString& folder, const char* accion, const QString& clave,
                       const QStringList& extra = {})
    {
        QProcess p;
        Start(p, folder, accion, clave, extra);
        return testsecurity::FinishChild(p);
    }
};

// Ended before statement k + 1, for every k until the save runs through.
TEST_F(UsuariosReliability, EndedAfterAnyStatementTheRowHoldsTheOldPairOrTheNew)
{
    struct Caso {
        const char* accion;
        Estado antes, despues;
    } casos[] = {
        {"grabar", {"C0", "C0", 0}, {"NUEVA", "NUEVA", 0}},
        {"cambio", {"C0", "C0", 0}, {"NUEVA", "C0", 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        ASSERT_EQ(Leer(base_), c.antes);
        int terminados = 0;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 80) << "the save never ran through";
            const QString folder = Copy();
            const Outcome o = Run(folder, c.accion, QStringLiteral("NUEVA"),
                                  {QStringLiteral("stop"), QString::number(k)});
            const Estado ahora = Leer(folder);
            if (o.exitCode == 77) {
                ++terminados;
                EXPECT_TRUE(ahora == c.antes || ahora == c.despues)
                    << "ended after statement " << k << ": " << testing::PrintToString(ahora);
                continue;
            }
            ASSERT_TRUE(o.ok()) << o.out.toStdString();
            EXPECT_EQ(ahora, c.despues);
            break;
        }
        // at least the begin, the write and the commit
        EXPECT_GE(terminados, 3);
    }
}

// Two consoles change one password from the same old one: B is held after each statement of
// its change in turn while A makes its own. Only one passes the old-password check; the other
// is refused (the old password no longer matches, or the database stayed busy) and its
// password is not stored, so the row holds the winner's pair with its one audit row.
TEST_F(UsuariosReliability, TwoConsolesChangingOnePasswordOnlyOneWins)
{
    int antiguas = 0;  // refusals by the old-password check
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 40) << "B never ran through";
        const QString folder = Copy();
        const auto args = [&](const char* clave, const QStringList& extra) {
            return QStringList{folder,
                               QStringLiteral("seguridad"),
                               QStringLiteral("cambio"),
                               QString::number(kJuan),
                               QString::fromLatin1(clave),
                               QStringLiteral("actual"),
                               QStringLiteral("C0")} +
                   extra;
        };
        const testsecurity::HeldPair run =
            testsecurity::RunWhileHeld(k, QStringLiteral(SEG_USUARIOS_CHILD),
                                       args("DEB", {QStringLiteral("pause"), QString::number(k)}),
                                       args("DEA", {QStringLiteral("begin")}), "begin");
        ASSERT_NE(run.a.ok(), run.b.ok()) << run.where;
        if (Refusal(run).value(1).toLong() == 1)
            ++antiguas;
        EXPECT_EQ(Leer(folder), (Estado{run.a.ok() ? "DEA" : "DEB", "C0", 1})) << run.where;
        if (!run.paused)
            break;
    }
    EXPECT_GT(antiguas, 0);
}

// Two consoles add a user of one name at once: B is held after each statement of its save in
// turn while A saves its own. Only one is saved; the other is refused with the catalogue's
// "already exists" (or by the database staying busy), so sign-in never finds two live users
// of that name.
TEST_F(UsuariosReliability, TwoConsolesAddingOneNameOnlyOneIsSaved)
{
    int repetidos = 0;  // refusals by the name check
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 40) << "B never ran through";
        const QString folder = Copy();
        const auto args = [&](const char* nombre, const QStringList& extra) {
            return QStringList{folder, QStringLiteral("seguridad"), QStringLiteral("agregar"),
                               QStringLiteral("1"), QString::fromLatin1(nombre)} +
                   extra;
        };
        const testsecurity::HeldPair run =
            testsecurity::RunWhileHeld(k, QStringLiteral(SEG_USUARIOS_CHILD),
                                       args("pepe", {QStringLiteral("pause"), QString::number(k)}),
                                       args("Pepe", {QStringLiteral("begin")}), "begin");
        ASSERT_NE(run.a.ok(), run.b.ok()) << run.where;
        const QList<QByteArray> palabras = Refusal(run);
        if (palabras.value(1).toLong() == 1) {
            EXPECT_EQ(palabras.value(2), "Nombre") << run.where;
            ++repetidos;
        }
        withWholeDb(folder, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Nombre = 'PEPE'")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 1) << run.where;
        });
        if (!run.paused)
            break;
    }
    EXPECT_GT(repetidos, 0);
}

// Saving again and again, killed at a random moment: every save is whole or not there.
TEST_F(UsuariosReliability, KilledAtRandomMomentsEverySaveIsWholeOrNotThere)
{
    QRandomGenerator azar(13);
    const QRegularExpression numerada(QStringLiteral("^C(\\d+)$"));
    for (const char* accion : {"grabar", "cambio"}) {
        SCOPED_TRACE(accion);
        const QString folder = Copy();
        int guardados = 0;
        for (int ronda = 0; ronda < 5; ++ronda) {
            QProcess p;
            Start(p, folder, accion, QStringLiteral("C"), {QStringLiteral("seguir")});
            // Once it has saved at least once, somewhere inside a later save.
            QByteArray visto;
            while (!visto.contains("guardado") && p.waitForReadyRead(10000))
                visto += p.readAllStandardOutput();
            ASSERT_TRUE(visto.contains("guardado"))
                << visto.toStdString() << p.readAllStandardError().toStdString();
            // Up to a tenth of a second: a slower build (the sanitizers') still gets past a save.
            QThread::usleep(azar.bounded(200, 100000));
            p.kill();
            p.waitForFinished(10000);
            visto += p.readAllStandardOutput();
            guardados += int(visto.count("guardado"));

            const Estado e = Leer(folder);
            const QRegularExpressionMatch m = numerada.match(e.clave);
            ASSERT_TRUE(m.hasMatch()) << "round " << ronda << ": " << testing::PrintToString(e);
            if (QLatin1String(accion) == QLatin1String("grabar")) {
                EXPECT_EQ(e.nombre, e.clave) << "round " << ronda;
                EXPECT_EQ(e.cambios, 0);
            } else {
                EXPECT_EQ(e.cambios, m.captured(1).toInt()) << "round " << ronda;
            }
        }
        // Each round saved before its kill; on a loaded machine the kill may land in the
        // second save of every round.
        EXPECT_GE(guardados, 5);
    }
}

}  // namespace
