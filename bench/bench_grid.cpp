// Loading a 100,000-row recordset, against loading it and showing it in the flex grid
// through Sn_CargarGrilla (offscreen, one paint), in the same run.

#include "bench/ClientesTable.h"
#include "bench/PairedRuns.h"
#include "maintenance/basFunciones.h"
#include "platform/ado/Ado.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;

// Writes the table once into a temporary folder that is deleted together with this object, so the
// object must outlive the connections that use it.
struct Fixture {
    QTemporaryDir dir;
    QString folder;

    Fixture()
    {
        folder = QDir(dir.path()).canonicalPath();
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                         QStringLiteral("bench-grid"));
            raw.setDatabaseName(folder + QStringLiteral("/Bench.db"));
            raw.open();
            CreateClientes(raw, kRows);
            raw.close();
        }
        // Qt wants no handle to a connection left when it is removed, which is why raw lives in
        // the inner block.
        QSqlDatabase::removeDatabase(QStringLiteral("bench-grid"));
    }

    ado::Recordset load(ado::Connection& cn) const
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("Select * from Clientes"), cn, ado::adOpenStatic, ado::adLockReadOnly);
        return rs;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// SERVER carries the fixture's folder and DATABASE names the Bench.db file in it.
ado::Connection connect()
{
    ado::Connection cn;
    cn.Open(
        QStringLiteral("DRIVER={SQL Server};SERVER=%1;UID=sa;PWD=x;DATABASE=Bench").arg(fixture().folder));
    return cn;
}

bench::PairedTimes times;

// Each iteration loads the recordset alone and, right beside it, loads it and shows it in
// the grid through Sn_CargarGrilla (offscreen, one paint).
void BM_LoadVersusShow(benchmark::State& state)
{
    ado::Connection cn = connect();
    grid::FlexGrid g;
    g.resize(800, 600);
    g.show();
    // Handles the events that showing the grid left pending, so the first timed pair does not pay
    // for them.
    QApplication::processEvents();
    bench::RunPairs(
        state, times,
        [&] {
            ado::Recordset rs = fixture().load(cn);
            benchmark::DoNotOptimize(rs.RecordCount());
        },
        [&] {
            ado::Recordset rs = fixture().load(cn);
            basFunciones::Sn_CargarGrilla(&g, rs, QString(), QString(), 0, true, false);
            g.repaint();
            benchmark::DoNotOptimize(rs.RecordCount());
        },
        "load_ms", "load_and_show_ms");
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// Manual time is needed because RunPairs reports its own through SetIterationTime. The fixed count
// stops the library from repeating the function to find one, which would add more pairs to times;
// being odd, it gives Median a true middle, index 20 of 41.
BENCHMARK(BM_LoadVersusShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the table now, so that its 100,000 inserts do not fall inside the first measurement.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairRatio("grid_show", times);
    return 0;
}
