#pragma once

// A list of keyed items, in the shape of the common controls' list view: large icons, small
// icons, a list or a report with column headers; check boxes on demand. Each item has a key
// (unique in the list, or empty), a text, a tag and the keys of its large and small pictures.
// Item texts are not edited in place.

#include <QHash>
#include <QStandardItem>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractItemView;
class QListView;
class QStackedLayout;
class QStandardItemModel;
class QTreeView;

namespace forms {

class ImageList;
class ListView;

enum ListViewView { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };

class ListItem : public QStandardItem {
public:
    static constexpr int ItemType = QStandardItem::UserType + 16;
    ~ListItem() override;
    int type() const override { return ItemType; }

    const QString& Key() const { return key_; }
    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    // Picture keys in the large and the small image list; a key that the list (when set)
    // does not hold raises ElementNotFound.
    const QString& Icon() const { return icon_; }
    void SetIcon(const QString& key);
    const QString& SmallIcon() const { return smallIcon_; }
    void SetSmallIcon(const QString& key);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // Texts of the report's further columns, from 1; IndexOutOfBounds past the headers.
    QString SubItems(int index) const;
    void SetSubItems(int index, const QString& text);
    int Index() const { return row() + 1; }  // position in the list, from 1
    bool Selected() const;

private:
    friend class ListItemCollection;
    friend class ListView;
    ListItem(ListView* view, const QString& key);
    void showPicture();
    ListView* view_;
    QString key_;
    QString tag_;
    QString icon_;
    QString smallIcon_;
    bool checked_ = false;
};

// The ListItems collection.
class ListItemCollection {
public:
    // Adds an item at the end; a repeated non-empty key raises KeyNotUnique and adds nothing.
    ListItem* Add(const QString& key, const QString& text, const QString& icon = QString(),
                  const QString& smallIcon = QString());
    // Adds an item at a position from 1 (Count() + 1 is the end); else IndexOutOfBounds.
    ListItem* Add(int index, const QString& key, const QString& text, const QString& icon = QString(),
                  const QString& smallIcon = QString());
    ListItem* Item(const QString& key) const;  // raises ElementNotFound
    ListItem* Item(int index) const;           // from 1; raises IndexOutOfBounds
    ListItem* Find(const QString& key) const;  // null when there is none
    bool Exists(const QString& key) const { return Find(key) != nullptr; }
    int Count() const;
    void Remove(const QString& key);
    void Remove(int index);
    void Clear();

private:
    friend class ListView;
    friend class ListItem;
    explicit ListItemCollection(ListView* view) : view_(view) {}
    ListView* view_;
    QHash<QString, ListItem*> byKey_;
};

// The ColumnHeaders collection: the report's columns, the first for the item's text.
class ColumnHeaderCollection {
public:
    // Width in twips; 0 leaves the view's own width.
    void Add(const QString& text, int widthTwips = 0);
    int Count() const { return int(texts_.size()); }
    QString Text(int index) const;  // from 1; raises IndexOutOfBounds
    void Clear();

private:
    friend class ListView;
    explicit ColumnHeaderCollection(ListView* view) : view_(view) {}
    ListView* view_;
    QStringList texts_;
    QList<int> widths_;
};

class ListView : public QWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    ListItemCollection& ListItems() { return items_; }
    const ListItemCollection& ListItems() const { return items_; }
    ColumnHeaderCollection& ColumnHeaders() { return headers_; }
    const ColumnHeaderCollection& ColumnHeaders() const { return headers_; }

    ListViewView View() const { return view_; }
    void SetView(ListViewView view);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool on);
    // Large pictures (icon view) and small ones (the other views). Not owned.
    void SetIcons(const ImageList* list);
    void SetSmallIcons(const ImageList* list);
    const ImageList* Icons() const { return icons_; }
    const ImageList* SmallIcons() const { return smallIcons_; }

    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);

    // The view showing the items now (the report's table or the icon list), and the item at
    // a point of its viewport.
    QAbstractItemView* CurrentView() const;
    ListItem* HitTest(const QPoint& viewportPos) const;

signals:
    // A click anywhere on the items' area; after ItemClick when it hit an item.
    void Click();
    void ItemClick(forms::ListItem* item);
    // A double-click on an item, which is then the selected item; beside the items, nothing.
    void DblClick();
    // The user ticked or cleared an item's check box (never when code sets it).
    void ItemCheck(forms::ListItem* item);
    // A key that types a character (Space 32, Enter 13 ...), before the list acts on it; a
    // handler that sets it to 0 takes the key.
    void KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListItem;
    friend class ListItemCollection;
    friend class ColumnHeaderCollection;
    void applyHeaders();
    void applyView();
    void forEachItem(const std::function<void(ListItem*)>& f);

    ListItemCollection items_;
    ColumnHeaderCollection headers_;
    QStandardItemModel* model_;
    QListView* list_;
    QTreeView* table_;
    QStackedLayout* stack_;
    const ImageList* icons_ = nullptr;
    const ImageList* smallIcons_ = nullptr;
    ListViewView view_ = lvwIcon;
    bool checkboxes_ = false;
    bool closing_ = false;
    bool settingCheck_ = false;
};

}  // namespace forms
