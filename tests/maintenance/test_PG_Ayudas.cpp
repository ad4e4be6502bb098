/*
 * Drives the lookup dialog on a small menu table and checks what reaches the receiving boxes. A
 * typical test puts its boxes into the shared oAyudaObjetos, sets drive to a function that works
 * the dialog, and calls PG_Ayudas; drive has to be set first because it runs while that call is
 * still open. The dialog loads and sorts its grid from the shared recordset and titles, and
 * accepting copies the current row into the receivers. Afterwards the shared list is back to its
 * single empty slot, so a lookup that expects values has to fill it again.
 */
#include "tests/maintenance/MaintenanceFixture.h"

#include "maintenance/Ayudas_Gral.h"
#include "maintenance/basUsuarios.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>

#include <memory>

using basUsuarios::oAyudaObjetos;
using basUsuarios::PG_Ayudas;

namespace {

const QString kMenu = QStringLiteral("SELECT MenuId, Nombre, NombreReal, Padre FROM Menu1 ORDER BY MenuId");
const QString kTitulos = QStringLiteral("ID#,Nombre,NombreReal,Padre");
const QString kCampos = QStringLiteral("MenuId,Nombre,NombreReal,Padre");

// Fixture with seven menu rows and four text boxes to receive the chosen row. The boxes start with
// "antes", so a box that no lookup wrote to can be told apart.
class Lookup : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        // Ids 1 to 7; sorted by name: Alvarez Lista, EZeta, Gomez, Menu Arbol, Perfiles,
        // Sistemas, Usuarios.
        const char* rows[][3] = {{"Usuarios", "mnuUsuarios", "mnuSeguridad"},
                                 {"Perfiles", "mnuPerfiles", "mnuSeguridad"},
                                 {"Sistemas", "mnuSistemas", nullptr},
                                 {"Gomez", "mnuGomez", "mnuOtros"},
                                 {"Alvarez Lista", "mnuAlvarez", "mnuOtros"},
                                 {"EZeta", "mnuEzeta", "mnuOtros"},
                                 {"Menu Arbol", "mnuArbol", "mnuHerramientas"}};
        // Only Sistemas has a null pointer as its third value; it is bound as a null of string
        // type, so its Padre is stored as NULL. The keys follow the insert order, Usuarios 1 to
        // Menu Arbol 7.
        for (const auto& r : rows)
            Exec(QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]),
                  r[2] ? QVariant(QString::fromLatin1(r[2])) : QVariant(QMetaType::fromType<QString>())});
        // The boxes are children of owner, which deletes them; receivers holds plain pointers that
        // must not be deleted.
        owner = std::make_unique<QWidget>();
        for (int i = 0; i < 4; ++i) {
            receivers[i] = new forms::TextBox(owner.get());
            receivers[i]->SetText(QStringLiteral("antes"));
        }
    }

    // Receivers 1..n for the next lookup.
    void Receive(int n)
    {
        // Slot 0 is an empty pointer because receivers count from 1: slot 1 takes the first column
        // of the query, slot 2 the second.
        oAyudaObjetos = {QPointer<QWidget>()};
        for (int i = 0; i < n; ++i)
            oAyudaObjetos.append(receivers[i]);
    }

    QStringList Received(int n) const
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << receivers[i]->Text();
        return out;
    }

    // Texts of one column in grid order from row 1, leaving out the header; visibleOnly also
    // leaves out the rows a search has hidden.
    static QStringList Column(const grid::FlexGrid* g, int col, bool visibleOnly = false)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            if (!visibleOnly || g->RowIsVisible(r))
                out << g->TextMatrix(r, col);
        return out;
    }

    static QStringList Headers(const grid::FlexGrid* g)
    {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c)
            out << g->TextMatrix(0, c);
        return out;
    }

    // Types into the search box after emptying it, then ends with the given key, which is what
    // starts the search. With an empty text the key alone is sent, and the search then shows the
    // hidden rows again.
    static void Search(Ayudas_Gral& d, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        d.Txt->setFocus();
        d.Txt->selectAll();
        d.Txt->del();
        QTest::keyClicks(d.Txt, text);
        QTest::keyClick(d.Txt, key);
    }

    static void ClickHeader(Ayudas_Gral& d, int col)
    {
        QHeaderView* h = d.Grilla->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    }

    std::unique_ptr<QWidget> owner;
    forms::TextBox* receivers[4] = {};
};

