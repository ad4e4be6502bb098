/*
 * Runs a grid whose row 0 is the header and whose optional fixed column is the vertical header, on
 * top of a QTableView that numbers its rows and sections without them. The current cell, the
 * selection and the top row live in this class, and the apply functions push them to the view.
 * Calls that change the model go through live() first, which tells it whether the grid can be seen
 * and brings the view up to date when it becomes visible. syncing_ marks changes made by code, so
 * that the view's signals do not write them back as the user's.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vb/ErrObject.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace grid {

namespace {

// The range checks share this one error; as it does not return, the code after a check can rely on
// the index.
[[noreturn]] void raiseIndex()
{
    vb::RaiseRuntime(381, QStringLiteral("FlexGrid"));
}

int mouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this))
{
    setModel(model_);
    // The grid's own selection rectangle is drawn by code; the user moves a single cell.
    // With single item selection a press on a header selects nothing by itself.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* h = horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    QHeaderView* v = verticalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's own minimum would hold back rows given a small height.
    v->setMinimumSectionSize(1);
    v->setDefaultSectionSize(fontMetrics().height() + 6);
    v->setHighlightSections(false);
    v->hide();

    connect(h, &QHeaderView::sectionClicked, this, &FlexGrid::headerClicked);
    // A column the user widens keeps its new width.
    connect(h, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Hiding a section also reports a resize, to 0, which must not replace the stored width.
        // With one fixed column, section 0 is grid column 1.
        if (!syncing_ && size > 0)
            model_->column(section + model_->fixedCols()).width = forms::PixelsToTwips(size);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (syncing_)
            return;
        // The row at the viewport's top edge becomes the top row, plus 1 for the header row; with
        // no rows there the index is -1 and topRow_ stays.
        const int logical = verticalHeader()->logicalIndexAt(0);
        if (logical >= 0)
            topRow_ = logical + 1;
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { syncView(true); });
}

FlexGrid::~FlexGrid() = default;

// ---- checks ----

void FlexGrid::requireRow(int row) const
{
    if (row < 0 || row >= model_->rows())
        raiseIndex();
}

void FlexGrid::requireCol(int col) const
{
    if (col < 0 || col >= model_->cols())
        raiseIndex();
}

void FlexGrid::requireCell(int row, int col) const
{
    requireRow(row);
    requireCol(col);
}

bool FlexGrid::live()
{
    // Going from unseen to seen is the moment to catch up: Publish() runs first, and when it
    // returns false the settings are synced here. A model reset is synced by the connection made
    // in the constructor.
    const bool canSee = isVisible() && redraw_;
    if (canSee && !model_->live()) {
        model_->setLive(true);
        if (!model_->Publish())
            syncView(false);
    } else {
        model_->setLive(canSee);
    }
    return canSee;
}

// ---- cells ----

int FlexGrid::Rows() const
{
    return model_->rows();
}

void FlexGrid::SetRows(int rows)
{
    // The header row cannot be removed, so the count is at least 1.
    if (rows < 1)
        raiseIndex();
    live();
    model_->setRows(rows);
    const int last = rows - 1;
    // The current cell is pulled back without AfterRowColChange. Cut to 4 rows, a current row of 9
    // becomes 3.
    if (row_ > last || rowSel_ > last) {
        row_ = std::min(row_, last);
        rowSel_ = std::min(rowSel_, last);
        if (model_->live())
            applySelection();
    }
    topRow_ = std::clamp(topRow_, 1, std::max(1, last));
}

int FlexGrid::Cols() const
{
    return model_->cols();
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        raiseIndex();
    live();
    model_->setCols(cols);
    // With no columns the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the max keeps it at 0.
    col_ = std::clamp(col_, 0, std::max(0, cols - 1));
    colSel_ = std::clamp(colSel_, 0, std::max(0, cols - 1));
}

int FlexGrid::FixedCols() const
{
    return model_->fixedCols();
}

void FlexGrid::SetFixedCols(int fixed)
{
    if (fixed < 0 || fixed > 1 || fixed > model_->cols())
        raiseIndex();
    live();
    // The fixed count shifts which section shows which column, so the whole view is synced again.
    model_->setFixedCols(fixed);
    if (model_->live())
        syncView(false);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    requireCell(row, col);
    return model_->text(row, col);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    SetTextMatrix(row, col, QStringView(text));
}

void FlexGrid::SetTextMatrix(int row, int col, QStringView text)
{
    requireCell(row, col);
    live();
    model_->setCell(row, col, text);
}

QString FlexGrid::Text() const
{
    // With no columns col_ is still 0 and names no cell: reading gives an empty text, while
    // SetText raises through requireCell.
    if (row_ >= model_->rows() || col_ >= model_->cols())
        return QString();
    return model_->text(row_, col_);
}

void FlexGrid::SetText(const QString& text)
{
    SetTextMatrix(row_, col_, text);
}

void FlexGrid::AddItem(const QStringList& cells, int index)
{
    std::vector<GridCell> texts(cells.cbegin(), cells.cend());
    AddItem(std::span<const GridCell>(texts), index);
}

void FlexGrid::AddItem(std::span<const GridCell> cells, int index)
{
    // A negative index appends: in a grid of 5 rows the new row becomes row 5. Index 0 is refused,
    // as the header stays first.
    const int at = index < 0 ? model_->rows() : index;
    if (at < 1 || at > model_->rows())
        raiseIndex();
    live();
    model_->insertRow(at, cells);
}

void FlexGrid::RemoveItem(int row)
{
    if (row < 1 || row >= model_->rows())
        raiseIndex();
    live();
    model_->removeRow(row);
    // Row 0 cannot be removed, so last is at least 0 and the clamped rows stay valid.
    const int last = model_->rows() - 1;
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    if (model_->live())
        applySelection();
}

// ---- current cell, selection, scrolling ----

void FlexGrid::moveCurrent(int row, int col)
{
    const int oldRow = row_, oldCol = col_;
    row_ = row;
    col_ = col;
    // Moving the current cell shrinks the selection to it. The signal goes out last, so a handler
    // reads the new position, and it is skipped when the cell did not change.
    rowSel_ = row;
    colSel_ = col;
    if (model_->live())
        applySelection();
    if (oldRow != row_ || oldCol != col_)
        emit AfterRowColChange(oldRow, oldCol, row_, col_);
}

void FlexGrid::SetRow(int row)
{
    requireRow(row);
    live();
    moveCurrent(row, col_);
}

void FlexGrid::SetCol(int col)
{
    requireCol(col);
    live();
    moveCurrent(row_, col);
}

void FlexGrid::SetRowSel(int row)
{
    requireRow(row);
    rowSel_ = row;
    if (live())
        applySelection();
}

void FlexGrid::SetColSel(int col)
{
    requireCol(col);
    colSel_ = col;
    if (live())
        applySelection();
}

void FlexGrid::Select(int row, int col, int rowSel, int colSel)
{
    // The checks come before the first change, so a bad index leaves the selection as it was.
    requireCell(row, col);
    if (rowSel >= 0)
        requireRow(rowSel);
    if (colSel >= 0)
        requireCol(colSel);
    live();
    moveCurrent(row, col);
    // A negative end means the start's own row or column: Select(2, 1, 5, -1) covers rows 2 to 5
    // of column 1. AfterRowColChange has gone out by now, while the selection was still one cell.
    rowSel_ = rowSel >= 0 ? rowSel : row;
    colSel_ = colSel >= 0 ? colSel : col;
    if (model_->live())
        applySelection();
}

int FlexGrid::TopRow() const
{
    return std::clamp(topRow_, 1, std::max(1, model_->rows() - 1));
}

void FlexGrid::SetTopRow(int row)
{
    requireRow(row);
    // Row 0 passes the check but counts as 1, since the header does not scroll.
    topRow_ = std::max(1, row);
    if (live())
        applyTop();
}

void FlexGrid::SetSelectionMode(int mode)
{
    selectionMode_ = mode;
    if (live())
        applySelection();
}

void FlexGrid::SetBackColorSel(long colour)
{
    backColorSel_ = colour;
    applyColours();
}

void FlexGrid::SetForeColorSel(long colour)
{
    foreColorSel_ = colour;
    applyColours();
}

void FlexGrid::SetSort(int order)
{
    if (order != flexSortGenericAscending && order != flexSortGenericDescending)
        return;
    live();
    // The sort columns run from the lower to the higher of col_ and colSel_, so a selection made
    // from column 3 back to 1 sorts by 1 to 3.
    model_->sortRows(std::min(col_, colSel_), std::max(col_, colSel_), order == flexSortGenericAscending);
}

void FlexGrid::SetRedraw(bool redraw)
{
    redraw_ = redraw;
    // Turning redraw off also goes through live(), which then marks the model as unseen; turning
    // it on publishes what changed meanwhile.
    if (live())
        viewport()->update();
}

void FlexGrid::Refresh()
{
    if (live())
        viewport()->update();
}

void FlexGrid::DataRefresh()
{
    Refresh();
    emit AfterDataRefresh();
}

// ---- the view ----

void FlexGrid::applyColumn(int col)
{
    // The old flag is put back at the end, so a call from within syncView does not end its guard
    // early.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    const ColumnSettings& s = model_->column(col);
    // A width of 0 hides the column, a positive one is in twips, and a negative one gives the
    // default width.
    const bool hidden = s.hidden || s.width == 0;
    if (col < model_->fixedCols()) {
        verticalHeader()->setVisible(!hidden);
        if (s.width > 0)
            verticalHeader()->setFixedWidth(forms::TwipsToPixels(s.width));
    } else {
        const int section = col - model_->fixedCols();
        setColumnHidden(section, hidden);
        if (!hidden)
            setColumnWidth(section, s.width > 0 ? forms::TwipsToPixels(s.width) : defaultWidth(section));
    }
    syncing_ = wasSyncing;
}

int FlexGrid::defaultWidth(int section) const
{
    // As wide as its title, so a column given no width shows its header whole and takes no
    // more room than that.
    return std::max(horizontalHeader()->minimumSectionSize(), horizontalHeader()->sectionSizeHint(section));
}

void FlexGrid::applyRow(int row)
{
    const RowSettings& s = model_->rowSettings(row);
    const bool hidden = s.hidden || s.height == 0;
    QHeaderView* v = verticalHeader();
    // Grid row r is view row r - 1. The header is touched just where something differs, which
    // keeps a pass over many rows cheap. Unhiding comes before the size test, because a hidden
    // section reports size 0.
    if (v->isSectionHidden(row - 1) != hidden)
        setRowHidden(row - 1, hidden);
    if (!hidden) {
        const int px = s.height > 0 ? forms::TwipsToPixels(s.height) : v->defaultSectionSize();
        if (v->sectionSize(row - 1) != px)
            setRowHeight(row - 1, px);
    }
}

void FlexGrid::applyHeaderRow()
{
    QHeaderView* h = horizontalHeader();
    h->setVisible(headerHeight_ != 0);
    if (headerHeight_ > 0) {
        h->setFixedHeight(forms::TwipsToPixels(headerHeight_));
    } else {
        // Undoes an earlier setFixedHeight, which had set both the minimum and the maximum.
        h->setMinimumHeight(0);
        h->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void FlexGrid::applySelection()
{
    const bool wasSyncing = syncing_;
    syncing_ = true;
    QItemSelectionModel* sm = selectionModel();
    const int rows = model_->rows(), cols = model_->cols(), fixed = model_->fixedCols();
    const bool hasCurrent = row_ >= 1 && row_ < rows && col_ >= fixed && col_ < cols;
    // NoUpdate moves the current index without touching the selection, which is set separately
    // below.
    if (hasCurrent)
        sm->setCurrentIndex(model_->index(row_ - 1, col_ - fixed), QItemSelectionModel::NoUpdate);
    else
        sm->clearCurrentIndex();
    // The ends may lie in either order and are kept off the header and the fixed column. With one
    // fixed column, rows 4 to 2 and columns 1 to 3 select view cells (1, 0) to (3, 2).
    int r1 = std::max(1, std::min(row_, rowSel_)), r2 = std::max(row_, rowSel_);
    int c1 = std::max(fixed, std::min(col_, colSel_)), c2 = std::max(col_, colSel_);
    if (selectionMode_ == flexSelectionByRow) {
        c1 = fixed;
        c2 = cols - 1;
    }
    if (selectionMode_ == flexSelectionByColumn) {
        r1 = 1;
        r2 = rows - 1;
    }
    r2 = std::min(r2, rows - 1);
    c2 = std::min(c2, cols - 1);
    // A current row of 0 is the header, which the view cannot select, so the selection is cleared.
    if (row_ >= 1 && r1 <= r2 && c1 <= c2)
        sm->select(QItemSelection(model_->index(r1 - 1, c1 - fixed), model_->index(r2 - 1, c2 - fixed)),
                   QItemSelectionModel::ClearAndSelect);
    else
        sm->clearSelection();
    // Moving the current cell scrolls the view; the top row is the grid's to say.
    applyTop();
    syncing_ = wasSyncing;
}

void FlexGrid::applyTop()
{
    const bool wasSyncing = syncing_;
    syncing_ = true;
    const int top = TopRow();
    // Scrolling is per pixel, so the bar takes the row's pixel position. Near the end the bar may
    // stop short; syncing_ keeps that from changing topRow_. A grid with just its header has
    // nothing to scroll to.
    if (top < model_->rows())
        verticalScrollBar()->setValue(verticalHeader()->sectionPosition(top - 1));
    syncing_ = wasSyncing;
}

void FlexGrid::applyColours()
{
    QPalette p = palette();
    // Setting both groups keeps the colours when the window is not active. A negative colour
    // leaves the palette's own.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        if (backColorSel_ >= 0)
            p.setColor(g, QPalette::Highlight, forms::VbColor(backColorSel_));
        if (foreColorSel_ >= 0)
            p.setColor(g, QPalette::HighlightedText, forms::VbColor(foreColorSel_));
    }
    setPalette(p);
}

void FlexGrid::syncView(bool afterReset)
{
    syncing_ = true;
    for (int c = 0; c < model_->cols(); ++c)
        applyColumn(c);
    // With no fixed column applyColumn does not reach the vertical header, so it is hidden here.
    if (model_->fixedCols() == 0)
        verticalHeader()->hide();
    applyHeaderRow();
    // After a reset every row is at the default; otherwise only rows changed unseen.
    if ((afterReset && model_->anyRowSettings()) || (!afterReset && rowsDirty_))
        for (int r = 1; r < model_->rows(); ++r)
            applyRow(r);
    rowsDirty_ = false;
    applySelection();
    // Cleared outright and not restored, so syncView belongs outside other syncing blocks.
    syncing_ = false;
}

void FlexGrid::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    live();
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    // The view makes a first cell current when it takes the focus with none; the grid
    // keeps what its Row says.
    syncing_ = true;
    QTableView::focusInEvent(e);
    syncing_ = false;
    // Puts back the current cell from row_ and col_ in case the base class picked another.
    if (model_->live())
        applySelection();
}

void FlexGrid::headerClicked(int section)
{
    const int col = section + model_->fixedCols();
    if (col >= model_->cols())
        return;
    live();
    // As the grid does: a click on a header selects its column.
    const int last = model_->rows() - 1;
    // The first row below the header becomes current and the selection then runs to the last: with
    // 6 rows, 1 to 5. AfterRowColChange comes first, then Click, then HeaderClick.
    moveCurrent(last >= 1 ? 1 : row_, col);
    if (last >= 1) {
        rowSel_ = last;
        colSel_ = col;
        if (model_->live())
            applySelection();
    }
    emit Click();
    emit HeaderClick(col);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // What passes here is a move made through the view, by mouse or keyboard. The view has already
    // selected the cell, so just the grid's own fields follow, with 1 added for the header row.
    if (syncing_ || !current.isValid())
        return;
    const int oldRow = row_, oldCol = col_;
    row_ = rowSel_ = current.row() + 1;
    col_ = colSel_ = current.column() + model_->fixedCols();
    if (oldRow != row_ || oldCol != col_)
        emit AfterRowColChange(oldRow, oldCol, row_, col_);
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int code = forms::VbKeyCode(e);
    emit KeyDown(code, forms::VbShift(e->modifiers()));
    // A code of 0 after KeyDown ends the event here, before KeyPress.
    if (code == 0) {
        e->accept();
        return;
    }
    int ascii = forms::VbKeyAscii(e);
    if (ascii == 0 && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        e->ignore();  // Alt with a letter: the window's mnemonic, no search-as-you-type
        return;
    }
    if (ascii != 0) {
        // The handler may change ascii, so it is tested again below. Values under 32 other than 0
        // and 13, such as 8, go on to the view.
        emit KeyPress(ascii);
        // Enter and typed characters stop here: no search-as-you-type moves the row.
        if (ascii == 0 || ascii == 13 || ascii >= 32) {
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    const QPointF p = e->position();
    // Sent before the view handles the press, so a handler still reads the previous current cell.
    // The position is in twips: at 15 to the pixel, x = 10 gives 150.
    emit MouseDown(mouseButton(e->button()), forms::VbShift(e->modifiers()), forms::PixelsToTwips(1) * p.x(),
                   forms::PixelsToTwips(1) * p.y());
    QTableView::mousePressEvent(e);
    // A press on a cell selects that cell alone, also the one already current.
    if (indexAt(p.toPoint()).isValid()) {
        // Pressing the cell that is already current does not reach currentChanged, so a wider
        // selection is shrunk here.
        rowSel_ = row_;
        colSel_ = col_;
    }
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    // A release beside the cells raises no Click; the header's clicks come from headerClicked.
    if (indexAt(e->position().toPoint()).isValid())
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (indexAt(e->position().toPoint()).isValid())
        emit DblClick();
}

}  // namespace grid
