#pragma once

// Registers the layout families of the system by their codes (1, 4, 11, 12, 13). Start-up
// calls it once; calling it again puts fresh families in place.

namespace reports {

void RegistrarFamilias();

}  // namespace reports
