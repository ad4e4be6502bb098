/*
 * Shows one item model through two stacked widgets, a list for the icon and list modes and a tree
 * for the report mode, which share a selection model so the selection survives a change of mode.
 * Column 0 of the model holds the ListItem objects and the further columns hold plain cells with
 * the sub-item texts. The model owns the items, while the collection keeps an index by key that
 * each item's destructor maintains. Callers count from 1 and the model from 0. Check changes made
 * by code are kept apart from the user's by the settingCheck_ flag.
 */
#include "platform/forms/ListView.h"

#include "platform/forms/Forms.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Keys.h"
#include "platform/vb/ErrObject.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include <functional>

namespace forms {

namespace {

ListItem* asItem(QStandardItem* item)
{
    // Sub-item cells are plain QStandardItems, so the type is tested before the cast.
    return item && item->type() == ListItem::ItemType ? static_cast<ListItem*>(item) : nullptr;
}

void checkPicture(const ImageList* list, const QString& key)
{
    // With no image list set, any key is accepted and simply shows no picture.
    if (!key.isEmpty() && list && !list->Exists(key))
        RaiseCollectionError(CollectionErr::ElementNotFound);
}

}  // namespace

// ---- items ----------------------------------------------------------------------------------

ListItem::ListItem(ListView* view, const QString& key) : view_(view), key_(key)
{
    // Neither editable nor checkable; the check box is added separately when the view has them on.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

ListItem::~ListItem()
{
    // While closing_ is set, the whole index is dropped at once or the view is going away, so
    // there is no entry to take out.
    if (!view_ || view_->closing_ || key_.isEmpty())
        return;
    auto& byKey = view_->items_.byKey_;
    auto it = byKey.find(key_);
    // Erases the entry only if it points at this item, so another item's entry under the same key
    // is left alone.
    if (it != byKey.end() && it.value() == this)
        byKey.erase(it);
}

void ListItem::SetIcon(const QString& key)
{
    // Checked before it is stored, so a key that raises leaves the old picture in place.
    checkPicture(view_->icons_, key);
    icon_ = key;
    showPicture();
}

void ListItem::SetSmallIcon(const QString& key)
{
    checkPicture(view_->smallIcons_, key);
    smallIcon_ = key;
    showPicture();
}

void ListItem::showPicture()
{
    const bool large = view_->view_ == lvwIcon;
    const ImageList* list = large ? view_->icons_ : view_->smallIcons_;
    const QString& key = large ? icon_ : smallIcon_;
    // The key may be missing from a list that was set after it, since SetIcons and SetSmallIcons
    // do not check the items; the item then shows no picture.
    setIcon(list && list->Exists(key) ? list->Picture(key) : QIcon());
}

void ListItem::SetChecked(bool checked)
{
    // Stored before the box changes, so the itemChanged slot, which runs inside setCheckState,
    // finds no difference.
    checked_ = checked;
    // Without check boxes the value is only kept; it shows once they are turned on.
    if (!view_->checkboxes_)
        return;
    // The former value is put back instead of false, so a caller that had already set the flag
    // keeps it set.
    const bool was = view_->settingCheck_;
    view_->settingCheck_ = true;
    setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    view_->settingCheck_ = was;
}

QString ListItem::SubItems(int index) const
{
    // Index 0 would be the item's own text. With three headers, 1 and 2 are valid; with one header
    // or none, every index raises.
    if (index < 1 || index >= view_->headers_.Count())
        RaiseCollectionError(CollectionErr::IndexOutOfBounds);
    const QStandardItem* cell = model() ? model()->item(row(), index) : nullptr;
    return cell ? cell->text() : QString();
}

void ListItem::SetSubItems(int index, const QString& text)
{
    if (index < 1 || index >= view_->headers_.Count())
        RaiseCollectionError(CollectionErr::IndexOutOfBounds);
    QStandardItem* cell = model()->item(row(), index);
    // Cells are made on their first write; until then SubItems gives an empty string for them. The
    // model takes ownership of the new cell.
    if (!cell) {
        cell = new QStandardItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        model()->setItem(row(), index, cell);
    }
    cell->setText(text);
}

bool ListItem::Selected() const
{
    return view_->SelectedItem() == this;
}

// ---- the collections ------------------------------------------------------------------------

ListItem* ListItemCollection::Add(const QString& key, const QString& text, const QString& icon,
                                  const QString& smallIcon)
{
    return Add(Count() + 1, key, text, icon, smallIcon);
}

ListItem* ListItemCollection::Add(int index, const QString& key, const QString& text, const QString& icon,
                                  const QString& smallIcon)
{
    // Count() + 1 is allowed and appends: with three items, 1 to 4 are valid.
    if (index < 1 || index > Count() + 1)
        RaiseCollectionError(CollectionErr::IndexOutOfBounds);
    if (!key.isEmpty() && byKey_.contains(key))
        RaiseCollectionError(CollectionErr::KeyNotUnique);
    // Everything that can be refused is checked before the item is created, so a raise leaves the
    // list unchanged.
    checkPicture(view_->icons_, icon);
    checkPicture(view_->smallIcons_, smallIcon);
    auto* item = new ListItem(view_, key);
    item->setText(text);
    // The fields are set directly because the keys are already checked, and showPicture then runs
    // once for both.
    item->icon_ = icon;
    item->smallIcon_ = smallIcon;
    if (view_->checkboxes_) {
        item->setCheckable(true);
        item->setCheckState(Qt::Unchecked);
    }
    item->showPicture();
    const bool was = view_->settingCheck_;
    view_->settingCheck_ = true;
    // Position 1 is row 0. From here on the model owns the item and deletes it with its row.
    view_->model_->insertRow(index - 1, QList<QStandardItem*>{item});
    view_->settingCheck_ = was;
    // Items without a key stay out of the index and are reached by position only, so any number of
    // them can exist.
    if (!key.isEmpty())
        byKey_.insert(key, item);
    return item;
}

ListItem* ListItemCollection::Find(const QString& key) const
{
    // Gives null for an unknown or empty key, where Item raises.
    return key.isEmpty() ? nullptr : byKey_.value(key, nullptr);
}

ListItem* ListItemCollection::Item(const QString& key) const
{
    ListItem* item = Find(key);
    if (!item)
        RaiseCollectionError(CollectionErr::ElementNotFound);
    return item;
}

ListItem* ListItemCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        RaiseCollectionError(CollectionErr::IndexOutOfBounds);
    return asItem(view_->model_->item(index - 1, 0));
}

int ListItemCollection::Count() const
{
    return view_->model_->rowCount();
}

void ListItemCollection::Remove(const QString& key)
{
    // Removing the row deletes the item, and its destructor takes the key out of byKey_. Pointers
    // to the item are invalid afterwards.
    view_->model_->removeRow(Item(key)->row());
}

void ListItemCollection::Remove(int index)
{
    view_->model_->removeRow(Item(index)->row());
}

void ListItemCollection::Clear()
{
    // Lets the destructors skip their single erasures, since the whole index is cleared below. The
    // column headers stay.
    view_->closing_ = true;
    view_->model_->removeRows(0, view_->model_->rowCount());
    view_->closing_ = false;
    byKey_.clear();
}

void ColumnHeaderCollection::Add(const QString& text, int widthTwips)
{
    // The two lists run in parallel, one entry per header, and must grow and shrink together.
    texts_ << text;
    widths_ << widthTwips;
    view_->applyHeaders();
}

QString ColumnHeaderCollection::Text(int index) const
{
    if (index < 1 || index > Count())
        RaiseCollectionError(CollectionErr::IndexOutOfBounds);
    return texts_.at(index - 1);
}

void ColumnHeaderCollection::Clear()
{
    texts_.clear();
    widths_.clear();
    // The model goes back to one column, which deletes the sub-item cells of every item.
    view_->applyHeaders();
}

// ---- the view -----------------------------------------------------------------------------

ListView::ListView(QWidget* parent)
    : QWidget(parent),
      items_(this),
      headers_(this),
      model_(new QStandardItemModel(0, 1, this)),
      list_(new QListView),
      table_(new QTreeView),
      stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    list_->setModel(model_);
    table_->setModel(model_);
    // Must follow both setModel calls: setModel gives a view a new selection model, which would
    // undo the sharing.
    table_->setSelectionModel(list_->selectionModel());
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(table_)}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        // Key presses arrive at the view itself and mouse events at its viewport, so both are
        // watched.
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            // A double click on a sub-item counts for the item in column 0 of that row.
            if (ListItem* item = asItem(model_->itemFromIndex(index.siblingAtColumn(0)))) {
                // Selects the row before the signal, so a slot finds the item through
                // SelectedItem.
                SetSelectedItem(item);
                emit DblClick();
            }
        });
    }
    table_->setRootIsDecorated(false);
    table_->setItemsExpandable(false);
    table_->setUniformRowHeights(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    // Each item as wide as its own text: with uniform sizes every item took the first one's
    // width, and a longer name showed cut ("OPERAD…" after "ADMIN").
    list_->setUniformItemSizes(false);
    // The pages were created without a parent; adding them to the layout gives them this widget as
    // parent.
    stack_->addWidget(list_);
    stack_->addWidget(table_);
    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* changed) {
        ListItem* item = asItem(changed);
        if (!item || !item->isCheckable())
            return;
        // The model also sends itemChanged for a new text or icon; comparing with the kept value
        // lets only real check changes through.
        const bool now = item->checkState() == Qt::Checked;
        if (now == item->checked_)
            return;
        // Updated before the signal, so a slot already reads the new value.
        item->checked_ = now;
        if (!settingCheck_)
            emit ItemCheck(item);
    });
    applyHeaders();
    applyView();
}

