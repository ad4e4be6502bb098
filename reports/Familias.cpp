/*
 * Fills the family registry; codes 1 and 4 share one class, as do 11 and 12, but each code gets
 * its own instance, told its code when built.
 */
#include "reports/Familias.h"

#include "reports/FamiliaNomina.h"
#include "reports/FamiliaResumenCuenta.h"
#include "reports/FamiliaSaldosClientes.h"

namespace reports {

void RegistrarFamilias()
{
    RegisterFamily(1, std::make_shared<FamiliaNomina>(1));
    RegisterFamily(4, std::make_shared<FamiliaNomina>(4));
    RegisterFamily(11, std::make_shared<FamiliaResumenCuenta>(11));
    RegisterFamily(12, std::make_shared<FamiliaResumenCuenta>(12));
    RegisterFamily(13, std::make_shared<FamiliaSaldosClientes>());
}

}  // namespace reports
