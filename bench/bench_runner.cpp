// A 100,000-account chart previewed as report 60 through the runner, with the page count
// shown, beside a bare loop in the same run that lays the same recordset out into pages of
// positioned texts and spools them to a file. Times are from a loaded recordset: to the first
// page laid out, to the preview opening and to the request's end. Peak memory of the request
// is measured in a child process beside a child that only loads the recordset.
//
//   bench_runner                          timings, peak memory, then the ratios
//   bench_runner --peak=ours <folder>     one request, for the parent's measure
//   bench_runner --peak=recordset <folder>

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/report/Preview.h"
#include "platform/vb/Runtime.h"
#include "reports/ImpresionPlanCuentas.h"
#include "reports/ReportProgress.h"
#include "reports/clsReportServer.h"
#include "reports/rptReporte.h"

#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kRows = 100000;
constexpr int kRowsPerPage = 52;  // what 60.rpx fits on an A4 page

// A main database with the chart and the catalogue's row 60, and a program folder with RPT/.
void buildFolder(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/bin/RPT"));
    QFile::copy(QStringLiteral(SEG_SOURCE_DIR "/rpt/60.rpx"), folder + QStringLiteral("/bin/RPT/60.rpx"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("armado"));
        db.setDatabaseName(folder + QStringLiteral("/principal.db"));
        db.open();
        QString error;
        if (!db::applySqliteSchema(db, db::Database::Main, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral(
            "INSERT INTO Reportes (ReporteId, Nombre, Archivo) VALUES (60, 'Plan de Cuentas', '60')"));
        q.prepare(
            QStringLiteral("INSERT INTO PlanCuentas (codigo, Nombre, Imputa, TrabajaCon, Colectiva, Tip_Cta, "
                           "Cosecha) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            q.addBindValue(QString::number(1000000 + i));
            q.addBindValue(QStringLiteral("Cuenta número %1 del plan").arg(i));
            q.addBindValue(i % 2);
            q.addBindValue(i % 3 ? QVariant(QStringLiteral("Pesos"))
                                 : QVariant(QMetaType(QMetaType::QString)));
            q.addBindValue(i % 7 == 0);
            q.addBindValue(i % 5 + 1);
            q.addBindValue(i % 4 == 0);
            if (!q.exec())
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("armado"));
}

void useFolder(const QString& folder)
{
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, QStringLiteral("seguridad"), QString(),
                                                               QStringLiteral("principal"));
    os::SetProgramFolderForTests(folder + QStringLiteral("/bin"));
    if (!objSistema)
        objSistema = new clsSistema;
    objSistema->Empresa = QStringLiteral("Distribuidora Núñez S.A.");
    objSistema->cuit = QStringLiteral("30-12345678-9");
}

const QString& folder()
{
    // dir is declared before path, so it exists when the build runs. It is static because the
    // child processes open the same folder later on; it is deleted when the parent ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        buildFolder(dir.path());
        return dir.path();
    }();
    return path;
}

// Loaded on the first call and then shared by both benchmarks, so their times start from rows
// already in memory. main times that first call by itself as the load.
ado::Recordset& chart()
{
    static ado::Recordset rs = [] {
        useFolder(folder());
        return basConexiones::GetRs(reports::SqlImpresionPlanCuentas());
    }();
    return rs;
}

// Notes the moment the page count first shows.
class FirstShow : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    double ms = -1;
    // Installed on the application, it sees the events of every object. The check on ms keeps only
    // the first Show of the window with this object name, and returning false lets each event go
    // on to its receiver.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (ms < 0 && e->type() == QEvent::Show && o->objectName() == u"ProgresoReporte")
            ms = clock->nsecsElapsed() / 1e6;
        return false;
    }
};

// A preview that opened before its run ended stays open, its events running, until the
// run behind it has laid out every page.
void keepOpenToTheEnd()
{
    while (clsReportServer::ReporteActual()->Running())
        QCoreApplication::processEvents();
}

struct Times {
    // -1 marks a moment that was not reached, and the ratios in main turn such a baseline into -1.
    double firstPage = -1, preview = -1, total = -1;
    int pages = 0;
};

Times oursOnce()
{
    ado::Recordset& rs = chart();
    ReportProgress::DelayMs() = 0;
    Times t;
    QElapsedTimer clock;
    FirstShow first;
    first.clock = &clock;
    qApp->installEventFilter(&first);
    forms::seams().showModal = [&](QDialog* d) {
        if (qobject_cast<report::Preview*>(d)) {
            t.preview = clock.nsecsElapsed() / 1e6;
            keepOpenToTheEnd();
            t.pages = clsReportServer::ReporteActual()->PageCollection()->Count();
        }
        return 0;
    };
    clock.start();
    {
        clsReportServer servidor;
        servidor.ShowReportRS(60, rs, true);
    }
    t.total = clock.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&first);
    t.firstPage = first.ms;
    return t;
}

