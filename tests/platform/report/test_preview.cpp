/*
 * These tests drive the report preview, its toolbar and printing against a real report of 40
 * one-row pages. The fixture clears the dialog and print seams, runs the report and hands its
 * pages to the previews that the tests build. Tools are then triggered by position, through
 * ClickTool or real mouse clicks, and the results are read from the page view, the zoom box and
 * the clicks the report recorded. Lambdas placed in the seams answer in place of modal windows, so
 * no test waits for a user. Page numbers count from 0 throughout.
 */
#include "tests/platform/report/ReportTestSupport.h"
#include "platform/forms/Forms.h"
#include "platform/report/Preview.h"
#include "platform/report/Print.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace reporttest;
using report::ToolAction;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        forms::ResetSeams();
        report::ResetPrintSeams();
        // The detail is tall enough that each row fills a page. The tests count on this: 40 rows
        // make 40 pages, and "fila 12" stands on page 11.
        rpt.SetDesign(Layout(QStringLiteral(
            "<Detail Height=\"4800\"><Field Name=\"fldN\" DataField=\"N\" Width=\"2000\" Height=\"240\"/></Detail>")));
        std::vector<QStringList> rows;
        for (int i = 1; i <= 40; ++i)
            rows.push_back({QStringLiteral("fila %1").arg(i)});
        // The recordset has to be in place before Run, which builds the pages from it.
        rpt.dataControl().Recordset = Rows({"N"}, rows);
        rpt.Run();
    }
    void TearDown() override
    {
        // Tests leave lambdas in the seams that capture their local variables by reference;
        // clearing them here keeps a later call from reaching variables that are gone.
        forms::ResetSeams();
        report::ResetPrintSeams();
    }

    class ClickReport : public RecordingReport {
    public:
        QStringList clicks;
        std::function<void(report::Tool&)> onClick;

    protected:
        void ToolbarClick(report::Tool& t) override
        {
            // The caption is recorded before onClick runs, so a click still counts when the
            // callback raises an error.
            clicks << t.Caption;
            // Calling an empty std::function throws, and most tests set no callback.
            if (onClick)
                onClick(t);
        }
    };
    ClickReport rpt;
};

}  // namespace

TEST_F(PreviewTest, TheEnginesTwentyOneTools)
{
    report::PreviewToolbar bar;
    // The 14 actions and 7 separators checked below cover all positions from 0 to 20, so moving
    // any tool breaks this test.
    ASSERT_EQ(bar.Count(), 21);
    const std::pair<int, ToolAction> actions[] = {{0, ToolAction::Contents},   {2, ToolAction::Print},
                                                  {3, ToolAction::Copy},       {6, ToolAction::Find},
                                                  {8, ToolAction::SinglePage}, {9, ToolAction::MultiplePages},
                                                  {11, ToolAction::ZoomOut},   {12, ToolAction::ZoomIn},
                                                  {13, ToolAction::ZoomBox},   {15, ToolAction::PreviousPage},
                                                  {16, ToolAction::NextPage},  {17, ToolAction::PageBox},
                                                  {19, ToolAction::Back},      {20, ToolAction::Forward}};
    for (const auto& [pos, action] : actions)
        EXPECT_EQ(bar.Tools(pos).Action, action) << pos;
    for (int pos : {1, 4, 5, 7, 10, 14, 18})
        EXPECT_EQ(bar.Tools(pos).Type, report::ToolType::Separator) << pos;
    // Inserting at 2 pushes Print from 2 to 3; the new tool carries no built-in action.
    bar.Insert(2, QStringLiteral("&Imprimir"));
    EXPECT_EQ(bar.Tools(3).Action, ToolAction::Print);
    EXPECT_EQ(bar.Tools(2).Action, ToolAction::None);
    EXPECT_EQ(bar.Add(QStringLiteral("Salir")).Caption, QStringLiteral("Salir"));
    // 21 tools plus one inserted and one added make 23, so the last valid position is 22 and 23 is
    // the first to raise.
    EXPECT_EQ(bar.Count(), 23);
    EXPECT_THROW(bar.Tools(23), vb::ErrObject);
}

