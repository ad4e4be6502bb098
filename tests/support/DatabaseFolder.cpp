/*
 * Creates and opens the SQLite files the tests run on. The free functions do the work on a path:
 * one opens a throwaway connection around a callback, and the schema builder runs through it.
 * DatabaseFolder turns a database name into a path in its temporary folder and passes it on to
 * them. For the ODBC back end it also registers the driver through environment variables and moves
 * the process into that folder. Both are process-wide state, so the order in which such objects
 * are made and destroyed matters.
 */
#include "tests/support/DatabaseFolder.h"

#include "db/Schema.h"
#include "platform/ado/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace testsupport {

void withDbFile(const QString& path, const std::function<void(QSqlDatabase&)>& f)
{
    // A fresh UUID keeps the name unique, so calls can nest, or run beside a kept connection to
    // the same file, without replacing one another.
    const QString cn = QStringLiteral("file-") + QUuid::createUuid().toString();
    {
        // The inner scope destroys this handle before removeDatabase runs; Qt warns that the
        // connection is still in use if a handle outlives it. For the same reason f must not keep
        // a copy of db.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cn);
        db.setDatabaseName(path);
        if (db.open())
            f(db);
        else
            ADD_FAILURE() << path.toStdString() << ": " << db.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(cn);
}

testing::AssertionResult openDbFile(const QString& path, const QString& connection)
{
    // The connection is registered before the open is tried, so the caller has it to remove after
    // a failure too.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open())
        return testing::AssertionFailure()
               << path.toStdString() << ": " << db.lastError().text().toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult createSchemaDb(const QString& path, db::Database which)
{
    bool built = false;
    // This text survives only when the callback never runs; once the file opens, applySqliteSchema
    // has the variable to write its own reason into.
    QString error = QStringLiteral("the file does not open");
    withDbFile(path, [&](QSqlDatabase& db) { built = db::applySqliteSchema(db, which, &error); });
    if (!built)
        return testing::AssertionFailure() << path.toStdString() << ": " << error.toStdString();
    return testing::AssertionSuccess();
}

QString copyDbFile(const QString& path, const QString& folder)
{
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(QFile::copy(path, folder + QLatin1Char('/') + QFileInfo(path).fileName()));
    return folder;
}

QString odbcDriverLibrary(const QString& fileName)
{
    for (const QString& base : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/local/lib")}) {
        const QStringList dirs = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The empty entry comes first, so /usr/lib/odbc is tried before subfolders such as
        // /usr/lib/x86_64-linux-gnu/odbc. The first match wins.
        for (const QString& d : QStringList{QString()} + dirs) {
            const QString path = base + (d.isEmpty() ? QString() : QLatin1Char('/') + d) +
                                 QStringLiteral("/odbc/") + fileName;
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return QString();
}

QString sqliteOdbcDriver()
{
    const QString found = odbcDriverLibrary(QStringLiteral("libsqlite3odbc.so"));
    return found.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") : found;
}

QString odbcIniFolder()
{
    // Static, because the environment variables set below point into this folder until the process
    // ends.
    static QTemporaryDir dir;
    static bool done = false;
    if (!done) {
        done = true;
        QFile inst(dir.filePath(QStringLiteral("odbcinst.ini")));
        inst.open(QIODevice::WriteOnly);
        inst.write(QStringLiteral("[SQL Server]\nDescription=SQLite as the server\nDriver=%1\n")
                       .arg(sqliteOdbcDriver())
                       .toUtf8());
        inst.close();
        QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.close();
        // unixODBC reads ODBCSYSINI as the folder that holds odbcinst.ini, but ODBCINI as the path
        // of a file, hence the two forms.
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
        qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    }
    return dir.path();
}

QStringList rowTexts(QSqlQuery& q, const QString& null)
{
    QStringList out;
    // Reading starts after the query's current row, so a row already stepped to is left out. With
    // the default null text, a row of 1, NULL and 'a' becomes "1|NULL|a".
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? null : q.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

const char* backendName(Backend b)
{
    return b == Backend::Embedded ? "Embedded" : "Odbc";
}

DatabaseFolder::DatabaseFolder(Backend backend) : backend_(backend)
{
    folder_ = QDir(dir_.path()).canonicalPath();
    if (backend_ == Backend::Odbc) {
        odbcIniFolder();
        // Saved before the move; an empty value later tells the destructor that the working folder
        // was never changed.
        previousCwd_ = QDir::currentPath();
        QDir::setCurrent(folder_);
    }
}

DatabaseFolder::~DatabaseFolder()
{
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir_ deletes it.
    if (!previousCwd_.isEmpty())
        QDir::setCurrent(previousCwd_);
}

QString DatabaseFolder::fileOf(const QString& name) const
{
    // "ventas" is the file ventas.db for the embedded back end but plain ventas for ODBC, where
    // the DATABASE value itself is the file name.
    return folder_ + QLatin1Char('/') + name +
           (backend_ == Backend::Embedded ? QStringLiteral(".db") : QString());
}

QString DatabaseFolder::server() const
{
    return backend_ == Backend::Embedded ? folder_ : QStringLiteral("servidor01");
}

QString DatabaseFolder::connectionString(const QString& database, const QString& password) const
{
    // The three values are filled in by one arg call, so a "%3" inside a password is not taken for
    // a placeholder. The database name goes in unquoted and must be a plain one.
    return QStringLiteral("DRIVER={SQL Server};SERVER=%1;UID=sa;PWD=%2;DATABASE=%3")
        .arg(ado::ConnectionString::quote(server()), ado::ConnectionString::quote(password), database);
}

void DatabaseFolder::create(const QString& name, const QStringList& statements) const
{
    withRaw(name, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // A failing statement is reported and the later ones still run, all on the same
        // connection.
        for (const QString& s : statements)
            if (!q.exec(s))
                ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
    });
}

testing::AssertionResult DatabaseFolder::createSchema(const QString& name, db::Database which) const
{
    return createSchemaDb(fileOf(name), which);
}

void DatabaseFolder::withRaw(const QString& name, const std::function<void(QSqlDatabase&)>& f) const
{
    withDbFile(fileOf(name), f);
}

QVariant DatabaseFolder::scalar(const QString& name, const QString& sql) const
{
    QVariant v;
    withRaw(name, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // A query without rows counts as a failure too, even though the error text may then be
        // empty. The result is an invalid QVariant in both cases.
        if (q.exec(sql) && q.next())
            v = q.value(0);
        else
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    });
    return v;
}

}  // namespace testsupport
