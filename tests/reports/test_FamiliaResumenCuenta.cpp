// The customer statements, layouts 11 and 12, over their fixtures: running balances, page
// numbers per client, the carried-forward block and the continuation headers, read back from
// the pages and from the files that "Guardar" writes from the preview.

#include "tests/reports/ResumenCuentaData.h"
#include "reports/FamiliaResumenCuenta.h"

#include <QRegularExpression>

using namespace reportstest;

namespace {

// Runs customer statement layouts 11 and 12 over the movements of one or two clients and checks
// running balances, page numbers, carried totals and headers, then the errors that stop a run.
// DosClientes builds statements long enough to break over pages, and rsDatos supplies opening
// balances by client; code 12 needs it set before the run starts. Guardar returns the pages and
// the exported texts, which are compared with the same expected values. AlturaCabecera and Saldos
// pick boxes by position, so they depend on the fixtures' geometry. Failing runs are told apart by
// error number and by the handler named at the end of Source.
const QString kSaldoAnterior = QString::fromUtf8("Saldo Página Anterior");

class FamiliaResumenCuentaTest : public LayoutsFixture {
protected:
    // Client 15 over three pages, client 22 over two: code 11's headers are taller than
    // code 12's, so its pages hold fewer rows.
    static ado::Recordset DosClientes(int filas15 = 17, int filas22 = 8)
    {
        // The first two movements carry the due dates behind the March and April lines of the
        // month list. The filler rows add 10 each and have no date, so they change the balance
        // without adding a month. With 17 rows, 1000 + 250.50 - 1,300 + 15 × 10 = 100.50.
        std::vector<Movimiento> de15 = {{"250.5", "", "15/03/2024", "1"},
                                        {"", "1,300.00", "02/04/2024", "1"}};
        while (int(de15.size()) < filas15)
            de15.push_back({"10", "0", "", "0"});
        // The credit is too small to show in two decimals: 10.13 - 0.0049 is still printed as
        // 10.13. Every row of this client therefore prints the same balance, however many blank
        // ones are added.
        std::vector<Movimiento> de22 = {{"", "", "20/05/2024", "0"}, {"", "0.0049", "", "0"}};
        while (int(de22.size()) < filas22)
            de22.push_back({"", "", "", "0"});
        return Movimientos({{{15, "1000", "400", "1", "100.50", "1,150.00"}, de15},
                            {{22, "10.126", "4", "0", "10.13", "10.13"}, de22}});
    }

    // Where each page's header stands, and the first movement below it.
    static int AlturaCabecera(const report::Page& page)
    {
        // Measures from the "Cliente:" label down to the topmost movement, recognised by a January
        // 2024 date in the leftmost column. The result is -1 when the page has no such row or does
        // not have exactly one label. No expected height is negative, so that fails the
        // comparison.
        const std::vector<Caja> cliente = Con(page, QStringLiteral("Cliente:"));
        static const QRegularExpression fecha(QStringLiteral("^\\d\\d/01/2024$"));
        int primera = -1;
        for (const Caja& c : Cajas(page))
            if (!c.marco && c.rect.left() == 700 && fecha.match(c.lineas.value(0)).hasMatch() &&
                (primera < 0 || c.rect.top() < primera))
                primera = c.rect.top();
        return cliente.size() == 1 && primera >= 0 ? primera - cliente[0].rect.top() : -1;
    }

    // The values of MOSALDO in order, over every page (the page footer's Transporte stands
    // below them).
    static QStringList Saldos(const report::Pages& pages)
    {
        QStringList out;
        for (int i = 0; i < pages->Count(); ++i) {
            std::vector<Caja> cajas;
            // The column is found by its left edge and width, its heading is left out by its text,
            // and the limit of 6200 keeps out the page footer's balance in the same column.
            for (const Caja& c : Cajas(pages->Item(i)))
                if (!c.marco && c.rect.left() == 700 + 5200 && c.rect.width() == 1600 &&
                    c.lineas.value(0) != QStringLiteral("Saldo") && c.rect.top() < 7000 - 500 - 300)
                    cajas.push_back(c);
            // Sorting by height puts each page's balances in printing order, so an index in the
            // result is a movement's position across the whole statement.
            std::sort(cajas.begin(), cajas.end(),
                      [](const Caja& a, const Caja& b) { return a.rect.top() < b.rect.top(); });
            for (const Caja& c : cajas)
                out << c.lineas.value(0);
        }
        return out;
    }
};

}  // namespace

