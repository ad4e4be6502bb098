/*
 * Binds each layout code to the object that lays it out. Codes 1 and 4 share a class, as do 11 and
 * 12, yet each code has its own instance.
 */
#include "reports/Familias.h"

#include "reports/FamiliaNomina.h"
#include "reports/FamiliaResumenCuenta.h"
#include "reports/FamiliaSaldosClientes.h"

namespace reports {

void RegistrarFamilias()
{
    RegistrarFamilia(1, std::make_shared<FamiliaNomina>(1));
    RegistrarFamilia(4, std::make_shared<FamiliaNomina>(4));
    RegistrarFamilia(11, std::make_shared<FamiliaResumenCuenta>(11));
    RegistrarFamilia(12, std::make_shared<FamiliaResumenCuenta>(12));
    RegistrarFamilia(13, std::make_shared<FamiliaSaldosClientes>());
}

}  // namespace reports
