#pragma once

// Sign-in with menu rights, and the audit trail (module basUsuarios; the program-wide
// message box of the same module lives in foundation/basUsuarios.h).

#include "platform/vb/Variant.h"

#include <QString>

#include <cstdint>

class MenuModel;

namespace basUsuarios {

// Results of VrificaUsuario.
enum ResultadoIngreso : std::int16_t {
    IngresoOk = 0,
    IngresoSinPermiso = 1,  // right user and password, nothing granted here
    IngresoClaveErronea = 2,
    IngresoUsuarioInexistente = 3,  // no such user, or logically deleted
    IngresoSinUsuario = 4,          // empty user name
    IngresoUsuarioDeshabilitado = 5,
};

// Results of CambioPassword.
enum ResultadoCambioClave : std::int16_t {
    CambioOk = 0,
    CambioClaveActualErronea = 1,
    CambioClaveVacia = 2,
};

// Action codes of the audit trail.
enum AccionAuditoria : std::int16_t {
    AccionIngreso = 1,
    AccionIngresoFallido = 2,  // refused with 1, 2 or 3
    AccionCambioClave = 3,
};

// Level marks of the main window's menu items (their HelpContextID); any other item is 0.
constexpr int NivelMenu = 1;
constexpr int NivelSubmenu = 2;
constexpr int NivelItemSubmenu = 11;

// The item that closes the menus the harvest registers and the administrator sees.
inline constexpr const char* MenuCierre = "mnuopcion";

// The main window registers its menu model here (nullptr when it goes); sign-in and the
// menu harvest walk it. With none registered, sign-in sets no menu rights.
void SetMenuPrincipal(MenuModel* model);
MenuModel* MenuPrincipal();

// Checks a sign-in on the security database (names trimmed by the caller). On IngresoOk the
// menu rights are applied, the signed-in user and company fields of objSistema are set and
// an audit row is written; a refusal changes neither objSistema nor the menu (refusals 1-3
// are audited). A name longer than the audit column or holding a control or format character
// is refused as IngresoUsuarioInexistente before it reaches any statement. A company text
// stored as Null reads as "". Failures are re-raised with " | basUsuarios.VrificaUsuario".
int VrificaUsuario(const QString& strUsuario, const QString& strPassword);

// Appends one row to Auditoria, in a transaction of its own on the security database, with
// the system, user and terminal of objSistema and the current date and time. The two texts
// are kept cut to their columns, with control and format characters as "?".
// Must not be called while another transaction is open.
void GrabarAuditoria(int intAccionId, const QString& strValor1, const QString& strValor2);

// The same row on Conexion, inside the transaction the caller has open on the security
// database, so that it stands or falls with the caller's own change. Without an open
// transaction it raises 91 and writes nothing.
void AuditInOpenTransaction(int intAccionId, const QString& strValor1, const QString& strValor2);

// Why a new password could never sign in once stored: blanks at either end (sign-in trims
// what is typed) or a character the scramble cannot store. "" when it can be stored.
QString ClaveNoAdmitida(const QString& strPassword);

// The longest password, for every box that takes one (sign-in, the password change, the
// user window), so that what is typed is stored and compared whole everywhere: a quarter
// (up to four scrambled characters each) of the narrower Password column of Usuarios on the
// main database, which the user window writes, and on the security database, which sign-in
// reads and the password change writes. 0 when neither column sets a limit.
int LargoMaximoClave();

// Changes the signed-in user's password on the security database: CambioClaveVacia for an
// empty new password (nothing read), CambioClaveActualErronea when the current one does not
// match (nothing written), else CambioOk with the new pair and an audit row (action 3)
// committed together. A new password ClaveNoAdmitida refuses raises error 1 (source
// "Contraseña erronea"); a missing row or a Null Password or Nro raises and writes nothing.
// objSistema does not change. Failures are re-raised with " | basUsuarios.CambioPassword".
int CambioPassword(const QString& strPasswordNueva, const vb::Variant& vntPasswordActual);

}  // namespace basUsuarios
