/*
 * Gives MDIMenu one factory per form under the form's class name; a form is created, without a
 * parent, only when its lambda is called, so registering opens nothing.
 */
#include "security/Ventanas.h"

#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"
#include "security/FrmPlanCuentas.h"
#include "security/FrmSistemas.h"
#include "shell/MDIMenu.h"

namespace security {

void RegistrarVentanas()
{
    MDIMenu::RegistrarVentana(QStringLiteral("FrmPermisos"), [] { return new FrmPermisos; });
    MDIMenu::RegistrarVentana(QStringLiteral("FrmSistemas"), [] { return new FrmSistemas; });
    MDIMenu::RegistrarVentana(QStringLiteral("FrmFunciones"), [] { return new FrmFunciones; });
    MDIMenu::RegistrarVentana(QStringLiteral("FrmPlanCuentas"), [] { return new FrmPlanCuentas; });
}

}  // namespace security
