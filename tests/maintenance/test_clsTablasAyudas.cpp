// The generic table data object's lookups (through the lookup dialog, offscreen) and its grid
// fill, on real tables.

#include "tests/maintenance/MaintenanceFixture.h"

#include "maintenance/clsTablas.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "tests/support/Errors.h"

#include <memory>

namespace {

// Tests the lookups by playing the user: Elegir stores a script in drive, the lookup call opens
// the dialog, and the script picks a row and accepts. The chosen values must then arrive in the
// text boxes, and the working record of tablas must follow the key.
class TablasAyudas : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        Exec(QStringLiteral("CREATE TABLE Rubros (RubroId INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " Nombre varchar(50) COLLATE NOCASE NULL, Codigo varchar(10) COLLATE NOCASE NULL,"
                            " MontoTotal money NULL, Activo bit NULL, Borrado bit NOT NULL DEFAULT 0)"));
        // Key 0 is given on purpose, as Find and FindCod treat it differently. The NULL amount,
        // the negative one and the deleted row serve the grid test.
        Exec(QStringLiteral("INSERT INTO Rubros (RubroId, Nombre, Codigo, MontoTotal, Activo, Borrado) VALUES"
                            " (0, 'CERO', 'Z00', NULL, NULL, 0), (1, 'FERRETERIA', 'F01', 1234.5, 1, 0),"
                            " (2, 'ALMACEN', 'A02', 0, 0, 1), (3, 'BAZAR', 'B03', -7.125, 1, 0)"));
        owner = std::make_unique<QWidget>();
        // Taken by reference so that the new boxes land in the array. The owner widget is their Qt
        // parent and deletes them.
        for (auto*& t : cajas) {
            t = new forms::TextBox(owner.get());
            // A text no lookup returns, so an untouched box can be recognised.
            t->SetText(QStringLiteral("antes"));
        }
        tablas.Parametro(QStringLiteral("Rubros"), QStringLiteral("RubroId"));
    }

    QStringList Recibido() const { return {cajas[0]->Text(), cajas[1]->Text(), cajas[2]->Text()}; }

    // Reads a row as displayed text; row 0 holds the headings.
    static QStringList Fila(const grid::FlexGrid* g, int r)
    {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c)
            out << g->TextMatrix(r, c);
        return out;
    }

    // The lookup accepts its row r (from 1), as the grid shows it.
    void Elegir(int r, QStringList* encabezados = nullptr, QStringList* primera = nullptr)
    {
        // Runs later, when the dialog opens, so everything is captured by value. The two lists
        // must still exist at that moment. The script stays in place until another is set.
        drive = [=](Ayudas_Gral& d) {
            if (encabezados)
                *encabezados = Fila(d.Grilla, 0);
            if (primera)
                *primera = Fila(d.Grilla, 1);
            d.Grilla->SetRow(r);
            QTest::mouseClick(d.Aceptar, Qt::LeftButton);
        };
    }

    std::unique_ptr<QWidget> owner;
    forms::TextBox* cajas[3] = {};
    clsTablas tablas;
};

}  // namespace

// The grid starts with a size, a width and a selected row of its own, to show what the fill
// replaces and what it keeps.
TEST_F(TablasAyudas, CargarGrillaShowsEveryRowAndColumnAndLeavesWidthsAlone)
{
    grid::FlexGrid g;
    g.SetCols(3);
    g.SetRows(3);
    g.SetColWidth(1, 999);
    g.SetRow(2);
    tablas.Cargar_Grilla(&g);
    // One heading row plus the four rows of Rubros.
    EXPECT_EQ(g.Rows(), 5) << "the deleted row too";
    EXPECT_EQ(Fila(&g, 0), (QStringList{"RubroId", "Nombre", "Codigo", "MontoTotal", "Activo", "Borrado"}));
    EXPECT_EQ(Fila(&g, 2), (QStringList{"1", "FERRETERIA", "F01", "1,234.50", "-1", "0"}));
    EXPECT_EQ(Fila(&g, 3), (QStringList{"2", "ALMACEN", "A02", "0.00", "0", "-1"}));
    EXPECT_EQ(g.TextMatrix(1, 3), "");
    // Amounts show two decimals, with a half rounded away from zero: -7.125 becomes -7.13. The
    // NULL amount above stays blank and is not shown as 0.00.
    EXPECT_EQ(g.TextMatrix(4, 3), "-7.13");
    EXPECT_EQ(g.ColDataType(4), grid::flexDTBoolean);
    EXPECT_EQ(g.ColWidth(1), 999);
    // The selection set on row 2 is gone after the fill.
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.BackColorSel(), 0xFFFF00);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(TablasAyudas, FindFillsTheTwoBoxesAndMovesToTheChosenRow)
{
    // Puts the record on ALMACEN, first by name, so that a lookup which does not move it can be
    // noticed.
    tablas.MoveFirst(QStringLiteral("Nombre"));
    QStringList encabezados, primera;
    Elegir(3, &encabezados, &primera);  // by name: ALMACEN, BAZAR, CERO, FERRETERIA
    tablas.Find(cajas[0], cajas[1], QString());
    EXPECT_EQ(lookupsShown, 1);
    EXPECT_EQ(encabezados, (QStringList{"Código", "Nombre"}));
    EXPECT_EQ(primera, (QStringList{"2", "ALMACEN"})) << "ordered by name, deleted rows listed";
    EXPECT_EQ(Recibido().mid(0, 2), (QStringList{"0", "CERO"}));
    EXPECT_EQ(tablas.Campos(QStringLiteral("Nombre")), vb::Variant("ALMACEN")) << "key 0 moves nowhere";

    Elegir(4);
    tablas.Find(cajas[0], cajas[1]);
    EXPECT_EQ(Recibido().mid(0, 2), (QStringList{"1", "FERRETERIA"}));
    EXPECT_EQ(tablas.Campos(QStringLiteral("RubroId")), vb::Variant(1));

    // A cancelled lookup leaves the boxes as they were, and the record follows the first.
    drive = [](Ayudas_Gral& d) { QTest::mouseClick(d.cmd_Salir, Qt::LeftButton); };
    // Only the key box is changed. Find still reads it after the cancel and moves to row 3, while
    // the second box keeps FERRETERIA.
    cajas[0]->SetText(QStringLiteral("3"));
    tablas.Find(cajas[0], cajas[1]);
    EXPECT_EQ(Recibido().mid(0, 2), (QStringList{"3", "FERRETERIA"}));
    EXPECT_EQ(tablas.Campos(QStringLiteral("RubroId")), vb::Variant(3));
    EXPECT_TRUE(reported.isEmpty());
}

