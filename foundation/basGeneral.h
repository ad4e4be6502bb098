#pragma once

// Settings, the settings load of start-up with its prompts, the computer's name and form
// centring.

#include <QString>

class QWidget;

namespace basGeneral {

// Application name of every setting: "HKLM\SOFTWARE\Brantolesca\" + objSistema->StrSistema.
// Set by FG_BuscarConfiguracion before it reads anything.
extern QString RaizConfiguracion;
// The settings root of a system name.
QString RaizConfiguracionDe(const QString& strSistema);

// The setting under RaizConfiguracion, section and key; "" when missing or unreadable.
// "UsuarioAdministrador" of "Rutas" grants every menu item and "SemillaEncripta" must be the
// same for every console of an installation, so both are read only from the system-wide
// scope, which the user cannot edit.
QString FG_BuscarOpcion(const QString& strSeccion, const QString& strClave);
// Stores a non-empty value and returns it; "" without writing for an empty value, and ""
// when the store refuses the write.
QString FG_GrabarOpcion(const QString& strSeccion, const QString& strClave, const QString& strValor);
// Fallback of FG_BuscarOpcion for a missing setting: stores nothing and returns "".
QString FG_VerificaEntrada(const QString& strSeccion, const QString& strClave);

// The settings load: section "Rutas" into objSistema; each missing server, main database,
// accounting database, security database and user name is asked for in FRM_NoBase, in that
// order. false when any prompt was refused (the others are still shown), and, after saying
// so, when the settings file cannot be read. An answer the store refuses is reported and
// used for this run.
bool FG_BuscarConfiguracion();

// The computer's name, "" when it cannot be read.
QString ComputerName();

// Normal state, optional new size (twips; both 0 keep the size), centred horizontally and
// 1100 twips above the vertical centre of the screen (of the main window's child area for
// one of its child windows); never above the top of that area nor out of it where it fits.
void CentrarFormulario(QWidget* frmFormulario, long lngAncho = 0, long lngAlto = 0);

// ---- start-up (SetConfigReg, FB_BuscarBasesDatos) ----

// Brings the five regional items to the required values (inside this process only) and
// reports what differed. 1 when every item now has its value, -1 when an item could not be
// read or written (after showing the settings the program needs).
int SetConfigReg(const QString& strFechaCorta, const QString& strDecimal, const QString& strMiles,
                 const QString& strMonedaDecimal, const QString& strMonedaMiles);

// True when the server has a database of that name (the Master catalogue, any case).
bool FB_BuscarBasesDatos(const QString& strBaseDatos);

}  // namespace basGeneral
