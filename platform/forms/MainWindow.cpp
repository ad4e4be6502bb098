/*
 * Holds a weak reference to the registered main window and works out from it the MDI area, the
 * active form and the parent for dialogs. Before RegisterMainWindow runs, MainWindow() is null and
 * ActiveForm falls back on Qt's active window. Controls walks a form's widget tree through two
 * helpers that call each other, then reorders the result if RememberCreationOrder has stamped the
 * form; the stamps live in dynamic properties on the widgets themselves. The other functions act
 * on Qt directly: a synthetic Tab, window titles and the override cursor.
 */
#include "platform/forms/MainWindow.h"

#include "platform/skin/Skn.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QVariant>
#include <QWindow>

#include <algorithm>

namespace forms {

namespace {
QPointer<QMainWindow>& mainWindowRef()
{
    // QPointer turns null by itself when the window is destroyed, so MainWindow() cannot hand out
    // a dangling pointer.
    static QPointer<QMainWindow> w;
    return w;
}
QPointer<QWidget>& testActiveRef()
{
    static QPointer<QWidget> w;
    return w;
}
// Kept apart from the pointer because a null pointer alone is ambiguous: if the widget set by a
// test is destroyed, ActiveForm returns null and does not go back to the real rule.
bool& testActiveSet()
{
    static bool set = false;
    return set;
}
}  // namespace

QWidget* DialogParent()
{
    QWidget* w = ActiveForm();
    // window() climbs from an MDI child to the top-level window around it, so a dialog gets a real
    // window as its parent.
    w = w ? w->window() : MainWindow();
    return w && w->isVisible() ? w : nullptr;
}

void RegisterMainWindow(QMainWindow* w)
{
    mainWindowRef() = w;
    skin::SetMainSkinOwner(w);  // the program's skin is the main window's Skn
}
QMainWindow* MainWindow()
{
    return mainWindowRef().data();
}

QMdiArea* MainMdiArea()
{
    QMainWindow* mw = MainWindow();
    if (!mw)
        return nullptr;
    // The usual layout has the area as central widget; the search through all descendants is only
    // needed when it is nested deeper.
    if (auto* area = qobject_cast<QMdiArea*>(mw->centralWidget()))
        return area;
    return mw->findChild<QMdiArea*>();
}

QWidget* ActiveForm()
{
    if (testActiveSet())
        return testActiveRef().data();
    QWidget* active = QApplication::activeWindow();
    QMainWindow* mw = MainWindow();
    // Any other active window, such as a modal dialog, skips this block and is returned as it is.
    // With the main window active and no current child, the result is the main window itself.
    if (mw && (!active || active == mw)) {
        if (QMdiArea* area = MainMdiArea())
            if (QMdiSubWindow* sub = area->currentSubWindow())
                if (sub->widget())
                    return sub->widget();
    }
    return active;
}

void SetActiveFormForTests(QWidget* w)
{
    testActiveRef() = w;
    testActiveSet() = (w != nullptr);
}

namespace {
constexpr char kOrder[] = "forms_creationOrder";

bool isQtPart(const QObject* o)
{
    return o->objectName().startsWith(QLatin1String("qt_"));
}

// Containers whose children are controls; anything else is a leaf.
bool isContainer(const QWidget* w)
{
    // Compares the exact class, not the ancestry: QLabel derives from QFrame and must stay a leaf.
    // A subclass with its own Q_OBJECT therefore does not match here and needs one of the tests
    // below or the forms_container property.
    const QMetaObject* mo = w->metaObject();
    if (mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject)
        return true;
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
        qobject_cast<const QTabWidget*>(w) || qobject_cast<const QSplitter*>(w) ||
        qobject_cast<const QToolBox*>(w) || qobject_cast<const QScrollArea*>(w))
        return true;
    // A form class deriving straight from QWidget/QFrame/QDialog keeps its children too.
    if (qobject_cast<const QDialog*>(w))
        return true;
    return w->property("forms_container").toBool();
}

void collectChildren(QWidget* parent, QList<QWidget*>& out);

// Pages of tab, stack and tool boxes, and the content of a scroll area, are not listed.
void collectInner(QWidget* w, QList<QWidget*>& out)
{
    // Pages are walked by index, so the controls of page 0 come before those of page 1 whatever
    // the order of the child list.
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i))
                collectChildren(page, out);
        return;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < stack->count(); ++i)
            if (QWidget* page = stack->widget(i))
                collectChildren(page, out);
        return;
    }
    if (auto* box = qobject_cast<QToolBox*>(w)) {
        for (int i = 0; i < box->count(); ++i)
            if (QWidget* page = box->widget(i))
                collectChildren(page, out);
        return;
    }
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (QWidget* content = area->widget())
            collectChildren(content, out);
        return;
    }
    collectChildren(w, out);
}

void collectChildren(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and menus parented to the form are windows of their own, and skipping a widget
        // here also skips everything beneath it.
        if (!w || w->isWindow() || isQtPart(w))
            continue;
        // A container is appended before its contents, which gives the depth-first order: frame,
        // the frame's controls, next sibling.
        out.append(w);
        if (isContainer(w))
            collectInner(w, out);
    }
}

}  // namespace

QList<QWidget*> Controls(QWidget* form)
{
    QList<QWidget*> out;
    if (!form)
        return out;
    collectInner(form, out);
    // The form's own stamp is the switch: without it the tree order stands, even if some controls
    // carry stamps.
    if (!form->property(kOrder).isValid())
        return out;
    // Stamped controls in the remembered order, newer ones after them in tree order.
    QList<QWidget*> stamped, fresh;
    for (QWidget* w : out)
        (w->property(kOrder).isValid() ? stamped : fresh).append(w);
    // Stable, so that controls with equal stamps keep their tree order.
    std::stable_sort(stamped.begin(), stamped.end(), [](QWidget* a, QWidget* b) {
        return a->property(kOrder).toInt() < b->property(kOrder).toInt();
    });
    return stamped + fresh;
}

void RememberCreationOrder(QWidget* form)
{
    if (!form)
        return;
    // An invalid QVariant removes the property, so the Controls call below returns the present
    // tree order and not an order remembered earlier.
    form->setProperty(kOrder, QVariant());
    const QList<QWidget*> list = Controls(form);
    for (int i = 0; i < list.size(); ++i)
        list[i]->setProperty(kOrder, i);
    // Only the presence of this value counts, not the number; it is set last because it changes
    // what Controls returns.
    form->setProperty(kOrder, 0);
}

void SendTab(QWidget* window)
{
    QWidget* target = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, hence the separate comparison with window.
    // Focus outside the given window sends the key to the window; with a null window the focused
    // widget gets it.
    if (!target || (window && !window->isAncestorOf(target) && target != window)) {
        target = window;
    }
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // sendEvent delivers before it returns, so the focus has moved by the time the caller goes on;
    // a posted event would wait for the event loop.
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(target, &release);
}

void SetCaption(QWidget* window, const QString& caption)
{
    if (!window)
        return;
    window->setWindowTitle(caption);
    if (!caption.isEmpty() || !window->isWindow())
        return;
    // Forces the native window to exist; before that windowHandle() may be null and there would be
    // nothing to put the blank title on.
    window->winId();  // the window system's window, whose title this is
    if (QWindow* handle = window->windowHandle())
        handle->setTitle(QStringLiteral(" "));
}

void SetDefaultMousePointer()
{
    // Override cursors form a stack, so a single restore could uncover an older one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void SetHourglassMousePointer()
{
    // Replaces the top cursor instead of pushing another, so repeated calls do not deepen the
    // stack.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetArrowMousePointer()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
    else
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

}  // namespace forms
