#pragma once

// The combo box of the runtime over QComboBox: entries with a long of item data,
// ListIndex (-1 for none), NewIndex and ListCount. Click comes when the user chooses an
// entry and whenever code changes ListIndex, as the runtime raises it; adding entries
// never selects one.

#include <QComboBox>
#include <QString>

namespace forms {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Adds an entry at the end, or before `index`; NewIndex becomes its index.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();  // NewIndex -1, ListIndex -1

    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    // -1 clears the selection; another index outside the list raises 380.
    void SetListIndex(int index);
    int NewIndex() const { return newIndex_; }
    QString List(int index) const;  // "" outside the list
    // Item data of an entry (0 when never set); an index outside the list raises 381.
    long ItemData(int index) const;
    void SetItemData(int index, long value);
    QString Text() const { return currentText(); }

signals:
    void Click();

private:
    void requireIndex(int index) const;
    int newIndex_ = -1;
};

}  // namespace forms
