// The print of the chart of accounts as report 60 with the shipped layout, through the runner,
// on a real main database reached embedded and through unixODBC.

#include "tests/reports/RunnerFixture.h"
#include "foundation/basError.h"
#include "reports/ImpresionPlanCuentas.h"
#include "platform/vb/Runtime.h"
#include "reports/frmReportesExportar.h"

#include <QComboBox>
#include <QPushButton>

using namespace reportstest;

namespace {

// One account and what the print must say of it: codigo, nombre and tipCta go into the table,
// while blancos and tipo serve only for the expected values.
struct Cuenta {
    const char* codigo;
    const char* nombre;
    int tipCta;   // 0: Null
    int blancos;  // before the code in Cod
    // Empty for type 5 and for Null. Both still expect 15 blanks, as type 4 does, so an account
    // without a type name must keep its indent.
    const char* tipo;
};

// In ascending order of code; inserted shuffled.
const Cuenta kPlan[] = {
    {"1000000", "Activo", 1, 0, "TITULO"},
    {"1010000", "Disponible", 2, 5, "CAPITULO"},
    {"1010100", "Caja y Bancos", 3, 10, "RUBRO"},
    {"1010101", "Caja", 4, 15, "CUENTA"},
    {"1010102", "Banco", 5, 15, ""},
    {"1010103", "Valores", 0, 15, ""},
};
// Indices into kPlan, each once: 1010102 goes in first, then 1000000, and so on. A print that
// follows the order of insertion fails the order checks. A new row in kPlan needs its index here,
// or it is expected but never inserted.
const int kDesorden[] = {4, 0, 3, 1, 5, 2};

// The expected value of Cod, which is also the text on the page and the first field of the export.
// For 1010000 it is five blanks and then "1010000-Disponible".
QString cod(const Cuenta& c)
{
    return QString(c.blancos, u' ') + QLatin1String(c.codigo) + u'-' + QString::fromUtf8(c.nombre);
}

class ImpresionPlanCuentasTest : public RunnerFixture,
                                 public ::testing::WithParamInterface<testsupport::Backend> {
protected:
    // GetParam() can be read this early because GoogleTest sets the parameter before it constructs
    // the fixture.
    ImpresionPlanCuentasTest() : RunnerFixture(GetParam()) {}

    void SetUp() override
    {
        RunnerFixture::SetUp();
        Catalogo(60, "Plan de Cuentas", "60");
    }

    // Each test calls this for itself instead of SetUp, because the empty-chart test needs the
    // table without accounts.
    void CargarPlan()
    {
        std::vector<std::tuple<const char*, const char*, int>> filas;
        for (int i : kDesorden)
            filas.emplace_back(kPlan[i].codigo, kPlan[i].nombre, kPlan[i].tipCta);
        Cuentas(filas);
    }
};

}  // namespace

TEST_P(ImpresionPlanCuentasTest, PreviewsTheAccountsIndentedByLevelInOrder)
{
    CargarPlan();
    QStringList codigos, cods, tipos, lineas;
    int copias = 0;
    QString codigo, titulo;
    // The hook runs inside ImprimirPlanCuentas, so it is set before the print. It copies what it
    // reads into the locals, which are compared once the print has returned.
    enPreview = [&](report::Preview&, rptReporte& rpt) {
        codigo = rpt.CodigoDiseno;
        titulo = rpt.TituloReporte;
        copias = rpt.Printer.Copies;
        ado::Recordset rs = rpt.DC.Recordset;
        // MoveFirst makes the walk independent of where the print left the cursor.
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext()) {
            codigos << vb::CStr(rs("codigo").Value());
            cods << vb::CStr(rs("Cod").Value());
            tipos << vb::CStr(rs("Tipo").Value());
        }
        const report::Pages pages = rpt.PageCollection();
        // A failure here returns from the hook only; lineas then stays empty and the test goes on
        // to its page checks.
        ASSERT_EQ(pages->Count(), 1);
        lineas = reporttest::PageTexts(pages->Item(0));
    };
    reports::ImprimirPlanCuentas();
    // Stops the test when no preview came up, since every value compared below is filled in by the
    // hook.
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(codigo, QStringLiteral("60"));
    EXPECT_EQ(titulo, QStringLiteral("Plan de Cuentas"));
    EXPECT_EQ(copias, 1);
    QStringList wantCodigos, wantCods, wantTipos;
    for (const Cuenta& c : kPlan) {
        wantCodigos << QLatin1String(c.codigo);
        wantCods << cod(c);
        wantTipos << QLatin1String(c.tipo);
    }
    EXPECT_EQ(codigos, wantCodigos);
    EXPECT_EQ(cods, wantCods);
    EXPECT_EQ(tipos, wantTipos);
    // On the page: the header, the title, the captions, then each account with its blanks.
    QStringList textos;
    // Keeps what stands before the first "@" of an entry. The leading blanks stay, and the search
    // for each account below relies on them.
    for (const QString& l : lineas)
        textos << l.section(u'@', 0, 0);
    for (const char* t :
         {"Distribuidora Núñez S.A.", "Plan de Cuentas", "Cuenta", "Tipo", "Trabaja con", "1"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    int antes = -1;
    for (const QString& c : wantCods) {
        // A missing account gives -1, which is never greater than antes, so the one check covers
        // both presence and order.
        const int i = textos.indexOf(c);
        EXPECT_GT(i, antes) << c.toStdString();
        antes = i;
    }
    EXPECT_EQ(textos.count(QString::fromUtf8("Sí")), 12);  // Imputa and Cosecha of six accounts
    EXPECT_EQ(textos.count(QStringLiteral("No")), 6);      // Colectiva
    // The match is exact in case, so the caption "Cuenta" does not count; 1010101 is the one
    // account of this type.
    EXPECT_EQ(textos.count(QStringLiteral("CUENTA")), 1);
}

TEST_P(ImpresionPlanCuentasTest, AnEmptyChartEndsInTheNoCurrentRecordError)
{
    vb::ErrObject e = Error([] { reports::ImprimirPlanCuentas(); });
    EXPECT_EQ(e.Number, vb::ErrNumber::NoCurrentRecord);
    EXPECT_EQ(e.Source, QStringLiteral("ADODB.Recordset | clsReportServer.ShowReportRS"));
    EXPECT_EQ(previews, 0);
    // A print that fails must leave no report behind as the current one.
    EXPECT_EQ(clsReportServer::ReporteActual(), nullptr);
    // What the editor's handler does with it.
    basError::ManejoErrores(e, QStringLiteral("FrmPlanCuentas.CmdABM_Click"), 0);
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].contains(QString::fromUtf8(
        " Error: BOF o EOF es True, o el actual registro se eliminó; la operación solicitada "
        "requiere un registro actual.\r")))
        << cajas[0].toStdString();
    // The box shows the end of the error's source, joined by " / " to the caller's name given
    // above.
    EXPECT_TRUE(
        cajas[0].contains(QStringLiteral("clsReportServer.ShowReportRS / FrmPlanCuentas.CmdABM_Click")));
    EXPECT_EQ(estilos, QList<int>{64});
}

