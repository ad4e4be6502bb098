// Building the starter databases: schema, the rows a new installation needs, the harvest
// of the console's menus and the administrator's grants; and the tables a security
// database of the earlier set-up lacks.

#include "app/StarterDatabases.h"
#include "app/StarterParts.h"

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/vb/ErrObject.h"
#include "shell/GetDatosMenu.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

namespace starter::parts {

namespace {

// One plain QSQLITE connection for the set-up work, removed when it goes.
class Db {
public:
    // The random UUID keeps connection names distinct, so several Db objects can be open at once
    // without replacing each other in Qt's connection table. A failed open doesn't throw: it
    // leaves ok() false and the driver's text in error(), and callers test that before running
    // SQL.
    explicit Db(const QString& file)
        : name_(QStringLiteral("starter-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        ok_ = db.open();
        if (!ok_)
            error_ = db.lastError().text();
    }
    // The inner block ends the local handle's life before removeDatabase, because Qt complains of
    // a connection still in use while a QSqlDatabase copy or query refers to it. For the same
    // reason callers declare their handles and queries after the Db, so that they are destroyed
    // first.
    ~Db()
    {
        {
            auto db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    // Passing false stops Qt from trying to open the connection again when the first open failed.
    QSqlDatabase handle() const { return QSqlDatabase::database(name_, false); }

    // Values are bound by position, in the order of the question marks. Outside a transaction
    // started on handle(), each call commits by itself. On failure the driver's text goes to
    // *error only when a pointer was given.
    bool exec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr)
    {
        QSqlQuery q(handle());
        if (!q.prepare(sql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        for (const auto& v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        return true;
    }

private:
    QString name_;
    bool ok_ = false;
    QString error_;
};

bool createSchema(const QString& file, db::Database which, QString* error)
{
    Db d(file);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    QSqlDatabase h = d.handle();
    if (!db::applySqliteSchema(h, which, error))
        return false;
    // Forces the file onto disk even when the kind gets no table.
    return d.exec(QStringLiteral("PRAGMA user_version = 1"), {}, error);
}

// The rows a new installation needs in the database that sign-in reads.
bool seedSecurityRows(const QString& file, const QString& strSistema, const QString& scrambled,
                      const QString& key, QString* error)
{
    // The ids are fixed at 1 for both the system and the administrator, and grantEverything writes
    // those same numbers into its rows. The three inserts share no transaction; a failure part way
    // is undone by BuildDatabase deleting the whole file.
    Db d(file);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    return d.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES (1, ?, ?)"),
                  {strSistema, QString::fromLatin1(kBaseSeguridad)}, error) &&
           d.exec(QStringLiteral("INSERT INTO Parametros (EmpresaId, Empresa, Direccion, Telefono, cuit, "
                                 "IngBrutos, Actividad) VALUES (1, ?, '', '', '', '', '')"),
                  {QStringLiteral("EMPRESA")}, error) &&
           d.exec(QStringLiteral("INSERT INTO Usuarios (UsuarioId, Nombre, ApellidoNombre, Password, Nro, "
                                 "Deshabilitado) VALUES (1, ?, ?, ?, ?, 0)"),
                  {QString::fromLatin1(kAdministrador), QStringLiteral("Administrador"), scrambled, key},
                  error);
}

// Grants every harvested item of the console to the administrator through one profile.
bool grantEverything(const QString& file, QString* error)
{
    // Must run after harvest, since it copies the Menu rows of system 1. If there are none, the
    // profile is still created and the call succeeds with nothing granted.
    Db d(file);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    QSqlDatabase h = d.handle();
    if (!h.transaction()) {
        *error = h.lastError().text();
        return false;
    }
    // MAX(PerfilId) stands for the profile inserted just before, so that one must have the highest
    // id. If it gets 1 and Menu holds 40 rows for system 1, PerfilesMenu receives 40 rows for
    // profile 1, and PerfilesUsuarios a single row (1, 1, 1).
    const bool ok =
        d.exec(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('ADMINISTRADOR', 1)"), {},
               error) &&
        d.exec(QStringLiteral("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu) "
                              "SELECT 1, (SELECT MAX(PerfilId) FROM Perfiles), MenuId, Nombre "
                              "FROM Menu WHERE SistemaId = 1"),
               {}, error) &&
        d.exec(QStringLiteral("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) "
                              "SELECT 1, MAX(PerfilId), 1 FROM Perfiles"),
               {}, error);
    if (!ok || !h.commit()) {
        // A failed statement has already filled *error; only a failed commit still needs its text
        // fetched, and that before the rollback.
        if (ok)
            *error = h.lastError().text();
        h.rollback();
        return false;
    }
    return true;
}

// The harvest through the console's own road, as "seguridad Menu" runs it.
bool harvest(const QString& strSistema, const QString& folder, QString* error)
{
    // A context of its own: a caller's objSistema keeps its server, databases and user.
    auto own = std::make_unique<clsSistema>();
    // The harvest works through globals, so the caller's context and connection string are put by
    // here and restored below on success, on a false result and on a vb::ErrObject alike.
    clsSistema* saved = objSistema;
    objSistema = own.get();
    const QString savedCadena = basConexiones::CadenaConexion;
    objSistema->StrSistema = strSistema;
    objSistema->StrServer = folder;
    objSistema->StrUser = QStringLiteral("seguridad");
    objSistema->strBase = QString::fromLatin1(kBaseSeguridad);
    // Both roles name the one database, the same file that grantEverything opens afterwards.
    objSistema->strBaseSistema = objSistema->strBase;
    basConexiones::SetServerPassword(QString());
    bool ok = true;
    try {
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, objSistema->StrUser, QString(),
                                                                   objSistema->strBase);
        if (!basUsuarios::GetDatosMenu()) {
            *error = QStringLiteral("El sistema no esta dado de alta en la Base de Sistemas");
            ok = false;
        }
    } catch (const vb::ErrObject& e) {
        *error = e.Description;
        ok = false;
    }
    basConexiones::CadenaConexion = savedCadena;
    // Restored before own goes out of scope, so the global is not left pointing at a destroyed
    // object.
    objSistema = saved;
    return ok;
}

// The report catalogue of a new one: the chart of accounts, whose print asks for 60.
bool catalogueReport60(Db& d, QString* error)
{
    // Takes an open Db instead of a file name so that AddMissingTables can run it inside its own
    // transaction. The id is fixed, so both callers use it only on a Reportes table they have just
    // created.
    return d.exec(QStringLiteral(
                      "INSERT INTO Reportes (ReporteId, Nombre, Archivo, SQL) VALUES (60, ?, '60', NULL)"),
                  {QStringLiteral("Plan de Cuentas")}, error);
}

bool seedReports(const QString& file, QString* error)
{
    Db d(file);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    return catalogueReport60(d, error);
}

}  // namespace

bool BuildDatabase(const QString& file, int kind, const QString& strSistema, const QString& scrambled,
                   const QString& key, QString* error)
{
    const auto which = db::Database(kind);
    QString err;
    // Each step runs only if the one before succeeded. Accounting stops after the schema, Main
    // gets the schema, the sign-in rows and the report, and another kind would get the rows
    // without the report.
    const bool ok = createSchema(file, which, &err) &&
                    (which == db::Database::Accounting ||
                     seedSecurityRows(file, strSistema, scrambled, key, &err)) &&
                    (which != db::Database::Main || seedReports(file, &err));
    if (!ok) {
        // The helpers have closed their connections by now, so the half-built file can be deleted.
        QFile::remove(file);
        *error = QStringLiteral("No se pudo crear %1: %2").arg(file, err);
    }
    return ok;
}

bool HarvestAndGrant(const QString& strSistema, const QString& folder, QString* error)
{
    const QString security = folder + QLatin1Char('/') + QLatin1String(kBaseSeguridad) +
                             QStringLiteral(".db");
    QString err;
    // The order matters: the grants are copied from the rows that the harvest writes.
    if (!harvest(strSistema, folder, &err) || !grantEverything(security, &err)) {
        *error = QStringLiteral("No se pudieron registrar los menús: %1").arg(err);
        return false;
    }
    return true;
}

bool SetAdminPassword(const QString& file, const QString& scrambled, const QString& key, QString* error)
{
    Db d(file);
    QSqlQuery q(d.handle());
    // Password and key change in one statement, so the row can't end up with one of them new and
    // the other old.
    if (!d.ok() || !q.prepare(QStringLiteral("UPDATE Usuarios SET Password = ?, Nro = ? WHERE Nombre = ?"))) {
        *error =
            QStringLiteral("No se pudo abrir %1: %2").arg(file, d.ok() ? q.lastError().text() : d.error());
        return false;
    }
    q.addBindValue(scrambled);
    q.addBindValue(key);
    q.addBindValue(QString::fromLatin1(kAdministrador));
    // An UPDATE that matches no row is no SQL error, so the row count is checked too; an invalid
    // lastError() then tells a missing administrator from a failed statement.
    if (!q.exec() || q.numRowsAffected() < 1) {
        *error =
            q.lastError().isValid()
                ? QStringLiteral("No se pudo cambiar la contraseña en %1: %2").arg(file, q.lastError().text())
                : QStringLiteral("%1 no tiene el usuario %2").arg(file, QString::fromLatin1(kAdministrador));
        return false;
    }
    return true;
}

bool AddMissingTables(const QString& file, QStringList* added, QString* error)
{
    Db d(file);
    QSqlDatabase h = d.handle();
    QString err = d.error();
    // SQLite's CREATE TABLE takes part in transactions, so either all the missing tables appear or
    // none do.
    bool ok = d.ok() && h.transaction();
    if (d.ok() && !ok)
        err = h.lastError().text();
    // The report row is added only when Reportes itself was created in this call; a catalogue that
    // already existed is left as it was.
    ok = ok && db::createMissingSqliteTables(h, db::Database::Main, added, &err) &&
         (!added->contains(QStringLiteral("Reportes")) || catalogueReport60(d, &err));
    if (ok && !h.commit()) {
        err = h.lastError().text();
        ok = false;
    }
    if (!ok) {
        if (h.isOpen())
            h.rollback();
        // After the rollback the tables named so far don't exist, so the caller must not see them
        // reported as added.
        added->clear();
        *error = QStringLiteral("No se pudieron agregar las tablas que faltan a %1: %2").arg(file, err);
    }
    return ok;
}

}  // namespace starter::parts
