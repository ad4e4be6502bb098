// The menu tree editor's rebuild after a save (MostrarDatos: the read of Menu1, the root and
// the first level) over 10,000 top-level items, against the bare read of the same rows
// (GetPlanCuentas) in the same run.

#include "bench/ConsoleDatabase.h"
#include "bench/PairedRuns.h"
#include "db/Schema.h"
#include "security/ClsPlanCuentas.h"
#include "security/FrmPlanCuentas.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 10000;

struct Fixture {
    QTemporaryDir dir;
    QString folder;

    // The schema and rows go in through a plain Qt connection, and the console is pointed at the
    // folder only once the file is complete.
    Fixture()
    {
        folder = QDir(dir.path()).canonicalPath();
        {
            // raw and q live in this inner block so that both are gone before removeDatabase; Qt
            // warns that a connection is still in use if a handle or query outlives it.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                         QStringLiteral("bench-menu"));
            raw.setDatabaseName(folder + QStringLiteral("/Bench.db"));
            raw.open();
            QString error;
            if (!db::applySqliteSchema(raw, db::Database::Main, &error)) {
                std::fprintf(stderr, "schema: %s\n", qPrintable(error));
                std::exit(2);
            }
            // One transaction for all the inserts, otherwise SQLite would commit each of the
            // 10,000 rows on its own.
            raw.transaction();
            QSqlQuery q(raw);
            q.prepare(QStringLiteral(
                "INSERT INTO Menu1 (Nombre, NombreReal, Padre, SistemaId) VALUES (?, ?, '', 4)"));
            for (int i = 0; i < kRows; ++i) {
                // Padded to five digits, so 7 gives ITEM00007 and the names sort as text in the
                // order of their numbers.
                q.bindValue(0, QStringLiteral("ITEM%1").arg(i, 5, 10, QLatin1Char('0')));
                q.bindValue(1, QStringLiteral("Item %1").arg(i));
                q.exec();
            }
            raw.commit();
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-menu"));
        bench::PointConsoleAt(folder, QStringLiteral("Bench"));
    }
};

bench::PairedTimes times;
// Not owned: main keeps the window in a unique_ptr and sets this before the benchmarks run, as the
// rebuild half uses it unchecked.
FrmPlanCuentas* ventana = nullptr;

void BM_RebuildVersusRead(benchmark::State& state)
{
    ClsPlanCuentas plan;
    bench::RunPairs(
        state, times,
        [&] {
            ado::Recordset rs = plan.GetPlanCuentas();
            benchmark::DoNotOptimize(rs.RecordCount());
        },
        [] { ventana->MostrarDatos(); }, "read_ms", "rebuild_ms");
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_RebuildVersusRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

int main(int argc, char** argv)
{
    // The platform is read when QApplication is constructed, so the default must be set before it;
    // a value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    bench::FailOnReportedError();
    auto w = std::make_unique<FrmPlanCuentas>();
    w->Load();
    w->show();
    w->Form_Activate();
    ventana = w.get();
    // The root and every item under it, or the rebuild measured is not the real one.
    if (w->Tree->Nodes().Count() != kRows + 1) {
        std::printf("the tree holds %d nodes, not %d\n", w->Tree->Nodes().Count(), kRows + 1);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to follow the runs, since times is filled by the pairs in BM_RebuildVersusRead.
    bench::PrintPairRatio("menu_tree", times);
    return 0;
}
