/*
 * Runs the grid, combo, mask, Null and tab-order helpers of basFunciones against database rows and
 * real Qt widgets. The data tests insert or change rows with Exec, read them back through GetRs,
 * hand the recordset to a loader and then inspect the widget itself. The grid tests share the
 * Cuentas table and the grid that SetUp makes, and some fill the same grid several times, so the
 * order of calls inside a test matters. The mask and tab-order tests need no rows and build their
 * own windows, with positions given in twips.
 */
#include "tests/maintenance/MaintenanceFixture.h"

#include "foundation/basConexiones.h"
#include "maintenance/basFunciones.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/TabOrder.h"
#include "platform/grid/FlexGrid.h"

#include <QFontInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <cmath>
#include <memory>

using basFunciones::Sn_CargarGrilla;

namespace {

// GoogleTest builds a new fixture object for each test, so the current row, widths and contents of
// g do not pass from one test to the next.
class BasFunciones : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        Exec(QStringLiteral("CREATE TABLE Cuentas (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "Nombre varchar(50) NULL, MontoTotal money NULL, Activo bit NULL, "
                            "Password varchar(20) NULL)"));
        // The ids come out as 1, 2 and 3 in this order, and the tests rely on it: record n lands
        // in grid row n when sorted by Id. The rows cover a thousands separator, a Null amount and
        // flag, a negative amount below one, and a name with a tab, which could split a cell if
        // rows were passed to the grid as tab-separated text.
        Exec(QStringLiteral("INSERT INTO Cuentas (Nombre, MontoTotal, Activo, Password) VALUES "
                            "('ALFA', 1234.5, 1, 'x'), (?, NULL, NULL, 'y'), ('GAMMA', -0.5, 0, 'z')"),
             {QStringLiteral("BETA\tCON TAB")});
        g = std::make_unique<grid::FlexGrid>();
        g->resize(400, 300);
    }

    // The order is pasted into the SQL as text, so it takes a column list such as "Nombre DESC".
    // The SELECT list fixes the grid columns the tests use: Id is 0, Nombre 1, MontoTotal 2,
    // Activo 3 and Password 4.
    ado::Recordset Cuentas(const char* order = "Id")
    {
        return basConexiones::GetRs(QStringLiteral("SELECT Id, Nombre, MontoTotal, Activo, Password "
                                                   "FROM Cuentas ORDER BY %1")
                                        .arg(QLatin1String(order)));
    }

    QStringList Row(int r) const
    {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c)
            out << g->TextMatrix(r, c);
        return out;
    }

    // The width unit in twips, taken from the font actually in use rather than the one requested.
    // With a 9 point font it is 135, so a column of 10 units is 1350 twips wide.
    int Unit() const { return int(std::lround(15 * QFontInfo(g->font()).pointSizeF())); }

    // The column has the grid's own width: setting it back to none changes nothing.
    bool HasDefaultWidth(int col) const
    {
        const int antes = g->ColWidth(col);
        // The probe writes to the grid even though the method is const. When it returns false, the
        // column has already lost its own width, so measure a width before calling this.
        g->SetColWidth(col, -1);
        return g->ColWidth(col) == antes;
    }

    std::unique_ptr<grid::FlexGrid> g;
};

// ---- Sn_CargarGrilla -------------------------------------------------------------------

TEST_F(BasFunciones, GridFillWritesHeaderCellsMoneyAndBooleans)
{
    ado::Recordset rs = Cuentas();
    // Nothing is hidden or excluded here. The 0 is the key column, the first flag leaves the
    // current row alone and the second sets widths by type.
    Sn_CargarGrilla(g.get(), rs, QString(), QString(), 0, true, false);
    EXPECT_EQ(Row(0), (QStringList{"Id", "Nombre", "MontoTotal", "Activo", "Password"}));
    EXPECT_EQ(Row(1), (QStringList{"1", "ALFA", "1,234.50", "-1", "x"}));
    // A Null amount shows as empty text, while a Null flag shows as 0, the same as False; True is
    // -1.
    EXPECT_EQ(Row(2), (QStringList{"2", "BETA\tCON TAB", "", "0", "y"})) << "a tab stays in its cell";
    EXPECT_EQ(Row(3), (QStringList{"3", "GAMMA", "-0.50", "0", "z"}));
    EXPECT_EQ(g->ColDataType(3), grid::flexDTBoolean);
    EXPECT_TRUE(HasDefaultWidth(1)) << "no width changed";
    EXPECT_EQ(g->Row(), 0) << "the current row stays on the header";
    EXPECT_EQ(g->BackColorSel(), 0xFFFF00);
    EXPECT_EQ(g->ForeColorSel(), 0);
    // Qt creates a parentless widget hidden and this test never shows it, so the loader itself
    // must have done so.
    EXPECT_FALSE(g->isHidden());
    // The loader walks the caller's own recordset, so a caller that wants to read it again has to
    // move it back first.
    EXPECT_TRUE(rs.EOF()) << "the recordset ends after its last record";
}

