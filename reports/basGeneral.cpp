/*
 * Spells an amount of money in upper-case Spanish words. The double overload hands ordinary values
 * to the money one, which rounds to cents, formats nine integer digits and cuts them into
 * millions, thousands and units. Grupo words one group of three digits through BuscarNumeros,
 * which appends a table word and a blank to a text passed by reference, so the order of the calls
 * is the order of the words. Amounts outside the range return early, which keeps the groups handed
 * to Grupo between 1 and 999.
 */
#include "reports/basGeneral.h"

#include "reports/Importes.h"

#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <array>
#include <cmath>

namespace basGeneral {

namespace {

constexpr std::int64_t kScale = 10000;         // money's ten-thousandths
constexpr std::int64_t kBillion = 1000000000;  // the first amount with no words

// Index 0 to 900; 108 indexes carry a word. 10 to 99 are stored with a leading blank, so
// every word is trimmed before use.
const std::array<QString, 901>& Palabras()
{
    // Built on the first call and shared by later ones. Indexes with no word, such as 0 or 150,
    // keep an empty text, so a number has to be split before the lookup: 150 is read as 100 and
    // 50.
    static const std::array<QString, 901> table = [] {
        std::array<QString, 901> t;
        const char* unidades[] = {"UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
        const char* diez[] = {"DIEZ",   "ONCE",      "DOCE",       "TRECE",     "CATORCE",
                              "QUINCE", "DIECISEIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
        const char* decenas[] = {"TREINTA", "CUARENTA", "CINCUENTA", "SESENTA",
                                 "SETENTA", "OCHENTA",  "NOVENTA"};
        const char* centenas[] = {"CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                  "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
        const QString blank = QStringLiteral(" ");
        for (int u = 1; u <= 9; ++u)
            t[u] = QString::fromLatin1(unidades[u - 1]);
        for (int n = 10; n <= 19; ++n)
            t[n] = blank + QString::fromLatin1(diez[n - 10]);
        t[20] = blank + QStringLiteral("VEINTE");
        // Ten and unit make one word here, 22 giving VEINTIDOS, while the loop below gives TREINTA
        // Y DOS for 32. Both reuse t[1] to t[9], which must be filled before them.
        for (int u = 1; u <= 9; ++u)
            t[20 + u] = blank + QStringLiteral("VEINTI") + t[u];
        for (int d = 3; d <= 9; ++d) {
            const QString decena = QString::fromLatin1(decenas[d - 3]);
            t[d * 10] = blank + decena;
            for (int u = 1; u <= 9; ++u)
                t[d * 10 + u] = blank + decena + QStringLiteral(" Y ") + t[u];
        }
        for (int c = 1; c <= 9; ++c)
            t[c * 100] = QString::fromLatin1(centenas[c - 1]);
        return t;
    }();
    return table;
}

// The words of a group from 1 to 999.
void Grupo(int grupo, QString& strTexto)
{
    int resto = grupo;
    // 234 looks up 200 and leaves 34 for the last call: "DOSCIENTOS TREINTA Y CUATRO ".
    if (grupo >= 200) {
        BuscarNumeros(static_cast<std::int16_t>(grupo / 100 * 100), strTexto);
        resto = grupo % 100;
    } else if (grupo == 100) {
        BuscarNumeros(100, strTexto);
        resto = 0;
    } else if (grupo > 100) {
        // the word step would give "CIEN"; 101 to 199 read "CIENTO ..."
        strTexto += vb::Trim(Palabras()[100]) + QLatin1Char(' ');
        resto = grupo % 100;
    }
    // Runs even when resto is 0 and then adds a lone blank, which is why 200 ends in two blanks.
    BuscarNumeros(static_cast<std::int16_t>(resto), strTexto);
}

}  // namespace

QString BuscarNumeros(std::int16_t n, QString& strTexto)
{
    try {
        // Tested before anything is appended, so strTexto is unchanged when 9 is raised; the
        // array's operator[] has no range check of its own.
        if (n < 0 || n > 900)
            vb::RaiseRuntime(9);
        if (n == 100)
            strTexto += QStringLiteral("CIEN ");
        else
            strTexto += vb::Trim(Palabras()[n]) + QLatin1Char(' ');
        return strTexto;
    }
    VB_RERAISE(QStringLiteral("basGeneral.BuscarNumeros"))
}

QString ImporteLetras(vb::Currency curImporte)
{
    try {
        const QString nada = QStringLiteral("... ");
        if (curImporte.scaled == 0 || curImporte.scaled >= kBillion * kScale)
            return nada;
        // To cents, a half away from zero, as the printed figure shows it.
        const vb::Currency importe = reports::readMoneyStrict(
            vb::Format(vb::Variant(curImporte), "#,##0.00"));
        // Tested again because rounding can reach the limit: 999,999,999.995 passes the first test
        // and becomes 1,000,000,000.00, whose tenth digit would shift the groups cut below.
        if (importe.scaled >= kBillion * kScale)
            return nada;
        // Negative amounts leave here too, while 0.995 has become 1.00 and goes on.
        if (importe.scaled < kScale)
            return QString();

        // At least nine integer digits in groups of three: "001,234,567.50".
        const QString cifras = vb::Format(vb::Variant(importe), "#########,##000000000.00");
        const int millones = static_cast<int>(vb::Val(vb::Mid(cifras, 1, 3)));
        const int miles = static_cast<int>(vb::Val(vb::Mid(cifras, 5, 3)));
        const int unidades = static_cast<int>(vb::Val(vb::Mid(cifras, 9, 3)));
        // The remainder holds the four decimals: 1234.5 is stored as 12345000, which leaves 5000
        // and so 50 cents.
        const int centavos = static_cast<int>(
            vb::Round(static_cast<double>(importe.scaled % kScale) / 100.0));

        QString strTexto;
        if (millones > 0) {
            Grupo(millones, strTexto);
            strTexto += millones == 1 ? QStringLiteral("MILLON ") : QStringLiteral("MILLONES ");
        }
        if (miles > 0) {
            Grupo(miles, strTexto);
            strTexto += QStringLiteral("MIL ");
        }
        if (unidades > 0)
            Grupo(unidades, strTexto);
        if (centavos > 0) {
            strTexto += QStringLiteral("CON ");
            BuscarNumeros(static_cast<std::int16_t>(centavos), strTexto);
            strTexto += QStringLiteral(" CENTAVOS.-");
        }
        return strTexto;
    }
    VB_RERAISE(QStringLiteral("basGeneral.ImporteLetras"))
}

QString ImporteLetras(double dblImporte)
{
    if (dblImporte == 0.0)
        return QStringLiteral("... ");
    // Written as a negated "less than" so that a NaN, which compares false with everything, is
    // caught too and returns the empty text before the conversion to money.
    if (!(std::fabs(dblImporte) < static_cast<double>(kBillion)))
        return dblImporte > 0 ? QStringLiteral("... ") : QString();
    const vb::Currency importe = vb::Currency::fromDouble(dblImporte);
    if (importe.scaled == 0)
        return QString();  // not 0, but below a ten-thousandth: below 1 once rounded
    return ImporteLetras(importe);
}

}  // namespace basGeneral
