#include "shell/frmSplash.h"

#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "shell/MDIMenu.h"
#include "shell/basUsuarios.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/support/SeamsFixture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using testshell::RegisteredItems;
using testshell::VisibleItems;

// Reaches the dialog's own event handlers without Qt's dispatch in between.
class Sonda : public frmSplash {
public:
    using frmSplash::closeEvent;
    using frmSplash::keyPressEvent;
};

class SplashTest : public testsupport::SeamsFixture {};

TEST_F(SplashTest, DialogLooksAsDesigned)
{
    frmSplash d;
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Inico de seción"));
    EXPECT_EQ(d.lblTitulo->text(), QString::fromUtf8("Inicio de Sesión"));
    EXPECT_EQ(d.lblUsuario->text(), QStringLiteral("Usuario"));
    EXPECT_EQ(d.lblPassword->text(), QString::fromUtf8("Contraseña"));
    EXPECT_EQ(d.cmdOk->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Salir"));
    EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
    // The mask character comes from the widget's style, so the style is applied before
    // displayText() is compared with asterisks.
    d.txtPassword->ensurePolished();
    d.txtPassword->setText(QStringLiteral("abc"));
    EXPECT_EQ(d.txtPassword->displayText(), QStringLiteral("***"));
    d.txtPassword->clear();
    EXPECT_TRUE(d.txtAviso->isReadOnly());
    EXPECT_FALSE(d.txtAviso->toPlainText().isEmpty());
    EXPECT_FALSE(d.imgLogo->pixmap().isNull());
    const Qt::WindowFlags f = d.windowFlags();
    // This hint turns off the default title bar buttons, so the three flags below stay absent
    // unless the dialog asks for them.
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // No default button: Enter acts only where it is typed.
    EXPECT_FALSE(d.cmdOk->autoDefault() || d.cmdOk->isDefault());
    // QPushButton turns autoDefault on by itself inside a QDialog, so both buttons need it
    // switched off or Enter in a text box could press one.
    EXPECT_FALSE(d.cmdCancel->autoDefault() || d.cmdCancel->isDefault());
}

TEST_F(SplashTest, AdministratorSeesEveryItemAndTheStatusBarShowsWhoSignedIn)
{
    // Blanks around either value and the case of the name must not matter: "  admin " with " Adm1n
    // " signs in as ADMIN.
    ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("  admin "), QStringLiteral(" Adm1n  ")); };
    MDIMenu& w = Abrir();
    EXPECT_EQ(ingresosMostrados, 1);
    EXPECT_EQ(finesPrograma, 0);
    const QStringList registrados = RegisteredItems();
    QSet<QString> todos(registrados.begin(), registrados.end());
    // The comparison is exact, so these two, expected to be visible too, are added by name; in a
    // set, a name already there changes nothing.
    todos << QStringLiteral("mnuopcion") << QStringLiteral("mnuopciones");
    EXPECT_EQ(VisibleItems(w.Menu()), todos);
    EXPECT_EQ(w.StatusPanel(1), QStringLiteral("La Empresa SA"));
    EXPECT_EQ(w.StatusPanel(2), QStringLiteral("Usuario:ADMIN"));
    EXPECT_EQ(objSistema->UsuarioId, adminId);
}

TEST_F(SplashTest, UserSeesOnlyWhatTheProfileGrants)
{
    const int juan = AddUser(QStringLiteral("JUAN"), QStringLiteral("Clave"));
    Grant(juan, {QStringLiteral("mnuTablas"), QStringLiteral("mnuUsuarios")});
    ingreso = [](frmSplash& d) {
        d.txtUserName->setText(QStringLiteral("juan"));
        d.txtPassword->setText(QStringLiteral("Clave"));
        int KeyAscii = 13;  // Enter in the password box
        // Calling the handler directly signs in without a key event and without cmdOk being
        // pressed.
        d.txtPassword_KeyPress(KeyAscii);
    };
    MDIMenu& w = Abrir();
    EXPECT_EQ(VisibleItems(w.Menu()), (QSet<QString>{"mnuTablas", "mnuUsuarios"}));
    EXPECT_TRUE(w.Menu().Find(QStringLiteral("mnuUsuarios"))->Reachable());
    QAction* sistemas = w.Menu().Action(QStringLiteral("mnuSistemas"));
    // An item that is not granted still has its action and is only hidden, which is why a later
    // sign-in can show it again.
    ASSERT_TRUE(sistemas);
    EXPECT_FALSE(sistemas->isVisible());
    EXPECT_EQ(w.StatusPanel(2), QStringLiteral("Usuario:JUAN"));

    // "Login" again as the administrator: everything comes back.
    ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("Adm1n")); };
    w.mnuSegLogin_Click();
    // One dialog came from Abrir() and the second from the menu item.
    EXPECT_EQ(ingresosMostrados, 2);
    EXPECT_TRUE(VisibleItems(w.Menu()).contains(QStringLiteral("mnuSistemas")));
    EXPECT_EQ(w.StatusPanel(2), QStringLiteral("Usuario:ADMIN"));
}

