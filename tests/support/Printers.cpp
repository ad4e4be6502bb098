/*
 * Text goes out as UTF-8, and quotes inside a QString are printed unescaped.
 */
#include "tests/support/Printers.h"

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vb {
void PrintTo(const Variant& v, std::ostream* os)
{
    *os << v.debugText().toStdString();
}
}  // namespace vb
