#include "platform/forms/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace forms {

namespace {

// The letter or digit of a key pressed with Alt alone, or 0.
QChar accessLetter(const QKeyEvent* e)
{
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return {};
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return QChar(k);
    return {};
}

bool usesLetter(const QAbstractButton* b, QChar letter)
{
    const QKeySequence key = QKeySequence::mnemonic(b->text());
    return !key.isEmpty() && key[0].key() == Qt::Key(letter.unicode());
}

class AccessKeyRouter : public QObject {
public:
    explicit AccessKeyRouter(QMainWindow* main) : QObject(main), main_(main)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        // Once per key, on its way to the focus control (or to the window, when none has it).
        QWidget* focus = QApplication::focusWidget();
        if (!watched->isWidgetType() || (focus && watched != focus))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            // The key a button took: nothing else sees it.
            if (swallow_) {
                const bool taken = key->key() == swallow_;
                swallow_ = 0;
                if (taken)
                    return true;
            }
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && toMenuBar())
                return true;
            return false;
        }
        const QChar letter = accessLetter(key);
        if (letter.isNull())
            return false;
        QWidget* child = activeChild();
        if (!child)
            return false;
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* b : child->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && usesLetter(b, letter))
                buttons.append(b);
        if (buttons.isEmpty())
            return false;
        key->accept();
        swallow_ = key->key();
        if (buttons.size() == 1) {
            QPointer<QAbstractButton> b = buttons.first();
            // As a click, once the key is done with.
            QTimer::singleShot(0, b, [b] {
                if (b && b->isVisible() && b->isEnabled())
                    b->click();
            });
        } else {
            // Several buttons with one letter: each press moves on to the next of them.
            const int i = buttons.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
            buttons.value(i + 1, buttons.first())->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }

private:
    // The child window that has the keyboard: the main window's active sub-window, while no
    // other window (a box, a dialog) is active.
    QWidget* activeChild() const
    {
        if (!main_ || QApplication::activeWindow() != main_)
            return nullptr;
        QMdiArea* area = main_->findChild<QMdiArea*>();
        QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (!sub || !sub->widget() || (focus && !sub->isAncestorOf(focus)))
            return nullptr;
        return sub->widget();
    }

    bool toMenuBar()
    {
        if (!main_ || QApplication::activeWindow() != main_ || !main_->menuBar())
            return false;
        for (QAction* a : main_->menuBar()->actions())
            if (a->isVisible() && a->isEnabled()) {
                main_->menuBar()->setActiveAction(a);
                return true;
            }
        return false;
    }

    QPointer<QMainWindow> main_;
    int swallow_ = 0;
};

}  // namespace

void RouteAccessKeys(QMainWindow* main)
{
    if (main)
        new AccessKeyRouter(main);
}

}  // namespace forms
