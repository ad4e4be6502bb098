// The placeholders of a catalogued query: what the server is sent, and that a registered value
// never becomes part of the statement's text, on both back ends.

#include "tests/reports/RunnerFixture.h"
#include "reports/Placeholders.h"

using namespace reportstest;

namespace {

// A statement as catalogued, the values registered for it, and what must come out of the binding:
// the text and its parameters.
struct BindCase {
    const char* sql;
    std::vector<std::pair<const char*, const char*>> registered;
    const char* sent;  // nullptr: the text unchanged
    // One value for each "?" in the order of the marks, not of registration: "[b] < [a]" with a
    // registered first gives B, A. A name used twice gives its value twice.
    std::vector<const char*> values;
};

// The rules the cases pin down: names match in their exact case, and unregistered or unclosed
// names stay as written, as does anything inside a comment. A literal that is only a placeholder
// becomes a bare "?", quotes included. One with other text is cut into a concatenation in
// parentheses, so '%[x]%' becomes ('%' + ? + '%'). The pieces keep their N prefix and their
// doubled quotes.
const BindCase kBindCases[] = {
    {"a=[x] AND b=[x] AND c=[X] AND d=[y]", {{"x", "1"}}, "a=? AND b=? AND c=[X] AND d=[y]", {"1", "1"}},
    {"n='[x]'", {{"x", "O'Brien"}}, "n=?", {"O'Brien"}},
    {"n LIKE '%[x]%'", {{"x", "a"}}, "n LIKE ('%' + ? + '%')", {"a"}},
    {"[b] < [a]", {{"a", "A"}, {"b", "B"}}, "? < ?", {"B", "A"}},
    {"x=1 -- [x]", {{"x", "1"}}, nullptr, {}},
    {"x=1 /* [x] */ AND y='[x]'", {{"x", "v"}}, "x=1 /* [x] */ AND y=?", {"v"}},
    {"n = N'[x]' OR m LIKE N'[x]%'", {{"x", "ñ"}}, "n = ? OR m LIKE (? + N'%')", {"ñ", "ñ"}},
    {"s = '[x][y]'", {{"x", "1"}, {"y", "2"}}, "s = ('' + ? + ?)", {"1", "2"}},
    {"s = 'it''s [x]' AND t = '[[x]]'",
     {{"x", "v"}},
     "s = ('it''s ' + ?) AND t = ('[' + ? + ']')",
     {"v", "v"}},
    {"s = '[z]' AND [z] = 1 AND '[x' = [x", {{"x", "v"}}, nullptr, {}},
    {"SELECT [x] FROM t WHERE a = '[x]'", {}, nullptr, {}},
    {"x = [x]", {{"x", "'); DROP TABLE Reportes; --"}}, "x = ?", {"'); DROP TABLE Reportes; --"}},
};

}  // namespace

TEST(BindPlaceholders, TextSentAndParameters)
{
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.sql);
        QList<QPair<QString, QString>> registered;
        for (const auto& [name, value] : c.registered)
            registered.append({QString::fromUtf8(name), QString::fromUtf8(value)});
        const reports::BoundStatement st = reports::BindPlaceholders(QString::fromUtf8(c.sql), registered);
        // Without a text in sent, the statement must come back exactly as it went in.
        EXPECT_EQ(st.text, QString::fromUtf8(c.sent ? c.sent : c.sql));
        QList<vb::Variant> want;
        for (const char* v : c.values)
            want << vb::Variant(QString::fromUtf8(v));
        EXPECT_EQ(st.values, want);
        // No value travels in the text, whatever it holds.
        for (const auto& [name, value] : c.registered)
            if (QString::fromUtf8(value).size() > 1) {
                // Values of one character are left out because the statement may hold them on its
                // own account: in "x=1 -- [x]" the value "1" is already in the text.
                EXPECT_FALSE(st.text.contains(QString::fromUtf8(value)));
            }
    }
}

namespace {

// Runs catalogued queries from the registered parameters to the printed page, on each back end.
class CatalogueQuery : public RunnerFixture, public ::testing::WithParamInterface<testsupport::Backend> {
protected:
    CatalogueQuery() : RunnerFixture(GetParam()) {}

    void SetUp() override
    {
        RunnerFixture::SetUp();
        // 1010101 goes in before 1010100, so "Caja y Bancos" ahead of "Caja" in a result shows
        // that the ORDER BY was kept.
        Cuentas({{"1010101", "Caja", 4},
                 {"1010100", "Caja y Bancos", 3},
                 {"1010102", "O'Brien", 4},
                 {"1010103", "Valores", 4}});
        // Covers both forms of a quoted placeholder: one inside a LIKE pattern and one that is the
        // whole literal. The queries in this suite all give the same three columns, Zona, Nombre
        // and Importe, to the layout "7".
        Catalogo(5, "Cuentas por nombre", "7",
                 "SELECT 'Todas' AS Zona, Nombre, codigo AS Importe FROM PlanCuentas "
                 "WHERE Nombre LIKE '%[parte]%' OR Nombre = '[exacto]' ORDER BY codigo");
    }

