#include "security/FrmFunciones.h"

FrmFunciones::FrmFunciones(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmFunciones"),
                         QStringLiteral("Configuración de Funciones"), parent)
{
}
