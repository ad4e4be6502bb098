// A long run's preview: open on the first pages while the rest are laid out, with the events
// of a plain run; closed early it stops the run; a print or another run waits for the end.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/Errors.h"
#include "platform/forms/Forms.h"
#include "platform/report/Preview.h"
#include "platform/report/Print.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace reporttest;

namespace {

// Also the page count of a finished run, as a Detail of 4500 takes a page to itself; the tests
// compare page counts with it directly.
constexpr int kRows = 300;

// Two reports with the same design, rows and handler: plain runs to its end in SetUp and gives the
// reference log and pages, while rpt is left for the test to start.
class EarlyPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        forms::ResetSeams();
        report::ResetPrintSeams();
        for (RecordingReport* r : {&rpt, &plain}) {
            // A page a row, numbered in its header.
            r->SetDesign(Layout(QStringLiteral(
                "<PageHeader Height=\"300\"><Field Name=\"Page\" Width=\"900\" Height=\"240\"/></PageHeader>"
                "<Detail Height=\"4500\"><Field Name=\"fldN\" DataField=\"N\" Width=\"2000\" Height=\"240\"/></Detail>")));
            std::vector<QStringList> rows;
            for (int i = 1; i <= kRows; ++i)
                rows.push_back({QStringLiteral("fila %1").arg(i)});
            r->dataControl().Recordset = Rows({"N"}, rows);
            r->watch = QStringList{"fldN"};
            // r is captured by value, since the handler runs after this loop variable is gone.
            r->onEvent = [r](report::Section& s, report::SectionEvent e) {
                if (s.Name() == u"PageHeader" && e == report::SectionEvent::BeforePrint)
                    s.Controls(QStringLiteral("Page")).Text = QString::number(r->PageNumber());
            };
        }
        rpt.EarlyPreviewMs = 0;  // opens as soon as the first page is spooled
        plain.Run();
    }
    void TearDown() override
    {
        // The tests' lambdas capture their locals by reference, so no hook may stay set once the
        // test body has returned.
        forms::ResetSeams();
        report::ResetPrintSeams();
    }
    static QString pageBox(report::Preview& p) { return p.findChild<QLineEdit*>()->text(); }
    // The rest of the run advances inside processEvents, so a hook has to pump the queue for the
    // remaining pages to arrive.
    void untilTheEnd()
    {
        while (rpt.Running())
            QCoreApplication::processEvents();
    }

    RecordingReport rpt, plain;
};

}  // namespace

TEST_F(EarlyPreview, OpensOnTheFirstPagesAndCountsTheRestWithThePlainRunsEvents)
{
    int atOpen = 0, rangeAtOpen = 0;
    // Stands in for the modal dialog: its body is the time the preview is open, and its return is
    // the closing.
    forms::seams().showModal = [&](QDialog* d) {
        auto* p = qobject_cast<report::Preview*>(d);
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(rpt.Running());
        atOpen = p->Contents()->count();
        EXPECT_GE(atOpen, 1);
        EXPECT_LT(atOpen, kRows);
        // The box shows the current page and the pages so far, for example "1 / 3" with three laid
        // out; the total has to follow the run up to 300.
        EXPECT_EQ(pageBox(*p), QStringLiteral("1 / %1").arg(atOpen));
        rangeAtOpen = p->View()->verticalScrollBar()->maximum();
        untilTheEnd();
        EXPECT_EQ(p->Contents()->count(), kRows);
        EXPECT_EQ(pageBox(*p), QStringLiteral("1 / %1").arg(kRows));
        EXPECT_GT(p->View()->verticalScrollBar()->maximum(), rangeAtOpen);
        for (int i = 0; i < rpt.Toolbar().Count(); ++i)
            if (rpt.Toolbar().Tools(i).Action == report::ToolAction::NextPage)
                p->ClickTool(i);
        EXPECT_EQ(pageBox(*p), QStringLiteral("2 / %1").arg(kRows));
        return 0;
    };
    rpt.Show();
    EXPECT_FALSE(rpt.Running());
    EXPECT_EQ(rpt.log, plain.log);
    ASSERT_EQ(rpt.PageCollection()->Count(), kRows);
    for (int i : {0, 1, kRows / 2, kRows - 1})
        EXPECT_EQ(PageWords(rpt.PageCollection()->Item(i)), PageWords(plain.PageCollection()->Item(i)));
}