TEST_F(Lookup, MenuTreeLookupHidesTheIdSortsByNameAndAcceptsIntoTwoReceivers)
{
    drive = [](Ayudas_Gral& d) {
        const grid::FlexGrid* g = d.Grilla;
        EXPECT_EQ(d.windowTitle(), "Menu");
        EXPECT_EQ(Headers(g), (QStringList{"", "Nombre", "NombreReal", "Padre"}));
        EXPECT_EQ(g->ColWidth(0), 0);
        EXPECT_TRUE(g->isColumnHidden(0));
        // Counted from 1, so search column 2 is grid column 1, Nombre.
        EXPECT_EQ(d.IntColBusqueda(), 2);
        EXPECT_EQ(g->Col(), 1);
        EXPECT_EQ(Column(g, 1), (QStringList{"Alvarez Lista", "EZeta", "Gomez", "Menu Arbol", "Perfiles",
                                             "Sistemas", "Usuarios"}));
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(d.lbl->text(), "Nombre");
        EXPECT_EQ(g->ColFormat(0), "#");
        EXPECT_EQ(g->ColAlignment(0), grid::flexAlignRightCenter);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(g->FixedAlignment(c), grid::flexAlignCenterCenter);
            EXPECT_TRUE(g->HeaderBold(c));
        }
        // Row 6 by name is Sistemas, the one row whose Padre is NULL.
        EXPECT_EQ(g->TextMatrix(6, 3), " ") << "a Null reaches the receivers as a blank";
        EXPECT_EQ(g->BackColorSel(), 0xFFFF00);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    };
    Receive(2);
    PG_Ayudas(kMenu, QStringLiteral("Menu"), kTitulos, kCampos);
    EXPECT_EQ(lookupsShown, 1);
    EXPECT_FALSE(stillOpen);
    // The first row by name is Alvarez Lista, key 5. The hidden key column is copied like the
    // others, and the third box keeps "antes" because two were offered.
    EXPECT_EQ(Received(3), (QStringList{"5", "Alvarez Lista", "antes"}));
    ASSERT_EQ(oAyudaObjetos.size(), 1);
    EXPECT_TRUE(oAyudaObjetos[0].isNull());
    EXPECT_TRUE(basUsuarios::rsAyuda.isNothing());
    EXPECT_EQ(basUsuarios::vAyudaTitulos, (QStringList{"", "ID#", "Nombre", "NombreReal", "Padre"}));
    EXPECT_EQ(basUsuarios::vAyudaCampos.value(4), "Padre");
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, TitleMarksChooseHeadersHiddenColumnsAndTheSearchColumn)
{
    struct Case {
        const char* titles;
        QStringList headers;
        int search;
        QList<bool> hidden;
    };
    // Marks at the end of a title: # hides the column and blanks its header, @ blanks the header
    // and takes the search, * takes the search with the title kept. With no search mark the search
    // is on column 2. Of two stars the first wins (2, not 3), of two @ the last (4, not 2), and an
    // @ on 3 holds against a later star on 4. A title beyond the four columns is ignored.
    const Case cases[] = {
        {"ID#,Nombre,NombreReal,Padre",
         {"", "Nombre", "NombreReal", "Padre"},
         2,
         {true, false, false, false}},
        {"ID,Nombre*,NombreReal*,Padre",
         {"ID", "Nombre", "NombreReal", "Padre"},
         2,
         {false, false, false, false}},
        {"ID,Nombre,NombreReal*,Padre",
         {"ID", "Nombre", "NombreReal", "Padre"},
         3,
         {false, false, false, false}},
        {"ID,Nombre,NombreReal@,Padre*", {"ID", "Nombre", "", "Padre"}, 3, {false, false, false, false}},
        {"ID,Nombre@,NombreReal,Padre@", {"ID", "", "NombreReal", ""}, 4, {false, false, false, false}},
        {"ID#,Nombre", {"", "Nombre", "", ""}, 2, {true, false, true, true}},  // untitled: hidden
        {"ID,Nombre,NombreReal,Padre,Sobra",
         {"ID", "Nombre", "NombreReal", "Padre"},
         2,
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        drive = [&](Ayudas_Gral& d) {
            EXPECT_EQ(Headers(d.Grilla), c.headers) << c.titles;
            EXPECT_EQ(d.IntColBusqueda(), c.search) << c.titles;
            EXPECT_EQ(d.Grilla->Col(), c.search - 1) << c.titles;
            QList<bool> hidden;
            for (int col = 0; col < 4; ++col)
                hidden << (d.Grilla->ColWidth(col) == 0);
            EXPECT_EQ(hidden, c.hidden) << c.titles;
            QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
        };
        Receive(1);
        PG_Ayudas(kMenu, QStringLiteral("Menu"), QString::fromLatin1(c.titles), kCampos);
        EXPECT_EQ(Received(1), (QStringList{"antes"})) << c.titles;
    }
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, SearchHidesRowsWithoutTheTextAndAcceptsOnlyARowOnView)
{
    drive = [](Ayudas_Gral& d) {
        grid::FlexGrid* g = d.Grilla;
        const int height = g->RowHeight(0);
        g->SetRow(5);  // Perfiles, which "ez" hides
        Search(d, QStringLiteral("ez"));
        EXPECT_EQ(Column(g, 1, true), (QStringList{"Alvarez Lista", "EZeta", "Gomez"}));
        EXPECT_EQ(g->RowHeight(5), 0);
        EXPECT_TRUE(g->hasFocus());
        EXPECT_EQ(g->Row(), 1) << "a hidden current row gives way to the first one on view";
        EXPECT_EQ(Column(g, 1).first(), "Alvarez Lista") << "the sort stays";

        g->SetRow(3);
        Search(d, QStringLiteral("E"), Qt::Key_Tab);
        EXPECT_EQ(g->Row(), 3) << "a current row on view stays";
        EXPECT_TRUE(g->hasFocus()) << "Tab searches and leaves the focus in the grid";

        // "EMAS" leaves Sistemas alone, row 6. Row 3 is now hidden, so the current row moves to 6
        // and the grid scrolls to it.
        Search(d, QStringLiteral("EMAS"));
        EXPECT_EQ(Column(g, 1, true), (QStringList{"Sistemas"}));
        EXPECT_EQ(g->TopRow(), 6);
        EXPECT_EQ(g->Row(), 6);

        Search(d, QString());
        for (int r = 1; r < g->Rows(); ++r)
            EXPECT_EQ(g->RowHeight(r), height) << r;

        // Nothing matches, and the current row stays on the hidden row 6. Accepting therefore has
        // to check that the row is on view, or Sistemas would go into the receivers.
        Search(d, QStringLiteral("zzz"));
        EXPECT_TRUE(Column(g, 1, true).isEmpty());
        EXPECT_EQ(g->Row(), 6);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "nothing on view: accepting does nothing";
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // Escape in the search box does not close the dialog either.
        QTest::keyClick(d.Txt, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
    };
    Receive(2);
    PG_Ayudas(kMenu, QStringLiteral("Menu"), kTitulos, kCampos);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Received(2), (QStringList{"antes", "antes"}));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, HeaderClickSortsByThatColumnAndSearchesIt)
{
    drive = [](Ayudas_Gral& d) {
        grid::FlexGrid* g = d.Grilla;
        // Grid column 2 is NombreReal. The click sorts by it, puts its title in the label and
        // makes it the column that a search looks in.
        ClickHeader(d, 2);
        EXPECT_EQ(Column(g, 2), (QStringList{"mnuAlvarez", "mnuArbol", "mnuEzeta", "mnuGomez", "mnuPerfiles",
                                             "mnuSistemas", "mnuUsuarios"}));
        EXPECT_EQ(d.lbl->text(), "NombreReal@")
            << "an @ title shows its mark once the titles are written again";
        EXPECT_EQ(Headers(g), (QStringList{"ID#", "Nombre", "NombreReal@", "Padre"}));
        EXPECT_EQ(g->Row(), 1);
        Search(d, QStringLiteral("arb"));
        EXPECT_EQ(Column(g, 1, true), (QStringList{"Menu Arbol"}));
        QTest::keyClick(g, Qt::Key_Return);
    };
    Receive(4);
    PG_Ayudas(kMenu, QStringLiteral("Menu"), QStringLiteral("ID#,Nombre,NombreReal@,Padre"), kCampos);
    EXPECT_EQ(Received(4), (QStringList{"7", "Menu Arbol", "mnuArbol", "mnuHerramientas"}));

    // With one data row a header click changes nothing.
    drive = [](Ayudas_Gral& d) {
        // The texts are taken before the click because they are what it must leave alone, blank
        // headers included: a rewrite of the titles would turn them into "ID#" and "NombreReal@".
        const QStringList before = Headers(d.Grilla);
        const QString label = d.lbl->text();
        ClickHeader(d, 2);
        EXPECT_EQ(Headers(d.Grilla), before);
        EXPECT_EQ(d.lbl->text(), label);
        EXPECT_EQ(d.Grilla->Row(), 1);
        QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
    };
    PG_Ayudas(QStringLiteral("SELECT MenuId, Nombre, NombreReal, Padre FROM Menu1 WHERE MenuId = 1"),
              QStringLiteral("Menu"), QStringLiteral("ID#,Nombre,NombreReal@,Padre"), kCampos);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, ReceiversTakeTheColumnsThatHaveOne)
{
    const QString sql = QStringLiteral("SELECT MenuId, Nombre FROM Menu1 ORDER BY MenuId");
    struct Case {
        int receivers;
        QStringList expected;
    };
    // Two columns against a varying number of boxes: with three the last is left alone, with one
    // the name is dropped, with none the accept still closes the dialog.
    const Case cases[] = {{3, {"4", "Gomez", "antes"}},
                          {1, {"4", "antes", "antes"}},
                          {0, {"antes", "antes", "antes"}}};
    for (const Case& c : cases) {
        for (forms::TextBox* r : receivers)
            r->SetText(QStringLiteral("antes"));
        drive = [](Ayudas_Gral& d) {
            d.Grilla->SetRow(3);  // Gomez
            // The model does not count the header, so its row 2 is grid row 3.
            QTest::mouseDClick(d.Grilla->viewport(), Qt::LeftButton, {},
                               d.Grilla->visualRect(d.Grilla->model()->index(2, 1)).center());
        };
        Receive(c.receivers);
        PG_Ayudas(sql, QStringLiteral("Menu"), QStringLiteral("ID#,Nombre"), QStringLiteral("MenuId,Nombre"));
        EXPECT_EQ(Received(3), c.expected) << c.receivers;
        EXPECT_FALSE(stillOpen);
    }
}

TEST_F(Lookup, CancelEscapeAndTheCloseBoxLeaveTheReceivers)
{
    struct Case {
        const char* name;
        std::function<void(Ayudas_Gral&)> action;
        bool recordsetOpenAfter;
    };
    // cmd_Salir and Escape close the shared recordset; the close box ends the dialog but leaves
    // the recordset open. The shared list of receivers is emptied in all three cases.
    const Case cases[] = {
        {"Cancelar", [](Ayudas_Gral& d) { QTest::mouseClick(d.cmd_Salir, Qt::LeftButton); }, false},
        {"Escape in the grid", [](Ayudas_Gral& d) { QTest::keyClick(d.Grilla, Qt::Key_Escape); }, false},
        {"close box", [](Ayudas_Gral& d) { d.close(); }, true},
    };
    for (const Case& c : cases) {
        drive = c.action;
        Receive(2);
        PG_Ayudas(kMenu, QStringLiteral("Menu"), kTitulos, kCampos);
        EXPECT_FALSE(stillOpen) << c.name;
        EXPECT_EQ(Received(2), (QStringList{"antes", "antes"})) << c.name;
        EXPECT_EQ(basUsuarios::rsAyuda.State() == ado::adStateOpen, c.recordsetOpenAfter) << c.name;
        EXPECT_EQ(oAyudaObjetos.size(), 1) << c.name;
    }
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, DialogWidthFollowsTheColumnsUpToTheMainWindow)
{
    QMainWindow principal;
    forms::RegisterMainWindow(&principal);
    // The order matters: the value is the index into expected below.
    enum Branch { Designed, Widened, MainWindow };
    struct Case {
        const char* name;
        const char* sql;
        const char* titles;
        int mainWidthPixels;
        Branch branch;
    };
    const Case cases[] = {
        {"narrow columns keep the designed width", "SELECT MenuId, Nombre FROM Menu1", "ID#,Nombre", 2000,
         Designed},
        {"wide columns widen the dialog", "SELECT MenuId, Nombre, NombreReal, Padre FROM Menu1",
         "ID,Nombre,NombreReal,Padre", 2000, Widened},
        {"no wider than the main window", "SELECT MenuId, Nombre, NombreReal, Padre FROM Menu1",
         "ID,Nombre,NombreReal,Padre", 500, MainWindow},
    };
    for (const Case& c : cases) {
        principal.resize(c.mainWidthPixels, 400);
        const double mainWidth = forms::PixelsToTwips(c.mainWidthPixels);
        // The callback fills these while the dialog is open, and they carry its layout out for the
        // checks after PG_Ayudas has returned. They are declared inside the loop so that total
        // starts at 0 for each case.
        double dialog = 0, gridWidth = 0, cancelLeft = 0, acceptLeft = 0, total = 0;
        drive = [&](Ayudas_Gral& d) {
            const QFontMetrics fm(d.font());
            // Each visible column counts as wide as a run of the letter O: 10 for the first, 35
            // for the others. Hidden ones add nothing.
            for (int col = 0; col < d.Grilla->Cols(); ++col)
                if (d.Grilla->ColWidth(col) > 0)
                    total += forms::PixelsToTwips(
                        fm.horizontalAdvance(QString(col == 0 ? 10 : 35, QLatin1Char('O'))));
            const forms::TwipsLayout& t = d.Twips();
            dialog = t.Width(&d);
            gridWidth = t.Width(d.Grilla);
            cancelLeft = t.Left(d.cmd_Salir);
            acceptLeft = t.Left(d.Aceptar);
            QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
        };
        PG_Ayudas(QString::fromLatin1(c.sql), QStringLiteral("Menu"), QString::fromLatin1(c.titles),
                  QString());
        // In twips: columns of 5000 in total need 5600 and fit the designed 5865; columns of 6000
        // need 6600, so the dialog becomes 6800 wide, provided the main window is at least 6000.
        // Past that the main window's width is the limit.
        const Branch taken = total + 600 <= 5865 ? Designed : total <= mainWidth ? Widened : MainWindow;
        // Text widths depend on the font, so the branch is worked out from measured sizes and must
        // be the one the case is named for; otherwise the test stops instead of passing on another
        // branch.
        ASSERT_EQ(taken, c.branch) << c.name << ": the fixture no longer reaches its case";
        const double expected[] = {5865, total + 800, mainWidth};
        EXPECT_EQ(dialog, expected[c.branch]) << c.name;
        EXPECT_EQ(gridWidth, dialog - 200) << c.name;
        EXPECT_EQ(cancelLeft + 1020, gridWidth) << c.name << ": Cancelar ends with the grid";
        EXPECT_EQ(acceptLeft + 1020 + 100, cancelLeft) << c.name;
    }
}

TEST_F(Lookup, NoRowsShowsTheMessageAndOpensNothing)
{
    Receive(2);
    // The quotes travel inside a bound value and are compared as text with Nombre, so no row
    // matches.
    PG_Ayudas(QStringLiteral("SELECT MenuId, Nombre FROM Menu1 WHERE Nombre = ?"), QStringLiteral("Menu"),
              QStringLiteral("ID#,Nombre"), QString(), false, QString(),
              {vb::Variant(QStringLiteral("x' OR '1'='1"))});
    EXPECT_EQ(boxes, (QStringList{"No existen registros para buscar [&Aceptar]"}));
    EXPECT_EQ(lookupsShown, 0);
    EXPECT_EQ(oAyudaObjetos.size(), 1);
    EXPECT_EQ(Received(2), (QStringList{"antes", "antes"}));

    // A bound value finds its row.
    drive = [](Ayudas_Gral& d) {
        EXPECT_EQ(d.Grilla->Rows(), 2);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    };
    Receive(2);
    PG_Ayudas(QStringLiteral("SELECT MenuId, Nombre FROM Menu1 WHERE Nombre = ?"), QStringLiteral("Menu"),
              QStringLiteral("ID#,Nombre"), QString(), false, QString(),
              {vb::Variant(QStringLiteral("Gomez"))});
    EXPECT_EQ(Received(2), (QStringList{"4", "Gomez"}));
}

TEST_F(Lookup, CellsKeepTabsAndNullsReachTheReceiversAsABlank)
{
    // The name starts with AA, so it sorts first and is the row accepted; its key is 8, after the
    // seven of the fixture. The tab must stay inside its cell and not push text into the next
    // column.
    Exec(QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre) VALUES (?, 'mnuTab', NULL)"),
         {QStringLiteral("AA\tcon tab")});
    drive = [](Ayudas_Gral& d) {
        EXPECT_EQ(d.Grilla->TextMatrix(1, 1), "AA\tcon tab");
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    };
    Receive(4);
    PG_Ayudas(kMenu, QStringLiteral("Menu"), kTitulos, kCampos);
    EXPECT_EQ(Received(4), (QStringList{"8", "AA\tcon tab", "mnuTab", " "}));
}

