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
void PrepararEntorno();
// Qt's own texts in Spanish, once per process, when the system has the translation.
void InstalarTraduccionQt();

// Runs the start-up sequence. True when the main window is open and the event loop
// should run; false when the program is to end (a refused prompt, a missing database,
// a second copy, the menu harvest done, an error already reported).
bool Main();
// The same with the command line given (the arguments after the program's name).
bool Main(const QStringList& argumentos);

// The scramble's reset seed from the setting SemillaEncripta; a missing or unusable
// one keeps -1. Needs the settings root (set by the settings load).
void CargarSemillaClave();

// Releases what the run holds (the single-instance lock) once the event loop is over.
void Finalizar();

}  // namespace basMain
