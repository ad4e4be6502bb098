// The profile save against a bare prepared-insert loop of the same rows: a new profile that
// grants 5,000 menu items, saved in one transaction. Each side has its own database file,
// built alike, and runs the same number of saves.
//
// The editor showing a profile of a system with 10,000 live top-level items (the queries,
// the copies, the tree's first level, the user list) against the bare GetMenu query of the
// same profile, on one database.

#include "bench/Ratios.h"
#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "platform/ado/Ado.h"
#include "platform/forms/FormBase.h"
#include "platform/forms/Seams.h"
#include "security/ClsSistemas.h"
#include "security/FrmPermisos.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kItems = 5000;
constexpr int kTreeItems = 10000;
constexpr int kSistema = 1;
constexpr int kSaves = 20;

// Creates the folder, the schema, system 1 and its menu items, and returns the connection's name,
// not a handle. The local db and q are gone on return, so the caller may remove the connection by
// that name or take a new handle to it. A failed open or schema ends the process through qFatal.
QString makeDatabase(const QString& folder, const QString& connection, int items = kItems)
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
    // Counts from 1, so item 7 is mnuItem7, "Item 7" with Nro 7, and the last has Nro equal to
    // items.
    for (int i = 1; i <= items; ++i) {
        q.bindValue(0, QStringLiteral("mnuItem%1").arg(i));
        q.bindValue(1, QStringLiteral("Item %1").arg(i));
        q.bindValue(2, i);
        q.exec();
    }
    db.commit();
    return connection;
}

// Sets the connection string the security classes use, which is shared by the whole process. Both
// fixtures are built before the first benchmark and the tree's comes last, so each benchmark that
// goes through those classes calls this again for its own folder.
void useDatabase(const QString& folder)
{
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, QStringLiteral("sa"), QString(),
                                                               QStringLiteral("seguridad"));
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
        // makeDatabase runs first as the argument, so its handle is already closed over when the
        // name is removed; from here on the setup holds no connection to the "ours" file.
        QSqlDatabase::removeDatabase(makeDatabase(oursFolder, QStringLiteral("bench-setup")));
        // This one stays open for the whole run, so the bare loop does not pay for opening the
        // file on each save.
        bare = QSqlDatabase::database(makeDatabase(bareFolder, QStringLiteral("bench-bare")));
        useDatabase(oursFolder);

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
        // It has its columns but no rows: this is how the selection says that no user is chosen.
        rsUsuario = ado::Recordset::New();
        rsUsuario.Fields().Append(QStringLiteral("Usuarioid"), ado::adCurrency);
        rsUsuario.Fields().Append(QStringLiteral("Seleccion"), ado::adBoolean);
        rsUsuario.Open();
        rsFuncion = sis.GetFunciones(0, kSistema);
    }
};

