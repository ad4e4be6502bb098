// "Login" over open child windows: refused while one adds or edits; after another user signs
// in, the windows that user cannot reach from the menu close and the others stay.

#include "tests/shell/UsuariosFixture.h"

#include "foundation/basError.h"
#include "foundation/clsSistema.h"
#include "maintenance/FrmTablas.h"
#include "shell/frmSplash.h"

namespace {

using testshell::UsuariosFixture;

class Login : public UsuariosFixture {
protected:
    void Como(const QString& usuario, const QString& clave)
    {
        ingreso = [=](frmSplash& d) { Ingresar(d, usuario, clave); };
    }
    void Cerrados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(Login, AnotherUserKeepsOnlyTheWindowsTheMenuLetsThemReach)
{
    struct Caso {
        const char* usuario;
        QStringList concedidos;
        bool quedaUsuarios;
    } casos[] = {
        {"CONTABLE", {"mnuTablas", "mnuUsuarios", "mnuSistema", "mnuSegLogin"}, true},
        // granted, but under a menu that is not: the item cannot be reached
        {"SUELTO", {"mnuUsuarios", "mnuSistema", "mnuSegLogin"}, false},
        {"SISTEMAS", {"mnuTablas", "mnuSistemas", "mnuSistema", "mnuSegLogin"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        const QString nombre = QString::fromLatin1(c.usuario);
        Grant(AddUser(nombre, QStringLiteral("pw")), c.concedidos);
        Como(QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
        Consola().mnuSegLogin_Click();
        ASSERT_EQ(objSistema->Usuario, "ADMIN");
        FrmUsuarios* u = Usuarios();
        ASSERT_TRUE(u);
        // A window no menu item shows is not the menu's to close.
        auto* tablas = new FrmTablas;
        tablas->Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
        tablas->Load();
        Consola().Escritorio()->addSubWindow(tablas)->show();

        Como(nombre, QStringLiteral("pw"));
        Consola().mnuSegLogin_Click();
        Cerrados();
        ASSERT_EQ(objSistema->Usuario, nombre);
        EXPECT_EQ(Consola().Hijo(QStringLiteral("FrmUsuarios")) != nullptr, c.quedaUsuarios);
        QStringList abiertas;
        for (QMdiSubWindow* sub : Consola().Escritorio()->subWindowList()) abiertas << sub->widget()->objectName();
        EXPECT_TRUE(abiertas.contains(QStringLiteral("FrmTablas"))) << abiertas.join(u',').toStdString();
        EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
        Consola().Escritorio()->closeAllSubWindows();
        Cerrados();
    }
}

TEST_F(Login, TheSameUserAgainClosesNothing)
{
    Consola().mnuSistemas_Click();
    Usuarios();
    Consola().mnuSegLogin_Click();  // the administrator again
    Cerrados();
    EXPECT_EQ(ingresosMostrados, 2);
    EXPECT_TRUE(Consola().Hijo(QStringLiteral("FrmUsuarios")));
    EXPECT_TRUE(Consola().Hijo(QStringLiteral("FrmSistemas")));
    // A refused attempt closes nothing either.
    Grant(juan, {QStringLiteral("mnuSistema")});
    ingreso = [](frmSplash& d) {
        Ingresar(d, QStringLiteral("JUAN"), QStringLiteral("mal"));
        d.reject();
    };
    Consola().mnuSegLogin_Click();
    Cerrados();
    EXPECT_EQ(objSistema->Usuario, "ADMIN");
    EXPECT_TRUE(Consola().Hijo(QStringLiteral("FrmUsuarios")));
}

TEST_F(Login, WhileAWindowAddsOrEditsNobodySignsIn)
{
    Grant(juan, {QStringLiteral("mnuSistema"), QStringLiteral("mnuSegLogin")});
    FrmUsuarios* u = Usuarios();
    for (int boton : {0, 1}) {  // adding, editing
        SCOPED_TRACE(boton);
        Boton(u, boton);
        ASSERT_TRUE(u->IsEditing());
        Teclear(u->TxtData(3), QStringLiteral("sin grabar"));
        cajas.clear();
        const int mostrados = ingresosMostrados;
        Como(QStringLiteral("JUAN"), QStringLiteral("Clave"));
        Consola().mnuSegLogin_Click();
        Cerrados();
        EXPECT_EQ(ingresosMostrados, mostrados) << "no sign-in dialog";
        EXPECT_EQ(Textos(true), QStringList{basError::Mensajes(5)});
        EXPECT_EQ(objSistema->Usuario, "ADMIN");
        ASSERT_EQ(Consola().Hijo(QStringLiteral("FrmUsuarios")), u);
        EXPECT_TRUE(u->IsEditing());
        EXPECT_TRUE(u->TxtData(3)->Text().endsWith(QStringLiteral("SIN GRABAR")));
        respuestas = {6};
        Boton(u, 1);  // cancelled
    }
    // Once done, the sign-in goes ahead and the window the new user cannot reach closes.
    Consola().mnuSegLogin_Click();
    Cerrados();
    EXPECT_EQ(objSistema->Usuario, "JUAN");
    EXPECT_EQ(Consola().Hijo(QStringLiteral("FrmUsuarios")), nullptr);
}

}  // namespace
