#include "security/FrmSistemas.h"

#include "foundation/SkinActual.h"
#include "platform/skin/Skn.h"

FrmSistemas::FrmSistemas(QWidget* parent)
    : QWidget(parent), forms::FormBase(QStringLiteral("FrmSistemas"))
{
    setObjectName(QStringLiteral("FrmSistemas"));
    setWindowTitle(QStringLiteral("Sistemas"));
    setMinimumSize(480, 320);
    Guard(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void FrmSistemas::Form_Load()
{
    if (skin::Skn* skn = MainSkin())
        skn->AplicarSkin(this);
}
