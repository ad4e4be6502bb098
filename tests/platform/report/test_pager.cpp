/*
 * Runs small reports over recordsets built in the test and compares the events and the placed
 * texts with results worked out by hand. A test sets a design, binds a recordset, hooks the
 * handlers it needs and calls Run; the report logs its section events with the page and the
 * watched fields, and the finished pages are read from PageCollection. Several handlers change
 * sections, controls or the recordset in mid-run, to show whether a change lasts for one instance,
 * one run or longer. Tops are page coordinates, so without a page header the body starts at 500.
 */
#include "tests/platform/report/ReportTestSupport.h"

#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

using namespace reporttest;
using report::Section;
using report::SectionEvent;

namespace {

// gtest builds a new fixture for each test, so handlers, watched fields and the log start empty.
class Pager : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    RecordingReport rpt;
};

// Page 8000 x 6000, margins 500: the body runs from 900 (under a 400 header) to 5200 (over
// a 300 footer), room for a group header and four rows of 1000.
const char* const kGrouped =
    "<PageHeader Height=\"400\"><Field Name=\"Page\" Width=\"900\" Height=\"240\"/></PageHeader>"
    "<GroupHeader1 Height=\"300\" GroupKey=\"G\" Repeat=\"yes\">"
    "  <Field Name=\"fldG\" DataField=\"G\" Width=\"2000\" Height=\"240\"/></GroupHeader1>"
    "<Detail Height=\"1000\"><Field Name=\"fldN\" DataField=\"N\" Width=\"2000\" Height=\"240\"/></Detail>"
    "<GroupFooter1 Height=\"300\"><Field Name=\"fldUltimo\" DataField=\"N\" Width=\"2000\" Height=\"240\"/></GroupFooter1>"
    "<PageFooter Height=\"300\"><Label Name=\"lblPie\" Caption=\"pie\" Width=\"2000\" Height=\"240\"/></PageFooter>"
    "<ReportFooter Height=\"300\"><Label Name=\"lblFin\" Caption=\"fin\" Width=\"2000\" Height=\"240\"/></ReportFooter>";

// Group A has one row more than fits under its header on a page, which forces a break inside the
// group; C starts near the foot of page 2, so its first row is pushed to page 3.
ado::Recordset threeGroups()
{
    return Rows({"G", "N"}, {{"A", "a1"},
                             {"A", "a2"},
                             {"A", "a3"},
                             {"A", "a4"},
                             {"A", "a5"},
                             {"B", "b1"},
                             {"C", "c1"},
                             {"C", "c2"}});
}

// Appends the log lines of one printed section in order, for example "Detail.Format p1 a1", then
// BeforePrint and AfterPrint with the same ending. With format false the first is left out, for a
// section already formatted on the page before.
void three(QStringList& l, const QString& section, int page, const QString& value = QString(),
           bool format = true)
{
    const QString tail = QStringLiteral(" p%1").arg(page) + (value.isEmpty() ? QString() : u' ' + value);
    if (format)
        l << section + QStringLiteral(".Format") + tail;
    l << section + QStringLiteral(".BeforePrint") + tail << section + QStringLiteral(".AfterPrint") + tail;
}

}  // namespace

