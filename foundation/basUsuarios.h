#pragma once

// The program-wide message box (the sign-in procedures of this module live in shell/).

#include <QString>

namespace basUsuarios {

// Shows FrmMsg captioned with objSistema->Empresa and returns the answer (1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No; 0 when closed; the index of the box clicked in
// the check-box mode, code 100). By reference: an empty message becomes " " and a code 0
// becomes 32 in the caller's variables. strNombreControl holds the two captions of the
// check-box mode separated by a comma; in the other modes it is not shown.
long MostrarMensaje(QString& strMensaje, long& strBotones, QString& strNombreControl);
// The same with values, for callers that keep nothing.
long MostrarMensaje(const QString& strMensaje = QString(), long strBotones = 0,
                    const QString& strNombreControl = QString());

}  // namespace basUsuarios
