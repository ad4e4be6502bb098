#pragma once

// The customer statements, layouts 11 and 12: one group per client with its opening balance,
// a running balance per movement, carried-forward totals at the foot of each page on which the
// statement goes on, page numbers that start again with each client, and the closing
// balances with the amounts falling due by month. Code 12 takes each client's opening balance
// from rsDatos and lists every client's movements; code 11 takes its balances from the data
// and lists a client's movements when its header's FldDetalleVencido is "1".

#include "reports/ReportFamily.h"

class FamiliaResumenCuenta : public ReportFamily {
public:
    explicit FamiliaResumenCuenta(int codigo) : codigo_(codigo) {}

    void CheckRun(rptReporte& rpt) override;
    void PageHeader_BeforePrint(rptReporte& rpt) override;
    void GroupHeader1_Format(rptReporte& rpt) override;
    void GroupHeader1_BeforePrint(rptReporte& rpt) override;
    void Detail_BeforePrint(rptReporte& rpt) override;
    void GroupFooter1_Format(rptReporte& rpt) override;
    void GroupFooter1_BeforePrint(rptReporte& rpt) override;
    void GroupFooter1_AfterPrint(rptReporte& rpt) override;
    void PageFooter_BeforePrint(rptReporte& rpt) override;

private:
    void SaldoAnteriorDeRsDatos(rptReporte& rpt);
    int codigo_;
};
