#pragma once

// The tabbed control of the runtime with pages: tabs numbered from 1, each with a page
// that holds the controls shown under it, and a Click on every change of the selected
// tab, by the user or by code. Unlike TabStrip, which only shows which tab is chosen, the
// pages make Qt show and hide what lies on them, and let forms::Controls list it.
//
// A control on a page that is not showing cannot take the focus in Qt; SetFocus selects
// the pages that hold a control before it focuses it.

#include <QRect>
#include <QString>
#include <QTabWidget>

namespace forms {

class TabPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TabPages(QWidget* parent = nullptr);

    // Adds a tab with an empty page and returns its number. The first tab added becomes
    // the selected one without a Click, as the control comes up showing its first tab.
    int AddTab(const QString& caption);
    int Tabs() const { return count(); }
    QString TabCaption(int tab) const;  // "" for a number without a tab
    // The page of a tab; a number without a tab raises 380.
    QWidget* Page(int tab) const;
    // Where the pages lie inside the control, as its style lays them out; also before the
    // control is first shown, when Qt has not placed them yet.
    QRect PageArea() const;

    int Tab() const { return currentIndex() + 1; }  // 0 when there is no tab
    // A number without a tab raises 380. Selecting the tab already selected raises nothing.
    void SetTab(int tab);

signals:
    void Click();

private:
    bool adding_ = false;
};

// Selects, from the outermost in, every tab page that holds the control, then gives it
// the focus. A control that is disabled, or whose window is hidden, keeps its place as
// the window's focus control for when it can take it.
void SetFocus(QWidget* control);

}  // namespace forms
