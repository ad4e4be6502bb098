#pragma once

// The amounts falling due by month at the foot of a customer statement: movements summed per
// calendar month of their due date while the rows print, listed at the group footer as fields
// added to it (named "Field" + n by the engine, which is how they are found again), and
// removed once the footer has printed.

#include "reports/rptReporte.h"

namespace reports::monthlist {

// Debit less credit of the detail row into the bucket of its due date's month (MOVTO read as
// a date, type mismatch when it is not one; MODEBE and MOHABER read leniently).
void addMovement(rptReporte& rpt, rptReporte::EstadoPrivado& e);

// Sizes the group footer for the list: with more than one month it grows and the frame
// SHSaldoVencer with it; with one it only shows the frame. Nothing unless every client is
// listed (code 12) or the group header's FldDetalleVencido is "1", and there are buckets.
void growFooter(rptReporte& rpt, rptReporte::EstadoPrivado& e, bool everyClient);

// Writes the list, earliest month first, and returns its total; without buckets hides the
// frame and returns 0.
vb::Currency writeList(rptReporte& rpt, rptReporte::EstadoPrivado& e);

// Removes the list's fields from the group footer.
void removeList(rptReporte& rpt);

}  // namespace reports::monthlist
