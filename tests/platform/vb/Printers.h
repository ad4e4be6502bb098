#pragma once

#include "platform/vb/ErrObject.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vb {
inline void PrintTo(const Variant& v, std::ostream* os)
{
    *os << v.debugText().toStdString();
}
}  // namespace vb

// Runs f and gives the error number it raised, 0 when it raised none.
template <class F>
long ErrNumberOf(F&& f)
{
    try {
        f();
    } catch (const vb::ErrObject& e) {
        return e.Number;
    }
    return 0;
}
