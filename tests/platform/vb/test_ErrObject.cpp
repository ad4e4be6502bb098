/*
 * Checks how an error gathers the trail of procedures it passed through, and how numbers turn into
 * descriptions. Each withOrigin call returns an error whose Source has one more " | name" at the
 * end, and VB_RERAISE does the same for whatever is thrown inside a try block, converting standard
 * exceptions on the way.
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
    ErrObject validation(1, QStringLiteral("Ingrese el nombre"), QStringLiteral("Validación"));
    // With number 1 the Source holds the message for the user, so adding an origin would spoil the
    // text.
    EXPECT_EQ(validation.withOrigin(QStringLiteral("clsABM.Grabar")).Source, QStringLiteral("Ingrese el nombre"));

    ErrObject e(ErrNumber::Overflow, QString(), RuntimeDescription(ErrNumber::Overflow));
    ErrObject up = e.withOrigin(QStringLiteral("basGeneral.FG_Encripta")).withOrigin(QStringLiteral("clsUsuarios.Grabar"));
    // The first source was empty, so the trail starts with the separator.
    EXPECT_EQ(up.Source, QStringLiteral(" | basGeneral.FG_Encripta | clsUsuarios.Grabar"));
    EXPECT_EQ(up.Number, ErrNumber::Overflow);
    EXPECT_EQ(up.Description, QStringLiteral("Overflow"));
    EXPECT_EQ(ErrObject(5, QStringLiteral("Seguridad"), QStringLiteral("x")).withOrigin(QStringLiteral("a.b")).Source,
              QStringLiteral("Seguridad | a.b"));
    // withSource replaces the whole trail, where withOrigin extends it.
    EXPECT_EQ(up.withSource(QStringLiteral("ADO")).Source, QStringLiteral("ADO"));

    // The macro supplies the handlers of the inner try. The outer one catches what they raise, and
    // the empty ErrObject comes back only if thrower raised nothing.
    auto rethrown = [](auto thrower) -> ErrObject {
        try {
            try {
                thrower();
            }
            VB_RERAISE(QStringLiteral("mod.Proc"))
        } catch (const ErrObject& e) {
            return e;
        }
        return ErrObject();
    };
    ErrObject fromStd = rethrown([] { throw std::runtime_error("disk"); });
    EXPECT_EQ(fromStd.Number, ErrNumber::GeneralFailure);
    EXPECT_EQ(fromStd.Source, QStringLiteral(" | mod.Proc"));
    EXPECT_EQ(fromStd.Description, QStringLiteral("disk"));
    ErrObject fromRuntime = rethrown([] { CInt(Variant::Null()); });
    EXPECT_EQ(fromRuntime.Number, ErrNumber::InvalidUseOfNull);
    EXPECT_EQ(fromRuntime.Description, QStringLiteral("Invalid use of Null"));
    EXPECT_STREQ(fromRuntime.what(), "94: Invalid use of Null ( | mod.Proc)");
}

TEST(ErrObjectTrail, RuntimeDescriptions)
{
    EXPECT_EQ(RuntimeDescription(5), QStringLiteral("Invalid procedure call or argument"));
    EXPECT_EQ(RuntimeDescription(13), QStringLiteral("Type mismatch"));
    EXPECT_EQ(RuntimeDescription(91), QStringLiteral("Object variable or With block variable not set"));
    // A number without a text of its own gets the generic description.
    EXPECT_EQ(RuntimeDescription(31999), QStringLiteral("Application-defined or object-defined error"));
}

}  // namespace
