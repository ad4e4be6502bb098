/*
 * Builds the account listing as a single statement, so order and indentation come from the server,
 * then hands the open recordset to the report server.
 */
#include "reports/ImpresionPlanCuentas.h"

#include "foundation/basConexiones.h"
#include "reports/clsReportServer.h"

namespace reports {

QString SqlImpresionPlanCuentas()
{
    // CASE stops at the first match, so the longest run of zeros is tested first: 11020000 also
    // ends in 00, but the 0000 branch takes it and gives five blanks, while 11020300 gets ten.
    return QStringLiteral(" SELECT codigo, ") +
           QStringLiteral("        Cod = CASE WHEN RIGHT(codigo, 6) = '000000' THEN Codigo + '-' + Nombre ") +
           QStringLiteral(
               "                   WHEN RIGHT(codigo, 4) = '0000' THEN '     ' + Codigo + '-' + Nombre ") +
           QStringLiteral(
               "                   WHEN RIGHT(codigo, 2) = '00' THEN '          ' + Codigo + '-' + Nombre ") +
           QStringLiteral(
               "                   ELSE '               ' + Codigo + '-' + Nombre END, Imputa, TrabajaCon, Colectiva, ") +
           QStringLiteral(
               " Tipo = Case when Tip_Cta = 1 then 'TITULO' WHEN Tip_Cta = 2 Then 'CAPITULO' When Tip_cta = 3 Then 'RUBRO' ") +
           QStringLiteral(" When Tip_Cta = 4 Then 'CUENTA' ELSE '' END,Cosecha ") +
           QStringLiteral(" From PlanCuentas ORDER BY codigo");
}

void ImprimirPlanCuentas()
{
    ado::Recordset rs = basConexiones::GetRs(SqlImpresionPlanCuentas(), false, QString());
    clsReportServer servidor;
    servidor.ShowReportRS(60, rs, true);
}

}  // namespace reports
