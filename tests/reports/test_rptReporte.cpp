/*
 * Checks rptReporte as a whole: its preview toolbar, its page headings, the choice of layout
 * handlers by CodigoDiseno, the way errors collect their origin, and repeated runs on one object.
 * Layout families are registered under a number, and FamiliaGrabadora is a test family that logs
 * its hooks, raises an error in a chosen one, or runs a given action. A family must be registered
 * before Run, which calls its hooks as sections are formatted and printed. The last tests go
 * through Show instead, where the showModal hook receives the preview and clicks its tools.
 */
#include "tests/reports/ReportsFixture.h"
#include "platform/report/Preview.h"
#include "platform/vb/Runtime.h"
#include "reports/frmReportesExportar.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>

#include <set>

using namespace reportstest;
using reporttest::RunTool;
using reporttest::ToolRun;

namespace {

class RptReporteTest : public ReportsFixture {};

// nullptr and "" differ here: nullptr compares with an untouched engine toolbar, while "" demands
// an empty text.
struct ToolRow {
    int pos;
    const char* caption;  // nullptr: the engine's own
    const char* tip;      // nullptr: the engine's own
    bool on;
};

// A row for each of the 25 positions, in order. Positions 2, 22, 23 and 24 are the report's own
// tools; the others come from the engine, some with new texts or switched off.
const ToolRow kToolbar[] = {
    {0, nullptr, "Tabla de contenidos", false},
    {1, nullptr, nullptr, false},
    {2, "&Imprimir", "", true},
    {3, "&Configurar", "Configurar", true},
    {4, nullptr, nullptr, false},
    {5, nullptr, nullptr, false},
    {6, nullptr, nullptr, true},
    {7, nullptr, "Buscar", true},
    {8, nullptr, nullptr, true},
    {9, nullptr, "Una página", true},
    {10, nullptr, "Varias páginas", true},
    {11, nullptr, nullptr, true},
    {12, nullptr, "Zoom -", true},
    {13, nullptr, "Zoom +", true},
    {14, nullptr, nullptr, true},
    {15, nullptr, nullptr, true},
    {16, nullptr, "Página anterior", true},
    {17, nullptr, "Página siguiente", true},
    {18, nullptr, nullptr, true},
    {19, nullptr, nullptr, true},
    {20, "Atrás", "Atrás", true},
    {21, "Adelante", "Adelante", true},
    {22, "", "", true},
    {23, "Guardar", "Guardar reporte", true},
    {24, "Salir", "Salir", true},
};

// Being a helper, a failed ASSERT leaves this function but not the test that called it.
void checkToolbar(rptReporte& rpt)
{
    const report::PreviewToolbar engine;
    report::PreviewToolbar& bar = rpt.Toolbar();
    ASSERT_EQ(bar.Count(), 25);
    for (const ToolRow& row : kToolbar) {
        SCOPED_TRACE(row.pos);
        const report::Tool& t = bar.Tools(row.pos);
        // Past the inserted tool, the engine's tools stand one place up.
        const int own = row.pos < 2 ? row.pos : row.pos - 1;
        // The report's own tools carry no engine action, so the report has to handle their clicks
        // itself.
        const bool ours = row.pos == 2 || row.pos >= 22;
        EXPECT_EQ(t.Caption, row.caption ? QString::fromUtf8(row.caption) : engine.Tools(own).Caption);
        EXPECT_EQ(t.ToolTip, row.tip ? QString::fromUtf8(row.tip) : engine.Tools(own).ToolTip);
        EXPECT_EQ(t.Enabled, row.on);
        if (!ours)
            EXPECT_EQ(t.Action, engine.Tools(own).Action);
        else
            EXPECT_EQ(t.Action, report::ToolAction::None);
    }
    EXPECT_EQ(bar.Tools(22).Type, report::ToolType::Separator);
    // "&Configurar" is the engine's print tool under a new caption: it keeps the Print action,
    // which goes through the print dialog.
    EXPECT_EQ(bar.Tools(3).Action, report::ToolAction::Print);
    EXPECT_EQ(rpt.PreviewText(0), QStringLiteral("Contenido"));
    EXPECT_EQ(rpt.PreviewText(1), QStringLiteral("Ancho de página"));
    EXPECT_EQ(rpt.PreviewText(2), QStringLiteral("Toda la página"));
}

// The hooks called on a one-row run of the fixture under a layout code, as "F<code>.<hook>".
std::set<QString> hooksFor(const QString& codigo, const QString& layout)
{
    QStringList log;
    // The five families share one log, so a hook called on the wrong family shows up in the result
    // and makes the comparison fail.
    for (int c : {1, 4, 11, 12, 13})
        RegisterFamily(c, std::make_shared<FamiliaGrabadora>(QStringLiteral("F%1").arg(c), &log));
    rptReporte rpt;
    rpt.LoadLayout(layout);
    rpt.CodigoDiseno = codigo;
    rpt.DC.Recordset = Rows({"Zona", "Nombre", "Importe"}, {{"Norte", "Uno", "1"}});
    rpt.Run();
    // As a set, the log loses order and repeats; what counts is which hooks ran at least once.
    return std::set<QString>(log.begin(), log.end());
}

}  // namespace

