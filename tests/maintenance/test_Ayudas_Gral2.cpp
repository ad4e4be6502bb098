// The lookup with a filter row over a real SQLite main database, shown offscreen and
// driven through its own controls.

#include "tests/maintenance/MaintenanceFixture.h"

#include "maintenance/Ayudas_Gral2.h"
#include "maintenance/QueryFilter.h"
#include "maintenance/basUsuarios.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QListWidget>
#include <QMainWindow>

#include <memory>

using basUsuarios::oAyudaObjetos;

namespace {

// Checks a lookup dialog that can be filtered, against 500 rows in SQLite: what it shows, what
// each search finds, how it closes and what it hands back. A test gives the fixture a function
// that works the dialog, then loads the dialog with a query; when the dialog asks to be shown, a
// replaced showModal seam shows it offscreen and runs that function, so clicks and checks happen
// while the load call is still running. Accepted values arrive in text boxes listed in
// oAyudaObjetos, a global that must be filled before the dialog opens. Errors, message boxes and
// the count of dialogs shown are read afterwards from the fixture.
const QString kClientes = QStringLiteral("SELECT Codigo, Nombre, Localidad FROM Clientes ORDER BY Codigo");
const QString kCampos = QStringLiteral("Codigo,Nombre,Localidad");
// Holds both kinds of quote and the two LIKE wildcards, so a value pasted into the SQL or taken as
// a pattern would show. Row 7 carries it as its Nombre.
const QString kRaro = QStringLiteral("O'Brien \"el\" 50%_x");

// Adds the Clientes table, five receiving boxes and the answer to the filter lookup to the common
// fixture. The expected counts in the tests come from the rows built in SetUp, so changing a row
// there changes them.
class FilterLookup : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        // Must come first: it opens the database that Exec writes to and installs the showModal
        // that is wrapped further down.
        MaintenanceFixture::SetUp();
        Exec(QStringLiteral(
            "CREATE TABLE Clientes (Codigo int NOT NULL PRIMARY KEY, "
            "Nombre varchar(50) COLLATE NOCASE NULL, Localidad varchar(50) COLLATE NOCASE NULL, "
            "Alta datetime NULL, Nota varchar(20) COLLATE NOCASE NULL, Activo bit NULL)"));
        const char* localidades[] = {"Rosario", "Córdoba", "Mendoza", "Salta", "Paraná"};
        // One transaction for the 500 inserts, instead of a commit for each. Another connection to
        // the file sees the rows only after COMMIT.
        Exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 500; ++i) {
            // Rows 1 to 3 fall at midnight on 1, 2 and 3 March; the rest share 15 January at
            // 10:30. A search by date can so pick out single rows, and the time of day shows
            // whether a copied date drops it.
            const QString alta = i <= 3 ? QStringLiteral("2024-03-0%1 00:00:00").arg(i)
                                        : QStringLiteral("2024-01-15 10:30:00");
            // The number is padded to three digits, so "Cliente 01" matches 010 to 019 alone.
            // Localidad goes by i % 5, 100 rows each: Salta is 3, 8, 13 and so on. Activo is 1 for
            // odd rows, 0 for even ones.
            Exec(QStringLiteral("INSERT INTO Clientes VALUES (?, ?, ?, ?, '1/2', ?)"),
                 {i, i == 7 ? kRaro : QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')),
                  QString::fromUtf8(localidades[i % 5]), alta, i % 2});
        }
        Exec(QStringLiteral("COMMIT"));
        owner = std::make_unique<QWidget>();
        for (int i = 0; i < 5; ++i) {
            receivers[i] = new forms::TextBox(owner.get());
            // "antes" marks a box nothing has written to; the tests look for it where no value
            // should arrive.
            receivers[i]->SetText(QStringLiteral("antes"));
        }
        // The filter lookup is answered here; every other dialog as the fixture does.
        auto previous = forms::seams().showModal;
        // The earlier handler is captured by value because this assignment replaces it. Message
        // boxes still go through it and are recorded in `boxes`. TearDown of the base resets the
        // seams.
        forms::seams().showModal = [this, previous](QDialog* d) -> int {
            auto* lookup = qobject_cast<Ayudas_Gral2*>(d);
            if (!lookup)
                return previous(d);
            ++shown;
            return ShowLookup(lookup, drive2);
        };
    }

    // Lists the first n boxes as receivers, n being at most 5. Entry 0 is a null pointer, so box 0
    // stands at index 1, in step with the grid, whose data columns also start at 1.
    void Receive(int n)
    {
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
    // Runs one whole visit to the dialog and returns what Cargar returns: true when a row was
    // accepted. The dialog dies on return, so drive2 has to check or copy out whatever a test
    // needs from it. With max 0 all the rows are loaded.
    bool Open(const QString& sql, const QString& titulos, const QString& campos = kCampos,
              std::int16_t max = 0)
    {
        Ayudas_Gral2 d;
        return d.Cargar(sql, QStringLiteral("Clientes"), titulos, campos, false, max);
    }

    // Reads the file through withDbFile, apart from the dialog's own recordset. The -1 stays if
    // the query gives no row, so a failed read cannot pass for an empty table.
    int CountClientes()
    {
        int n = -1;
        testsupport::withDbFile(folder_ + QStringLiteral("/principal.db"), [&](QSqlDatabase& db) {
            QSqlQuery q(QStringLiteral("SELECT count(*) FROM Clientes"), db);
            if (q.next())
                n = q.value(0).toInt();
        });
        return n;
    }

    // Row 0 of the grid is the heading, so an empty result still has one row and gives 0 here.
    static int DataRows(const Ayudas_Gral2& d) { return d.Grilla->Rows() - 1; }
    static QStringList Column(const Ayudas_Gral2& d, int col)
    {
        QStringList out;
        for (int r = 1; r < d.Grilla->Rows(); ++r)
            out << d.Grilla->TextMatrix(r, col);
        return out;
    }
    // Chooses the column (entry of the field list), the operator and the value, and presses Enter.
    static void Search(Ayudas_Gral2& d, int entry, int op, const QString& value)
    {
        // The entry counts only the columns the field list offers: with titles "Codigo#,Nombre",
        // entry 0 is Nombre, while with "Codigo,Nombre" it is Codigo.
        d.cboAlias->SetListIndex(entry);
        // The operator constants serve directly as positions in the list, so both must keep the
        // same order.
        d.cboOperador->SetListIndex(op);
        // An earlier search may have left the focus in the grid; it goes back to the box before
        // Enter is pressed.
        d.txtParametro->setFocus();
        d.txtParametro->SetText(value);
        QTest::keyClick(d.txtParametro, Qt::Key_Return);
    }

    // Called with the dialog visible. If it returns without closing the dialog, `stillOpen` ends
    // up true; tests that expect false must press Cancelar or accept a row.
    std::function<void(Ayudas_Gral2&)> drive2;
    // Counts filter lookups only; the base's lookupsShown counts the plain ones.
    int shown = 0;
    std::unique_ptr<QWidget> owner;
    // Owned by `owner`, which the fixture destroys after TearDown has emptied oAyudaObjetos.
    forms::TextBox* receivers[5] = {};
};

