#include "app/ChildWindows.h"

#include "maintenance/FrmTablas.h"
#include "platform/forms/WindowRegistry.h"
#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"
#include "security/FrmPlanCuentas.h"
#include "security/FrmSistemas.h"
#include "shell/FrmUsuarios.h"
#include "shell/frmParametros.h"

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
    // "&Parametros Generales" keeps no action; the company parameters open from here only.
    forms::RegisterWindow<frmParametros>(QStringLiteral("frmParametros"));
}

}  // namespace app
