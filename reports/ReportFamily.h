#pragma once

// The work a layout family does inside the report object's handlers. rptReporte tests the
// layout code as each handler does and calls the hook of the family that the code selects;
// a code without a registered family gets one that does nothing. A family reaches the
// report's sections, data and private state through the report it is handed.

#include "reports/rptReporte.h"

#include <memory>

class ReportFamily {
public:
    virtual ~ReportFamily() = default;

    // Before anything of a run is laid out: raises when the run cannot start.
    virtual void CheckRun(rptReporte& rpt) { (void)rpt; }

    virtual void ActiveReport_DataInitialize(rptReporte& rpt) { (void)rpt; }
    virtual void PageHeader_BeforePrint(rptReporte& rpt) { (void)rpt; }
    virtual void GroupHeader1_Format(rptReporte& rpt) { (void)rpt; }
    virtual void GroupHeader1_BeforePrint(rptReporte& rpt) { (void)rpt; }
    virtual void Detail_Format(rptReporte& rpt) { (void)rpt; }
    virtual void Detail_BeforePrint(rptReporte& rpt) { (void)rpt; }
    virtual void GroupFooter1_Format(rptReporte& rpt) { (void)rpt; }
    virtual void GroupFooter1_BeforePrint(rptReporte& rpt) { (void)rpt; }
    virtual void GroupFooter1_AfterPrint(rptReporte& rpt) { (void)rpt; }
    virtual void PageFooter_BeforePrint(rptReporte& rpt) { (void)rpt; }
    virtual void ReportFooter_Format(rptReporte& rpt) { (void)rpt; }

protected:
    static rptReporte::EstadoPrivado& Estado(rptReporte& rpt) { return rpt.estado_; }
};

// The families by layout code (1, 4, 11, 12, 13). Registering a code again replaces its family;
// a null family removes it.
void RegisterFamily(int code, std::shared_ptr<ReportFamily> family);
ReportFamily& FamilyFor(int code);
void RemoveFamilies();
