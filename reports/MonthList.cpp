/*
 * Keeps a sum per month in the report's private state and turns it into fields of the group
 * footer. addMovement fills the buckets row by row, growFooter makes room for them, writeList adds
 * one row per month and a total, and removeList takes the fields away. growFooter and writeList
 * share the row geometry below and must agree on it. The buckets outlive the list: nothing here
 * empties them.
 */
#include "reports/MonthList.h"

#include "platform/vb/Runtime.h"
#include "reports/Importes.h"
#include "reports/LayoutFields.h"

#include <QStringList>

namespace reports::monthlist {

namespace {

// Top of the first month's row; row k, counted from 0, stands at kFirstRow + k * kRowStep.
constexpr int kFirstRow = 375;
constexpr int kRowStep = 300;

// Tops and heights are 32-bit whole numbers.
int twips(long long value)
{
    // The sum is made in 64 bits and checked here, as narrowing it first would hide the overflow.
    if (value > INT32_MAX || value < INT32_MIN)
        vb::RaiseRuntime(vb::ErrNumber::Overflow);
    return int(value);
}

void removeFields(report::Section& footer)
{
    // Names are gathered before anything is removed, because a removal during the walk would shift
    // the indexes still to be visited.
    QStringList names;
    const report::ControlList& list = footer.Controls();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i).Name.startsWith(QLatin1String("Field")))
            names << list.Item(i).Name;
    for (const QString& n : names)
        footer.Controls().Remove(n);
}

report::Control& addField(report::Section& footer, int top, int left, int width, const QString& text)
{
    report::Control& c = footer.Controls().Add(report::ControlKind::Field);
    c.Top = top;
    c.Left = left;
    c.Height = 240;
    c.Width = width;
    c.Text = text;
    return c;
}

void addRow(report::Section& footer, int top, const QString& label, vb::Currency amount, bool boldAmount)
{
    report::Control& l = addField(footer, top, 1095, 1620, label);
    l.Alignment = report::AlignLeft;
    l.Font.Bold = true;
    l.Font.Size = 8;
    report::Control& a = addField(footer, top, 2595, 1620, formatAmount(vb::Variant(amount)));
    a.Alignment = report::AlignRight;
    a.Font.Bold = boldAmount;
    a.Font.Size = 8;
}

// "Marzo/2024": the month's full name, capitalised.
QString monthLabel(const QDate& month)
{
    // Only the first letter is raised: "marzo/2024" gives "M" and "arzo/2024".
    const QString s = vb::Format(vb::Variant(month), "Mmmm/yyyy");
    return vb::UCase(vb::Left(s, 1)) + vb::Mid(s, 2);
}

}  // namespace

void addMovement(rptReporte& rpt, rptReporte::EstadoPrivado& e)
{
    const QDate due = vb::CDate(vb::Variant(fieldText(rpt, "Detail", "MOVTO"))).date();
    const double debe = readAmount(fieldText(rpt, "Detail", "MODEBE"));
    const double haber = readAmount(fieldText(rpt, "Detail", "MOHABER"));
    // The buckets come into being with the first movement; their absence is how the other steps
    // know there is nothing to list.
    if (!e.RsVencimientos)
        e.RsVencimientos.emplace();
    // The day is set to 1, so the 5th and the 28th of March share one key.
    vb::Currency& importe = (*e.RsVencimientos)[QDate(due.year(), due.month(), 1)];
    // Each step goes through a double and back to money, so the running sum is rounded to four
    // decimals at every movement.
    importe = vb::Currency::fromDouble(importe.toDouble() + debe - haber);
}

void growFooter(rptReporte& rpt, rptReporte::EstadoPrivado& e, bool everyClient)
{
    if (!(everyClient || fieldText(rpt, "GroupHeader1", "FldDetalleVencido") == QLatin1String("1")) ||
        !e.RsVencimientos)
        return;
    const long long n = static_cast<long long>(e.RsVencimientos->size());
    report::Section& footer = section(rpt, "GroupFooter1");
    report::Control& frame = control(rpt, "GroupFooter1", "SHSaldoVencer");
    if (n > 1) {
        footer.CanGrow = true;
        // One row more than the months, for the total. With 3 months the height is 4 * 300 + 375 =
        // 1575; the total's row starts at 375 + 3 * 300 = 1275 and ends at 1515, inside it.
        footer.Height = twips((n + 1) * kRowStep + kFirstRow);
        frame.Visible = true;
        frame.Height = footer.Height - 100;
    } else if (n == 1) {
        frame.Visible = true;
    }
}

vb::Currency writeList(rptReporte& rpt, rptReporte::EstadoPrivado& e)
{
    report::Section& footer = section(rpt, "GroupFooter1");
    // Clears a list left by an earlier call, which would otherwise print under the new one.
    removeFields(footer);
    report::Control& frame = control(rpt, "GroupFooter1", "SHSaldoVencer");
    if (!e.RsVencimientos) {
        frame.Visible = false;
        return {};
    }
    report::Control& heading = addField(footer, 75, 345, 2400, QStringLiteral("Detalle Saldo a Vencer:"));
    heading.Font.Bold = true;
    vb::Currency total;
    long long k = 0;
    for (const auto& [month, importe] : *e.RsVencimientos) {
        addRow(footer, twips(kFirstRow + kRowStep * k), monthLabel(month), importe, false);
        total = addMoney(total, importe);
        ++k;
    }
    // k now equals the number of months, which puts the total one step below the last of them.
    addRow(footer, twips(kFirstRow + kRowStep * k), QStringLiteral("Saldo a Vencer"), total, true);
    return total;
}

void removeList(rptReporte& rpt)
{
    // The heading goes as well, since it was added through addField like the rows.
    removeFields(section(rpt, "GroupFooter1"));
}

}  // namespace reports::monthlist
