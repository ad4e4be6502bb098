// The start-up checks of module basGeneral: regional settings and the databases' existence.

#include "foundation/basGeneral.h"

#include "foundation/basConexiones.h"
#include "platform/forms/Forms.h"
#include "platform/os/Regional.h"
#include "platform/vb/ErrObject.h"

#include <QStringList>

namespace basGeneral {

namespace {

const QString CR = QStringLiteral("\r");

// One regional item to check: the value it must have and the label that opens its line in the
// report of changes.
struct ItemRegional {
    os::LocaleItem item;
    QString requerido;
    QString lineaCambio;
    // True for the date pattern only; the separators are compared exactly.
    bool sinCaso;
};

}  // namespace

// Takes the items in list order, writes only those that differ and stops at the first one that
// cannot be read or written. Nothing is rolled back: if the thousands separator fails, a short
// date and a decimal symbol already written keep their new values.
int SetConfigReg(const QString& strFechaCorta, const QString& strDecimal, const QString& strMiles,
                 const QString& strMonedaDecimal, const QString& strMonedaMiles)
{
    try {
        const QList<ItemRegional> items = {
            {os::LocaleItem::ShortDate, strFechaCorta, QStringLiteral("Formato de Fecha Corta: "), true},
            {os::LocaleItem::Decimal, strDecimal, QStringLiteral("Número Símbolo Decimal: "), false},
            {os::LocaleItem::Thousand, strMiles, QStringLiteral("Número Símbolo de separación de Miles: "),
             false},
            {os::LocaleItem::MonDecimal, strMonedaDecimal, QStringLiteral("Moneda Símbolo Decimal: "), false},
            {os::LocaleItem::MonThousand, strMonedaMiles,
             QStringLiteral("Moneda Símbolo de separación de Miles: "), false},
        };
        // Holds a line only for an item that was really written, keyed by item so that the report
        // can use an order other than that of the checks.
        QMap<os::LocaleItem, QString> cambios;
        bool fallo = false;
        for (const auto& it : items) {
            QString valor;
            if (!os::GetLocaleInfo(it.item, &valor)) {
                fallo = true;
                break;
            }
            // With "dd/mm/yyyy" required, a current "dd/MM/yyyy" counts as equal and is neither
            // written nor reported.
            const bool igual = it.sinCaso ? valor.compare(it.requerido, Qt::CaseInsensitive) == 0
                                          : valor == it.requerido;
            if (igual)
                continue;
            if (!os::SetLocaleInfo(it.item, it.requerido)) {
                fallo = true;
                break;
            }
            cambios.insert(it.item, it.lineaCambio + it.requerido + CR);
        }

        // This box lists all five required values, for the user to set by hand; changes made
        // before the failure are not mentioned.
        if (fallo) {
            forms::MsgBox(
                QStringLiteral(
                    "La configuración regional de su sistema No corresponde con la requerida para ") +
                    QStringLiteral("ejecutar ") + forms::AppTitle() + QStringLiteral(".") + CR +
                    QStringLiteral(" Deberá modificarla a la siguiente: ") + CR + CR +
                    QStringLiteral("  Número ") + CR + QStringLiteral("      Símbolo Decimal: ") +
                    strDecimal + CR + QStringLiteral("      Símbolo de separación de miles: ") + strMiles +
                    CR + CR + QStringLiteral("  Moneda") + CR + QStringLiteral("        Símbolo Decimal: ") +
                    strMonedaDecimal + CR + QStringLiteral("        Símbolo de separación de miles: ") +
                    strMonedaMiles + CR + CR + QStringLiteral("  Fecha") + CR +
                    QStringLiteral("        Formato de Fecha Corta:") + strFechaCorta,
                forms::MsgBoxStyle::Information);
            return -1;
        }
        // When every item already matched, no box appears and the result is still 1.
        if (!cambios.isEmpty()) {
            // The report lists the changes in this order, the short date last.
            QString texto =
                QStringLiteral(
                    "La Configuración Regional de su sistema NO correspondía con la requerida para ") +
                QStringLiteral("ejecutar las Aplicaciones correspondientes.") + CR +
                QStringLiteral("Fueron realizados los siguientes cambios: ") + CR;
            // value() gives an empty string for an item without an entry, so unchanged items add
            // no line. If only the short date and the thousands separator were written, the text
            // gets two lines, the separator first.
            for (auto item : {os::LocaleItem::Decimal, os::LocaleItem::Thousand, os::LocaleItem::MonDecimal,
                              os::LocaleItem::MonThousand, os::LocaleItem::ShortDate})
                texto += cambios.value(item);
            forms::MsgBox(texto, forms::MsgBoxStyle::Information);
        }
        return 1;
    }
    VB_RERAISE(QStringLiteral("basGeneral.SetConfigReg"))
}

bool FB_BuscarBasesDatos(const QString& strBaseDatos)
{
    try {
        // Runs on Master, whose sysDataBases lists the server's databases. upper() on both sides
        // lets "Ventas" find "VENTAS" even under a case-sensitive collation, and the bound
        // parameter needs no quote escaping.
        ado::Recordset rs =
            basConexiones::GetRs(QStringLiteral("Select Name from sysDataBases where upper(Name) = upper(?)"),
                                 false, QStringLiteral("Master"), {vb::Variant(strBaseDatos)});
        // A recordset at its end right after opening has no rows, so no database has that name.
        return !rs.EOF();
    }
    VB_RERAISE(QStringLiteral("basGeneral.FB_BuscarBasesDatos"))
}

}  // namespace basGeneral
