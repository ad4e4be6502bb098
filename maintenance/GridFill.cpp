#include "maintenance/GridFill.h"

#include "platform/grid/FlexGrid.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Runtime.h"

#include <algorithm>
#include <cstdlib>

namespace gridfill {

bool InCommaList(const QString& list, const QString& name)
{
    const QString haystack = QStringLiteral(",") + vb::LCase(list) + QStringLiteral(",");
    return haystack.contains(QStringLiteral(",") + vb::LCase(name) + QStringLiteral(","));
}

CellKind KindOf(ado::Field& field, const QStringList& moneyWords)
{
    if (field.Type() == ado::adBoolean)
        return CellKind::Boolean;
    if (field.Type() == ado::adCurrency)
        return CellKind::Money;
    const QString name = vb::LCase(field.Name());
    for (const QString& word : moneyWords)
        if (name.contains(word))
            return CellKind::Money;
    return CellKind::Plain;
}

namespace {

const QString kFormatoDinero = QStringLiteral("##,###,##0.00");

bool wholeNumber(const vb::Variant& value)
{
    switch (value.type()) {
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::LongLong:
    case vb::VarType::Byte: return true;
    default: return false;
    }
}

unsigned long long magnitude(long long v)
{
    return v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

// "##,###,##0.00" of a Currency or a whole number written by hand, as the runtime's Format
// writes it: reading the pattern again for every cell would cost more than the load.
// Anything else, and a value that rounds to zero, goes to the runtime.
QStringView moneyText(const vb::Variant& value, CellScratch& scratch)
{
    long long scaled = 0;
    if (value.type() == vb::VarType::Currency) {
        scaled = value.toCurrency().scaled;
    } else if (wholeNumber(value) && std::llabs(value.toLongLong()) < 900000000000000LL) {
        scaled = value.toLongLong() * 10000;
    } else {
        scratch.text = vb::Format(value, kFormatoDinero);
        return scratch.text;
    }
    const unsigned long long cents = (magnitude(scaled) + 50) / 100;
    if (cents == 0) {
        scratch.text = vb::Format(value, kFormatoDinero);
        return scratch.text;
    }
    scratch.clear();
    scratch.put(char16_t(u'0' + cents % 10));
    scratch.put(char16_t(u'0' + cents / 10 % 10));
    scratch.put(u'.');
    scratch.number(cents / 100, true);
    if (scaled < 0)
        scratch.put(u'-');
    return scratch.view();
}

}  // namespace

void CellScratch::number(unsigned long long v, bool grouped)
{
    if (!grouped) {
        // Two digits a step: whole numbers are most of a grid's cells.
        static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324"
                                        "25262728293031323334353637383940414243444546474849"
                                        "50515253545556575859606162636465666768697071727374"
                                        "75767778798081828384858687888990919293949596979899";
        while (v >= 100) {
            const unsigned p = unsigned(v % 100) * 2;
            v /= 100;
            put(char16_t(pairs[p + 1]));
            put(char16_t(pairs[p]));
        }
        if (v >= 10) {
            put(char16_t(pairs[v * 2 + 1]));
            put(char16_t(pairs[v * 2]));
        } else {
            put(char16_t(u'0' + v));
        }
        return;
    }
    int group = 0;
    do {
        if (group == 3) {
            put(u',');
            group = 0;
        }
        put(char16_t(u'0' + v % 10));
        v /= 10;
        ++group;
    } while (v != 0);
}

QStringView CellText(const vb::Variant& value, CellKind kind, const QString& nullText, CellScratch& scratch)
{
    static const QString yes = QStringLiteral("-1"), no = QStringLiteral("0");
    if (kind == CellKind::Boolean)
        return !value.isNull() && !value.isEmpty() && vb::CBool(value) ? yes : no;
    if (value.isNull())
        return nullText;
    if (kind == CellKind::Money)
        return moneyText(value, scratch);
    if (wholeNumber(value)) {
        const long long v = value.toLongLong();
        scratch.clear();
        scratch.number(magnitude(v), false);
        if (v < 0)
            scratch.put(u'-');
        return scratch.view();
    }
    if (value.isDate()) {
        char16_t date[24];
        const int n = vb::detail::FormatDateGeneral(value.toOADate(), date);
        if (n >= 0) {
            std::copy_n(date, n, scratch.digits);
            scratch.start = 0;
            return QStringView(scratch.digits, n);
        }
    }
    scratch.text = value.toString();
    return scratch.text;
}

QString CellText(const vb::Variant& value, CellKind kind, const QString& nullText)
{
    CellScratch scratch;
    return CellText(value, kind, nullText, scratch).toString();
}

void Rebuild(grid::FlexGrid* grid, int cols, const std::function<void()>& fill)
{
    if (!grid)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    grid->SetBackColorSel(0xFFFF00);
    grid->SetForeColorSel(0);
    grid->setVisible(false);
    try {
        grid->SetRows(1);
        grid->SetRow(0);
        grid->SetCols(cols);
        fill();
    } catch (...) {
        // A failed fill still leaves the grid on view.
        grid->setVisible(true);
        throw;
    }
    grid->setVisible(true);
}

void AddRecordRows(grid::FlexGrid* grid, ado::Recordset& rs, const std::vector<Column>& columns,
                   const QString& nullText, int firstCol)
{
    const size_t n = columns.size();
    std::vector<ado::Field*> fields;
    fields.reserve(n);
    for (const Column& c : columns)
        fields.push_back(&rs.Fields(c.field));
    // Numbers and dates are written as text when first read, so a large fill pays for
    // the cells on view. Texts are copied now, so the grid holds no string of the
    // recordset; Booleans and Nulls are written now too: a Boolean that is none must fail
    // the fill, not a later paint.
    for (size_t i = 0; i < n; ++i) {
        const CellKind kind = columns[i].kind;
        grid->SetColTextOf(firstCol + int(i), [kind](const vb::Variant& v) { return CellText(v, kind); });
    }
    std::vector<vb::Variant> values(n);
    std::vector<CellScratch> scratch(n);
    std::vector<grid::GridCell> cells;
    cells.reserve(firstCol + n);
    // One row of cells per record, never a joined line: a value's tabs and line breaks
    // stay in its cell.
    rs.MoveFirst();
    while (!rs.EOF()) {
        cells.assign(firstCol, grid::GridCell(QStringView()));
        for (size_t i = 0; i < n; ++i) {
            values[i] = fields[i]->Value();
            if (columns[i].kind == CellKind::Boolean || values[i].isNull() || values[i].isString())
                cells.emplace_back(CellText(values[i], columns[i].kind, nullText, scratch[i]));
            else
                cells.emplace_back(values[i]);
        }
        grid->AddItem(cells);
        rs.MoveNext();
    }
}

}  // namespace gridfill
