// The report catalogue runner on a real main database: finding the row and its layout, the
// registered values, the four requests and how each ends, the report object released on
// every path, and the count of pages of a long run.

#include "tests/reports/RunnerFixture.h"
#include "reports/frmReportesExportar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace reportstest;

namespace {

// The constant Zona puts all rows in one group, and the account code doubles as the amount, so the
// layout gets its three columns from a plain table of accounts.
const char* const kConsulta =
    "SELECT 'Norte' AS Zona, Nombre, codigo AS Importe FROM PlanCuentas ORDER BY codigo";
// The false condition keeps the columns and returns no rows, which sets an empty result apart from
// a broken query.
const char* const kSinFilas =
    "SELECT 'Norte' AS Zona, Nombre, codigo AS Importe FROM PlanCuentas WHERE 1 = 0";

// Starts each test with two accounts and two catalogue rows: report 1, which has data, and report
// 14, whose query finds nothing. Both use layout 7.
class ClsReportServerTest : public RunnerFixture {
protected:
    void SetUp() override
    {
        RunnerFixture::SetUp();
        Cuentas({{"1010101", "Caja", 4}, {"1010102", "Banco", 4}});
        // The blank after the 7 is deliberate: the test of the trimmed name relies on it.
        Catalogo(1, "Listado de zonas", "7 ", kConsulta);
        Catalogo(14, "Listado", "7", kSinFilas);
    }

    // The error of a request, checked to have left no report object behind.
    template <class F>
    vb::ErrObject Falla(F&& f)
    {
        // The check on ReporteActual comes after the error was caught, when the request has
        // unwound. A report still held there would be one the failing path didn't release.
        const vb::ErrObject e = Error(std::forward<F>(f));
        EXPECT_EQ(clsReportServer::ReporteActual(), nullptr);
        return e;
    }

    // Finds the page count dialog by object name among the top-level windows. Hidden windows are
    // listed too, so null means that there is no such dialog, not merely that it is out of sight.
    static QDialog* Progreso()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"ProgresoReporte")
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
};

const QString kNoCatalogado = QString::fromUtf8("No se encontro un reporte con el código definido.");
const QString kSinArchivo = QString::fromUtf8("El archivo del reporte solicitado no se encontró.");

}  // namespace

// The four requests share the catalogue lookup in CrearReporte, so they must fail alike, before a
// report object is made and with no window or message box.
TEST_F(ClsReportServerTest, ANumberNotInTheCatalogueLoadsNothing)
{
    // The counter is static and belongs to the class, so tests compare it with an earlier reading
    // and not with a fixed number.
    const long antes = clsReportServer::ReportesCreados();
    clsReportServer s;
    const std::pair<const char*, std::function<void()>> pedidos[] = {
        {"ShowReport", [&] { s.ShowReport(99); }},
        {"ShowReportSQL", [&] { s.ShowReportSQL(99, QString::fromUtf8(kConsulta)); }},
        {"ShowReportRS", [&] { s.ShowReportRS(99, Listado(), true); }},
        {"ExportReport", [&] { s.ExportReport(99); }},
    };
    for (const auto& [miembro, pedido] : pedidos) {
        SCOPED_TRACE(miembro);
        const vb::ErrObject e = Falla(pedido);
        EXPECT_EQ(e.Number, ErrReporteNoCatalogado);
        EXPECT_NE(e.Number, 1);
        EXPECT_EQ(e.Description, kNoCatalogado);
        // Each level adds " | class.member" to Source as the error passes through it. The text
        // therefore proves that the failure rose in CrearReporte and went straight to the request
        // called.
        EXPECT_EQ(e.Source, QStringLiteral(" | clsReportServer.CrearReporte | clsReportServer.") +
                                QLatin1String(miembro));
    }
    EXPECT_EQ(clsReportServer::ReportesCreados(), antes);
    EXPECT_EQ(previews + otrosDialogos, 0);
    EXPECT_TRUE(cajas.isEmpty());
}

// Blanks around the stored name are dropped to find the file, but CodigoDiseno keeps the text as
// stored. "7 " and " 7" open the same 7.rpx and remain two different codes.
TEST_F(ClsReportServerTest, TheTrimmedArchivoNamesTheFileAndTheStoredOneIsTheCode)
{
    Catalogo(2, "Con blanco adelante", " 7", kConsulta);
    QStringList vistos;
    // The preview hook runs while the request is still under way, so the report can be inspected
    // here; after ShowReport returns, ReporteActual is already null.
    enPreview = [&](report::Preview&, rptReporte& rpt) {
        vistos << rpt.CodigoDiseno + u'|' + rpt.TituloReporte;
        EXPECT_NE(rpt.CurrentDesign().Find(report::SectionType::GroupHeader1), nullptr);  // 7.rpx's group
        EXPECT_EQ(rpt.PageCollection()->Count(), 1);
    };
    clsReportServer s;
    s.ShowReport(1);
    s.ShowReport(2);
    EXPECT_EQ(vistos, (QStringList{"7 |Listado de zonas", " 7|Con blanco adelante"}));
    EXPECT_EQ(clsReportServer::ReporteActual(), nullptr);
}