TEST_F(PreviewTest, PaintsOnlyThePagesInSight)
{
    report::Preview p(rpt, rpt.PageCollection());
    p.resize(900, 700);
    p.show();
    report::PageView* view = p.View();
    // grab() paints the widget at once, without the event loop, so LastPainted can be read on the
    // next line.
    view->grab();
    EXPECT_EQ(view->LastPainted().value(0), 0);
    EXPECT_LE(view->LastPainted().size(), 2);
    view->ShowPage(30);
    view->grab();
    EXPECT_TRUE(view->LastPainted().contains(30));
    EXPECT_LE(view->LastPainted().size(), 2);
    EXPECT_EQ(view->CurrentPage(), 30);
    view->SetColumns(2);
    view->FitPage();
    view->grab();
    // With two columns, pages pair up as 0-1, 2-3 and so on; 30 is even, so it opens its row and
    // is painted first. Four pages at most means two rows in sight.
    EXPECT_EQ(view->LastPainted().first(), 30);
    EXPECT_LE(view->LastPainted().size(), 4);
}

TEST_F(PreviewTest, ToolsActAndTheReportHearsThem)
{
    // The tool is disabled on the report's own toolbar before the preview is built from it.
    rpt.Toolbar().Tools(3).Enabled = false;  // switched off: neither shown nor run
    report::Preview p(rpt, rpt.PageCollection());
    p.resize(900, 700);
    report::PageView* view = p.View();
    EXPECT_EQ(p.ToolWidget(3), nullptr);
    EXPECT_EQ(p.ToolWidget(1), nullptr);  // a separator
    ASSERT_NE(p.ToolWidget(16), nullptr);
    EXPECT_EQ(p.ToolWidget(16)->toolTip(), QStringLiteral("Siguiente"));
    p.ClickTool(3);
    EXPECT_TRUE(rpt.clicks.isEmpty());

    // The page goes 0, 1, 2 with Next and to 1 with Previous. Back then returns to 2, the page
    // seen before, and Forward to 1 again.
    p.ClickTool(16);
    p.ClickTool(16);
    EXPECT_EQ(view->CurrentPage(), 2);
    p.ClickTool(15);
    EXPECT_EQ(view->CurrentPage(), 1);
    p.ClickTool(19);  // back
    EXPECT_EQ(view->CurrentPage(), 2);
    p.ClickTool(20);  // forward
    EXPECT_EQ(view->CurrentPage(), 1);
    const double zoom = view->Zoom();
    p.ClickTool(12);
    EXPECT_GT(view->Zoom(), zoom);
    // Two steps out after one step in end one step below the starting zoom.
    p.ClickTool(11);
    p.ClickTool(11);
    EXPECT_LT(view->Zoom(), zoom);
    // Next twice, Previous, Back, Forward, one zoom in and two out make 8; the click on the
    // disabled tool 3 left no entry.
    EXPECT_EQ(rpt.clicks.size(), 8);

    // The capitals differ from the row's "fila 12" on purpose: the search must ignore case. Row 12
    // is page 11 counting from 0.
    forms::seams().inputBox = [](const QString&, const QString&, const QString&) {
        return QStringLiteral("FILA 12");
    };
    p.ClickTool(6);
    EXPECT_EQ(view->CurrentPage(), 11);
    QStringList boxes;
    forms::seams().inputBox = [](const QString&, const QString&, const QString&) {
        return QStringLiteral("no está");
    };
    forms::seams().msgBox = [&](const QString& text, int, const QString&) {
        boxes << text;
        return 1;
    };
    p.ClickTool(6);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("No se encontró el texto.")});

    // The zoom list offers the preview's texts first.
    rpt.SetPreviewText(1, QStringLiteral("Ancho"));
    // A new preview is built after the text is set, and its list is the one examined.
    report::Preview q(rpt, rpt.PageCollection());
    ASSERT_NE(q.ZoomBox(), nullptr);
    EXPECT_EQ(q.ZoomBox()->itemText(0), QStringLiteral("Ancho"));

    // A report's error is shown by the preview, which stays.
    rpt.onClick = [](report::Tool&) { vb::Raise(5, QStringLiteral("x"), QStringLiteral("falla")); };
    // The msgBox seam set above is still in force; emptying the list leaves just the box raised by
    // the error.
    boxes.clear();
    p.ClickTool(16);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(p.Closed());
}

