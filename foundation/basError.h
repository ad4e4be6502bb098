#pragma once

// Central error handling: what the user sees of a failure, the error log, the message
// catalogue and the box for database errors.

#include "platform/vb/ErrObject.h"

#include <QString>

class QWidget;

namespace basError {

// Shows the error, logs it where required, focuses the field of a validation error, or ends
// the program on a critical error. Texts that echo the server password are masked.
void ManejoErrores(const vb::ErrObject& objErr, const QString& strOrigen, long lngLinea = 0);

// Appends one eight-line record to the log file chosen by the origin. Never throws: when the
// log cannot be written a short note goes to stderr.
void GrabarErrores(const QString& strDescripcion, long lngNumero, const QString& strOrigen, long lngLinea);

// "G" (any case) saves number, description and source of objErr; anything else restores
// the saved ones into objErr.
void GuardarRestaurarError(vb::ErrObject& objErr, const QString& strAccion);

// Focuses the first control of the form whose Tag equals strNombreCampo (ignoring case), or,
// when no Tag does, the first one bound to that column (its DataField), when that control is
// enabled. Nothing for a null form or an empty name.
void PosicionarCampo(QWidget* frmFormulario, const QString& strNombreCampo);

// The message catalogue: texts 0 to 29, "" for any other code.
QString Mensajes(int intCodigo);

// The critical box of a database error, chosen by its help context; any other help context
// shows the error's own description, so a failed save is never silent.
void MostrarErrorAdo(const vb::ErrObject& objErr);

// Makes ManejoErrores the handler of the forms layer's event guards. Idempotent.
void InstallErrorHandler();

// The text with the server password and any "PWD=..." attribute masked as "PWD=****".
QString MaskPassword(const QString& strTexto);

// The log file a record of this origin goes to (the first rule that applies).
QString LogFileFor(const QString& strOrigen);

}  // namespace basError
