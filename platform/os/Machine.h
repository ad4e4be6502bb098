#pragma once

// The computer's name and the host-name check for names that reach outside commands.

#include <QString>

#include <functional>

namespace os {

// The computer's short name in capitals, as Windows gives it: the host name up to its first
// ".", upper-cased. "" when the platform call fails.
QString ComputerName();

// Tests stand in for the platform call (false: the call failed); an empty function restores it.
void SetHostNameSourceForTests(std::function<bool(QString*)> source);

// ASCII letters, digits, '-' and '.', not empty, not starting with '-', at most 253 characters:
// safe to hand to a remote-command tool as its target.
bool IsPlainHostName(const QString& name);

}  // namespace os
