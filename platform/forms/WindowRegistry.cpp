/*
 * Maps form names to the functions that make their windows, in one hash shared by all the calls
 * here.
 */
#include "platform/forms/WindowRegistry.h"

#include <QHash>

namespace forms {

namespace {
QHash<QString, WindowFactory>& factories()
{
    // Built on the first call, so a registration made during static initialisation already finds
    // it.
    static QHash<QString, WindowFactory> registry;
    return registry;
}
}  // namespace

void RegisterWindow(const QString& formName, WindowFactory create)
{
    // An empty function removes the name, so every stored one can be called.
    if (create)
        factories().insert(formName, std::move(create));
    else
        factories().remove(formName);
}

void UnregisterWindow(const QString& formName)
{
    factories().remove(formName);
}

bool IsWindowRegistered(const QString& formName)
{
    return factories().contains(formName);
}

QWidget* CreateWindow(const QString& formName)
{
    const WindowFactory create = factories().value(formName);
    return create ? create() : nullptr;
}

QStringList RegisteredWindows()
{
    QStringList names = factories().keys();
    names.sort();
    return names;
}

}  // namespace forms