// Hiding and excluding differ in the column numbers. A hidden column stays in place with width 0
// and keeps its text, while an excluded one is left out and the later ones move left: without
// MontoTotal and Password, Activo is column 2 instead of 3. Both lists match names in any case.
TEST_F(BasFunciones, GridFillOptions)
{
    struct Case {
        const char* name;
        QString ocultas, excluidas;
        bool anchos;
        QStringList header;
        QList<int> widthsInUnits;  // -1: the default width
    };
    const Case cases[] = {
        {"hidden id, excluded password in lower case",
         "id",
         "password",
         false,
         {"Id", "Nombre", "MontoTotal", "Activo"},
         {0, -1, -1, -1}},
        {"widths by type", "", "Password,MontoTotal", true, {"Id", "Nombre", "Activo"}, {10, 10, 6}},
        {"hidden wins over widths",
         "Nombre",
         "",
         true,
         {"Id", "Nombre", "MontoTotal", "Activo", "Password"},
         {10, 0, 10, 6, 10}},
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps widths set by an earlier one from passing for the default
        // width.
        g = std::make_unique<grid::FlexGrid>();
        Sn_CargarGrilla(g.get(), Cuentas(), c.ocultas, c.excluidas, 0, true, c.anchos);
        EXPECT_EQ(Row(0), c.header) << c.name;
        for (int col = 0; col < int(c.widthsInUnits.size()); ++col) {
            const int units = c.widthsInUnits[col];
            if (units < 0)
                EXPECT_TRUE(HasDefaultWidth(col)) << c.name << " column " << col;
            else
                EXPECT_EQ(g->ColWidth(col), units * Unit()) << c.name << " column " << col;
        }
        EXPECT_EQ(g->TextMatrix(3, 0), "3") << c.name << ": hidden cells are filled";
    }
}

TEST_F(BasFunciones, GridFillChoosesTheCurrentRow)
{
    g->show();
    // The top row depends on how many rows fit, so the grid must be on screen at its real size
    // before the fills.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    // No key, not left alone: the last row, with row 1 on top when everything fits.
    Sn_CargarGrilla(g.get(), Cuentas(), QString(), QString(), 0, false, false);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->TopRow(), 1);

    // A grid too short for its rows shows the last ones.
    g->resize(400, 4 * forms::TwipsToPixels(g->RowHeight(1)) + 1);  // rows that fit: 4 - 2
    // Eight records and the header make nine rows. The last row is then 8 and the top row 9 - 2 =
    // 7, so rows 7 and 8 are the ones in view.
    for (int i = 0; i < 5; ++i)
        Exec(QStringLiteral("INSERT INTO Cuentas (Nombre) VALUES ('MAS')"));
    Sn_CargarGrilla(g.get(), Cuentas(), QString(), QString(), 0, false, false);
    EXPECT_EQ(g->Row(), 8);
    EXPECT_EQ(g->TopRow(), g->Rows() - 2);

    // A kept key brings its row back after the order changed.
    g->SetRow(3);  // GAMMA
    // The key is the current row's text in column 1, which the loader must read before it replaces
    // the rows. In descending order the five MAS rows come first, so GAMMA moves from row 3 to row
    // 6.
    Sn_CargarGrilla(g.get(), Cuentas("Nombre DESC"), QString(), QString(), 1, false, false);
    EXPECT_EQ(g->TextMatrix(g->Row(), 1), "GAMMA");
    EXPECT_EQ(g->TopRow(), g->Row());
    // A key gone from the rows: nothing more happens.
    Exec(QStringLiteral("DELETE FROM Cuentas WHERE Nombre = 'GAMMA'"));
    Sn_CargarGrilla(g.get(), Cuentas(), QString(), QString(), 1, false, false);
    // A lost key leaves the current row on the header; it does not fall back to the last row as a
    // fill without a key does.
    EXPECT_EQ(g->Row(), 0);
}

