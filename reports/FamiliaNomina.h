#pragma once

// The payroll layouts. "1": the group's net amount to collect, NetoACobrar, repeated in words
// with a row of dashes in the field TLetras that the start of the run adds to the group
// footer. "4": each row's subtotal and total, each group's, and the whole report's.

#include "reports/ReportFamily.h"

#include <QString>

class FamiliaNomina : public ReportFamily {
public:
    explicit FamiliaNomina(int codigo) : codigo_(codigo) {}

    void ActiveReport_DataInitialize(rptReporte& rpt) override;
    void Detail_Format(rptReporte& rpt) override;
    void GroupFooter1_BeforePrint(rptReporte& rpt) override;
    void ReportFooter_Format(rptReporte& rpt) override;

    // A blank and 56 times a dash and a blank.
    static QString Guiones();
    // The words of NetoACobrar's text, read strictly into money so that they agree with the
    // printed figure; a figure past money's range is worded from its double ("... ").
    static QString Letras(const QString& neto);

private:
    int codigo_;
};
