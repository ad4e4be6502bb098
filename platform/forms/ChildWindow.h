#pragma once

// The base of every child window of the main window: form name, caption, smallest size,
// one load that applies the main window's skin (unless the window asks for none) and runs
// the window's Form_Load inside the guard, and the window's Form_Unload as it closes. A
// window class sets its controls up in its constructor and its data in Form_Load; the
// window registry runs the load right after making the window.

#include "platform/forms/FormBase.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QShowEvent;

namespace forms {

class ChildWindow : public QWidget, public FormBase {
    Q_OBJECT
public:
    // The smallest size a child window opens at, in pixels.
    static constexpr int MinimumWidth = 480;
    static constexpr int MinimumHeight = 320;

    // The skin, then Form_Load, inside the guard with the origin "<prefix>.Form_Load"; once,
    // at the latest when the window is first shown. False when the load failed: the failure
    // is already reported and the window still opens, as a form whose load trapped its error.
    bool Load();
    bool IsLoaded() const { return loaded_; }

    // The size the window gave itself, once it did: a window placed in twips has no layout to
    // ask, and would otherwise open at the smallest size.
    QSize sizeHint() const override;
    // The window holds an add or an edit not saved yet.
    virtual bool IsEditing() const { return false; }
    // The window's unload, as it closes (its close box, its own exit, the main window
    // closing); a Cancel other than 0 keeps it open.
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    // A placement made before the window had its frame (in its load, before the main
    // window's area took it) is made once more when the window first shows in a frame; a
    // window shown on its own keeps the first.
    void RepeatPlacementInFrame(std::function<void()> place) { placeInFrame_ = std::move(place); }

protected:
    ChildWindow(const QString& formName, const QString& caption, QWidget* parent = nullptr,
                const QString& originPrefix = QString());

    // The window's own load; raises freely, the base reports it.
    virtual void Form_Load() {}
    // A window the skin leaves alone: its load applies none. Set before the load.
    void SetSkinned(bool skinned) { skinned_ = skinned; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The focus left the window's controls for none (the control that had it was disabled or
    // hidden by code): the next control in tab order takes it, so the window's keys still work.
    void keepFocus(QWidget* lost);

    bool loaded_ = false;
    bool loadFailed_ = false;
    bool skinned_ = true;
    std::function<void()> placeInFrame_;
};

}  // namespace forms
