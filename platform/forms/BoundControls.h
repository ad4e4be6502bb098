#pragma once

// The properties a bound control carries: Tag (its mask), DataField (its column) and the
// changed flag of the user's edits.

#include <QObject>
#include <QString>
#include <QWidget>

namespace forms {

// Tag and DataField are the dynamic properties "Tag" and "DataField" ("" when unset).
QString Tag(const QObject* o);
void SetTag(QObject* o, const QString& tag);
QString DataField(const QObject* o);
void SetDataField(QObject* o, const QString& field);
// The changed flag of a bound control (dynamic property "DataChanged"). TrackDataChanged
// raises it on the user's edits only (typing, pasting, choosing, clicking), never when
// code sets the value; the code that shows a record clears it.
bool DataChanged(const QObject* o);
void SetDataChanged(QObject* o, bool changed);
void TrackDataChanged(QWidget* control);  // QLineEdit, QTextEdit, QComboBox, QAbstractButton

}  // namespace forms
