#pragma once

// The password scramble of the module basGeneral (the start-up helpers of the same module
// live in foundation/basGeneral.h).

#include <QString>

namespace basGeneral {

// Key text of the latest FG_Encripta that ended normally; callers store it beside the
// scrambled text.
extern QString LlaveEncripta;

// The negative seed that resets the generator before every offset. It is a key of the
// scramble, so it is a setting; start-up copies it here (default -1). Must be negative.
extern double SemillaEncripta;

// Password -> "n.n.n." (one number 0..255 per character, in Windows-1252 codes), with a
// fresh key text left in LlaveEncripta. A character outside the code page cannot be
// stored and raises 5 (the password is never part of an error text).
QString FG_Encripta(const QString& strPassword);

// Scrambled text and its key text -> password. Text after the last "." is ignored; a
// number that is not a character code once the offset is removed raises 5.
QString FG_Descencripta(const QString& strEncriptado, const QString& strLlave);

// The offset 0..255 of a key text (resets and reseeds the process's generator).
int ScrambleOffset(const QString& strLlave);

}  // namespace basGeneral