TEST_F(FamiliaResumenCuentaTest, PagesPerClientRunningBalanceAndCarriedTotals)
{
    // Both arrays have one entry per page. An empty carried balance marks a client's first page,
    // and an empty carried-forward list marks the page where a statement ends.
    struct Case {
        const char* codigo;
        int filas15, filas22;
        int primera, continuacion;  // the group header's heights
        const char* arrastre[5];    // the carried balance a continuation header shows
        QStringList transporte[5];  // the page footer: debits, credits, balance
        QStringList cierre;         // client 15's closing balance and overdue part
    };
    // Codes with a blank or a leading zero must give the same results as the plain ones. Page
    // footers accumulate from the client's first row. For code 11, seven rows on page one give
    // debits of 250.50 + 5 × 10 = 300.50 and a balance of 1000 + 300.50 - 1,300 = 0.50. Eight more
    // rows raise them to 380.50 and 80.50.
    const Case cases[] = {
        {"11",
         17,
         8,
         2580,
         2070,
         {"", "0.50", "80.50", "", "10.13"},
         {{"300.50", "1,300.00", "0.50"}, {"380.50", "1,300.00", "80.50"}, {}, {"0.00", "0.00", "10.13"}, {}},
         {"100.50", "1,150.00"}},
        {"11 ",
         17,
         8,
         2580,
         2070,
         {"", "0.50", "80.50", "", "10.13"},
         {{"300.50", "1,300.00", "0.50"}, {"380.50", "1,300.00", "80.50"}, {}, {"0.00", "0.00", "10.13"}, {}},
         {"100.50", "1,150.00"}},
        {"011",
         17,
         8,
         2580,
         2070,
         {"", "0.50", "80.50", "", "10.13"},
         {{"300.50", "1,300.00", "0.50"}, {"380.50", "1,300.00", "80.50"}, {}, {"0.00", "0.00", "10.13"}, {}},
         {"100.50", "1,150.00"}},
        {"12",
         22,
         11,
         1500,
         1500,
         {"", "30.50", "130.50", "", "10.13"},
         {{"330.50", "1,300.00", "30.50"},
          {"430.50", "1,300.00", "130.50"},
          {},
          {"0.00", "0.00", "10.13"},
          {}},
         {"150.50", "1,200.00"}},
        {"012",
         22,
         11,
         1500,
         1500,
         {"", "30.50", "130.50", "", "10.13"},
         {{"330.50", "1,300.00", "30.50"},
          {"430.50", "1,300.00", "130.50"},
          {},
          {"0.00", "0.00", "10.13"},
          {}},
         {"150.50", "1,200.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codigo);
        // The conversion is decimal, so "011" is 11 and picks the same fixture and expectations as
        // "11".
        const bool once = QByteArray(c.codigo).trimmed().toInt() == 11;
        rptReporte rpt;
        Cargar(rpt, once ? "11.rpx" : "12.rpx", QString::fromLatin1(c.codigo),
               DosClientes(c.filas15, c.filas22));
        // The clients are listed in the opposite order to the data, so an opening balance taken by
        // position instead of by client number would fail.
        rpt.rsDatos = SaldosIniciales({{22, 10.126}, {15, 1000}});
        const Guardado g = Guardar(rpt);
        // Five pages are required before any is read by index.
        ASSERT_EQ(g.texto.size(), 5u);

        // Page numbers start again with each client.
        QStringList numeros;
        for (int p = 0; p < 5; ++p)
            numeros << NumeroDePagina(g, p);
        // Client 15 fills the first three pages and client 22 the last two.
        EXPECT_EQ(numeros, (QStringList{"1", "2", "3", "1", "2"}));
        for (int p = 0; p < 5; ++p)
            EXPECT_TRUE(g.pdf.value(p).contains(
                QRegularExpression(QStringLiteral("Página\\s+%1\\n").arg(numeros[p]))));

        // The running balance from the opening one; 10.126 starts from 10.13.
        const QStringList saldos = Saldos(g.vista);
        ASSERT_EQ(saldos.size(), c.filas15 + c.filas22);
        // From 1000: plus 250.50 is 1,250.50, minus 1,300 is -49.50, plus 10 is -39.50.
        EXPECT_EQ(saldos.mid(0, 3), (QStringList{"1,250.50", "-49.50", "-39.50"}));
        // The last row's running balance must equal the closing balance printed in the footer.
        EXPECT_EQ(saldos[c.filas15 - 1], c.cierre.value(0));
        EXPECT_EQ(saldos.mid(c.filas15, 3), (QStringList{"10.13", "10.13", "10.13"}));

        // The carried-forward block on the pages that end among a statement's rows.
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE(p + 1);
            const auto filas = g.Filas(p, QStringLiteral("Transporte"));
            if (c.transporte[p].isEmpty()) {
                EXPECT_TRUE(filas.empty());
                EXPECT_FALSE(g.pdf.value(p).contains(QStringLiteral("Transporte")));
            } else {
                // Comparing the whole list also proves that the block is printed once on the page,
                // not only that its figures are right.
                EXPECT_EQ(filas, (std::vector<QStringList>{QStringList{"Transporte"} + c.transporte[p]}));
                EXPECT_TRUE(g.pdf.value(p).contains(QRegularExpression(
                    QStringLiteral("Transporte\\s+") + c.transporte[p].join(QStringLiteral("\\s+")))));
            }
            // Counts the frames of the block's width, so a page without the carried-forward text
            // must not keep an empty frame either.
            int marcos = 0;
            for (const Caja& k : Cajas(g.vista->Item(p)))
                marcos += k.marco && k.rect.width() == 10400;
            EXPECT_EQ(marcos, c.transporte[p].isEmpty() ? 0 : 1);
        }

        // Closing balances and the month list of client 15.
        EXPECT_EQ(g.Filas(2, QStringLiteral("Detalle Saldo a Vencer:")),
                  (std::vector<QStringList>{{"Detalle Saldo a Vencer:", "Saldo", c.cierre.value(0)}}));
        // The overdue part and the part still to fall due add up to the closing balance: 1,150.00
        // - 1,049.50 = 100.50 for code 11, and 1,200.00 - 1,049.50 = 150.50 for code 12.
        EXPECT_EQ(g.Filas(2, QStringLiteral("Marzo/2024")),
                  (std::vector<QStringList>{{"Marzo/2024", "250.50", "Vencido", c.cierre.value(1)}}));
        // The second amount accumulates the months so far: 250.50 - 1,300 = -1,049.50.
        EXPECT_EQ(g.Filas(2, QStringLiteral("Abril/2024")),
                  (std::vector<QStringList>{{"Abril/2024", "-1,300.00", "A vencer", "-1,049.50"}}));
        EXPECT_EQ(g.Filas(2, QStringLiteral("Saldo a Vencer")),
                  (std::vector<QStringList>{{"Saldo a Vencer", "-1,049.50"}}));
        EXPECT_EQ(g.Filas(4, QStringLiteral("A vencer")).back(), (QStringList{"A vencer", "0.00"}));
        EXPECT_TRUE(g.Filas(4, QStringLiteral("Detalle Saldo a Vencer:")).empty());

        // Headers: code 11 sizes them; "Saldo Página Anterior" and the carried balance.
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE(p + 1);
            // Page indexes 0 and 3 are where clients 15 and 22 begin.
            const bool primera = p == 0 || p == 3;
            const report::Page page = g.vista->Item(p);
            // Code 11's continuation header is 510 shorter than its first one; code 12 keeps one
            // height.
            EXPECT_EQ(AlturaCabecera(page), primera ? c.primera : c.continuacion);
            EXPECT_EQ(Con(page, QStringLiteral("Estado de cuenta del cliente")).size(),
                      once && primera ? 1u : 0u);
            const auto anterior = g.Filas(p, kSaldoAnterior);
            const auto inicial = g.Filas(p, QStringLiteral("Saldo Inicial"));
            if (once) {
                ASSERT_EQ(anterior.size(), 1u);  // first headers too
                // Code 11 prints the opening value as the data holds it, without rounding or
                // separators, and repeats it on every page of the client. Code 12 formats it to
                // two decimals and shows it only in the first header.
                EXPECT_EQ(anterior[0][1], QString::fromLatin1(p < 3 ? "1000" : "10.126"));
                // In code 11 the "Vencido" cell has two uses: the client's overdue amount in a
                // first header, and the balance carried from the page before in a continuation.
                const QString vdo = primera ? QString::fromLatin1(p == 0 ? "400" : "4")
                                            : QString::fromLatin1(c.arrastre[p]);
                // The first match is the header's; on a statement's last page the month list has
                // the same word further down.
                EXPECT_EQ(g.Filas(p, QStringLiteral("Vencido")).front(), (QStringList{"Vencido", vdo}));
                if (primera) {
                    // This is the opening balance less the overdue amount: 1000 - 400 = 600.00,
                    // and 10.126 - 4 = 6.126, printed as 6.13.
                    EXPECT_EQ(g.Filas(p, QStringLiteral("A vencer")).front(),
                              (QStringList{"A vencer", p == 0 ? "600.00" : "6.13"}));
                }
            } else if (primera) {
                EXPECT_TRUE(anterior.empty());
                ASSERT_EQ(inicial.size(), 1u);
                EXPECT_EQ(inicial[0][1], QString::fromLatin1(p == 0 ? "1,000.00" : "10.13"));
            } else {
                EXPECT_TRUE(inicial.empty());
                ASSERT_EQ(anterior.size(), 1u);
                // Here the carried balance stands beside "Saldo Página Anterior" itself, and must
                // equal the balance in the previous page's footer.
                EXPECT_EQ(anterior[0][1], QString::fromLatin1(c.arrastre[p]));
            }
        }
    }
}

