/*
 * Watches a window through an event filter and moves to its new MDI frame whenever it is
 * reparented. Activation comes from the frame's state changes when there is a frame, and from the
 * window's own activation events when it stands alone; both keep one active flag. A fixed border
 * asked for early is remembered and applied at the first frame or show.
 */
#include "platform/forms/ChildFrame.h"

#include <QEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QWidget>

namespace forms {

namespace {

constexpr Qt::WindowFlags kFixedFrame = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

ChildFrame::ChildFrame(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
    follow();
}

void ChildFrame::SetFixedBorder()
{
    fixed_ = true;
    follow();
    // With no frame and nothing shown yet, the size may still change, so pinning it waits for
    // follow() or the Show event.
    if (frame_ || window_->isVisible())
        fixSize();
}

void ChildFrame::fixSize()
{
    if (!fixed_)
        return;
    window_->setFixedSize(window_->size());
    // A frame larger than the window (maximised) keeps the controls where the design put
    // them, from the top left, as a fixed form's client area grows to the right and down.
    if (frame_ && frame_->layout()) {
        frame_->layout()->setAlignment(window_, Qt::AlignLeft | Qt::AlignTop);
        frame_->layout()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // setWindowFlags hides the frame, so it runs only when the hints differ, and a visible frame
    // is shown again. The window type bits are left out of the comparison.
    if (frame_ && (frame_->windowFlags() & ~Qt::WindowType_Mask) != (kFixedFrame & ~Qt::WindowType_Mask)) {
        const bool shown = frame_->isVisible();
        frame_->setWindowFlags(kFixedFrame);
        if (shown)
            frame_->show();
    }
}

void ChildFrame::follow()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    if (frame == frame_)
        return;
    if (frame_)
        disconnect(frame_, nullptr, this, nullptr);
    frame_ = frame;
    active_ = false;
    if (!frame_)
        return;
    connect(frame_, &QMdiSubWindow::windowStateChanged, this, &ChildFrame::frameStateChanged);
    fixSize();
    // A frame that is already active sends no further state change to report it.
    if (frame_->isVisible() && (frame_->windowState() & Qt::WindowActive)) {
        active_ = true;
        emit Activated();
    }
}

void ChildFrame::frameStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool now = newState & Qt::WindowActive;
    const bool before = oldState & Qt::WindowActive;
    active_ = now;
    // Maximising an active frame also lands here, with both states active, and must not raise the
    // signal again.
    if (now && !before)
        emit Activated();
}

bool ChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::ParentChange: follow(); break;
    case QEvent::Show:
        if (!frame_)
            fixSize();
        break;
    case QEvent::WindowActivate:
        // Inside an area, Qt passes the main window's activation down to its children, so only a
        // top-level window counts it.
        if (window_->isWindow() && !active_) {
            active_ = true;
            emit Activated();
        }
        break;
    case QEvent::WindowDeactivate:
        if (window_->isWindow())
            active_ = false;
        break;
    default: break;
    }
    return false;
}

}  // namespace forms