// The same rows laid out by hand: six texts a row in the layout's columns, a page of them
// spooled to a file every 52 rows; the first page read back to show.
Times bareOnce()
{
    ado::Recordset& rs = chart();
    Times t;
    QElapsedTimer clock;
    clock.start();
    const int lefts[] = {0, 4750, 5900, 6700, 8200, 9000};
    const int widths[] = {4700, 1100, 750, 1450, 800, 746};
    QTemporaryFile spool;
    spool.open();
    QDataStream out(&spool);
    QVector<QPair<QRect, QString>> page;
    auto siNo = [](const vb::Variant& v) {
        return v.isNull() ? QString() : v.toBool() ? QString::fromUtf8("Sí") : QStringLiteral("No");
    };
    auto flush = [&] {
        out << page;
        page.clear();
        if (++t.pages == 1)
            t.firstPage = clock.nsecsElapsed() / 1e6;
    };
    int row = 0;
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext(), ++row) {
        const QString texts[] = {vb::CStr(rs("Cod").Value()),
                                 vb::CStr(rs("Tipo").Value()),
                                 siNo(rs("Imputa").Value()),
                                 rs("TrabajaCon").Value().isNull() ? QString()
                                                                   : vb::CStr(rs("TrabajaCon").Value()),
                                 siNo(rs("Colectiva").Value()),
                                 siNo(rs("Cosecha").Value())};
        const int top = 1860 + (row % kRowsPerPage) * 250;
        for (int c = 0; c < 6; ++c)
            page.append({QRect(lefts[c], top, widths[c], 230), texts[c]});
        if (row % kRowsPerPage == kRowsPerPage - 1)
            flush();
    }
    if (!page.isEmpty())
        flush();
    spool.seek(0);
    QDataStream in(&spool);
    QVector<QPair<QRect, QString>> first;
    in >> first;
    t.preview = clock.nsecsElapsed() / 1e6;
    t.total = t.preview;
    return t;
}

// Each iteration overwrites its entry, so the figures main prints are those of the last of the
// three iterations and not their mean.
std::map<std::string, Times> g_times;

void BM_Chart100k_Runner(benchmark::State& state)
{
    chart();
    for (auto _ : state)
        g_times["ours"] = oursOnce();
    state.counters["pages"] = g_times["ours"].pages;
}

void BM_Chart100k_BareLoop(benchmark::State& state)
{
    chart();
    for (auto _ : state)
        g_times["bare"] = bareOnce();
    state.counters["pages"] = g_times["bare"].pages;
}

BENCHMARK(BM_Chart100k_Runner)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Chart100k_BareLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strncmp(argv[1], "--peak=", 7) == 0) {
        useFolder(QString::fromLocal8Bit(argv[2]));
        ado::Recordset rs = basConexiones::GetRs(reports::SqlImpresionPlanCuentas());
        if (std::strcmp(argv[1] + 7, "ours") == 0) {
            forms::seams().showModal = [](QDialog*) {
                keepOpenToTheEnd();
                return 0;
            };
            ReportProgress::DelayMs() = 0;
            clsReportServer servidor;
            servidor.ShowReportRS(60, rs, true);
        }
        std::printf("%.1f\n", bench::ownPeak());
        return rs.RecordCount() == kRows ? 0 : 1;
    }

    benchmark::Initialize(&argc, argv);
    folder();
    QElapsedTimer load;
    load.start();
    chart();
    const double loadMs = load.nsecsElapsed() / 1e6;
    benchmark::RunSpecifiedBenchmarks();
    const Times ours = g_times["ours"], bare = g_times["bare"];
    const double peakOurs = bench::peakOf("ours", folder().toStdString());
    const double peakRs = bench::peakOf("recordset", folder().toStdString());
    std::printf("pages engine %d bare %d\n", ours.pages, bare.pages);
    std::printf("load_ms recordset %.0f\n", loadMs);
    std::printf("first_page_ms runner %.0f bare %.1f\n", ours.firstPage, bare.firstPage);
    std::printf("preview_open_ms runner %.0f bare %.0f\n", ours.preview, bare.preview);
    std::printf("total_ms runner %.0f bare %.0f\n", ours.total, bare.total);
    std::printf("peak_memory_mib runner %.1f recordset_alone %.1f\n", peakOurs, peakRs);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : -1.0; };
    std::printf("ratio chart_100000_first_page %.2f\n", ratio(ours.firstPage, bare.firstPage));
    std::printf("ratio chart_100000_preview_open %.2f\n", ratio(ours.preview, bare.preview));
    std::printf("ratio chart_100000_total %.2f\n", ratio(ours.total, bare.total));
    std::printf("ratio chart_100000_peak_memory_vs_recordset %.2f\n", ratio(peakOurs, peakRs));
    return 0;
}