TEST_F(FamiliaResumenCuentaTest, OpeningBalancesFromRsDatos)
{
    // Empty: every first header 0.00. A client missing from rows: the layout's value.
    struct Case {
        std::vector<std::pair<int, double>> saldos;
        int primero;
        const char* anterior0;
        const char* saldo0;
        const char* anterior1;
        const char* saldo1;
    };
    // With no opening rows at all, the 20 and 30 in the data are ignored and both clients start
    // from zero. With a row for client 7 only, client 5 keeps its own 20 and ends at 25.00, while
    // client 7 starts from 100 instead of 30 and ends at 1,334.56.
    const Case cases[] = {
        {{}, 0, "0.00", "5.00", "0.00", "1,234.56"},
        {{{7, 100}}, 5, "20", "25.00", "100.00", "1,334.56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primero);
        rptReporte rpt;
        Cargar(rpt, "12.rpx", QStringLiteral("12"),
               Movimientos({{{c.primero, "20", nullptr, nullptr, nullptr, nullptr}, {{"5", "", "", "0"}}},
                            {{7, "30", nullptr, nullptr, nullptr, nullptr}, {{"1,234.56", "", "", "0"}}}}));
        rpt.rsDatos = SaldosIniciales(c.saldos);
        const Guardado g = Guardar(rpt);
        ASSERT_EQ(g.texto.size(), 2u);
        // The second client begins on the first page; its footer goes to the second.
        EXPECT_EQ(NumeroDePagina(g, 0), QStringLiteral("1"));
        EXPECT_EQ(NumeroDePagina(g, 1), QStringLiteral("1"));
        const auto iniciales = g.Filas(0, QStringLiteral("Saldo Inicial"));
        ASSERT_EQ(iniciales.size(), 2u);
        EXPECT_EQ(iniciales[0][1], QString::fromLatin1(c.anterior0));
        EXPECT_EQ(iniciales[1][1], QString::fromLatin1(c.anterior1));
        EXPECT_EQ(Saldos(g.vista), (QStringList{c.saldo0, c.saldo1}));
        // The page where one statement ends and the next begins carries the next one's values.
        EXPECT_EQ(g.Filas(0, QStringLiteral("Transporte")),
                  (std::vector<QStringList>{{"Transporte", "1,234.56", "0.00", c.saldo1}}));
        // The last match is the closing balance in the second client's footer, the part that moved
        // to this page.
        const auto saldo = g.Filas(1, QStringLiteral("Saldo"));
        EXPECT_EQ(saldo.back(), (QStringList{"Saldo", c.saldo1}));
    }
}

TEST_F(FamiliaResumenCuentaTest, RunsWithoutRsDatosAreRefusedBeforeTheyStart)
{
    for (const char* codigo : {"12", " 12", "012"}) {
        SCOPED_TRACE(codigo);
        rptReporte rpt;
        Cargar(rpt, "12.rpx", QString::fromLatin1(codigo), DosClientes());
        const vb::ErrObject e = FallaAlMostrar(rpt);
        EXPECT_EQ(e.Number, vb::ErrNumber::ObjectNotSet);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("12"))) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("rsDatos")));
        // No page collection exists, which shows that the refusal came before any page was laid
        // out.
        EXPECT_EQ(rpt.PageCollection(), nullptr);
        // A closed recordset is no data either.
        rpt.rsDatos = ado::Recordset::New();
        EXPECT_THROW(rpt.Run(), vb::ErrObject);
    }
    // Code 11 needs none.
    rptReporte rpt;
    Cargar(rpt, "11.rpx", QStringLiteral("11"), DosClientes());
    EXPECT_NO_THROW(rpt.Run());
}

