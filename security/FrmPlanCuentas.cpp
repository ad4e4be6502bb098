#include "security/FrmPlanCuentas.h"

FrmPlanCuentas::FrmPlanCuentas(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmPlanCuentas"), QStringLiteral("Menu"), parent)
{
}
