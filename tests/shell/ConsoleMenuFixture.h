#pragma once

// The console's own menu table (shell/MainMenuItems.h) as the tests use it: a model built
// from it, the names the harvest registers, the visible items of a model.

#include "shell/MainMenuItems.h"
#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace testshell {

inline void BuildConsoleMenu(MenuModel& m)
{
    AddMainWindowControls(m);
}

// Names of the menu items before the closing mark (the ones the harvest registers).
inline QStringList RegisteredItems()
{
    QStringList out;
    for (const MainMenuItem& it : MainMenuItems) {
        if (QString::fromUtf8(it.name) == QLatin1String(basUsuarios::MenuCierre))
            break;
        out << QString::fromUtf8(it.name);
    }
    return out;
}

// Names of the visible menu items.
inline QSet<QString> VisibleItems(const MenuModel& m)
{
    QSet<QString> out;
    for (const WindowControl* c : m.Controls())
        if (c->IsMenuItem() && c->Visible())
            out.insert(c->Name());
    return out;
}

}  // namespace testshell