// Built on the first call. main makes that call before the benchmarks start, so filling the
// databases is not part of a measured pass.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ProfileSave_Grabar(benchmark::State& state)
{
    Fixture& f = fixture();
    useDatabase(f.oursFolder);
    for (auto _ : state) {
        // Declared inside the loop so that it is 0 at each call; no pass hands Grabar an id left
        // over from the one before.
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
    // Copied out before the timed loop, so that the bare side pays for the inserts and not for
    // walking the recordset.
    for (f.rsMenu.MoveFirst(); !f.rsMenu.EOF(); f.rsMenu.MoveNext())
        rows.emplace_back(QVariant(f.rsMenu("menuid").Value().toLong()),
                          QVariant(f.rsMenu("nombre").Value().toString()));
    for (auto _ : state) {
        // One transaction holds the profile and its 5,000 menu rows, which makes 5,001 inserts and
        // a single commit per pass.
        f.bare.transaction();
        QSqlQuery perfil(f.bare);
        perfil.prepare(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?, ?)"));
        perfil.addBindValue(QStringLiteral("PERFIL"));
        perfil.addBindValue(kSistema);
        perfil.exec();
        // The menu rows carry the new profile's id, so the profile has to be inserted and its id
        // read before the first of them is bound.
        const QVariant id = perfil.lastInsertId();
        QSqlQuery q(f.bare);
        // Prepared once per save and run again for each row; only the bound values change.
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

// A system of 10,000 live top-level items and a profile that grants every third of them to
// two of its three users; the editor open on it.
struct TreeFixture {
    QTemporaryDir dir;
    QString folder;
    int perfil = 0;
    std::unique_ptr<FrmPermisos> window;

    TreeFixture()
    {
        folder = QDir(dir.path()).canonicalPath();
        {
            // The handle and its query stay inside this block, for the removal of the connection
            // just after it.
            QSqlDatabase db = QSqlDatabase::database(
                makeDatabase(folder, QStringLiteral("bench-tree"), kTreeItems));
            QSqlQuery q(db);
            db.transaction();
            q.exec(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('PERFIL', 1)"));
            perfil = q.lastInsertId().toInt();
            // The grant is made inside the database with INSERT ... SELECT. Only "%1" is a place
            // marker for arg; the "% 3" is left alone, as no digit follows its percent sign
            // directly. With ids 1 to 10,000 this would grant 3, 6, 9 and so on up to 9,999, or
            // 3,333 items.
            q.exec(QStringLiteral("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu)"
                                  " SELECT 1, %1, MenuId, Nombre FROM Menu WHERE MenuId % 3 = 0")
                       .arg(perfil));
            for (const char* u : {"ANA", "BRUNO", "CARLA"})
                q.exec(QStringLiteral("INSERT INTO Usuarios (Nombre, Borrado) VALUES ('%1', 0)")
                           .arg(QLatin1String(u)));
            // Leaving BRUNO out gives the editor's user list both users who belong to the profile
            // and one who does not.
            q.exec(QStringLiteral("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId)"
                                  " SELECT 1, %1, UsuarioId FROM Usuarios WHERE Nombre <> 'BRUNO'")
                       .arg(perfil));
            db.commit();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-tree"));
        useDatabase(folder);
        window = std::make_unique<FrmPermisos>();
        // The expected count is 10,001: one root and the 10,000 items. If Load fails, the || stops
        // there and the tree is not touched. Ending here keeps a half-filled editor from being
        // timed as if it were the full one.
        if (!window->Load() || window->Tree->Nodes().Count() != kTreeItems + 1)
            qFatal("the editor did not show the profile");
    }
};

TreeFixture& treeFixture()
{
    static TreeFixture f;
    return f;
}

void BM_ProfileTree_MostrarDatos(benchmark::State& state)
{
    TreeFixture& f = treeFixture();
    useDatabase(f.folder);
    for (auto _ : state) {
        // A click on the chosen profile shows it again.
        f.window->cmbData_Click(1);
        // Reading the count uses the rebuilt tree, so the pass ends with a look at its result.
        benchmark::DoNotOptimize(f.window->Tree->Nodes().Count());
    }
    state.SetItemsProcessed(state.iterations() * kTreeItems);
}

void BM_ProfileTree_GetMenu(benchmark::State& state)
{
    TreeFixture& f = treeFixture();
    useDatabase(f.folder);
    // Built outside the loop, so a pass measures the query and the release of its recordset, not
    // the making of this object.
    ClsSistemas sis;
    for (auto _ : state) {
        ado::Recordset rs = sis.GetMenu(f.perfil, kSistema);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kTreeItems);
}

}  // namespace

// Both saves run exactly kSaves times. Each pass leaves its rows in the file, so with unequal
// counts one side would be writing into a larger database than the other.
BENCHMARK(BM_ProfileSave_PreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(kSaves);
BENCHMARK(BM_ProfileSave_Grabar)->Unit(benchmark::kMillisecond)->Iterations(kSaves);
// The tree pair has no fixed count: each runs until it has gathered at least a second, and the two
// may differ in passes, so it is the time per pass that compares.
BENCHMARK(BM_ProfileTree_GetMenu)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ProfileTree_MostrarDatos)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure would wait on a box; it ends the run instead.
    forms::SetErrorHandler([](const vb::ErrObject& e, const QString& origin, long) {
        std::fprintf(stderr, "%s: %ld %s (%s)\n", qPrintable(origin), e.Number, qPrintable(e.Description),
                     qPrintable(e.Source));
        std::abort();
    });
    // Built after the application and the error handler, because the tree's fixture creates a
    // window, which needs the first, and an error while it loads should reach the second.
    fixture();
    treeFixture();
    // The benchmarks are looked up by name, so these strings must follow any renaming of the
    // functions registered above.
    const int rc =
        bench::RunWithRatios(argc, argv,
                             {{"profile_save", "BM_ProfileSave_Grabar", "BM_ProfileSave_PreparedInserts"},
                              {"profile_tree", "BM_ProfileTree_MostrarDatos", "BM_ProfileTree_GetMenu"}});
    // The window goes while the application still stands.
    treeFixture().window.reset();
    return rc;
}
