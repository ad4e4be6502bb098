#pragma once

// A child window opened as the main window opens one: made and loaded, in a sub-window of
// the area, shown and made the active one, which runs its activation.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace testforms {

// A window the caller made, loaded and shown in the area.
template <class T>
T* ShowInArea(QMdiArea* area, T* w)
{
    w->Load();
    QMdiSubWindow* sub = area->addSubWindow(w);
    w->show();
    sub->show();
    area->setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    return w;
}

template <class T>
T* OpenInArea(QMdiArea* area)
{
    return ShowInArea(area, new T);
}

}  // namespace testforms
