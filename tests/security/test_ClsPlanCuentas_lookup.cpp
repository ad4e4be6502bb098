// What the menu tree data object opens on screen: the lookup, the grid fill and the print,
// with every dialog shown offscreen and answered here.

#include "security/ClsPlanCuentas.h"
#include "tests/maintenance/MaintenanceFixture.h"
#include "tests/security/PlanCuentasDb.h"

#include "maintenance/Ayudas_Gral.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "tests/support/Errors.h"

using namespace plancuentastest;

namespace {

// Gives each test a filled Menu1, a fresh object and two text boxes. The drive callback plays the
// user when a lookup opens, while lookupsShown, boxes and reported record what came up on screen.
class PlanCuentasLookup : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        fillMenu1([this](const QString& sql, const QVariantList& params) { Exec(sql, params); });
    }

    // Clears the search box by selecting and deleting, so that a text already there is not joined
    // to the new one. Return runs the search and the click on Aceptar takes the row it found.
    static void Choose(Ayudas_Gral& d, const QString& text)
    {
        d.Txt->setFocus();
        d.Txt->selectAll();
        d.Txt->del();
        QTest::keyClicks(d.Txt, text);
        QTest::keyClick(d.Txt, Qt::Key_Return);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    }

    int key() { return obj_.Campos(QStringLiteral("MenuId")).toLong(); }

    ClsPlanCuentas obj_;
    // Members are built in declaration order and the text boxes need a running application, so
    // this reference has to stay above them.
    QApplication& app_ = testsupport::EnsureQtApp();  // before the boxes
    forms::TextBox txt1_, txt2_;
};

}  // namespace

TEST_F(PlanCuentasLookup, TheChosenRowBecomesTheWorkingRecordAndACancelLoadsItAgain)
{
    // Start on an unsaved row, so that the later isNewRow check shows the choice replaced it.
    obj_.AGREGAR();
    ASSERT_TRUE(obj_.isNewRow());
    QStringList titulos;
    drive = [&](Ayudas_Gral& d) {
        titulos << d.windowTitle();
        Choose(d, QStringLiteral("HUER"));
    };
    obj_.Find(&txt1_, &txt2_);
    EXPECT_EQ(txt1_.text(), "9");
    EXPECT_EQ(txt2_.text(), "HUERFANO");
    EXPECT_EQ(key(), kHuerfano);
    EXPECT_FALSE(obj_.isNewRow());

    // Moves the record away while txt1_ still holds 9. The cancelled lookup below then has to
    // bring row 9 back from the boxes, which would not show if the record were already there.
    obj_.MoveFirst(QStringLiteral("MenuId"));
    ASSERT_EQ(key(), kArchivo);
    drive = [&](Ayudas_Gral& d) {
        titulos << d.windowTitle();
        QTest::mouseClick(d.cmd_Salir, Qt::LeftButton);
    };
    obj_.Find(&txt1_, &txt2_, QStringLiteral("A"));
    EXPECT_EQ(key(), kHuerfano) << "the boxes keep the earlier choice";
    EXPECT_EQ(titulos, (QStringList{"Menu", "Menu"}));
    EXPECT_EQ(basUsuarios::oAyudaObjetos.size(), 1);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(PlanCuentasLookup, AnEmptyTableOpensNoLookupAndMovesNothing)
{
    Exec(QStringLiteral("DELETE FROM Menu1"));
    // The new-row state is the marker here: it would be lost if Find moved the record.
    obj_.AGREGAR();
    obj_.Find(&txt1_, &txt2_);
    EXPECT_EQ(lookupsShown, 0);
    EXPECT_EQ(boxes, (QStringList{"No existen registros para buscar [&Aceptar]"}));
    EXPECT_TRUE(obj_.isNewRow()) << "no choice, no move";
}

TEST_F(PlanCuentasLookup, TheGridShowsFourColumnsOfEveryRow)
{
    grid::FlexGrid g;
    obj_.Cargar_Grilla(&g);
    // Ten rows of Menu1 plus the heading row.
    ASSERT_EQ(g.Rows(), 11);
    ASSERT_EQ(g.Cols(), 4);
    EXPECT_EQ((QStringList{g.TextMatrix(0, 0), g.TextMatrix(0, 1), g.TextMatrix(0, 2), g.TextMatrix(0, 3)}),
              (QStringList{"MenuId", "Nombre", "NombreReal", "Padre"}));
    // Collects from all rows with key 9, so a row listed twice would give six texts and fail.
    QStringList huerfano;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == QLatin1String("9"))
            huerfano << g.TextMatrix(r, 1) << g.TextMatrix(r, 2) << g.TextMatrix(r, 3);
    EXPECT_EQ(huerfano, (QStringList{"HUERFANO", "Huérfano", "NOEXISTE"}));
    const int porcentaje = [&] {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == QLatin1String("A%B"))
                return r;
        // Row 0 holds the headings, so 0 can stand for not found.
        return 0;
    }();
    ASSERT_GT(porcentaje, 0);
    EXPECT_LT(porcentaje, g.Rows() - 1) << "in order of Nombre, not of the key";
}

TEST_F(PlanCuentasLookup, ThePrintGoesToTheReportRunnerUnchanged)
{
    // Report 60 is not in this database's catalogue: the runner's refusal comes back as it is.
    const vb::ErrObject e = testsupport::errorOf([&] { obj_.GetImpresionPlanCuentas(); });
    // The source ends with the runner's own name and has no clsPlanCuentas part, so the method
    // adds nothing to the error on its way out.
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral("clsReportServer.ShowReportRS"))) << e.Source.toStdString();
    EXPECT_FALSE(e.Source.contains(QStringLiteral("clsPlanCuentas")));
    EXPECT_EQ(lookupsShown, 0);
}
