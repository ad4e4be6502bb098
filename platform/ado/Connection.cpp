#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Identity.h"
#include "platform/ado/Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sql.h>
#include <sqlext.h>

namespace ado {

namespace detail {

void raise(long number, const QString& source, const QString& description)
{
    throw vb::ErrObject(number, source, description);
}

void raiseClosed(const QString& source)
{
    raise(vb::ErrNumber::OperationNotAllowed, source,
          QStringLiteral("Operation is not allowed when the object is closed."));
}

void raiseOpen(const QString& source)
{
    raise(ErrNumber::ObjectOpen, source, QStringLiteral("Operation is not allowed when the object is open."));
}

void raiseNoCurrentRecord(const QString& source)
{
    raise(vb::ErrNumber::NoCurrentRecord, source,
          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                         "Requested operation requires a current record."));
}

const ColumnInfo* TableInfo::column(const QString& n) const
{
    for (const ColumnInfo& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

int g_connectionCounter = 0;

// Column metadata per database and table; the catalogue is read once per process.
QHash<QString, std::shared_ptr<TableInfo>>& catalogueCache()
{
    static QHash<QString, std::shared_ptr<TableInfo>> cache;
    return cache;
}

const QString kOdbcSource = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
const QString kSqliteSource = QStringLiteral("SQLite");

QString cannotOpen(const QString& name)
{
    return QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
        .arg(name);
}

QString expandFolder(const QString& server)
{
    QString f = server.trimmed();
    if (f.startsWith(QLatin1String("~/")))
        f = QDir::homePath() + f.mid(1);
    return QDir::cleanPath(QDir(f).absolutePath());
}

bool isSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace

ConnectionData::ConnectionData() = default;

ConnectionData::~ConnectionData()
{
    close();
}

void ConnectionData::requireOpen() const
{
    if (!open)
        raiseClosed(kConnectionSource);
}

void ConnectionData::close()
{
    if (!open && qtName.isEmpty())
        return;
    if (inTransaction) {
        db.rollback();
        inTransaction = false;
        revertSent();
    }
    sentStores.clear();
    db.close();
    db = QSqlDatabase();
    if (!qtName.isEmpty())
        QSqlDatabase::removeDatabase(qtName);
    qtName.clear();
    open = false;
    catalogueOnly = false;
}

QString ConnectionData::providerSource() const
{
    return odbc ? kOdbcSource : kSqliteSource;
}

void ConnectionData::raiseSqlError(const QSqlError& error, const QString& what) const
{
    Q_UNUSED(what);
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unspecified error");
    text = ConnectionString::scrub(text, connectionString);
    const QString native = error.nativeErrorCode();
    const QString lower = text.toLower();
    long number = vb::ErrNumber::GeneralFailure;
    if (lower.contains(QLatin1String("database is locked")) ||
        lower.contains(QLatin1String("timeout expired")) ||
        lower.contains(QLatin1String("query timeout")) || native == QLatin1String("5") ||
        native == QLatin1String("6"))
        number = vb::ErrNumber::Timeout;
    else if (lower.contains(QLatin1String("constraint")) || native == QLatin1String("19") ||
             native == QLatin1String("2627") || native == QLatin1String("547") ||
             native == QLatin1String("515"))
        number = ErrNumber::IntegrityViolation;
    else if (lower.contains(QLatin1String("syntax error")) ||
             lower.contains(QLatin1String("no such table")) ||
             lower.contains(QLatin1String("no such column")) ||
             lower.contains(QLatin1String("invalid object name")) ||
             lower.contains(QLatin1String("invalid column name")) ||
             lower.contains(QLatin1String("incorrect syntax")))
        number = vb::ErrNumber::SyntaxError;
    raise(number, providerSource(), text);
}

void ConnectionData::exec(QSqlQuery& q, const QString& sql, const QList<vb::Variant>& params) const
{
    if (params.isEmpty()) {
        if (!q.exec(sql))
            raiseSqlError(q.lastError(), sql);
        return;
    }
    if (!q.prepare(sql))
        raiseSqlError(q.lastError(), sql);
    for (const vb::Variant& p : params)
        q.addBindValue(toDb(p, dialect));
    if (!q.exec())
        raiseSqlError(q.lastError(), sql);
}

const TableInfo* ConnectionData::tableInfo(const QString& table)
{
    if (table.isEmpty() || catalogueOnly)
        return nullptr;
    const QString key = cacheKey + QLatin1Char('|') + table.toLower();
    auto& cache = catalogueCache();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value().get();

    auto info = std::make_shared<TableInfo>();
    info->name = table;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (dialect == Dialect::Sqlite) {
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted))) {
            int pkCount = 0;
            int integerKey = -1;
            while (q.next()) {
                const QString declared = q.value(2).toString().trimmed();
                ColumnInfo c = columnFromDeclaredType(declared);
                c.name = q.value(1).toString();
                c.nullable = q.value(3).toInt() == 0;
                c.key = q.value(5).toInt() > 0;
                if (c.key) {
                    ++pkCount;
                    if (declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                        integerKey = int(info->columns.size());
                }
                info->columns.push_back(c);
            }
            // A single INTEGER PRIMARY KEY is the row id: the database assigns it.
            if (pkCount == 1 && integerKey >= 0) {
                info->columns[integerKey].identity = true;
                info->columns[integerKey].nullable = false;
            }
            info->hasPrimaryKey = pkCount > 0;
        }
    } else {
        const QString sql = QStringLiteral(
            "SELECT c.COLUMN_NAME, c.DATA_TYPE, c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, "
            "c.NUMERIC_SCALE, c.IS_NULLABLE, "
            "COLUMNPROPERTY(OBJECT_ID(QUOTENAME(c.TABLE_SCHEMA) + '.' + QUOTENAME(c.TABLE_NAME)), "
            "c.COLUMN_NAME, 'IsIdentity'), "
            "CASE WHEN EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc "
            "JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE ku ON ku.CONSTRAINT_NAME = tc.CONSTRAINT_NAME "
            "AND ku.TABLE_SCHEMA = tc.TABLE_SCHEMA AND ku.TABLE_NAME = tc.TABLE_NAME "
            "WHERE tc.CONSTRAINT_TYPE = 'PRIMARY KEY' AND tc.TABLE_SCHEMA = c.TABLE_SCHEMA "
            "AND tc.TABLE_NAME = c.TABLE_NAME AND ku.COLUMN_NAME = c.COLUMN_NAME) THEN 1 ELSE 0 END "
            "FROM INFORMATION_SCHEMA.COLUMNS c WHERE c.TABLE_NAME = ? ORDER BY c.ORDINAL_POSITION");
        if (q.prepare(sql)) {
            q.addBindValue(table);
            if (q.exec()) {
                while (q.next()) {
                    QString declared = q.value(1).toString();
                    const QVariant len = q.value(2);
                    if (!len.isNull()) {
                        const long l = len.toLongLong();
                        declared += l < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(l);
                    } else if (declared.compare(QLatin1String("decimal"), Qt::CaseInsensitive) == 0 ||
                               declared.compare(QLatin1String("numeric"), Qt::CaseInsensitive) == 0) {
                        declared += QStringLiteral("(%1,%2)").arg(q.value(3).toInt()).arg(q.value(4).toInt());
                    }
                    ColumnInfo c = columnFromDeclaredType(declared);
                    c.name = q.value(0).toString();
                    c.nullable = q.value(5).toString().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
                    c.identity = q.value(6).toInt() == 1;
                    c.key = q.value(7).toInt() == 1;
                    if (c.key)
                        info->hasPrimaryKey = true;
                    info->columns.push_back(c);
                }
            }
        }
    }
    std::shared_ptr<TableInfo> stored = info->columns.empty() ? nullptr : info;
    cache.insert(key, stored);
    return stored.get();
}

vb::Variant ConnectionData::readIdentity(QSqlQuery& insertQuery)
{
    const vb::Variant id = identityOfInsert(*this, insertQuery);
    if (!id.isNull())
        lastIdentity = id;
    return id;
}

void ConnectionData::acceptSent()
{
    auto stores = std::move(sentStores);
    sentStores.clear();
    for (auto& w : stores)
        if (auto s = w.lock())
            acceptSentRows(*s);
}

void ConnectionData::revertSent()
{
    auto stores = std::move(sentStores);
    sentStores.clear();
    for (auto& w : stores)
        if (auto s = w.lock())
            revertSentRows(*s);
}

}  // namespace detail

