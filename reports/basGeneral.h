#pragma once

// Amounts in words, printed by the payroll layouts (the module's other procedures live in
// foundation/basGeneral.h and shell/basGeneral.h).

#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

namespace basGeneral {

// The amount in upper-case Spanish words with its cents, no currency name:
// 1234.5 -> "UN MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA  CENTAVOS.-", 100 -> "CIEN  ",
// 150 -> "CIENTO CINCUENTA ", 200000 -> "DOSCIENTOS  MIL ", 2000000 -> "DOS MILLONES ".
// The amount is first rounded to cents (a half away from zero). "... " for 0 and for an
// amount that rounds to 1,000,000,000 or more; "" for one that rounds below 1.
// Money keeps every cent, so the words agree with the figure printed beside them.
QString ImporteLetras(vb::Currency curImporte);
// A figure read as a double: beyond money's range it is "... " (or "" when negative);
// otherwise it is taken to money (four decimals) and worded as above.
QString ImporteLetras(double dblImporte);

// Appends the word of n and one blank to strTexto and returns the new text; 100 appends
// "CIEN ", an index without a word (0 among them) a lone blank. An n outside 0 to 900 raises
// subscript out of range (9).
QString BuscarNumeros(std::int16_t n, QString& strTexto);

}  // namespace basGeneral
