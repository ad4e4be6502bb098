/*
 * Finds a form's indexed controls by object name, at any depth, and raises error 340 for an absent
 * index; ControlArray is built on both.
 */
#include "platform/forms/ControlArray.h"

#include <QRegularExpression>

namespace forms {

namespace detail {

void RaiseMissingElement(int index)
{
    vb::Raise(340, QString(), vb::RuntimeDescription(340, QString::number(index)));
}

QMap<int, QObject*> FindElements(QWidget* form, const QString& baseName)
{
    QMap<int, QObject*> out;
    if (!form || baseName.isEmpty())
        return out;
    const QRegularExpression re(QStringLiteral("^%1_(\\d{1,5})$").arg(QRegularExpression::escape(baseName)));
    for (QObject* o : form->findChildren<QObject*>()) {
        const auto m = re.match(o->objectName());
        if (!m.hasMatch())
            continue;
        const int index = m.captured(1).toInt();
        // Five digits reach 99999, so the upper limit needs its own test.
        if (index > 32767)
            continue;
        // Leading zeros count as the same index: Base_1 and Base_01 both give 1.
        if (out.contains(index)) {
            qWarning("forms: two controls named %s; the first is kept", qPrintable(o->objectName()));
            continue;
        }
        out.insert(index, o);
    }
    return out;
}

}  // namespace detail

}  // namespace forms
