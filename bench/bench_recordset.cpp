// ado::Recordset against a bare QSqlQuery loop on the same 100,000-row SQLite table:
// loading, filtering, sorting, saving a batch of changes and walking the rows. The output
// ends with a line "ratio <name> <recordset/QSqlQuery>" per operation.

#include "bench/ClientesTable.h"
#include "bench/PairedRuns.h"
#include "bench/Ratios.h"
#include "platform/ado/Ado.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRows = 100000;

// One database file for the whole run, and a bare Qt connection to it.
struct Fixture {
    QTemporaryDir dir;
    QString folder;
    QSqlDatabase raw;

    Fixture()
    {
        folder = QDir(dir.path()).canonicalPath();
        raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-raw"));
        raw.setDatabaseName(folder + QStringLiteral("/Bench.db"));
        raw.open();
        CreateClientes(raw, kRows);
    }

    // SERVER carries the folder and DATABASE the file's name without ".db", so this leads to the
    // same Bench.db that raw has open.
    QString connectionString() const
    {
        return QStringLiteral("DRIVER={SQL Server};SERVER=%1;UID=sa;PWD=x;DATABASE=Bench").arg(folder);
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
    cn.Open(fixture().connectionString());
    return cn;
}

// Read-only unless told otherwise; the batch save asks for adLockBatchOptimistic, under which
// edits are held until UpdateBatch.
ado::Recordset load(ado::Connection& cn, ado::LockTypeEnum lock = ado::adLockReadOnly)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select * from Clientes"), cn, ado::adOpenStatic, lock);
    return rs;
}

using RawRow = std::vector<QVariant>;

std::vector<RawRow> rawLoad(const QString& sql)
{
    QSqlQuery q(fixture().raw);
    // Must come before exec to take effect. Forward-only lets Qt skip its own cache of rows
    // already passed, so each value is kept just once, in the returned vector.
    q.setForwardOnly(true);
    q.exec(sql);
    std::vector<RawRow> rows;
    // The column count is known only after exec, and is taken once here, not for every row.
    const int n = q.record().count();
    while (q.next()) {
        RawRow r(n);
        for (int i = 0; i < n; ++i)
            r[i] = q.value(i);
        rows.push_back(std::move(r));
    }
    return rows;
}

