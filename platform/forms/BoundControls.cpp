/*
 * Stores a bound control's values as dynamic properties on the Qt object itself, so they live
 * exactly as long as the control. Reading from a null object gives an empty or false value, and
 * writing to one does nothing. Tracking ties the edit signals of the control's kind to one setter
 * that only raises the flag.
 */
#include "platform/forms/BoundControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace forms {

namespace {
constexpr char kTag[] = "Tag";
constexpr char kDataField[] = "DataField";
constexpr char kDataChanged[] = "DataChanged";
constexpr char kTracked[] = "forms_dataChangedTracked";

QString stringProperty(const QObject* o, const char* name)
{
    return o ? o->property(name).toString() : QString();
}
}  // namespace

QString Tag(const QObject* o)
{
    return stringProperty(o, kTag);
}
void SetTag(QObject* o, const QString& tag)
{
    if (o)
        o->setProperty(kTag, tag);
}
QString DataField(const QObject* o)
{
    return stringProperty(o, kDataField);
}
void SetDataField(QObject* o, const QString& field)
{
    if (o)
        o->setProperty(kDataField, field);
}
bool DataChanged(const QObject* o)
{
    return o && o->property(kDataChanged).toBool();
}
void SetDataChanged(QObject* o, bool changed)
{
    if (o)
        o->setProperty(kDataChanged, changed);
}

void TrackDataChanged(QWidget* control)
{
    // The mark left on the control makes a second call do nothing; otherwise each call would add
    // another set of connections.
    if (!control || control->property(kTracked).toBool())
        return;
    control->setProperty(kTracked, true);
    auto raise = [control] { SetDataChanged(control, true); };
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textEdited, control, raise);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // Choosing the entry already shown counts too, while setCurrentIndex does not emit this
        // signal.
        QObject::connect(c, &QComboBox::activated, control, raise);
        // Only an editable combo box has a line edit, so make it editable before tracking it.
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, control, raise);
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, control, raise);
    } else if (qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)) {
        // Edits by code go through setPlainText/setText, which the caller follows with
        // SetDataChanged(false); the user's keys and pastes reach the document as well.
        QObject* doc = nullptr;
        if (auto* t = qobject_cast<QTextEdit*>(control))
            doc = t->document();
        else
            doc = static_cast<QPlainTextEdit*>(control)->document();
        QObject::connect(static_cast<QTextDocument*>(doc), &QTextDocument::contentsChange, control,
                         [control](int, int removed, int added) {
                             // Focus stands in for the user here: filling an unfocused control
                             // leaves the flag alone, filling the focused one raises it.
                             if ((removed || added) && control->hasFocus())
                                 SetDataChanged(control, true);
                         });
    }
}

}  // namespace forms
