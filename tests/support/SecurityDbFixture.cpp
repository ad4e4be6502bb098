/*
 * Gives each test a fresh security database, settings folders and global system object. SetUp
 * builds the file, keeps a named connection open on it, and then connects the program's own
 * context to the same folder. Rows added by the helpers through the kept connection are therefore
 * what the program's code reads. The settings roots must be set before the administrator's name is
 * written, because its file path is derived from them. TearDown rolls back and removes the
 * connection before the temporary folder goes.
 */
#include "tests/support/SecurityDbFixture.h"

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Connection.h"
#include "platform/os/SettingsStore.h"
#include "shell/basGeneral.h"
#include "tests/foundation/ContextScope.h"
#include "tests/support/DatabaseFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace testsupport {

namespace {
int nextConnection()
{
    // Counts over the whole process, so successive tests get signin_fixture_1, signin_fixture_2
    // and so on, and never share a connection name.
    static int n = 0;
    return ++n;
}
}  // namespace

void SecurityDbFixture::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
    dbPath_ = tmp_.path() + QStringLiteral("/seguridad.db");
    conn_ = QStringLiteral("signin_fixture_%1").arg(nextConnection());
    ASSERT_TRUE(createSchemaDb(dbPath_, db::Database::Security));
    ASSERT_TRUE(openDbFile(dbPath_, conn_));
    // Cleared here and again in TearDown, so that nothing cached for one test's database is used
    // for the next one, which has the same file name.
    ado::Connection::clearCatalogueCache();

    QDir().mkpath(tmp_.path() + QStringLiteral("/user"));
    QDir().mkpath(tmp_.path() + QStringLiteral("/system"));
    os::SettingsStore::SetRootsForTests(tmp_.path() + QStringLiteral("/user"),
                                        tmp_.path() + QStringLiteral("/system"));
    basGeneral::RaizConfiguracion = QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\") +
                                    QString::fromUtf8(kSistema);
    SetAdministrador(QStringLiteral("ADMIN"));

    // The object is made once and afterwards overwritten in place, so pointers to it stay valid
    // while its fields return to their defaults. The fields set below must follow that reset.
    if (!objSistema)
        objSistema = new clsSistema;
    *objSistema = clsSistema();
    objSistema->StrSistema = QString::fromUtf8(kSistema);
    objSistema->strBaseSistema = QStringLiteral("seguridad");
    testfoundation::ConnectContext(tmp_.path(), QStringLiteral("sa"), QStringLiteral("seguridad"));

    Exec("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (?, ?)", {kSistemaId, kSistema});
    Exec("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (?, ?)", {kOtroSistemaId, "OTRO"});
    Exec("INSERT INTO Parametros (EmpresaId, Empresa, Direccion, Telefono, cuit, IngBrutos,"
         " Actividad) VALUES (7, 'La Empresa SA', 'Calle 1', '4444-5555', '30-1-9',"
         " '901-2', 'Servicios')");
}

void SecurityDbFixture::TearDown()
{
    // Comes first, so that a transaction a test left open is ended before the connection and
    // settings are taken away.
    basConexiones::RoolbackT();
    QSqlDatabase::removeDatabase(conn_);
    os::SettingsStore::SetRootsForTests(QString(), QString());
    ado::Connection::clearCatalogueCache();
}

void SecurityDbFixture::SetAdministrador(const QString& name)
{
    // The path depends on RaizConfiguracion and the settings roots, so both must be set already. A
    // second call truncates the file and leaves only the new name.
    const QString path = os::SettingsStore::SystemFilePath(basGeneral::RaizConfiguracion);
    ASSERT_FALSE(path.isEmpty());
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Rutas]\nUsuarioAdministrador=" + name.toUtf8() + "\n");
}

QSqlDatabase SecurityDbFixture::Db() const
{
    // Returns a handle to the kept connection; it should not outlive the test, since TearDown
    // removes that connection by name.
    return QSqlDatabase::database(conn_);
}

void SecurityDbFixture::Exec(const char* sql, const QVariantList& params)
{
    // A query is active only after a successful exec. The fatal assertion leaves this function
    // alone, so the calling helper carries on after a failure.
    ASSERT_TRUE(Query(sql, params).isActive());
}

