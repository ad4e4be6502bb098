/*
 * Stores the grid's cells and settings in grid coordinates and offers them to Qt shifted by one
 * row and by the fixed columns, so grid cell (3, 2) with one fixed column is model index (2, 1).
 * Each change updates the storage, then either signals Qt at once when live or marks itself
 * pending for one reset in Publish(). Qt is given the shown counts, which move only between a
 * begin and an end call, so the view never sees a size it was not told of. Cell texts, row
 * settings and column settings are parallel and must be resized and reordered together.
 */
#include "platform/grid/FlexGridModel.h"

#include "platform/grid/FlexGridTypes.h"
#include "platform/vb/Runtime.h"

#include <QFont>

#include <algorithm>
#include <numeric>
#include <optional>

namespace grid {

namespace {

// A cell that reads as a number: digits with an optional sign, "," grouping and one ".".
std::optional<double> asNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QChar c0 = t.at(0);
    if (!(c0.isDigit() || c0 == u'-' || c0 == u'+' || c0 == u'.'))
        return std::nullopt;
    for (const QChar c : t)
        if (!(c.isDigit() || c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'e' || c == u'E'))
            return std::nullopt;
    bool ok = false;
    // Every comma is dropped wherever it stands, so "1,234.5" gives 1234.5. A lone "-" passes the
    // screening above but fails here and stays text.
    const double v = QString(t).remove(u',').toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Turns a date text into its serial day number, so that dates compare as plain doubles. Empty
// text, text that is no date and a conversion error all give nullopt, and the cell then sorts as
// text.
std::optional<double> asDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        const vb::Variant v(text);
        if (!vb::IsDate(v))
            return std::nullopt;
        const QDateTime d = vb::CDate(v);
        return d.isValid() ? std::optional<double>(vb::Variant(d).toOADate()) : std::nullopt;
    } catch (const vb::ErrObject&) {
        return std::nullopt;
    }
}

// Sort key of one cell: numbers (or dates) first, by value; then text.
struct Key {
    bool isText = true;
    double value = 0;
    QString text;
};

// Three-way order for an ascending sort. Numbers come before text: 10 and "abc" give -1. Texts
// that differ only in case get a second, case-sensitive comparison, so they still have a definite
// order.
int compareKeys(const Key& a, const Key& b)
{
    if (a.isText != b.isText)
        return a.isText ? 1 : -1;
    if (!a.isText)
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
    return c != 0 ? c : QString::compare(a.text, b.text, Qt::CaseSensitive);
}

// Anything except empty, "0" and "false" counts as checked, so "-1" and "yes" do too, and so does
// "0.0", because the text is compared and not its value.
bool isChecked(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u"0")
        return false;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

}  // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The header row exists from the start, which is why the count of data rows is always taken as
    // rows() - 1.
    cells_.resize(1, 0);
    rowSettings_.resize(1);
}