TEST_F(FamiliaResumenCuentaTest, FailuresCarryTheirHandler)
{
    struct Case {
        const char* codigo;
        const char* campo;  // a column of the data whose value is spoilt
        const char* valor;
        long numero;
        const char* origen;
    };
    // Error 13 is a type mismatch and 6 an overflow. The client number in the last case consists
    // of digits alone but is beyond a 32-bit integer, so it fails by its size and not by its form.
    const Case cases[] = {
        {"11", "SaldoAnt", "mil", 13, " | RptReporte.GroupHeader1_BeforePrint"},
        {"11", "Saldo", "", 13, " | RptReporte.GroupFooter1_BeforePrint"},
        {"11", "MOVENCIDO", "si", 13, " | RptReporte.Detail_BeforePrint"},
        {"11", "MOVTO", "pronto", 13, " | RptReporte.Detail_BeforePrint"},
        {"11", "MOVTO", "", 13, " | RptReporte.Detail_BeforePrint"},  // code 11 lists an empty date
        {"12", "MOVENCIDO", "", 13, " | RptReporte.Detail_BeforePrint"},
        {"12", "CLICLIENTE", "99999999999", 6, " | RptReporte.PageHeader_BeforePrint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.campo);
        ado::Recordset datos = Movimientos(
            {{{15, "1000", "400", "1", "100.50", "1,150.00"},
              {{"250.5", "", "15/03/2024", "1"}, {"", "1", "15/03/2024", "1"}}}});
        if (QLatin1String(c.campo) == QLatin1String("CLICLIENTE")) {
            // The client column is text here, so that the eleven digits reach the handler that
            // converts them.
            datos = Tabla({{"CLICLIENTE", ado::adVarChar},
                           {"SaldoAnt", ado::adVarChar},
                           {"MOFECHA", ado::adVarChar},
                           {"MODEBE", ado::adVarChar},
                           {"MOHABER", ado::adVarChar},
                           {"MOVTO", ado::adVarChar},
                           {"MOVENCIDO", ado::adVarChar},
                           {"Nombre", ado::adVarChar}},
                          {{c.valor, "0", "01/01/2024", "1", "", "", "0", "x"}});
        } else {
            // Every row is spoilt, so the failure does not depend on which row a handler reads.
            for (datos.MoveFirst(); !datos.EOF(); datos.MoveNext())
                datos.Fields(QString::fromLatin1(c.campo)).setValue(vb::Variant(c.valor));
            // The loop ends past the last row, so the recordset is put back on its first one
            // before it is handed over.
            datos.MoveFirst();
        }
        rptReporte rpt;
        Cargar(rpt, QLatin1String(c.codigo) == QLatin1String("11") ? "11.rpx" : "12.rpx",
               QString::fromLatin1(c.codigo), datos);
        // An empty but open recordset lets code 12 past its check for rsDatos, so that the run
        // reaches the handler named in the case.
        rpt.rsDatos = SaldosIniciales({});
        try {
            rpt.Run();
            ADD_FAILURE();
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, c.numero);
            EXPECT_TRUE(e.Source.endsWith(QLatin1String(c.origen))) << e.Source.toStdString();
        }
    }
}

TEST_F(FamiliaResumenCuentaTest, APageCountPastItsRangeOverflows)
{
    // A family that puts the count at its top before the second page.
    class AlTope : public FamiliaResumenCuenta {
    public:
        AlTope() : FamiliaResumenCuenta(11) {}
        void PageHeader_BeforePrint(rptReporte& rpt) override
        {
            // The count is set before the base handler runs, because that handler adds the page.
            // 32767 is the largest 16-bit signed integer, so the next step cannot be held. Client
            // 15 goes on over the second page, so the count does not start again there.
            if (rpt.PageNumber() == 2)
                Estado(rpt).PaginaCliente = 32767;
            FamiliaResumenCuenta::PageHeader_BeforePrint(rpt);
        }
    };
    // Registered before the layout is loaded, so that code 11 runs with this class's handler.
    RegisterFamily(11, std::make_shared<AlTope>());
    rptReporte rpt;
    Cargar(rpt, "11.rpx", QStringLiteral("11"), DosClientes());
    try {
        rpt.Run();
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, vb::ErrNumber::Overflow);
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | RptReporte.PageHeader_BeforePrint")));
    }
}
