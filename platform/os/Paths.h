#pragma once

// The folders of the console and the mapping of the Windows paths in the system's texts.

#include <QString>

namespace os {

// The names the program gave itself through QCoreApplication (app/ sets them): the
// application's, else the executable's file name; the organisation's, else the application's.
QString ApplicationName();
QString OrganizationName();

// The console's data folder of the user: XDG data home + "/" + ApplicationName(), created 0700.
QString UserDataFolder();
// The executable's folder (without a trailing "/").
QString ProgramFolder();

// Drive-path mapping:
//   "c:\..." (any case, "\" or "/")          -> UserDataFolder() + the rest with "/" separators
//   ProgramFolder() + "\..." (e.g. "\RPT\x") -> ProgramFolder() + the rest with "/" separators
//   anything else                            -> unchanged
// Repeated separators and "." components are dropped. A mapped path never leaves its root:
// a ".." component gives "". Windows names ignore case, so a component that does not exist as
// written takes the name of an existing entry of its folder that differs only in case.
QString MapWindowsPath(const QString& path);

// Empty texts restore the real folders.
void SetDataFolderForTests(const QString& folder);
void SetProgramFolderForTests(const QString& folder);

}  // namespace os
