// 1,000 pages to PDF: the engine (run with its events, spool, paint through QPdfWriter) beside
// a bare QPdfWriter loop that draws the same strings at the same places, in the same run.
// Peak memory of each is measured in a child process of its own.
//
//   bench_report                 timings, then the peak memory of both, then the ratios
//   bench_report --peak=ours     one export, for the parent's measure (also --peak=bare)

#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// The three figures belong together. The page's 16838 less 720 at the top and bottom and 900 for
// the header leaves 14498; 55 rows of 260 take 14300 and a 56th would need 14560. So 55,000 rows
// fill exactly 1,000 pages, and a change to one figure means checking the others.
constexpr int kPages = 1000;
constexpr int kRowsPerPage = 55;
constexpr int kRowHeight = 260;

// Every field sits 10 below the top of its section and is 240 high, so it ends at 250, inside the
// 260 of a detail row.
report::Control field(const char* name, int left, int width, int align, const char* dataField)
{
    report::Control c;
    c.Kind = report::ControlKind::Field;
    c.Name = QString::fromLatin1(name);
    c.DataField = QString::fromLatin1(dataField);
    c.Left = left;
    c.Top = 10;
    c.Width = width;
    c.Height = 240;
    c.Alignment = align;
    c.Font.Size = 9;
    return c;
}

report::Design design()
{
    report::Design d;
    d.Page = report::PageSetup{11906, 16838, 1080, 1080, 720, 720};
    report::Section& ph = d.AddSection(report::SectionType::PageHeader);
    ph.Height = 900;
    const char* labels[] = {"Distribuidora Núñez S.A.", "30-12345678-9", "Av. Córdoba 1234", "Mayorista"};
    // Captions are stacked 200 apart, at 0, 200, 400 and 600; the last ends at 800, within the
    // header's 900.
    for (int i = 0; i < 4; ++i) {
        report::Control c;
        c.Kind = report::ControlKind::Label;
        c.Name = QStringLiteral("lbl%1").arg(i);
        c.Caption = QString::fromUtf8(labels[i]);
        c.Top = i * 200;
        c.Width = 6000;
        c.Height = 200;
        c.Font.Size = 8;
        ph.Controls().Append(c);
    }
    // No data field: Listado fills it by its name, "Page", for each page header.
    report::Control page = field("Page", 8500, 1200, report::AlignRight, "");
    ph.Controls().Append(page);
    report::Section& det = d.AddSection(report::SectionType::Detail);
    det.Height = kRowHeight;
    det.Controls().Append(field("fldCodigo", 0, 900, report::AlignLeft, "Codigo"));
    det.Controls().Append(field("fldNombre", 1000, 4500, report::AlignLeft, "Nombre"));
    report::Control imp = field("fldImporte", 5600, 2000, report::AlignRight, "Importe");
    imp.OutputFormat = QStringLiteral("##,###,##0.00");
    det.Controls().Append(imp);
    det.Controls().Append(field("fldFecha", 7800, 1900, report::AlignRight, "Fecha"));
    return d;
}

class Listado : public report::Report {
protected:
    // The text is set at BeforePrint, so the number is in place when that page's header is
    // printed.
    void OnSectionEvent(report::Section& s, report::SectionEvent e) override
    {
        if (s.Type() == report::SectionType::PageHeader && e == report::SectionEvent::BeforePrint)
            s.Controls(QStringLiteral("Page")).Text = QString::number(PageNumber());
    }
};

// Built once, on the first call, and shared by every later run in the process.
ado::Recordset& data()
{
    static ado::Recordset rs = [] {
        ado::Recordset r = ado::Recordset::New();
        r.Fields().Append(QStringLiteral("Codigo"), ado::adVarChar, 10);
        r.Fields().Append(QStringLiteral("Nombre"), ado::adVarChar, 60);
        r.Fields().Append(QStringLiteral("Importe"), ado::adDouble);
        r.Fields().Append(QStringLiteral("Fecha"), ado::adVarChar, 10);
        r.Open();
        for (int i = 0; i < kPages * kRowsPerPage; ++i) {
            r.AddNew();
            r.Fields(0).setValue(vb::Variant(QString::number(10000 + i)));
            r.Fields(1).setValue(vb::Variant(QStringLiteral("Cliente número %1 de la zona norte").arg(i)));
            r.Fields(2).setValue(vb::Variant(i * 13.37));
            // The day stays between 1 and 28, which exists in every month, and the month between 1
            // and 12: row 30 gives 03/07/2024.
            r.Fields(3).setValue(vb::Variant(QStringLiteral("%1/%2/2024")
                                                 .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                                                 .arg(i % 12 + 1, 2, 10, QChar(u'0'))));
            r.Update();
        }
        return r;
    }();
    return rs;
}

