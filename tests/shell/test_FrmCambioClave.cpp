// The password change from the console's "Cambiar Clave", offscreen on a real security
// database: the dialog's refusals, the change and its audit row stored together, and
// CambioPassword's errors.

#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "platform/forms/FormBase.h"
#include "foundation/clsSistema.h"
#include "shell/FrmCambioClave.h"
#include "shell/MDIMenu.h"
#include "shell/basGeneral.h"
#include "shell/basUsuarios.h"
#include "tests/support/Errors.h"
#include "tests/shell/UsuariosFixture.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using testsupport::errorOf;

// Drives the password dialog as JUAN, through the console's own menu entry. The function held in
// cambioClave runs while the dialog is up and plays the user. The message boxes are read back with
// Textos, and the errors behind them collect in errores.
class CambioClave : public testshell::UsuariosFixture {
protected:
    void SetUp() override
    {
        UsuariosFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // again before juan is used.
        if (HasFatalFailure())
            return;
        Grant(juan, {QStringLiteral("mnuSistema"), QStringLiteral("mnuSegCambiarClave")});
        // Takes the place of the administrator's sign-in, so it must be set before the console is
        // opened.
        ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("JUAN"), QStringLiteral("Clave")); };
        // What reaches the central handler, which then shows it as ever.
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origen, long linea) {
            // An entry joins the error's source to the procedure that handled it, as in "Calve
            // Erronea @ frmCambioClave.CmdData_Click". The box shows only the text, so tests need
            // this to tell the source.
            errores << e.Source + QStringLiteral(" @ ") + origen;
            basError::ManejoErrores(e, origen, linea);
        });
    }

    QStringList errores;

    // Hides the base's Par(int), hence the qualified call. Element 0 is Password and element 1 is
    // Nro; neither can be read without the other.
    QStringList Par() { return UsuariosFixture::Par(juan); }
    // Counts over all users, so the result is the total number of changes stored in the test's
    // database.
    int Cambios() { return Scalar("SELECT COUNT(*) FROM Auditoria WHERE AccionId = 3").toInt(); }

    // "Cambiar Clave" with the three boxes typed and "&Aceptar" pressed; what the dialog
    // showed and whether it closed accepted.
    struct Resultado {
        QStringList cajasPropias, cajasEstandar;
        bool aceptado = false;
        QStringList textos;  // the boxes after the click
    };
    // Makes one attempt and reports it. The lambda runs inside mnuSegCambiarClave_Click and refers
    // to this call's locals, so a test that opens the dialog again by itself must set cambioClave
    // first.
    Resultado Cambiar(const QString& actual, const QString& nueva, const QString& repetida)
    {
        // Later attempts in the same test reuse the open console and its sign-in.
        if (!ventana)
            Abrir();
        // Emptied after the console is open, so that what is read afterwards belongs to this
        // attempt alone.
        cajas.clear();
        errores.clear();
        Resultado r;
        cambioClave = [&](FrmCambioClave& d) {
            d.TxtData(1)->SetText(actual);
            d.TxtData(2)->SetText(nueva);
            d.TxtData(3)->SetText(repetida);
            d.CmdData_Click(0);
            // Read here because the dialog is only at hand inside this function.
            for (int i = 0; i < 4; ++i)
                r.textos << d.TxtData(i)->Text();
            r.aceptado = d.result() == QDialog::Accepted;
        };
        ventana->mnuSegCambiarClave_Click();
        r.cajasPropias = Textos(true);
        r.cajasEstandar = Textos(false);
        return r;
    }
};

TEST_F(CambioClave, TheDialogShowsTheSignedInUser)
{
    Abrir();
    cambioClave = [](FrmCambioClave& d) {
        EXPECT_EQ(d.windowTitle(), "Cambio de Clave de Usuario");
        EXPECT_EQ(d.TxtData(0)->Text(), "JUAN");
        EXPECT_FALSE(d.TxtData(0)->isEnabled());
        const char* etiquetas[] = {"Usuario", "Contraseña Actual", "Contraseña Nueva", "Repetir Contraseña"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d.lblData(i)->text(), QString::fromUtf8(etiquetas[i]));
            // Only the user name in box 0 is legible; the three password boxes mask their text.
            EXPECT_EQ(d.TxtData(i)->echoMode(), i == 0 ? QLineEdit::Normal : QLineEdit::Password) << i;
        }
        EXPECT_EQ(d.TxtData(2)->MaxLength(), 25);
        EXPECT_EQ(d.CmdData(0)->text(), "&Aceptar");
        EXPECT_EQ(d.CmdData(1)->text(), "&Cancelar");
        EXPECT_EQ(d.FraData(0), d.TxtData(1)->parentWidget());
        // Cancelling must end the dialog as rejected without a message box, which the empty cajas
        // below confirms.
        d.CmdData_Click(1);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    };
    ventana->mnuSegCambiarClave_Click();
    EXPECT_EQ(cambiosClaveMostrados, 1);
    EXPECT_TRUE(cajas.isEmpty());
}