TEST_F(BasFunciones, GridFillOfNoRecordsLeavesTheHeader)
{
    // The first fill gives the second something to clear. The second also asks for a current row
    // to be chosen, which must do no harm when there are no records.
    Sn_CargarGrilla(g.get(), Cuentas(), QString(), QString(), 0, true, false);
    Exec(QStringLiteral("DELETE FROM Cuentas"));
    Sn_CargarGrilla(g.get(), Cuentas(), QString(), QString(), 0, false, false);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 4), "Password");
    EXPECT_FALSE(g->isHidden());
}

TEST_F(BasFunciones, GridFillThatFailsShowsTheGridAndKeepsTheRowsItFilled)
{
    // SQLite keeps a text in a bit column; it is no Boolean.
    Exec(QStringLiteral("UPDATE Cuentas SET Activo = 'quizas' WHERE Id = 3"));
    // The grid starts visible, so the later check shows that a failed fill does not leave it
    // hidden.
    g->show();
    try {
        Sn_CargarGrilla(g.get(), Cuentas(), QString(), QString(), 0, true, false);
        FAIL() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, vb::ErrNumber::TypeMismatch);
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basFunciones.Sn_CargarGrilla")))
            << e.Source.toStdString();
    }
    EXPECT_FALSE(g->isHidden());
    // The header and the records with Id 1 and 2 remain. The third record fails at its flag, and
    // its partly filled row is not kept.
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(2, 1), "BETA\tCON TAB");
}

// ---- combo boxes -----------------------------------------------------------------------

TEST_F(BasFunciones, ComboFill)
{
    // The ids go in as 7 and then 3 so that the order must come from the query, and the padded
    // name shows that texts are trimmed.
    Exec(QStringLiteral(
        "INSERT INTO Sistemas (SistemaId, Nombre) VALUES (7, '  SEGURIDAD  '), (3, 'CONTABLE')"));
    struct Case {
        const char* name;
        const char* sql;
        bool todos;
        QStringList texts;
        QList<long> data;
        int listIndex;
        int clicks;
    };
    // With no rows, the "all" entry is still added but not chosen, so the index stays at -1 and no
    // Click is raised. With rows, the first entry is chosen and raises one Click.
    const Case cases[] = {
        {"names from the columns",
         "SELECT SistemaId, Nombre FROM Sistemas ORDER BY SistemaId",
         false,
         {"CONTABLE", "SEGURIDAD"},
         {3, 7},
         0,
         1},
        {"all first and chosen",
         "SELECT SistemaId, Nombre FROM Sistemas ORDER BY SistemaId",
         true,
         {"-- T O D O S --", "CONTABLE", "SEGURIDAD"},
         {0, 3, 7},
         0,
         1},
        {"all alone on no rows",
         "SELECT SistemaId, Nombre FROM Sistemas WHERE 1 = 0",
         true,
         {"-- T O D O S --"},
         {0},
         -1,
         0},
        {"nothing on no rows", "SELECT SistemaId, Nombre FROM Sistemas WHERE 1 = 0", false, {}, {}, -1, 0},
    };
    for (const Case& c : cases) {
        forms::ComboBox cmb;
        // The old entry must be gone after the load. The spy is attached after this selection, so
        // it counts just the clicks the loader causes.
        cmb.AddItem(QStringLiteral("viejo"));
        cmb.SetListIndex(0);
        QSignalSpy clicks(&cmb, &forms::ComboBox::Click);
        QString valor, texto;
        int largo = 0;
        basFunciones::Sn_CargarCombo(&cmb, basConexiones::GetRs(QString::fromLatin1(c.sql)), valor, texto,
                                     c.todos, largo);
        QStringList texts;
        QList<long> data;
        for (int i = 0; i < cmb.ListCount(); ++i) {
            texts << cmb.List(i);
            data << cmb.ItemData(i);
        }
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
        EXPECT_EQ(cmb.ListIndex(), c.listIndex) << c.name;
        EXPECT_EQ(clicks.count(), c.clicks) << c.name;
        // The names and the length are checked only when a record was read. The "all" entry comes
        // from no record, so with it there must be more than one text.
        if (!c.texts.isEmpty() && c.texts.size() > (c.todos ? 1 : 0)) {
            EXPECT_EQ(texto, "Nombre") << c.name;
            EXPECT_EQ(valor, "SistemaId") << c.name;
            EXPECT_EQ(largo, 50) << c.name;
        }
    }

    // Named columns in another order; a Null id cannot be item data.
    forms::ComboBox cmb;
    // Here the name column comes first in the query, so taking the columns by position would swap
    // text and id. The names passed in must decide.
    QString valor = QStringLiteral("SistemaId"), texto = QStringLiteral("Nombre");
    int largo = 0;
    basFunciones::Sn_CargarCombo(&cmb,
                                 basConexiones::GetRs(QStringLiteral(
                                     "SELECT Nombre, SistemaId FROM Sistemas ORDER BY SistemaId")),
                                 valor, texto, false, largo);
    EXPECT_EQ(cmb.List(0), "CONTABLE");
    EXPECT_EQ(cmb.ItemData(1), 7);
    try {
        // A Null id must raise an error; turned into 0, it would look like the "all" entry.
        basFunciones::Sn_CargarCombo(&cmb, basConexiones::GetRs(
                                               QStringLiteral("SELECT NULL AS Id, Nombre FROM Sistemas")));
        FAIL() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidUseOfNull);
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basFunciones.Sn_CargarCombo")));
    }
}