// Once blanks are trimmed, the name must be digits only and lead to a real file. A sign, a path,
// an extension or a tab is refused even if a matching file exists.
TEST_F(ClsReportServerTest, AnArchivoThatIsNoDigitsOrNoFileIsNotFound)
{
    // Files stand where a path built from the bad names would lead.
    ASSERT_TRUE(QFile::copy(Fixture("7.rpx"), programa_ + QStringLiteral("/RPT/7a.rpx")));
    // This copy sits one folder above RPT, where "../7" would lead. Without such files the bad
    // names would fail just for lack of a file, and the test would prove nothing about the check
    // on the name.
    ASSERT_TRUE(QFile::copy(Fixture("7.rpx"), programa_ + QStringLiteral("/7.rpx")));
    ASSERT_TRUE(QFile::copy(Fixture("7.rpx"), programa_ + QStringLiteral("/RPT/.rpx")));
    QDir().mkpath(programa_ + QStringLiteral("/RPT/9.rpx"));  // a folder is no file
    // "8" and "9" pass as digits and fail on the file: there is none for 8, and 9.rpx is a folder.
    // The closing nullptr stores a Null.
    const char* archivos[] = {"",   "   ", "7a",       "../7", "..\\7", "7.rpx", "-7",
                              "+7", "7\t", "\xd9\xa7", "8",    "9",     nullptr};
    int id = 20;
    for (const char* archivo : archivos) {
        SCOPED_TRACE(archivo ? archivo : "Null");
        // A new number for each row, 21 onwards, keeps clear of reports 1 and 14 from the set-up.
        Catalogo(++id, "Mal archivo", archivo, kConsulta);
        const long antes = clsReportServer::ReportesCreados();
        clsReportServer s;
        const vb::ErrObject e = Falla([&] { s.ShowReport(id); });
        EXPECT_EQ(e.Number, ErrArchivoReporte);
        EXPECT_EQ(e.Description, kSinArchivo);
        EXPECT_EQ(e.Source, QStringLiteral(" | clsReportServer.CrearReporte | clsReportServer.ShowReport"));
        EXPECT_EQ(clsReportServer::ReportesCreados(), antes);
    }
    EXPECT_EQ(previews, 0);
}

// The name is needed by the recordset request as well, while the query matters only to requests
// that build their own SQL.
TEST_F(ClsReportServerTest, ARowWithoutTheNameOrQueryItNeedsFailsNamingTheReport)
{
    Catalogo(9, nullptr, "7", kConsulta);
    Catalogo(12, "Sin consulta", "7", nullptr);
    clsReportServer s;
    // With no name to quote, the message can identify report 9 by number alone; for report 12 it
    // gives number and name.
    vb::ErrObject e = Falla([&] { s.ShowReportRS(9, Listado(), true); });
    EXPECT_EQ(e.Number, ErrReporteIncompleto);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("reporte 9"))) << e.Description.toStdString();
    for (const auto& pedido : {std::function<void()>([&] { s.ShowReport(12); }),
                               std::function<void()>([&] { s.ExportReport(12); })}) {
        e = Falla(pedido);
        EXPECT_EQ(e.Number, ErrReporteIncompleto);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("reporte 12, \"Sin consulta\"")))
            << e.Description.toStdString();
        // The missing query is noticed in ArmarSQL, so the Source starts there and not in
        // CrearReporte.
        EXPECT_TRUE(e.Source.startsWith(QStringLiteral(" | clsReportServer.ArmarSQL | clsReportServer.")));
    }
    EXPECT_EQ(previews + otrosDialogos, 0);
    EXPECT_TRUE(cajas.isEmpty());
    // The recordset's road needs no query.
    s.ShowReportRS(12, Listado(), true);
    EXPECT_EQ(previews, 1);
}

