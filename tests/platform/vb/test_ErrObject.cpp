/*
 * Checks how an error raised by the runtime collects the names of the procedures it passes
 * through, and which Spanish text goes with its number. The first test builds ErrObject values
 * directly, then sends exceptions through VB_RERAISE in nested try blocks. The second looks up a
 * table of numbers with RuntimeDescription and then raises errors with and without a text. In
 * both, a small lambda turns the thrown error into a returned one, so its fields can be compared
 * after the handler has ended.
 */
#include "platform/vb/ErrObject.h"

#include "platform/vb/Runtime.h"
#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vb;

namespace {

TEST(ErrObjectTrail, NumberOneKeepsItsSourceOthersCollectOrigins)
{
    // The arguments are number, source and description, so the message to the user sits in Source
    // here. For number 1 withOrigin leaves Source as it is; otherwise " | clsABM.Grabar" would be
    // added to that message.
    ErrObject validation(1, QStringLiteral("Ingrese el nombre"), QStringLiteral("Validación"));
    EXPECT_EQ(validation.withOrigin(QStringLiteral("clsABM.Grabar")).Source,
              QStringLiteral("Ingrese el nombre"));

    // Source starts empty, and each origin is still added after " | ", innermost procedure first.
    // That is why the expected trail begins with a separator, while "Seguridad" below gives
    // "Seguridad | a.b".
    ErrObject e(ErrNumber::Overflow, QString(), RuntimeDescription(ErrNumber::Overflow));
    ErrObject up = e.withOrigin(QStringLiteral("basGeneral.FG_Encripta"))
                       .withOrigin(QStringLiteral("clsUsuarios.Grabar"));
    EXPECT_EQ(up.Source, QStringLiteral(" | basGeneral.FG_Encripta | clsUsuarios.Grabar"));
    EXPECT_EQ(up.Number, ErrNumber::Overflow);
    EXPECT_EQ(up.Description, QStringLiteral("Desbordamiento"));
    EXPECT_EQ(ErrObject(5, QStringLiteral("Seguridad"), QStringLiteral("x"))
                  .withOrigin(QStringLiteral("a.b"))
                  .Source,
              QStringLiteral("Seguridad | a.b"));
    // withSource replaces the whole trail instead of adding to it.
    EXPECT_EQ(up.withSource(QStringLiteral("ADO")).Source, QStringLiteral("ADO"));

    auto rethrown = [](auto thrower) -> ErrObject {
        try {
            try {
                thrower();
            }
            // The macro stands where the handlers of the inner try belong, so it supplies them
            // itself; what it throws reaches the outer catch.
            VB_RERAISE(QStringLiteral("mod.Proc"))
        } catch (const ErrObject& e) {
            return e;
        }
        return ErrObject();
    };
    // A standard exception becomes a GeneralFailure whose description is its what() text.
    ErrObject fromStd = rethrown([] { throw std::runtime_error("disk"); });
    EXPECT_EQ(fromStd.Number, ErrNumber::GeneralFailure);
    EXPECT_EQ(fromStd.Source, QStringLiteral(" | mod.Proc"));
    EXPECT_EQ(fromStd.Description, QStringLiteral("disk"));
    ErrObject fromRuntime = rethrown([] { CInt(Variant::Null()); });
    EXPECT_EQ(fromRuntime.Number, ErrNumber::InvalidUseOfNull);
    EXPECT_EQ(fromRuntime.Description, QString::fromUtf8("Uso no válido de Null"));
    // what() joins the fields as "number: description (source)" in UTF-8, and the empty starting
    // source leaves the blank after the parenthesis.
    EXPECT_STREQ(fromRuntime.what(), "94: Uso no válido de Null ( | mod.Proc)");
}

// The runtime speaks as a Spanish installation did, its common controls' collections too;
// a number it has no text for gets its general one.
TEST(ErrObjectTrail, RuntimeDescriptionsInSpanish)
{
    // Only the texts for 340 and 383 quote the element; the other rows pass it empty. The last
    // four numbers share the general text.
    const struct {
        long number;
        const char* element;
        const char* description;
    } cases[] = {
        {5, "", "Llamada a procedimiento o argumento no válidos"},
        {6, "", "Desbordamiento"},
        {9, "", "El subíndice está fuera del intervalo"},
        {11, "", "División por cero"},
        {13, "", "No coinciden los tipos"},
        {53, "", "No se encontró el archivo"},
        {91, "", "Variable de objeto o bloque With no establecido"},
        {94, "", "Uso no válido de Null"},
        {340, "3", "No existe el elemento '3' de la matriz de controles"},
        {380, "", "Valor de la propiedad no válido"},
        {381, "", "Índice de matriz de propiedades no válido"},
        {383, "Text", "La propiedad 'Text' es de sólo lectura"},
        {438, "", "El objeto no acepta esta propiedad o método"},
        {457, "", "Esta clave ya está asociada a un elemento de esta colección"},
        {482, "", "Error de impresora"},
        {35600, "", "Índice fuera de los límites"},
        {35601, "", "No se encontró el elemento"},
        {35602, "", "La clave no es única en la colección"},
        {31999, "", "Error definido por la aplicación o el objeto"},
        {0, "", "Error definido por la aplicación o el objeto"},
        {-2147467259, "", "Error definido por la aplicación o el objeto"},
        {99999, "", "Error definido por la aplicación o el objeto"},
    };
    for (const auto& c : cases) {
        // Names the number in a failure message, since every row fails on the same line.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(RuntimeDescription(c.number, QString::fromUtf8(c.element)),
                  QString::fromUtf8(c.description));
    }
    // Raised with no text of its own, an error carries the runtime's; a text given stays.
    auto raised = [](auto raise) -> ErrObject {
        try {
            raise();
        } catch (const ErrObject& e) {
            return e;
        }
        return ErrObject();
    };
    const ErrObject sinTexto = raised([] { Raise(13, QStringLiteral("src"), QString()); });
    EXPECT_EQ(sinTexto.Description, QStringLiteral("No coinciden los tipos"));
    EXPECT_EQ(sinTexto.Source, QStringLiteral("src"));
    EXPECT_EQ(raised([] { Raise(13, QString(), QStringLiteral("Fecha Incorrecta :ayer")); }).Description,
              QStringLiteral("Fecha Incorrecta :ayer"));
    const ErrObject enRuntime = raised([] { RaiseRuntime(381, QStringLiteral("FlexGrid")); });
    EXPECT_EQ(enRuntime.Number, 381);
    EXPECT_EQ(enRuntime.Source, QStringLiteral("FlexGrid"));
    EXPECT_EQ(enRuntime.Description, QString::fromUtf8("Índice de matriz de propiedades no válido"));
}

}  // namespace