    // The names the preview of report 5 lists, or the boxes it showed instead.
    QStringList Nombres(const char* parte, const char* exacto)
    {
        // Stays empty when no preview opens; the boxes shown are left in cajas for the caller to
        // check.
        QStringList nombres;
        enPreview = [&](report::Preview&, rptReporte&) {
            // Picks the four known names out of the page's texts, in page order, so captions and
            // amounts do not count.
            for (const QString& w : Textos())
                if (w == u"Caja" || w == u"Caja y Bancos" || w == u"O'Brien" || w == u"Valores")
                    nombres << w;
        };
        // A new server for each call, so no parameter is carried over from an earlier one.
        clsReportServer s;
        s.AgregarParametro(QStringLiteral("parte"), QString::fromUtf8(parte));
        s.AgregarParametro(QStringLiteral("exacto"), QString::fromUtf8(exacto));
        s.ShowReport(5);
        // The hook holds a reference to nombres, which ends with this call; left in place, a later
        // preview would write to a dead list.
        enPreview = nullptr;
        return nombres;
    }
};

}  // namespace

TEST_P(CatalogueQuery, ValuesReachTheServerAsParameters)
{
    // The pattern %Caja% finds the first two names and the exact match adds the third, whose
    // apostrophe needs no doubling.
    EXPECT_EQ(Nombres("Caja", "O'Brien"), (QStringList{"Caja y Bancos", "Caja", "O'Brien"}));
    EXPECT_TRUE(cajas.isEmpty());
    // Quotes in a value are the value: nothing leaks into the statement.
    EXPECT_EQ(Nombres("zzz", "x' OR '1'='1"), QStringList());
    // Pasted into the text, the value would read Nombre = 'x' OR '1'='1' and list all four
    // accounts instead of none.
    EXPECT_EQ(cajas, QStringList{"No hay registros para mostrar."});
    // A parameter is still part of the pattern: "%" makes it "%%%", which matches every name.
    // Binding does not escape wildcards.
    EXPECT_EQ(Nombres("%", "zzz").size(), 4);
    EXPECT_EQ(db_->scalar(kPrincipal, QStringLiteral("SELECT COUNT(*) FROM Reportes")).toInt(), 1);
}

TEST_P(CatalogueQuery, APlaceholderInAnotherCaseReachesTheServerAsWritten)
{
    Catalogo(6, "Mal escrito", "7",
             "SELECT 'Z' AS Zona, Nombre, 1 AS Importe FROM PlanCuentas WHERE Nombre = [Parte]");
    clsReportServer s;
    s.AgregarParametro(QStringLiteral("parte"), QStringLiteral("Caja"));
    // The server gets a bracketed name, not the value: SQL Server refuses the column, SQLite
    // reads the unknown name as a text; either way "Caja" is not found.
    try {
        s.ShowReport(6);
        EXPECT_EQ(cajas, QStringList{"No hay registros para mostrar."});
    } catch (const vb::ErrObject& e) {
        EXPECT_TRUE(e.Source.startsWith(QStringLiteral(" | clsReportServer.ShowReport")))
            << e.Source.toStdString();
    }
    // Both outcomes above must end alike, with no preview opened and no current report left.
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(clsReportServer::ReporteActual(), nullptr);
}

TEST_P(CatalogueQuery, ShowReportSqlRunsItsTextUnchanged)
{
    clsReportServer s;
    // The parameter bears the name of a column that the statement writes in brackets. If this text
    // were bound too, [Nombre] would become the value and no row would match 'Caja%'.
    s.AgregarParametro(QStringLiteral("Nombre"), QStringLiteral("no se usa"));
    QStringList nombres;
    enPreview = [&](report::Preview&, rptReporte&) { nombres = Textos().filter(QStringLiteral("Caja")); };
    s.ShowReportSQL(5, QStringLiteral("SELECT 'Z' AS Zona, [Nombre], 1 AS Importe FROM PlanCuentas "
                                      "WHERE [Nombre] LIKE 'Caja%' ORDER BY codigo"));
    EXPECT_EQ(nombres, (QStringList{"Caja y Bancos", "Caja"}));
    // No rows: the message, or with MostrarSinDatos the empty report.
    s.ShowReportSQL(5,
                    QStringLiteral("SELECT 'Z' AS Zona, Nombre, 1 AS Importe FROM PlanCuentas WHERE 1 = 0"));
    EXPECT_EQ(cajas, QStringList{"No hay registros para mostrar."});
    // The box takes its title from the catalogued name of report 5, even though the statement is
    // the caller's own.
    EXPECT_EQ(titulos, QStringList{"Reporte: Cuentas por nombre"});
    s.ShowReportSQL(5,
                    QStringLiteral("SELECT 'Z' AS Zona, Nombre, 1 AS Importe FROM PlanCuentas WHERE 1 = 0"),
                    true);
    // The first call and this last one opened a preview; the one without rows in between did not.
    EXPECT_EQ(previews, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueQuery,
                         ::testing::Values(testsupport::Backend::Embedded, testsupport::Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
