#pragma once

// A child window opened as the main window opens one: made and loaded, in a sub-window of
// the area, shown and made the active one, which runs its activation.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace testsecurity {

template <class T>
T* OpenInArea(QMdiArea* area)
{
    auto* w = new T;
    w->Load();
    QMdiSubWindow* sub = area->addSubWindow(w);
    w->show();
    sub->show();
    area->setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    return w;
}

}  // namespace testsecurity