TEST_F(FilterLookup, WithoutRowsItSaysSoAndShowsNothing)
{
    Receive(2);
    EXPECT_FALSE(
        Open(QStringLiteral("SELECT Codigo, Nombre FROM Clientes WHERE Codigo > 9999"), "Codigo,Nombre"));
    EXPECT_EQ(shown, 0);
    // The text in brackets is the box's button, recorded because the fixture's boxText defaults to
    // WithButtons.
    EXPECT_EQ(boxes, QStringList{"No existen registros para buscar [&Aceptar]"});
    EXPECT_EQ(Received(2), (QStringList{"antes", "antes"}));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(FilterLookup, AQueryThatFailsIsReportedAndShowsNothing)
{
    Receive(2);
    Ayudas_Gral2 d;
    EXPECT_FALSE(d.Cargar(QStringLiteral("SELECT Codigo, Nombre FROM NoExiste"), QStringLiteral("Clientes"),
                          QStringLiteral("Codigo,Nombre"), QStringLiteral("Codigo,Nombre"), false, 0));
    EXPECT_EQ(shown, 0);
    // Exactly one entry: the error is reported once, under the method that loads the query.
    EXPECT_EQ(Origins(), QStringList{"Ayudas_Gral2.Cargar"});
    EXPECT_EQ(Received(2), (QStringList{"antes", "antes"}));
}

TEST_F(FilterLookup, TheBasesOwnParametersKeepTheirPlaceBesideTheFilters)
{
    drive2 = [](Ayudas_Gral2& d) {
        EXPECT_EQ(DataRows(d), 100);
        Search(d, 0, maintenance::Como, QStringLiteral("Cliente 00"));
        // Salta holds rows 3, 8, 13 and so on, and "Cliente 00" matches 001 to 009 except row 7,
        // which has another name. Both conditions together leave 3 and 8.
        EXPECT_EQ(Column(d, 1), (QStringList{"3", "8"}));
        // Parameters are bound by position, so the base's own value has to stay ahead of the one
        // the filter adds.
        EXPECT_EQ(d.RecordSourceParams(),
                  (QList<vb::Variant>{vb::Variant("Salta"), vb::Variant("%Cliente 00%")}));
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    Ayudas_Gral2 d;
    EXPECT_FALSE(
        d.Cargar(QStringLiteral("SELECT Codigo, Nombre FROM Clientes WHERE Localidad = ? ORDER BY Codigo"),
                 QStringLiteral("Clientes"), QStringLiteral("Codigo#,Nombre"),
                 QStringLiteral("Codigo,Nombre"), false, 0, {vb::Variant("Salta")}));
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FilterLookup, TitleMarksHideChooseTheCurrentColumnAndFillTheFieldList)
{
    drive2 = [](Ayudas_Gral2& d) {
        const grid::FlexGrid* g = d.Grilla;
        EXPECT_EQ(d.windowTitle(), "  Clientes");
        EXPECT_EQ(g->FixedCols(), 1);
        ASSERT_EQ(g->Cols(), 4);
        EXPECT_TRUE(g->ColHidden(1));
        EXPECT_EQ(g->TextMatrix(0, 1), "");
        EXPECT_EQ(g->TextMatrix(0, 2), "Nombre");
        EXPECT_EQ(g->TextMatrix(0, 3), "Localidad");
        EXPECT_FALSE(g->ColHidden(2) || g->ColHidden(3));
        // The "*" in the titles puts the grid on Nombre, and SearchColumn follows it.
        EXPECT_EQ(g->Col(), 2);
        EXPECT_EQ(d.SearchColumn(), 2);
        EXPECT_EQ(g->ColFormat(1), "#");
        EXPECT_EQ(g->ColAlignment(1), grid::flexAlignRightCenter);
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(g->HeaderBold(c)) << c;
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->TextMatrix(1, 1), "1");
        EXPECT_EQ(DataRows(d), 500);

        ASSERT_EQ(d.cboAlias->ListCount(), 2);
        EXPECT_EQ(d.cboAlias->List(0), "Nombre");
        // The item data is the column's position in the field list given to Cargar, counted from
        // 0. Codigo is hidden and left out, but Nombre keeps its 1.
        EXPECT_EQ(d.cboAlias->ItemData(0), 1);
        EXPECT_EQ(d.cboAlias->List(1), "Localidad");
        EXPECT_EQ(d.cboAlias->ItemData(1), 2);
        // The field list opens on its second entry, Localidad, even though the "*" is on Nombre:
        // the mark moves the grid's column, not this selection.
        EXPECT_EQ(d.cboAlias->ListIndex(), 1);
        ASSERT_EQ(d.lstCampo->count(), 2);
        EXPECT_EQ(d.lstCampo->item(0)->text(), "Nombre");
        EXPECT_EQ(d.lstCampo->item(1)->data(Qt::UserRole).toInt(), 2);
        QStringList ops;
        for (int i = 0; i < d.cboOperador->ListCount(); ++i)
            ops << d.cboOperador->List(i);
        EXPECT_EQ(ops, (QStringList{"como", "mayor que", "menor que", "igual a", "distinto de"}));
        EXPECT_EQ(d.cboOperador->ListIndex(), 0);
        EXPECT_EQ(d.Frame2->title(), "Filtro ");
        EXPECT_EQ(d.Frame1->title(), "Resultados ");
        EXPECT_EQ(d.chkTodos->text(), "Mostrar &todos");
        EXPECT_FALSE(d.chkTodos->isChecked());
        EXPECT_EQ(d.cmdBuscar->text(), "Buscar");
        EXPECT_EQ(d.Aceptar->text(), "Aceptar");
        EXPECT_EQ(d.Cmd_Salir->text(), "Cancelar");
        EXPECT_EQ(forms::Top(&d), 1200);
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    Receive(1);
    EXPECT_FALSE(Open(kClientes, "Codigo#,Nombre*,Localidad"));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(stillOpen);
    // The titles are kept with their marks and with a blank entry 0, matching the null entry at
    // the head of oAyudaObjetos.
    EXPECT_EQ(basUsuarios::vAyudaTitulos, (QStringList{"", "Codigo#", "Nombre*", "Localidad"}));
    EXPECT_EQ(basUsuarios::sAyudaTitulo, "Clientes");

    // A single searchable column is the one selected.
    drive2 = [](Ayudas_Gral2& d) {
        EXPECT_EQ(d.cboAlias->ListCount(), 1);
        EXPECT_EQ(d.cboAlias->ListIndex(), 0);
        EXPECT_EQ(d.SearchColumn(), 1) << "no \"*\": the first data column";
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    EXPECT_FALSE(
        Open(QStringLiteral("SELECT Codigo, Nombre FROM Clientes"), "Codigo#,Nombre", "Codigo,Nombre"));
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FilterLookup, ValuesHoldingQuotesMatchOnlyThemselves)
{
    drive2 = [](Ayudas_Gral2& d) {
        Search(d, 1, maintenance::IgualA, kRaro);
        EXPECT_EQ(Column(d, 2), QStringList{kRaro});
        EXPECT_TRUE(d.Grilla->hasFocus()) << "a search that found rows hands the focus to the grid";
        // Only row 7 has an apostrophe in its name.
        Search(d, 1, maintenance::Como, QStringLiteral("'"));
        EXPECT_EQ(Column(d, 2), QStringList{kRaro});
        // Compared as plain text this matches no name; read as SQL, its OR would match every row.
        Search(d, 1, maintenance::IgualA, QStringLiteral("x' OR '1'='1"));
        EXPECT_EQ(DataRows(d), 0);
        Search(d, 1, maintenance::Como, QStringLiteral("Cliente 01"));
        EXPECT_EQ(DataRows(d), 10) << "like, with the value anywhere";
        // Only the base counts: the last search alone stands.
        EXPECT_EQ(d.RecordSource().count(u'?'), 1);
        // "Como" puts % on both sides of the value. One parameter after four searches shows that
        // each search replaces the one before.
        EXPECT_EQ(d.RecordSourceParams(), QList<vb::Variant>{vb::Variant("%Cliente 01%")});
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    EXPECT_FALSE(Open(kClientes, "Codigo,Nombre,Localidad"));
    EXPECT_EQ(CountClientes(), 500) << "nothing the filter sent changed the table";
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

// Each search starts again from the base query, so the cases do not narrow one another. "Como 49"
// finds 49, 149, 249, 349 and 449 plus 490 to 499, which makes 15.
TEST_F(FilterLookup, EachOperatorOnANumberColumnAndNumbersThatAreRefused)
{
    drive2 = [](Ayudas_Gral2& d) {
        const struct {
            int op;
            const char* value;
            int rows;
        } cases[] = {
            {maintenance::MayorQue, "490", 10},  // strictly above
            {maintenance::MenorQue, "3", 2},      {maintenance::IgualA, "10", 1},
            {maintenance::DistintoDe, "10", 499}, {maintenance::Como, "49", 15},
        };
        for (const auto& c : cases) {
            Search(d, 0, c.op, QString::fromLatin1(c.value));
            EXPECT_EQ(DataRows(d), c.rows) << c.op << " " << c.value;
        }
        EXPECT_EQ(Column(d, 1).first(), "49");
        // Taken after the last case, so the refused values below must leave the query and the 15
        // rows of "Como 49" in place.
        const QString source = d.RecordSource();
        for (const char* refused : {"-5", "abc", "5-"}) {
            Search(d, 0, maintenance::MayorQue, QString::fromLatin1(refused));
            EXPECT_EQ(d.txtParametro->Text(), "") << refused << ": the box is emptied";
            EXPECT_EQ(d.RecordSource(), source) << refused << ": no query";
            EXPECT_EQ(DataRows(d), 15) << refused;
        }
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    EXPECT_FALSE(Open(kClientes, "Codigo,Nombre*,Localidad"));
    EXPECT_TRUE(boxes.isEmpty()) << "numbers are refused silently";
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FilterLookup, TheRowLimitComesAndGoesWithMostrarTodosAndTheFilterStays)
{
    drive2 = [](Ayudas_Gral2& d) {
        EXPECT_EQ(DataRows(d), 100);
        QTest::mouseClick(d.chkTodos, Qt::LeftButton);
        EXPECT_EQ(DataRows(d), 500);
        QTest::mouseClick(d.chkTodos, Qt::LeftButton);
        EXPECT_EQ(DataRows(d), 100);
        // The names holding a "1", fewer than all and more than the limit.
        Search(d, 0, maintenance::Como, QStringLiteral("1"));
        EXPECT_EQ(DataRows(d), 100);
        QTest::mouseClick(d.chkTodos, Qt::LeftButton);
        const int all = DataRows(d);
        EXPECT_GT(all, 100);
        EXPECT_LT(all, 500);
        for (const QString& nombre : Column(d, 2))
            EXPECT_TRUE(nombre.contains(u'1')) << nombre.toStdString();
        Search(d, 1, maintenance::DistintoDe, QStringLiteral("Salta"));
        // 500 rows less the 100 of Salta. The box is still ticked from the click before this
        // search.
        EXPECT_EQ(DataRows(d), 400) << "the limit lifted stays lifted for the next search";
        QTest::mouseClick(d.chkTodos, Qt::LeftButton);
        EXPECT_EQ(DataRows(d), 100);
        for (const QString& localidad : Column(d, 3))
            EXPECT_NE(localidad, "Salta");
        EXPECT_EQ(d.MaxRecords(), 100);
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    EXPECT_FALSE(Open(kClientes, "Codigo#,Nombre*,Localidad", "Codigo,Nombre,Localidad", 100));
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FilterLookup, AFailedSearchIsReportedAndLeavesTheQueryOnView)
{
    drive2 = [](Ayudas_Gral2& d) {
        // Read as day/month, this is 1 February and leaves the three March rows. Read as 2 January
        // it would find all 500.
        Search(d, 1, maintenance::MayorQue, QStringLiteral("01/02/2024"));
        EXPECT_EQ(Column(d, 1), (QStringList{"1", "2", "3"}));
        const QString source = d.RecordSource();
        Search(d, 1, maintenance::IgualA, QStringLiteral("02/03/2024"));
        EXPECT_EQ(Column(d, 1), QStringList{"2"});
        Search(d, 1, maintenance::MayorQue, QStringLiteral("ayer"));
        // "ayer" cannot be read as a date, so the search stops with an error before the grid is
        // refilled.
        EXPECT_EQ(Column(d, 1), QStringList{"2"}) << "the grid keeps what it had";
        // "Mostrar todos" repeats the query on view, not the one that failed.
        QTest::mouseClick(d.chkTodos, Qt::LeftButton);
        EXPECT_EQ(Column(d, 1), QStringList{"2"});
        // `source` belongs to the first search. The query on view must be that of the second, the
        // last one that worked.
        EXPECT_NE(d.RecordSource(), source);
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    EXPECT_FALSE(Open(QStringLiteral("SELECT Codigo, Alta, Nombre FROM Clientes"), "Codigo,Alta,Nombre*",
                      "Codigo,Alta,Nombre"));
    ASSERT_EQ(reported.size(), 1);
    // Enter in the value box ends in the same handler as the Buscar button, and that handler's
    // name is the origin reported.
    EXPECT_EQ(reported[0].origin, "Ayudas_Gral2.cmdBuscar_Click");
    EXPECT_EQ(reported[0].err.Number, vb::ErrNumber::TypeMismatch);
    EXPECT_EQ(reported[0].err.Description, QStringLiteral("Fecha Incorrecta :ayer"));

    // A base the filter cannot enter says so and keeps its rows.
    reported.clear();
    drive2 = [](Ayudas_Gral2& d) {
        Search(d, 0, maintenance::Como, QStringLiteral("1"));
        // The base gives rows 1, 2, 499 and 500. Had the filter run, only Codigo 1 would be left,
        // so 4 proves the grid was not touched.
        EXPECT_EQ(DataRows(d), 4);
        QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
    };
    EXPECT_FALSE(Open(QStringLiteral("SELECT Codigo, Nombre FROM Clientes WHERE Codigo < 3 UNION "
                                     "SELECT Codigo, Nombre FROM Clientes WHERE Codigo > 498"),
                      "Codigo,Nombre", "Codigo,Nombre"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].origin, "Ayudas_Gral2.cmdBuscar_Click");
    EXPECT_TRUE(reported[0].err.Description.contains(QStringLiteral("UNION")));
}

// Descending order puts row 500 first, and that is the row accepted when nothing else is chosen.
// The hidden Codigo is copied too, the date loses its 10:30, and the text "1/2" must not be taken
// for a date.
TEST_F(FilterLookup, AcceptCopiesTheRowDatesAsDaysAndTextsAsTheyAre)
{
    const QString sql = QStringLiteral(
        "SELECT Codigo, Nombre, Alta, Nota, Activo FROM Clientes ORDER BY Codigo DESC");
    const QString titulos = QStringLiteral("Codigo#,Nombre*,Alta,Nota,Activo");
    const QString campos = QStringLiteral("Codigo,Nombre,Alta,Nota,Activo");
    struct Case {
        const char* name;
        int receivers;
        std::function<void(Ayudas_Gral2&)> accept;
        QStringList received;
    };
    const Case cases[] = {
        {"Aceptar",
         5,
         [](Ayudas_Gral2& d) { QTest::mouseClick(d.Aceptar, Qt::LeftButton); },
         {"500", "Cliente 500", "15/01/2024", "1/2", "0"}},
        {"Enter in the grid",
         5,
         [](Ayudas_Gral2& d) {
             d.Grilla->setFocus();
             QTest::keyClick(d.Grilla, Qt::Key_Return);
         },
         {"500", "Cliente 500", "15/01/2024", "1/2", "0"}},
        {"double click after a search",
         4,
         [](Ayudas_Gral2& d) {
             // Codigo is hidden, so entry 0 is Nombre. With four receivers the fifth column,
             // Activo, has nowhere to go and its box keeps "antes".
             Search(d, 0, maintenance::IgualA, QStringLiteral("Cliente 003"));
             emit d.Grilla->DblClick();
         },
         {"3", "Cliente 003", "03/03/2024", "1/2", "antes"}},
        {"fewer receivers than columns",
         2,
         [](Ayudas_Gral2& d) { QTest::mouseClick(d.Aceptar, Qt::LeftButton); },
         {"500", "Cliente 500", "antes", "antes", "antes"}},
    };
    for (const Case& c : cases) {
        // All five boxes are reset, not just those in use, because the check below reads all five
        // and would otherwise see values from the previous case.
        for (forms::TextBox* r : receivers)
            r->SetText(QStringLiteral("antes"));
        Receive(c.receivers);
        drive2 = c.accept;
        EXPECT_TRUE(Open(sql, titulos, campos)) << c.name;
        EXPECT_FALSE(stillOpen) << c.name;
        EXPECT_EQ(Received(5), c.received) << c.name;
    }
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FilterLookup, AcceptAfterAnEmptySearchDoesNothing)
{
    drive2 = [](Ayudas_Gral2& d) {
        Search(d, 1, maintenance::IgualA, QStringLiteral("nadie"));
        // ASSERT inside the lambda leaves only the lambda; the checks after Open still run.
        ASSERT_EQ(DataRows(d), 0);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        d.Grilla->setFocus();
        QTest::keyClick(d.Grilla, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
    };
    Receive(2);
    EXPECT_FALSE(Open(kClientes, "Codigo,Nombre*,Localidad"));
    // Nothing in drive2 closes the dialog. It is still visible when drive2 ends and goes away with
    // Open.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Received(2), (QStringList{"antes", "antes"}));
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

// Escape in the value box or the field list must leave the dialog open, while Ctrl+W closes it
// wherever the focus is. Closing by either key counts as cancelling, so nothing is copied.
TEST_F(FilterLookup, EscapeClosesFromTheGridAndCtrlWFromAnywhere)
{
    struct Case {
        const char* name;
        std::function<QWidget*(Ayudas_Gral2&)> target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Case cases[] = {
        {"Esc in the value box", [](Ayudas_Gral2& d) { return d.txtParametro; }, Qt::Key_Escape,
         Qt::NoModifier, false},
        {"Esc in the field list", [](Ayudas_Gral2& d) { return d.cboAlias; }, Qt::Key_Escape, Qt::NoModifier,
         false},
        {"Esc in the grid", [](Ayudas_Gral2& d) { return d.Grilla; }, Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+W in the value box", [](Ayudas_Gral2& d) { return d.txtParametro; }, Qt::Key_W,
         Qt::ControlModifier, true},
        {"Ctrl+W in the grid", [](Ayudas_Gral2& d) { return d.Grilla; }, Qt::Key_W, Qt::ControlModifier,
         true},
        {"Ctrl+W on Buscar", [](Ayudas_Gral2& d) { return d.cmdBuscar; }, Qt::Key_W, Qt::ControlModifier,
         true},
    };
    for (const Case& c : cases) {
        Receive(2);
        drive2 = [&](Ayudas_Gral2& d) {
            QWidget* w = c.target(d);
            w->setFocus();
            QTest::keyClick(w, c.key, c.modifiers);
            EXPECT_EQ(d.isVisible(), !c.closes) << c.name;
            // The recordset's life follows the window: open while the dialog is visible, closed
            // once a key has closed it.
            EXPECT_EQ(d.Resultado().State() == ado::adStateOpen, !c.closes) << c.name;
            // The cases whose key does not close the dialog are cancelled here, so `stillOpen` is
            // false for every case.
            if (d.isVisible())
                QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
        };
        EXPECT_FALSE(Open(kClientes, "Codigo,Nombre*,Localidad")) << c.name;
        EXPECT_FALSE(stillOpen) << c.name;
        EXPECT_EQ(Received(2), (QStringList{"antes", "antes"})) << c.name;
    }
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

// The expected width is worked out again from the font in use, because text widths differ between
// machines. Widths are compared in twips. There are three outcomes: the designed 7890, the
// columns' total plus 800, or the main window's width.
TEST_F(FilterLookup, TheDialogWidensForItsColumnsUpToTheMainWindow)
{
    QMainWindow principal;
    forms::RegisterMainWindow(&principal);
    // The order matters: the values index `expected` below.
    enum Branch { Designed, Widened, MainWindow };
    struct Case {
        const char* name;
        const char* sql;
        const char* titles;
        int mainWidthPixels;
        Branch branch;
    };
    const Case cases[] = {
        {"one number keeps the designed width", "SELECT Codigo FROM Clientes", "Codigo", 3000, Designed},
        {"texts widen it, hidden ones counted", "SELECT Codigo, Nombre, Localidad, Nota FROM Clientes",
         "Codigo#,Nombre,Localidad,Nota", 3000, Widened},
        {"never wider than the main window", "SELECT Codigo, Nombre, Localidad, Nota FROM Clientes",
         "Codigo,Nombre,Localidad,Nota", 400, MainWindow},
    };
    for (const Case& c : cases) {
        principal.resize(c.mainWidthPixels, 400);
        const double mainWidth = forms::PixelsToTwips(c.mainWidthPixels);
        double dialog = 0, gridWidth = 0, cancelLeft = 0, acceptLeft = 0, total = 0;
        drive2 = [&](Ayudas_Gral2& d) {
            const QFontMetrics fm(d.font());
            // The first column, the number, counts as ten letters O and each text column as
            // twenty-five. The loop runs over hidden columns too, since the dialog counts them in
            // its width.
            for (int col = 1; col < d.Grilla->Cols(); ++col)
                total += forms::PixelsToTwips(
                    fm.horizontalAdvance(QString(col == 1 ? 10 : 25, QLatin1Char('O'))));
            // The measures are copied out because the dialog no longer exists when they are
            // compared.
            const forms::TwipsLayout& t = d.Twips();
            dialog = t.Width(&d);
            gridWidth = t.Width(d.Grilla);
            cancelLeft = t.Left(d.Cmd_Salir);
            acceptLeft = t.Left(d.Aceptar);
            QTest::mouseClick(d.Cmd_Salir, Qt::LeftButton);
        };
        Open(QString::fromLatin1(c.sql), QString::fromLatin1(c.titles),
             QStringLiteral("Codigo,Nombre,Localidad,Nota"));
        // With a main window of 400 pixels, at 15 twips a pixel, the limit is 6000: the dialog
        // then becomes narrower than its designed 7890.
        const Branch taken = total <= 7890 ? Designed : total <= mainWidth ? Widened : MainWindow;
        // Stops the test if the font's measures lead a case to another branch, where the
        // comparisons would no longer test what its name says.
        ASSERT_EQ(taken, c.branch) << c.name << ": the fixture no longer reaches its case";
        const double expected[] = {7890, total + 800, mainWidth};
        EXPECT_EQ(dialog, expected[c.branch]) << c.name;
        EXPECT_EQ(gridWidth, dialog - 200) << c.name;
        // At the designed width of 7890 the grid is 7690 wide, Cancelar starts at 6685 and Aceptar
        // at 5580.
        EXPECT_EQ(cancelLeft + 1005, gridWidth) << c.name << ": Cancelar ends with the grid";
        EXPECT_EQ(acceptLeft + 1005 + 100, cancelLeft) << c.name;
    }
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

}  // namespace