ListView::~ListView()
{
    // The items go while the view is whole, so none of them looks back into a dead one.
    closing_ = true;
    // Left to the base class, the model would be deleted only after items_ and headers_ are gone.
    delete model_;
    model_ = nullptr;
}

void ListView::forEachItem(const std::function<void(ListItem*)>& f)
{
    // Walks by row number, so the function passed in must not add or remove rows.
    for (int r = 0; r < model_->rowCount(); ++r)
        if (ListItem* item = asItem(model_->item(r, 0)))
            f(item);
}

void ListView::SetView(ListViewView view)
{
    if (view < lvwIcon || view > lvwReport)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    // Set before the next two calls, because the page, the icon size and the choice of picture all
    // depend on it.
    view_ = view;
    applyView();
    forEachItem([](ListItem* item) { item->showPicture(); });
}

void ListView::applyView()
{
    switch (view_) {
    case lvwIcon:
        list_->setViewMode(QListView::IconMode);
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setIconSize(QSize(32, 32));
        break;
    case lvwSmallIcon:
        list_->setViewMode(QListView::ListMode);
        // Small icons fill line by line, while the list mode below fills column by column; the two
        // do not differ otherwise.
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setIconSize(QSize(16, 16));
        break;
    case lvwList:
        list_->setViewMode(QListView::ListMode);
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(true);
        list_->setIconSize(QSize(16, 16));
        break;
    case lvwReport: table_->setIconSize(QSize(16, 16)); break;
    }
    // The stack shows one page; the focus follows it.
    const bool hadFocus = CurrentView() && CurrentView()->hasFocus();
    stack_->setCurrentWidget(view_ == lvwReport ? static_cast<QWidget*>(table_) : list_);
    // Focus given to this widget goes to the page being shown.
    setFocusProxy(CurrentView());
    if (hadFocus)
        CurrentView()->setFocus();
}

