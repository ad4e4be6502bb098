#pragma once

// Reads report layout files (the XML format of FORMAT.md). A file that is not such a layout,
// or breaks one of its rules, is refused with its line and column.

#include "platform/report/Design.h"

#include <QByteArray>
#include <QString>

namespace report {

constexpr long ErrLayoutNotFound = 53;    // the runtime's "file not found"
constexpr long ErrLayoutInvalid = 31037;  // the runtime's "error loading from file"

// Raises ErrLayoutNotFound when the file cannot be read, ErrLayoutInvalid when it is not a
// valid layout; the description names the file, the line and the column.
Design LoadLayout(const QString& path);
Design ParseLayout(const QByteArray& xml, const QString& fileName = QString());

}  // namespace report
