/*
 * Reads, writes and logically deletes single records, and finds a table's rows one query at a
 * time. Field values pass through conversions chosen by column type and by the caller's
 * FieldRules. The navigator holds no cursor: the caller hands in its current row, and a SELECT TOP
 * 1 built from that row's order value and key fetches the neighbour. This works because the rows
 * have one fixed order, the order column and then the key. Values go as parameters, and names pass
 * through sqlName.
 */
#include "maintenance/TableRecord.h"

#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "platform/ado/Dialect.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

namespace maintenance {

namespace {

bool noCurrentRow(ado::Recordset& rs)
{
    // The state is tested first because ADO raises an error when a closed recordset is asked for
    // BOF or EOF.
    return rs.State() != ado::adStateOpen || rs.BOF() || rs.EOF();
}

bool isNombre(const QString& strCampo)
{
    return vb::UCase(strCampo) == QLatin1String("NOMBRE");
}

// Null does not count as empty here, so with emptyKeepsValue a Null is still written while ""
// leaves the field alone.
bool isEmptyValue(const vb::Variant& v)
{
    return v.isEmpty() || (v.isString() && v.toString().isEmpty());
}

bool isVariableText(int intTipo)
{
    return intTipo == ado::adVarChar || intTipo == ado::adVarWChar;
}

void writeOnce(ado::Field& f, const QString& strCampo, const vb::Variant& value, const FieldRules& rules)
{
    // The name column is settled before its type is looked at: it is trimmed and put in upper case
    // whatever trimText says.
    if (isNombre(strCampo)) {
        f.setValue(vb::UCase(vb::Trim(value)));
        return;
    }
    const int tipo = f.Type();
    if (isNumericColumn(tipo)) {
        if (value.isNull()) {
            if (rules.nullNumberFails)
                vb::RaiseRuntime(vb::ErrNumber::InvalidUseOfNull);
            f.setValue(value);
            return;
        }
        if (rules.skipServerAssigned && f.IsAutoIncrement())
            return;
        // The number goes on as its own digits: the field converts it to its type exactly,
        // so 64-bit values and money lose nothing on the way.
        const std::string number = vb::detail::LeadingNumberText(vb::CStr(value));
        f.setValue(vb::Variant(QString::fromStdString(number)));
        return;
    }
    if (isTextColumn(tipo)) {
        // Null reaches a text column as an empty text, unlike a numeric column, which takes the
        // Null or raises.
        QString s = value.isNull() ? QString() : vb::CStr(value);
        if (rules.trimText)
            s = vb::Trim(s);
        f.setValue(vb::Variant(s));
        return;
    }
    f.setValue(value);
}

}  // namespace

// With isTextColumn this decides how writeOnce converts. A type in neither list, such as a date or
// a boolean, receives the value unchanged.
bool isNumericColumn(int intTipo)
{
    switch (intTipo) {
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adCurrency:
    case ado::adDecimal:
    case ado::adTinyInt:
    case ado::adUnsignedTinyInt:
    case ado::adUnsignedSmallInt:
    case ado::adBigInt:
    case ado::adNumeric: return true;
    default: return false;
    }
}

bool isTextColumn(int intTipo)
{
    switch (intTipo) {
    case ado::adVariant:
    case ado::adChar:
    case ado::adWChar:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar:
    case ado::adLongVarWChar: return true;
    default: return false;
    }
}

vb::Variant readField(ado::Recordset& rs, const QString& strCampo, const FieldRules& rules)
{
    if (rules.quietWithoutRow && noCurrentRow(rs))
        return vb::Variant::Null();
    const vb::Variant v = rs.Fields(strCampo).Value();
    return isNombre(strCampo) ? vb::UCase(v) : v;
}

void writeField(ado::Recordset& rs, const QString& strCampo, const vb::Variant& value,
                const FieldRules& rules)
{
    if (rules.quietWithoutRow && noCurrentRow(rs))
        return;
    if (rules.emptyKeepsValue && isEmptyValue(value))
        return;
    ado::Field& f = rs.Fields(strCampo);
    try {
        writeOnce(f, strCampo, value, rules);
    } catch (const vb::ErrObject& e) {
        // Only the length explains a failure worth one more try; a second failure travels.
        if (e.Number != ado::ErrNumber::MultipleStep || !isVariableText(f.Type()) || value.isNull())
            throw;
        // Twelve characters for a column of ten are cut to the first ten. The cut text goes
        // through writeOnce again, so the name column still ends up in upper case.
        writeOnce(f, strCampo, vb::Variant(vb::Left(vb::CStr(value), int(f.DefinedSize()))), rules);
    }
}

// Passes without a check when no key is named, when the recordset lacks that column, or when the
// server assigns the key.
void RequireTypedKey(ado::Recordset& rs, const QString& strClave)
{
    if (strClave.isEmpty())
        return;
    const int i = rs.Fields().indexOf(strClave);
    if (i < 0)
        return;
    ado::Field& f = rs.Fields(i);
    if (f.IsAutoIncrement())
        return;
    const vb::Variant v = f.Value();
    // Null is tested before CStr, which raises on it. A key of blanks counts as missing; a key of
    // 0 passes.
    if (v.isNull() || v.isEmpty() || vb::Trim(vb::CStr(v)).isEmpty())
        throw vb::ErrObject(vb::ErrNumber::Validation, f.Name(),
                            basError::Mensajes(7) + QLatin1Char(' ') + f.Name());
}

void BorrarLogico(ado::Recordset& rs, const QString& strBaseDatos)
{
    // These record how far the delete got, so the handler undoes only what was done: if the mark
    // was never set, the field is left alone.
    bool blnMarcado = false;
    bool blnSinCambios = false;
    vb::Variant vntAnterior;
    try {
        // Declared inside the try, so an exception destroys it, and with it the open transaction,
        // before the handler runs.
        TransactionScope transaccion(strBaseDatos);
        rs.setActiveConnection(basConexiones::Conexion);
        ado::Field& f = rs.Fields(QStringLiteral("borrado"));
        // Read before the mark is set, because writing the field changes the row's status.
        blnSinCambios = rs.Status() == ado::adRecUnmodified;
        vntAnterior = f.Value();
        f.setValue(vb::Variant(1));
        blnMarcado = true;
        // Nor is a row deleted that another console changed or deleted since it was read.
        rs.setUpdateCriteria(ado::adCriteriaAllCols);
        // Sends every pending row of the recordset, not only the marked one.
        rs.UpdateBatch(ado::adAffectAll);
        transaccion.Commit();
        rs.setActiveConnection(nullptr);
    } catch (...) {
        // Rolled back by now, which leaves the row pending again: a delete that did not
        // happen must neither show nor go out with a later batch.
        if (blnMarcado) {
            // A row without earlier edits goes back whole to its unmodified state. One with edits
            // pending would lose them that way, so only the old value of borrado is put back.
            if (blnSinCambios)
                rs.CancelBatch(ado::adAffectCurrent);
            else
                rs.Fields(QStringLiteral("borrado")).setValue(vntAnterior);
        }
        if (rs.State() == ado::adStateOpen)
            rs.setActiveConnection(nullptr);
        throw;
    }
}

// Names cannot travel as parameters, so one that is not a plain identifier, such as a name with a
// space, is quoted.
QString sqlName(const QString& name)
{
    return ado::isPlainIdentifier(name) ? name : ado::quoteIdentifier(name);
}

// ---- navigation --------------------------------------------------------------------------

TableNavigator::TableNavigator(const QString& strTabla, const QString& strClave, const QString& strBaseDatos)
    : tabla_(strTabla), clave_(strClave), base_(strBaseDatos)
{
}

bool TableNavigator::isKey(const QString& strOrden) const
{
    return strOrden.compare(clave_, Qt::CaseInsensitive) == 0;
}

// The key breaks ties, since rows with equal order values would otherwise have no fixed order and
// a step could skip or repeat one. Both columns take the same direction ("Nombre DESC, Id DESC"),
// which makes one order the exact reverse of the other. When the key is itself the order it is
// named once.
QString TableNavigator::orderBy(const QString& strOrden, bool descending) const
{
    const QString dir = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString s = sqlName(strOrden) + dir;
    if (!isKey(strOrden))
        s += QStringLiteral(", ") + sqlName(clave_) + dir;
    return s;
}

ado::Recordset TableNavigator::select(const QString& where, const QString& order,
                                      const QList<vb::Variant>& params) const
{
    QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + sqlName(tabla_);
    // The condition stands alone after WHERE, so the ORs that step() builds need no outer
    // parentheses; a second condition added here would make them necessary.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order;
    return basConexiones::GetRs(sql, true, base_, params);
}

ado::Recordset TableNavigator::first(const QString& strOrden) const
{
    return select(QString(), orderBy(strOrden, false), {});
}

ado::Recordset TableNavigator::last(const QString& strOrden) const
{
    return select(QString(), orderBy(strOrden, true), {});
}

ado::Recordset TableNavigator::next(const QString& strOrden, ado::Recordset& actual) const
{
    return step(strOrden, actual, true);
}

ado::Recordset TableNavigator::previous(const QString& strOrden, ado::Recordset& actual) const
{
    return step(strOrden, actual, false);
}

ado::Recordset TableNavigator::step(const QString& strOrden, ado::Recordset& actual, bool forward) const
{
    // Without a current row there is nothing to step from, and the caller gets its own recordset
    // back.
    if (noCurrentRow(actual))
        return actual;
    // A saved row is placed by what the table holds, not by an edit not yet sent.
    const bool saved = !(actual.Status() & ado::adRecNew);
    ado::Field& fo = actual.Fields(strOrden);
    const vb::Variant v = saved ? fo.OriginalValue() : fo.Value();
    // k stays Null when the order column is the key itself, which needs no tie-break. A new row
    // without a key yet has none either, and tie is then false.
    const vb::Variant k = isKey(strOrden) ? vb::Variant::Null()
                                          : (saved ? actual.Fields(clave_).OriginalValue()
                                                   : actual.Fields(clave_).Value());
    const QString o = sqlName(strOrden);
    const QString key = sqlName(clave_);
    const bool tie = !k.isNull() && !k.isEmpty();
    QString where;
    QList<vb::Variant> params;
    // Order (o, key), rows without an order value first: the next row is the first one above
    // the current pair, the previous one the last one below it.
    if (v.isNull() || v.isEmpty()) {
        // From a row without an order value, forward leads to the rows without one and with a
        // higher key, then to all rows that have a value. Backward stays among the rows without
        // one; with no key to compare, the condition stays empty and no query runs.
        if (forward) {
            where = o + QStringLiteral(" IS NOT NULL");
            if (tie) {
                where = QStringLiteral("(") + o + QStringLiteral(" IS NULL AND ") + key +
                        QStringLiteral(" > ?) OR ") + where;
                params << k;
            }
        } else if (tie) {
            where = o + QStringLiteral(" IS NULL AND ") + key + QStringLiteral(" < ?");
            params << k;
        }
    } else {
        const QString cmp = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
        where = o + cmp;
        // The values follow the marks from left to right. Forward from ANA with key 5 the
        // condition is "Nombre > ? OR (Nombre = ? AND Id > ?)" with ANA, ANA, 5, so ANA with key 7
        // comes before BEA with key 1.
        params << v;
        if (tie) {
            where += QStringLiteral(" OR (") + o + QStringLiteral(" = ? AND ") + key + cmp +
                     QStringLiteral(")");
            params << v << k;
        }
        // A comparison with "<" never matches NULL, so the rows without a value, which stand
        // before all others, must be asked for by name.
        if (!forward)
            where += QStringLiteral(" OR ") + o + QStringLiteral(" IS NULL");
    }
    if (!where.isEmpty()) {
        // Backward reads in descending order, so TOP 1 is the nearest row below; ascending would
        // give the first row of the table.
        ado::Recordset rs = select(where, orderBy(strOrden, !forward), params);
        if (!rs.EOF())
            return rs;
    }
    // At either end a saved row stays where it is. A new row has no place in the table yet, so it
    // gives way to the last row going forward or the first going back.
    if (saved)
        return actual;
    return forward ? last(strOrden) : first(strOrden);
}

ado::Recordset TableNavigator::move(const QString& strOrden, const vb::Variant& valor, ado::Recordset& actual,
                                    WhenMissing missing) const
{
    vb::Variant v = valor;
    // The current recordset serves only to learn the column's type; if it is closed or lacks the
    // column, the value is searched as given.
    if (!v.isNull() && !v.isEmpty() && actual.State() == ado::adStateOpen) {
        const int i = actual.Fields().indexOf(strOrden);
        if (i >= 0 && isVariableText(actual.Fields(i).Type()))
            v = vb::Variant(vb::RTrim(vb::CStr(v)));
    }
    // "= ?" never matches a Null, so a missing value is searched with IS NULL. Among several
    // matches the one with the lowest key comes back.
    ado::Recordset rs =
        v.isNull() || v.isEmpty()
            ? select(sqlName(strOrden) + QStringLiteral(" IS NULL"), orderBy(strOrden, false), {})
            : select(sqlName(strOrden) + QStringLiteral(" = ?"), orderBy(strOrden, false), {v});
    // Unless the caller asked for the first row instead, a miss returns a recordset at EOF, which
    // the caller must test for.
    if (rs.EOF() && missing == WhenMissing::FirstRow)
        return first(strOrden);
    return rs;
}

ado::Recordset TableNavigator::rowsWhere(const QString& strCampo, const vb::Variant& valor) const
{
    // All matching rows come back, in no set order; a Null value matches none.
    return basConexiones::GetRs(QStringLiteral("SELECT * FROM ") + sqlName(tabla_) +
                                    QStringLiteral(" WHERE ") + sqlName(strCampo) + QStringLiteral(" = ?"),
                                true, base_, {valor});
}

QString TableNavigator::columnName(int index, bool editable) const
{
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT TOP 1 * FROM ") + sqlName(tabla_),
                                             editable, base_);
    // The name comes from the result's columns, so an empty table answers too.
    return rs.Fields(index).Name();
}

bool TableNavigator::isEmpty() const
{
    // No condition on borrado is set, so rows marked by BorrarLogico still count as rows.
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT TOP 1 * FROM ") + sqlName(tabla_), true,
                                             base_);
    return rs.EOF();
}

QString TableNavigator::requireColumn(const QString& strCampo) const
{
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT TOP 1 * FROM ") + sqlName(tabla_), false,
                                             base_);
    const int i = rs.Fields().indexOf(strCampo);
    if (i < 0)
        throw vb::ErrObject(
            vb::ErrNumber::InvalidArgument, tabla_,
            QStringLiteral("La columna \"%1\" no existe en la tabla %2").arg(strCampo, tabla_));
    // Returns the name as the table spells it and not the caller's text, so what is used
    // afterwards is the name of an existing column.
    return rs.Fields(i).Name();
}

}  // namespace maintenance
