/*
 * Sets up a first installation: Create makes whichever of the three SQLite files are missing,
 * seeds them, harvests the menus into a new security database, grants them to the administrator
 * and fills in blank settings. Each database step opens its own short-lived connection, so a file
 * is closed again before a later step attaches or deletes it. The order matters: schema, rows,
 * harvest, the grants that read the harvested menu, then settings. The harvest works through the
 * global objSistema and connection string, so it must not overlap with other code using them.
 */
#include "app/StarterDatabases.h"

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"
#include "platform/vb/ErrObject.h"
#include "shell/GetDatosMenu.h"
#include "shell/basGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

namespace starter {

namespace {

const char* const kSection = "Rutas";

// One plain QSQLITE connection for the set-up work, removed when it goes.
class Db {
public:
    explicit Db(const QString& file)
        : name_(QStringLiteral("starter-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        ok_ = db.open();
        if (!ok_) error_ = db.lastError().text();
    }
    ~Db()
    {
        {
            auto db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) db.close();
        }
        // Runs after the inner scope has dropped its handle, since Qt warns when a connection is
        // removed while still in use.
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    QSqlDatabase handle() const { return QSqlDatabase::database(name_, false); }

    bool exec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr)
    {
        QSqlQuery q(handle());
        // A missing table or bad SQL already fails here, before a value is bound; a broken
        // constraint shows up only in q.exec() below.
        if (!q.prepare(sql)) {
            if (error) *error = q.lastError().text();
            return false;
        }
        for (const auto& v : values) q.addBindValue(v);
        if (!q.exec()) {
            if (error) *error = q.lastError().text();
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
    if (!db::applySqliteSchema(h, which, error)) return false;
    // Forces the file onto disk even when the kind gets no table.
    return d.exec(QStringLiteral("PRAGMA user_version = 1"), {}, error);
}

// The rows a new installation needs in a database holding the security set.
bool seedSecurityRows(const QString& file, const QString& strSistema, const QString& scrambled,
                      const QString& key, QString* error)
{
    Db d(file);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    // SistemaId 1 and UsuarioId 1 are repeated as literals in grantEverything, so changing them
    // here breaks the grants. There is no enclosing transaction: if the third insert fails the
    // first two stay, and make in Create deletes the whole file.
    return d.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES (1, ?, ?)"),
                  {strSistema, QString::fromLatin1(kBaseSeguridad)}, error)
        && d.exec(QStringLiteral("INSERT INTO Parametros (EmpresaId, Empresa, Direccion, Telefono, cuit, "
                                 "IngBrutos, Actividad) VALUES (1, ?, '', '', '', '', '')"),
                  {QStringLiteral("EMPRESA")}, error)
        && d.exec(QStringLiteral("INSERT INTO Usuarios (UsuarioId, Nombre, ApellidoNombre, Password, Nro, "
                                 "Deshabilitado) VALUES (1, ?, ?, ?, ?, 0)"),
                  {QString::fromLatin1(kAdministrador), QStringLiteral("Administrador"), scrambled, key}, error);
}

// The report catalogue of a new main database: the chart of accounts, whose print asks for 60.
bool seedReports(const QString& file, QString* error)
{
    Db d(file);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    return d.exec(QStringLiteral("INSERT INTO Reportes (ReporteId, Nombre, Archivo, SQL) VALUES (60, ?, '60', NULL)"),
                  {QStringLiteral("Plan de Cuentas")}, error);
}

// Grants every harvested item of the console to the administrator through one profile,
// then copies the menu and the grants into the main database, which the windows edit.
bool grantEverything(const QString& securityFile, const QString& mainFile, QString* error)
{
    Db d(securityFile);
    if (!d.ok()) {
        *error = d.error();
        return false;
    }
    QSqlDatabase h = d.handle();
    if (!h.transaction()) {
        *error = h.lastError().text();
        return false;
    }
    // One transaction covers the profile, its menu rows and its link to user 1, so the security
    // file gets all of the grants or none. The two later statements look for the new profile as
    // the highest PerfilId.
    bool ok = d.exec(QStringLiteral("INSERT INTO Perfiles (Nombre, SistemaId) VALUES ('ADMINISTRADOR', 1)"), {}, error)
        && d.exec(QStringLiteral("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu) "
                                 "SELECT 1, (SELECT MAX(PerfilId) FROM Perfiles), MenuId, Nombre "
                                 "FROM Menu WHERE SistemaId = 1"), {}, error)
        && d.exec(QStringLiteral("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) "
                                 "SELECT 1, MAX(PerfilId), 1 FROM Perfiles"), {}, error);
    if (!ok || !h.commit()) {
        if (ok) *error = h.lastError().text();
        h.rollback();
        return false;
    }
    if (mainFile.isEmpty()) return true;

    // ATTACH cannot run inside a transaction; the copy itself is one.
    if (!d.exec(QStringLiteral("ATTACH DATABASE ? AS principal"), {mainFile}, error)) return false;
    if (!h.transaction()) {
        *error = h.lastError().text();
        return false;
    }
    ok = true;
    for (const char* table : {"Menu", "Perfiles", "PerfilesMenu", "PerfilesUsuarios"}) {
        const QString t = QString::fromLatin1(table);
        // Here main is SQLite's name for the file this connection opened, the security database,
        // not the program's main database, which is attached as principal. arg() fills both %1
        // marks; table names are spliced in because SQL parameters cannot stand for them. After
        // one failure ok keeps the remaining tables from running.
        ok = ok && d.exec(QStringLiteral("INSERT INTO principal.%1 SELECT * FROM main.%1").arg(t), {}, error);
    }
    if (!ok || !h.commit()) {
        if (ok) *error = h.lastError().text();
        // Rolled back before the DETACH, which SQLite refuses for a database still in a
        // transaction.
        h.rollback();
        d.exec(QStringLiteral("DETACH DATABASE principal"));
        return false;
    }
    d.exec(QStringLiteral("DETACH DATABASE principal"));
    return true;
}

// The harvest through the console's own road, as "seguridad Menu" runs it.
bool harvest(const QString& strSistema, const QString& folder, QString* error)
{
    // A context of its own: a caller's objSistema keeps its server, databases and user.
    auto own = std::make_unique<clsSistema>();
    // The caller's context and connection string are set aside because GetDatosMenu takes no
    // parameters and is steered through these globals. Both come back on success and on a caught
    // ErrObject, while own is still alive.
    clsSistema* saved = objSistema;
    objSistema = own.get();
    const QString savedCadena = basConexiones::CadenaConexion;
    objSistema->StrSistema = strSistema;
    objSistema->StrServer = folder;
    objSistema->StrUser = QStringLiteral("seguridad");
    objSistema->strBase = QString::fromLatin1(kBasePrincipal);
    objSistema->strBaseSistema = QString::fromLatin1(kBaseSeguridad);
    basConexiones::SetServerPassword(QString());
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, objSistema->StrUser, QString(),
                                                               objSistema->strBase);
    bool ok = true;
    try {
        basUsuarios::GetDatosMenu();
    } catch (const vb::ErrObject& e) {
        *error = e.Description;
        ok = false;
    }
    basConexiones::CadenaConexion = savedCadena;
    objSistema = saved;
    return ok;
}

// Fills in blanks only: with Server already set and DataBase empty, DataBase becomes principal and
// Server stays. The first failed write among the five ends the loop, and values written before it
// remain.
bool writeSettings(const QString& strSistema, const QString& folder, QString* error)
{
    const QString app = basGeneral::RaizConfiguracionDe(strSistema);
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Server"), folder},
        {QStringLiteral("DataBase"), QString::fromLatin1(kBasePrincipal)},
        {QStringLiteral("DataBaseContabilidad"), QString::fromLatin1(kBaseContabilidad)},
        {QStringLiteral("DataBaseSistema"), QString::fromLatin1(kBaseSeguridad)},
        {QStringLiteral("User"), QStringLiteral("seguridad")},
    };
    // The installed classic skin, so the console opens with its usual look.
    const QString skin = os::ProgramFolder() + QStringLiteral("/skins/Clasico.skn");
    if (QFileInfo::exists(skin) && os::SettingsStore::Read(app, QString::fromLatin1(kSection), QStringLiteral("Skin")).isEmpty())
        os::SettingsStore::Write(app, QString::fromLatin1(kSection), QStringLiteral("Skin"), skin);
    for (const auto& [key, value] : values) {
        if (!os::SettingsStore::Read(app, QString::fromLatin1(kSection), key).isEmpty()) continue;
        if (!os::SettingsStore::Write(app, QString::fromLatin1(kSection), key, value)) {
            *error = QStringLiteral("No se pudo grabar la configuración en %1")
                         .arg(os::SettingsStore::UserFilePath(app));
            return false;
        }
    }
    return true;
}

}  // namespace

