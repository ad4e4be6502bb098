#include "security/FrmSistemas.h"

FrmSistemas::FrmSistemas(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmSistemas"), QStringLiteral("Sistemas"), parent)
{
}