TEST_F(Pager, EventsOverThreeGroupsWithPageBreaks)
{
    rpt.SetDesign(Layout(QString::fromLatin1(kGrouped)));
    rpt.dataControl().Recordset = threeGroups();
    // The text of these fields is added to the log lines of the section that holds them, which
    // lets the expected log tell one row from another.
    rpt.watch = QStringList{"fldG", "fldN", "fldUltimo"};
    QStringList seen;  // the group header's field as each page header sees it
    // The first "A" is seen before any group header has printed, so the first row must already be
    // bound to the fields when the first page header goes out.
    rpt.onEvent = [&](Section& s, SectionEvent e) {
        if (s.Name() == u"PageHeader" && e == SectionEvent::BeforePrint)
            seen << rpt.Sections(QStringLiteral("GroupHeader1")).Controls(QStringLiteral("fldG")).Text;
    };
    rpt.Run();

    QStringList want{QStringLiteral("DataInitialize")};
    three(want, "PageHeader", 1);
    three(want, "GroupHeader1", 1, "A");
    for (const char* n : {"a1", "a2", "a3", "a4"})
        three(want, "Detail", 1, n);
    // The header and four rows take 300 + 4 x 1000 = 4300, exactly the body from 900 to 5200, so
    // a5 has no room left.
    want << "Detail.Format p1 a5";  // does not fit: moves on, formatted once
    three(want, "PageFooter", 1);
    three(want, "PageHeader", 2);
    three(want, "GroupHeader1", 2, "A");  // repeated on the group's next page
    three(want, "Detail", 2, "a5", false);
    three(want, "GroupFooter1", 2, "a5");  // after the group's rows, on its last row
    three(want, "GroupHeader1", 2, "B");
    three(want, "Detail", 2, "b1");
    three(want, "GroupFooter1", 2, "b1");
    three(want, "GroupHeader1", 2, "C");
    // On page 2 the header of C ends at 4400, and c1 would reach 5400, past the 5200 where the
    // footer starts.
    want << "Detail.Format p2 c1";
    three(want, "PageFooter", 2);
    three(want, "PageHeader", 3);
    // The header was already printed at the foot of page 2 with no row under it, and it still
    // repeats here because the group goes on.
    three(want, "GroupHeader1", 3, "C");
    three(want, "Detail", 3, "c1", false);
    three(want, "Detail", 3, "c2");
    three(want, "GroupFooter1", 3, "c2");
    // The report footer belongs to the body and follows the last group; the page footer closes the
    // page after it.
    three(want, "ReportFooter", 3);
    three(want, "PageFooter", 3);
    EXPECT_EQ(rpt.log, want);
    EXPECT_EQ(seen, (QStringList{"A", "A", "C"}));
    ASSERT_EQ(rpt.PageCollection()->Count(), 3);

    // The pushed row starts the body of page 2 under the repeated header; the footer sits at
    // the foot of each page.
    const QStringList p2 = PageTexts(rpt.PageCollection()->Item(1));
    EXPECT_TRUE(p2.contains(QStringLiteral("A@900")));
    EXPECT_TRUE(p2.contains(QStringLiteral("a5@1200")));
    EXPECT_TRUE(p2.contains(QStringLiteral("pie@5200")));
    // On page 3 the repeated header, two rows and the group footer take 300 + 2000 + 300 from 900,
    // so the report footer starts at 3500.
    EXPECT_TRUE(PageTexts(rpt.PageCollection()->Item(2)).contains(QStringLiteral("fin@3500")));
}

TEST_F(Pager, AnInstanceKeepsItsChangesToItself)
{
    rpt.SetDesign(Layout(QStringLiteral(
        "<Detail Height=\"1000\"><Field Name=\"fldN\" DataField=\"N\" Width=\"2000\" Height=\"240\"/></Detail>"
        "<PageFooter Height=\"300\"><Label Name=\"lblPie\" Caption=\"pie\" Width=\"2000\" Height=\"240\"/></PageFooter>")));
    rpt.dataControl().Recordset = Rows({"N"}, {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}, {"r6"}});
    QList<int> pagesSeen;
    rpt.onEvent = [&](Section& s, SectionEvent e) {
        if (s.Name() == u"Detail") {
            const QString n = s.Controls(QStringLiteral("fldN")).Text;
            // Set in Format, the height counts when the row is placed: r3 starts at 1500, where r1
            // ends. From r3 on the rows have the layout's 1000 again.
            if (n == u"r2" && e == SectionEvent::Format)
                s.Height = 0;  // suppressed; still gets its events
            // Gets one entry per event of r2, so three entries show that a section without height
            // still goes through all three.
            if (n == u"r2")
                pagesSeen << rpt.PageNumber();
            // Added to the instance of r1 alone. Its top of 500 within a row that starts at 500
            // puts "extra" at 1000, and no later row may show it.
            if (n == u"r1" && e == SectionEvent::BeforePrint) {
                report::Control& c = s.Controls().Add();
                c.Text = QStringLiteral("extra");
                c.Top = 500;
                c.Width = 2000;
                c.Height = 240;
            }
        }
        if (s.Name() == u"PageFooter" && e == SectionEvent::BeforePrint && rpt.PageNumber() == 1) {
            // Takes item 0 each time because the list shrinks with every removal. Page 2 must
            // still print "pie", since its footer is another instance.
            while (s.Controls().Count())
                s.Controls().Remove(s.Controls().Item(0).Name);
        }
    };
    rpt.Run();
    EXPECT_EQ(pagesSeen, (QList<int>{1, 1, 1}));
    ASSERT_EQ(rpt.PageCollection()->Count(), 2);
    const QStringList p1 = PageTexts(rpt.PageCollection()->Item(0));
    // 500 to 5200: r1, r2 (no height), r3 .. r5 at the layout's height; r6 moves on.
    EXPECT_EQ(p1, (QStringList{"r1@500", "extra@1000", "r3@1500", "r4@2500", "r5@3500"}));
    EXPECT_EQ(PageTexts(rpt.PageCollection()->Item(1)), (QStringList{"r6@500", "pie@5200"}));
}