// Each refusal shows its catalogue text in a critical box and leaves the dialog open with
// what was typed; the next try may succeed.
TEST_F(SplashTest, RefusedSignInKeepsTheDialogOpen)
{
    AddUser(QStringLiteral("SINPERMISO"), QStringLiteral("pw"));
    // DESH does get a permission, so its refusal can only come from being disabled; SINPERMISO
    // gets none, so a right password is not enough for it.
    Grant(AddUser(QStringLiteral("DESH"), QStringLiteral("pw"), true), {QStringLiteral("mnuUsuarios")});
    // "adm1n" shows that the case of the password counts, although that of the name does not, and
    // three blanks count as no name at all.
    const struct {
        const char* usuario;
        const char* clave;
        const char* texto;
    } casos[] = {
        {"ADMIN", "adm1n", "Contraseña incorrecta"},
        {"NADIE", "x", "Usuario Inexistente"},
        {"   ", "x", "Debe ingresar el nombre de usuario"},
        {"DESH", "pw", "Usuario Deshabilitado"},
        {"SINPERMISO", "pw", "El usuario no tiene asignado ningún permiso para este sistema"},
    };
    MDIMenu w(true);  // the dialog's panels need a main window
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        cajas.clear();
        frmSplash d(&w);
        Ingresar(d, QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave));
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_EQ(cajas[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(cajas[0].estilo, forms::MsgBoxStyle::Critical);
        EXPECT_FALSE(d.SignedIn());
        // Rejected is also the result a new QDialog starts with, so this shows that the dialog was
        // not accepted, not that it was closed.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(d.txtUserName->text(), QString::fromUtf8(c.usuario));
        EXPECT_EQ(d.txtPassword->text(), QString::fromUtf8(c.clave));
        EXPECT_EQ(w.StatusPanel(2), QStringLiteral("Usuario:"));

        // The same dialog is used for the second try, so nothing left over from the refusal may
        // block it. Clearing the list lets isEmpty() speak for this try alone.
        cajas.clear();
        Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
        EXPECT_TRUE(cajas.isEmpty());
        EXPECT_TRUE(d.SignedIn());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // All cases share w, and the sign-in just made has put ADMIN in its panel. Without this
        // reset the next case would fail its check that a refusal leaves the panel without a name.
        w.SetStatusPanel(2, QStringLiteral("Usuario:"));
    }
    EXPECT_EQ(finesPrograma, 0);
}

// A database failure is shown with the handler's origin; the dialog stays.
TEST_F(SplashTest, DatabaseFailureIsReportedAndTheDialogStays)
{
    // The name and password below are right, so the failure comes only from the emptied table.
    Exec("DELETE FROM Parametros");
    frmSplash d;
    Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
    ASSERT_EQ(cajas.size(), 1);
    // contains() is case-sensitive, so the reported origin must keep exactly this spelling, which
    // differs from the frmSplash and cmdOk used in the code.
    EXPECT_TRUE(cajas[0].texto.contains(QStringLiteral("FrmSplash.cmdOK_Click")))
        << cajas[0].texto.toStdString();
    EXPECT_FALSE(d.SignedIn());
    EXPECT_EQ(d.txtUserName->text(), QStringLiteral("ADMIN"));
}

// Half of a surrogate pair never stays in either box, however it comes in, so it cannot turn
// a right name or password into a refusal; a whole pair stays as typed.
TEST_F(SplashTest, HalvesOfSurrogatePairsDoNotStayInTheBoxes)
{
    const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00));
    MDIMenu w(true);  // the dialog's panels need a main window
    frmSplash d(&w);
    d.show();
    const struct {
        const char* caso;
        QLineEdit* box;
        QString pegado;
        QString queda;
    } casos[] = {
        {"a whole pair", d.txtUserName, QStringLiteral("ad") + alto + bajo,
         QStringLiteral("ad") + alto + bajo},
        {"a high half after the name", d.txtUserName, QStringLiteral("admin") + alto,
         QStringLiteral("admin")},
        {"a low half inside the password", d.txtPassword, QStringLiteral("Adm") + bajo + QStringLiteral("1n"),
         QStringLiteral("Adm1n")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.box->setFocus();
        c.box->clear();
        QGuiApplication::clipboard()->setText(c.pegado);
        ASSERT_EQ(QGuiApplication::clipboard()->text(), c.pegado);
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), c.queda);
    }
    // Input-method text and a key that bring a lone half: the caret stays where it was.
    d.txtUserName->setCursorPosition(2);
    QInputMethodEvent ime;
    ime.setCommitString(QString(bajo) + QStringLiteral("m"));
    QCoreApplication::sendEvent(d.txtUserName, &ime);
    EXPECT_EQ(d.txtUserName->text(), QStringLiteral("admmin"));
    EXPECT_EQ(d.txtUserName->cursorPosition(), 3);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(alto));
    QCoreApplication::sendEvent(d.txtUserName, &tecla);
    QTest::keyClick(d.txtUserName, Qt::Key_Backspace);
    EXPECT_EQ(d.txtUserName->text(), QStringLiteral("admin"));

    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(cajas.isEmpty()) << cajas.value(0).texto.toStdString();
    EXPECT_TRUE(d.SignedIn());
}