using namespace detail;

namespace {

// The "Master" catalogue of a folder of databases: sysDataBases lists them.
void openCatalogue(ConnectionData& d, const QStringList& names)
{
    d.qtName = QStringLiteral("ado-%1-catalogue").arg(++g_connectionCounter);
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.qtName);
    d.db.setDatabaseName(QStringLiteral(":memory:"));
    if (!d.db.open())
        d.raiseSqlError(d.db.lastError(), QString());
    QSqlQuery q(d.db);
    if (!q.exec(QStringLiteral(
            "CREATE TABLE sysDataBases (name varchar(128) COLLATE NOCASE, dbid int)")))
        d.raiseSqlError(q.lastError(), QString());
    int id = 0;
    for (const QString& n : names) {
        q.prepare(QStringLiteral("INSERT INTO sysDataBases (name, dbid) VALUES (?, ?)"));
        q.addBindValue(n);
        q.addBindValue(++id);
        if (!q.exec())
            d.raiseSqlError(q.lastError(), QString());
    }
    d.catalogueOnly = true;
    d.dialect = Dialect::Sqlite;
    d.database = QStringLiteral("Master");
    d.open = true;
}

QStringList databaseFiles(const QString& folder, bool withExtension)
{
    QStringList names;
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(withExtension ? QStringList{QStringLiteral("*.db")} : QStringList{},
                          QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString name = withExtension ? f.completeBaseName() : f.fileName();
        if (!isPlainIdentifier(name) || name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
            continue;
        if (!withExtension && !isSqliteFile(f.absoluteFilePath()))
            continue;
        names << name;
    }
    return names;
}

bool isFolderServer(const QString& server)
{
    const QString s = server.trimmed();
    return s.startsWith(QLatin1Char('/')) || s.startsWith(QLatin1String("./")) ||
           s.startsWith(QLatin1String("~/"));
}

const QString kInvalidName = QStringLiteral(
    "Invalid database name \"%1\": a name has letters, digits and \"_\" and does not begin with a "
    "digit.");

void openSqliteFolder(ConnectionData& d, const QString& server, const QString& databaseValue)
{
    d.odbc = false;
    d.dialect = Dialect::Sqlite;
    const QString folder = expandFolder(server);
    const QString name = databaseValue.trimmed();
    if (!QFileInfo(folder).isDir())
        raise(vb::ErrNumber::GeneralFailure, kSqliteSource,
              QStringLiteral("The database folder \"%1\" does not exist or cannot be reached.")
                  .arg(folder));
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0) {
        openCatalogue(d, databaseFiles(folder, true));
        d.cacheKey = QStringLiteral("catalogue:") + folder;
        return;
    }
    if (!isPlainIdentifier(name))
        raise(vb::ErrNumber::GeneralFailure, kSqliteSource, kInvalidName.arg(name));
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".db");
    if (!QFileInfo(path).isFile())
        raise(vb::ErrNumber::GeneralFailure, kSqliteSource, cannotOpen(name));
    d.qtName = QStringLiteral("ado-%1").arg(++g_connectionCounter);
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.qtName);
    d.db.setDatabaseName(path);
    d.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!d.db.open())
        d.raiseSqlError(d.db.lastError(), QString());
    d.database = name;
    d.cacheKey = QStringLiteral("sqlite:") + QFileInfo(path).canonicalFilePath();
    d.open = true;
}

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

