// From nothing to a user who works: the starter databases as the set-up tool makes them, the
// administrator signs in and adds a user in the user window, a profile is written for that
// user, and the user signs in through "Login" and sees exactly the items the profile grants.

#include "app/StarterDatabases.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Connection.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/shell/UsuariosFixture.h"
#include "tests/support/DatabaseFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

class DesdeCero : public testshell::UsuariosFixture {
protected:
    // Runs a statement on the starter's security database; the first value it returns.
    QVariant Sql(const QString& sql, const QVariantList& params = {})
    {
        QVariant out;
        testsupport::withDbFile(carpeta + QStringLiteral("/seguridad.db"), [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
            for (const QVariant& p : params)
                q.addBindValue(p);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
            if (q.next())
                out = q.value(0);
        });
        return out;
    }

    QString carpeta;
};

TEST_F(DesdeCero, AUserAddedInTheWindowSignsInAndSeesExactlyTheProfileWritten)
{
    const starter::Result r = starter::Create(QString::fromUtf8(testsupport::kSistema),
                                              tmp_.path() + QStringLiteral("/inicio"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(r.adminPassword.isEmpty());
    carpeta = r.folder;
    ASSERT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toInt(), 1) << "only the administrator";
    // Both settings name the security database: what the window stores is what sign-in reads.
    objSistema->StrServer = carpeta;
    objSistema->strBase = QString::fromLatin1(starter::kBaseSeguridad);
    objSistema->strBaseSistema = objSistema->strBase;
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(carpeta, objSistema->StrUser, QString(),
                                                               objSistema->strBase);
    ado::Connection::clearCatalogueCache();

    const QString admin = r.adminPassword;
    ingreso = [admin](frmSplash& d) { Ingresar(d, QString::fromLatin1(starter::kAdministrador), admin); };
    MDIMenu& w = Consola();
    ASSERT_EQ(objSistema->Usuario, "ADMIN");

    FrmUsuarios* u = Usuarios();
    ASSERT_TRUE(u);
    Boton(u, 0);
    Teclear(u->TxtData(1), QStringLiteral("lucia"));
    Teclear(u->TxtData(3), QStringLiteral("Lucia Lopez"));
    Teclear(u->TxtData(2), QStringLiteral("Luz-2024"));
    Teclear(u->TxtPassword(0), QStringLiteral("Luz-2024"));
    Boton(u, 0);
    ASSERT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    const int lucia = Sql(QStringLiteral("SELECT UsuarioId FROM Usuarios WHERE Nombre = 'LUCIA'")).toInt();
    ASSERT_GT(lucia, 0);

    // The profile, written straight into the tables the profile editor writes.
    const QStringList concedidos = {"mnuTablas",          "mnuSistemas", "mnuSistema", "mnuSegLogin",
                                    "mnuSegCambiarClave", "mnuAyuda",    "mnuAcercaDe"};
    Sql(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('CONSULTA', 1)"));
    const int perfil = Sql(QStringLiteral("SELECT MAX(PerfilId) FROM Perfiles")).toInt();
    for (const QString& item : concedidos) {
        const QVariant menu =
            Sql(QStringLiteral("SELECT MenuId FROM Menu WHERE SistemaId = 1 AND Nombre = ?"), {item});
        ASSERT_TRUE(menu.isValid()) << item.toStdString() << " was harvested";
        Sql(QStringLiteral(
                "INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu) VALUES (1, ?, ?, ?)"),
            {perfil, menu, item});
    }
    Sql(QStringLiteral("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) VALUES (1, ?, ?)"),
        {perfil, lucia});

    ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("lucia"), QStringLiteral("Luz-2024")); };
    w.mnuSegLogin_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(objSistema->Usuario, "LUCIA");
    EXPECT_EQ(objSistema->UsuarioId, lucia);
    EXPECT_EQ(w.StatusPanel(2), "Usuario:LUCIA");
    EXPECT_EQ(testshell::VisibleItems(w.Menu()), QSet<QString>(concedidos.begin(), concedidos.end()));
    // "&Usuarios" is not hers: its window went, and its item cannot be chosen.
    EXPECT_EQ(w.OpenChild(QStringLiteral("FrmUsuarios")), nullptr);
    EXPECT_FALSE(w.Menu().Action(QStringLiteral("mnuUsuarios"))->isEnabled());
    EXPECT_TRUE(w.Menu().Action(QStringLiteral("mnuSistemas"))->isEnabled());
}

}  // namespace
