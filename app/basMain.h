#pragma once

#include <QStringList>

// The program's entry: the start-up sequence that runs before any window exists.
namespace basMain {

// The program's own system name, its row in Sistemas and the root of its settings.
inline constexpr const char* StrSistemaPrograma = "SEGURIDAD";
// The program's title: caption of the standard message boxes.
inline constexpr const char* TituloPrograma = "Seguridad";

// What every run needs before anything else: Qt's Spanish texts, the program's title and
// the central error handler behind the windows' event guards.
void PrepareEnvironment();
// Qt's own texts in Spanish, once per process, when the system has the translation.
void InstalarTraduccionQt();

// Runs the start-up sequence. True when the main window is open and the event loop
// should run; false when the program is to end (a refused prompt, a missing database,
// a second copy, the menu harvest done, an error already reported).
bool Main();
// The same with the command line given (the arguments after the program's name).
bool Main(const QStringList& argumentos);
// The process's exit status once Main returned false: 0 after a harvest that succeeded,
// 1 when start-up was refused or failed, so that whatever ran "seguridad Menu" can tell.
int CodigoSalida();

// The scramble's reset seed from the system-wide setting SemillaEncripta (-1 when missing).
// A value that is not negative and finite once made the generator's single precision is
// refused: false with the reason in *error, and the seed stays as it was. Needs the
// settings root (set by the settings load).
bool LoadKeySeed(QString* error = nullptr);

// The timeouts of every connection from the settings TiempoEspera (a statement, 30 seconds
// when missing) and TiempoEsperaConexion (the login, 15), whole seconds from 0 (no limit) to
// 86400. false with the reason in *error for any other value.
bool CargarTiemposEspera(QString* error = nullptr);

// The first connection setting (Server, User, ServerPassword, DataBase, DataBaseSistema) that
// the database driver could not receive intact, as a message naming it; "" when all can.
QString ValidarAjustesConexion(const QString& password);

// Releases what the run holds (the single-instance lock) once the event loop is over.
void Shutdown();

}  // namespace basMain