void openOdbc(ConnectionData& d, const QString& cs, const QString& user, const QString& password)
{
    d.odbc = true;
    const auto attrs = ConnectionString::parse(cs);
    const QString dbValue = attrs.value(QStringLiteral("DATABASE")).trimmed();
    // A SQLite data source takes DATABASE as a file and would create a missing one.
    const bool fileExisted = !dbValue.isEmpty() && QFileInfo(dbValue).isFile();
    const bool fileWasThere = !dbValue.isEmpty() && QFileInfo::exists(dbValue);

    d.qtName = QStringLiteral("ado-%1").arg(++g_connectionCounter);
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d.qtName);
    // Decimals and money as the server's text, so that no digit is lost on the way.
    d.db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    d.db.setDatabaseName(cs);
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
        d.cacheKey = QStringLiteral("odbc:") +
                     ConnectionString::masked(cs).toLower();
        return;
    }
    d.dialect = Dialect::Sqlite;
    QString file;
    {
        QSqlQuery q(d.db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("PRAGMA database_list")))
            while (q.next())
                if (q.value(1).toString() == QLatin1String("main"))
                    file = q.value(2).toString();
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
            raise(vb::ErrNumber::GeneralFailure, kOdbcSource, kInvalidName.arg(dbValue));
        raise(vb::ErrNumber::GeneralFailure, kOdbcSource, cannotOpen(dbValue));
    }
    d.cacheKey = QStringLiteral("sqlite:") + QFileInfo(file).canonicalFilePath();
}

}  // namespace

