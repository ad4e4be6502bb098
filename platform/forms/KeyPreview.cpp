/*
 * Watches key presses for a whole window through an event filter on the application, since a
 * filter on the window alone would not see keys sent to its children. Each key goes through the
 * key-down handler and then the key-press handler, and either can stop it. The filter is a child
 * of the window, so it ends with it.
 */
#include "platform/forms/KeyPreview.h"

#include "platform/forms/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace forms {

namespace {

class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget* window, KeyDownHandler down, KeyPressHandler press)
        : QObject(window), window_(window), down_(std::move(down)), press_(std::move(press))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // window_ turns null once the window's destruction is under way, before its child objects
        // are deleted.
        if (event->type() != QEvent::KeyPress || !window_)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // Once per key: on its way to the focus control, not again as it climbs the parents.
        if (!w || w != QApplication::focusWidget())
            return false;
        if (w != window_ && !window_->isAncestorOf(w))
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (down_) {
            int code = VbKeyCode(k);
            down_(code, VbShift(k->modifiers()));
            // VbKeyCode does not return 0, so a 0 here comes from the handler. Returning now also
            // skips the key-press handler.
            if (code == 0)
                return true;
        }
        if (press_) {
            int ascii = VbKeyAscii(k);
            if (ascii != 0) {
                press_(ascii);
                if (ascii == 0)
                    return true;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    KeyDownHandler down_;
    KeyPressHandler press_;
};

}  // namespace

void SetKeyPreview(QWidget* window, KeyDownHandler keyDown, KeyPressHandler keyPress)
{
    if (window)
        new KeyPreviewFilter(window, std::move(keyDown), std::move(keyPress));
}

}  // namespace forms
