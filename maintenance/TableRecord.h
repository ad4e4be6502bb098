#pragma once

// What the table data objects share: how a value is written into a field of the working
// record, and how the working record steps through its table in the order of a column.

#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>

namespace maintenance {

// Column kinds by ADO type code, as the data objects tell them apart.
bool isNumericColumn(int intTipo);  // 2-6, 14, 16-18, 20, 131
bool isTextColumn(int intTipo);     // 12, 129, 130, 200-203

// How one data object writes a field. The defaults are the generic table object's.
struct FieldRules {
    // An empty text or an Empty value writes nothing: clearing a box keeps the stored value.
    bool emptyKeepsValue = true;
    // Without a current row a write does nothing and a read gives Null (else the
    // recordset's own error).
    bool quietWithoutRow = false;
    // Numeric columns the server assigns (identity) are never written.
    bool skipServerAssigned = true;
    // A Null into a numeric column raises 94 (else it stores Null).
    bool nullNumberFails = false;
    // Text columns are written trimmed.
    bool trimText = false;
};

// The named column of rs's current row; a column named "NOMBRE" in any case reads
// upper-cased (Null stays Null).
vb::Variant readField(ado::Recordset& rs, const QString& strCampo, const FieldRules& rules);

// Writes a value into the named column of rs's current row, the way the rules say:
// "NOMBRE" trimmed and upper-cased; numbers as the leading number of the value's text,
// converted exactly to the column's type; text as text, Null as ""; other types unchanged.
// A text too long for a varchar or nvarchar column is cut to its size and written again
// once; any other failure travels on unchanged.
void writeField(ado::Recordset& rs, const QString& strCampo, const vb::Variant& value,
                const FieldRules& rules);

// The save's rule for the key of rs's current row: a key the user types (the column strClave,
// unless the server assigns it) that is Null or blank is refused before it reaches the
// server, with validation error 1 naming the column as source and catalogue text 7, as a
// missing name is. A recordset without that column is left to the server.
void RequireTypedKey(ado::Recordset& rs, const QString& strClave);

// The logical delete of rs's current row: Borrado = 1 and the recordset's pending changes
// sent in a transaction of its own on the database ("" main). On any failure it is rolled
// back, the mark is taken off again (other pending changes stay) and the error travels on
// unchanged. A row changed (in any column), marked deleted or removed since it was read is
// refused by the data layer.
void BorrarLogico(ado::Recordset& rs, const QString& strBaseDatos = QString());

// A table name or column name as it goes into a statement: a plain identifier as it is,
// anything else quoted, so no name can change what a statement does.
QString sqlName(const QString& name);

// Steps one table in the order of a column. Rows that share an order value are told apart
// by the key, so each row is reached exactly once; rows without an order value come first.
// Every step is one statement asking for one row, with values as parameters. Results are
// editable recordsets detached from their connection, on the given database ("" main).
class TableNavigator {
public:
    TableNavigator() = default;
    TableNavigator(const QString& strTabla, const QString& strClave, const QString& strBaseDatos = QString());

    QString tabla() const { return tabla_; }
    QString clave() const { return clave_; }

    // The first or last row in the order (an empty recordset for an empty table).
    ado::Recordset first(const QString& strOrden) const;
    ado::Recordset last(const QString& strOrden) const;
    // The row after / before the current row of `actual`. Without a current row nothing is
    // read and `actual` comes back. At the end of the order a saved row stays (`actual`
    // comes back); a row never saved gives way to the nearest end row.
    ado::Recordset next(const QString& strOrden, ado::Recordset& actual) const;
    ado::Recordset previous(const QString& strOrden, ado::Recordset& actual) const;

    enum class WhenMissing { Empty, FirstRow };
    // The first row whose order column equals the value (trailing blanks dropped for a
    // varchar or nvarchar column of `actual`; Null finds the rows without a value).
    ado::Recordset move(const QString& strOrden, const vb::Variant& valor, ado::Recordset& actual,
                        WhenMissing missing) const;

    // Every row whose column equals the value.
    ado::Recordset rowsWhere(const QString& strCampo, const vb::Variant& valor) const;

    // The name of the table's column at a position (0 first), read from a one-row select;
    // works on an empty table.
    QString columnName(int index, bool editable) const;
    // True when the table has no rows.
    bool isEmpty() const;
    // The column's name as the table spells it; a name the table lacks raises error 5 naming
    // both, for objects that check a caller's column before it reaches a statement.
    QString requireColumn(const QString& strCampo) const;

private:
    ado::Recordset step(const QString& strOrden, ado::Recordset& actual, bool forward) const;
    ado::Recordset select(const QString& where, const QString& orderBy,
                          const QList<vb::Variant>& params) const;
    QString orderBy(const QString& strOrden, bool descending) const;
    bool isKey(const QString& strOrden) const;

    QString tabla_;
    QString clave_;
    QString base_;
};

}  // namespace maintenance
