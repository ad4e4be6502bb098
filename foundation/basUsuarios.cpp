/*
 * Shows a message in a new FrmMsg and returns its Respuesta, with the by-value form going through
 * the by-reference one.
 */
#include "foundation/basUsuarios.h"

#include "foundation/FrmMsg.h"
#include "platform/vb/ErrObject.h"

#include <memory>

namespace basUsuarios {

long MostrarMensaje(QString& strMensaje, long& strBotones, QString& strNombreControl)
{
    try {
        if (strMensaje.isEmpty())
            strMensaje = QStringLiteral(" ");
        if (strBotones == 0)
            strBotones = 32;
        // A fresh dialog each time: its designed layout and Respuesta 0.
        auto frm = std::make_unique<FrmMsg>();
        frm->mostrar(strMensaje, strBotones, strNombreControl);
        return frm->Respuesta;
    }
    VB_RERAISE(QStringLiteral("basUsuarios.MostrarMensaje"))
}

long MostrarMensaje(const QString& strMensaje, long strBotones, const QString& strNombreControl)
{
    // These copies take the replacements for an empty message or a zero code, leaving the caller's
    // arguments as they were.
    QString mensaje = strMensaje;
    long botones = strBotones;
    QString nombre = strNombreControl;
    return MostrarMensaje(mensaje, botones, nombre);
}

}  // namespace basUsuarios