void BM_Load_Recordset(benchmark::State& state)
{
    ado::Connection cn = connect();
    for (auto _ : state) {
        // Declared inside the loop, so a pass covers loading the rows and also releasing them; the
        // bare side frees its vector within the pass in the same way.
        ado::Recordset rs = load(cn);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Load_QSqlQuery(benchmark::State& state)
{
    for (auto _ : state) {
        auto rows = rawLoad(QStringLiteral("Select * from Clientes"));
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Filter_Recordset(benchmark::State& state)
{
    ado::Connection cn = connect();
    ado::Recordset rs = load(cn);
    for (auto _ : state) {
        // The recordset is loaded once, before the loop, and a pass sets the condition and then
        // clears it. Clearing is timed too, and is needed so that the next pass filters all the
        // rows again. The bare side runs its query afresh each time.
        rs.setFilter(QStringLiteral("Activo = True AND Monto > 500"));
        benchmark::DoNotOptimize(rs.RecordCount());
        rs.setFilter(ado::adFilterNone);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Filter_QSqlQuery(benchmark::State& state)
{
    for (auto _ : state) {
        auto rows = rawLoad(QStringLiteral("Select * from Clientes where Activo = 1 and Monto > 500"));
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sort_Recordset(benchmark::State& state)
{
    ado::Connection cn = connect();
    ado::Recordset rs = load(cn);
    for (auto _ : state) {
        rs.setSort(QStringLiteral("Nombre ASC, ClienteId DESC"));
        benchmark::DoNotOptimize(rs.AbsolutePosition());
        // Dropping the sort makes the next pass start from the unsorted recordset instead of one
        // already in order.
        rs.setSort(QString());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sort_QSqlQuery(benchmark::State& state)
{
    for (auto _ : state) {
        auto rows = rawLoad(QStringLiteral("Select * from Clientes order by Nombre, ClienteId desc"));
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BatchSave_Recordset(benchmark::State& state)
{
    ado::Connection cn = connect();
    ado::Recordset rs = load(cn, ado::adLockBatchOptimistic);
    long round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new amount for each pass, 1.0 then 2.0 and so on, so every row differs from what the
        // previous pass saved and there is a real change to write. The edits themselves are made
        // with the clock paused.
        ++round;
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
            rs("Monto").setValue(vb::Variant(double(round)));
        state.ResumeTiming();
        // The transaction gathers the batch's 100,000 updates into one commit, as the bare loop
        // does with its own.
        cn.BeginTrans();
        rs.UpdateBatch();
        cn.CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BatchSave_QSqlQuery(benchmark::State& state)
{
    // The old amounts are read now, and not assumed, because the recordset's batch save changes
    // the same table when it runs first.
    auto rows = rawLoad(QStringLiteral("Select ClienteId, Monto from Clientes"));
    long round = 0;
    for (auto _ : state) {
        ++round;
        QSqlDatabase& db = fixture().raw;
        db.transaction();
        QSqlQuery q(db);
        // Looks for the old amount as well as the key, the optimistic check: a row changed by
        // someone else in the meantime would match nothing and stay as it is.
        q.prepare(QStringLiteral("UPDATE Clientes SET Monto = ? WHERE ClienteId = ? AND Monto = ?"));
        for (RawRow& r : rows) {
            const QVariant next = QVariant(double(round));
            q.bindValue(0, next);
            q.bindValue(1, r[0]);
            q.bindValue(2, r[1]);
            q.exec();
            // Keeps the remembered amount in step with the table. Pass 2 looks for 1.0 and writes
            // 2.0; without this line it would still look for the first amount and update no row.
            r[1] = next;
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Moving through every row and reading two fields, as the callers' loops do, beside a loop
// over the same rows in memory. A pass takes a few milliseconds, so each half of a pair walks
// the rows kWalkPasses times, and the halves of a pair run right beside each other.
constexpr int kWalkPasses = 20;
// Filled by BM_Walk and read by main once the benchmarks are done.
bench::PairedTimes walkTimes;

void BM_Walk(benchmark::State& state)
{
    ado::Connection cn = connect();
    ado::Recordset rs = load(cn);
    const auto rows = rawLoad(QStringLiteral("Select * from Clientes"));
    bench::RunPairs(
        state, walkTimes,
        [&] {
            // Columns are taken by position here, so the sum equals the recordset's only while
            // Clientes has ClienteId first and Monto third.
            double total = 0;
            for (int pass = 0; pass < kWalkPasses; ++pass)
                for (const RawRow& r : rows)
                    total += r[2].toDouble() + r[0].toDouble();
            benchmark::DoNotOptimize(total);
        },
        [&] {
            double total = 0;
            for (int pass = 0; pass < kWalkPasses; ++pass)
                for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
                    total += rs("Monto").Value().toDouble() + rs("ClienteId").Value().toDouble();
            benchmark::DoNotOptimize(total);
        },
        "in_memory_ms", "recordset_ms");
    // Each half of a pair passes over 100,000 rows 20 times, so an iteration counts as 2,000,000
    // rows.
    state.SetItemsProcessed(state.iterations() * kRows * kWalkPasses);
}

}  // namespace

// The walk runs first: its in-memory rows then lie side by side as a fresh load leaves them,
// not scattered over the gaps the other benchmarks free.
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_Load_Recordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_QSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_Recordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_QSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Recordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_QSqlQuery)->Unit(benchmark::kMillisecond);
// The batch saves stay last: they overwrite every Monto with the round, 1 to 5, after which "Monto
// > 500" in the filter pair would match no row. Both have a fixed five passes, so they write the
// same number of rounds.
BENCHMARK(BM_BatchSave_Recordset)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BatchSave_QSqlQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The walk is not in this list, as it measures both sides inside one benchmark; its ratio
    // comes from walkTimes below.
    const int code =
        bench::RunWithRatios(argc, argv,
                             {{"load", "BM_Load_Recordset", "BM_Load_QSqlQuery"},
                              {"filter", "BM_Filter_Recordset", "BM_Filter_QSqlQuery"},
                              {"sort", "BM_Sort_Recordset", "BM_Sort_QSqlQuery"},
                              {"batch_save", "BM_BatchSave_Recordset", "BM_BatchSave_QSqlQuery"}});
    bench::PrintPairRatio("walk", walkTimes);
    return code;
}