void FlexGridModel::setCell(int row, int col, QStringView text)
{
    cells_.set(row, col, text);
    if (!live_) {
        changed();
        return;
    }
    // The fixed column is tested before the header row: its cells belong to the vertical header,
    // and its row 0 cell is in neither header, so that one signals nothing.
    if (col < fixedCols_) {
        if (row > 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
    } else {
        const QModelIndex i = index(row - 1, col - fixedCols_);
        emit dataChanged(i, i);
    }
}

void FlexGridModel::setRows(int rows)
{
    const int old = this->rows();
    if (rows == old)
        return;
    // Qt wants the first and last view row, counted without the header. Growing from 5 to 8 rows
    // announces 4 to 6; shrinking from 8 to 5 removes the same 4 to 6.
    if (live_ && rows > old)
        beginInsertRows(QModelIndex(), old - 1, rows - 2);
    if (live_ && rows < old)
        beginRemoveRows(QModelIndex(), rows - 1, old - 2);
    cells_.resize(rows, cols());
    rowSettings_.resize(size_t(rows));
    if (live_) {
        shownRows_ = rows - 1;
        if (rows > old)
            endInsertRows();
        else
            endRemoveRows();
    } else {
        changed();
    }
}

void FlexGridModel::setCols(int cols)
{
    if (cols == this->cols())
        return;
    if (live_)
        beginResetModel();
    cells_.resize(rows(), cols);
    columns_.resize(size_t(cols));
    // Without this clamp, removing all columns while one is fixed would make the shown column
    // count negative.
    fixedCols_ = std::min(fixedCols_, cols);
    if (live_) {
        shownCols_ = cols - fixedCols_;
        endResetModel();
    } else {
        changed();
    }
}

void FlexGridModel::setFixedCols(int fixed)
{
    if (fixed == fixedCols_)
        return;
    // A full reset, because every model column now maps to another grid column. Cells and column
    // settings keep their grid column and are not moved.
    if (live_)
        beginResetModel();
    fixedCols_ = fixed;
    if (live_) {
        shownCols_ = cols() - fixedCols_;
        endResetModel();
    } else {
        changed();
    }
}

void FlexGridModel::insertRow(int at, std::span<const GridCell> cells)
{
    if (live_)
        beginInsertRows(QModelIndex(), at - 1, at - 1);
    cells_.insertRow(at);
    // Extra cells are ignored; columns beyond the given cells stay as the new row left them.
    const int n = std::min(int(cells.size()), cols());
    for (int c = 0; c < n; ++c) {
        const GridCell& cell = cells[size_t(c)];
        if (cell.value)
            cells_.setValue(at, c, std::move(*cell.value));
        else
            cells_.set(at, c, cell.text);
    }
    // The settings must gain an entry at the same place, or every row below would take the height
    // and hidden flag of its neighbour.
    rowSettings_.insert(rowSettings_.begin() + at, RowSettings());
    if (live_) {
        shownRows_ = rows() - 1;
        endInsertRows();
    } else {
        changed();
    }
}

void FlexGridModel::removeRow(int row)
{
    if (live_)
        beginRemoveRows(QModelIndex(), row - 1, row - 1);
    cells_.removeRow(row);
    rowSettings_.erase(rowSettings_.begin() + row);
    if (live_) {
        shownRows_ = rows() - 1;
        endRemoveRows();
    } else {
        changed();
    }
}

bool FlexGridModel::anyRowSettings() const
{
    // Starts at 1 to skip the header row. A height of 0 counts as a setting; only -1 means
    // default.
    for (size_t r = 1; r < rowSettings_.size(); ++r)
        if (rowSettings_[r].hidden || rowSettings_[r].height >= 0)
            return true;
    return false;
}

// Builds all keys first, so each text is read and parsed once and not at every comparison. The
// sort then works on row numbers, and cells and settings are moved at the end by the same
// permutation.
void FlexGridModel::sortRows(int first, int last, bool ascending)
{
    const int dataRows = rows() - 1;
    if (dataRows < 2 || cols() == 0)
        return;
    first = std::clamp(first, 0, cols() - 1);
    last = std::clamp(last, first, cols() - 1);
    const int width = last - first + 1;
    std::vector<Key> keys(size_t(dataRows) * width);
    for (int c = first; c <= last; ++c) {
        const bool dates = columns_[c].dataType == flexDTDate;
        for (int r = 0; r < dataRows; ++r) {
            // The keys lie row by row in one block: with columns 2 to 4 the width is 3, and data
            // row 1, column 3 is key 1 * 3 + 1 = 4.
            Key& k = keys[size_t(r) * width + (c - first)];
            const QString text = this->text(r + 1, c);
            const std::optional<double> v = dates ? asDate(text) : asNumber(text);
            k.isText = !v;
            k.value = v.value_or(0);
            if (!v)
                k.text = text;
        }
    }
    std::vector<int> order(static_cast<size_t>(dataRows));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows equal in all sorted columns keep their present order, in a descending sort
    // as well.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int i = 0; i < width; ++i) {
            const int c = compareKeys(keys[size_t(a) * width + i], keys[size_t(b) * width + i]);
            // Descending flips the whole comparison, so text then comes before numbers.
            if (c != 0)
                return ascending ? c < 0 : c > 0;
        }
        return false;
    });
    if (live_)
        beginResetModel();
    // Entry 0 stays 0 to hold the header in place. Data texts 10, 9, x sorted ascending give order
    // 1, 0, 2 and so rowsInOrder 0, 2, 1, 3.
    std::vector<int> rowsInOrder(static_cast<size_t>(rows()), 0);
    std::vector<RowSettings> settings(rowSettings_.size());
    settings[0] = rowSettings_[0];
    for (int r = 0; r < dataRows; ++r) {
        rowsInOrder[size_t(r) + 1] = order[size_t(r)] + 1;
        settings[size_t(r) + 1] = rowSettings_[size_t(order[size_t(r)]) + 1];
    }
    cells_.reorderRows(rowsInOrder);
    rowSettings_ = std::move(settings);
    if (live_)
        endResetModel();
    else
        changed();
}

