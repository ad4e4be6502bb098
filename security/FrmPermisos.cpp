#include "security/FrmPermisos.h"

#include "foundation/SkinActual.h"
#include "platform/skin/Skn.h"

FrmPermisos::FrmPermisos(QWidget* parent)
    : QWidget(parent), forms::FormBase(QStringLiteral("FrmPermisos"))
{
    setObjectName(QStringLiteral("FrmPermisos"));
    setWindowTitle(QStringLiteral("Configuración de Permisos"));
    setMinimumSize(480, 320);
    Guard(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void FrmPermisos::Form_Load()
{
    if (skin::Skn* skn = MainSkin())
        skn->AplicarSkin(this);
}
