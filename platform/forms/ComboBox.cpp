/*
 * Keeps the runtime's list rules on top of QComboBox. Edits to the list run with signals blocked
 * and put the selection back by hand, so they raise no Click. Click comes from a user's choice or
 * from SetListIndex.
 */
#include "platform/forms/ComboBox.h"

#include "platform/vb/ErrObject.h"

#include <QSignalBlocker>

namespace forms {

namespace {
constexpr int kItemDataRole = Qt::UserRole;
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    // activated fires for the user's choices and not for setCurrentIndex, so SetListIndex raises
    // its own Click without a second one from here.
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
}

void ComboBox::AddItem(const QString& text, int index)
{
    if (index < -1 || index > count())
        vb::RaiseRuntime(5);
    const int at = index < 0 ? count() : index;
    const int selected = currentIndex();
    {
        // QComboBox selects the first entry added to an empty list; the runtime does not.
        const QSignalBlocker block(this);
        insertItem(at, text);
        setItemData(at, QVariant::fromValue<qlonglong>(0), kItemDataRole);
        // The old selection is in the numbering before the insert: with entry 2 chosen, inserting
        // at 1 makes it 3, inserting at 3 leaves it 2.
        setCurrentIndex(selected < 0 ? -1 : (selected >= at ? selected + 1 : selected));
    }
    newIndex_ = at;
}

void ComboBox::RemoveItem(int index)
{
    requireIndex(index);
    // Removing the chosen entry leaves nothing chosen, rather than a neighbour.
    const QSignalBlocker block(this);
    const int selected = currentIndex();
    removeItem(index);
    // With entry 3 chosen, removing entry 1 makes it 2.
    setCurrentIndex(selected == index ? -1 : (selected > index ? selected - 1 : selected));
}

void ComboBox::Clear()
{
    const QSignalBlocker block(this);
    clear();
    newIndex_ = -1;
}

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        vb::RaiseRuntime(380);
    // Setting the index already current raises no Click.
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    emit Click();
}

QString ComboBox::List(int index) const
{
    return index >= 0 && index < count() ? itemText(index) : QString();
}

long ComboBox::ItemData(int index) const
{
    requireIndex(index);
    return long(itemData(index, kItemDataRole).toLongLong());
}

void ComboBox::SetItemData(int index, long value)
{
    requireIndex(index);
    setItemData(index, QVariant::fromValue<qlonglong>(value), kItemDataRole);
}

void ComboBox::requireIndex(int index) const
{
    if (index < 0 || index >= count())
        vb::RaiseRuntime(381);
}

}  // namespace forms