TEST_F(RptReporteTest, ToolbarAtEveryPositionAlsoAfterALoad)
{
    rptReporte rpt;
    // Checked before a layout is loaded and again after, because loading must neither undo the
    // changes nor apply them a second time. A second insertion would raise the count above 25.
    checkToolbar(rpt);
    Preparar(rpt, QStringLiteral("7"));
    checkToolbar(rpt);
}

TEST_F(RptReporteTest, CodeSevenNumbersPagesAndHeadsThemWithTheCompany)
{
    rptReporte rpt;
    Preparar(rpt, QStringLiteral("7"));
    rpt.Run();
    const report::Pages pages = rpt.PageCollection();
    ASSERT_EQ(pages->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        // The first seven words are the five company fields, then "Página" and its number.
        const QStringList words = PageWords(pages->Item(i));
        EXPECT_EQ(words.mid(0, 7),
                  (QStringList{"Distribuidora Núñez S.A.", "30-12345678-9", "IB 901-123456",
                               "Av. Córdoba 1234", "Mayorista", "Página", QString::number(i + 1)}));
    }
    // An empty company field shows nothing; the value is taken as each page starts.
    objSistema->Actividad.clear();
    // The same object runs again. With the activity gone the later words move up one place, so
    // "Página" is now at index 4. The third page is again number 3, so the count starts over with
    // the run.
    rpt.Run();
    EXPECT_FALSE(PageWords(rpt.PageCollection()->Item(0)).contains(QStringLiteral("Mayorista")));
    EXPECT_EQ(PageWords(rpt.PageCollection()->Item(2)).mid(4, 2), (QStringList{"Página", "3"}));
}

TEST_F(RptReporteTest, TheCodeSelectsTheHooksThatAct)
{
    const QString layout = Fixture("7.rpx");
    const std::set<QString> none;
    const std::set<QString> one{"F1.ActiveReport_DataInitialize", "F1.GroupFooter1_BeforePrint"};
    const std::set<QString> four{"F4.Detail_Format", "F4.GroupFooter1_BeforePrint", "F4.ReportFooter_Format"};
    const std::set<QString> eleven{"F11.PageHeader_BeforePrint",   "F11.GroupHeader1_Format",
                                   "F11.GroupHeader1_BeforePrint", "F11.Detail_BeforePrint",
                                   "F11.GroupFooter1_Format",      "F11.GroupFooter1_BeforePrint",
                                   "F11.GroupFooter1_AfterPrint",  "F11.PageFooter_BeforePrint"};
    const std::set<QString> twelveByNumber{"F12.PageHeader_BeforePrint", "F12.GroupHeader1_BeforePrint",
                                           "F12.Detail_BeforePrint", "F12.GroupFooter1_Format",
                                           "F12.PageFooter_BeforePrint"};
    // The full set is the hooks chosen by comparing the code as a number plus those chosen by
    // comparing it as text. For 12 the text tests add two hooks and for 13 they add one.
    std::set<QString> twelve = twelveByNumber;
    twelve.insert({"F12.GroupFooter1_BeforePrint", "F12.GroupFooter1_AfterPrint"});
    const std::set<QString> thirteenByNumber{"F13.Detail_Format", "F13.Detail_BeforePrint",
                                             "F13.PageFooter_BeforePrint"};
    std::set<QString> thirteen = thirteenByNumber;
    thirteen.insert("F13.GroupFooter1_BeforePrint");

    // A code that a family's number tests take is that family in its text tests too: blanks
    // and leading zeros change nothing. Layout 1 has text tests only.
    const std::pair<const char*, const std::set<QString>*> cases[] = {
        {"7", &none},       {"1", &one},       {"1 ", &one},       {"01", &none},
        {"4", &four},       {" 4", &four},     {"04", &four},      {"11", &eleven},
        {"11 ", &eleven},   {"011", &eleven},  {"12", &twelve},    {"012", &twelve},
        {" 012 ", &twelve}, {"13", &thirteen}, {"013", &thirteen}, {"13.0", &thirteen},
    };
    // "01" shows the difference: its number is 1, but its text is not "1", and layout 1 compares
    // text alone, so no hook runs. "1 " still matches because the blank is ignored. "13.0" counts
    // as 13 in both kinds of test.
    for (const auto& [codigo, want] : cases) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(hooksFor(QString::fromLatin1(codigo), layout), *want);
    }
}

