/*
 * Rebuilds its own entries at the end of the menu on each aboutToShow, leaving the menu's other
 * items alone, so the list matches the windows open at that moment.
 */
#include "shell/WindowListMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

WindowListMenu::WindowListMenu(QMenu* menu, QMdiArea* area, QObject* parent)
    : QObject(parent), menu_(menu), area_(area)
{
    if (menu)
        connect(menu, &QMenu::aboutToShow, this, &WindowListMenu::Refresh);
}

void WindowListMenu::Refresh()
{
    if (!menu_ || !area_)
        return;
    for (QAction* a : entries_) {
        menu_->removeAction(a);
        // Deletion waits for the event loop, so an action still delivering its signal is not
        // destroyed under it.
        a->deleteLater();
    }
    // Cleared before the early return, so no removed action is handled again next time.
    entries_.clear();
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    if (windows.isEmpty())
        return;
    entries_.append(menu_->addSeparator());
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        ++n;
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        QAction* a = menu_->addAction(QStringLiteral("&%1 %2").arg(n).arg(caption));
        a->setObjectName(QStringLiteral("ventana_%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == area_->activeSubWindow());
        // The window may close after the list is built; the guarded pointer then turns null and
        // the entry does nothing.
        QPointer<QMdiSubWindow> target = sub;
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target || !area_)
                return;
            if (target->isMinimized())
                target->showNormal();
            area_->setActiveSubWindow(target);
        });
        entries_.append(a);
    }
}