Connection Connection::New()
{
    return Connection(std::make_shared<ConnectionData>());
}

ConnectionData& Connection::data()
{
    if (!d_)
        d_ = std::make_shared<ConnectionData>();
    return *d_;
}

void Connection::Open(const QString& connectionString, const QString& user,
                      const QString& password, long options)
{
    Q_UNUSED(options);
    ConnectionData& d = data();
    if (d.open)
        raiseOpen(kConnectionSource);
    d.connectionString = connectionString;
    d.lastIdentity = vb::Variant::Null();
    const auto attrs = ado::ConnectionString::parse(connectionString);
    const QString server = attrs.value(QStringLiteral("SERVER"));
    try {
        if (isFolderServer(server))
            openSqliteFolder(d, server, attrs.value(QStringLiteral("DATABASE")));
        else
            openOdbc(d, connectionString, user, password);
    } catch (const vb::ErrObject& e) {
        d.close();
        vb::ErrObject safe = e;
        safe.Description = ado::ConnectionString::scrub(e.Description, connectionString);
        if (!password.isEmpty() && password.size() >= 4)
            safe.Description.replace(password, QStringLiteral("****"));
        throw safe;
    }
}

void Connection::Close()
{
    ConnectionData& d = data();
    d.requireOpen();
    d.close();
}

ObjectStateEnum Connection::State() const
{
    return d_ && d_->open ? adStateOpen : adStateClosed;
}

CursorLocationEnum Connection::CursorLocation() const
{
    return d_ ? d_->cursorLocation : adUseServer;
}

void Connection::setCursorLocation(CursorLocationEnum location)
{
    data().cursorLocation = location;
}

long Connection::BeginTrans()
{
    ConnectionData& d = data();
    d.requireOpen();
    if (d.inTransaction)
        raise(ErrNumber::TransactionExists, d.providerSource(),
              QStringLiteral("Only one transaction can be active on this session."));
    if (!d.db.transaction())
        d.raiseSqlError(d.db.lastError(), QString());
    d.inTransaction = true;
    return 1;
}

void Connection::CommitTrans()
{
    ConnectionData& d = data();
    d.requireOpen();
    if (!d.inTransaction)
        raise(ErrNumber::NoTransaction, d.providerSource(), QStringLiteral("No transaction is active."));
    if (!d.db.commit())
        d.raiseSqlError(d.db.lastError(), QString());
    d.inTransaction = false;
    d.acceptSent();
}

void Connection::RollbackTrans()
{
    ConnectionData& d = data();
    d.requireOpen();
    if (!d.inTransaction)
        raise(ErrNumber::NoTransaction, d.providerSource(), QStringLiteral("No transaction is active."));
    const bool ok = d.db.rollback();
    d.inTransaction = false;
    d.revertSent();
    if (!ok)
        d.raiseSqlError(d.db.lastError(), QString());
}

bool Connection::inTransaction() const
{
    return d_ && d_->inTransaction;
}

Recordset Connection::Execute(const QString& sql, const QList<vb::Variant>& params,
                              long* recordsAffected)
{
    ConnectionData& d = data();
    d.requireOpen();
    QSqlQuery q(d.db);
    q.setForwardOnly(true);
    d.exec(q, withIdentityRead(toDialect(sql, d.dialect), d.dialect), params);
    if (recordsAffected)
        *recordsAffected = q.isSelect() ? -1 : q.numRowsAffected();
    Recordset rs = Recordset::New();
    if (q.isSelect()) {
        RecordsetData& r = rs.data();
        r.store->cursorType = adOpenForwardOnly;
        r.store->lockType = adLockReadOnly;
        r.store->connection = d_;
        r.store->source = sql;
        fetchInto(r, q, d, sql, 0);
    } else if (startsWithKeyword(sql, "INSERT")) {
        d.readIdentity(q);
    }
    return rs;
}

Dialect Connection::dialect() const
{
    return d_ ? d_->dialect : Dialect::SqlServer;
}

vb::Variant Connection::lastIdentity() const
{
    return d_ ? d_->lastIdentity : vb::Variant::Null();
}

QString Connection::ConnectionString() const
{
    return d_ ? ado::ConnectionString::masked(d_->connectionString) : QString();
}

QString Connection::DefaultDatabase() const
{
    return d_ ? d_->database : QString();
}

QString Connection::qtConnectionName() const
{
    return d_ && d_->open ? d_->qtName : QString();
}

void Connection::clearCatalogueCache()
{
    catalogueCache().clear();
}

}  // namespace ado
