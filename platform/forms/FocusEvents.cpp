#include "platform/forms/FocusEvents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

namespace forms {

namespace {

bool passing(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// Keeps whether the control holds the focus as the runtime counts it: a passing focus-out
// leaves it holding it, so the focus-in that follows is not a new GotFocus.
class FocusFollower : public QObject {
public:
    FocusFollower(QWidget* control, std::function<void()> got, std::function<void()> lost)
        : QObject(control), control_(control), got_(std::move(got)), lost_(std::move(lost))
    {
        control->installEventFilter(this);
        // The focus may move on while the window is inactive (code focusing another control
        // behind a box); the control it left still loses it when that shows.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!holding_ || !now || now == control_ || !control_)
                return;
            if (control_->isAncestorOf(now) || now->window() != control_->window())
                return;
            if (now->windowType() == Qt::Popup)
                return;
            leave();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != control_)
            return false;
        if (event->type() == QEvent::FocusIn) {
            if (!holding_) {
                holding_ = true;
                if (got_)
                    got_();
            }
        } else if (event->type() == QEvent::FocusOut) {
            if (passing(static_cast<QFocusEvent*>(event)->reason()))
                return false;
            // Disabled or hidden by code (a frame switched off, a tab changed): nobody left
            // it, and what it holds belongs to a record that may no longer be there.
            if (!control_->isEnabled() || !control_->isVisible())
                holding_ = false;
            else if (holding_)
                leave();
        }
        return false;
    }

private:
    void leave()
    {
        holding_ = false;
        if (lost_)
            lost_();
    }

    QPointer<QWidget> control_;
    std::function<void()> got_;
    std::function<void()> lost_;
    bool holding_ = false;
};

}  // namespace

void ConnectFocus(QWidget* control, std::function<void()> gotFocus, std::function<void()> lostFocus)
{
    if (control)
        new FocusFollower(control, std::move(gotFocus), std::move(lostFocus));
}

}  // namespace forms
