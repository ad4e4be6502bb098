// The client balance summary, layout 13, over its fixture: the rows' amounts with and without
// rsDatos, the nine totals, the two options, and the carried-forward totals of a page that
// breaks among the rows, read back from the pages and from the files "Guardar" writes.

#include "tests/reports/LayoutsFixture.h"

using namespace reportstest;

namespace {

struct Saldo {
    const char* zona;
    int cliente;
    double saldo, vencido, aVencer;
};

class FamiliaSaldosClientesTest : public LayoutsFixture {
protected:
    static ado::Recordset Saldos(const std::vector<Saldo>& filas, const char* detalle = "0",
                                 const char* cero = "0")
    {
        std::vector<std::vector<vb::Variant>> out;
        for (const Saldo& s : filas)
            out.push_back({s.zona, detalle, cero, s.cliente, QStringLiteral("Cliente %1").arg(s.cliente),
                           vb::Currency::fromDouble(s.saldo), vb::Currency::fromDouble(s.vencido),
                           vb::Currency::fromDouble(s.aVencer)});
        return Tabla({{"Zona", ado::adVarChar},
                      {"DetalleVencido", ado::adVarChar},
                      {"SaldoCero", ado::adVarChar},
                      {"mocliente", ado::adInteger},
                      {"nombre", ado::adVarChar},
                      {"saldo", ado::adCurrency},
                      {"saldovencido", ado::adCurrency},
                      {"saldoavencer", ado::adCurrency}},
                     out);
    }

    static ado::Recordset Adicionales(const std::vector<std::pair<int, double>>& filas)
    {
        std::vector<std::vector<vb::Variant>> out;
        for (const auto& [cliente, saldo] : filas)
            out.push_back({cliente, vb::Currency::fromDouble(saldo)});
        return Tabla({{"Clicliente", ado::adInteger}, {"saldo", ado::adCurrency}}, out);
    }

    // The rows of a page of the text export that begin with the cell.
    static std::vector<QStringList> Empiezan(const Guardado& g, int pagina, const char* celda)
    {
        std::vector<QStringList> out;
        for (const QStringList& f : g.texto.at(size_t(pagina)))
            if (f.value(0) == QString::fromUtf8(celda))
                out.push_back(f);
        return out;
    }

    // The three rows of totals of each group footer on a page.
    static std::vector<QStringList> Totales(const Guardado& g, int pagina)
    {
        std::vector<QStringList> out;
        for (const char* t : {"Saldo", "Vencido", "A vencer"})
            for (const QStringList& f : Empiezan(g, pagina, t))
                out.push_back(f);
        return out;
    }

    const std::vector<Saldo> tres = {{"Norte", 1, 300, 200, 100},
                                     {"Norte", 3, 0, 5, 7},
                                     {"Norte", 2, -120, -20, -100}};
    const std::vector<QStringList> totalesTres = {{"Saldo", "300.00", "-120.00", "180.00"},
                                                  {"Vencido", "205.00", "-20.00", "185.00"},
                                                  {"A vencer", "107.00", "-100.00", "7.00"}};
};

}  // namespace