// "Salir", Escape and a rejection end the program at once, with no row written; the
// window's close button, which the dialog does not have, leaves it open; only a successful
// sign-in closes the dialog otherwise.
TEST_F(SplashTest, EveryOtherWayOutEndsTheProgram)
{
    const std::pair<const char*, std::function<void(Sonda&)>> salidas[] = {
        {"Salir", [](Sonda& d) { d.cmdCancel_Click(); }},
        {"Escape",
         [](Sonda& d) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             d.keyPressEvent(&e);
         }},
        {"reject", [](Sonda& d) { d.reject(); }},
    };
    for (const auto& [nombre, salir] : salidas) {
        SCOPED_TRACE(nombre);
        finesPrograma = 0;
        Sonda d;
        d.show();
        d.txtUserName->setText(QStringLiteral("ADMIN"));
        EXPECT_THROW(salir(d), forms::ProgramEnded);
        EXPECT_EQ(finesPrograma, 1);
        EXPECT_FALSE(d.SignedIn());
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Auditoria").toInt(), 0);

    // The window manager's close: the dialog stays as it was, the program goes on.
    {
        finesPrograma = 0;
        Sonda d;
        d.show();
        d.txtUserName->setText(QStringLiteral("ADMIN"));
        EXPECT_FALSE(d.close());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtUserName->text(), QStringLiteral("ADMIN"));
        EXPECT_EQ(finesPrograma, 0);
    }

    // After a sign-in the dialog closes like any other.
    Sonda d;
    Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
    QCloseEvent e;
    d.closeEvent(&e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_EQ(finesPrograma, 0);
}

// Over a session ("Login"), Escape, the close box or any rejection only cancel: the same
// user stays signed in with the same menus, status bar and windows. "Salir" still ends.
TEST_F(SplashTest, LoginCancelledKeepsTheSession)
{
    const int juan = AddUser(QStringLiteral("JUAN"), QStringLiteral("Clave"));
    Grant(juan, {QStringLiteral("mnuTablas"), QStringLiteral("mnuUsuarios"), QStringLiteral("mnuSistema"),
                 QStringLiteral("mnuSegLogin")});
    ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("JUAN"), QStringLiteral("Clave")); };
    MDIMenu& w = Abrir();
    w.mnuUsuarios_Click();
    // The child window is opened before any cancelled login, so that the loop can show it survives
    // each one.
    ASSERT_TRUE(w.OpenChild(QStringLiteral("FrmUsuarios")));
    const QSet<QString> menus = VisibleItems(w.Menu());
    // Taken after JUAN's own sign-in, so the difference at the end counts only what the loop adds.
    const int auditorias = Scalar("SELECT COUNT(*) FROM Auditoria").toInt();

    // None of these should throw while a session is open, so they can go through Qt's real key and
    // close events.
    const std::pair<const char*, std::function<void(frmSplash&)>> salidas[] = {
        {"Escape", [](frmSplash& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](frmSplash& d) { d.close(); }},
        {"reject", [](frmSplash& d) { d.reject(); }},
        {"Escape after a refusal",
         [](frmSplash& d) {
             Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("mal"));
             QTest::keyClick(d.txtPassword, Qt::Key_Escape);
         }},
    };
    for (const auto& [nombre, salir] : salidas) {
        SCOPED_TRACE(nombre);
        bool oculto = false;
        // The lambda refers to oculto, which lives for one round only. That holds because the
        // dialog opens within the round and ingreso is replaced before it opens again.
        ingreso = [&, s = salir](frmSplash& d) {
            // A dialog that was never shown already counts as hidden, so without this isHidden()
            // would prove nothing.
            d.show();
            s(d);
            oculto = d.isHidden();
        };
        w.mnuSegLogin_Click();
        EXPECT_TRUE(oculto);
        EXPECT_EQ(finesPrograma, 0);
        EXPECT_EQ(objSistema->Usuario, QStringLiteral("JUAN"));
        EXPECT_EQ(objSistema->UsuarioId, juan);
        EXPECT_EQ(w.StatusPanel(2), QStringLiteral("Usuario:JUAN"));
        EXPECT_EQ(VisibleItems(w.Menu()), menus);
        EXPECT_TRUE(w.OpenChild(QStringLiteral("FrmUsuarios")));
    }
    // Only the refused attempt was audited.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Auditoria").toInt(), auditorias + 1);

    ingreso = [](frmSplash& d) { d.cmdCancel_Click(); };
    // The click handler is called directly, so the exception passes out of it to the test. The
    // loop left the counter at 0, hence the 1 below.
    EXPECT_THROW(w.mnuSegLogin_Click(), forms::ProgramEnded);
    EXPECT_EQ(finesPrograma, 1);
}

