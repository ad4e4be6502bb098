#include "app/ChildWindows.h"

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
}

}  // namespace app
