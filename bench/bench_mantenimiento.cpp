// The template maintenance window opened offscreen on a 100,000-row table, timed from its
// creation to its first display (load, activation, one paint), against the grid fill alone
// (clsTablas::Cargar_Grilla into a shown grid, one paint) in the same run. The window must
// make no widget per row: its widget count on a 10-row table and on the large one agree.

#include "bench/ClientesTable.h"
#include "bench/ConsoleDatabase.h"
#include "bench/PairedRuns.h"
#include "maintenance/FrmTablas.h"
#include "maintenance/clsTablas.h"
#include "platform/grid/FlexGrid.h"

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

constexpr int kRows = 100000;
constexpr int kFewRows = 10;

struct Fixture {
    QTemporaryDir dir;
    QString folder;

    Fixture()
    {
        folder = QDir(dir.path()).canonicalPath();
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                         QStringLiteral("bench-abm"));
            raw.setDatabaseName(folder + QStringLiteral("/Bench.db"));
            raw.open();
            CreateClientes(raw, kRows);
            QSqlQuery q(raw);
            q.exec(QStringLiteral("CREATE TABLE Pocos (ClienteId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Nombre varchar(50) COLLATE NOCASE NULL, Monto money NULL, "
                                  "Alta datetime NULL, Activo bit NOT NULL DEFAULT 0)"));
            q.exec(QStringLiteral("INSERT INTO Pocos SELECT * FROM Clientes LIMIT %1").arg(kFewRows));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-abm"));
        bench::PointConsoleAt(folder, QStringLiteral("Bench"));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Made, loaded, shown, activated and painted once: the window as the user first sees it.
std::unique_ptr<FrmTablas> openWindow(const QString& table)
{
    auto w = std::make_unique<FrmTablas>();
    w->Parametro(table, QStringLiteral("ClienteId"));
    w->Load();
    w->show();
    w->Form_Activate();
    w->repaint();
    return w;
}

qsizetype widgetCount(const QString& table)
{
    std::unique_ptr<FrmTablas> w = openWindow(table);
    return w->findChildren<QWidget*>().size();
}

bench::PairedTimes times;

void BM_OpenVersusFill(benchmark::State& state)
{
    grid::FlexGrid g;
    g.resize(800, 600);
    g.show();
    QApplication::processEvents();
    bench::RunPairs(
        state, times,
        [&] {
            clsTablas tablas;
            tablas.Parametro(QStringLiteral("Clientes"), QStringLiteral("ClienteId"));
            tablas.Cargar_Grilla(&g);
            g.repaint();
        },
        [] { openWindow(QStringLiteral("Clientes")); }, "fill_ms", "open_ms");
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_OpenVersusFill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    bench::FailOnReportedError();
    const qsizetype few = widgetCount(QStringLiteral("Pocos"));
    const qsizetype many = widgetCount(QStringLiteral("Clientes"));
    std::printf("widgets %d rows: %lld, %d rows: %lld\n", kFewRows, static_cast<long long>(few), kRows,
                static_cast<long long>(many));
    if (few != many) {
        std::printf("the window makes widgets per row\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairRatio("frmtablas_open", times);
    return 0;
}
