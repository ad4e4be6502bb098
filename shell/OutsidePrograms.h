#pragma once

// The outside programs the main window starts, never waiting for them: the desk programs
// of its Escritorio menu, each named by a setting of section "Rutas" with the Windows path
// as its default, and another program of the suite run for its menu harvest. A program
// that does not start raises error 53 (source "MdiMenu") with one clear sentence.

#include "platform/os/Process.h"

#include <QString>

namespace shell {

// "File not found", the runtime's error for a program that cannot be started.
constexpr long ProgramNotFound = 53;

// Starts the program of setting `key` ("ProgramaCalculadora" ...), else `defaultPath`,
// through the drive-path mapping. The error names the setting to fill in.
void StartConfiguredProgram(const QString& key, const QString& defaultPath, os::WindowStyle style);

// Starts `program` with the single argument "Menu", minimised with focus.
void StartMenuHarvest(const QString& program);

}  // namespace shell
