#pragma once

// What the layout families share: the controls of the section instance being laid out, by
// name (case ignored; the engine raises 9 naming a missing one), amounts written into them,
// money sums that overflow as the runtime's do, and money columns of a recordset's row.

#include "platform/report/Design.h"
#include "platform/vb/Variant.h"
#include "reports/rptReporte.h"

#include <QString>

namespace reports {

report::Section& section(rptReporte& rpt, const char* name);
report::Control& control(rptReporte& rpt, const char* sectionName, const char* name);
// The control's value: a label's caption, a field's text.
QString fieldText(rptReporte& rpt, const char* sectionName, const char* name);
void setField(rptReporte& rpt, const char* sectionName, const char* name, const QString& text);
// The amount formatted with kAmountFormat.
void setAmount(rptReporte& rpt, const char* sectionName, const char* name, vb::Currency amount);
void setAmount(rptReporte& rpt, const char* sectionName, const char* name, double amount);

// Overflow (6) beyond money's range.
vb::Currency addMoney(vb::Currency a, vb::Currency b);
vb::Currency subtractMoney(vb::Currency a, vb::Currency b);

// A column of the current row as money. A Null raises invalid use of Null (94) naming the
// column; a text that is not a number, type mismatch (13).
vb::Currency moneyColumn(ado::Recordset& rs, const char* column);

// Layouts that read rsDatos are refused before the run when it was never given (91, naming
// the layout code).
void requireRsDatos(rptReporte& rpt, int codigo);

}  // namespace reports
