/*
 * Drives a FlexGrid widget through its row and column calls and compares the grid's own answers
 * with what Qt sees: the model, headers, selection, palette and signals. Two ways of counting meet
 * here. The grid counts its header as row 0 and its fixed columns as columns, while the model
 * starts after both, so grid cell (r, c) is model index (r - 1, c - FixedCols()). The fixture
 * builds the grid and a model tester whose complaints pass through a global message handler into a
 * list that must be empty at the end. Tests that need a laid-out view show the grid before they
 * measure or click.
 */
#include "tests/support/QtTestApp.h"

#include "platform/forms/Forms.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/ErrObject.h"
#include "tests/support/Errors.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using grid::FlexGrid;
using testsupport::errorNumberOf;

namespace {

// What Qt's model tester reports while a test runs: every grid test runs under it, so each
// change the grid makes is checked against the rules a view relies on.
QStringList g_modelFaults;
// The handler that was installed before SetUp. It receives the messages that are not collected,
// and TearDown puts it back.
QtMessageHandler g_previousHandler = nullptr;

// qInstallMessageHandler takes a plain function pointer, so this cannot be a lambda with captures,
// and the list and the earlier handler have to be globals. Messages outside the model tester's
// category still reach the earlier handler, which keeps them in the test log.
void CollectModelFaults(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "qt.modeltest") == 0)
        g_modelFaults << text;
    else if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// Gives each test its own grid, watched by a model tester. The order in SetUp and TearDown
