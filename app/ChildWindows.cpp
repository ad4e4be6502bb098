#include "app/ChildWindows.h"

#include "maintenance/FrmTablas.h"
#include "platform/forms/WindowRegistry.h"
#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"
#include "security/FrmPlanCuentas.h"
#include "security/FrmSistemas.h"
#include "shell/FrmUsuarios.h"

namespace app {

void RegisterChildWindows()
{
    forms::RegisterWindow<FrmUsuarios>(QStringLiteral("FrmUsuarios"));
    forms::RegisterWindow<FrmPermisos>(QStringLiteral("FrmPermisos"));
    forms::RegisterWindow<FrmSistemas>(QStringLiteral("FrmSistemas"));
    forms::RegisterWindow<FrmFunciones>(QStringLiteral("FrmFunciones"));
    forms::RegisterWindow<FrmPlanCuentas>(QStringLiteral("FrmPlanCuentas"));
    // No menu opens the template itself; the registry can, given its table first.
    forms::RegisterWindow<FrmTablas>(QStringLiteral("FrmTablas"));
}

}  // namespace app