// An empty result isn't an error: the user gets one message, worded for showing or for exporting,
// and no preview or dialog opens.
TEST_F(ClsReportServerTest, NoRowsToShowOrExport)
{
    clsReportServer s;
    s.ShowReport(14);
    EXPECT_EQ(previews, 0);
    s.ExportReport(14);
    EXPECT_EQ(otrosDialogos, 0);
    EXPECT_EQ(cajas, (QStringList{"No hay registros para mostrar.", "No hay registros para exportar."}));
    EXPECT_EQ(titulos, (QStringList{"Reporte: Listado", "Reporte: Listado"}));
    EXPECT_EQ(estilos, (QList<int>{64, 64}));
    // Shown all the same when asked: an empty report with its header.
    int paginas = 0;
    enPreview = [&](report::Preview&, rptReporte& rpt) { paginas = rpt.PageCollection()->Count(); };
    // The second argument asks for the preview even without rows. The message count stays at two,
    // so the notice is skipped as well.
    s.ShowReport(14, true);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(cajas.size(), 2);
}

// Both exports come from one server object, so a dialog kept between them would offer the name
// typed in the first.
TEST_F(ClsReportServerTest, EachExportHasADialogOfItsOwn)
{
    QStringList nombres;
    enDialogo = [&](QDialog* d) {
        auto* f = qobject_cast<frmReportesExportar*>(d);
        ASSERT_NE(f, nullptr);
        // The name is read before it is overwritten; the second pass would find "recordado.rtf"
        // here if the dialog were shared.
        nombres << f->txtFilename(0)->text();
        f->txtFilename(0)->setText(QStringLiteral("recordado.rtf"));
        EXPECT_EQ(f->Paginas->Count(), 1);
    };
    clsReportServer s;
    s.ExportReport(1);
    s.ExportReport(1);
    EXPECT_EQ(nombres, (QStringList{QString(), QString()}));
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(cajas.isEmpty());
}

// A second registration fails and doesn't replace the first. lblTitulo goes into both the values
// and the hide list without a clash, so each list checks its own names.
TEST_F(ClsReportServerTest, ANameRegisteredTwiceIsRefusedAndTheFirstValueStays)
{
    clsReportServer s;
    // These are the second attempts, run in the loop below after the first values are in place.
    const std::pair<const char*, std::function<void()>> registros[] = {
        {"AgregarDatosReporte",
         [&] { s.AgregarDatosReporte(QStringLiteral("lblTitulo"), vb::Variant("Segundo")); }},
        {"AgregarParametro", [&] { s.AgregarParametro(QStringLiteral("p"), QStringLiteral("Segundo")); }},
        {"AgregarControlaOcultar", [&] { s.AgregarControlaOcultar(QStringLiteral("lblTitulo"), QString()); }},
    };
    s.AgregarDatosReporte(QStringLiteral("lblTitulo"), vb::Variant("Primero"));
    s.AgregarParametro(QStringLiteral("p"), QStringLiteral("Primero"));
    s.AgregarControlaOcultar(QStringLiteral("lblTitulo"), QString());
    for (const auto& [miembro, registro] : registros) {
        SCOPED_TRACE(miembro);
        const vb::ErrObject e = Error(registro);
        // 457 is VB's error for a key already present in a collection.
        EXPECT_EQ(e.Number, 457);
        EXPECT_EQ(e.Source, QStringLiteral(" | clsReportServer.") + QLatin1String(miembro));
    }
    // Keys keep their case: another case is another name.
    s.AgregarParametro(QStringLiteral("P"), QStringLiteral("otro"));
    QStringList titulosVistos;
    enPreview = [&](report::Preview&, rptReporte& rpt) {
        const report::Control& t =
            rpt.Sections(QStringLiteral("PageHeader")).Controls(QStringLiteral("lblTitulo"));
        titulosVistos << t.Caption;
        EXPECT_TRUE(t.Visible);  // the hide list is never applied
    };
    s.ShowReport(1);
    // The lists outlive a request: a server reused for another report still applies what was
    // registered earlier.
    s.ShowReport(1);  // every later request applies the lists again
    EXPECT_EQ(titulosVistos, (QStringList{"Primero", "Primero"}));
}