TEST_F(RptReporteTest, ACodeThatIsNoNumberFailsOnItsFirstPage)
{
    rptReporte rpt;
    Preparar(rpt, QStringLiteral("A1"));
    bool shown = false;
    // Show runs the report before it opens the preview, so this hook must not be reached when the
    // run fails.
    forms::seams().showModal = [&](QDialog*) {
        shown = true;
        return 0;
    };
    try {
        rpt.Show();
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, vb::ErrNumber::TypeMismatch);
        // A handler that passes an error on appends " | " and its own name to the source. The end
        // of the text therefore tells which handler let it through.
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | RptReporte.PageHeader_BeforePrint")))
            << e.Source.toStdString();
    }
    EXPECT_FALSE(shown);
}

// The two exceptions are Detail_Format and PageFooter_BeforePrint, where the source stays "F".
TEST_F(RptReporteTest, HandlersAddTheirOriginExceptTwo)
{
    struct Case {
        const char* codigo;
        const char* hook;
        long numero;
        const char* source;
    };
    // Error number 1 also passes unchanged through the two GroupFooter1 handlers tried with it,
    // where 5 or 6 gets the handler's name added.
    const Case cases[] = {
        {"4", "GroupFooter1_BeforePrint", 5, "F | RptReporte.GroupFooter1_BeforePrint"},
        {"4", "GroupFooter1_BeforePrint", 1, "F"},
        {"4", "Detail_Format", 5, "F"},
        {"13", "PageFooter_BeforePrint", 5, "F"},
        {"13", "Detail_BeforePrint", 5, "F | RptReporte.Detail_BeforePrint"},
        {"1", "ActiveReport_DataInitialize", 5, "F | RptReporte.ActiveReport_DataInitialize"},
        {"4", "ReportFooter_Format", 5, "F | RptReporte.ReportFooter_Format"},
        {"11", "GroupHeader1_Format", 5, "F | RptReporte.GroupHeader1_Format"},
        {"12", "GroupHeader1_BeforePrint", 5, "F | RptReporte.GroupHeader1_BeforePrint"},
        {"12", "GroupFooter1_Format", 5, "F | RptReporte.GroupFooter1_Format"},
        {"12", "GroupFooter1_AfterPrint", 1, "F"},
        {"12", "GroupFooter1_AfterPrint", 6, "F | RptReporte.GroupFooter1_AfterPrint"},
        {"11", "PageHeader_BeforePrint", 5, "F | RptReporte.PageHeader_BeforePrint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.hook);
        // No log is needed, so the family gets nullptr for it. It raises numero when the hook
        // named in fallaEn is called.
        auto f = std::make_shared<FamiliaGrabadora>(QStringLiteral("F"), nullptr);
        f->fallaEn = QString::fromLatin1(c.hook);
        f->numero = c.numero;
        RegisterFamily(QString::fromLatin1(c.codigo).toInt(), f);
        rptReporte rpt;
        Preparar(rpt, QString::fromLatin1(c.codigo));
        try {
            rpt.Run();
            ADD_FAILURE();
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, c.numero);
            EXPECT_EQ(e.Source, QString::fromLatin1(c.source));
            EXPECT_EQ(e.Description, QStringLiteral("falla de la familia"));
        }
        // Clears the registry so that the next case meets its own family alone.
        RemoveFamilies();
    }
    // A layout without the company labels fails in the page header.
    rptReporte rpt;
    // This design has a page header without labels. The Format event comes before BeforePrint, so
    // the missing label is met before the code is read.
    rpt.SetDesign(reporttest::Layout(QStringLiteral("<PageHeader Height=\"300\"/>")));
    try {
        rpt.Run();
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 9);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"lblEmpresa\"")));
        // The error was raised without a source, so the text starts with the separator.
        EXPECT_EQ(e.Source, QStringLiteral(" | RptReporte.PageHeader_Format"));
    }
}

