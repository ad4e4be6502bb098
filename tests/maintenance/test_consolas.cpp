// clsTablas as it fails in use: two consoles editing one row, and a console killed while it
// saves.

#include "maintenance/clsTablas.h"
#include "tests/maintenance/MaintenanceDb.h"
#include "tests/support/QtTestApp.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <functional>

using namespace maintest;

namespace {

class DosConsolas : public MaintenanceDb {
protected:
    DosConsolas()
    {
        exec(QStringLiteral(
            "INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES (1, 'VENTAS', 'ventas')"));
        for (clsTablas* c : {&a_, &b_}) {
            c->Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
            EXPECT_TRUE(c->GetByKey(1));
        }
    }

    QString stored(const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Sistemas WHERE SistemaId = 1")
                          .arg(QString::fromUtf8(column)))
            .toString();
    }

    clsTablas a_, b_;  // each reads and saves on connections of its own
};

}  // namespace

TEST_P(DosConsolas, TheSecondEditOfOneColumnIsRefusedAndKept)
{
    a_.setCampos(QStringLiteral("Nombre"), vb::Variant("primera"));
    ASSERT_TRUE(a_.Grabar());
    // b_ still believes Nombre is VENTAS, while the row now says PRIMERA. That mismatch is what
    // its save must detect.
    b_.setCampos(QStringLiteral("Nombre"), vb::Variant("segunda"));
    const vb::ErrObject e = errorOf([&] { b_.Grabar(); });
    EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsTablas | .Grabar"))) << e.Source.toStdString();
    // The error must not leave the failed save's transaction open.
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(stored("Nombre"), QStringLiteral("PRIMERA"));
    // The refused text stays in the object, already in upper case, so the user does not lose it.
    EXPECT_EQ(b_.Campos(QStringLiteral("Nombre")), vb::Variant("SEGUNDA"));
    // asked again it is refused again: nothing is overwritten behind the user's back
    EXPECT_EQ(errorOf([&] { b_.Grabar(); }).Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_EQ(stored("Nombre"), QStringLiteral("PRIMERA"));
    // once it has read the row again, its edit saves
    ASSERT_TRUE(b_.GetByKey(1));
    // The edit is made on the freshly read row, so this save starts from PRIMERA, the value a_
    // left.
    b_.setCampos(QStringLiteral("Nombre"), vb::Variant("segunda"));
    EXPECT_TRUE(b_.Grabar());
    EXPECT_EQ(stored("Nombre"), QStringLiteral("SEGUNDA"));
}

// Whatever the first console changed in the row (another column, the case of a text, the
// delete mark) or if it removed the row, the second one's save or delete is refused, nothing
// of the first is overwritten and the second keeps what it typed.
TEST_P(DosConsolas, ASaveOrDeleteOverAnotherConsolesChangeIsRefused)
{
    const struct {
        const char* caso;
        std::function<void(clsTablas&)> primera;
        bool segundaBorra;
        const char* fila;  // Nombre|BaseDatos|Borrado as stored at the end, "" for no row
    } casos[] = {
        {"another column",
         [](clsTablas& t) {
             t.setCampos(QStringLiteral("Nombre"), vb::Variant("compras"));
             t.Grabar();
         },
         false, "COMPRAS|ventas|0"},
        {"the case of a text only",
         [](clsTablas& t) {
             t.setCampos(QStringLiteral("BaseDatos"), vb::Variant("VENTAS"));
             t.Grabar();
         },
         false, "VENTAS|VENTAS|0"},
        {"deleted it", [](clsTablas& t) { t.BORRAR(); }, false, "VENTAS|ventas|1"},
        {"removed it", [this](clsTablas&) { exec(QStringLiteral("DELETE FROM Sistemas")); }, false, ""},
        {"renamed it, then a delete",
         [](clsTablas& t) {
             t.setCampos(QStringLiteral("Nombre"), vb::Variant("compras"));
             t.Grabar();
         },
         true, "COMPRAS|ventas|0"},
        {"changed a text's case, then a delete",
         [](clsTablas& t) {
             t.setCampos(QStringLiteral("BaseDatos"), vb::Variant("Ventas"));
             t.Grabar();
         },
         true, "VENTAS|Ventas|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM Sistemas"));
        exec(QStringLiteral(
            "INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES (1, 'VENTAS', 'ventas')"));
        ASSERT_TRUE(a_.GetByKey(1));
        ASSERT_TRUE(b_.GetByKey(1));
        c.primera(a_);
        const vb::ErrObject e = errorOf([&] {
            if (c.segundaBorra) {
                b_.BORRAR();
            } else {
                b_.setCampos(QStringLiteral("BaseDatos"), vb::Variant("mia"));
                b_.Grabar();
            }
        });
        EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation);
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        EXPECT_EQ(
            scalar(
                QStringLiteral(
                    "SELECT coalesce((SELECT Nombre || '|' || BaseDatos || '|' || Borrado FROM Sistemas), '')"))
                .toString(),
            QString::fromUtf8(c.fila));
        EXPECT_EQ(b_.Campos(QStringLiteral("BaseDatos")), vb::Variant(c.segundaBorra ? "ventas" : "mia"));
        EXPECT_EQ(b_.Campos(QStringLiteral("Borrado")), vb::Variant(false));
    }
}

