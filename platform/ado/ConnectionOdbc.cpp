// The ODBC road: the driver manager with the connection string unchanged. The dialect
// follows the data source's DBMS, so a SQLite data source gets the SQLite dialect.

#include "platform/ado/Backends.h"

#include "platform/ado/ConnectionString.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <climits>

#include <sql.h>
#include <sqlext.h>

namespace ado::detail {

const QString kOdbcSource = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");

namespace {

QString odbcDbmsName(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.constData())
        return QString();
    SQLHDBC hdbc = *static_cast<const SQLHDBC*>(h.constData());
    if (!hdbc)
        return QString();
    SQLCHAR buf[256] = {};
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, buf, sizeof buf, &len)))
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(buf));
}

}  // namespace

void ConnectionData::applyStatementTimeout(QSqlQuery& q) const
{
    if (!odbc || commandTimeout < 0 || !q.result())
        return;
    const QVariant h = q.result()->handle();
    if (!h.isValid() || !h.constData())
        return;
    SQLHSTMT hstmt = *static_cast<const SQLHSTMT*>(h.constData());
    if (hstmt)
        SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(commandTimeout)),
                       0);
}

void openOdbc(ConnectionData& d, const QString& cs, const QString& user, const QString& password)
{
    d.odbc = true;
    const auto attrs = ConnectionString::parse(cs);
    const QString dbValue = attrs.value(QStringLiteral("DATABASE")).trimmed();
    // A SQLite data source takes DATABASE as a file and would create a missing one.
    const bool fileExisted = !dbValue.isEmpty() && QFileInfo(dbValue).isFile();
    const bool fileWasThere = !dbValue.isEmpty() && QFileInfo::exists(dbValue);

    d.qtName = nextQtName(QStringLiteral("odbc"));
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d.qtName);
    // Decimals and money as the server's text, so that no digit is lost on the way.
    d.db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    d.db.setDatabaseName(cs);
    // A server that never answers must not hold the console for ever.
    if (d.connectionTimeout > 0)
        d.db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(d.connectionTimeout));
    if (!user.isEmpty())
        d.db.setUserName(user);
    if (!password.isEmpty())
        d.db.setPassword(password);
    if (!d.db.open()) {
        const QSqlError e = d.db.lastError();
        d.close();
        d.raiseSqlError(e, QString());
    }
    d.open = true;
    d.database = dbValue;
    const QString dbms = odbcDbmsName(d.db);
    if (!dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
        d.dialect = Dialect::SqlServer;
        d.cacheKey = QStringLiteral("odbc:") + ConnectionString::masked(cs).toLower();
        return;
    }
    d.dialect = Dialect::Sqlite;
    const auto mainFile = [&d] {
        QSqlQuery q(d.db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("PRAGMA database_list")))
            while (q.next())
                if (q.value(1).toString() == QLatin1String("main"))
                    return q.value(2).toString();
        return QString();
    };
    QString file = mainFile();
    // The SQLite driver ignores the statement timeout and waits for a lock as long as its
    // own "Timeout" attribute says (100 s unless given): it is given the command timeout.
    if (!attrs.contains(QStringLiteral("TIMEOUT"))) {
        const long ms = d.commandTimeout <= 0 || d.commandTimeout > INT_MAX / 1000 ? INT_MAX
                                                                                   : d.commandTimeout * 1000;
        d.db.close();
        d.db.setDatabaseName(QStringLiteral("Timeout=%1;").arg(ms) + cs);
        const bool reopened = d.db.open();
        const QString first = file;
        file = reopened ? mainFile() : QString();
        // An empty file the first opening made of a string it misread (braces, which it does
        // not know), and that the second did not open, goes.
        const QFileInfo made(first);
        if (first != file && made.isFile() && made.size() == 0 &&
            made.absoluteFilePath() != QFileInfo(dbValue).absoluteFilePath())
            QFile::remove(first);
        if (!reopened) {
            const QSqlError e = d.db.lastError();
            d.close();
            d.raiseSqlError(e, QString());
        }
    }
    if (file.isEmpty())
        file = QFileInfo(dbValue).absoluteFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    const bool master = dbValue.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    if (!fileWasThere || master || !fileExisted || !isPlainIdentifier(dbValue)) {
        d.close();
        d.odbc = true;
        // Remove what the driver has just created: an empty file that was not there.
        if (!fileWasThere) {
            QFileInfo created(file);
            if (created.isFile() && created.size() == 0)
                QFile::remove(file);
        }
        if (master) {
            openCatalogue(d, databaseFiles(folder, false));
            d.odbc = true;
            d.cacheKey = QStringLiteral("catalogue:") + folder;
            return;
        }
        if (!isPlainIdentifier(dbValue))
            raise(ErrorText::InvalidDatabaseName, kOdbcSource, dbValue);
        raise(ErrorText::CannotOpenDatabase, kOdbcSource, dbValue);
    }
    d.cacheKey = QStringLiteral("sqlite:") + QFileInfo(file).canonicalFilePath();
}

}  // namespace ado::detail
