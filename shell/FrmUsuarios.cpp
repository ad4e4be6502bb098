#include "shell/FrmUsuarios.h"

#include "foundation/SkinActual.h"
#include "platform/skin/Skn.h"

FrmUsuarios::FrmUsuarios(QWidget* parent)
    : QWidget(parent), forms::FormBase(QStringLiteral("FrmUsuarios"), QStringLiteral("frmUsuarios"))
{
    setObjectName(QStringLiteral("FrmUsuarios"));
    setWindowTitle(QStringLiteral("Usuarios"));
    setMinimumSize(480, 320);
    Guard(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void FrmUsuarios::Form_Load()
{
    if (skin::Skn* skn = MainSkin())
        skn->AplicarSkin(this);
}
