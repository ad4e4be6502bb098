// The amounts falling due by month at the foot of a statement: buckets by month, the list's
// positions, the footer and its frame grown to fit, and the list gone once the footer printed.

#include "tests/reports/ResumenCuentaData.h"
#include "reports/FamiliaResumenCuenta.h"

#include <QLocale>

using namespace reportstest;

namespace {

// Notes the controls named "Field..." that the footer holds after the list is written and
// after the footer has printed.
class Revisada : public FamiliaResumenCuenta {
public:
    using FamiliaResumenCuenta::FamiliaResumenCuenta;
    QList<int> escritos, restos;

    void GroupFooter1_BeforePrint(rptReporte& rpt) override
    {
        FamiliaResumenCuenta::GroupFooter1_BeforePrint(rpt);
        escritos << campos(rpt);
    }
    void GroupFooter1_AfterPrint(rptReporte& rpt) override
    {
        FamiliaResumenCuenta::GroupFooter1_AfterPrint(rpt);
        restos << campos(rpt);
    }

private:
    static int campos(rptReporte& rpt)
    {
        const report::ControlList& list = rpt.Sections(QStringLiteral("GroupFooter1")).Controls();
        int n = 0;
        for (int i = 0; i < list.Count(); ++i)
            n += list.Item(i).Name.startsWith(QLatin1String("Field"));
        return n;
    }
};

class MonthListTest : public LayoutsFixture {};

struct Renglon {
    const char* texto;
    int top;  // from the footer's top
    const char* importe;
};

}  // namespace

TEST_F(MonthListTest, AtTheFootOfTheStatement)
{
    struct Case {
        const char* nombre;
        const char* codigo;
        const char* detalle;  // FldDetalleVencido, code 11
        std::vector<Movimiento> movimientos;
        std::vector<Renglon> lista;  // empty: no list, frame hidden
        int alto;                    // the footer's height
        int marco;                   // the frame's height
    };
    const std::vector<Movimiento> tres = {{"100", "", "15/03/2024", "1"},
                                          {"", "30", "02/03/2024", "1"},
                                          {"50", "", "10/01/2024", "1"},
                                          {"7", "", "", "1"},             // no due date
                                          {"9", "", "20/06/2024", "0"}};  // not for the list
    const std::vector<Renglon> enLista = {{"Enero/2024", 375, "50.00"},
                                          {"Marzo/2024", 675, "70.00"},
                                          {"Saldo a Vencer", 975, "120.00"}};
    const Case cases[] = {
        {"two months, by date", "12", nullptr, tres, enLista, 1275, 1175},
        // The taller header of code 11 leaves room for two rows.
        {"code 11, listed",
         "11",
         "1",
         {tres[0], tres[2]},
         {{"Enero/2024", 375, "50.00"}, {"Marzo/2024", 675, "100.00"}, {"Saldo a Vencer", 975, "150.00"}},
         1275,
         1175},
        {"one month netting zero",
         "12",
         nullptr,
         {{"40", "", "05/02/2024", "1"}, {"", "40", "20/02/2024", "1"}},
         {{"Febrero/2024", 375, "0.00"}, {"Saldo a Vencer", 675, "0.00"}},
         1000,
         900},
        {"code 11, not listed", "11", "0", {tres[0], tres[2]}, {}, 1000, 0},
        {"code 12, nothing falls due", "12", nullptr, {tres[3], tres[4]}, {}, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        const int codigo = QString::fromLatin1(c.codigo).toInt();
        auto familia = std::make_shared<Revisada>(codigo);
        RegisterFamily(codigo, familia);
        rptReporte rpt;
        Cargar(rpt, codigo == 11 ? "11.rpx" : "12.rpx", QString::fromLatin1(c.codigo),
               Movimientos({{{3, "0", "0", c.detalle, "0", "0"}, c.movimientos}}));
        rpt.rsDatos = SaldosIniciales({});
        // The month names are Spanish whatever the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const Guardado g = Guardar(rpt);
        QLocale::setDefault(QLocale::system());
        ASSERT_EQ(g.vista->Count(), 1);
        const report::Page page = g.vista->Item(0);

        const std::vector<Caja> titulo = Con(page, QStringLiteral("Detalle Saldo a Vencer:"));
        const std::vector<Caja> fin = Con(page, QStringLiteral("Fin del resumen de cuenta"));
        ASSERT_EQ(fin.size(), 1u);
        const Caja* marco = nullptr;
        std::vector<Caja> cajas = Cajas(page);
        for (const Caja& k : cajas)
            if (k.marco && k.rect.left() == 700 + 200)
                marco = &k;
        if (c.lista.empty()) {
            EXPECT_TRUE(titulo.empty());
            EXPECT_EQ(marco, nullptr);
            EXPECT_EQ(familia->escritos, QList<int>(3, 0));  // the preview's run and the two exports
            continue;
        }
        ASSERT_EQ(titulo.size(), 1u);
        const int pie = titulo[0].rect.top() - 75;
        EXPECT_EQ(titulo[0].rect.left(), 700 + 345);
        EXPECT_EQ(fin[0].rect.top() - pie, c.alto);
        ASSERT_NE(marco, nullptr);
        EXPECT_EQ(marco->rect.height(), c.marco);
        for (const Renglon& r : c.lista) {
            SCOPED_TRACE(r.texto);
            const std::vector<Caja> etiqueta = Con(page, QString::fromLatin1(r.texto));
            ASSERT_EQ(etiqueta.size(), 1u);
            EXPECT_EQ(etiqueta[0].rect.top() - pie, r.top);
            EXPECT_EQ(etiqueta[0].rect.left(), 700 + 1095);
            const auto fila = g.Filas(0, QString::fromLatin1(r.texto));
            ASSERT_EQ(fila.size(), 1u);
            EXPECT_EQ(fila[0].mid(0, 2), (QStringList{r.texto, r.importe}));
            EXPECT_TRUE(g.pdf.value(0).contains(QString::fromLatin1(r.texto)));
        }
        // Written for the footer, gone once it printed.
        EXPECT_EQ(familia->escritos, QList<int>(3, int(c.lista.size()) * 2 + 1));
        EXPECT_EQ(familia->restos, QList<int>(3, 0));
    }
}
