/*
 * Runs a catalogued report from lookup to release. A caller first registers values, parameters
 * and, if needed, a second recordset; a request then has CrearReporte read the row in Reportes,
 * load the layout and fill its controls, after which a recordset is bound and the report is shown,
 * printed or exported. Registrations stay in the object after a request, so a later one uses them
 * again. The report is owned by reporte_ and visible to the whole program through g_reporte; a
 * Request guard releases it on return or exception.
 */
#include "reports/clsReportServer.h"

#include "foundation/basConexiones.h"
#include "platform/ado/ErrorTexts.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/report/Design.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "reports/ReportProgress.h"
#include "reports/frmReportesExportar.h"
#include "reports/rptReporte.h"

#include <QFileInfo>

namespace {

// Borrowed pointer to the report created last by any server object; ownership stays with that
// object's reporte_.
rptReporte* g_reporte = nullptr;
long g_creados = 0;

const QString kNoHayParaMostrar = QStringLiteral("No hay registros para mostrar.");
const QString kNoHayParaExportar = QStringLiteral("No hay registros para exportar.");

bool allDigits(const QString& s)
{
    // The loop alone would accept an empty code, and the path would then name a file with no
    // digits before its extension.
    if (s.isEmpty())
        return false;
    // Only ASCII 0 to 9 pass; QChar::isDigit would also let in the digits of other scripts.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The text a registered value shows in a control.
QString textoDe(const vb::Variant& v)
{
    return v.isNull() ? QString() : vb::CStr(v);
}

// Every label and field of the report whose name equals one of the entries, without regard to
// case, handed to f with the entry's value; a control that fails is passed over.
template <class F>
void paraCadaControl(rptReporte& rpt, const QList<QPair<QString, vb::Variant>>& entradas, F f)
{
    for (int s = 0; s < rpt.SectionCount(); ++s) {
        report::ControlList& controles = rpt.Sections(s).Controls();
        // Entries are walked in registration order and a match does not end the search, so
        // controls sharing a name all get the value. "Total" and "TOTAL" are two separate entries
        // that match the same control, and the value registered later is the one it keeps.
        for (const auto& [nombre, valor] : entradas) {
            for (int c = 0; c < controles.Count(); ++c) {
                try {
                    report::Control& control = controles.Item(c);
                    if (control.Kind == report::ControlKind::Shape ||
                        control.Name.compare(nombre, Qt::CaseInsensitive) != 0)
                        continue;
                    f(control, valor);
                } catch (const vb::ErrObject&) {
                } catch (const std::exception&) {
                }
            }
        }
    }
}

}  // namespace

// The end of a request: the report object goes, whichever way the request ends.
class clsReportServer::Request {
public:
    // Must be the first local of a request. Locals are destroyed in reverse order, so the progress
    // object and the export dialog, which were given the report, are gone before it is unloaded.
    explicit Request(clsReportServer& server) : server_(server) {}
    ~Request() { server_.releaseReport(); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

private:
    clsReportServer& server_;
};

void clsReportServer::Dictionary::Add(const QString& key, const vb::Variant& item)
{
    // Tested before either container changes, so a refused name leaves the list and the index in
    // step.
    if (index_.contains(key))
        vb::RaiseRuntime(457);
    index_.insert(key, int(items_.size()));
    items_.append({key, item});
}

clsReportServer::clsReportServer()
{
    try {
        mrsReporte = ado::Recordset::New();
    }
    VB_RERAISE(QStringLiteral("clsReportServer.Class_Initialize"))
}

clsReportServer::~clsReportServer()
{
    releaseReport();
}

rptReporte* clsReportServer::ReporteActual()
{
    return g_reporte;
}

long clsReportServer::ReportesCreados()
{
    return g_creados;
}

void clsReportServer::setRsDatos(const ado::Recordset& rs)
{
    mrsDatos = rs;
}

void clsReportServer::AgregarDatosReporte(const QString& NombreControl, const vb::Variant& Valor)
{
    try {
        // A Null still becomes an entry, with an empty text, so its control is blanked instead of
        // keeping the text of the layout.
        mcolDatosReporte.Add(NombreControl, Valor.isNull() ? vb::Variant(QString()) : Valor);
    }
    VB_RERAISE(QStringLiteral("clsReportServer.AgregarDatosReporte"))
}

void clsReportServer::AgregarParametro(const QString& strNombre, const QString& strValor)
{
    try {
        mcolParametros.Add(strNombre, vb::Variant(strValor));
    }
    VB_RERAISE(QStringLiteral("clsReportServer.AgregarParametro"))
}

void clsReportServer::AgregarControlaOcultar(const QString& strNombre, const QString& strValor)
{
    try {
        mcolControlesOcultar.Add(strNombre, vb::Variant(strValor));
    }
    VB_RERAISE(QStringLiteral("clsReportServer.AgregarControlaOcultar"))
}

void clsReportServer::ShowReport(std::int32_t CodigoReporte, bool MostrarSinDatos)
{
    try {
        showQuery(CodigoReporte, nullptr, MostrarSinDatos);
    }
    VB_RERAISE(QStringLiteral("clsReportServer.ShowReport"))
}

void clsReportServer::ShowReportSQL(std::int32_t CodigoReporte, const QString& SQL, bool MostrarSinDatos)
{
    try {
        showQuery(CodigoReporte, &SQL, MostrarSinDatos);
    }
    VB_RERAISE(QStringLiteral("clsReportServer.ShowReportSQL"))
}

// Common body of ShowReport and ShowReportSQL; a null SQL selects the row's own query. It has no
// handler, so errors pass to the one in the caller once the report has been released.
void clsReportServer::showQuery(std::int32_t CodigoReporte, const QString* SQL, bool MostrarSinDatos)
{
    Request request(*this);
    rptReporte& rpt = CrearReporte(CodigoReporte);
    // CrearReporte has to run first, because catalogueData takes the query from the row left in
    // mrsReporte. A caller's SQL is run as given, without the registered parameters.
    rpt.DC.Recordset = SQL ? basConexiones::GetRs(*SQL) : catalogueData();
    // A negative count, ADO's way of saying that the number of rows is unknown, is treated like an
    // empty result.
    if (rpt.DC.Recordset.RecordCount() <= 0 && !MostrarSinDatos) {
        forms::MsgBox(kNoHayParaMostrar, forms::MsgBoxStyle::Information,
                      QStringLiteral("Reporte: ") + rpt.TituloReporte);
        return;
    }
    // Needs a name: a temporary would be destroyed at the end of this statement, before Show
    // starts.
    ReportProgress progreso(rpt, rpt.TituloReporte);
    rpt.Show();
}

void clsReportServer::ShowReportRS(std::int32_t CodigoReporte, ado::Recordset RS, bool blnPreview,
                                   const std::optional<vb::Variant>& intNroCopias)
{
    try {
        Request request(*this);
        rptReporte& rpt = CrearReporte(CodigoReporte);
        // The caller may have read RS already; without the rewind the report would start at
        // whatever row was current.
        RS.MoveFirst();
        // Our recordset moves quietly on no rows; the report needs a current record.
        if (RS.BOF() || RS.EOF())
            vb::Raise(vb::ErrNumber::NoCurrentRecord, QStringLiteral("ADODB.Recordset"),
                      ado::ErrorDescription(ado::ErrorText::NoCurrentRecord));
        rpt.DC.Recordset = RS;
        // Converted before any output, so a count that CInt refuses ends the request with nothing
        // shown or printed.
        rpt.Printer.Copies = intNroCopias ? vb::CInt(*intNroCopias) : 1;
        ReportProgress progreso(rpt, rpt.TituloReporte);
        if (blnPreview)
            rpt.Show();
        else
            rpt.PrintReport(false);
    }
    VB_RERAISE(QStringLiteral("clsReportServer.ShowReportRS"))
}

void clsReportServer::ExportReport(std::int32_t CodigoReporte)
{
    try {
        Request request(*this);
        rptReporte& rpt = CrearReporte(CodigoReporte);
        rpt.DC.Recordset = catalogueData();
        if (rpt.DC.Recordset.RecordCount() > 0) {
            // Created before the dialog because the dialog's own ExportReport is what runs the
            // report. It therefore also outlives the dialog.
            ReportProgress progreso(rpt, rpt.TituloReporte);
            frmReportesExportar dialogo(forms::ActiveForm());
            dialogo.ExportReport(rpt);
        } else {
            forms::MsgBox(kNoHayParaExportar, forms::MsgBoxStyle::Information,
                          QStringLiteral("Reporte: ") + rpt.TituloReporte);
        }
    }
    VB_RERAISE(QStringLiteral("clsReportServer.ExportReport"))
}

bool clsReportServer::FileExists(const QString& sFullPath)
{
    const QFileInfo info(sFullPath);
    return !sFullPath.isEmpty() && info.isFile();
}

// Checks the row, its name and the file before touching reporte_, so a refused request creates no
// report and leaves the counter alone. The returned reference is good only until releaseReport
// runs, normally when the caller's Request ends.
rptReporte& clsReportServer::CrearReporte(std::int32_t CodigoReporte)
{
    try {
        mrsReporte = basConexiones::GetRs(QStringLiteral("SELECT * FROM Reportes WHERE ReporteId = ?"), false,
                                          QString(), {vb::Variant(CodigoReporte)});
        // Both are true together only when the recordset has no rows.
        if (mrsReporte.BOF() && mrsReporte.EOF())
            vb::Raise(ErrReporteNoCatalogado, QString(),
                      QString::fromUtf8("No se encontro un reporte con el código definido."));
        const vb::Variant nombre = mrsReporte.Fields(QStringLiteral("Nombre")).Value();
        if (nombre.isNull())
            vb::Raise(ErrReporteIncompleto, QString(),
                      QStringLiteral("El reporte %1 no tiene nombre en el catálogo.").arg(CodigoReporte));
        const vb::Variant archivo = mrsReporte.Fields(QStringLiteral("Archivo")).Value();
        const QString codigo = archivo.isNull() ? QString() : vb::CStr(archivo);
        // The file's name is the layout code in digits: nothing else builds a path.
        const QString base = vb::Trim(codigo);
        // A code of " 12 " leads to 12.rpx. A Null, "12a" or a code with a path separator leaves
        // the path empty, and the request ends with error 53.
        const QString ruta = allDigits(base)
                                 ? os::MapWindowsPath(os::ProgramFolder() + QStringLiteral("\\RPT\\") + base +
                                                      QStringLiteral(".rpx"))
                                 : QString();
        if (!FileExists(ruta))
            vb::Raise(ErrArchivoReporte, QString(),
                      QString::fromUtf8("El archivo del reporte solicitado no se encontró."));

        releaseReport();
        reporte_ = std::make_unique<rptReporte>();
        // Set before LoadLayout, so code that runs during the load can already reach the report
        // through ReporteActual. If the load raises, the caller's Request clears the pointer
        // again.
        g_reporte = reporte_.get();
        ++g_creados;
        reporte_->LoadLayout(ruta);
        reporte_->rsDatos = mrsDatos;
        CargarValoresComponentes();
        reporte_->TituloReporte = vb::CStr(nombre);
        // Kept as the row holds it, blanks included; only the path uses the trimmed code.
        reporte_->CodigoDiseno = codigo;
        ConfigurarReporte();
        return *reporte_;
    }
    VB_RERAISE(QStringLiteral("clsReportServer.CrearReporte"))
}

reports::BoundStatement clsReportServer::ArmarSQL()
{
    try {
        // The query is demanded here rather than in CrearReporte, so a row without one still
        // serves ShowReportSQL and ShowReportRS.
        const vb::Variant sql = mrsReporte.Fields(QStringLiteral("SQL")).Value();
        if (sql.isNull())
            vb::Raise(ErrReporteIncompleto, QString(),
                      QString::fromUtf8("El reporte %1, \"%2\", no tiene consulta en el catálogo.")
                          .arg(vb::CStr(mrsReporte.Fields(QStringLiteral("ReporteId")).Value()),
                               vb::CStr(mrsReporte.Fields(QStringLiteral("Nombre")).Value())));
        QList<QPair<QString, QString>> valores;
        for (const auto& [nombre, valor] : mcolParametros.Items())
            valores.append({nombre, vb::CStr(valor)});
        return reports::BindPlaceholders(vb::CStr(sql), valores);
    }
    VB_RERAISE(QStringLiteral("clsReportServer.ArmarSQL"))
}

ado::Recordset clsReportServer::catalogueData()
{
    const reports::BoundStatement st = ArmarSQL();
    // The values travel beside the text, in the order BindPlaceholders returned them; changing
    // that order would pair them with the wrong placeholders.
    return basConexiones::GetRs(st.text, false, QString(), st.values);
}

void clsReportServer::CargarValoresComponentes()
{
    if (!reporte_)
        return;
    // Labels take the value as Caption, other controls as Text; shapes never reach the lambda,
    // since the helper skips them.
    paraCadaControl(*reporte_, mcolDatosReporte.Items(), [](report::Control& c, const vb::Variant& v) {
        if (c.Kind == report::ControlKind::Label)
            c.Caption = textoDe(v);
        else
            c.Text = textoDe(v);
    });
}

void clsReportServer::ConfigurarReporte()
{
    // The last step of opening a report, where a site's own settings of the report would go.
}

void clsReportServer::OcultarControles()
{
    if (!reporte_)
        return;
    paraCadaControl(*reporte_, mcolControlesOcultar.Items(),
                    [](report::Control& c, const vb::Variant&) { c.Visible = false; });
}

void clsReportServer::DraftAllControls(const QString& strFontName)
{
    if (!reporte_)
        return;
    const QString fuente = strFontName.isEmpty() ? QStringLiteral("Draft 10cpi") : strFontName;
    for (int s = 0; s < reporte_->SectionCount(); ++s) {
        report::ControlList& controles = reporte_->Sections(s).Controls();
        for (int c = 0; c < controles.Count(); ++c) {
            try {
                report::Control& control = controles.Item(c);
                if (control.Kind != report::ControlKind::Shape)
                    control.Font.Name = fuente;
            } catch (const vb::ErrObject&) {
            }
        }
    }
}

void clsReportServer::releaseReport()
{
    if (reporte_) {
        // Called from destructors, where an escaping exception would terminate the program, so a
        // failing Unload is swallowed and the object is still destroyed.
        try {
            reporte_->Unload();
        } catch (...) {
        }
        // Another server object may have created a report since and taken over the pointer; the
        // comparison leaves that one in place. Clearing it before reset() means ReporteActual
        // never returns a destroyed report.
        if (g_reporte == reporte_.get())
            g_reporte = nullptr;
        reporte_.reset();
    }
}
