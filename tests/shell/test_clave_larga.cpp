// A password longer than the column keeps scrambled, typed with the keyboard into every box
// that takes one: each box holds the same first characters, so what the user window stores
// is what sign-in and the password change compare, and the user signs in with what was typed.

#include "tests/shell/UsuariosFixture.h"

#include "shell/FrmCambioClave.h"
#include "shell/basUsuarios.h"
#include "shell/frmSplash.h"
#include "tests/foundation/ContextScope.h"
#include "tests/support/DatabaseFolder.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace {

class ClaveLarga : public testshell::UsuariosFixture {
protected:
    // Typed key by key into the box, which first takes the focus; what it holds then is noted
    // under the box's name.
    void Teclea(const char* caja, QLineEdit* t, const QString& texto)
    {
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, texto);
        tecleadas.append({QString::fromLatin1(caja), t->text()});
    }

    void Ingresa(const QString& clave)
    {
        ingreso = [this, clave](frmSplash& d) {
            d.txtUserName->setText(QStringLiteral("juan"));
            Teclea("frmSplash.txtPassword", d.txtPassword, clave);
            d.cmdOK_Click();
        };
        Consola().mnuSegLogin_Click();
    }

    QList<std::pair<QString, QString>> tecleadas;
};

TEST_F(ClaveLarga, EveryPasswordBoxKeepsTheSameLengthSoALongPasswordSignsIn)
{
    const int limite = basUsuarios::LargoMaximoClave();
    ASSERT_EQ(limite, 25) << "a quarter of Password's 100";
    const QString larga = QStringLiteral("Abcdefghij-Klmnopqrs-Tuvwxyz.9");  // 30
    const QString otra = QStringLiteral("Zyxwvutsrq+Ponmlkjihg+Fedcba:1");   // 30
    ASSERT_EQ(larga.size(), 30);
    Grant(juan, {QStringLiteral("mnuSistema"), QStringLiteral("mnuSegLogin"),
                 QStringLiteral("mnuSegCambiarClave")});

    // Tablas > Usuarios: JUAN edited, the long password typed in both boxes and saved.
    FrmUsuarios* u = Usuarios();
    ASSERT_TRUE(u);
    Boton(u, 6);
    ASSERT_EQ(u->TxtData(1)->Text(), "JUAN");
    Boton(u, 1);
    Teclea("FrmUsuarios.TxtData(2)", u->TxtData(2), larga);
    Teclea("FrmUsuarios.TxtPassword(0)", u->TxtPassword(0), larga);
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    ASSERT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(Clave(juan), larga.left(limite));

    // Sistema > Login as JUAN, the same 30 characters typed: signed in.
    Ingresa(larga);
    EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(objSistema->Usuario, "JUAN");

    // Cambiar Clave: the current one as typed at the save, a new long one twice.
    cambioClave = [&](FrmCambioClave& d) {
        Teclea("FrmCambioClave.TxtData(1)", d.TxtData(1), larga);
        Teclea("FrmCambioClave.TxtData(2)", d.TxtData(2), otra);
        Teclea("FrmCambioClave.TxtData(3)", d.TxtData(3), otra);
        d.CmdData_Click(0);
    };
    Consola().mnuSegCambiarClave_Click();
    EXPECT_EQ(Textos(true), QStringList{"Su contraseña ha sido cambiada"});
    EXPECT_EQ(Clave(juan), otra.left(limite));
    cajas.clear();
    Ingresa(otra);
    EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(objSistema->Usuario, "JUAN");

    const QList<std::pair<QString, QString>> esperadas = {
        {"FrmUsuarios.TxtData(2)", larga.left(limite)},   {"FrmUsuarios.TxtPassword(0)", larga.left(limite)},
        {"frmSplash.txtPassword", larga.left(limite)},    {"FrmCambioClave.TxtData(1)", larga.left(limite)},
        {"FrmCambioClave.TxtData(2)", otra.left(limite)}, {"FrmCambioClave.TxtData(3)", otra.left(limite)},
        {"frmSplash.txtPassword", otra.left(limite)},
    };
    EXPECT_EQ(tecleadas, esperadas);
}

// The limit is the narrower column's when the main database, which the user window writes,
// and the security database, which sign-in reads, are two: a password that fits one but not
// the other would be cut on its way into the narrower one.
TEST_F(ClaveLarga, TheNarrowerOfTheTwoDatabasesColumnsSetsTheLimit)
{
    testsupport::withDbFile(tmp_.path() + QStringLiteral("/angosta.db"), [](QSqlDatabase& db) {
        EXPECT_TRUE(QSqlQuery(db).exec(
            QStringLiteral("CREATE TABLE Usuarios (UsuarioId INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " Nombre varchar(50), Password varchar(40), Nro varchar(20),"
                           " Borrado bit NOT NULL DEFAULT 0)")));
    });
    const QString seguridad = objSistema->strBaseSistema;
    ASSERT_EQ(objSistema->strBase, seguridad);
    const QString angosta = QStringLiteral("angosta");
    objSistema->strBaseSistema = angosta;
    EXPECT_EQ(basUsuarios::LargoMaximoClave(), 10) << "the security database's";
    objSistema->strBaseSistema = seguridad;
    testfoundation::ConnectContext(objSistema->StrServer, objSistema->StrUser, angosta);
    EXPECT_EQ(basUsuarios::LargoMaximoClave(), 10) << "the main database's";
    testfoundation::ConnectContext(objSistema->StrServer, objSistema->StrUser, seguridad);
    EXPECT_EQ(basUsuarios::LargoMaximoClave(), 25);
}

}  // namespace
