#pragma once

// The print of the chart of accounts: one row per account of PlanCuentas, in the order of its
// code, the code and name indented by the account's level, previewed as report 60.

#include <QString>

namespace reports {

// The statement of the print, T-SQL as the server reads it.
QString SqlImpresionPlanCuentas();

// Reads the chart read-only on the main database and previews it as report 60 with one copy
// set for printing; returns when the preview closes. Errors pass on unchanged.
void ImprimirPlanCuentas();

}  // namespace reports
