#pragma once

// The computer's name and the host-name check for names that reach outside commands.

#include <QString>

namespace os {

// The machine's host name; "" when it cannot be read.
QString ComputerName();

// ASCII letters, digits, '-' and '.', not empty, not starting with '-', at most 253 characters:
// safe to hand to a remote-command tool as its target.
bool IsPlainHostName(const QString& name);

} // namespace os
