// Amounts in words.

#include "reports/basGeneral.h"

#include "platform/vb/ErrObject.h"

#include <gtest/gtest.h>

using basGeneral::BuscarNumeros;
using basGeneral::ImporteLetras;

namespace {

// Currency counts ten-thousandths, so a cent is 100 and resto 50 is half a cent: Pesos(2, 34, 50)
// is 20000 + 3400 + 50 = 23450, or 2.3450. Each part keeps its own sign, so a negative amount with
// cents would need negative cents too.
vb::Currency Pesos(std::int64_t entero, int centesimos = 0, int resto = 0)
{
    return vb::Currency::fromScaled(entero * 10000 + centesimos * 100 + resto);
}

}  // namespace

// Rounding to cents comes before the choice of wording. 0.9950 becomes 1.00 and reads "UN ", while
// 0.50 stays below 1 and gives an empty text, cents included. Exactly zero, and whatever rounds to
// 1,000,000,000 or more, gives "... ". Blanks are part of the expected text: a round hundred such
// as 100 or 200000 carries two after its word, and so does the cents figure before CENTAVOS.
TEST(ImporteLetrasTest, Words)
{
    struct Case {
        vb::Currency importe;
        const char* letras;
    } cases[] = {
        {Pesos(0), "... "},
        {Pesos(1000000000), "... "},
        {vb::Currency::fromScaled(INT64_MAX), "... "},
        {Pesos(999999999, 99, 50), "... "},  // rounds to 1,000,000,000.00
        {Pesos(999999999),
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "},
        {Pesos(999999999, 99),
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
         "CON NOVENTA Y NUEVE  CENTAVOS.-"},
        // below 1 once rounded
        {Pesos(0, 50), ""},
        {Pesos(0, 0, 40), ""},
        {Pesos(-20), ""},
        {vb::Currency::fromScaled(-1), ""},
        {Pesos(0, 99, 50), "UN "},
        {Pesos(1), "UN "},
        {Pesos(21), "VEINTIUN "},
        {Pesos(24), "VEINTICUATRO "},
        {Pesos(28), "VEINTIOCHO "},
        {Pesos(100), "CIEN  "},
        {Pesos(150), "CIENTO CINCUENTA "},
        {Pesos(199), "CIENTO NOVENTA Y NUEVE "},
        {Pesos(300), "TRESCIENTOS  "},
        {Pesos(345), "TRESCIENTOS CUARENTA Y CINCO "},
        {Pesos(1, 50), "UN CON CINCUENTA  CENTAVOS.-"},
        {Pesos(1, 0, 50), "UN CON UN  CENTAVOS.-"},  // a half away from zero, as the figure prints
        {Pesos(2, 34, 50), "DOS CON TREINTA Y CINCO  CENTAVOS.-"},
        {Pesos(1000), "UN MIL "},
        {Pesos(1001), "UN MIL UN "},
        {Pesos(21000), "VEINTIUN MIL "},
        {Pesos(101000), "CIENTO UN MIL "},
        {Pesos(250000), "DOSCIENTOS CINCUENTA MIL "},
        {Pesos(200000), "DOSCIENTOS  MIL "},
        {Pesos(200000, 1), "DOSCIENTOS  MIL CON UN  CENTAVOS.-"},
        {Pesos(1000000), "UN MILLON "},
        {Pesos(2000000), "DOS MILLONES "},
        {Pesos(21000000), "VEINTIUN MILLONES "},
        {Pesos(100000000), "CIEN  MILLONES "},
        {Pesos(100100100), "CIEN  MILLONES CIEN  MIL CIEN  "},
        {Pesos(1000001), "UN MILLON UN "},
        {Pesos(1234567, 50),
         "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON CINCUENTA  CENTAVOS.-"},
        {Pesos(1234, 50), "UN MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA  CENTAVOS.-"},
        {Pesos(12345678, 91),
         "DOCE MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO CON NOVENTA Y UN  CENTAVOS.-"},
    };
    // The scaled integer goes in the failure message because it tells apart amounts that look
    // alike once rounded.
    for (const auto& c : cases)
        EXPECT_EQ(ImporteLetras(c.importe), QString::fromUtf8(c.letras)) << c.importe.scaled;
}

// Plain doubles must give the wording their money value gives. 1e20 doesn't fit a Currency, yet it
// must end as "... " and its negative as an empty text, with no overflow error. The double nearest
// 0.995 lies slightly below it, so cutting or rounding its exact binary value to cents would give
// 0.99 and lose the "UN ".
TEST(ImporteLetrasTest, FiguresReadAsDoubles)
{
    struct Case {
        double importe;
        const char* letras;
    } cases[] = {
        {0.0, "... "},
        {1e20, "... "},  // beyond money
        {-1e20, ""},
        {999999999.995, "... "},
        {0.00001, ""},  // not 0, below a cent
        {0.995, "UN "},
        {200000.01, "DOSCIENTOS  MIL CON UN  CENTAVOS.-"},
        {12345678.91,
         "DOCE MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO CON NOVENTA Y UN  CENTAVOS.-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImporteLetras(c.importe), QString::fromUtf8(c.letras)) << c.importe;
}

// BuscarNumeros looks up one word by its own number and doesn't compose: 101 and 150 have no entry
// and yield a lone blank, as 0 does. Larger figures have to be split into hundreds and the rest
// before calling it.
TEST(ImporteLetrasTest, WordStep)
{
    struct Case {
        int n;
        const char* palabra;
    } cases[] = {
        {0, " "},
        {1, "UN "},
        {9, "NUEVE "},
        {10, "DIEZ "},
        {16, "DIECISEIS "},
        {19, "DIECINUEVE "},
        {20, "VEINTE "},
        {22, "VEINTIDOS "},
        {26, "VEINTISEIS "},
        {30, "TREINTA "},
        {31, "TREINTA Y UN "},
        {99, "NOVENTA Y NUEVE "},
        {100, "CIEN "},
        {101, " "},
        {150, " "},
        {200, "DOSCIENTOS "},
        {500, "QUINIENTOS "},
        {700, "SETECIENTOS "},
        {900, "NOVECIENTOS "},
    };
    for (const auto& c : cases) {
        // Starting from a text that isn't empty shows that the word is appended and that the
        // argument and the returned value end up equal.
        QString texto = QStringLiteral("X ");
        const QString devuelto = BuscarNumeros(static_cast<std::int16_t>(c.n), texto);
        EXPECT_EQ(devuelto, QStringLiteral("X ") + QString::fromUtf8(c.palabra)) << c.n;
        EXPECT_EQ(texto, devuelto) << c.n;
    }

    // The table holds 108 words, none with a blank around it.
    int palabras = 0;
    // The 108 words are 1 to 99 plus the nine round hundreds, 100 to 900. The other indexes leave
    // just a blank and aren't counted.
    for (int n = 0; n <= 900; ++n) {
        // Needs a fresh text each time, since the call appends to what it is given.
        QString texto;
        BuscarNumeros(static_cast<std::int16_t>(n), texto);
        if (texto != QLatin1String(" ")) {
            ++palabras;
            EXPECT_FALSE(texto.startsWith(QLatin1Char(' ')) || texto.endsWith(QLatin1String("  "))) << n;
        }
    }
    EXPECT_EQ(palabras, 108);
}

// The table runs from 0 to 900. The cases are the neighbours of both ends and the extremes of a
// 16-bit integer.
TEST(ImporteLetrasTest, WordStepRefusesIndexesOutsideTheTable)
{
    for (int n : {-1, 901, -32768, 32767}) {
        QString texto = QStringLiteral("sin cambio");
        try {
            BuscarNumeros(static_cast<std::int16_t>(n), texto);
            ADD_FAILURE() << n;
        } catch (const vb::ErrObject& e) {
            // 9 is VB's "Subscript out of range".
            EXPECT_EQ(e.Number, 9) << n;
            EXPECT_TRUE(e.Source.endsWith(QLatin1String(" | basGeneral.BuscarNumeros")))
                << e.Source.toStdString();
        }
        // The index must be refused before anything is appended, so a caller that catches the
        // error still has its text as it was.
        EXPECT_EQ(texto, QStringLiteral("sin cambio"));
    }
}