TEST_F(BasFunciones, ComboPositionByTextOrItemData)
{
    forms::ComboBox cmb;
    const struct {
        const char* text;
        long data;
    } entries[] = {{"-- T O D O S --", 0}, {"  Uno ", 7}, {"DOS", 2}};
    // NewIndex gives the place of the entry just added, so each number is attached to its own
    // text.
    for (const auto& e : entries) {
        cmb.AddItem(QString::fromLatin1(e.text));
        cmb.SetItemData(cmb.NewIndex(), e.data);
    }
    struct Case {
        vb::Variant value;
        int index;
    };
    // The type of the value decides the search. Text is compared with the entries, ignoring case
    // and outer spaces; a number is compared with the item data. So 7 finds "Uno", while the text
    // "7" finds nothing. Null counts as 0 and so lands on the "all" entry.
    const Case cases[] = {{vb::Variant(" uno"), 1}, {vb::Variant("DOS "), 2}, {vb::Variant(7), 1},
                          {vb::Variant(2.0), 2},    {vb::Variant::Null(), 0}, {vb::Variant("tres"), -1},
                          {vb::Variant(99), -1},    {vb::Variant("7"), -1}};
    for (const Case& c : cases) {
        cmb.SetListIndex(1);
        // Sn_PosicionarCombo may rewrite its argument, so it gets a copy and the case keeps the
        // original for the checks below.
        vb::Variant v = c.value;
        basFunciones::Sn_PosicionarCombo(&cmb, v);
        EXPECT_EQ(cmb.ListIndex(), c.index) << c.value.debugText().toStdString();
        if (c.value.isNull()) {
            EXPECT_EQ(v, vb::Variant(std::int16_t(0))) << "Null becomes 0 for the caller";
        }
    }
    forms::ComboBox empty;
    basFunciones::Sn_PosicionarCombo(&empty, vb::Variant::Null());
    EXPECT_EQ(empty.ListIndex(), -1);
}

// ---- enabling masks --------------------------------------------------------------------

