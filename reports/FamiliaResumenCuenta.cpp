/*
 * Prints a client's account statement with a running balance carried from page to page, in
 * variants chosen by codigo_. The section events share the report's EstadoPrivado: the first
 * detail row sets DetalleIniciado and starts the totals, later rows add to them, and the group
 * footer prints the closing figures and clears the state. While that flag is set, a group header
 * is a continuation that shows the balance so far, and the page footer shows the amounts carried
 * forward.
 */
#include "reports/FamiliaResumenCuenta.h"

#include "platform/vb/Runtime.h"
#include "reports/Importes.h"
#include "reports/LayoutFields.h"
#include "reports/MonthList.h"

#include <limits>

using namespace reports;

namespace {

const QString kSaldoAnterior = QString::fromUtf8("Saldo Página Anterior");

bool vencido(rptReporte& rpt)
{
    return vb::CDbl(vb::Variant(fieldText(rpt, "Detail", "MOVENCIDO"))) != 0;
}

}  // namespace

void FamiliaResumenCuenta::CheckRun(rptReporte& rpt)
{
    // Layout 12 looks up its opening balance in rsDatos, while 11 works from the fields of its own
    // group header.
    if (codigo_ == 12)
        requireRsDatos(rpt, codigo_);
}

// Numbers pages per client: a change of CLICLIENTE restarts at 1, so three pages of one client and
// one of the next read 1, 2, 3, 1.
void FamiliaResumenCuenta::PageHeader_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    const vb::Variant cliente(fieldText(rpt, "GroupHeader1", "CLICLIENTE"));
    if (vb::CDbl(cliente) != e.UltimoCliente) {
        e.PaginaCliente = 1;
        setField(rpt, "PageHeader", "Page", QStringLiteral("1"));
        e.UltimoCliente = vb::CLng(cliente);
        return;
    }
    // Raises overflow at 32767 instead of letting the count leave the 16-bit range.
    if (e.PaginaCliente == std::numeric_limits<std::int16_t>::max())
        vb::RaiseRuntime(vb::ErrNumber::Overflow);
    ++e.PaginaCliente;
    setField(rpt, "PageHeader", "Page", QString::number(e.PaginaCliente));
}

void FamiliaResumenCuenta::GroupHeader1_Format(rptReporte& rpt)
{
    // A continuation header keeps its height; a client's first one grows to its controls.
    report::Section& gh = section(rpt, "GroupHeader1");
    // Both branches set both properties, so nothing is left over from the header formatted before.
    if (Estado(rpt).DetalleIniciado) {
        gh.Height = 2070;
        gh.CanGrow = false;
    } else {
        gh.CanGrow = true;
        gh.Height = 2580;
    }
}

void FamiliaResumenCuenta::GroupHeader1_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    const bool continuacion = e.DetalleIniciado;
    if (codigo_ == 11) {
        if (continuacion) {
            setAmount(rpt, "GroupHeader1", "CLISALDOVDOANT", e.AcumSaldo);
        } else {
            const double anterior = readAmountStrict(fieldText(rpt, "GroupHeader1", "FldSaldoAnt"));
            const double vencidoAnt = readAmountStrict(fieldText(rpt, "GroupHeader1", "CLISALDOVDOANT"));
            // On a client's first header the amount not yet due is the rest of the previous
            // balance: 1000 with 300 overdue gives 700.
            setAmount(rpt, "GroupHeader1", "CLISALDOAVENCER", anterior - vencidoAnt);
        }
        setField(rpt, "GroupHeader1", "Label47", kSaldoAnterior);
        return;
    }
    if (continuacion) {
        setField(rpt, "GroupHeader1", "Label61", kSaldoAnterior);
        setAmount(rpt, "GroupHeader1", "FldSaldoAnt", e.AcumSaldo);
    } else {
        // Has to run before the client's first detail row, which takes its starting balance from
        // FldSaldoAnt.
        SaldoAnteriorDeRsDatos(rpt);
    }
}

void FamiliaResumenCuenta::SaldoAnteriorDeRsDatos(rptReporte& rpt)
{
    ado::Recordset& rs = rpt.rsDatos;
    if (rs.RecordCount() < 1) {
        setField(rpt, "GroupHeader1", "FldSaldoAnt", QStringLiteral("0.00"));
        return;
    }
    // A client missing from rsDatos keeps what the layout gave the field.
    const double cliente = vb::Val(fieldText(rpt, "GroupHeader1", "CLICLIENTE"));
    // Scans from the first record for each client, so rsDatos needs no particular order; the first
    // match wins.
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext()) {
        if (vb::CDbl(rs.Fields(QStringLiteral("CliCliente")).Value()) == cliente) {
            setField(rpt, "GroupHeader1", "FldSaldoAnt",
                     formatAmount(rs.Fields(QStringLiteral("saldo")).Value()));
            return;
        }
    }
}