TEST_F(Lookup, StartTextGoesIntoTheSearchBoxAndPicksItsRow)
{
    struct Case {
        const char* start;
        int row;
    };
    // "per" selects Perfiles, row 5 by name. "zz" is in no name, since EZeta has a single z, and
    // the current row is then the header, row 0.
    for (const Case& c : {Case{"per", 5}, Case{"zz", 0}}) {
        drive = [&](Ayudas_Gral& d) {
            EXPECT_EQ(d.Txt->Text(), QString::fromLatin1(c.start));
            EXPECT_EQ(d.Grilla->Row(), c.row) << c.start;
            EXPECT_EQ(d.lbl->text(), "Nombre");
            QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
        };
        PG_Ayudas(kMenu, QStringLiteral("Menu"), kTitulos, kCampos, false, QString::fromLatin1(c.start));
    }
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, DateColumnSortsByDate)
{
    const char* fechas[] = {"2024-03-05 10:00:00", "2023-12-01 00:00:00", "2024-01-20 08:00:00",
                            "2023-02-15 00:00:00"};
    for (const char* f : fechas)
        Exec(QStringLiteral("INSERT INTO Auditoria (Fecha) VALUES (?)"), {QString::fromLatin1(f)});
    drive = [](Ayudas_Gral& d) {
        // As text, 01/12/2023 would come first; by date 15/02/2023 does. A time of midnight is
        // left out of the cell text.
        EXPECT_EQ(Column(d.Grilla, 1),
                  (QStringList{"15/02/2023", "01/12/2023", "20/01/2024 8:00:00", "05/03/2024 10:00:00"}));
        QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
    };
    PG_Ayudas(QStringLiteral("SELECT AuditoriaId, Fecha FROM Auditoria"), QStringLiteral("Auditoria"),
              QStringLiteral("ID#,Fecha"), QString());
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, TheDialogsOwnInputReplacesTheSharedOneAtLoad)
{
    // The dialog is built by hand here and gets its recordset, titles and receivers as members.
    // Titles and receivers keep their empty slot 0, and Form_Load must come after the three are
    // set, since it is what takes them up.
    Ayudas_Gral d;
    d.Rs_Ayuda = basConexiones::GetRs(QStringLiteral("SELECT MenuId, Nombre FROM Menu1 WHERE MenuId = 2"));
    d.vTitulos = QStringList{QString(), QStringLiteral("ID#"), QStringLiteral("Nombre")};
    d.oObjetos = {QPointer<QWidget>(), receivers[0], receivers[1]};
    d.Form_Load();
    EXPECT_TRUE(d.Rs_Ayuda.isNothing());
    EXPECT_EQ(basUsuarios::vAyudaTitulos, d.vTitulos);
    EXPECT_EQ(d.Grilla->Rows(), 2);
    d.Aceptar_Click();
    EXPECT_EQ(Received(2), (QStringList{"2", "Perfiles"}));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Lookup, FailedLoadIsReportedAndTheDialogShowsWhatItHas)
{
    // The text cannot be read as a boolean, so the load stops at key 3. Keys 1 and 2 are in the
    // grid by then, which with the header makes 3 rows.
    Exec(QStringLiteral("UPDATE Menu1 SET Borrado = 'quizas' WHERE MenuId = 3"));
    drive = [](Ayudas_Gral& d) {
        EXPECT_FALSE(d.Grilla->isHidden());
        EXPECT_EQ(d.Grilla->Rows(), 3) << "the rows before the bad one";
        QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
    };
    PG_Ayudas(QStringLiteral("SELECT MenuId, Nombre, Borrado FROM Menu1 ORDER BY MenuId"),
              QStringLiteral("Menu"), QStringLiteral("ID#,Nombre,Borrado"), QString());
    ASSERT_EQ(Origins(), (QStringList{"Ayudas_Gral.Form_Load"}));
    EXPECT_TRUE(reported[0].err.Source.endsWith(QStringLiteral(" | basUsuarios.Sn_CargarGrilla")));

    // An error of the query itself travels to the caller with the lookup's origin.
    try {
        // A failed query throws to the caller, unlike the failed load above, which is reported
        // while the dialog still opens.
        PG_Ayudas(QStringLiteral("SELECT Nada FROM NoHay"), QStringLiteral("Menu"), kTitulos, kCampos);
        FAIL() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basUsuarios.PG_Ayudas"))) << e.Source.toStdString();
    }
    EXPECT_EQ(oAyudaObjetos.size(), 1) << "emptied also when the lookup fails";
}

}  // namespace