TEST_F(CambioClave, EachRefusalIsShownAndNothingIsWritten)
{
    // The aviso is the exact text of the box and fuente the exact Source of the error, spelling
    // included. Case counts in both comparisons: "nueva" does not match "Nueva", and "clave" is
    // not the current "Clave".
    struct Caso {
        const char* caso;
        const char* actual;
        const char* nueva;
        const char* repetida;
        const char* aviso;
        const char* fuente;
    } casos[] = {
        {"differ in case", "Clave", "nueva", "Nueva", "No es coincidente la nueva clave", "Calve Erronea"},
        {"repeat empty", "Clave", "nueva", "", "No es coincidente la nueva clave", "Calve Erronea"},
        {"empty", "Clave", "", "", "La contraseña no puede estar vacia", "Contraseña erronea"},
        {"wrong current", "clave", "nueva", "nueva", "La contraseña anterior no es válida",
         "Contraseña erronea"},
        {"current empty", "", "nueva", "nueva", "La contraseña anterior no es válida", "Contraseña erronea"},
        {"leading blank", "Clave", " nueva", " nueva",
         "La contraseña no puede empezar ni terminar con espacios", "Contraseña erronea"},
        {"trailing blank", "Clave", "nueva ", "nueva ",
         "La contraseña no puede empezar ni terminar con espacios", "Contraseña erronea"},
        {"outside the code page", "Clave", "nue\u0101va", "nue\u0101va",
         "La contraseña contiene un carácter que no se puede guardar", "Contraseña erronea"},
    };
    // Read once for all the cases: none may write, so each is compared with the same starting
    // pair.
    const QStringList antes = Par();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const Resultado r = Cambiar(QString::fromUtf8(c.actual), QString::fromUtf8(c.nueva),
                                    QString::fromUtf8(c.repetida));
        EXPECT_EQ(r.cajasEstandar, QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(errores, QStringList{QString::fromUtf8(c.fuente) +
                                       QStringLiteral(" @ frmCambioClave.CmdData_Click")});
        EXPECT_TRUE(r.cajasPropias.isEmpty());
        EXPECT_FALSE(r.aceptado);
        // The dialog stays with what was typed.
        EXPECT_EQ(r.textos, (QStringList{"JUAN", QString::fromUtf8(c.actual), QString::fromUtf8(c.nueva),
                                         QString::fromUtf8(c.repetida)}));
        EXPECT_EQ(Par(), antes);
        EXPECT_EQ(Cambios(), 0);
        // A refusal must not leave a transaction open for the next attempt to run into.
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
    }
}

TEST_F(CambioClave, AChangeIsStoredWithOneAuditRowAndTheNewPasswordSignsIn)
{
    Abrir();
    // Kept to show that changing the password leaves the signed-in user as it was.
    const int usuario = objSistema->UsuarioId;
    int resultado = -1;
    cambioClave = [&](FrmCambioClave& d) {
        d.TxtData(1)->SetText(QStringLiteral("Clave"));
        d.TxtData(2)->SetText(QStringLiteral("Nueva#1"));
        d.TxtData(3)->SetText(QStringLiteral("Nueva#1"));
        // A real click, unlike the direct CmdData_Click calls elsewhere, so the button's
        // connection to its handler is tested too.
        QTest::mouseClick(d.CmdData(0), Qt::LeftButton);
        resultado = d.result();
    };
    // Counted after the console is open, so rows written before the change do not matter.
    const int filas = int(AuditRows().size());
    ventana->mnuSegCambiarClave_Click();
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(Textos(true), QStringList{"Su contraseña ha sido cambiada"});
    EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    const QList<testsupport::AuditRow> auditoria = AuditRows();
    // Must stop the test on failure, since last() on an empty list is not allowed.
    ASSERT_EQ(auditoria.size(), filas + 1);
    const testsupport::AuditRow& fila = auditoria.last();
    EXPECT_EQ(fila.accionId.toInt(), 3);
    EXPECT_EQ(fila.usuarioId.toInt(), juan);
    EXPECT_EQ(fila.sistemaId.toInt(), testsupport::kSistemaId);
    EXPECT_EQ(fila.valor1.toString(), "");
    EXPECT_EQ(fila.valor2.toString(), "");
    const QStringList par = Par();
    // The stored text depends on its Nro, so the pair is unscrambled and not compared with a fixed
    // value.
    EXPECT_EQ(basGeneral::FG_Descencripta(par[0], par[1]), "Nueva#1");
    EXPECT_EQ(objSistema->UsuarioId, usuario);
    EXPECT_EQ(objSistema->Usuario, "JUAN");
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Nueva#1")),
              basUsuarios::IngresoOk);
    // The old password must stop working; a new one that merely worked beside it would pass the
    // check above.
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoClaveErronea);

    // The same password again is stored with a new key.
    cajas.clear();
    cambioClave = [](FrmCambioClave& d) {
        for (int i : {1, 2, 3})
            d.TxtData(i)->SetText(QStringLiteral("Nueva#1"));
        d.CmdData_Click(0);
    };
    ventana->mnuSegCambiarClave_Click();
    EXPECT_EQ(Textos(true), QStringList{"Su contraseña ha sido cambiada"});
    // Here par still holds the pair from the first change, so a differing Nro shows that the key
    // was renewed though the password is the same.
    EXPECT_NE(Par()[1], par[1]);
    // Changing to the same password counts as a change and gets its own audit row.
    EXPECT_EQ(Cambios(), 2);
}

