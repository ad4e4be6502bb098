// The profile save against a bare prepared-insert loop of the same rows: a new profile that
// grants 5,000 menu items, saved in one transaction. Each side has its own database file,
// built alike, and runs the same number of saves.

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "platform/ado/Ado.h"
#include "security/ClsSistemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kItems = 5000;
constexpr int kSistema = 1;
constexpr int kSaves = 20;

QString makeDatabase(const QString& folder, const QString& connection)
{
    QDir().mkpath(folder);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(folder + QStringLiteral("/seguridad.db"));
    if (!db.open())
        qFatal("%s", qPrintable(db.lastError().text()));
    QString error;
    if (!db::applySqliteSchema(db, db::Database::Security, &error))
        qFatal("%s", qPrintable(error));
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (1, 'SEGURIDAD')"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
                             " VALUES (?, ?, '', 1, ?, 0)"));
    for (int i = 1; i <= kItems; ++i) {
        q.bindValue(0, QStringLiteral("mnuItem%1").arg(i));
        q.bindValue(1, QStringLiteral("Item %1").arg(i));
        q.bindValue(2, i);
        q.exec();
    }
    db.commit();
    return connection;
}

struct Fixture {
    QTemporaryDir dir;
    QString oursFolder, bareFolder;
    QSqlDatabase bare;
    ClsSistemas sis;
    ado::Recordset rsMenu, rsFuncion, rsUsuario;

    Fixture()
    {
        const QString root = QDir(dir.path()).canonicalPath();
        oursFolder = root + QStringLiteral("/ours");
        bareFolder = root + QStringLiteral("/bare");
        QSqlDatabase::removeDatabase(makeDatabase(oursFolder, QStringLiteral("bench-setup")));
        bare = QSqlDatabase::database(makeDatabase(bareFolder, QStringLiteral("bench-bare")));
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(
            oursFolder, QStringLiteral("sa"), QString(), QStringLiteral("seguridad"));

        // The editor's selection: every item ticked, no user.
        ado::Recordset menu = sis.GetMenu(0, kSistema);
        rsMenu = ado::Recordset::New();
        rsMenu.Fields().Append(QStringLiteral("menuid"), ado::adCurrency);
        rsMenu.Fields().Append(QStringLiteral("nombre"), ado::adVarChar, 100);
        rsMenu.Fields().Append(QStringLiteral("Seleccion"), ado::adBoolean);
        rsMenu.Open();
        for (menu.MoveFirst(); !menu.EOF(); menu.MoveNext()) {
            rsMenu.AddNew();
            rsMenu("menuid").setValue(menu("menuid").Value());
            rsMenu("nombre").setValue(menu("nombre").Value());
            rsMenu("Seleccion").setValue(true);
            rsMenu.Update();
        }
        rsUsuario = ado::Recordset::New();
        rsUsuario.Fields().Append(QStringLiteral("Usuarioid"), ado::adCurrency);
        rsUsuario.Fields().Append(QStringLiteral("Seleccion"), ado::adBoolean);
        rsUsuario.Open();
        rsFuncion = sis.GetFunciones(0, kSistema);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ProfileSave_Grabar(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        std::int32_t perfil = 0;
        f.sis.Grabar(f.rsMenu, f.rsFuncion, f.rsUsuario, perfil, QStringLiteral("PERFIL"), kSistema,
                     QString());
        benchmark::DoNotOptimize(perfil);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_ProfileSave_PreparedInserts(benchmark::State& state)
{
    Fixture& f = fixture();
    // The same rows as the selection holds, read once.
    std::vector<std::pair<QVariant, QVariant>> rows;
    for (f.rsMenu.MoveFirst(); !f.rsMenu.EOF(); f.rsMenu.MoveNext())
        rows.emplace_back(QVariant(f.rsMenu("menuid").Value().toLong()),
                          QVariant(f.rsMenu("nombre").Value().toString()));
    for (auto _ : state) {
        f.bare.transaction();
        QSqlQuery perfil(f.bare);
        perfil.prepare(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?, ?)"));
        perfil.addBindValue(QStringLiteral("PERFIL"));
        perfil.addBindValue(kSistema);
        perfil.exec();
        const QVariant id = perfil.lastInsertId();
        QSqlQuery q(f.bare);
        q.prepare(QStringLiteral("INSERT INTO PerfilesMenu (MenuId, SistemaId, PerfilId, NombreMenu)"
                                 " VALUES (?, ?, ?, ?)"));
        for (const auto& [menuId, nombre] : rows) {
            q.bindValue(0, menuId);
            q.bindValue(1, kSistema);
            q.bindValue(2, id);
            q.bindValue(3, nombre);
            q.exec();
        }
        f.bare.commit();
        benchmark::DoNotOptimize(id);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// Keeps each benchmark's mean time per save, for the ratio lines.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_None) {}
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BM_ProfileSave_PreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(kSaves);
BENCHMARK(BM_ProfileSave_Grabar)->Unit(benchmark::kMillisecond)->Iterations(kSaves);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double ours = collector.seconds["BM_ProfileSave_Grabar"];
    const double bare = collector.seconds["BM_ProfileSave_PreparedInserts"];
    if (ours > 0 && bare > 0)
        std::printf("ratio profile_save %.2f\n", ours / bare);
    benchmark::Shutdown();
    return 0;
}