// Enter in the user box moves on to the password box; Enter on a button presses it; Enter in
// the password box signs in once.
TEST_F(SplashTest, EnterMovesOnOrPressesWhatHasTheFocus)
{
    MDIMenu w(true);
    frmSplash d(&w);
    d.show();
    d.txtUserName->setFocus();
    QTest::keyClicks(d.txtUserName, QStringLiteral("admin"));
    QTest::keyClick(d.txtUserName, Qt::Key_Return);
    // focusWidget() gives the child that last took the focus even when the window is not active,
    // so the check does not depend on the desktop activating it.
    EXPECT_EQ(d.focusWidget(), d.txtPassword);
    // No box and a dialog still open show that the same Enter did not go on to attempt a sign-in.
    EXPECT_TRUE(cajas.isEmpty());
    EXPECT_TRUE(d.isVisible());

    QTest::keyClicks(d.txtPassword, QStringLiteral("mal"));
    d.cmdOk->setFocus();
    QTest::keyClick(d.cmdOk, Qt::Key_Return);
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas[0].texto, QStringLiteral("Contraseña incorrecta"));
    EXPECT_FALSE(d.SignedIn());

    d.txtPassword->setText(QStringLiteral("Adm1n"));
    // The keypad's Enter is a different key code from Return, so it is tried separately.
    QTest::keyClick(d.cmdOk, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(d.SignedIn());
    // Still the one box from the refusal above.
    EXPECT_EQ(cajas.size(), 1);

    // In the password box: one sign-in, one audit row, no button pressed after it.
    frmSplash otro(&w);
    otro.show();
    otro.txtUserName->setText(QStringLiteral("ADMIN"));
    otro.txtPassword->setFocus();
    QTest::keyClicks(otro.txtPassword, QStringLiteral("Adm1n"));
    QTest::keyClick(otro.txtPassword, Qt::Key_Return);
    EXPECT_TRUE(otro.SignedIn());
    // The two rows are the sign-ins of d and otro. The refusal with "mal" is not among them, and
    // an Enter handled twice would make three.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Auditoria WHERE AccionId = 1").toInt(), 2);
    EXPECT_EQ(finesPrograma, 0);
}

// The main window is never shown without a sign-in: "Salir" in its dialog, or a dialog that
// closes some other way, ends the program and leaves nothing registered.
TEST_F(SplashTest, MainWindowNeedsASignIn)
{
    const std::pair<const char*, std::function<void(frmSplash&)>> casos[] = {
        {"Salir after a refusal",
         [](frmSplash& d) {
             Ingresar(d, QStringLiteral("ADMIN"), QStringLiteral("mal"));
             d.cmdCancel_Click();
         }},
        {"closed without answer", [](frmSplash&) {}},
    };
    for (const auto& [nombre, conducta] : casos) {
        SCOPED_TRACE(nombre);
        // Starts as true so that the check below also fails if the dialog was never opened.
        bool visibleDuranteIngreso = true;
        ingreso = [&, c = conducta](frmSplash& d) {
            visibleDuranteIngreso = MDIMenu::Instance() && MDIMenu::Instance()->isVisible();
            c(d);
        };
        finesPrograma = 0;
        EXPECT_THROW(Abrir(), forms::ProgramEnded);
        EXPECT_FALSE(visibleDuranteIngreso);
        EXPECT_EQ(finesPrograma, 1);
        // The exception leaves Abrir() midway, yet each of the three places that hand out the main
        // window must have let go of it before the next round opens another.
        EXPECT_EQ(MDIMenu::Instance(), nullptr);
        EXPECT_EQ(forms::MainWindow(), nullptr);
        EXPECT_EQ(basUsuarios::MenuPrincipal(), nullptr);
    }
}

}  // namespace
