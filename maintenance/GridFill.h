#pragma once

// What the two grid fillers (basFunciones and basUsuarios) share: the comma-list test,
// the text of a cell by the kind of its column, and the walk that adds one grid row per
// record, cell by cell.

#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace grid {
class FlexGrid;
}

namespace gridfill {

enum class CellKind { Plain, Money, Boolean };

struct Column {
    int field;  // ordinal in the recordset
    CellKind kind;
};

// True when "," + list + "," holds "," + name + ",", both in lower case.
bool InCommaList(const QString& list, const QString& name);
// Money: of type adCurrency, or a name holding one of the words (any case).
// Boolean: of type adBoolean. Anything else plain.
CellKind KindOf(ado::Field& field, const QStringList& moneyWords);
// Room for the text of one cell, reused from cell to cell: digits written from the right
// end of a buffer, or a text.
struct CellScratch {
    char16_t digits[48];
    int start = 48;
    QString text;

    void clear() { start = 48; }
    void put(char16_t c) { digits[--start] = c; }
    void number(unsigned long long v, bool grouped);
    QStringView view() const { return QStringView(digits + start, 48 - start); }
};

// Money "##,###,##0.00"; Boolean "-1" for true, "0" for false or Null; else the value as
// text. A Null money or plain value gives nullText. The view lasts until the scratch is
// used again.
QStringView CellText(const vb::Variant& value, CellKind kind, const QString& nullText, CellScratch& scratch);
QString CellText(const vb::Variant& value, CellKind kind, const QString& nullText = QString());
// The frame of both fills: selection colours &HFFFF00 behind black text, the grid hidden
// and cut to its header row with row 0 current and `cols` columns, then `fill`, then the
// grid shown again, also when `fill` fails.
void Rebuild(grid::FlexGrid* grid, int cols, const std::function<void()>& fill);
// From the first record to the last, one row of these columns each, from grid column
// firstCol on (the columns before it stay empty); the recordset ends after its last record.
void AddRecordRows(grid::FlexGrid* grid, ado::Recordset& rs, const std::vector<Column>& columns,
                   const QString& nullText = QString(), int firstCol = 0);

}  // namespace gridfill
