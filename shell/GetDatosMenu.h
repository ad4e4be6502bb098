#pragma once

// The menu harvest of module basUsuarios (the rest of the module is in shell/basUsuarios.h).

namespace basUsuarios {

// Brings the rows of Menu of the running system (objSistema->StrSistema) on the security
// database into line with the menu items of the main window, up to the closing mark: new
// items are added, changed captions and parents updated, items gone deleted, and every row
// renumbered, all in one transaction, which also reads the stored rows (so two harvests at
// once take turns and never add the same item twice). Walks the registered main window's menu model; with
// none registered it creates the main window in harvest mode (never shown) and destroys it
// again before returning.
// True when the rows were brought into line. An unregistered system shows "El sistema no
// esta dado de alta en la Base de Sistemas", writes nothing and gives false: no error, but
// nothing was harvested. Any failure writes nothing and is re-raised with
// " | basUsuarios.GetDatosMenu" appended to its source (number 1 keeps its source).
bool GetDatosMenu();

}  // namespace basUsuarios