// The zoom box shows the zoom in force, after "+" and "-" too: the list's entry when it has
// one, else one of its own among the percentages; a fit keeps its own entry.
TEST_F(PreviewTest, TheZoomBoxShowsTheZoomInForce)
{
    report::Preview p(rpt, rpt.PageCollection());
    p.resize(900, 700);
    p.show();
    QComboBox* caja = p.ZoomBox();
    ASSERT_NE(caja, nullptr);
    // Clicks go through the actual tool widgets here, not through ClickTool, so the wiring of the
    // buttons is tested too.
    auto clic = [&](int herramienta) { QTest::mouseClick(p.ToolWidget(herramienta), Qt::LeftButton); };
    EXPECT_EQ(caja->currentText(), QStringLiteral("100%"));
    clic(12);  // +
    EXPECT_DOUBLE_EQ(p.View()->Zoom(), 1.25);
    EXPECT_EQ(caja->currentText(), QStringLiteral("125%"));
    clic(12);
    // Each step multiplies or divides by 1.25: 1.25 x 1.25 = 1.5625, shown as 156%. Two steps down
    // give 100% and a third 80%.
    EXPECT_EQ(caja->currentText(), QStringLiteral("156%"));
    clic(11);  // -
    clic(11);
    EXPECT_EQ(caja->currentText(), QStringLiteral("100%"));
    clic(11);
    EXPECT_EQ(caja->currentText(), QStringLiteral("80%"));
    // One entry of its own at a time, in its place: 50, 75, 80, 100 ...
    QStringList textos;
    for (int i = 0; i < caja->count(); ++i)
        textos << caja->itemText(i);
    // The first two entries are not percentages and are skipped. Neither 125% nor 156% remains
    // from the earlier steps.
    EXPECT_EQ(textos.mid(2), (QStringList{"50%", "75%", "80%", "100%", "150%", "200%"}));
    // Chosen from the list, the own entry goes.
    caja->setFocus();
    caja->setCurrentIndex(6);
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the test emits it. Index 6 is 150% while the 80% entry is still in the list.
    emit caja->activated(6);
    EXPECT_DOUBLE_EQ(p.View()->Zoom(), 1.5);
    EXPECT_EQ(caja->currentText(), QStringLiteral("150%"));
    EXPECT_EQ(caja->count(), 7);
    // A fit shows the fit; the next step shows the zoom it makes.
    caja->setCurrentIndex(0);
    emit caja->activated(0);
    EXPECT_EQ(caja->currentIndex(), 0);
    // The fitted zoom depends on the window and page sizes, so the expected text is worked out
    // from it and not written as a constant.
    const double ancho = p.View()->Zoom();
    clic(12);
    EXPECT_EQ(caja->currentText(), QStringLiteral("%1%").arg(std::lround(ancho * 1.25 * 100)));
}

TEST_F(PreviewTest, PrintsAtOnceWithCopiesOrThroughTheDialog)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("impreso.pdf"));
    PrintToPdf(out);
    int dialogs = 0;
    report::printSeams().printDialog = [&](QPrinter& p) {
        ++dialogs;
        EXPECT_EQ(p.copyCount(), 3);
        // Returning false stands for a cancelled dialog: PrintReport must then return false and
        // write nothing.
        return false;
    };
    rpt.Printer.Copies = 3;
    EXPECT_FALSE(rpt.PrintReport(true));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(out));

    EXPECT_TRUE(rpt.PrintReport(false));
    const ToolRun info = RunTool(QStringLiteral("pdfinfo"), {out});
    ASSERT_EQ(info.exitCode, 0);
    // 40 pages times 3 copies make 120; the word boundary keeps 1200 from matching.
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+120\\b"))))
        << info.out.toStdString();
}

TEST_F(PreviewTest, ShowRunsTheReportAndUnloadCloses)
{
    int shown = 0;
    // The seam runs inside Show, in place of the modal loop, so this is the moment when the
    // preview exists and can be unloaded.
    forms::seams().showModal = [&](QDialog* d) {
        auto* p = qobject_cast<report::Preview*>(d);
        EXPECT_NE(p, nullptr);
        ++shown;
        EXPECT_EQ(rpt.CurrentPreview(), p);
        rpt.Unload();
        EXPECT_TRUE(p->Closed());
        return 0;
    };
    // SetUp has already run the report once, so only the difference counts.
    const int before = rpt.starts;
    rpt.Show();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rpt.starts, before + 1);
    // Once Show returns, the report must no longer point to the preview.
    EXPECT_EQ(rpt.CurrentPreview(), nullptr);
}
