#pragma once

// The tab strip of the runtime over QTabBar: tabs numbered from 1, and a Click on every
// change of the selected tab, by the user or by code. The pages are the window's own
// frames laid over the strip; the strip only shows which one is chosen.

#include <QString>
#include <QTabBar>

namespace forms {

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Adds a tab at the end and returns its number. The first tab added becomes the
    // selected one without a Click, as a strip comes up showing its first tab.
    int AddTab(const QString& caption);
    int Tabs() const { return count(); }
    QString TabCaption(int tab) const;  // "" for a number without a tab

    int Tab() const { return currentIndex() + 1; }  // 0 when the strip has no tab
    // A number without a tab raises 380.
    void SetTab(int tab);

signals:
    void Click();

private:
    bool adding_ = false;
};

}  // namespace forms