// matters, because the tester refers to the grid's model and reports through the handler.
class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A QWidget cannot be built before the application object exists.
        testsupport::EnsureQtApp();
        g_modelFaults.clear();
        // Installed before the tester is made, since the tester checks the model as soon as it is
        // constructed.
        g_previousHandler = qInstallMessageHandler(CollectModelFaults);
        g = std::make_unique<FlexGrid>();
        g->resize(400, 300);
        // In Warning mode a broken rule is logged as a message, not turned into an abort, so the
        // handler can gather it and the test can run on.
        tester = std::make_unique<QAbstractItemModelTester>(
            g->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    void TearDown() override
    {
        // The tester goes before the model it observes, and the handler is put back once neither
        // of them can report. Comparing with an empty list, not its size, makes a failure print
        // the messages themselves.
        tester.reset();
        g.reset();
        qInstallMessageHandler(g_previousHandler);
        EXPECT_EQ(g_modelFaults, QStringList());
    }

    // A grid of `rows` data rows over three columns: "r<n>", n, and a fixed text.
    void Fill(int rows)
    {
        // The columns come first because SetTextMatrix refuses a column outside the grid. The
        // header row already exists, so Fill(2) ends with Rows() at 3: the header and two data
        // rows.
        g->SetCols(3);
        for (int c = 0; c < 3; ++c)
            g->SetTextMatrix(0, c, QStringLiteral("H%1").arg(c));
        for (int r = 1; r <= rows; ++r)
            g->AddItem({QStringLiteral("r%1").arg(r), QString::number(r), QStringLiteral("x")});
    }

    void Show()
    {
        // Cell rectangles and mouse positions mean something only after the window has been laid
        // out, hence the wait for exposure.
        g->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    }

    QAbstractItemModel* M() const { return g->model(); }

    // Takes grid coordinates and gives a point in the viewport. The cell has to be a data cell:
    // row 1 or more, and a column at or after FixedCols(). With no fixed column, cell (3, 1) is
    // model index (2, 1).
    QPoint CellCentre(int row, int col) const
    {
        const int fixed = g->FixedCols();
        return g->visualRect(M()->index(row - 1, col - fixed)).center();
    }

    // Declared before the tester, so that member destruction, which runs backwards, also drops the
    // tester first.
    std::unique_ptr<FlexGrid> g;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FlexGridTest, CellsLiveInRowsAndColumnsWithTheHeaderAsRowZero)
{
    Fill(2);
    g->AddItem({QStringLiteral("solo")});  // missing cells stay empty
    // Four cells for three columns: "d" has no column to go to, and the row is still accepted.
    g->AddItem({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    g->AddItem({QStringLiteral("antes")}, 1);                   // inserted before row 1
    g->SetTextMatrix(2, 2, QStringLiteral("tab\there\nline"));  // stays one cell
    Show();

    // Fill made rows 1 and 2, the two appended rows became 3 and 4, and the insertion at 1 pushed
    // each of them down by one. So "r1" is now row 2, "solo" row 4 and "a" row 5, which with the
    // header makes six.
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->TextMatrix(1, 0), "antes");
    EXPECT_EQ(g->TextMatrix(2, 0), "r1");
    EXPECT_EQ(g->TextMatrix(2, 2), "tab\there\nline");
    EXPECT_EQ(g->TextMatrix(4, 1), "");
    EXPECT_EQ(g->TextMatrix(5, 2), "c");
    EXPECT_EQ(M()->rowCount(), 5);
    EXPECT_EQ(M()->columnCount(), 3);
    EXPECT_EQ(M()->headerData(1, Qt::Horizontal).toString(), "H1");
    // Grid row 2 is model row 1. The tab and the line break have to survive on both sides, since
    // neither may split the cell.
    EXPECT_EQ(M()->index(1, 2).data().toString(), "tab\there\nline");

    // Removing row 1 moves the rows below it up, and SetRows(2) then cuts from the bottom, leaving
    // the header and "r1".
    g->RemoveItem(1);
    EXPECT_EQ(g->TextMatrix(1, 0), "r1");
    g->SetRows(2);
    EXPECT_EQ(M()->rowCount(), 1);
    EXPECT_EQ(g->TextMatrix(0, 0), "H0");

    // The grid now has rows 0 to 1 and columns 0 to 2, and the calls name places outside that. Row
    // 0 is a special case: it can be read and written, but SetRows(0), AddItem at 0 and
    // RemoveItem(0) are refused because the header row has to stay first.
    const struct {
        std::function<void()> f;
    } fuera[] = {{[&] { g->TextMatrix(2, 0); }},          {[&] { g->TextMatrix(0, 3); }},
                 {[&] { g->SetTextMatrix(-1, 0, "x"); }}, {[&] { g->SetRow(5); }},
                 {[&] { g->SetColWidth(3, 10); }},        {[&] { g->SetRows(0); }},
                 {[&] { g->AddItem({"x"}, 0); }},         {[&] { g->RemoveItem(0); }}};
    for (const auto& c : fuera)
        EXPECT_EQ(errorNumberOf(c.f), 381);
}

TEST_F(FlexGridTest, FixedColumnIsTheVerticalHeader)
{
    Fill(2);
    // The fixed column leaves the model's columns and becomes the text of the vertical header.
    // Three grid columns give two model columns, and section 0 of the horizontal header is now
    // grid column 1, "H1".
    g->SetFixedCols(1);
    Show();
    EXPECT_EQ(M()->columnCount(), 2);
    EXPECT_EQ(M()->headerData(0, Qt::Vertical).toString(), "r1");
    EXPECT_EQ(M()->headerData(0, Qt::Horizontal).toString(), "H1");
    EXPECT_TRUE(g->verticalHeader()->isVisible());
    g->SetRow(2);
    g->SetCol(2);
    // Row 2 and column 2 of the grid, less one for the header and one for the fixed column.
    EXPECT_EQ(g->currentIndex(), M()->index(1, 1));
    g->SetFixedCols(0);
    EXPECT_FALSE(g->verticalHeader()->isVisible());
    EXPECT_EQ(M()->columnCount(), 3);
}

// Every change that reshapes a shown grid, one after the other, with the model tester
// checking each signal the view receives against the counts and cells that follow it.
TEST_F(FlexGridTest, ReshapingAShownGridKeepsTheModelConsistent)
{
    Fill(3);
    Show();
    // Each step starts from the grid the previous one left, so their order is part of the test.
    // Rows() goes 4, 6, 3, 1, 4, then 5 and 6 with the two insertions and back to 5 with the
    // removal.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"more rows", [&] { g->SetRows(6); }},
        {"fewer rows", [&] { g->SetRows(3); }},
        {"header row only", [&] { g->SetRows(1); }},
        {"rows again", [&] { g->SetRows(4); }},
        {"first row",
         [&] {
             g->AddItem({QStringLiteral("a"), QStringLiteral("9")}, 1);
         }},
        {"last row",
         [&] {
             g->AddItem({QStringLiteral("z"), QStringLiteral("1")});
         }},
        {"remove", [&] { g->RemoveItem(2); }},
        {"fixed column", [&] { g->SetFixedCols(1); }},
        {"header cell", [&] { g->SetTextMatrix(0, 1, QStringLiteral("T")); }},
        {"fixed cell", [&] { g->SetTextMatrix(1, 0, QStringLiteral("F")); }},
        {"data cell", [&] { g->SetTextMatrix(2, 2, QStringLiteral("D")); }},
        {"sort",
         [&] {
             // The column to sort by is given through the selection, Col to ColSel, so both are
             // set to 1 before the sort.
             g->SetCol(1);
             g->SetColSel(1);
             g->SetSort(grid::flexSortGenericAscending);
         }},
        {"more columns", [&] { g->SetCols(5); }},
        {"one column", [&] { g->SetCols(1); }},
        {"no columns", [&] { g->SetCols(0); }},
        {"columns again", [&] { g->SetCols(2); }},
        {"no fixed column", [&] { g->SetFixedCols(0); }},
        {"changed while hidden",
         [&] {
             // Two changes made while hidden have to reach the view together when it is shown
             // again: 8 rows and 3 columns become a model of 7 by 3.
             g->setVisible(false);
             g->SetRows(8);
             g->SetCols(3);
             g->setVisible(true);
         }},
    };
    for (const auto& [name, step] : steps) {
        step();
        // Checked after each step, so that a fault is reported under the name of the step that
        // caused it.
        EXPECT_EQ(g_modelFaults, QStringList()) << name;
        EXPECT_EQ(M()->rowCount(), g->Rows() - 1) << name;
        // With SetCols(0) this holds only if FixedCols() has dropped to 0 as well, because a model
        // cannot have -1 columns.
        EXPECT_EQ(M()->columnCount(), g->Cols() - g->FixedCols()) << name;
        // Cleared so that one fault is not blamed on the following steps and on TearDown too.
        g_modelFaults.clear();
    }
    // A section outside the grid has no header, on either side of it.
    g->SetFixedCols(1);
    // Valid sections run from 0 to the count less one, so -1 and the count itself are the nearest
    // ones outside.
    for (const int section : {-1, M()->columnCount()})
        EXPECT_FALSE(M()->headerData(section, Qt::Horizontal).isValid()) << section;
    for (const int section : {-1, M()->rowCount()})
        EXPECT_FALSE(M()->headerData(section, Qt::Vertical).isValid()) << section;
}

