#pragma once

// Databases for the data layer's tests: real SQLite files in a temporary folder, reached either
// through the embedded back end or through unixODBC with Debian's SQLite ODBC driver registered
// under the name "SQL Server", so the system's own connection string works unchanged.

#include "platform/ado/Ado.h"
#include "platform/vb/ErrObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace adotest {

// An ODBC driver library of the system, wherever the architecture puts it; "" when missing.
inline QString odbcDriverLibrary(const QString& fileName)
{
    for (const QString& base : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/local/lib")}) {
        const QStringList dirs = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& d : QStringList{QString()} + dirs) {
            const QString path = base + (d.isEmpty() ? QString() : QLatin1Char('/') + d) +
                                 QStringLiteral("/odbc/") + fileName;
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return QString();
}

// Debian's SQLite ODBC driver (package libsqliteodbc).
inline QString sqliteOdbcDriver()
{
    const QString found = odbcDriverLibrary(QStringLiteral("libsqlite3odbc.so"));
    return found.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") : found;
}

// Registers the SQLite ODBC driver as "SQL Server" for this process (once).
inline QString odbcIniFolder()
{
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
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
        qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    }
    return dir.path();
}

enum class Backend { Embedded, Odbc };

inline const char* backendName(Backend b)
{
    return b == Backend::Embedded ? "Embedded" : "Odbc";
}

// A folder of databases for one back end. On the ODBC road the driver takes DATABASE as a file
// of the working folder, so the folder becomes the working folder while the object lives.
class DatabaseFolder {
public:
    explicit DatabaseFolder(Backend backend) : backend_(backend)
    {
        folder_ = QDir(dir_.path()).canonicalPath();
        if (backend_ == Backend::Odbc) {
            odbcIniFolder();
            previousCwd_ = QDir::currentPath();
            QDir::setCurrent(folder_);
        }
    }
    ~DatabaseFolder()
    {
        if (!previousCwd_.isEmpty())
            QDir::setCurrent(previousCwd_);
    }
    DatabaseFolder(const DatabaseFolder&) = delete;
    DatabaseFolder& operator=(const DatabaseFolder&) = delete;

    Backend backend() const { return backend_; }
    QString folder() const { return folder_; }

    // The file that database <name> lives in.
    QString fileOf(const QString& name) const
    {
        return folder_ + QLatin1Char('/') + name +
               (backend_ == Backend::Embedded ? QStringLiteral(".db") : QString());
    }

    // SERVER value of the connection string.
    QString server() const
    {
        return backend_ == Backend::Embedded ? folder_ : QStringLiteral("servidor01");
    }

    QString connectionString(const QString& database,
                             const QString& password = QStringLiteral("clave-Secreta")) const
    {
        return QStringLiteral("DRIVER={SQL Server};SERVER=%1;UID=sa;PWD=%2;DATABASE=%3")
            .arg(ado::ConnectionString::quote(server()), ado::ConnectionString::quote(password),
                 database);
    }

    // Creates database <name> and runs the statements on it.
    void create(const QString& name, const QStringList& statements) const
    {
        withRaw(name, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            for (const QString& s : statements)
                if (!q.exec(s))
                    ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
        });
    }

    // A plain Qt connection to the same file, as "another user" of the database.
    void withRaw(const QString& name, const std::function<void(QSqlDatabase&)>& f) const
    {
        const QString cn = QStringLiteral("raw-") + QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cn);
            db.setDatabaseName(fileOf(name));
            if (!db.open())
                ADD_FAILURE() << db.lastError().text().toStdString();
            f(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(cn);
    }

    void exec(const QString& name, const QString& sql) const { create(name, {sql}); }

    QVariant scalar(const QString& name, const QString& sql) const
    {
        QVariant v;
        withRaw(name, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0);
            else
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        });
        return v;
    }

private:
    Backend backend_;
    QTemporaryDir dir_;
    QString folder_;
    QString previousCwd_;
};

// Runs f and returns the error it raised; fails the test when it raises none.
template <typename F>
vb::ErrObject errorOf(F&& f)
{
    try {
        f();
    } catch (const vb::ErrObject& e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return vb::ErrObject();
}

}  // namespace adotest