// An empty value counts as missing, so one blank among the five makes the answer false and sends
// Create to writeSettings.
bool SettingsPresent(const QString& strSistema)
{
    const QString app = basGeneral::RaizConfiguracionDe(strSistema);
    for (const char* key : {"Server", "DataBase", "DataBaseContabilidad", "DataBaseSistema", "User"}) {
        if (os::SettingsStore::Read(app, QString::fromLatin1(kSection), QString::fromLatin1(key)).isEmpty())
            return false;
    }
    return true;
}

QString GeneratePassword(int length)
{
    // No look-alike characters, so the printed password is typed right the first time.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString out;
    auto* rng = QRandomGenerator::system();
    // The alphabet has 24 capitals, 24 small letters and 8 digits, so bounded(56) yields an index
    // from 0 to 55. A length of 0 or less gives an empty string.
    for (int i = 0; i < length; ++i) out += alphabet.at(int(rng->bounded(quint32(alphabet.size()))));
    return out;
}

Result Create(const QString& strSistema, const QString& folderIn)
{
    Result r;
    r.folder = folderIn.isEmpty() ? os::UserDataFolder() + QStringLiteral("/datos") : folderIn;
    if (!QDir().mkpath(r.folder)) {
        r.error = QStringLiteral("No se pudo crear la carpeta %1").arg(r.folder);
        return r;
    }
    QFile::setPermissions(r.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const auto file = [&](const char* name) { return r.folder + QLatin1Char('/') + QLatin1String(name) + ".db"; };
    const QString mainFile = file(kBasePrincipal);
    const QString securityFile = file(kBaseSeguridad);
    const QString accountingFile = file(kBaseContabilidad);
    // Both flags are taken before anything is created, because later steps must still know which
    // files were new once all of them exist.
    const bool newMain = !QFileInfo::exists(mainFile);
    const bool newSecurity = !QFileInfo::exists(securityFile);

    QString scrambled, key;
    if (newMain || newSecurity) {
        r.adminPassword = GeneratePassword();
        try {
            // One scrambled password serves both files, so the administrator has the same one in
            // each when both are new. LlaveEncripta is a global, read right after the call that
            // goes with it, and the two are stored side by side.
            scrambled = basGeneral::FG_Encripta(r.adminPassword);
            key = basGeneral::LlaveEncripta;
        } catch (const vb::ErrObject& e) {
            r.error = e.Description;
            return r;
        }
    }

    // A failed run leaves nothing behind, so the next run starts over.
    QStringList createdFiles;
    // createdFiles holds only paths that this run completed, so files present beforehand are not
    // deleted here. The password is cleared as well, because it is of no use once the new files
    // are gone.
    const auto fail = [&](const QString& error) {
        for (const QString& f : createdFiles) QFile::remove(f);
        r.error = error;
        r.adminPassword.clear();
        return r;
    };
    const auto make = [&](const QString& path, db::Database which, bool seed) {
        QString err;
        if (!createSchema(path, which, &err) ||
            (seed && !seedSecurityRows(path, strSistema, scrambled, key, &err))) {
            // The unfinished file is not in createdFiles yet, so it is deleted here, and fail
            // removes the ones finished earlier. If the security file fails after the main one was
            // made, this line drops seguridad.db and fail drops principal.db.
            QFile::remove(path);
            r.error = QStringLiteral("No se pudo crear %1: %2").arg(path, err);
            return false;
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        createdFiles << path;
        r.created = true;
        return true;
    };
    // Existing files are skipped and the first failure stops the chain. The accounting file gets
    // its schema but no rows. The files must be in place before the harvest, whose context names
    // principal and seguridad.
    if ((newMain && !make(mainFile, db::Database::Main, true)) ||
        (newSecurity && !make(securityFile, db::Database::Security, true)) ||
        (!QFileInfo::exists(accountingFile) && !make(accountingFile, db::Database::Accounting, false)))
        return fail(r.error);
    if (newMain) {
        QString err;
        if (!seedReports(mainFile, &err))
            return fail(QStringLiteral("No se pudo crear %1: %2").arg(mainFile, err));
    }

    if (newSecurity) {
        QString err;
        // With both files new, the menu and the grants are copied into the main one; with only the
        // security file new, the empty path confines the grants to it.
        if (!harvest(strSistema, r.folder, &err) ||
            !grantEverything(securityFile, newMain ? mainFile : QString(), &err))
            return fail(QStringLiteral("No se pudieron registrar los menús: %1").arg(err));
    }
    // Sign-in checks the security database: a password that only the new main database
    // holds would open nothing, so it is not reported.
    if (!newSecurity) r.adminPassword.clear();

    // Settings come last, so a run that failed earlier has not pointed the console at its
    // databases. If writing them fails, the files made in this run are removed too.
    if (!SettingsPresent(strSistema)) {
        QString err;
        if (!writeSettings(strSistema, r.folder, &err)) return fail(err);
        r.created = true;
    }
    r.ok = true;
    return r;
}

}  // namespace starter
