/*
 * Creates, words and throws the runtime's error objects. Raise and RaiseRuntime throw a new error;
 * as it climbs, withOrigin and withSource return changed copies and leave the caught object as it
 * was.
 */
#include "platform/vb/ErrObject.h"

#include <utility>

namespace vb {

ErrObject::ErrObject(long number, QString source, QString description, long helpContext)
    : Number(number), Source(std::move(source)), Description(std::move(description)), HelpContext(helpContext)
{
}

// The text is rebuilt on each call inside what_, so the returned pointer lasts only until the next
// call or the object's end. Error 6 from "Caja" reads "6: Desbordamiento (Caja)".
const char* ErrObject::what() const noexcept
{
    try {
        QString text = QString::number(Number) + QStringLiteral(": ") + Description;
        if (!Source.isEmpty())
            text += QStringLiteral(" (") + Source + QLatin1Char(')');
        what_ = text.toStdString();
    } catch (...) {
        // Nothing may leave a noexcept function, so a failed allocation yields an empty text.
        what_.clear();
    }
    return what_.c_str();
}

ErrObject ErrObject::withOrigin(const QString& origin) const
{
    ErrObject e(Number, Source, Description, HelpContext);
    // The program's own validation errors (1) carry the message for the user in their
    // source untouched; everything else collects the trail of procedures it crossed.
    if (Number != ErrNumber::Validation)
        e.Source = Source + QStringLiteral(" | ") + origin;
    return e;
}

ErrObject ErrObject::withSource(const QString& source) const
{
    return ErrObject(Number, source, Description, HelpContext);
}

void Raise(long number, const QString& source, const QString& description, long helpContext)
{
    throw ErrObject(number, source, description.isEmpty() ? RuntimeDescription(number) : description,
                    helpContext);
}

void RaiseRuntime(long number, const QString& source)
{
    throw ErrObject(number, source, RuntimeDescription(number));
}

}  // namespace vb
