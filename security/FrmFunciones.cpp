#include "security/FrmFunciones.h"

#include "foundation/SkinActual.h"
#include "platform/skin/Skn.h"

FrmFunciones::FrmFunciones(QWidget* parent)
    : QWidget(parent), forms::FormBase(QStringLiteral("FrmFunciones"))
{
    setObjectName(QStringLiteral("FrmFunciones"));
    setWindowTitle(QStringLiteral("Configuración de Funciones"));
    setMinimumSize(480, 320);
    Guard(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void FrmFunciones::Form_Load()
{
    if (skin::Skn* skn = MainSkin())
        skn->AplicarSkin(this);
}