TEST_F(BasFunciones, EnableMask)
{
    // Every element starts enabled but element 1; index 3 is a hole in the last array.
    struct Case {
        const char* mask;
        QList<int> indexes;
        QList<bool> expected;
    };
    // A mask character applies to the element whose index equals its position, not to the next
    // existing element. In "1110" the final 0 belongs to the missing index 3, so element 4 lies
    // beyond the mask and stays enabled; counting by existing elements would have disabled it. "1"
    // enables, "0" disables, and another character changes nothing.
    const Case cases[] = {
        {"1100000010",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {true, true, false, false, false, false, false, false, true, false}},
        {" 1x0 ", {0, 1, 2}, {true, false, false}},  // "x" leaves element 1 as it was
        {"01", {0, 1, 2}, {false, true, true}},      // element 2 beyond the mask
        {"0000000", {0, 1}, {false, false}},         // longer than the array
        {"1110", {0, 1, 2, 4}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        QWidget form;
        forms::ControlArray<QPushButton> botones;
        for (int i : c.indexes) {
            botones.Add(i, new QPushButton(&form));
            // Element 1 starts disabled so that a "1" has something to enable and an "x" can be
            // seen to leave it alone.
            botones(i)->setEnabled(i != 1);
        }
        QString mask = QString::fromLatin1(c.mask);
        basFunciones::Sn_CtrlEnabled(botones, mask);
        EXPECT_EQ(mask, QString::fromLatin1(c.mask).trimmed()) << "written back trimmed";
        QList<bool> got;
        for (int i : c.indexes)
            got << botones(i)->isEnabled();
        EXPECT_EQ(got, c.expected) << c.mask;
    }
}

// ---- Null values -----------------------------------------------------------------------

TEST_F(BasFunciones, NullValuesBecomeEmptyTextOrZero)
{
    Exec(QStringLiteral(
        "INSERT INTO Funciones (Nombre, SistemaId, MenuId, Control) VALUES (NULL, 1, NULL, 'x')"));
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT MenuId, Nombre, Control FROM Funciones"));
    // With a field, the replacement follows the column: a Null MenuId becomes 0 and a Null Nombre
    // becomes empty text.
    EXPECT_EQ(basFunciones::ValorNoNulo(rs.Fields(0)), vb::Variant(std::int16_t(0)));
    EXPECT_EQ(basFunciones::ValorNoNulo(rs.Fields(1)), vb::Variant(QString()));
    EXPECT_EQ(basFunciones::ValorNoNulo(rs.Fields(2)), vb::Variant("x"));
    struct Case {
        vb::Variant value;
        const char* defecto;
        vb::Variant expected;
    };
    // With a plain value, the default is given as text: "0" becomes the number 0 and other text
    // stays text. Only Null is replaced, so an Empty variant comes back as it was.
    const Case cases[] = {{vb::Variant::Null(), "0", vb::Variant(std::int16_t(0))},
                          {vb::Variant::Null(), "nada", vb::Variant("nada")},
                          {vb::Variant::Null(), "", vb::Variant(QString())},
                          {vb::Variant(-1), "0", vb::Variant(-1)},
                          {vb::Variant(), "0", vb::Variant()}};
    for (const Case& c : cases)
        EXPECT_EQ(basFunciones::ValorNoNulo(c.value, QString::fromLatin1(c.defecto)), c.expected)
            << c.value.debugText().toStdString() << " / " << c.defecto;
}

// ---- tab order -------------------------------------------------------------------------

// Twips as a widget can hold them: whole pixels.
int Twips(int twips)
{
    // At 15 twips a pixel, a width of 5630 comes back as 5625, so an expected size that is no
    // whole number of pixels must pass through here before it is compared.
    return forms::PixelsToTwips(forms::TwipsToPixels(twips));
}

// The name matters as much as the place, because SetTabIndex picks out its data frames by name.
// The parent owns the new frame.
QGroupBox* Frame(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* f = new QGroupBox(parent);
    f->setObjectName(name);
    forms::Move(f, left, top, width, height);
    return f;
}

// The place is relative to the parent, so controls in different frames can have the same
// coordinates.
template <class T>
T* Control(QWidget* parent, const QString& name, int left, int top)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    forms::Move(w, left, top, 1200, 285);
    return w;
}

