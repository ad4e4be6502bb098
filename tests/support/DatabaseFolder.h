#pragma once

// Databases for the tests: real SQLite files in a temporary folder, built from the schema in
// db/ and reached either through the embedded back end or through unixODBC with Debian's
// SQLite ODBC driver registered under the name "SQL Server", so the system's own connection
// string works unchanged.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace db {
enum class Database;  // db/Schema.h: which of the console's databases
}

namespace testsupport {

// The SQLite file open on a connection of its own while f runs; a test failure, and f not
// run, when it does not open.
void withDbFile(const QString& path, const std::function<void(QSqlDatabase&)>& f);
// The file open on a connection of the given name, which the caller keeps and removes.
testing::AssertionResult openDbFile(const QString& path, const QString& connection);
// The file made a database of the given kind: its tables and indexes from the schema in db/.
// On failure, the statement that failed and why.
testing::AssertionResult createSchemaDb(const QString& path, db::Database which);
// The file copied into the new folder `folder`, under its own name; returns the folder.
QString copyDbFile(const QString& path, const QString& folder);
// The rows the query has left, each as its cells joined by "|", Null written as `null`.
QStringList rowTexts(QSqlQuery& q, const QString& null = QStringLiteral("NULL"));

// An ODBC driver library of the system, wherever the architecture puts it; "" when missing.
QString odbcDriverLibrary(const QString& fileName);
// Debian's SQLite ODBC driver (package libsqliteodbc).
QString sqliteOdbcDriver();
// Registers the SQLite ODBC driver as "SQL Server" for this process (once); its folder.
QString odbcIniFolder();

enum class Backend { Embedded, Odbc };
const char* backendName(Backend b);

// A folder of databases for one back end. On the ODBC road the driver takes DATABASE as a
// file of the working folder, so the folder becomes the working folder while the object lives.
class DatabaseFolder {
public:
    explicit DatabaseFolder(Backend backend);
    ~DatabaseFolder();
    DatabaseFolder(const DatabaseFolder&) = delete;
    DatabaseFolder& operator=(const DatabaseFolder&) = delete;

    Backend backend() const { return backend_; }
    QString folder() const { return folder_; }

    // The file that database <name> lives in.
    QString fileOf(const QString& name) const;
    // SERVER value of the connection string.
    QString server() const;
    QString connectionString(const QString& database,
                             const QString& password = QStringLiteral("clave-Secreta")) const;

    // Creates database <name> and runs the statements on it.
    void create(const QString& name, const QStringList& statements) const;
    // Creates database <name> from the schema, as createSchemaDb does.
    testing::AssertionResult createSchema(const QString& name, db::Database which) const;
    // A plain Qt connection to the same file, as "another user" of the database.
    void withRaw(const QString& name, const std::function<void(QSqlDatabase&)>& f) const;
    void exec(const QString& name, const QString& sql) const { create(name, {sql}); }
    QVariant scalar(const QString& name, const QString& sql) const;

private:
    Backend backend_;
    QTemporaryDir dir_;
    QString folder_;
    QString previousCwd_;
};

}  // namespace testsupport