TEST_P(DosConsolas, ARefusedDeleteDoesNotRideAlongWithTheNextSave)
{
    exec(QStringLiteral("UPDATE Sistemas SET Borrado = 1"));  // another console deleted it
    EXPECT_EQ(errorOf([&] { b_.BORRAR(); }).Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(b_.Campos(QStringLiteral("Borrado")), vb::Variant(false));
    // The delete mark has to be undone with the refusal. Left pending, it would go out with the
    // next Grabar.
    EXPECT_EQ(b_.GetStructure().Status(), ado::adRecUnmodified);
    // With Borrado back at 0 the row matches b_'s copy again, so a leftover delete mark would no
    // longer be refused. The check for "0" below would then find 1.
    exec(QStringLiteral("UPDATE Sistemas SET Borrado = 0"));  // ... and brought it back
    b_.setCampos(QStringLiteral("BaseDatos"), vb::Variant("nueva"));
    ASSERT_TRUE(b_.Grabar());
    EXPECT_EQ(stored("Borrado"), QStringLiteral("0"));
    EXPECT_EQ(stored("BaseDatos"), QStringLiteral("nueva"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DosConsolas, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });

// ---- killed while saving -------------------------------------------------------------------

namespace {

// Tells the child process to run the loop, and its value is the database folder to use.
const char* const kLoopVariable = "SEG_CLSTABLAS_SAVE_LOOP";

// What the child does until it is killed: edits and adds, each save writing two columns that
// must always agree, and a line on stdout after each one.
[[noreturn]] void saveLoop(const QString& folder)
{
    objSistema = new clsSistema;
    objSistema->StrServer = folder;
    objSistema->strBase = kBase;
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, QStringLiteral("sa"), QString(),
                                                               kBase);
    clsTablas obj;
    obj.Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    const int first = basConexiones::GetRs(QStringLiteral("SELECT max(SistemaId) FROM Sistemas"))
                          .Fields(0)
                          .Value()
                          .toLong();
    for (int n = first + 1;; ++n) {
        const QString v = QStringLiteral("V%1").arg(n);
        if (n % 3 == 0) {
            obj.AGREGAR();
            obj.setCampos(QStringLiteral("SistemaId"), vb::Variant(n));
        } else {
            obj.GetByKey(1 + n % 5);
        }
        obj.setCampos(QStringLiteral("Nombre"), vb::Variant(v));
        obj.setCampos(QStringLiteral("BaseDatos"), vb::Variant(v));
        obj.Grabar();
        std::fputs("guardado\n", stdout);
        std::fflush(stdout);
    }
}

}  // namespace

TEST(ConsolaInterrumpida, AKilledSaveLeavesEveryRowOldOrNew)
{
    if (qEnvironmentVariableIsSet(kLoopVariable))
        saveLoop(qEnvironmentVariable(kLoopVariable));

    testsupport::EnsureQtApp();
    DatabaseFolder db(Backend::Embedded);
    EXPECT_TRUE(db.createSchema(kBase, db::Database::Main));
    db.exec(kBase,
            QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES "
                           "(1, 'A', 'A'), (2, 'B', 'B'), (3, 'C', 'C'), (4, 'D', 'D'), (5, 'E', 'E')"));

    QRandomGenerator random(11);
    int saves = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLoopVariable), db.folder());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ConsolaInterrumpida.AKilledSaveLeavesEveryRowOldOrNew")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Let it save at least once, then kill it somewhere inside a later save.
        QByteArray out;
        while (!out.contains("guardado") && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("guardado")) << child.readAllStandardError().toStdString();
        // Up to a tenth of a second: a slower build (the sanitizers') still gets past a save.
        QThread::usleep(random.bounded(200, 100000));
        child.kill();
        child.waitForFinished(10000);
        out += child.readAllStandardOutput();
        saves += int(out.count("guardado"));

        // Every row holds both columns of one save, and the file is whole and usable.
        EXPECT_EQ(db.scalar(kBase, QStringLiteral("SELECT count(*) FROM Sistemas WHERE Nombre <> BaseDatos"))
                      .toInt(),
                  0)
            << "round " << round;
        EXPECT_EQ(db.scalar(kBase, QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        db.exec(kBase, QStringLiteral("UPDATE Sistemas SET Borrado = 0 WHERE SistemaId = 1"));
    }
    EXPECT_GT(saves, 6);
}
