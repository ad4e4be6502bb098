// Loading a 100,000-row recordset, against loading it and showing it in the flex grid
// through Sn_CargarGrilla (offscreen, one paint), in the same run.

#include "bench/ClientesTable.h"
#include "maintenance/basFunciones.h"
#include "platform/ado/Ado.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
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
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-grid"));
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
    cn.Open(QStringLiteral("DRIVER={SQL Server};SERVER=%1;UID=sa;PWD=x;DATABASE=Bench").arg(fixture().folder));
    return cn;
}

void BM_Load(benchmark::State& state)
{
    ado::Connection cn = connect();
    for (auto _ : state) {
        ado::Recordset rs = fixture().load(cn);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_LoadAndShow(benchmark::State& state)
{
    ado::Connection cn = connect();
    grid::FlexGrid g;
    g.resize(800, 600);
    g.show();
    QApplication::processEvents();
    for (auto _ : state) {
        ado::Recordset rs = fixture().load(cn);
        basFunciones::Sn_CargarGrilla(&g, rs, QString(), QString(), 0, true, false);
        g.repaint();
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Keeps the median real time of each benchmark for the closing ratio.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median") median[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

}  // namespace

// Repetitions of the two interleaved at random, so that a busy moment of the machine
// weighs on both; the ratio compares medians.
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadAndShow)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    fixture();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double load = reporter.median["BM_Load"];
    const double shown = reporter.median["BM_LoadAndShow"];
    if (load > 0 && shown > 0) std::printf("ratio grid_show %.2f\n", shown / load);
    return 0;
}
