#pragma once

// A child window's frame as the window's own code sees it: the MDI sub-window the main
// window's area puts it in, or the window itself when it stands alone (a test, a window
// shown on its own). It tells the window each time it becomes the active one, as the
// runtime's Activate does, and keeps a fixed single border on whichever frame it has.

#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace forms {

class ChildFrame : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the window.
    explicit ChildFrame(QWidget* window);

    // A fixed single border without minimise and maximise buttons: the window keeps the
    // size it has when it first gets a frame (or is first shown), and offers only close.
    void SetFixedBorder();
    // The window is the active one now.
    bool IsActive() const { return active_; }

signals:
    // Each time the window becomes the active one: its sub-window becomes the area's
    // active sub-window, or, standing alone, the window gets the activation. Switching
    // away and back raises it again; the window keeps its own once-per-opening mark.
    void Activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void fixSize();
    void frameStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    QWidget* window_;
    QPointer<QMdiSubWindow> frame_;
    bool fixed_ = false;
    bool active_ = false;
};

}  // namespace forms