void ListView::applyHeaders()
{
    // The items live in column 0, so one column must remain even without headers.
    const int columns = std::max(1, headers_.Count());
    model_->setColumnCount(columns);
    QStringList labels = headers_.texts_;
    // Without headers, one blank label overwrites the text the first column had before.
    while (labels.size() < columns)
        labels << QString();
    model_->setHorizontalHeaderLabels(labels);
    table_->header()->setVisible(headers_.Count() > 0);
    // Runs for all columns whenever a header is added, so a column the user resized returns to its
    // given width. A width of 0 or less leaves the column as it is.
    for (int i = 0; i < headers_.Count(); ++i)
        if (headers_.widths_.at(i) > 0)
            table_->setColumnWidth(i, TwipsToPixels(headers_.widths_.at(i)));
}

void ListView::SetCheckboxes(bool on)
{
    checkboxes_ = on;
    const bool was = settingCheck_;
    settingCheck_ = true;
    forEachItem([on](ListItem* item) {
        // Making an item checkable clears its box; the kept value goes back in after.
        const bool checked = item->checked_;
        item->setCheckable(on);
        if (on)
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        else
            item->setData(QVariant(), Qt::CheckStateRole);
        // The itemChanged slot may have overwritten the value during the steps above.
        item->checked_ = checked;
    });
    settingCheck_ = was;
}

void ListView::SetIcons(const ImageList* list)
{
    // Only the pointer is kept, so the list must stay alive. A picture added to it later does not
    // show on existing items until they are refreshed, for example by setting the list again.
    icons_ = list;
    forEachItem([](ListItem* item) { item->showPicture(); });
}

void ListView::SetSmallIcons(const ImageList* list)
{
    smallIcons_ = list;
    forEachItem([](ListItem* item) { item->showPicture(); });
}

ListItem* ListView::SelectedItem() const
{
    const QModelIndex current = list_->selectionModel()->currentIndex();
    // The current index can remain after its row is deselected, so being current is not enough.
    if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return nullptr;
    return asItem(model_->item(current.row(), 0));
}

void ListView::SetSelectedItem(ListItem* item)
{
    QItemSelectionModel* sel = list_->selectionModel();
    if (!item) {
        sel->clear();
        return;
    }
    // An item of another view, or one that is in no model, has no valid index here.
    if (item->view_ != this || !item->model())
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    sel->setCurrentIndex(item->index(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QAbstractItemView* ListView::CurrentView() const
{
    if (!list_ || !table_)
        return nullptr;
    return view_ == lvwReport ? static_cast<QAbstractItemView*>(table_) : list_;
}

ListItem* ListView::HitTest(const QPoint& viewportPos) const
{
    // The position is relative to the viewport of the page being shown. A hit on any column gives
    // the item of that row.
    const QModelIndex index = CurrentView()->indexAt(viewportPos);
    return index.isValid() ? asItem(model_->item(index.row(), 0)) : nullptr;
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == CurrentView()) {
        int ascii = VbKeyAscii(static_cast<QKeyEvent*>(event));
        // Keys that type nothing, such as the arrows, send no signal and go straight to the view.
        // A slot that sets the code to 0 keeps the key from the view; other changes are not passed
        // on.
        if (ascii != 0) {
            emit KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && CurrentView() &&
        watched == CurrentView()->viewport()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            // ItemClick comes before Click, and a click on empty space sends Click alone. The
            // event is not consumed, so the view still handles the release afterwards.
            if (ListItem* item = HitTest(me->position().toPoint()))
                emit ItemClick(item);
            emit Click();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace forms