TEST_F(FlexGridTest, HiddenGridTakesChangesAndIsLaidOutWhenShown)
{
    Show();
    g->setVisible(false);
    // The grid was shown empty and then hidden, so the view's last known state is zero rows.
    // Everything up to the next setVisible(true) changes the grid's own data only.
    Fill(1000);
    g->SetRowHeight(3, 0);
    g->SetColWidth(1, 0);
    g->SetRow(5);
    g->SetCol(2);
    EXPECT_EQ(M()->rowCount(), 0) << "the view is told nothing while the grid is hidden";
    EXPECT_EQ(g->TextMatrix(1000, 0), "r1000");

    // The spy is made after the hidden changes, so it counts just what showing the grid sends: one
    // reset for all thousand rows, not a signal for each.
    QSignalSpy resets(M(), &QAbstractItemModel::modelReset);
    g->setVisible(true);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(M()->rowCount(), 1000);
    // Settings made while hidden are applied after the reset, with the usual shift: grid row 3 is
    // view row 2, and the current cell (5, 2) is index (4, 2). Columns do not shift, as no column
    // is fixed.
    EXPECT_TRUE(g->isRowHidden(2));
    EXPECT_TRUE(g->isColumnHidden(1));
    EXPECT_EQ(g->currentIndex(), M()->index(4, 2));

    // Redraw off holds changes the same way while the grid is on view.
    g->SetRedraw(false);
    // The grid has 1001 data rows from here, but the model goes on reporting 1000 until redraw is
    // on again.
    g->AddItem({QStringLiteral("nueva")});
    EXPECT_EQ(M()->rowCount(), 1000);
    g->SetRedraw(true);
    EXPECT_EQ(M()->rowCount(), 1001);
    // On view, a change shows at once.
    g->AddItem({QStringLiteral("otra")});
    EXPECT_EQ(M()->rowCount(), 1002);
}