// Names are matched to controls without regard to case, though the list itself tells cases apart.
// So lblTotal and LBLTOTAL are both accepted, both reach the same control, and the later one
// stands: "12.5". Null empties a caption, and a name that no control bears is ignored.
TEST_F(ClsReportServerTest, ValuesReachControlsNamedInAnyCase)
{
    clsReportServer s;
    s.AgregarDatosReporte(QStringLiteral("LBLTITULO"), vb::Variant::Null());
    s.AgregarDatosReporte(QStringLiteral("nada"), vb::Variant("nadie"));
    s.AgregarDatosReporte(QStringLiteral("lblTotal"), vb::Variant("antes"));
    s.AgregarDatosReporte(QStringLiteral("LBLTOTAL"), vb::Variant(12.5));
    s.AgregarDatosReporte(QStringLiteral("fldzona"), vb::Variant("fijo"));
    s.AgregarDatosReporte(QStringLiteral("lnEncabezado"), vb::Variant("una línea no tiene texto"));
    // A second, untouched load of the same layout is the reference for every control that wasn't
    // registered.
    const report::Design archivo = report::LoadLayout(Fixture("7.rpx"));
    enPreview = [&](report::Preview&, rptReporte& rpt) {
        const report::Design& d = rpt.CurrentDesign();
        for (int i = 0; i < d.Count(); ++i) {
            const report::Section& sec = d.Item(i);
            for (int c = 0; c < sec.Controls().Count(); ++c) {
                const report::Control& got = sec.Controls().Item(c);
                // Pairs sections by position and controls by name. The result of Find is
                // dereferenced unchecked, so this relies on the run adding no control of its own
                // to the design.
                const report::Control& was = *archivo.Item(i).Controls().Find(got.Name);
                SCOPED_TRACE(got.Name.toStdString());
                if (got.Name == u"lblTitulo") {
                    EXPECT_EQ(got.Caption, QString());
                } else if (got.Name == u"lblTotal") {
                    EXPECT_EQ(got.Caption, QStringLiteral("12.5"));
                } else if (got.Name == u"fldZona") {
                    EXPECT_EQ(got.Text, QStringLiteral("fijo"));  // the data bind it again in a run
                } else {
                    EXPECT_EQ(got.Caption, was.Caption);
                    EXPECT_EQ(got.Text, was.Text);
                }
            }
        }
        // A value given to a bound field changes the design only. During the run the data replace
        // it, and the page shows "Norte".
        EXPECT_FALSE(Textos().contains(QStringLiteral("fijo")));
        EXPECT_TRUE(Textos().contains(QStringLiteral("Norte")));
    };
    s.ShowReport(1);
    EXPECT_EQ(previews, 1);
}

// Without the third argument the report goes to the printer with no preview and no dialog. The
// recordset belongs to the caller: it is used directly, not copied, and must still be open
// afterwards.
TEST_F(ClsReportServerTest, ShowReportRsPrintsAtOnceWithOneCopyAndLeavesTheRecordsetOpen)
{
    const QString pdf = ImprimirAPdf();
    QList<int> copias;
    // Keeps the printer that ImprimirAPdf set up, so the hook below can note the copies and then
    // pass the job on to the PDF.
    auto impresora = report::printSeams().printer;
    report::printSeams().printer = [&] {
        // ReporteActual can be dereferenced here because the report isn't released until printing
        // is over.
        copias << clsReportServer::ReporteActual()->Printer.Copies;
        return impresora();
    };
    ado::Recordset rs = Listado();
    clsReportServer s;
    s.ShowReportRS(1, rs);
    EXPECT_EQ(previews + otrosDialogos + dialogosImpresora, 0);
    // No copies were given, so one is the default.
    EXPECT_EQ(copias, QList<int>{1});
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 120);
    const reporttest::ToolRun info = reporttest::RunTool(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))))
        << info.out.toStdString();

    // Copies given, for a preview too; a print from its toolbar uses them.
    enPreview = [&](report::Preview& p, rptReporte& rpt) {
        copias << rpt.Printer.Copies;
        EXPECT_TRUE(rpt.DC.Recordset.sameObject(rs));  // the caller's recordset itself
        // Prints from the preview's toolbar, which goes through the printer hook again. That is
        // why the list ends as 1, 2, 2: the direct print, the preview, and the print started from
        // it.
        p.ClickTool(2);
    };
    // The copies come as text, which is accepted as long as it reads as a number.
    s.ShowReportRS(1, rs, true, vb::Variant("2"));
    EXPECT_EQ(copias, (QList<int>{1, 2, 2}));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(dialogosImpresora, 0);
}