QVariant SecurityDbFixture::Scalar(const char* sql, const QVariantList& params)
{
    QSqlQuery q(Db());
    q.prepare(QString::fromUtf8(sql));
    for (const QVariant& p : params)
        q.addBindValue(p);
    // A failed statement and an empty result both give an invalid QVariant with no test failure. A
    // row holding NULL gives a valid but null one, so isValid tells whether a row was found.
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

QSqlQuery SecurityDbFixture::Query(const char* sql, const QVariantList& params)
{
    QSqlQuery q(Db());
    EXPECT_TRUE(q.prepare(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
    for (const QVariant& p : params)
        q.addBindValue(p);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql;
    return q;
}

int SecurityDbFixture::AddUser(const QString& nombre, const QString& password, bool deshabilitado,
                               bool borrado)
{
    // Done in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated; LlaveEncripta is thus read after FG_Encripta has run.
    const QString scrambled = basGeneral::FG_Encripta(password);
    return AddUserRaw(nombre, scrambled, basGeneral::LlaveEncripta, deshabilitado, borrado);
}

int SecurityDbFixture::AddUserRaw(const QString& nombre, const QVariant& password, const QVariant& nro,
                                  const QVariant& deshabilitado, bool borrado)
{
    // Password, Nro and Deshabilitado are stored just as given, so a test can write a NULL or an
    // unusual value that AddUser would not produce.
    QSqlQuery q(Db());
    q.prepare(QStringLiteral("INSERT INTO Usuarios (Nombre, ApellidoNombre, Password, Nro,"
                             " Deshabilitado, Borrado) VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(nombre);
    q.addBindValue(nombre + QStringLiteral(" Apellido"));
    q.addBindValue(password);
    q.addBindValue(nro);
    q.addBindValue(deshabilitado);
    q.addBindValue(borrado ? 1 : 0);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.lastInsertId().toInt();
}

int SecurityDbFixture::MenuId(int sistemaId, const QString& nombre)
{
    const QVariant id = Scalar("SELECT MenuId FROM Menu WHERE SistemaId = ? AND Nombre = ?",
                               {sistemaId, nombre});
    // An existing row is reused, so asking twice for the same system and name gives the same id.
    // Only a missing one is inserted and then looked up.
    if (id.isValid())
        return id.toInt();
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES (?, ?, '', ?, 0, 0)",
         {nombre, nombre, sistemaId});
    return Scalar("SELECT MenuId FROM Menu WHERE SistemaId = ? AND Nombre = ?", {sistemaId, nombre}).toInt();
}

int SecurityDbFixture::AddMenuRow(const MenuRow& row)
{
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado) VALUES (?, ?, ?, ?, ?, ?)",
         {row.nombre, row.real, row.padre, row.sistema, row.nro, row.borrado});
    // Takes the highest id as that of the row just inserted, which relies on new ids being larger
    // than the existing ones.
    return Scalar("SELECT max(MenuId) FROM Menu").toInt();
}

void SecurityDbFixture::Grant(int usuarioId, const QStringList& items, int sistemaId)
{
    // A new profile is made on each call, so two calls for one user add up to two profiles named
    // P. With an empty item list the user still gets a profile, but one without menu rows.
    Exec("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('P', ?)", {sistemaId});
    const int perfilId = Scalar("SELECT MAX(PerfilId) FROM Perfiles").toInt();
    for (const QString& item : items)
        Exec("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu)"
             " VALUES (?, ?, ?, ?)",
             {sistemaId, perfilId, MenuId(sistemaId, item), item});
    Exec("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) VALUES (?, ?, ?)",
         {sistemaId, perfilId, usuarioId});
}

QList<AuditRow> SecurityDbFixture::AuditRows()
{
    QList<AuditRow> out;
    QSqlQuery q(Db());
    // Ordering by AuditoriaId lists the rows by id, not by date. typeof(Fecha) adds SQLite's
    // storage class, such as "text" or "real", which the converted value alone may not show.
    q.exec(QStringLiteral("SELECT Sistemaid, UsuarioId, Terminal, Fecha, AccionId, Valor1,"
                          " Valor2, typeof(Fecha) FROM Auditoria ORDER BY AuditoriaId"));
    while (q.next())
        out.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                    q.value(7).toString()});
    return out;
}

}  // namespace testsupport
