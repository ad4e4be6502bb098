#pragma once

// The one report of the system: a catalogued layout loaded at each request, titled, coded and
// bound to its data, previewed with the Spanish toolbar and the company page header. The
// computations of a layout's family run in its section handlers through ReportFamily.

#include "platform/ado/Recordset.h"
#include "platform/report/Report.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

class ReportFamily;

class rptReporte : public report::Report {
public:
    rptReporte();

    QString CodigoDiseno;    // the catalogue's Archivo as stored, blanks included
    QString TituloReporte;   // the catalogue's Nombre
    ado::Recordset rsDatos;  // the second recordset of layouts 12 and 13; nobody assigns it
    report::DataControl& DC;

    // The private state the families keep, in this order. A run starts from a fresh one.
    struct EstadoPrivado {
        bool DetalleIniciado = false;
        vb::Currency AcumSaldo;
        vb::Currency AcumDebe;
        vb::Currency AcumHaber;
        vb::Currency AcumVencido;
        vb::Currency AcumVdoDebe;
        vb::Currency AcumVdoHaber;
        vb::Currency AcumAVencer;
        vb::Currency AcumVencerDebe;
        vb::Currency AcumVencerHaber;
        // Month (its first day) to the sum falling due in it; absent until a family creates it.
        std::optional<std::map<QDate, vb::Currency>> RsVencimientos;
        std::int32_t UltimoCliente = 0;
        std::int16_t PaginaCliente = 0;

        // Not the object's own: a detail row worked out at Format and added to the totals at
        // BeforePrint, so that a row pushed to the next page is carried only there.
        struct FilaPendiente {
            bool Contada = false;
            vb::Currency Saldo, Vencido, AVencer;
        } Fila;
    };

    // Handlers, in the order of the object's member list.
    void ActiveReport_DataInitialize();
    void ActiveReport_Initialize();
    void ActiveReport_ToolbarClick(report::Tool& Tool);
    void Detail_BeforePrint();
    void Detail_Format();
    void GroupFooter1_AfterPrint();
    void GroupFooter1_BeforePrint();
    void GroupFooter1_Format();
    void GroupHeader1_BeforePrint();
    void GroupHeader1_Format();
    void PageFooter_BeforePrint();
    void PageHeader_BeforePrint();
    void PageHeader_Format();
    void ReportFooter_Format();

protected:
    void ReportStart() override;
    void DataInitialize() override;
    void OnSectionEvent(report::Section& section, report::SectionEvent event) override;
    void ToolbarClick(report::Tool& tool) override;

private:
    friend class ReportFamily;
    // The code as a number (the runtime's conversion; 13 when it is not a number), and as
    // text, trimmed of blanks; the text test of a family that a number test also selects
    // takes a code that is a number as that number.
    double CodigoNumero() const;
    bool CodigoEs(const char* digits) const;

    EstadoPrivado estado_;
};
