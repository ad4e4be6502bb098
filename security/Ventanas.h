#pragma once

namespace security {

// Registers this subsystem's child windows with the main window's menus.
void RegistrarVentanas();

}  // namespace security
