// The payroll layouts over their fixtures, read back from the pages and from the text and PDF
// files that "Guardar" writes from the preview.

#include "tests/reports/LayoutsFixture.h"
#include "reports/FamiliaNomina.h"

using namespace reportstest;

namespace {

// Runs payroll layouts 1 and 4 over small recordsets built in memory and compares what they print
// with fixed figures: net pay in words, row sums, section totals and the report total. A test
// builds its data, binds it with Cargar, and then either saves through Guardar, which gives back
// preview pages, exported pages, text cells and PDF text, or calls Run directly when it expects an
// error. Recibos feeds layout 1, while Aportes and DosSecciones feed layout 4. Letras finds its
// boxes by their coordinates, so it holds only while the fixture keeps that field in place.
class FamiliaNominaTest : public LayoutsFixture {
protected:
    static ado::Recordset Recibos(const std::vector<double>& netos)
    {
        std::vector<std::vector<vb::Variant>> filas;
        // The number rises before each row is built, so employees start at 101 and no two rows
        // share one. That keeps two equal net amounts, such as the blanks of 0 and 1e20, in
        // separate footers.
        int legajo = 100;
        for (double neto : netos) {
            ++legajo;
            filas.push_back({vb::Variant(legajo), vb::Variant(QStringLiteral("Empleado %1").arg(legajo)),
                             vb::Variant("Sueldo básico"), vb::Variant(neto), vb::Variant(neto)});
        }
        return Tabla({{"Legajo", ado::adInteger},
                      {"Nombre", ado::adVarChar},
                      {"Concepto", ado::adVarChar},
                      {"Importe", ado::adDouble},
                      {"Neto", ado::adDouble}},
                     filas);
    }

    static ado::Recordset Aportes(const std::vector<std::vector<vb::Variant>>& filas)
    {
        // Every row must give its five values in this column order.
        return Tabla({{"Seccion", ado::adVarChar},
                      {"Concepto", ado::adVarChar},
                      {"ImporteSujAporte", ado::adCurrency},
                      {"ImporteNoSujAporte", ado::adCurrency},
                      {"ImportePatronal", ado::adCurrency}},
                     filas);
    }

    static ado::Recordset DosSecciones()
    {
        // Rows of one section stand together, since the section footers are expected once per
        // section. The negative last section shows that totals subtract as well as add.
        return Aportes({{"Administración", "Sueldo", 100, 50, 10},
                        {"Administración", "Horas extra", 200, 0, 20},
                        {"Planta", "Jornal", 10, 10, 1},
                        {"Ajustes", "Devolución", -250, 0, 0}});
    }

    // The TLetras boxes of a page, top to bottom: the field stands at Left 1170 in its footer.
    static std::vector<Caja> Letras(const report::Page& page)
    {
        std::vector<Caja> out;
        // The left edge alone picks the field: 1170 inside the section plus 700 on the page gives
        // 1870. Boxes keep the order in which Cajas returns them, and the caller pairs them by
        // index with the "Neto a cobrar" boxes.
        for (const Caja& c : Cajas(page))
            if (!c.marco && c.rect.left() == 700 + 1170)
                out.push_back(c);
        return out;
    }
};

}  // namespace

