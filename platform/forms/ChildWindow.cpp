#include "platform/forms/ChildWindow.h"

#include "platform/skin/Skn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace forms {

ChildWindow::ChildWindow(const QString& formName, const QString& caption, QWidget* parent,
                         const QString& originPrefix)
    : QWidget(parent), FormBase(formName, originPrefix)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setMinimumSize(MinimumWidth, MinimumHeight);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now || !old || !isAncestorOf(old))
            return;
        // Once the change that took the focus away is over.
        QPointer<QWidget> lost = old;
        QTimer::singleShot(0, this, [this, lost] { keepFocus(lost); });
    });
}

void ChildWindow::keepFocus(QWidget* lost)
{
    if (QApplication::focusWidget() || !isVisible() || !window()->isActiveWindow())
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
            return;
    QWidget* from = lost && isAncestorOf(lost) ? lost : this;
    // Once round the window's chain at most: a control taken out of it never comes back.
    const int controles = int(findChildren<QWidget*>().size());
    QWidget* w = from->nextInFocusChain();
    for (int i = 0; w && w != from && i <= controles; ++i, w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

bool ChildWindow::Load()
{
    if (loaded_)
        return !loadFailed_;
    // Set before the body runs: a load that shows the window must not start a second one.
    loaded_ = true;
    loadFailed_ = !Guard(QStringLiteral("Form_Load"), [this] {
        if (skinned_)
            skin::ApplyMainSkin(this);
        Form_Load();
    });
    return !loadFailed_;
}

QSize ChildWindow::sizeHint() const
{
    return testAttribute(Qt::WA_Resized) ? size() : QWidget::sizeHint();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        event->ignore();
    else
        event->accept();
}

void ChildWindow::showEvent(QShowEvent* event)
{
    Load();
    // The frame keeps the skin the window loaded with (see skin::KeepSkinOnFrame).
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        skin::KeepSkinOnFrame(this, sub);
    // The frame has its size by now and is not placed yet; a move now is where it opens.
    if (placeInFrame_ && !isWindow())
        std::exchange(placeInFrame_, {})();
    else
        placeInFrame_ = {};
    QWidget::showEvent(event);
}

}  // namespace forms