TEST_F(RptReporteTest, EachRunStartsAsANewInstance)
{
    // A family that sums in its state and adds a field at the start of the run.
    auto f = std::make_shared<FamiliaGrabadora>(QStringLiteral("F"), nullptr);
    // Gets one entry per run: whether the private state was back at its starting values when the
    // run began.
    QList<bool> fresh;
    f->accion = [&](rptReporte& r, const QString& hook) {
        rptReporte::EstadoPrivado& e = FamiliaGrabadora::Estado(r);
        if (hook == u"ActiveReport_DataInitialize") {
            fresh << (e.AcumSaldo == vb::Currency{} && !e.DetalleIniciado && e.UltimoCliente == 0 &&
                      e.PaginaCliente == 0 && !e.RsVencimientos);
            // A control added while running must vanish before the next run. If it stayed, the
            // second run would add another, and the text would appear twice in each footer.
            report::Control& c = r.Sections(QStringLiteral("GroupFooter1")).Controls().Add();
            c.Text = QStringLiteral("EN LETRAS");
            c.Top = 60;
            c.Width = 3000;
            c.Height = 240;
        } else if (hook == u"GroupFooter1_BeforePrint") {
            // These values are left behind on purpose, so that the check at the start of the
            // second run has something to find if the state is not reset.
            e.AcumSaldo = vb::Currency::fromDouble(e.AcumSaldo.toDouble() + 1);
            e.DetalleIniciado = true;
            e.PaginaCliente = 7;
            r.Sections(QStringLiteral("GroupFooter1")).Controls(QStringLiteral("lblTotal")).Caption =
                vb::Format(vb::Variant(e.AcumSaldo), "0.00");
        }
    };
    RegisterFamily(1, f);
    rptReporte rpt;
    Preparar(rpt, QStringLiteral("1"));
    rpt.Run();
    // Held across the second run, which must leave these pages intact for the comparison below.
    const report::Pages preview = rpt.PageCollection();
    rpt.Run();  // as the export dialog does
    const report::Pages exported = rpt.PageCollection();
    EXPECT_EQ(fresh, (QList<bool>{true, true}));
    ASSERT_EQ(preview->Count(), exported->Count());
    for (int i = 0; i < preview->Count(); ++i)
        EXPECT_EQ(reporttest::PageTexts(preview->Item(i)), reporttest::PageTexts(exported->Item(i)));
    QStringList words;
    for (int i = 0; i < exported->Count(); ++i)
        words += PageWords(exported->Item(i));
    // There are two group footers, each with the text once. The sum goes 1.00, 2.00 within a run;
    // had it carried over from the first run, the second would go on with 3.00.
    EXPECT_EQ(words.count(QStringLiteral("EN LETRAS")), 2);
    EXPECT_TRUE(words.contains(QStringLiteral("2.00")));
    EXPECT_FALSE(words.contains(QStringLiteral("3.00")));
}

