#include "security/FrmPlanCuentas.h"

#include "foundation/SkinActual.h"
#include "platform/skin/Skn.h"

FrmPlanCuentas::FrmPlanCuentas(QWidget* parent)
    : QWidget(parent), forms::FormBase(QStringLiteral("FrmPlanCuentas"))
{
    setObjectName(QStringLiteral("FrmPlanCuentas"));
    setWindowTitle(QStringLiteral("Menu"));
    setMinimumSize(480, 320);
    Guard(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void FrmPlanCuentas::Form_Load()
{
    if (skin::Skn* skn = MainSkin())
        skn->AplicarSkin(this);
}