TEST_F(EarlyPreview, ClosedBeforeTheEndTheRunStopsAndItsPagesAreNotTheReports)
{
    const report::Pages before = plain.PageCollection();
    // Returns at once, as if the preview were closed the moment it opened, with the run still on
    // its first pages.
    forms::seams().showModal = [](QDialog*) { return 0; };
    rpt.Show();
    EXPECT_FALSE(rpt.Running());
    // No run of rpt has finished yet, so there are no earlier pages for it to keep.
    EXPECT_EQ(rpt.PageCollection(), nullptr);
    const qsizetype events = rpt.log.size();
    EXPECT_LT(events, plain.log.size());
    // Gives a step that is still queued its chance to run; the log must not grow after the stop.
    QCoreApplication::processEvents();
    EXPECT_EQ(rpt.log.size(), events);
    // A run of its own afterwards is a whole run.
    rpt.log.clear();
    rpt.Run();
    EXPECT_EQ(rpt.log, plain.log);
    EXPECT_EQ(before->Count(), kRows);
}

TEST_F(EarlyPreview, APrintOrAnotherRunWaitsForTheEnd)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("impreso.pdf"));
    PrintToPdf(out);
    forms::seams().showModal = [&](QDialog* d) {
        EXPECT_TRUE(rpt.Running());
        // Called in mid-run, it has to lay out the rest first: the run is over when it returns and
        // the preview lists 300 pages.
        EXPECT_TRUE(rpt.PrintReport(false));
        EXPECT_FALSE(rpt.Running());
        EXPECT_EQ(qobject_cast<report::Preview*>(d)->Contents()->count(), kRows);
        rpt.Run();  // as the export dialog runs it again
        return 0;
    };
    rpt.Show();
    EXPECT_EQ(rpt.starts, 2);
    // The log holds the events of both runs one after the other, so just the first stretch is
    // compared.
    EXPECT_EQ(rpt.log.mid(0, plain.log.size()), plain.log);
    const ToolRun info = RunTool(QStringLiteral("pdfinfo"), {out});
    ASSERT_EQ(info.exitCode, 0);
    // The \b keeps 300 from matching the start of a longer number such as 3000.
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(kRows))))
        << info.out.toStdString();
}

TEST_F(EarlyPreview, AHandlerErrorAfterTheOpeningClosesThePreviewAndRaises)
{
    // Called first by the new handler, so the pages go on being numbered up to the failing row.
    auto numbering = rpt.onEvent;
    rpt.onEvent = [&](report::Section& s, report::SectionEvent e) {
        numbering(s, e);
        if (s.Name() == u"Detail" && e == report::SectionEvent::Format &&
            s.Controls(QStringLiteral("fldN")).Text == u"fila 200")
            vb::Raise(5, QStringLiteral("prueba"), QStringLiteral("falla en la fila 200"));
    };
    bool closed = false;
    forms::seams().showModal = [&](QDialog* d) {
        auto* p = qobject_cast<report::Preview*>(d);
        while (rpt.Running() && !p->Closed())
            QCoreApplication::processEvents();
        closed = p->Closed();
        return 0;
    };
    // The handler fails while the hook is processing events, yet the error has to come out of
    // Show, to its caller.
    const vb::ErrObject e = testsupport::errorOf([&] { rpt.Show(); });
    EXPECT_EQ(e.Description, QStringLiteral("falla en la fila 200"));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rpt.Running());
    EXPECT_EQ(rpt.PageCollection(), nullptr);
}
