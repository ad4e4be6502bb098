/*
 * Writes or reads a control's text by trying the known widget classes in turn, then falling back
 * on a property found through the meta-object. Reading and writing follow the same order of
 * classes. A null widget raises an error before any cast.
 */
#include "platform/forms/DefaultProperty.h"

#include "platform/forms/ComboBox.h"
#include "platform/vb/ErrObject.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

namespace {

QMetaProperty textProperty(const QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    // The property a class marks as USER comes first; one named "text" is only the second choice.
    // An invalid result tells the callers there is neither.
    QMetaProperty p = mo->userProperty();
    if (p.isValid())
        return p;
    const int i = mo->indexOfProperty("text");
    return i >= 0 ? mo->property(i) : QMetaProperty();
}

}  // namespace

void SetDefaultText(QWidget* w, const QString& text)
{
    if (!w)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
            return;
        }
        // MatchFixedString ignores case, so "rojo" finds "Rojo"; the first match is taken.
        const int i = c->findText(text, Qt::MatchFixedString);
        if (i < 0)
            vb::Raise(383, QString(), vb::RuntimeDescription(383, QStringLiteral("Text")));
        // SetListIndex raises Click when the entry changes; a plain setCurrentIndex would leave
        // the handlers of a forms::ComboBox uncalled.
        if (auto* ours = qobject_cast<ComboBox*>(c))
            ours->SetListIndex(i);
        else
            c->setCurrentIndex(i);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    } else {
        const QMetaProperty prop = textProperty(w);
        // write also fails when the text can't be converted to the property's type, and that
        // raises 438 like a missing property.
        if (!prop.isValid() || !prop.isWritable() || !prop.write(w, text))
            vb::RaiseRuntime(438);
    }
}

QString DefaultText(const QWidget* w)
{
    if (!w)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    const QMetaProperty prop = textProperty(w);
    if (!prop.isValid())
        vb::RaiseRuntime(438);
    // A property of another type is returned in its string form, "" when it has none.
    return prop.read(w).toString();
}

}  // namespace forms