TEST_F(FlexGridTest, ColumnSettingsShowWithoutChangingTheCells)
{
    // The columns hold a Boolean, a number, a date, a mixed column and a plain text. The second
    // row has the false, empty or non-numeric counterpart of the first.
    g->SetCols(5);
    g->AddItem({QStringLiteral("-1"), QStringLiteral("1234"), QStringLiteral("05/03/2024 10:30:00"),
                QStringLiteral("12.5"), QStringLiteral("texto")});
    g->AddItem({QStringLiteral("0"), QString(), QString(), QStringLiteral("abc"), QString()});
    g->SetColDataType(0, grid::flexDTBoolean);
    g->SetColFormat(1, QStringLiteral("#,##0.00"));
    g->SetColFormat(2, QStringLiteral("dd/MM/yyyy"));
    g->SetColWidth(4, 1500);
    Show();

    // "-1" reads as true and "0" as false in a Boolean column.
    EXPECT_EQ(M()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(M()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(M()->index(0, 0).data().isValid()) << "a check box, no text";
    EXPECT_EQ(M()->index(0, 1).data().toString(), "1,234.00");
    EXPECT_EQ(M()->index(0, 2).data().toString(), "05/03/2024");
    // The formats act on the display role alone. TextMatrix still gives the stored text, so code
    // that reads cells back does not lose the time or gain a thousands separator.
    EXPECT_EQ(g->TextMatrix(1, 1), "1234");
    EXPECT_EQ(g->TextMatrix(1, 2), "05/03/2024 10:30:00");
    // The view's width is in pixels and the grid's is not: 1500 comes out as 100, which is 15 to a
    // pixel, and ColWidth still returns the 1500 that was set.
    EXPECT_EQ(g->columnWidth(4), 100);
    EXPECT_EQ(g->ColWidth(4), 1500);
    // Width 0 hides the column, and -1 brings it back with the default width.
    g->SetColWidth(4, 0);
    EXPECT_TRUE(g->isColumnHidden(4));
    g->SetColWidth(4, -1);
    EXPECT_FALSE(g->isColumnHidden(4));
    g->SetColHidden(3, true);
    EXPECT_TRUE(g->isColumnHidden(3));
    // Column 4 has just gone back to the default width and column 3 never had another. Equal
    // widths therefore show that SetColHidden did not turn column 3's width into 0.
    EXPECT_EQ(g->ColWidth(3), g->ColWidth(4)) << "hiding keeps the width";

    struct Case {
        int alignment;
        int row;
        Qt::Alignment expected;
    };
    // The general alignment depends on each cell's content, so the same setting puts the number
    // "12.5" on the right and the text "abc" on the left.
    const Case cases[] = {
        {grid::flexAlignLeftTop, 0, Qt::AlignLeft | Qt::AlignTop},
        {grid::flexAlignCenterCenter, 0, Qt::AlignCenter},
        {grid::flexAlignRightCenter, 0, Qt::AlignRight | Qt::AlignVCenter},
        {grid::flexAlignGeneral, 0, Qt::AlignRight | Qt::AlignVCenter},  // "12.5"
        {grid::flexAlignGeneral, 1, Qt::AlignLeft | Qt::AlignVCenter},   // "abc"
    };
    for (const Case& c : cases) {
        g->SetColAlignment(3, c.alignment);
        EXPECT_EQ(M()->index(c.row, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), c.expected)
            << c.alignment << " row " << c.row;
    }

    // Header alignment and bold belong to one column. Column 1 is read as well, to see that it was
    // left as it was.
    g->SetFixedAlignment(2, grid::flexAlignCenterCenter);
    g->SetHeaderBold(2, true);
    EXPECT_EQ(M()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    EXPECT_TRUE(M()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(M()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

TEST_F(FlexGridTest, RowHeightZeroHidesARow)
{
    Fill(4);
    Show();
    const int normal = g->RowHeight(1);
    EXPECT_GT(normal, 0);
    EXPECT_EQ(g->RowHeight(0), normal);
    g->SetRowHeight(2, 0);
    // Grid row 2 is view row 1, hidden by height 0. Giving it a real height again is enough to
    // show it.
    EXPECT_TRUE(g->isRowHidden(1));
    EXPECT_FALSE(g->RowIsVisible(2));
    EXPECT_EQ(g->RowHeight(2), 0);
    g->SetRowHeight(2, g->RowHeight(0));
    EXPECT_FALSE(g->isRowHidden(1));
    g->SetRowHeight(3, 600);
    // Heights use the same scale as widths: 600 at 15 to a pixel is 40 pixels.
    EXPECT_EQ(g->rowHeight(2), 40);
    g->SetRowHidden(4, true);
    EXPECT_FALSE(g->RowIsVisible(4));
    EXPECT_TRUE(g->isRowHidden(3));
    // Row 0 is the horizontal header, so height 0 hides the header itself.
    g->SetRowHeight(0, 0);
    EXPECT_FALSE(g->horizontalHeader()->isVisible());
}

TEST_F(FlexGridTest, CurrentCellSelectionAndColoursReachTheView)
{
    Fill(5);
    Show();
    // The lowest byte is red and the highest blue: 0xFFFF00 has red 00, green FF and blue FF,
    // which is QColor(0, 255, 255). The inactive palette group is checked too, since the selection
    // should keep its colour when the grid loses focus.
    g->SetBackColorSel(0xFFFF00);
    g->SetForeColorSel(0);
    EXPECT_EQ(g->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0, 255, 255));
    EXPECT_EQ(g->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(0, 0, 0));

    QSignalSpy changes(g.get(), &FlexGrid::AfterRowColChange);
    g->SetRow(2);
    g->SetCol(1);
    EXPECT_EQ(changes.count(), 2);
    // The arguments are old row, old column, new row and new column. SetCol(1) came second, so the
    // row is 2 on both sides and the column goes from 0 to 1.
    EXPECT_EQ(changes.at(1), (QList<QVariant>{2, 0, 2, 1}));
    EXPECT_EQ(g->currentIndex(), M()->index(1, 1));
    // Setting the row or column also draws the selection back to the current cell. RowSel and
    // ColSel therefore have to be set after Row and Col.
    EXPECT_EQ(g->RowSel(), 2);

    g->SetRowSel(4);
    g->SetColSel(2);
    const QModelIndexList sel = g->selectionModel()->selectedIndexes();
    EXPECT_EQ(sel.size(), 6);  // rows 2..4 by columns 1..2
    EXPECT_TRUE(g->selectionModel()->isSelected(M()->index(3, 2)));
    // Extending the selection does not move the current cell, so Text() still reads (2, 1).
    EXPECT_EQ(g->Text(), "2");

    // The header row has no model index, so the view loses both its current cell and its
    // selection, while the grid still knows the cell and reads "H1" from it.
    g->SetRow(0);
    EXPECT_FALSE(g->currentIndex().isValid());
    EXPECT_TRUE(g->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(g->Text(), "H1");
}

TEST_F(FlexGridTest, GenericSortComparesNumbersAsNumbersAndDatesAsDates)
{
    struct Case {
        const char* name;
        int dataType;
        QStringList cells;
        QStringList expected;
        bool ascending;
    };
    // Numbers go by value, so 9 comes before 10 and "1,234.50" counts as 1234.5. The empty cell
    // falls between the numbers and the texts. In the date column 05/03/2024 is 5 March and so
    // follows 20 January, and a blank cell ends up last.
    const Case cases[] = {
        {"numbers then text",
         grid::flexDTEmpty,
         {"10", "abd", "9", "Abc", "1,234.50", "-3", "", "b"},
         {"-3", "9", "10", "1,234.50", "", "Abc", "abd", "b"},
         true},
        {"descending", grid::flexDTEmpty, {"2", "b", "10", "a"}, {"b", "a", "10", "2"}, false},
        {"day-first dates",
         grid::flexDTDate,
         {"05/03/2024", "01/12/2023", "20/01/2024 08:00:00", " "},
         {"01/12/2023", "20/01/2024 08:00:00", "05/03/2024", " "},
         true},
    };
    for (const Case& c : cases) {
        g = std::make_unique<FlexGrid>();
        g->SetCols(2);
        g->SetColDataType(0, c.dataType);
        // Column 1 tags each row with its place before the sort, so that a row can be recognised
        // wherever it ends up.
        for (int i = 0; i < c.cells.size(); ++i)
            g->AddItem({c.cells[i], QString::number(i)});
        g->SetRowHeight(2, 0);  // travels with its row
        // Read before the sort, while the hidden row is still row 2. In the first case this is
        // "abd" with tag "1", which ends up as row 7 and must be the one hidden row there.
        const QString hiddenTag = g->TextMatrix(2, 1);
        g->SetCol(0);
        g->SetSort(c.ascending ? grid::flexSortGenericAscending : grid::flexSortGenericDescending);
        QStringList got;
        for (int r = 1; r < g->Rows(); ++r) {
            got << g->TextMatrix(r, 0);
            EXPECT_EQ(g->RowIsVisible(r), g->TextMatrix(r, 1) != hiddenTag) << c.name;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(FlexGridTest, MouseAndKeysRaiseTheGridsEvents)
{
    Fill(5);
    Show();
    QSignalSpy clicks(g.get(), &FlexGrid::Click);
    QSignalSpy doubles(g.get(), &FlexGrid::DblClick);
    QSignalSpy downs(g.get(), &FlexGrid::MouseDown);
    QSignalSpy headers(g.get(), &FlexGrid::HeaderClick);

    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(3, 1));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), grid::vbLeftButton);

    // Adds a second MouseDown, whose first argument tells the buttons apart.
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, CellCentre(2, 0));
    EXPECT_EQ(downs.at(1).at(0).toInt(), grid::vbRightButton);

    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    EXPECT_EQ(doubles.count(), 1);

    // A click on a header selects its whole column, row 1 current.
    QHeaderView* h = g->horizontalHeader();
    // The middle of section 2 in the header's own viewport, well away from the edges where a press
    // would start a resize.
    const int x = h->sectionViewportPosition(2) + h->sectionSize(2) / 2;
    // Taken afresh, because the right click and the double click above may have raised Click as
    // well.
    const int before = clicks.count();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    EXPECT_EQ(clicks.count(), before + 1);
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers.at(0).at(0).toInt(), 2);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), 5);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->ColSel(), 2);
    // A click on a cell of that column narrows the selection again.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(g->RowSel(), 1);

    QList<int> codes, characters;
    bool swallowDown = false;
    // The key code comes by reference, and a handler that sets it to 0 cancels the key. A direct
    // connection is needed for this, which is what sender and receiver in one thread give.
    QObject::connect(g.get(), &FlexGrid::KeyDown, g.get(), [&](int& code, int) {
        codes << code;
        if (swallowDown)
            code = 0;
    });
    QObject::connect(g.get(), &FlexGrid::KeyPress, g.get(), [&](int& ascii) { characters << ascii; });
    g->setFocus();
    QTest::keyClick(g.get(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(g.get(), Qt::Key_Return);
    QTest::keyClick(g.get(), Qt::Key_R);  // no search-as-you-type
    EXPECT_EQ(g->Row(), 2);
    swallowDown = true;
    QTest::keyClick(g.get(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2) << "a swallowed key does not move the cell";
    // KeyDown reports key codes, so the R key is 82 whatever the case, and the swallowed arrow is
    // still listed because the handler saw it first. KeyPress reports characters, so the arrows
    // are missing there and R arrives as 'r'.
    EXPECT_EQ(codes, (QList<int>{40, 13, 82, 40}));
    EXPECT_EQ(characters, (QList<int>{13, 'r'}));
}

TEST_F(FlexGridTest, TopRowScrollsTheView)
{
    Fill(200);
    Show();
    g->SetTopRow(50);
    EXPECT_EQ(g->TopRow(), 50);
    // The topmost pixel of the viewport belongs to view row 49, which is grid row 50.
    EXPECT_EQ(g->rowAt(0), 49);
    // Setting the current row does not scroll by itself.
    g->SetRow(120);
    EXPECT_EQ(g->rowAt(0), 49);
    // The user's scrolling moves it.
    g->verticalScrollBar()->setValue(g->verticalHeader()->sectionPosition(9));
    EXPECT_EQ(g->TopRow(), 10);
}

}  // namespace
