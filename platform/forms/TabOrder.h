#pragma once

// The order in which Tab visits a window's controls (the runtime's TabIndex).

#include <QList>

class QWidget;

namespace forms {

// The controls of the window (as Controls lists them) that Tab stops at, in Tab's order.
QList<QWidget*> TabOrder(QWidget* window);
// Puts these controls first in the window's tab order, in this sequence; the window's
// other controls follow them in their present order.
void SetTabOrderFirst(QWidget* window, const QList<QWidget*>& first);

}  // namespace forms
