// What a saved profile grants is what the member's next sign-in shows.

#include "tests/security/ProfileDbFixture.h"

#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/support/QtTestApp.h"

namespace {

using namespace testsecurity;

// Holds the console's menu model for the whole test, because VrificaUsuario shows its result there
// through the pointer given to SetMenuPrincipal.
class SignInProfileTest : public ProfileDbFixture {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        ProfileDbFixture::SetUp();
        testshell::BuildConsoleMenu(consola);
        basUsuarios::SetMenuPrincipal(&consola);
    }
    void TearDown() override
    {
        // That pointer outlives the test while consola dies with the fixture, so it is cleared
        // here.
        basUsuarios::SetMenuPrincipal(nullptr);
        ProfileDbFixture::TearDown();
    }
    MenuModel consola;
};

TEST_F(SignInProfileTest, NewProfileGrantsExactlyItsItemsAtTheNextSignIn)
{
    // The right password alone gives IngresoSinPermiso, so the later IngresoOk can only come from
    // the profile saved in between.
    const int juan = AddUser(QStringLiteral("JUAN"), QStringLiteral("Clave"));
    ASSERT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoSinPermiso);

    ado::Recordset m = sis.GetMenu(0, kSis);
    ado::Recordset u = sis.GetUsuarios(0, kSis);
    // Grabar is handed edited copies. Profile 0, here and in perfil, asks for a new profile.
    ado::Recordset rsMenu = CopiaMenu(m);
    ado::Recordset rsUsuario = CopiaUsuarios(u);
    ado::Recordset rsFuncion = sis.GetFunciones(0, kSis);
    ASSERT_TRUE(Marcar(rsMenu, "menuid", menu["mnuUsuarios"], true));
    ASSERT_TRUE(Marcar(rsMenu, "menuid", menu["mnuSalir"], true));
    ASSERT_TRUE(Marcar(rsUsuario, "Usuarioid", juan, true));
    std::int32_t perfil = 0;
    ASSERT_TRUE(
        sis.Grabar(rsMenu, rsFuncion, rsUsuario, perfil, QStringLiteral("OPERADOR"), kSis, QString()));

    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoOk);
    // Comparing whole sets catches an item too many as well as one missing.
    EXPECT_EQ(testshell::VisibleItems(consola), (QSet<QString>{"mnuUsuarios", "mnuSalir"}));
}

}  // namespace