// These requests fail after the report was created, unlike those refused by the catalogue. The
// creation count therefore rises by one, and Falla checks that the object was let go.
TEST_F(ClsReportServerTest, ShowReportRsFailuresReleaseTheReport)
{
    ado::Recordset vacio = reporttest::Rows({"Zona", "Nombre", "Importe"}, {});
    ado::Recordset sinZona = reporttest::Rows({"Nombre", "Importe"}, {{"Uno", "1"}});
    struct Caso {
        const char* que;
        std::function<void(clsReportServer&)> pedido;
        long numero;
        const char* origen;
    };
    // 40000 is a number but exceeds 32767, the largest 16-bit integer, so it ends in an overflow;
    // "tres" is no number at all and is a type mismatch.
    const Caso casos[] = {
        {"no rows", [&](clsReportServer& s) { s.ShowReportRS(1, vacio, true); },
         vb::ErrNumber::NoCurrentRecord, "ADODB.Recordset | clsReportServer.ShowReportRS"},
        {"copies no number",
         [&](clsReportServer& s) { s.ShowReportRS(1, Listado(), true, vb::Variant("tres")); },
         vb::ErrNumber::TypeMismatch, " | clsReportServer.ShowReportRS"},
        {"copies beyond 16 bits",
         [&](clsReportServer& s) { s.ShowReportRS(1, Listado(), false, vb::Variant(40000)); },
         vb::ErrNumber::Overflow, " | clsReportServer.ShowReportRS"},
        {"a column the layout needs", [&](clsReportServer& s) { s.ShowReportRS(1, sinZona, true); },
         vb::ErrNumber::ItemNotFound, " | clsReportServer.ShowReportRS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const long antes = clsReportServer::ReportesCreados();
        clsReportServer s;
        const vb::ErrObject e = Falla([&] { c.pedido(s); });
        EXPECT_EQ(e.Number, c.numero);
        // Only the end of Source is compared, since an error from deeper down brings its own
        // origin first, such as ADODB.Recordset.
        EXPECT_TRUE(e.Source.endsWith(QString::fromLatin1(c.origen))) << e.Source.toStdString();
        EXPECT_EQ(clsReportServer::ReportesCreados(), antes + 1);
    }
    EXPECT_EQ(previews, 0);
    // Failing on an empty recordset doesn't close it either; it stays the caller's to close.
    EXPECT_EQ(vacio.State(), ado::adStateOpen);
}

// The second recordset stays with the server. Before setRsDatos a report receives Nothing;
// afterwards every request passes on the same object, whether it runs a query or takes a
// recordset.
TEST_F(ClsReportServerTest, EveryRequestHandsItsReportTheSecondRecordset)
{
    ado::Recordset segundo = reporttest::Rows({"Cliente"}, {{"1"}});
    QList<bool> vistos;
    enPreview = [&](report::Preview&, rptReporte& rpt) { vistos << rpt.rsDatos.sameObject(segundo); };
    clsReportServer s;
    s.ShowReport(1);
    // The first hook only shows that the recordset isn't segundo; this one asks for Nothing
    // outright, hence false followed by true in the list.
    enPreview = [&](report::Preview&, rptReporte& rpt) { vistos << rpt.rsDatos.isNothing(); };
    s.ShowReport(1);
    s.setRsDatos(segundo);
    enPreview = [&](report::Preview&, rptReporte& rpt) { vistos << rpt.rsDatos.sameObject(segundo); };
    s.ShowReport(1);
    s.ShowReportRS(1, Listado(), true);
    EXPECT_EQ(vistos, (QList<bool>{false, true, true, true}));
}

// The count must be up while pages are prepared, block the application meanwhile, and give way as
// soon as the preview appears.
TEST_F(ClsReportServerTest, ALongRunCountsItsPagesUntilThePreviewShows)
{
    // With no delay the dialog appears at once, so the test doesn't depend on how fast the machine
    // is.
    ReportProgress::DelayMs() = 0;
    QString texto;
    // Each flag starts at the opposite of what is expected, so the checks fail if the hook never
    // runs.
    bool modal = false, visibleAntes = false, visibleDespues = true;
    enPreview = [&](report::Preview& p, rptReporte&) {
        QDialog* d = Progreso();
        ASSERT_NE(d, nullptr);
        visibleAntes = d->isVisible();
        modal = d->windowModality() == Qt::ApplicationModal;
        texto = d->findChild<QLabel*>()->text();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Reporte: Listado de zonas"));
        // Showing the preview is what hides the count, so visibility is read before and after this
        // call.
        p.show();
        visibleDespues = d->isVisible();
        p.hide();
    };
    clsReportServer s;
    s.ShowReportRS(1, Listado(), true);
    EXPECT_TRUE(visibleAntes);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(visibleDespues);
    EXPECT_EQ(texto, QString::fromUtf8("Páginas preparadas: 3"));
    // Hidden isn't enough once the request is over: the dialog must no longer exist.
    EXPECT_EQ(Progreso(), nullptr);

    // A short run shows no count.
    ReportProgress::DelayMs() = 1000000;
    bool alguno = true;
    enPreview = [&](report::Preview&, rptReporte&) { alguno = Progreso() != nullptr; };
    s.ShowReportRS(1, Listado(), true);
    EXPECT_FALSE(alguno);
}