void FamiliaResumenCuenta::Detail_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    const double debe = readAmount(fieldText(rpt, "Detail", "MODEBE"));
    const double haber = readAmount(fieldText(rpt, "Detail", "MOHABER"));
    // Only the first row reads the opening balance: 50 before, 100 debit and 30 credit print 120.
    // Later rows go on from AcumSaldo, so a continuation header may overwrite FldSaldoAnt without
    // the amount counting twice.
    if (!e.DetalleIniciado) {
        e.DetalleIniciado = true;
        const double anterior = readAmount(fieldText(rpt, "GroupHeader1", "FldSaldoAnt"));
        const QString saldo = formatAmount(vb::Variant(debe + anterior - haber));
        setField(rpt, "Detail", "MOSALDO", saldo);
        // The running balance goes on from the figure printed, rounded to cents.
        e.AcumSaldo = readMoneyStrict(saldo);
        e.AcumDebe = vb::Currency::fromDouble(debe);
        e.AcumHaber = vb::Currency::fromDouble(haber);
    } else {
        const vb::Currency d = vb::Currency::fromDouble(debe);
        const vb::Currency h = vb::Currency::fromDouble(haber);
        e.AcumSaldo = subtractMoney(addMoney(e.AcumSaldo, d), h);
        setAmount(rpt, "Detail", "MOSALDO", e.AcumSaldo);
        e.AcumDebe = addMoney(e.AcumDebe, d);
        e.AcumHaber = addMoney(e.AcumHaber, h);
    }
    if (codigo_ == 11) {
        // Layout 11 collects movements only when the group header's flag is "1"; the other branch
        // instead skips rows with an empty MOVTO.
        if (fieldText(rpt, "GroupHeader1", "FldDetalleVencido") == QLatin1String("1") && vencido(rpt))
            monthlist::addMovement(rpt, e);
        return;
    }
    if (fieldText(rpt, "Detail", "MOVTO").isEmpty())
        return;
    if (vencido(rpt))
        monthlist::addMovement(rpt, e);
}

void FamiliaResumenCuenta::GroupFooter1_Format(rptReporte& rpt)
{
    monthlist::growFooter(rpt, Estado(rpt), codigo_ == 12);
}

void FamiliaResumenCuenta::GroupFooter1_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    // Ends the client, so the next group header counts as a first one and a page footer that
    // follows hides its carried amounts.
    e.DetalleIniciado = false;
    const vb::Currency aVencer = monthlist::writeList(rpt, e);
    if (codigo_ == 12) {
        setAmount(rpt, "GroupFooter1", "FLDSaldoAVencer", aVencer);
        setAmount(rpt, "GroupFooter1", "FLDSaldo", e.AcumSaldo);
        // Here the overdue part is what remains of the balance after the list's amount: 500 less
        // 200 gives 300. The other branch goes the opposite way and derives FLDSaldoAVencer from
        // the overdue field.
        setAmount(rpt, "GroupFooter1", "FLDSALDOVDO", subtractMoney(e.AcumSaldo, aVencer));
    } else {
        const double saldo = readAmountStrict(fieldText(rpt, "GroupFooter1", "FldSaldo"));
        const double vdo = readAmount(fieldText(rpt, "GroupFooter1", "FLDSALDOVDO"));
        setAmount(rpt, "GroupFooter1", "FLDSaldoAVencer", saldo - vdo);
    }
    // Cleared only after the list and the amounts above have been written from this state.
    e.AcumSaldo = {};
    e.RsVencimientos.reset();
    e.AcumDebe = {};
    e.AcumHaber = {};
}

void FamiliaResumenCuenta::GroupFooter1_AfterPrint(rptReporte& rpt)
{
    monthlist::removeList(rpt);
}

void FamiliaResumenCuenta::PageFooter_BeforePrint(rptReporte& rpt)
{
    rptReporte::EstadoPrivado& e = Estado(rpt);
    const bool enCurso = e.DetalleIniciado;
    if (enCurso) {
        setAmount(rpt, "PageFooter", "Transporte", e.AcumSaldo);
        setAmount(rpt, "PageFooter", "TransporteDebe", e.AcumDebe);
        setAmount(rpt, "PageFooter", "TransporteHaber", e.AcumHaber);
    }
    // Visibility is set on every page, both ways, so controls hidden after one client's end come
    // back when the next statement runs over a page.
    for (const char* name : {"Transporte", "TransporteDebe", "TransporteHaber", "label68", "ShapeFooter"})
        control(rpt, "PageFooter", name).Visible = enCurso;
}
