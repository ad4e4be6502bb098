#include "security/FrmPermisos.h"

FrmPermisos::FrmPermisos(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmPermisos"),
                         QStringLiteral("Configuración de Permisos"), parent)
{
}
