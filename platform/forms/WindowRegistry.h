#pragma once

// The child windows the main window can open, by form name ("FrmUsuarios"). Start-up fills
// the registry once; the main window opens every child window through it, so the menus
// need none of the windows' code.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace forms {

// Makes a new window, loaded and ready to show; never null.
using WindowFactory = std::function<QWidget*()>;

// A second registration of a name replaces the first.
void RegisterWindow(const QString& formName, WindowFactory create);
// The usual registration: `new T`, then its load (ChildWindow::Load) when it has one.
template <class T>
void RegisterWindow(const QString& formName)
{
    RegisterWindow(formName, [] {
        auto* window = new T;
        if constexpr (requires { window->Load(); })
            window->Load();
        return static_cast<QWidget*>(window);
    });
}
void UnregisterWindow(const QString& formName);

bool IsWindowRegistered(const QString& formName);
// A new window of that name, or null when the name is not registered.
QWidget* CreateWindow(const QString& formName);
// Sorted, for listings and tests.
QStringList RegisteredWindows();

}  // namespace forms
