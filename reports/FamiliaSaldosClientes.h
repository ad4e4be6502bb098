#pragma once

// The client balance summary, layout 13: a row per client with its balance and overdue part
// (each raised by the client's amount in rsDatos, when it has one), nine totals in the group
// footer, each balance split into its debit and credit side, and carried-forward totals at
// the foot of each page that ends among the rows. Two options of the group header print the
// totals alone or leave out the clients whose balance is zero.

#include "reports/ReportFamily.h"

class FamiliaSaldosClientes : public ReportFamily {
public:
    void CheckRun(rptReporte& rpt) override;
    void Detail_Format(rptReporte& rpt) override;
    void Detail_BeforePrint(rptReporte& rpt) override;
    void GroupFooter1_BeforePrint(rptReporte& rpt) override;
    void PageFooter_BeforePrint(rptReporte& rpt) override;
};
