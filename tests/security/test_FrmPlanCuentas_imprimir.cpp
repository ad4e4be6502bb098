// The menu tree editor on the embedded default of a fresh installation: its first item added
// through the window, then "Imprimir" previews the chart of accounts as report 60 with the
// layouts installed beside the program.

#include "tests/security/FrmPlanCuentasFixture.h"

#include "app/StarterDatabases.h"
#include "platform/os/SettingsStore.h"
#include "reports/clsReportServer.h"
#include "reports/rptReporte.h"
#include "tests/reports/InstalledLayouts.h"


using plancuentastest::FrmPlanCuentasTest;

namespace {

// Runs the menu tree editor against starter databases created in a temporary folder and checks
// what its print button produces. SetUp creates the databases, points the session and the
// connection string at them, and installs a preview hook that copies the report's design code and
// text lines into the fixture. A test then seeds rows with Principal, opens the window, clicks,
// and compares the captured text, the reported errors and the preview count. Rows that decide the
// window's opening state must be in place before Abrir.
class FrmPlanCuentasImprimir : public FrmPlanCuentasTest {
protected:
    void SetUp() override
    {
        FrmPlanCuentasTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        os::SettingsStore::SetRootsForTests(tmp.filePath("config"), tmp.filePath("system"));
        const starter::Result r = starter::Create(QStringLiteral("SEGURIDAD"), tmp.filePath("datos"));
        // A fatal failure here ends SetUp and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        starterFolder = r.folder;

        ASSERT_TRUE(reportstest::InstallProgramFolder(tmp.filePath("bin")));

        objSistema->StrServer = r.folder;
        objSistema->strBase = QString::fromLatin1(starter::kBaseSeguridad);
        objSistema->Empresa = QStringLiteral("EMPRESA");
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(r.folder, QStringLiteral("seguridad"),
                                                                   QString(), objSistema->strBase);
        ado::Connection::clearCatalogueCache();

        // The report is read inside the hook because ReporteActual is null again once the preview
        // has closed.
        enPreview = [this](report::Preview&) {
            rptReporte* rpt = clsReportServer::ReporteActual();
            ASSERT_NE(rpt, nullptr);
            codigo = rpt->CodigoDiseno;
            const report::Pages pages = rpt->PageCollection();
            for (int i = 0; i < pages->Count(); ++i)
                for (const report::Primitive& p : pages->Item(i).Items)
                    for (const report::TextLine& l : p.Lines)
                        lineas << l.Text;
        };
    }

    void TearDown() override
    {
        // The roots set in SetUp are static state that would outlive this fixture, so they are
        // reset after the base has torn down.
        FrmPlanCuentasTest::TearDown();
        os::SetProgramFolderForTests(QString());
        os::SettingsStore::SetRootsForTests(QString(), QString());
    }

    // Runs one statement directly on the starter database file, so it needs the folder set by
    // SetUp. A failed statement marks the test failed but leaves only the lambda; the caller
    // carries on.
    void Principal(const QString& sql)
    {
        testsupport::withDbFile(starterFolder + QStringLiteral("/seguridad.db"), [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        });
    }

    QTemporaryDir tmp;
    QString starterFolder;
    QString codigo;
    QStringList lineas;
};

}  // namespace

TEST_F(FrmPlanCuentasImprimir, TheChartPreviewsAsReport60FromTheEditor)
{
    FrmPlanCuentas* w = Abrir();
    // A fresh installation has no menu tree yet: the editor opens adding, with no print.
    ASSERT_EQ(Estado(w), "&Grabar/&Cancelar/Agregando.../11");
    EXPECT_FALSE(w->CmdABM(9)->isEnabled());
    Escribir(w, 0, QStringLiteral("archivo"));
    Escribir(w, 4, QStringLiteral("Archivo"));
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    ASSERT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Arbol(w), (QStringList{"Todos|Menu|Todos|Carpeta", "  1ID|ARCHIVO|ARCHIVO|Carpeta"}));

    // The child account goes in before its parent, so finding 1000000 ahead of 1010000 in the
    // report shows sorting, not insertion order.
    Principal(QStringLiteral(
        "INSERT INTO PlanCuentas (codigo, Nombre, Tip_Cta) VALUES ('1010000', 'Disponible', 2)"));
    Principal(
        QStringLiteral("INSERT INTO PlanCuentas (codigo, Nombre, Tip_Cta) VALUES ('1000000', 'Activo', 1)"));
    QTest::mouseClick(w->CmdABM(9), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(codigo, "60");
    EXPECT_TRUE(lineas.contains(QStringLiteral("EMPRESA")));
    const qsizetype activo = lineas.indexOf(QStringLiteral("1000000-Activo"));
    // indexOf gives -1 for a missing line, and a child found at 0 would still pass the next check
    // against -1, so the parent's presence is checked separately.
    EXPECT_GE(activo, 0);
    EXPECT_GT(lineas.indexOf(QStringLiteral("     1010000-Disponible")), activo);
    EXPECT_EQ(clsReportServer::ReporteActual(), nullptr) << "released when the preview closes";
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../01");
}

TEST_F(FrmPlanCuentasImprimir, AnEmptyChartIsReportedAndNothingOpens)
{
    // One menu row makes the editor open consulting; with no rows it opens adding, where button 9
    // is disabled.
    Principal(
        QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre) VALUES ('ARCHIVO', 'Archivo', '')"));
    FrmPlanCuentas* w = Abrir();
    QTest::mouseClick(w->CmdABM(9), Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].origin, "FrmPlanCuentas.cmdAbm_Click");
    EXPECT_EQ(reported[0].err.Number, vb::ErrNumber::NoCurrentRecord);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../01");
}
