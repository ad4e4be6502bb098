#include "platform/vb/ErrObject.h"

#include <utility>

namespace vb {

ErrObject::ErrObject(long number, QString source, QString description, long helpContext)
    : Number(number), Source(std::move(source)), Description(std::move(description)),
      HelpContext(helpContext)
{
}

const char* ErrObject::what() const noexcept
{
    try {
        QString text = QString::number(Number) + QStringLiteral(": ") + Description;
        if (!Source.isEmpty())
            text += QStringLiteral(" (") + Source + QLatin1Char(')');
        what_ = text.toStdString();
    } catch (...) {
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

QString RuntimeDescription(long number)
{
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 14: return QStringLiteral("Out of string space");
    case 16: return QStringLiteral("Expression too complex");
    case 17: return QStringLiteral("Can't perform requested operation");
    case 18: return QStringLiteral("User interrupt occurred");
    case 20: return QStringLiteral("Resume without error");
    case 28: return QStringLiteral("Out of stack space");
    case 35: return QStringLiteral("Sub or Function not defined");
    case 48: return QStringLiteral("Error in loading DLL");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 93: return QStringLiteral("Invalid pattern string");
    case 94: return QStringLiteral("Invalid use of Null");
    case 380: return QStringLiteral("Invalid property value");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 440: return QStringLiteral("Automation error");
    case 445: return QStringLiteral("Object doesn't support this action");
    case 449: return QStringLiteral("Argument not optional");
    case 450: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    case 482: return QStringLiteral("Printer error");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void RaiseRuntime(long number, const QString& source)
{
    throw ErrObject(number, source, RuntimeDescription(number));
}

}  // namespace vb