TEST_F(FamiliaNominaTest, NetAmountInWordsAndDashesInEveryFooter)
{
    const QString guiones = FamiliaNomina::Guiones();
    // The figures fit together as one leading blank and fifty-six pairs of dash and blank: 1 + 2 ×
    // 56 = 113.
    ASSERT_EQ(guiones.size(), 113);
    EXPECT_EQ(guiones.count(u'-'), 56);
    EXPECT_TRUE(guiones.startsWith(QStringLiteral(" - ")) && guiones.endsWith(QStringLiteral("- ")));

    rptReporte rpt;
    Cargar(rpt, "1.rpx", QStringLiteral("1"), Recibos({1234.5, 0, 0.4, 200000, 1e20, 12345678.91}));
    const Guardado g = Guardar(rpt);
    ASSERT_EQ(g.vista->Count(), 1);
    // One entry per net amount, in the order given to Recibos. Both 0 and 1e20 give the three
    // dots, 0.4 gives no words at all, and a whole amount such as 200,000 gets no cents phrase.
    // The double blanks belong to the expected text.
    const QStringList letras = {
        QStringLiteral("UN MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA  CENTAVOS.-"),
        QStringLiteral("... "),
        QString(),
        QStringLiteral("DOSCIENTOS  MIL "),
        QStringLiteral("... "),
        QStringLiteral("DOCE MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO CON "
                       "NOVENTA Y UN  CENTAVOS.-"),
    };
    // The preview and the exported pages must pass the same checks, so a field that changes
    // between showing and saving is caught.
    for (const report::Pages& pages : {g.vista, g.exportadas}) {
        const report::Page page = pages->Item(0);
        // One field per footer, however many runs the object had.
        const std::vector<Caja> cajas = Letras(page);
        // The counts are asserted because the loop and the two checks after it index these lists
        // directly.
        ASSERT_EQ(cajas.size(), size_t(letras.size()));
        const std::vector<Caja> netos = Con(page, QStringLiteral("Neto a cobrar"));
        ASSERT_EQ(netos.size(), cajas.size());
        for (size_t i = 0; i < cajas.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Partido(cajas[i].lineas, letras[int(i)] + guiones))
                << cajas[i].lineas.join(u'|').toStdString();
            // The field must stay 930 below the net amount's label and keep its size, however long
            // the words are.
            EXPECT_EQ(cajas[i].rect.top() - netos[i].rect.top(), 1230 - 300);
            EXPECT_EQ(cajas[i].rect.width(), 9300);
            EXPECT_EQ(cajas[i].rect.height(), 525);
        }
        // 0.40: the dashes alone; 200,000: two blanks inside the words and two before the dashes.
        EXPECT_EQ(cajas[2].lineas, QStringList{guiones});
        EXPECT_TRUE(cajas[3].lineas.value(0).startsWith(QStringLiteral("DOSCIENTOS  MIL  - - ")));
    }
    // The files hold the same lines, and the words.
    for (const Caja& c : Letras(g.vista->Item(0)))
        EXPECT_FALSE(g.Filas(0, c.lineas.value(0)).empty()) << c.lineas.value(0).toStdString();
    // Runs of blanks are collapsed on both sides, so "DOSCIENTOS  MIL " is sought as "DOSCIENTOS
    // MIL". For 0.40 only "Son: " is left to find; its dashes are checked on the page above.
    const QString pdf = g.pdf.value(0).simplified();
    for (const QString& l : letras)
        EXPECT_TRUE(pdf.contains(QStringLiteral("Son: ") + l.simplified())) << l.toStdString();
    // An amount without words still prints its figure in full.
    EXPECT_FALSE(g.Filas(0, QStringLiteral("100,000,000,000,000,000,000.00")).empty());
    EXPECT_EQ(g.Filas(0, QStringLiteral("1,234.50")).size(), 2u);  // the row and the footer
}

TEST_F(FamiliaNominaTest, ANetAmountThatIsNoNumberFailsInTheFooter)
{
    // The last text shows that leading digits are not enough: the whole text has to be a number.
    for (const char* texto : {"", "abc", "12abc"}) {
        SCOPED_TRACE(texto);
        rptReporte rpt;
        Cargar(rpt, "1.rpx", QStringLiteral("1"), Recibos({10}));
        report::Control& neto =
            rpt.Sections(QStringLiteral("GroupFooter1")).Controls(QStringLiteral("NetoACobrar"));
        // Unbinding the control keeps the text set on the next line from being replaced by the
        // valid 10 in the data.
        neto.DataField.clear();
        neto.Text = QString::fromLatin1(texto);
        try {
            rpt.Run();
            // Reached only when Run returns normally; without it a run that raised nothing would
            // pass the test.
            ADD_FAILURE();
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, vb::ErrNumber::TypeMismatch);
            EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | RptReporte.GroupFooter1_BeforePrint")));
        }
    }
}

