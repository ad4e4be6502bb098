#pragma once

// The report catalogue runner, the one way the system asks for a report. A report is named by
// its number in Reportes: the row's layout file is loaded from RPT/ beside the program, the
// registered values fill its labels and fields, it takes the row's title and layout code, its
// data are bound (the row's query with its placeholders as parameters, a caller's query or a
// caller's recordset), and it is previewed, printed or handed to the export dialog. Each
// request brings the program-wide report object into being and destroys it before it returns,
// however it ends.

#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"
#include "reports/Placeholders.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class rptReporte;

// The runner's own failures (the first numbers free for a program's own errors).
constexpr long ErrReporteNoCatalogado = -2147220991;  // no row in Reportes for the number
constexpr long ErrReporteIncompleto = -2147220990;    // a row without the name or query it needs
constexpr long ErrArchivoReporte = 53;                // the runtime's "file not found"

class clsReportServer {
public:
    clsReportServer();   // Class_Initialize
    ~clsReportServer();  // Class_Terminate
    clsReportServer(const clsReportServer&) = delete;
    clsReportServer& operator=(const clsReportServer&) = delete;

    // Registrations; each name once per list (457 on a repeat, the first value kept).
    void AgregarDatosReporte(const QString& NombreControl, const vb::Variant& Valor);
    void AgregarParametro(const QString& strNombre, const QString& strValor);
    void AgregarControlaOcultar(const QString& strNombre, const QString& strValor);

    // Requests: each returns when the preview, the print or the export dialog is done.
    void ShowReport(std::int32_t CodigoReporte, bool MostrarSinDatos = false);
    // RS stays the caller's, open, where the run left it. intNroCopias omitted: one copy.
    void ShowReportRS(std::int32_t CodigoReporte, ado::Recordset RS, bool blnPreview = false,
                      const std::optional<vb::Variant>& intNroCopias = std::nullopt);
    void ShowReportSQL(std::int32_t CodigoReporte, const QString& SQL, bool MostrarSinDatos = false);
    void ExportReport(std::int32_t CodigoReporte);

    bool FileExists(const QString& sFullPath);

    // The second recordset that every later request hands its report object as rsDatos
    // (the layouts 12 and 13 read one); Nothing until set.
    void setRsDatos(const ado::Recordset& rs);

    // The program-wide report object while a request holds it, else null.
    static rptReporte* ReporteActual();
    // How many report objects requests have brought into being in this process.
    static long ReportesCreados();

private:
    // The platform dictionary as the runner uses it: keys compared with case, walked in the
    // order of registration, a repeated key refused with 457.
    class Dictionary {
    public:
        void Add(const QString& key, const vb::Variant& item);
        const QList<QPair<QString, vb::Variant>>& Items() const { return items_; }

    private:
        QList<QPair<QString, vb::Variant>> items_;
        QHash<QString, int> index_;
    };

    class Request;

    rptReporte& CrearReporte(std::int32_t CodigoReporte);
    reports::BoundStatement ArmarSQL();
    void CargarValoresComponentes();
    void ConfigurarReporte();
    void OcultarControles();
    void DraftAllControls(const QString& strFontName);

    void showQuery(std::int32_t CodigoReporte, const QString* SQL, bool MostrarSinDatos);
    ado::Recordset catalogueData();
    void releaseReport();

    Dictionary mcolParametros;
    Dictionary mcolDatosReporte;
    Dictionary mcolControlesOcultar;
    ado::Recordset mrsReporte;
    ado::Recordset mrsDatos;
    std::unique_ptr<rptReporte> reporte_;
};
