#pragma once

// The runtime's default property of a control, as text: what `control = "x"` writes.

#include <QString>

class QWidget;

namespace forms {

// A text box's or an editable combo box's text, a label's or a button's caption; for a
// drop-down list the entry of that text (none there raises 383); other widgets their
// user property. A widget with none raises 438, a null one 91.
void SetDefaultText(QWidget* w, const QString& text);
QString DefaultText(const QWidget* w);

}  // namespace forms