TEST_P(ImpresionPlanCuentasTest, ErrorsPassOnUnchanged)
{
    CargarPlan();
    // The accounts are loaded, so the chart can be read and the failure comes from looking up the
    // report.
    db_->exec(kPrincipal, QStringLiteral("DELETE FROM Reportes"));
    vb::ErrObject e = Error([] { reports::ImprimirPlanCuentas(); });
    EXPECT_EQ(e.Description, QString::fromUtf8("No se encontro un reporte con el código definido."));
    EXPECT_EQ(e.Source, QStringLiteral(" | clsReportServer.CrearReporte | clsReportServer.ShowReportRS"));
    // The chart's own read fails with GetRs's empty source.
    db_->exec(kPrincipal, QStringLiteral("DROP TABLE PlanCuentas"));
    // Reportes is still empty here, yet the error is now that of the dropped table: the chart is
    // read before the report is looked up.
    e = Error([] { reports::ImprimirPlanCuentas(); });
    EXPECT_NE(e.Number, 0);
    EXPECT_EQ(e.Source, QString());
    EXPECT_EQ(previews, 0);
}

TEST_P(ImpresionPlanCuentasTest, ExportedToTextTheBlanksStay)
{
    CargarPlan();
    const QString salida = TmpPath(QStringLiteral("plan.txt"));
    // Answers in place of the save box, so the export goes to a path the test can read back.
    forms::seams().saveFile = [&](const QString&, const QString&, const QString&) { return salida; };
    enPreview = [&](report::Preview& p, rptReporte&) { p.ClickTool(23); };  // "Guardar"
    enDialogo = [&](QDialog* d) {
        auto* f = qobject_cast<frmReportesExportar*>(d);
        ASSERT_NE(f, nullptr);
        f->cboExportFormat->setCurrentIndex(5);
        // The browse button is that of the chosen format, by the same index, and it is pressed
        // before OK so that the path is there when the export starts.
        f->btnBrowse(5)->click();
        f->btnOk->click();
    };
    reports::ImprimirPlanCuentas();
    EXPECT_EQ(otrosDialogos, 1);
    QFile file(salida);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    int antes = -1;
    for (const Cuenta& c : kPlan) {
        SCOPED_TRACE(c.codigo);
        int i = -1;
        // The row must begin with the blanks themselves, so a trimmed or quoted first field is not
        // found. For Caja that is fifteen blanks and "1010101-Caja,", where the comma marks the
        // end of the field.
        for (int j = 0; j < lineas.size(); ++j)
            if (lineas[j].startsWith(cod(c) + u','))
                i = j;
        ASSERT_GE(i, 0) << lineas.join(u'\n').toStdString();
        EXPECT_GT(i, antes);
        antes = i;
        // The last two accounts have no type name, so there is no text to look for in their rows.
        if (*c.tipo) {
            EXPECT_TRUE(lineas[i].contains(u',' + QLatin1String(c.tipo) + u',')) << lineas[i].toStdString();
        }
    }
    EXPECT_TRUE(cajas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ImpresionPlanCuentasTest,
                         ::testing::Values(testsupport::Backend::Embedded, testsupport::Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
