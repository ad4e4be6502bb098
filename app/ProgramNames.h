#pragma once

// The names the platform layer keys the program's folders and the suite's shared settings
// by (through QCoreApplication): the data folder and the single-instance lock are the
// application's, the regional settings the organisation's.

namespace app {

inline constexpr char OrganizationName[] = "Brantolesca";
inline constexpr char ApplicationName[] = "seguridad";

// Every executable of the program calls it first, so they all share one data folder.
void SetProgramNames();

}  // namespace app
