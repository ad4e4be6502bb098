/*
 * Gives the layout families short access to a report's controls and money. Each text or amount
 * helper goes through control(), which goes through section(), so a wrong name fails in one place.
 * Amounts are written as formatted text, and sums work on the scaled integer of the currency type.
 */
#include "reports/LayoutFields.h"

#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "reports/Importes.h"

namespace reports {

report::Section& section(rptReporte& rpt, const char* name)
{
    return rpt.Sections(QString::fromLatin1(name));
}

report::Control& control(rptReporte& rpt, const char* sectionName, const char* name)
{
    return section(rpt, sectionName).Controls(QString::fromLatin1(name));
}

QString fieldText(rptReporte& rpt, const char* sectionName, const char* name)
{
    return control(rpt, sectionName, name).Value();
}

void setField(rptReporte& rpt, const char* sectionName, const char* name, const QString& text)
{
    control(rpt, sectionName, name).SetValue(text);
}

void setAmount(rptReporte& rpt, const char* sectionName, const char* name, vb::Currency amount)
{
    setField(rpt, sectionName, name, formatAmount(vb::Variant(amount)));
}

void setAmount(rptReporte& rpt, const char* sectionName, const char* name, double amount)
{
    setField(rpt, sectionName, name, formatAmount(vb::Variant(amount)));
}

vb::Currency addMoney(vb::Currency a, vb::Currency b)
{
    // Adding the scaled integers keeps the sum exact, with no rounding: 1.25 is held as 12500 and
    // 0.10 as 1000, giving 13500, or 1.35. The builtin reports overflow instead of wrapping.
    std::int64_t s = 0;
    if (__builtin_add_overflow(a.scaled, b.scaled, &s))
        vb::RaiseRuntime(vb::ErrNumber::Overflow);
    return vb::Currency::fromScaled(s);
}

vb::Currency subtractMoney(vb::Currency a, vb::Currency b)
{
    std::int64_t s = 0;
    if (__builtin_sub_overflow(a.scaled, b.scaled, &s))
        vb::RaiseRuntime(vb::ErrNumber::Overflow);
    return vb::Currency::fromScaled(s);
}

vb::Currency moneyColumn(ado::Recordset& rs, const char* column)
{
    // Null is tested before the conversion so that the error can name the column.
    const vb::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    if (v.isNull())
        vb::Raise(vb::ErrNumber::InvalidUseOfNull, QString(),
                  QStringLiteral("La columna \"%1\" no tiene valor").arg(QLatin1String(column)));
    return vb::CCur(v);
}

void requireRsDatos(rptReporte& rpt, int codigo)
{
    // The test for an unset recordset comes first, since State is read through it; a recordset
    // that is set but not open is refused too.
    if (rpt.rsDatos.isNothing() || rpt.rsDatos.State() != ado::adStateOpen)
        vb::Raise(
            vb::ErrNumber::ObjectNotSet, QStringLiteral("rptReporte"),
            QStringLiteral("El diseño %1 necesita los datos de rsDatos, que no se asignaron").arg(codigo));
}

}  // namespace reports