TEST_F(Pager, TwoRunsLayOutAlike)
{
    rpt.SetDesign(Layout(QString::fromLatin1(kGrouped)));
    rpt.dataControl().Recordset = threeGroups();
    int runs = 0;
    // Runs at the start of each run and adds a field to that run's sections. If the addition
    // stayed in the design, the second run would print it twice in each footer.
    rpt.onDataInitialize = [&] {
        ++runs;
        report::Control& c = rpt.Sections(QStringLiteral("GroupFooter1")).Controls().Add();
        c.Text = QStringLiteral("añadido");
        c.Left = 3000;
        c.Width = 2000;
        c.Height = 240;
    };
    rpt.Run();
    // Held while the report runs again: the second run makes a collection of its own, and this one
    // has to stay readable for the comparison.
    const report::Pages first = rpt.PageCollection();
    rpt.dataControl().Recordset.MoveLast();  // left at its end by the caller: rewound
    rpt.dataControl().Recordset.MoveNext();
    rpt.Run();
    const report::Pages second = rpt.PageCollection();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rpt.starts, 2);
    // Fatal, because Item raises an error for a page past the end.
    ASSERT_EQ(first->Count(), second->Count());
    for (int i = 0; i < first->Count(); ++i)
        EXPECT_EQ(PageTexts(first->Item(i)), PageTexts(second->Item(i))) << "page " << i + 1;
    // The field added for the run is there once per footer, in this run and the next.
    EXPECT_EQ(PageWords(second->Item(1)).count(QStringLiteral("añadido")), 2);
    // The design still has fldUltimo alone, although two runs have each added a field. On page 2
    // the added text appears twice because the footers of A and B are both there.
    EXPECT_EQ(rpt.CurrentDesign().Find(report::SectionType::GroupFooter1)->Controls().Count(), 1);
}

TEST_F(Pager, AHandlerErrorStopsTheRun)
{
    rpt.SetDesign(Layout(QString::fromLatin1(kGrouped)));
    rpt.dataControl().Recordset = threeGroups();
    // A complete run comes first, so that there are pages for the failed one to leave in place.
    rpt.Run();
    const report::Pages before = rpt.PageCollection();
    // Fails on b1, in the middle of page 2, once part of the new run has already been laid out.
    // The missing control raises the error by itself.
    rpt.onEvent = [&](Section& s, SectionEvent e) {
        if (s.Name() == u"Detail" && e == SectionEvent::BeforePrint &&
            s.Controls(QStringLiteral("fldN")).Text == u"b1")
            rpt.Sections(QStringLiteral("Detail")).Controls(QStringLiteral("noExiste"));
    };
    try {
        rpt.Run();
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 9);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"Detail\"")));
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"noExiste\"")));
    }
    EXPECT_FALSE(rpt.Running());
    // The same collection as before, not an equal one: the pages of a run become the report's when
    // it finishes, so a failed run leaves the earlier ones.
    EXPECT_EQ(rpt.PageCollection(), before);
    // Outside a run the page number is 0.
    EXPECT_EQ(rpt.PageNumber(), 0);
}

TEST_F(Pager, AHandlerMovingTheDataDoesNotMoveTheRun)
{
    rpt.SetDesign(Layout(QString::fromLatin1(kGrouped)));
    rpt.dataControl().Recordset = threeGroups();
    QStringList rows;
    rpt.onEvent = [&](Section& s, SectionEvent e) {
        if (s.Name() != u"Detail")
            return;
        // The very recordset the run reads, not a copy, so moving it here would move the run if
        // the run did not keep its own place.
        ado::Recordset& rs = rpt.dataControl().Recordset;
        if (e == SectionEvent::Format) {
            // Read before the cursor is moved, so the value shows where the run had put the
            // recordset for this row. A lost place would repeat a1 or stop after the first row.
            // Rows a5 and c1 appear once although they move to the next page, as they are
            // formatted once.
            rows << rs(QStringLiteral("N")).Value().toString();
            rs.MoveFirst();
            rs.Find(QStringLiteral("N = 'zz'"));  // ends past the last row
        }
    };
    rpt.Run();
    EXPECT_EQ(rows, (QStringList{"a1", "a2", "a3", "a4", "a5", "b1", "c1", "c2"}));
}