// The folder is static so that it lasts until the process ends; each run writes over the file of
// the one before.
QString outFile(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// A new report each time, so a pass covers the design, the run, the spooled pages and the export.
// The page count goes back to the caller, which lets a --peak run check that the whole job was
// done.
int oursOnce()
{
    Listado rpt;
    rpt.SetDesign(design());
    rpt.dataControl().Recordset = data();
    rpt.Run();
    report::PdfExport pdf;
    pdf.FileName = outFile("motor.pdf");
    pdf.Export(*rpt.PageCollection());
    return rpt.PageCollection()->Count();
}

// The same strings at the same places, drawn straight on a QPdfWriter.
int bareOnce()
{
    QPdfWriter pdf(outFile("directo.pdf"));
    // Resolution and layout are set before the painter starts and before the width is read. At 72
    // dots per inch A4 is 595 wide, so k is 595 / 11906, about 0.05, and the rest of the drawing
    // can use the design's own units.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    const double k = pdf.width() / 11906.0;
    p.scale(k, k);
    report::FontSpec small;
    small.Size = 8;
    report::FontSpec body;
    body.Size = 9;
    // Fonts come from the engine's MeasureFont, so both sides draw with the same ones and differ
    // only in the work around them.
    const QFont fSmall = report::MeasureFont(small), fBody = report::MeasureFont(body);
    const QFontMetricsF m(fBody);
    const char* labels[] = {"Distribuidora Núñez S.A.", "30-12345678-9", "Av. Córdoba 1234", "Mayorista"};
    int row = 0;
    for (int page = 0; page < kPages; ++page) {
        // The writer starts with a page already open; calling newPage for the first as well would
        // leave a blank sheet in front.
        if (page > 0)
            pdf.newPage();
        p.setFont(fSmall);
        for (int i = 0; i < 4; ++i)
            p.drawText(QPointF(1080, 720 + i * 200 + 150), QString::fromUtf8(labels[i]));
        p.setFont(fBody);
        p.drawText(QPointF(1080 + 9200, 720 + 150), QString::number(page + 1));
        for (int r = 0; r < kRowsPerPage; ++r, ++row) {
            // drawText at a point takes the baseline, not the top, hence the ascent. The third
            // row, r = 2, lands at 720 + 900 + 520 + 10 = 2150 plus the ascent.
            const double y = 720 + 900 + r * kRowHeight + 10 + m.ascent();
            const QString amount = QString::number(row * 13.37, 'f', 2);
            p.drawText(QPointF(1080, y), QString::number(10000 + row));
            p.drawText(QPointF(1080 + 1000, y),
                       QStringLiteral("Cliente número %1 de la zona norte").arg(row));
            // Right-aligned by hand: the amount's column ends at 5600 + 2000 = 7600, and the
            // text's own width is taken off that.
            p.drawText(QPointF(1080 + 7600 - m.horizontalAdvance(amount), y), amount);
            p.drawText(QPointF(1080 + 8700, y), QStringLiteral("01/01/2024"));
        }
    }
    return kPages;
}

void BM_Pdf1000Pages_Engine(benchmark::State& state)
{
    // Builds the 55,000 rows ahead of the loop, or the first pass would be charged for them.
    data();
    for (auto _ : state)
        benchmark::DoNotOptimize(oursOnce());
}

void BM_Pdf1000Pages_BareQPdfWriter(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareOnce());
}

// The fixed count and real time become part of the benchmark's name, so changing either one here
// means changing the keys that main looks up.
BENCHMARK(BM_Pdf1000Pages_Engine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Pdf1000Pages_BareQPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

class Collect : public benchmark::ConsoleReporter {
public:
    // No colours: their escapes would stand before the lines printed after the runs.
    Collect() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> ms;
    // Keeps each run's time under its full name before the usual table is printed. The adjusted
    // time is in the benchmark's own unit, milliseconds for both of these.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // This branch comes before the benchmark library is set up, so the child does one export and
    // nothing else. It prints only the figure, and exits with 1 if the page count is wrong. Any
    // value but "ours" runs the bare loop.
    if (argc == 2 && std::strncmp(argv[1], "--peak=", 7) == 0) {
        const int pages = std::strcmp(argv[1] + 7, "ours") == 0 ? oursOnce() : bareOnce();
        std::printf("%.1f\n", bench::ownPeak());
        return pages == kPages ? 0 : 1;
    }

    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A name that did not run, because a filter left it out for instance, reads as 0 from the map;
    // the ratio is then printed as -1 when it is the bare side that is absent, instead of dividing
    // by zero.
    const double ours = reporter.ms["BM_Pdf1000Pages_Engine/iterations:3/real_time"];
    const double bare = reporter.ms["BM_Pdf1000Pages_BareQPdfWriter/iterations:3/real_time"];
    const double peakOurs = bench::peakOf("ours");
    const double peakBare = bench::peakOf("bare");
    std::printf("time_ms engine %.0f bare_qpdfwriter %.0f\n", ours, bare);
    std::printf("peak_memory_mib engine %.1f bare_qpdfwriter %.1f\n", peakOurs, peakBare);
    std::printf("ratio pdf_1000_pages_peak_memory %.2f\n", peakBare > 0 ? peakOurs / peakBare : -1.0);
    std::printf("ratio pdf_1000_pages %.2f\n", bare > 0 ? ours / bare : -1.0);
    return 0;
}