// Without a MoveFirst or GetByKey before it, Find fills the boxes but does not load a record of
// its own accord.
TEST_F(TablasAyudas, FindOnAnObjectNeverPositionedFillsTheBoxesOnly)
{
    Elegir(2);
    tablas.Find(cajas[0], cajas[1]);
    EXPECT_EQ(Recibido().mid(0, 2), (QStringList{"3", "BAZAR"}));
    EXPECT_TRUE(tablas.GetStructure().Fields().Count() == 0) << "the working recordset is still new";
}

TEST_F(TablasAyudas, ConceptosLiquidacionListsItsCodeAndHidesTheKey)
{
    Exec(QStringLiteral(
        "CREATE TABLE ConceptosLiquidacion (ConceptoId INTEGER PRIMARY KEY,"
        " Nombre varchar(50) COLLATE NOCASE NULL, CodConcepto varchar(5) NULL, Borrado bit DEFAULT 0)"));
    Exec(QStringLiteral(
        "INSERT INTO ConceptosLiquidacion VALUES (7, 'SUELDO', 'S1', 0), (8, 'ANTIGUEDAD', 'A1', 0)"));
    clsTablas conceptos;
    conceptos.Parametro(QStringLiteral("ConceptosLiquidacion"), QStringLiteral("ConceptoId"));
    conceptos.MoveFirst(QStringLiteral("ConceptoId"));
    QStringList encabezados, primera;
    // Ordered by name, ANTIGUEDAD comes before SUELDO, so row 2 is key 7. The key column keeps an
    // empty heading but still feeds the first box.
    Elegir(2, &encabezados, &primera);
    conceptos.Find(cajas[0], cajas[1]);
    EXPECT_EQ(encabezados, (QStringList{"", "Nombre", "Codigo"}));
    EXPECT_EQ(primera, (QStringList{"8", "ANTIGUEDAD", "A1"}));
    EXPECT_EQ(Recibido().mid(0, 2), (QStringList{"7", "SUELDO"}));
    EXPECT_EQ(conceptos.Campos(QStringLiteral("ConceptoId")), vb::Variant(7));
}

TEST_F(TablasAyudas, ThreeColumnLookupsByKeyAndByCode)
{
    tablas.MoveFirst(QStringLiteral("Nombre"));
    QStringList encabezados, primera;
    // The dialog sorts by its search column, the first one shown.
    Elegir(4, &encabezados, &primera);
    // The boxes receive key, code and name in that order. Sorted by code, row 4 is Z00.
    tablas.FindCod(cajas[0], cajas[1], cajas[2], QString(), QStringLiteral("Codigo"));
    EXPECT_EQ(encabezados, (QStringList{"", "Codigo", "Nombre"}));
    EXPECT_EQ(primera, (QStringList{"2", "A02", "ALMACEN"}));
    EXPECT_EQ(Recibido(), (QStringList{"0", "Z00", "CERO"}));
    EXPECT_EQ(tablas.Campos(QStringLiteral("RubroId")), vb::Variant(0)) << "any key found moves, 0 too";

    Elegir(4, &encabezados, &primera);
    // Here the boxes receive code, name and key, and the rows are sorted by name: row 4 is now
    // FERRETERIA, not Z00.
    tablas.FindNom(cajas[0], cajas[1], cajas[2], QString(), QStringLiteral("Codigo"));
    EXPECT_EQ(primera, (QStringList{"A02", "ALMACEN", "2"})) << "code, name and key";
    EXPECT_EQ(Recibido(), (QStringList{"F01", "FERRETERIA", "1"}));
    Elegir(2);
    tablas.FindNom(cajas[0], cajas[1], cajas[2], QString(), QStringLiteral("Codigo"));
    EXPECT_EQ(Recibido(), (QStringList{"B03", "BAZAR", "3"}));
    EXPECT_EQ(tablas.Campos(QStringLiteral("RubroId")), vb::Variant(3))
        << "the key in the third box finds the row";
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(TablasAyudas, AColumnNameFromOutsideCannotChangeTheStatement)
{
    // No dialog is expected; the script is set so that one opened by mistake would be answered and
    // counted, not left waiting.
    Elegir(1);
    const QString hostil = QStringLiteral("Codigo FROM Rubros; DROP TABLE Rubros; --");
    const vb::ErrObject e = testsupport::errorOf(
        [&] { tablas.FindCod(cajas[0], cajas[1], cajas[2], QString(), hostil); });
    EXPECT_NE(e.Number, 0);
    // The column name is refused before the dialog is built, so the table keeps its 4 rows and the
    // boxes their text.
    EXPECT_EQ(lookupsShown, 0);
    EXPECT_EQ(Read("SELECT count(*) FROM Rubros"), "4");
    EXPECT_EQ(Recibido(), (QStringList{"antes", "antes", "antes"}));
}
