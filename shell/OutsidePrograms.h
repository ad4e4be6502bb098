#pragma once

// The outside programs the main window starts: the desk programs of its Escritorio menu,
// never waited for, each named by a setting of section "Rutas" with the Windows path as its
// default; and another program of the suite run for its menu harvest, which is waited for so
// that the console can say whether the menus were registered. A program that does not start
// raises error 53 (source "MdiMenu") with one clear sentence.

#include "platform/os/Process.h"

#include <QString>

namespace shell {

// The runtime's "No se encontró el archivo", its error for a program that cannot be started.
constexpr long ProgramNotFound = 53;

// Starts the program of setting `key` ("ProgramaCalculadora" ...), else `defaultPath`,
// through the drive-path mapping. The error names the setting to fill in.
void StartConfiguredProgram(const QString& key, const QString& defaultPath, os::WindowStyle style);

// How long a harvest is waited for: the program starts, may wait for the database as long
// as its own statements do, and writes.
constexpr int MenuHarvestTimeoutMs = 120000;

// Runs `program` with the single argument "Menu", minimised with focus, and waits for its end
// (at most MenuHarvestTimeoutMs, then it is stopped). "" when it ended with success (exit
// code 0); otherwise why the menus were not registered, as one sentence.
QString RunMenuHarvest(const QString& program);

}  // namespace shell