TEST_F(RptReporteTest, PreviewToolsOfTheSystem)
{
    const QString out = TmpPath(QStringLiteral("impreso.pdf"));
    // Prints into a PDF file, so that the number of pages can be counted afterwards without a real
    // printer.
    report::printSeams().printer = [&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(out);
        return p;
    };
    int printDialogs = 0;
    // Answers as a cancelled print dialog. The "&Configurar" click is therefore counted here but
    // prints nothing.
    report::printSeams().printDialog = [&](QPrinter&) {
        ++printDialogs;
        return false;
    };
    rptReporte rpt;
    Preparar(rpt, QStringLiteral("7"));
    rpt.Printer.Copies = 2;
    QStringList dialogs;
    bool stillOpen = false;
    forms::seams().showModal = [&](QDialog* d) -> int {
        // The preview and the export dialog both arrive through this hook. The second call comes
        // from inside the first, when the click on "Guardar" opens the export dialog over the
        // preview.
        if (auto* exp = qobject_cast<frmReportesExportar*>(d)) {
            dialogs << exp->windowTitle();
            return QDialog::Rejected;
        }
        auto* p = qobject_cast<report::Preview*>(d);
        EXPECT_NE(p, nullptr);
        p->ClickTool(2);   // "&Imprimir": at once, with the copies
        p->ClickTool(3);   // "&Configurar": the engine's print through the dialog
        p->ClickTool(23);  // "Guardar"
        // Read before "Salir" is clicked: saving must leave the preview open, and leaving must
        // close it.
        stillOpen = !p->Closed();
        p->ClickTool(24);  // "Salir"
        EXPECT_TRUE(p->Closed());
        return 0;
    };
    rpt.Show();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Exportar Reporte")});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(printDialogs, 1);
    // Needs the pdfinfo program on the machine running the tests.
    const ToolRun info = RunTool(QStringLiteral("pdfinfo"), {out});
    ASSERT_EQ(info.exitCode, 0);
    // Three pages in two copies make 6. The word boundary keeps a number such as 60 from matching.
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\b"))))
        << info.out.toStdString();
    EXPECT_TRUE(cajas.isEmpty());
}

TEST_F(RptReporteTest, AToolbarErrorIsShownAndThePreviewStays)
{
    // The output folder does not exist, so the printer cannot start its document and printing
    // fails.
    report::printSeams().printer = [&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QStringLiteral("/no/existe/impreso.pdf"));
        return p;
    };
    rptReporte rpt;
    Preparar(rpt, QStringLiteral("7"));
    forms::seams().showModal = [&](QDialog* d) -> int {
        auto* p = qobject_cast<report::Preview*>(d);
        p->ClickTool(2);
        // The click itself does not throw: the toolbar handler shows the error in a message box
        // and the preview goes on.
        EXPECT_FALSE(p->Closed());
        return 0;
    };
    rpt.Show();
    ASSERT_EQ(cajas.size(), 1);
    // 482 is Visual Basic's printer error.
    EXPECT_TRUE(cajas[0].contains(QStringLiteral("482")));
    EXPECT_TRUE(cajas[0].contains(QStringLiteral(" | RptReporte.ActiveReport_ToolbarClick")));
}

TEST_F(RptReporteTest, ThePreviewShowsTheFixtureWithItsToolbar)
{
    rptReporte rpt;
    Preparar(rpt, QStringLiteral("7"));
    QImage shot;
    QStringList shown;
    forms::seams().showModal = [&](QDialog* d) -> int {
        auto* p = qobject_cast<report::Preview*>(d);
        p->resize(1000, 760);
        // Unlike in the other tests the preview is really shown, since its widgets must be laid
        // out and painted for the picture. The pending events are handled before FitWidth, so that
        // the view already has its size.
        p->show();
        QCoreApplication::processEvents();
        p->View()->FitWidth();
        // Positions without a widget are skipped. The number goes in front of the tip so that a
        // tool in the wrong place is noticed.
        for (int i = 0; i < 25; ++i)
            if (QWidget* w = p->ToolWidget(i))
                shown << QStringLiteral("%1:%2").arg(i).arg(w->toolTip());
        shot = p->grab().toImage();
        return 0;
    };
    rpt.Show();
    // Tools switched off are not offered; the system's three close the bar.
    EXPECT_FALSE(shown.join(u',').contains(QStringLiteral("Tabla de contenidos")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("24:Salir")));
    EXPECT_TRUE(shown.contains(QStringLiteral("23:Guardar reporte")));
    EXPECT_TRUE(shown.contains(QStringLiteral("3:Configurar")));
    ASSERT_FALSE(shot.isNull());
    // The page is drawn: dark text on the white page below the toolbar.
    int dark = 0;
    // Starting an eighth of the way down leaves out the toolbar, about 95 rows of 760. Steps of 2
    // in both directions look at one pixel in four, which is enough to tell text from a blank
    // page.
    for (int y = shot.height() / 8; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qGray(shot.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 200);
    // Setting this variable to a file path keeps the picture for a look by eye; unset or empty,
    // nothing is saved.
    const QString dest = qEnvironmentVariable("SEG_PREVIEW_SHOT");
    if (!dest.isEmpty())
        shot.save(dest);
}
