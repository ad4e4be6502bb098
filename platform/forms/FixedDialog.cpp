#include "platform/forms/FixedDialog.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace forms {

namespace {

class KeepRestored : public QObject {
public:
    explicit KeepRestored(QDialog* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || event->type() != QEvent::WindowStateChange)
            return false;
        if (dialog->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
            // After the window system has done with its own change.
            QPointer<QDialog> d = dialog;
            QTimer::singleShot(0, this, [d] {
                if (!d)
                    return;
                d->setWindowState(Qt::WindowNoState);
                d->raise();
                d->activateWindow();
            });
        }
        return false;
    }
};

}  // namespace

void SetFixedDialogFrame(QDialog* dialog, CloseBox closeBox, Qt::WindowType type)
{
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox == CloseBox::Shown)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // The runtime's fixed border: no grip to drag the size by.
    flags |= Qt::MSWindowsFixedSizeDialogHint;
    dialog->setWindowFlags(flags);
    dialog->setSizeGripEnabled(false);
    // The filter has no meta-object of its own, so a property marks the dialog that has it.
    static const char* const kInstalled = "seg_keepRestored";
    if (!dialog->property(kInstalled).toBool()) {
        new KeepRestored(dialog);
        dialog->setProperty(kInstalled, true);
    }
}

}  // namespace forms