TEST_F(CambioClave, AnAuditRowThatCannotBeWrittenKeepsTheOldPassword)
{
    Abrir();
    // RAISE(ABORT) undoes only the failing insert and leaves the transaction open in SQLite.
    // Closing it, and undoing anything written earlier in it, is left to the code under test.
    Exec(
        "CREATE TRIGGER sin_auditoria BEFORE INSERT ON Auditoria BEGIN SELECT RAISE(ABORT, 'auditoria cerrada'); END");
    const QStringList antes = Par();
    const Resultado r = Cambiar(QStringLiteral("Clave"), QStringLiteral("nueva"), QStringLiteral("nueva"));
    ASSERT_EQ(r.cajasEstandar.size(), 1);
    // Each procedure the error passes through adds its name, innermost first, so this text shows
    // that the audit insert failed inside CambioPassword.
    EXPECT_TRUE(r.cajasEstandar[0].contains(
        QStringLiteral("basUsuarios.GrabarAuditoria | basUsuarios.CambioPassword")))
        << r.cajasEstandar[0].toStdString();
    EXPECT_TRUE(r.cajasEstandar[0].contains(QStringLiteral("frmCambioClave.CmdData_Click")));
    EXPECT_TRUE(r.cajasPropias.isEmpty()) << "no word of a change";
    EXPECT_FALSE(r.aceptado);
    EXPECT_EQ(r.textos[2], "nueva");
    EXPECT_EQ(Par(), antes);
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    // Removed so that the trigger cannot influence the sign-in that follows.
    Exec("DROP TRIGGER sin_auditoria");
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoOk);
}

// Calls CambioPassword directly, without console or dialog, so errorOf receives the raised error
// itself and not a message box.
TEST_F(CambioClave, CambioPasswordFailsWithoutWritingWhenTheRowCannotBeRead)
{
    struct Caso {
        const char* caso;
        const char* preparar;  // SQL on JUAN's row, or null to point at a user that is not there
        long numero;
    } casos[] = {
        {"no row", nullptr, vb::ErrNumber::NoCurrentRecord},
        {"Null Password", "UPDATE Usuarios SET Password = NULL WHERE UsuarioId = ?",
         vb::ErrNumber::InvalidUseOfNull},
        {"Null Nro", "UPDATE Usuarios SET Nro = NULL WHERE UsuarioId = ?", vb::ErrNumber::InvalidUseOfNull},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // CambioPassword takes the user from objSistema, not from an argument; 9999 is an id
        // without a row.
        objSistema->UsuarioId = c.preparar ? juan : 9999;
        if (c.preparar)
            Exec(c.preparar, {juan});
        // Taken after the SQL above has run, so the comparison is with the prepared row and not
        // with the one SetUp made.
        const QStringList antes = Par();
        const vb::ErrObject e = errorOf(
            [] { basUsuarios::CambioPassword(QStringLiteral("nueva"), vb::Variant("Clave")); });
        EXPECT_EQ(e.Number, c.numero);
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basUsuarios.CambioPassword")))
            << e.Source.toStdString();
        EXPECT_EQ(Par(), antes);
        EXPECT_EQ(Cambios(), 0);
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
    }
    // An empty new password is refused before anything is read, even for a user not there.
    objSistema->UsuarioId = 9999;
    // The refusal comes back as a return value, not as an error. Reading the row of user 9999
    // would raise NoCurrentRecord, as in the first case, so a plain return proves that the empty
    // check comes first.
    EXPECT_EQ(basUsuarios::CambioPassword(QString(), vb::Variant("Clave")), basUsuarios::CambioClaveVacia);
}

}  // namespace