TEST_F(Pager, SectionGrowthAndClipping)
{
    // The %1 is the section's CanGrow. The field can grow in both cases, so any difference comes
    // from the section.
    const QString layout = QStringLiteral(
        "<Detail Height=\"300\" CanGrow=\"%1\">"
        "  <Field Name=\"fldTexto\" DataField=\"T\" Width=\"1500\" Height=\"240\" WordWrap=\"yes\" CanGrow=\"yes\"/></Detail>"
        "<ReportFooter Height=\"300\"><Label Name=\"lblFin\" Caption=\"fin\" Width=\"2000\" Height=\"240\"/></ReportFooter>");
    const QString largo = QStringLiteral("uno dos tres cuatro cinco seis siete ocho nueve diez once doce");
    for (const bool grows : {false, true}) {
        SCOPED_TRACE(grows ? "grows" : "clips");
        RecordingReport r;
        r.SetDesign(Layout(layout.arg(grows ? "yes" : "no")));
        r.dataControl().Recordset = Rows({"T"}, {{largo}});
        r.Run();
        const report::Page page = r.PageCollection()->Item(0);
        const report::Primitive& text = page.Items.front();
        // Ensures that the text really overflows the section's 300; with one line both cases would
        // look alike.
        ASSERT_GT(text.Lines.size(), 2);
        // The text keeps its lines either way; in a section that cannot grow, it is marked to be
        // clipped.
        EXPECT_EQ(text.Clip, !grows);
        const QStringList texts = PageTexts(page);
        // An entry reads "fin@800", so the part after the @ is the top of the report footer, the
        // last text on the page.
        const int finTop = texts.last().section(u'@', 1).toInt();
        // A grown section pushes the footer below all the lines, allowing at least 200 for each:
        // with four lines, 500 + 800 = 1300 or lower on the page. A fixed one leaves it at 500 +
        // 300 = 800.
        if (grows)
            EXPECT_GE(finTop, 500 + text.Lines.size() * 200);
        else
            EXPECT_EQ(finTop, 800);
    }
}

TEST_F(Pager, BoundFieldsAndMissingColumns)
{
    // The column is called Importe and the field asks for importe, so the binding has to ignore
    // case.
    rpt.SetDesign(Layout(QStringLiteral(
        "<Detail Height=\"300\"><Field Name=\"fldImporte\" DataField=\"importe\" OutputFormat=\"##,###,##0.00\""
        " Width=\"2000\" Height=\"240\" Alignment=\"right\"/></Detail>")));
    ado::Recordset rs = Column(QStringLiteral("Importe"), ado::adDouble,
                               {vb::Variant(1234567.5), vb::Variant::Null(), vb::Variant(-250.0)});
    rpt.dataControl().Recordset = rs;
    rpt.Run();
    const report::Page page = rpt.PageCollection()->Item(0);
    // Three rows give two words, since the null prints nothing, not even 0.00.
    EXPECT_EQ(PageWords(page), (QStringList{"1,234,567.50", "-250.00"}));
    // Right aligned: the text ends at the box's right edge.
    EXPECT_GT(page.Items.front().Lines.front().X, 500);

    // The recordset stays bound but has no column Otro, so this design cannot run and the error
    // has to name both the field and the column.
    rpt.SetDesign(Layout(QStringLiteral(
        "<Detail Height=\"300\"><Field Name=\"fldOtro\" DataField=\"Otro\" Width=\"2000\" Height=\"240\"/></Detail>")));
    try {
        rpt.Run();
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"fldOtro\"")));
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"Otro\"")));
    }
}

TEST_F(Pager, NoDataStillGivesAPageWithHeadersAndFooters)
{
    rpt.SetDesign(Layout(QString::fromLatin1(kGrouped)));
    // Bound with columns but no rows: no group opens and no Detail is formatted, yet the page and
    // report sections are.
    rpt.dataControl().Recordset = Rows({"G", "N"}, {});
    rpt.Run();
    ASSERT_EQ(rpt.PageCollection()->Count(), 1);
    // Checked before the next run, which would add its own entries to the log.
    EXPECT_EQ(rpt.log.filter(QStringLiteral(".Format")),
              (QStringList{"PageHeader.Format p1", "ReportFooter.Format p1", "PageFooter.Format p1"}));
    rpt.dataControl().Recordset = ado::Recordset();  // nothing bound
    rpt.Run();
    EXPECT_EQ(rpt.PageCollection()->Count(), 1);
}