TEST_F(BasFunciones, TabIndexOrdersAFramesControlsAndSizesTheWindow)
{
    QWidget form;
    // Made first and placed at the top left, it would lead an order based on creation or on place
    // alone. It must come last because it stands outside the data frame.
    auto* outside = Control<QPushButton>(&form, QStringLiteral("CmdSalir"), 0, 0);
    QGroupBox* fra = Frame(&form, QStringLiteral("FraData_0"), 120, 600, 5400, 3000);
    // Made out of order: the tab order must come from the places.
    auto* cmd1 = Control<QPushButton>(fra, QStringLiteral("CmdABM_1"), 3690, 2460);
    auto* txt2 = Control<QLineEdit>(fra, QStringLiteral("TxtData_2"), 1620, 1350);
    auto* cmd0 = Control<QPushButton>(fra, QStringLiteral("CmdABM_0"), 2265, 2460);
    auto* txt0 = Control<QLineEdit>(fra, QStringLiteral("TxtData_0"), 1620, 315);
    auto* txt3 = Control<QLineEdit>(fra, QStringLiteral("TxtData_3"), 1620, 1845);
    auto* txt1 = Control<QLineEdit>(fra, QStringLiteral("TxtData_1"), 1620, 840);
    basFunciones::SetTabIndex(&form, 0, 0, 0, 0, 0);
    // Controls go by top and then by left. The fields have tops 315, 840, 1350 and 1845; both
    // buttons are at 2460, where left 2265 comes before 3690.
    EXPECT_EQ(forms::TabOrder(&form), (QList<QWidget*>{txt0, txt1, txt2, txt3, cmd0, cmd1, outside}));
    // The outer size; a window not in its sub-window yet takes it less a dialog's frame.
    EXPECT_EQ(forms::Height(&form), 600 + 3000 + 750 - 450);
    // The frame's right edge is 120 + 5400 = 5520; adding 200 and taking off 90 gives 5630, which
    // is no whole number of pixels.
    EXPECT_EQ(forms::Width(&form), Twips(120 + 5400 + 200 - 90));
}

TEST_F(BasFunciones, TabIndexRanksFramesByTheGivenIndexes)
{
    QWidget form;
    QGroupBox* f0 = Frame(&form, QStringLiteral("FraData_0"), 0, 0, 3000, 1500);
    QGroupBox* f1 = Frame(&form, QStringLiteral("fradata_1"), 3000, 0, 3000, 1500);  // any case
    QGroupBox* f2 = Frame(&form, QStringLiteral("FraData_2"), 0, 1500, 3000, 1500);
    QGroupBox* f3 = Frame(&form, QStringLiteral("FraData_3"), 3000, 1500, 3000, 4500);
    QGroupBox* orden = Frame(&form, QStringLiteral("fraOrden"), 0, 3000, 3000, 600);
    auto* g1 = Control<grid::FlexGrid>(f1, QStringLiteral("FgrData_0"), 60, 60);
    auto* a0 = Control<QLineEdit>(f0, QStringLiteral("TxtData_0"), 60, 300);
    auto* b0 = Control<QComboBox>(f0, QStringLiteral("CmbData_0"), 60, 900);
    auto* a2 = Control<QLineEdit>(f2, QStringLiteral("TxtData_1"), 60, 300);
    auto* a3 = Control<QCheckBox>(f3, QStringLiteral("ChkData_0"), 60, 300);
    auto* combo = Control<QComboBox>(orden, QStringLiteral("cmbOrden"), 60, 60);
    // A frame inside a FraData frame: its box is not a data control, but the frame is
    // measured where it stands in its own container.
    QGroupBox* nested = Frame(f0, QStringLiteral("fraInterna"), 60, 1200, 600, 9000);
    // The name looks like a data control's, but its parent is the nested frame, so it must not be
    // ranked among frame 0's own controls.
    auto* deep = Control<QLineEdit>(nested, QStringLiteral("TxtData_9"), 15, 15);

    // The indexes put frames 0, 2 and 3 in that sequence. Frame 1 is not among them, so its grid
    // follows their controls.
    basFunciones::SetTabIndex(&form, 0, 2, 3, 0, 0);
    const QList<QWidget*> order = forms::TabOrder(&form);
    EXPECT_EQ(order.mid(0, 5), (QList<QWidget*>{a0, b0, a2, a3, g1}));
    EXPECT_TRUE(order.contains(combo) && order.contains(deep));
    EXPECT_GT(order.indexOf(deep), 4);
    EXPECT_EQ(forms::Height(&form), 1200 + 9000 + 750 - 450) << "the nested frame is the lowest";
    // The width comes from the right edge of frames 1 and 3, 3000 + 3000 = 6000. The nested frame
    // sets the height alone.
    EXPECT_EQ(forms::Width(&form), Twips(6000 + 200 - 90));

    // With every index 0, frame 1's grid comes after all of frame 0.
    basFunciones::SetTabIndex(&form);
    // The second call works on the same window, so it must replace the order left by the first.
    // Just the controls of frames 0 and 1 are checked, which leaves the places of the others open.
    const QList<QWidget*> again = forms::TabOrder(&form);
    EXPECT_EQ(again.mid(0, 2), (QList<QWidget*>{a0, b0}));
    EXPECT_GT(again.indexOf(g1), again.indexOf(b0));
}

}  // namespace
