#pragma once

// How GoogleTest prints our values in a failure: QString as its quoted text, vb::Variant as
// its type and value. Every test source sees this header (the build includes it first), so
// each value prints one way in the whole executable.

#include "platform/vb/Variant.h"

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os);
QT_END_NAMESPACE

namespace vb {
void PrintTo(const Variant& v, std::ostream* os);
}  // namespace vb
