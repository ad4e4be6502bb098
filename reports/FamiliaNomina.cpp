/*
 * Computes the payroll amounts as the report's handlers fire and writes them into its fields.
 * Detail_Format sums each row and adds it to AcumSaldo and AcumDebe; GroupFooter1_BeforePrint
 * prints those, moves them into AcumVencido and AcumVdoDebe and clears them; ReportFooter_Format
 * prints the latter pair. Code 1 takes another path: its group footer only fills TLetras, which
 * ActiveReport_DataInitialize must have added first.
 */
#include "reports/FamiliaNomina.h"

#include "platform/vb/Runtime.h"
#include "reports/Importes.h"
#include "reports/LayoutFields.h"
#include "reports/basGeneral.h"

#include <cmath>

using namespace reports;

QString FamiliaNomina::Guiones()
{
    return QStringLiteral(" ") + QStringLiteral("- ").repeated(56);
}

QString FamiliaNomina::Letras(const QString& neto)
{
    const double cifra = readAmountStrict(neto);
    // The double only picks the path: below 1e9 in magnitude the text is read again as Currency,
    // and 1e9 itself is already worded from the double.
    if (std::fabs(cifra) >= 1e9)
        return basGeneral::ImporteLetras(cifra);
    return basGeneral::ImporteLetras(readMoneyStrict(neto));
}

void FamiliaNomina::ActiveReport_DataInitialize(rptReporte& rpt)
{
    if (codigo_ != 1)
        return;
    // Added to the run's design: every group footer of the run carries it.
    report::Control& c = section(rpt, "GroupFooter1").Controls().Add(report::ControlKind::Field);
    c.Top = 1230;
    c.Left = 1170;
    c.Height = 525;
    c.Width = 9300;
    c.MultiLine = true;
    c.Name = QStringLiteral("TLetras");
    c.CanGrow = false;
    c.CanShrink = false;
    c.WordWrap = true;
}

void FamiliaNomina::Detail_Format(rptReporte& rpt)
{
    ado::Recordset& rs = rpt.DC.Recordset;
    const vb::Currency s = moneyColumn(rs, "ImporteSujAporte");
    const vb::Currency n = moneyColumn(rs, "ImporteNoSujAporte");
    const vb::Currency p = moneyColumn(rs, "ImportePatronal");
    // With 1000.00, 200.00 and 300.00 the subtotal is 1200.00 and the total 1500.00.
    const vb::Currency subtotal = addMoney(s, n);
    const vb::Currency total = addMoney(subtotal, p);
    setAmount(rpt, "Detail", "Subtotal", subtotal);
    setAmount(rpt, "Detail", "total", total);
    rptReporte::EstadoPrivado& e = Estado(rpt);
    e.AcumSaldo = addMoney(e.AcumSaldo, subtotal);
    e.AcumDebe = addMoney(e.AcumDebe, total);
}

void FamiliaNomina::GroupFooter1_BeforePrint(rptReporte& rpt)
{
    if (codigo_ == 1) {
        const QString neto = fieldText(rpt, "GroupFooter1", "NetoACobrar");
        setField(rpt, "GroupFooter1", "TLetras", Letras(neto) + Guiones());
        return;
    }
    rptReporte::EstadoPrivado& e = Estado(rpt);
    setAmount(rpt, "GroupFooter1", "subtotalseccion", e.AcumSaldo);
    setAmount(rpt, "GroupFooter1", "totalseccion", e.AcumDebe);
    // Rolled up before the reset, or the group would be lost from the report's totals; groups of
    // 100.00 and 50.00 leave 150.00.
    e.AcumVencido = addMoney(e.AcumVencido, e.AcumSaldo);
    e.AcumVdoDebe = addMoney(e.AcumVdoDebe, e.AcumDebe);
    e.AcumSaldo = {};
    e.AcumDebe = {};
}

void FamiliaNomina::ReportFooter_Format(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    setAmount(rpt, "ReportFooter", "subtotalresumen", e.AcumVencido);
    setAmount(rpt, "ReportFooter", "totalresumen", e.AcumVdoDebe);
}