TEST_F(Pager, SpoolsEveryPageAndCountsThem)
{
    // A row of 5000 fills the body between the margins, 6000 less 2 x 500, so there is a page per
    // row.
    rpt.SetDesign(Layout(QStringLiteral(
        "<Detail Height=\"5000\"><Field Name=\"fldN\" DataField=\"N\" Width=\"2000\" Height=\"240\"/></Detail>")));
    std::vector<QStringList> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back({QStringLiteral("fila %1").arg(i)});
    rpt.dataControl().Recordset = Rows({"N"}, rows);
    QList<int> progress;
    // Called once for each page, with the number of pages so far, from 1 to 300.
    rpt.Progress = [&](int n) { progress << n; };
    rpt.Run();
    const report::Pages pages = rpt.PageCollection();
    ASSERT_EQ(pages->Count(), 300);
    ASSERT_EQ(progress.size(), 300);
    EXPECT_EQ(progress.first(), 1);
    EXPECT_EQ(progress.last(), 300);
    // An average of more than 20 per page, 6000 in all, so the pages must really be in the spool.
    EXPECT_GT(pages->SpoolSize(), 300 * 20);
    // The last page, then back to the first, the same one twice and another: reading a page must
    // not depend on what was read before.
    for (int i : {299, 0, 150, 150, 7})
        EXPECT_EQ(PageWords(pages->Item(i)), QStringList{QStringLiteral("fila %1").arg(i + 1)});
    // Pages are indexed from 0, so 299 is the last and 300 is already out of range.
    EXPECT_THROW(pages->Item(300), vb::ErrObject);
}

TEST_F(Pager, AControlChangedBetweenRowsIsLaidOutAsItStandsOnEachRow)
{
    // The three parts of the format are for positive, negative and zero values. Both signs say Sí,
    // so a true value prints it whether it counts as 1 or -1, and false prints No.
    rpt.SetDesign(Layout(QStringLiteral(
        "<Detail Height=\"400\"><Field Name=\"fldN\" DataField=\"N\" Width=\"3000\" Height=\"240\" "
        "OutputFormat='\"Sí\";\"Sí\";\"No\"'/></Detail>")));
    std::vector<vb::Variant> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(vb::Variant(i % 2 == 0));
    rpt.dataControl().Recordset = Column(QStringLiteral("N"), ado::adBoolean, values);
    // Rows 3, 6 and 7 (from 0) change the box of the same value, row 7 its font too; row 5
    // its text and size.
    int row = -1;
    // Copies of the control as it stands at BeforePrint, after the changes made in Format; the
    // expected layout is worked out from them.
    std::vector<report::Control> asDrawn;
    rpt.onEvent = [&](Section& s, SectionEvent e) {
        if (s.Name() != u"Detail")
            return;
        report::Control& c = s.Controls(QStringLiteral("fldN"));
        if (e == SectionEvent::Format) {
            ++row;
            // The value alone does not decide the layout: row 3 prints "No" like row 1, but
            // narrower and aligned right, so reusing the lines of row 1 would give the wrong X.
            if (row == 3 || row == 6 || row == 7) {
                c.Alignment = report::AlignRight;
                c.Width = 2500;
            }
            // Replaces the bound text of this row; row 7, with the same false value, must print
            // "No" again.
            if (row == 5) {
                c.Text = QStringLiteral("otro texto");
                c.Font.Size = 14;
            }
            if (row == 7)
                c.Font.Bold = true;
        } else if (e == SectionEvent::BeforePrint) {
            asDrawn.push_back(c);
        }
    };
    rpt.Run();
    const report::Page page = rpt.PageCollection()->Item(0);
    // Eight rows of 400 take 3200 of the 5000 available, so they share one page with one text
    // each. The loop below indexes both lists and needs these sizes.
    ASSERT_EQ(page.Items.size(), 8u);
    ASSERT_EQ(asDrawn.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Lays out each copy on its own, with no earlier row to influence it, and so gives the
        // lines the page has to match.
        const report::TextBlock want = report::LayoutText(asDrawn[i], asDrawn[i].Width);
        const report::Primitive& p = page.Items[i];
        EXPECT_EQ(p.Rect.width(), asDrawn[i].Width);
        // A page stores its fonts as indexes into the collection, so the larger font of row 5 and
        // the bold one of row 7 are compared through the index of the font expected.
        EXPECT_EQ(p.Font, rpt.PageCollection()->FontIndex(asDrawn[i].Font));
        ASSERT_EQ(p.Lines.size(), want.Lines.size());
        EXPECT_EQ(p.Lines[0].Text, i == 5       ? QStringLiteral("otro texto")
                                   : i % 2 == 0 ? QString::fromUtf8("Sí")
                                                : QStringLiteral("No"));
        EXPECT_EQ(p.Lines[0].X, want.Lines[0].X);
        EXPECT_EQ(p.Lines[0].Baseline, want.Lines[0].Baseline);
    }
}
