#include "reports/FamiliaSaldosClientes.h"

#include "platform/vb/Runtime.h"
#include "reports/Importes.h"
#include "reports/LayoutFields.h"

#include <QLocale>

using namespace reports;

namespace {

bool opcion(rptReporte& rpt, const char* name)
{
    return vb::CBool(vb::Variant(fieldText(rpt, "GroupHeader1", name)));
}

// Adds to the total and to its debit side when above zero, else to its credit side.
void sumar(vb::Currency importe, vb::Currency& total, vb::Currency& debe, vb::Currency& haber)
{
    total = addMoney(total, importe);
    if (importe > vb::Currency{})
        debe = addMoney(debe, importe);
    else
        haber = addMoney(haber, importe);
}

}  // namespace

void FamiliaSaldosClientes::CheckRun(rptReporte& rpt)
{
    requireRsDatos(rpt, 13);
}

void FamiliaSaldosClientes::Detail_Format(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    ado::Recordset& fila = rpt.DC.Recordset;
    rptReporte::EstadoPrivado::FilaPendiente f;
    f.Saldo = moneyColumn(fila, "saldo");
    f.Vencido = moneyColumn(fila, "saldovencido");
    f.AVencer = moneyColumn(fila, "saldoavencer");
    ado::Recordset& datos = rpt.rsDatos;
    if (datos.RecordCount() < 1) {
        f.Contada = true;
    } else {
        const double cliente = vb::Val(fieldText(rpt, "Detail", "MOCLIENTE"));
        datos.MoveFirst();
        datos.Find(QStringLiteral("Clicliente = ") +
                   QString::number(cliente, 'f', QLocale::FloatingPointShortest));
        // The data stay on the row being laid out: a row that shows another client than its
        // own goes on with its own amounts, as a client missing from rsDatos.
        const bool propio = cliente == vb::CDbl(fila.Fields(QStringLiteral("mocliente")).Value());
        if (!datos.EOF() && propio) {
            const vb::Currency extra = moneyColumn(datos, "saldo");
            f.Saldo = addMoney(extra, f.Saldo);
            f.Vencido = addMoney(extra, f.Vencido);
            setAmount(rpt, "Detail", "Saldo", f.Saldo);
            setAmount(rpt, "Detail", "SaldoVencido", f.Vencido);
            f.Contada = true;
        } else {
            f.Contada = f.Saldo != vb::Currency{};
        }
    }
    e.Fila = f;
    // A suppressed row still counts: the totals are those of every row.
    if (opcion(rpt, "FldDetalleVencido") ||
        (opcion(rpt, "FldSaldoCero") && readAmountStrict(fieldText(rpt, "Detail", "Saldo")) == 0))
        section(rpt, "Detail").Height = 0;
}

void FamiliaSaldosClientes::Detail_BeforePrint(rptReporte& rpt)
{
    // Added as the row prints, so a row pushed to the next page is carried only from there.
    rptReporte::EstadoPrivado& e = Estado(rpt);
    const rptReporte::EstadoPrivado::FilaPendiente f = e.Fila;
    e.Fila = {};
    if (f.Contada) {
        sumar(f.Saldo, e.AcumSaldo, e.AcumDebe, e.AcumHaber);
        sumar(f.Vencido, e.AcumVencido, e.AcumVdoDebe, e.AcumVdoHaber);
        sumar(f.AVencer, e.AcumAVencer, e.AcumVencerDebe, e.AcumVencerHaber);
    }
    e.DetalleIniciado = true;
}

void FamiliaSaldosClientes::GroupFooter1_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    e.DetalleIniciado = false;
    // From the start of the run, not of the group.
    const std::pair<const char*, vb::Currency> totales[] = {
        {"SaldoDebe", e.AcumDebe},
        {"SaldoHaber", e.AcumHaber},
        {"SaldoTotal", e.AcumSaldo},
        {"SaldoVdoDebe", e.AcumVdoDebe},
        {"SaldoVdoHaber", e.AcumVdoHaber},
        {"SaldoVdoTotal", e.AcumVencido},
        {"SaldoVencerDebe", e.AcumVencerDebe},
        {"SaldoVencerHaber", e.AcumVencerHaber},
        {"SaldoVencerTotal", e.AcumAVencer},
    };
    for (const auto& [name, total] : totales)
        setAmount(rpt, "GroupFooter1", name, total);
}

void FamiliaSaldosClientes::PageFooter_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    if (!e.DetalleIniciado) {
        // The page ends after a group footer: its page footer prints nothing.
        section(rpt, "PageFooter").Controls().Clear();
        return;
    }
    // The overdue and the not-yet-due parts, whatever the fields' names say.
    setAmount(rpt, "PageFooter", "Transporte", e.AcumSaldo);
    setAmount(rpt, "PageFooter", "TransporteDebe", e.AcumVencido);
    setAmount(rpt, "PageFooter", "TransporteHaber", e.AcumAVencer);
}