// Switching to live sends nothing by itself. Publish() has to bring the shown counts up to date
// before further changes, since live changes announce row numbers taken from the storage.
void FlexGridModel::setLive(bool live)
{
    live_ = live;
}

bool FlexGridModel::Publish()
{
    // The counts are compared as well as the flag, so the reset is skipped only if nothing is
    // waiting and the view's size matches the storage.
    if (!pending_ && shownRows_ == rows() - 1 && shownCols_ == cols() - fixedCols_)
        return false;
    beginResetModel();
    shownRows_ = rows() - 1;
    shownCols_ = cols() - fixedCols_;
    pending_ = false;
    endResetModel();
    return true;
}

void FlexGridModel::headerChanged(Qt::Orientation o, int first, int last)
{
    if (live_ && last >= first)
        emit headerDataChanged(o, first, last);
}

void FlexGridModel::changed()
{
    pending_ = true;
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCols_;
}

QString FlexGridModel::shown(int row, int col) const
{
    const QString text = this->text(row, col);
    const QString& format = columns_[col].format;
    if (format.isEmpty() || text.isEmpty())
        return text;
    // A text the format cannot take is shown raw, so the error does not escape into the view's
    // painting.
    try {
        return vb::Format(vb::Variant(text), format);
    } catch (const vb::ErrObject&) {
        return text;
    }
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1, col = index.column() + fixedCols_;
    // The storage can already be smaller than the shown counts while changes wait for Publish(),
    // so a valid index may point past the cells.
    if (!index.isValid() || row >= rows() || col >= cols())
        return QVariant();
    const bool boolean = columns_[col].dataType == flexDTBoolean;
    switch (role) {
    // A check box column gives no text, so only the box is drawn.
    case Qt::DisplayRole: return boolean ? QVariant() : QVariant(shown(row, col));
    case Qt::CheckStateRole:
        if (!boolean)
            return QVariant();
        return isChecked(text(row, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // Uses the raw text, so a number stays right-aligned whatever its format makes of it.
        return QVariant::fromValue(QtAlignment(columns_[col].alignment, text(row, col)));
    default: return QVariant();
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    int row = 0, col = 0;
    if (orientation == Qt::Horizontal) {
        col = section + fixedCols_;
    } else {
        if (fixedCols_ == 0)
            return QVariant();
        row = section + 1;
    }
    if (row >= rows() || col >= cols())
        return QVariant();
    const ColumnSettings& s = columns_[col];
    switch (role) {
    case Qt::DisplayRole: return text(row, col);
    case Qt::TextAlignmentRole:
        // Only row 0 uses the header alignment; fixed column cells below it follow their column's
        // own.
        return QVariant::fromValue(QtAlignment(row == 0 ? s.fixedAlignment : s.alignment, text(row, col)));
    case Qt::FontRole:
        if (row == 0 && s.headerBold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    default: return QVariant();
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // Cells are neither editable nor user-checkable, so the view does not change a text or toggle
    // a box by itself.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

Qt::Alignment FlexGridModel::QtAlignment(int flexAlignment, const QString& text)
{
    switch (flexAlignment) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default:  // general: numbers right, text left
        return (asNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

}  // namespace grid