TEST_F(FamiliaNominaTest, RowGroupAndReportTotals)
{
    rptReporte rpt;
    Cargar(rpt, "4.rpx", QStringLiteral("4"), DosSecciones());
    const Guardado g = Guardar(rpt);
    ASSERT_EQ(g.texto.size(), 1u);
    // The last two figures are calculated: the first two amounts added, then all three. For
    // "Sueldo", 100 + 50 = 150 and 150 + 10 = 160.
    const std::vector<std::pair<const char*, QStringList>> filas = {
        {"Sueldo", {"100.00", "50.00", "10.00", "150.00", "160.00"}},
        {"Horas extra", {"200.00", "0.00", "20.00", "200.00", "220.00"}},
        {"Jornal", {"10.00", "10.00", "1.00", "20.00", "21.00"}},
        {"Devolución", {"-250.00", "0.00", "0.00", "-250.00", "-250.00"}},
    };
    for (const auto& [concepto, cifras] : filas) {
        SCOPED_TRACE(concepto);
        const auto f = g.Filas(0, QString::fromUtf8(concepto));
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0], QStringList{QString::fromUtf8(concepto)} + cifras);
    }
    // Each section's footer from zero; the report's from every section.
    const auto secciones = g.Filas(0, QString::fromUtf8("Total de la sección"));
    ASSERT_EQ(secciones.size(), 3u);
    // Dropping the label leaves the two totals. For the first section, 150 + 200 = 350 and 160 +
    // 220 = 380. The second starts again at 20 and 21.
    EXPECT_EQ(secciones[0].mid(1), (QStringList{"350.00", "380.00"}));
    EXPECT_EQ(secciones[1].mid(1), (QStringList{"20.00", "21.00"}));
    EXPECT_EQ(secciones[2].mid(1), (QStringList{"-250.00", "-250.00"}));
    // The three sections add up to 350 + 20 - 250 = 120 and 380 + 21 - 250 = 151.
    EXPECT_EQ(g.Filas(0, QStringLiteral("Total general")),
              (std::vector<QStringList>{{"Total general", "120.00", "151.00"}}));
    const QStringList pdf = g.pdf.value(0).split(u'\n');
    const auto general = std::find_if(pdf.begin(), pdf.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Total general"));
    });
    // Must stop the test here, because the iterator is dereferenced next.
    ASSERT_NE(general, pdf.end());
    EXPECT_EQ(general->simplified(), QStringLiteral("Total general 120.00 151.00"));
}

TEST_F(FamiliaNominaTest, ANullAmountFailsNamingItsColumn)
{
    rptReporte rpt;
    // The first row is complete, so the error can come only from the second, where one amount is
    // Null.
    Cargar(rpt, "4.rpx", QStringLiteral("4"),
           Aportes({{"Planta", "Jornal", 10, 10, 1}, {"Planta", "Premio", 5, vb::Variant::Null(), 1}}));
    try {
        rpt.Run();
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidUseOfNull);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"ImporteNoSujAporte\"")))
            << e.Description.toStdString();
        EXPECT_EQ(e.Source, QString());  // the detail's format traps nothing
    }
}

// Layout 4, which its number test also selects, takes "04" whole; layout 1 is text only.
TEST_F(FamiliaNominaTest, BlanksAroundTheCodeAndLeadingZerosOfLayout4)
{
    struct Case {
        const char* codigo;
        const char* archivo;
        bool letras;  // layout 1: TLetras in the footers
        bool filas;   // layout 4: the rows' figures
        bool pies;    // layout 4: the footers' figures
    };
    // Layout 1 accepts a blank on either side of its code but not a leading zero, so "01" leaves
    // the words out. Layout 4 calculates its figures for all three spellings.
    const Case cases[] = {
        {"1 ", "1.rpx", true, false, false},  {" 1", "1.rpx", true, false, false},
        {"01", "1.rpx", false, false, false}, {" 4", "4.rpx", false, true, true},
        {"4 ", "4.rpx", false, true, true},   {"04", "4.rpx", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codigo);
        rptReporte rpt;
        const bool uno = QLatin1String(c.archivo) == QLatin1String("1.rpx");
        Cargar(rpt, c.archivo, QString::fromLatin1(c.codigo),
               uno ? Recibos({1234.5, 200000}) : DosSecciones());
        const Guardado g = Guardar(rpt);
        ASSERT_EQ(g.texto.size(), 1u);
        if (uno) {
            EXPECT_EQ(Letras(g.vista->Item(0)).size(), c.letras ? 2u : 0u);
            EXPECT_EQ(g.pdf.value(0).contains(QStringLiteral("DOSCIENTOS")), c.letras);
            continue;
        }
        const auto sueldo = g.Filas(0, QStringLiteral("Sueldo"));
        ASSERT_EQ(sueldo.size(), 1u);
        // Skips the concept and the three stored amounts, leaving the two calculated ones. The
        // dashes stand for figures that were not calculated.
        EXPECT_EQ(sueldo[0].mid(4), c.filas ? (QStringList{"150.00", "160.00"}) : (QStringList{"-", "-"}));
        const auto general = g.Filas(0, QStringLiteral("Total general"));
        ASSERT_EQ(general.size(), 1u);
        EXPECT_EQ(general[0].mid(1),
                  c.pies ? (QStringList{"120.00", "151.00"}) : (QStringList{"sin calcular", "sin calcular"}));
        // Four is the three section footers plus the report total; none may keep that text once
        // the totals are calculated.
        EXPECT_EQ(g.Filas(0, QStringLiteral("sin calcular")).size(), c.pies ? 0u : 4u);
    }
}
