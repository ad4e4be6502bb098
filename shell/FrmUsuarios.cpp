#include "shell/FrmUsuarios.h"

FrmUsuarios::FrmUsuarios(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmUsuarios"), QStringLiteral("Usuarios"), parent,
                         QStringLiteral("frmUsuarios"))
{
}
