// "Login" over open child windows: refused while one adds or edits; after another user signs
// in, the windows that user cannot reach from the menu close and the others stay.

#include "tests/shell/UsuariosFixture.h"

#include "foundation/basError.h"
#include "foundation/clsSistema.h"
#include "maintenance/FrmTablas.h"
#include "platform/forms/ChildWindow.h"
#include "security/FrmPermisos.h"
#include "shell/frmSplash.h"

#include <QPointer>

#include <functional>

namespace {

using testshell::UsuariosFixture;
using ChildWindowPtr = QPointer<forms::ChildWindow>;

// Two steps frame a Login click in these tests. The callback in ingreso must hold the wanted
// credentials before the click, because it is what fills in the sign-in dialog, and Cerrados must
// run after it, before any check on which windows are left.
class Login : public UsuariosFixture {
protected:
    // The lambda copies both strings, since it runs later, when a dialog appears, and callers pass
    // temporaries. It serves further sign-ins too, until ingreso is assigned again.
    void Como(const QString& usuario, const QString& clave)
    {
        ingreso = [=](frmSplash& d) { Ingresar(d, usuario, clave); };
    }
    // Qt keeps an object given to deleteLater alive until an event loop gets to it, and a test
    // body runs none. Delivering those events here destroys closed windows at once, so QPointers
    // to them turn null.
    void Cerrados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(Login, AnotherUserKeepsOnlyTheWindowsTheMenuLetsThemReach)
{
    // Reaching FrmUsuarios takes both mnuTablas and mnuUsuarios. CONTABLE has the two and keeps
    // the window; SUELTO lacks the first and SISTEMAS the second, so both lose it.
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
        // From the second round on, the user of the round before is still signed in, so ADMIN has
        // to come back before the windows are opened.
        Como(QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
        Consola().mnuSegLogin_Click();
        ASSERT_EQ(objSistema->Usuario, "ADMIN");
        FrmUsuarios* u = Usuarios();
        ASSERT_TRUE(u);
        // A window no menu item shows is not the menu's to close.
        auto* tablas = new FrmTablas;
        tablas->Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
        tablas->Load();
        Consola().Workspace()->addSubWindow(tablas)->show();

        Como(nombre, QStringLiteral("pw"));
        Consola().mnuSegLogin_Click();
        Cerrados();
        ASSERT_EQ(objSistema->Usuario, nombre);
        EXPECT_EQ(Consola().OpenChild(QStringLiteral("FrmUsuarios")) != nullptr, c.quedaUsuarios);
        QStringList abiertas;
        for (QMdiSubWindow* sub : Consola().Workspace()->subWindowList())
            abiertas << sub->widget()->objectName();
        // Only membership is checked, because whether FrmUsuarios is also in the list depends on
        // the case.
        EXPECT_TRUE(abiertas.contains(QStringLiteral("FrmTablas"))) << abiertas.join(u',').toStdString();
        EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
        // A FrmTablas left over from this round would satisfy the check above in the next one,
        // even if Login had closed the new window.
        Consola().Workspace()->closeAllSubWindows();
        Cerrados();
    }
}

TEST_F(Login, TheSameUserAgainClosesNothing)
{
    Consola().mnuSistemas_Click();
    Usuarios();
    Consola().mnuSegLogin_Click();  // the administrator again
    Cerrados();
    // One dialog opened the console and one came from the click, so 2 shows that the repeated
    // sign-in was not skipped.
    EXPECT_EQ(ingresosMostrados, 2);
    EXPECT_TRUE(Consola().OpenChild(QStringLiteral("FrmUsuarios")));
    EXPECT_TRUE(Consola().OpenChild(QStringLiteral("FrmSistemas")));
    // A refused attempt closes nothing either.
    Grant(juan, {QStringLiteral("mnuSistema")});
    // JUAN is granted only mnuSistema, so signing him in would close FrmUsuarios; finding it open
    // below shows the wrong password changed nothing.
    ingreso = [](frmSplash& d) {
        Ingresar(d, QStringLiteral("JUAN"), QStringLiteral("mal"));
        d.reject();
    };
    Consola().mnuSegLogin_Click();
    Cerrados();
    EXPECT_EQ(objSistema->Usuario, "ADMIN");
    EXPECT_TRUE(Consola().OpenChild(QStringLiteral("FrmUsuarios")));
}

TEST_F(Login, WhileAWindowAddsOrEditsNobodySignsIn)
{
    Grant(juan, {QStringLiteral("mnuSistema"), QStringLiteral("mnuSegLogin")});
    // After editar the window must report IsEditing, and after terminar it must not, or the next
    // case would start from the wrong state. Both work with a QPointer, so the test can tell a
    // destroyed window from an open one.
    struct Caso {
        const char* caso;
        std::function<ChildWindowPtr()> editar;  // opens a window and starts an add or edit in it
        std::function<void(ChildWindowPtr)> terminar;
    };
    const Caso casos[] = {
        {"user window adding",
         [this] {
             FrmUsuarios* u = Usuarios();
             Boton(u, 0);
             Teclear(u->TxtData(1), QStringLiteral("sin grabar"));
             return ChildWindowPtr(u);
         },
         [this](ChildWindowPtr w) {
             // The 6 answers yes to the cancel question, and has to be queued before the click
             // that asks it.
             respuestas = {6};
             Boton(static_cast<FrmUsuarios*>(w.data()), 1);
         }},
        {"user window editing",
         [this] {
             FrmUsuarios* u = Usuarios();
             // Button 1 has two roles: on an idle window it starts the edit, and in terminar it
             // cancels it.
             Boton(u, 1);
             Teclear(u->TxtData(3), QStringLiteral("sin grabar"));
             return ChildWindowPtr(u);
         },
         [this](ChildWindowPtr w) {
             respuestas = {6};
             Boton(static_cast<FrmUsuarios*>(w.data()), 1);
         }},
        {"profile editor editing",
         [this] {
             Consola().mnuPermisos_Click();
             auto* p = qobject_cast<FrmPermisos*>(Consola().OpenChild(QStringLiteral("FrmPermisos")));
             EXPECT_TRUE(p);
             // the console's own system, whose profile JUAN's grant made
             for (int i = 0; i < p->CmbData(0)->ListCount(); ++i)
                 if (p->CmbData(0)->ItemData(i) == testsupport::kSistemaId)
                     p->CmbData(0)->SetListIndex(i);
             p->cmdABM_Click(1);
             return ChildWindowPtr(p);
         },
         [](ChildWindowPtr w) { static_cast<FrmPermisos*>(w.data())->cmdABM_Click(1); }},
    };
    // Opening the console signs someone in through ingreso, so this comes before Como puts JUAN's
    // credentials there.
    Consola();  // the administrator signed in
    Como(QStringLiteral("JUAN"), QStringLiteral("Clave"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const ChildWindowPtr w = c.editar();
        ASSERT_TRUE(w && w->IsEditing());
        // Drops the boxes shown while the window was opened, so that the exact comparison below
        // sees just those of the Login click.
        cajas.clear();
        const int mostrados = ingresosMostrados;
        Consola().mnuSegLogin_Click();
        Cerrados();
        EXPECT_EQ(ingresosMostrados, mostrados) << "no sign-in dialog";
        EXPECT_EQ(Textos(true), QStringList{basError::Mensajes(5)});
        EXPECT_EQ(objSistema->Usuario, "ADMIN");
        ASSERT_TRUE(w) << "nothing closed";
        EXPECT_TRUE(w->IsEditing());
        c.terminar(w);
        // Stops the test here if the edit did not end, since that window would also block the
        // final sign-in.
        ASSERT_FALSE(w->IsEditing());
    }
    // Once done, the sign-in goes ahead and the windows the new user cannot reach close.
    Consola().mnuSegLogin_Click();
    Cerrados();
    EXPECT_EQ(objSistema->Usuario, "JUAN");
    // JUAN's two grants cover neither FrmUsuarios nor FrmPermisos, so the workspace ends up empty.
    EXPECT_TRUE(Consola().Workspace()->subWindowList().isEmpty());
}

}  // namespace
