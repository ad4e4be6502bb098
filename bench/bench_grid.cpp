// Loading a 100,000-row recordset, against loading it and showing it in the flex grid
// through Sn_CargarGrilla (offscreen, one paint), in the same run.

#include "bench/ClientesTable.h"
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

struct Fixture {
    QTemporaryDir dir;
    QString folder;

    Fixture()
    {
        folder = QDir(dir.path()).canonicalPath();
        {
            QSqlDatabase raw =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-grid"));
            raw.setDatabaseName(folder + QStringLiteral("/Bench.db"));
            raw.open();
            CreateClientes(raw, kRows);
            raw.close();
        }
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

ado::Connection connect()
{
    ado::Connection cn;
    cn.Open(QStringLiteral("DRIVER={SQL Server};SERVER=%1;UID=sa;PWD=x;DATABASE=Bench")
                .arg(fixture().folder));
    return cn;
}

// The times of the paired runs, for the closing ratio.
std::vector<double> loads, shows;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration loads the recordset alone and, right beside it, loads it and shows it in
// the grid through Sn_CargarGrilla (offscreen, one paint), in alternating order: a busy
// moment of the machine weighs on both halves of a pair, and the ratio is the median of
// the pairs'.
void BM_LoadVersusShow(benchmark::State& state)
{
    ado::Connection cn = connect();
    grid::FlexGrid g;
    g.resize(800, 600);
    g.show();
    QApplication::processEvents();
    QElapsedTimer t;
    long pair = 0;
    for (auto _ : state) {
        double alone = 0, shown = 0;
        for (int half = 0; half < 2; ++half) {
            const bool showing = (half == 0) == (pair % 2 == 0);
            t.start();
            {
                ado::Recordset rs = fixture().load(cn);
                if (showing) {
                    basFunciones::Sn_CargarGrilla(&g, rs, QString(), QString(), 0, true, false);
                    g.repaint();
                }
                benchmark::DoNotOptimize(rs.RecordCount());
            }
            (showing ? shown : alone) = double(t.nsecsElapsed()) / 1e9;
        }
        ++pair;
        loads.push_back(alone);
        shows.push_back(shown);
        state.SetIterationTime(alone + shown);
    }
    state.counters["load_ms"] = median(loads) * 1000;
    state.counters["load_and_show_ms"] = median(shows) * 1000;
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_LoadVersusShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<double> ratios;
    for (size_t i = 0; i < loads.size(); ++i)
        if (loads[i] > 0) ratios.push_back(shows[i] / loads[i]);
    if (!ratios.empty()) std::printf("ratio grid_show %.2f\n", median(ratios));
    return 0;
}