TEST_F(FamiliaSaldosClientesTest, RowsAndTotals)
{
    struct Case {
        const char* nombre;
        std::vector<std::pair<int, double>> adicionales;
        std::vector<Saldo> filas;
        std::vector<QStringList> detalle;  // the rows as they print: client, balance, overdue
        std::vector<QStringList> totales;
    };
    const Case cases[] = {
        // Every row counts, the zero one too; zero goes to the credit side.
        {"without rsDatos rows",
         {},
         tres,
         {{"1", "300.00", "200.00"}, {"3", "0.00", "5.00"}, {"2", "-120.00", "-20.00"}},
         totalesTres},
        // Client 100 raised by its 100; 200 missing with a zero balance adds nothing; 300
        // missing goes on with its own; 1,234 shows as client 1, which is not its own.
        {"with rsDatos rows",
         {{1, 1000}, {100, 100}, {1234, 50}},
         {{"Norte", 100, 25.5, 10, 15.5},
          {"Norte", 200, 0, 9, 4},
          {"Norte", 300, 40, 30, 10},
          {"Norte", 1234, 10, 10, 0}},
         {{"100", "125.50", "110.00"},
          {"200", "0.00", "9.00"},
          {"300", "40.00", "30.00"},
          {"1,234", "10.00", "10.00"}},
         {{"Saldo", "175.50", "0.00", "175.50"},
          {"Vencido", "150.00", "0.00", "150.00"},
          {"A vencer", "25.50", "0.00", "25.50"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        rptReporte rpt;
        Cargar(rpt, "13.rpx", QStringLiteral("13"), Saldos(c.filas));
        rpt.Sections(QStringLiteral("Detail")).Controls(QStringLiteral("MOCLIENTE")).OutputFormat =
            QStringLiteral("#,##0");
        rpt.rsDatos = Adicionales(c.adicionales);
        const Guardado g = Guardar(rpt);
        ASSERT_EQ(g.texto.size(), 1u);
        std::vector<QStringList> detalle;
        for (const QStringList& f : g.texto[0])
            if (f.size() == 5 && f[1].startsWith(QStringLiteral("Cliente ")))
                detalle.push_back({f[0], f[2], f[3]});
        EXPECT_EQ(detalle, c.detalle);
        EXPECT_EQ(Totales(g, 0), c.totales);
        const QString pdf = g.pdf.value(0).simplified();
        for (const QStringList& t : c.totales)
            EXPECT_TRUE(pdf.contains(t.join(u' '))) << t.join(u' ').toStdString();
        // The page ends after the group footer: its page footer prints nothing.
        EXPECT_TRUE(Empiezan(g, 0, "Transporte").empty());
    }
}

TEST_F(FamiliaSaldosClientesTest, OptionsOfTheGroupHeader)
{
    struct Case {
        const char* detalle;
        const char* cero;
        QStringList clientes;  // the rows that print, in order
    };
    const Case cases[] = {
        {"0", "0", {"Cliente 1", "Cliente 3", "Cliente 2"}},
        {"0", "1", {"Cliente 1", "Cliente 2"}},
        {"1", "0", {}},
        {"-1", "1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.detalle) + c.cero);
        rptReporte rpt;
        Cargar(rpt, "13.rpx", QStringLiteral("13"), Saldos(tres, c.detalle, c.cero));
        rpt.rsDatos = Adicionales({});
        const Guardado g = Guardar(rpt);
        ASSERT_EQ(g.vista->Count(), 1);
        const report::Page page = g.vista->Item(0);
        QStringList clientes;
        std::vector<int> tops;
        for (const Caja& k : Cajas(page))
            if (!k.marco && k.lineas.value(0).startsWith(QStringLiteral("Cliente "))) {
                clientes << k.lineas.value(0);
                tops.push_back(k.rect.top());
            }
        EXPECT_EQ(clientes, c.clientes);
        // A row after a suppressed one prints at the layout's height.
        for (size_t i = 1; i < tops.size(); ++i)
            EXPECT_EQ(tops[i] - tops[i - 1], 300);
        // The totals are those of every row, printed or not.
        EXPECT_EQ(Totales(g, 0), totalesTres);
    }
}

// "013" is 13 in the footers' test too, as in the numbered ones.
TEST_F(FamiliaSaldosClientesTest, GroupFootersTotalFromTheStart)
{
    for (const char* codigo : {"13", "013"}) {
        SCOPED_TRACE(codigo);
        rptReporte rpt;
        Cargar(rpt, "13.rpx", QString::fromLatin1(codigo),
               Saldos({{"Norte", 1, 300, 200, 100}, {"Sur", 2, -120, -20, -100}}));
        rpt.rsDatos = Adicionales({});
        const Guardado g = Guardar(rpt);
        ASSERT_EQ(g.texto.size(), 1u);
        EXPECT_EQ(Totales(g, 0), (std::vector<QStringList>{{"Saldo", "300.00", "0.00", "300.00"},
                                                           {"Saldo", "300.00", "-120.00", "180.00"},
                                                           {"Vencido", "200.00", "0.00", "200.00"},
                                                           {"Vencido", "200.00", "-20.00", "180.00"},
                                                           {"A vencer", "100.00", "0.00", "100.00"},
                                                           {"A vencer", "100.00", "-100.00", "0.00"}}));
    }
}

TEST_F(FamiliaSaldosClientesTest, APageThatBreaksAmongTheRowsCarriesTheirTotals)
{
    // Norte fills the first page up to its footer; Sur's header goes to the second, which
    // breaks after ten rows.
    std::vector<Saldo> filas;
    for (int i = 1; i <= 18; ++i)
        filas.push_back({i <= 6 ? "Norte" : "Sur", i, 10, 1, 2});
    rptReporte rpt;
    Cargar(rpt, "13.rpx", QStringLiteral("13"), Saldos(filas));
    rpt.rsDatos = Adicionales({});
    const Guardado g = Guardar(rpt);
    ASSERT_EQ(g.texto.size(), 3u);
    EXPECT_EQ(Totales(g, 0), (std::vector<QStringList>{{"Saldo", "60.00", "0.00", "60.00"},
                                                       {"Vencido", "6.00", "0.00", "6.00"},
                                                       {"A vencer", "12.00", "0.00", "12.00"}}));
    // A page that ends with a group footer prints no page footer; the next page's is whole.
    EXPECT_TRUE(Empiezan(g, 0, "Transporte").empty());
    EXPECT_FALSE(g.pdf.value(0).contains(QStringLiteral("Transporte")));
    // The seventeenth row, laid out on the second page, prints on the third and is carried
    // only from there.
    EXPECT_EQ(Con(g.vista->Item(1), QStringLiteral("Cliente 16")).size(), 1u);
    EXPECT_EQ(Con(g.vista->Item(2), QStringLiteral("Cliente 17")).size(), 1u);
    EXPECT_EQ(Empiezan(g, 1, "Transporte"),
              (std::vector<QStringList>{{"Transporte", "160.00", "16.00", "32.00"}}));
    EXPECT_TRUE(g.pdf.value(1).simplified().contains(QStringLiteral("Transporte 160.00 16.00 32.00")));
    EXPECT_TRUE(Empiezan(g, 2, "Transporte").empty());
    EXPECT_EQ(Totales(g, 2), (std::vector<QStringList>{{"Saldo", "180.00", "0.00", "180.00"},
                                                       {"Vencido", "18.00", "0.00", "18.00"},
                                                       {"A vencer", "36.00", "0.00", "36.00"}}));
}

TEST_F(FamiliaSaldosClientesTest, FailuresOfTheRun)
{
    // Without rsDatos the run is refused before it starts, naming the layout.
    {
        rptReporte rpt;
        Cargar(rpt, "13.rpx", QStringLiteral(" 13"), Saldos(tres));
        const vb::ErrObject e = FallaAlMostrar(rpt);
        EXPECT_EQ(e.Number, vb::ErrNumber::ObjectNotSet);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("13"))) << e.Description.toStdString();
    }
    // A Null amount fails naming its column, from the detail's format unchanged.
    for (const char* columna : {"saldo", "saldovencido", "saldoavencer"}) {
        SCOPED_TRACE(columna);
        rptReporte rpt;
        ado::Recordset datos = Saldos(tres);
        datos.MoveLast();
        datos.Fields(QString::fromLatin1(columna)).setValue(vb::Variant::Null());
        datos.MoveFirst();
        Cargar(rpt, "13.rpx", QStringLiteral("13"), datos);
        rpt.rsDatos = Adicionales({{2, 5}});
        try {
            rpt.Run();
            ADD_FAILURE();
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, vb::ErrNumber::InvalidUseOfNull);
            EXPECT_TRUE(e.Description.contains(QStringLiteral("\"%1\"").arg(QLatin1String(columna))));
            EXPECT_EQ(e.Source, QString());
        }
    }
}
