#include "platform/forms/TabOrder.h"

#include "platform/forms/Forms.h"

#include <QSet>
#include <QWidget>

namespace forms {

QList<QWidget*> TabOrder(QWidget* window)
{
    QList<QWidget*> out;
    if (!window)
        return out;
    const QList<QWidget*> controls = Controls(window);
    const QSet<QWidget*> members(controls.cbegin(), controls.cend());
    // The focus chain is one ring per top-level window; walk it once round.
    QWidget* start = window;
    QWidget* w = start->nextInFocusChain();
    for (int guard = 0; w && w != start && guard < 100000; ++guard, w = w->nextInFocusChain())
        if (members.contains(w) && (w->focusPolicy() & Qt::TabFocus) && !out.contains(w))
            out.append(w);
    return out;
}

void SetTabOrderFirst(QWidget* window, const QList<QWidget*>& first)
{
    if (!window)
        return;
    QList<QWidget*> order = first;
    for (QWidget* w : TabOrder(window))
        if (!order.contains(w))
            order.append(w);
    // Qt reads the ring without the window, which takes no focus; for a moment it does,
    // so the chain starts right after it.
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = window;
    for (QWidget* w : order) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    window->setFocusPolicy(policy);
}

}  // namespace forms
