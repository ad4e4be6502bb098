/*
 * Opens, uses and closes a database connection on SQLite or ODBC, and turns driver failures into
 * numbered vb::ErrObject errors. A Connection is a thin handle over a shared ConnectionData, which
 * the recordsets it produces also hold. Statements go through exec, where values are bound and
 * failures raised. Stores listed in sentStores are settled when the transaction ends: accepted on
 * commit, reverted on rollback or close. Table metadata sits in a cache shared by the whole
 * process.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Backends.h"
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


namespace ado {

namespace detail {

// Does not return. Callers rely on that: requireOpen and others simply continue below the call, as
// if the condition had been dealt with.
void raise(long number, const QString& source, const QString& description)
{
    throw vb::ErrObject(number, source, description);
}

// Number and description come from the same ErrorText, so a caller cannot pair one error's number
// with another's wording.
void raise(ErrorText text, const QString& source, const QString& arg1, const QString& arg2)
{
    raise(ErrorNumber(text), source, ErrorDescription(text, arg1, arg2));
}

void raiseClosed(const QString& source)
{
    raise(ErrorText::ObjectClosed, source);
}

void raiseOpen(const QString& source)
{
    raise(ErrorText::ObjectOpen, source);
}

void raiseNoCurrentRecord(const QString& source)
{
    raise(ErrorText::NoCurrentRecord, source);
}

// Names match without regard to case; null means no such column. The pointer leads into the
// columns vector, so it is good only while that vector is unchanged.
const ColumnInfo* TableInfo::column(const QString& n) const
{
    for (const ColumnInfo& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

int g_connectionCounter = 0;
// Both defaults are copied when a ConnectionData is built, so changing them affects connections
// made later and not existing ones.
long g_defaultCommandTimeout = 30;
long g_defaultConnectionTimeout = 15;

// Column metadata per database and table; the catalogue is read once per process.
QHash<QString, std::shared_ptr<TableInfo>>& catalogueCache()
{
    static QHash<QString, std::shared_ptr<TableInfo>> cache;
    return cache;
}

}  // namespace

QString nextQtName(const QString& kind)
{
    // One counter serves every kind: with it at 4, kind "x" gives "ado-x-5" and the next name of
    // any kind ends in 6. A repeated name would make Qt replace the connection registered under
    // it.
    return QStringLiteral("ado-%1-%2").arg(kind).arg(++g_connectionCounter);
}

ConnectionData::ConnectionData()
    : commandTimeout(g_defaultCommandTimeout), connectionTimeout(g_defaultConnectionTimeout)
{
}

ConnectionData::~ConnectionData()
{
    // When the last holder lets go, an open transaction is therefore rolled back, not committed.
    close();
}

void ConnectionData::requireOpen() const
{
    if (!open)
        raiseClosed(kConnectionSource);
}

void ConnectionData::close()
{
    // An open that failed halfway can leave a Qt name registered while open is still false; that
    // case must go on to the cleanup.
    if (!open && qtName.isEmpty())
        return;
    if (inTransaction) {
        // Uncommitted work is undone in the database first, then the stores that sent rows revert
        // their side. The driver's answer is not checked, as closing goes on either way.
        db.rollback();
        inTransaction = false;
        revertSent();
    }
    sentStores.clear();
    db.close();
    // The member must let go of its handle before removeDatabase, because Qt warns that the
    // connection is still in use while a copy exists.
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
    // The driver's own words are preferred, then Qt's text, then a generic description, so the
    // error does not go out blank.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = ErrorDescription(ErrorText::Unspecified);
    // Driver messages can quote parts of the connection string, so the text is scrubbed against it
    // before it is raised.
    text = ConnectionString::scrub(text, connectionString);
    const QString native = error.nativeErrorCode();
    const QString lower = text.toLower();
    // The tests run in order and the first match wins: a message with both "timeout expired" and
    // "constraint" counts as a Timeout. Native codes are compared as whole strings, and whatever
    // matches nothing stays a GeneralFailure.
    long number = vb::ErrNumber::GeneralFailure;
    if (lower.contains(QLatin1String("database is locked")) ||
        lower.contains(QLatin1String("timeout expired")) || lower.contains(QLatin1String("query timeout")) ||
        native == QLatin1String("5") || native == QLatin1String("6"))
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

void ConnectionData::prepare(QSqlQuery& q, const QString& sql) const
{
    if (!q.prepare(sql))
        raiseSqlError(q.lastError(), sql);
    // Set between preparing and executing, so the limit covers the run of the statement.
    applyStatementTimeout(q);
}

void ConnectionData::exec(QSqlQuery& q, const QString& sql, const QList<vb::Variant>& params) const
{
    // On ODBC every statement is prepared: the timeout goes on the statement's handle.
    if (params.isEmpty() && !odbc) {
        // A SQLite statement with no values runs directly, without the prepare step and so without
        // applyStatementTimeout.
        if (!q.exec(sql))
            raiseSqlError(q.lastError(), sql);
        return;
    }
    prepare(q, sql);
    // Values are bound by position, so the list must follow the order of the question marks. toDb
    // first gives each the form the dialect stores.
    for (const vb::Variant& p : params)
        q.addBindValue(toDb(p, dialect));
    if (!q.exec())
        raiseSqlError(q.lastError(), sql);
}

const TableInfo* ConnectionData::tableInfo(const QString& table)
{
    // Null tells the caller that no metadata is available, not that something failed.
    if (table.isEmpty() || catalogueOnly)
        return nullptr;
    // The table name is lower-cased so "Clientes" and "CLIENTES" share an entry; cacheKey keeps
    // databases apart.
    const QString key = cacheKey + QLatin1Char('|') + table.toLower();
    auto& cache = catalogueCache();
    auto it = cache.constFind(key);
    // A stored null is a hit too: a table that could not be described is not asked about again
    // until clearCatalogueCache.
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
                // table_info returns the name in column 1, the declared type in 2, the not-null
                // flag in 3 and the place within the primary key in 5, where 0 means not part of
                // it.
                const QString declared = q.value(2).toString().trimmed();
                ColumnInfo c = columnFromDeclaredType(declared);
                c.name = q.value(1).toString();
                c.nullable = q.value(3).toInt() == 0;
                c.key = q.value(5).toInt() > 0;
                if (c.key) {
                    ++pkCount;
                    // The column has not been pushed yet, so the current size is the index it will
                    // get. Only the exact word INTEGER counts: in SQLite an INT primary key is not
                    // the row id.
                    if (declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                        integerKey = int(info->columns.size());
                }
                info->columns.push_back(c);
            }
            // A single INTEGER PRIMARY KEY is the row id: the database assigns it.
            if (pkCount == 1 && integerKey >= 0) {
                // A two-column key gives pkCount 2 and no identity. Nullability is corrected
                // because table_info reports such a key as nullable unless NOT NULL was written.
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
            applyStatementTimeout(q);
            q.addBindValue(table);
            if (q.exec()) {
                while (q.next()) {
                    QString declared = q.value(1).toString();
                    const QVariant len = q.value(2);
                    if (!len.isNull()) {
                        const long l = len.toLongLong();
                        // The declared type is rebuilt as text so both back ends share
                        // columnFromDeclaredType: length 50 gives "varchar(50)", and the -1 SQL
                        // Server reports for unlimited columns gives "(max)".
                        declared += l < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(l);
                    } else if (declared.compare(QLatin1String("decimal"), Qt::CaseInsensitive) == 0 ||
                               declared.compare(QLatin1String("numeric"), Qt::CaseInsensitive) == 0) {
                        // Numeric types carry precision and scale instead of a length: 10 and 2
                        // give "decimal(10,2)".
                        declared += QStringLiteral("(%1,%2)").arg(q.value(3).toInt()).arg(q.value(4).toInt());
                    }
                    ColumnInfo c = columnFromDeclaredType(declared);
                    c.name = q.value(0).toString();
                    c.nullable = q.value(5).toString().compare(QLatin1String("YES"), Qt::CaseInsensitive) ==
                                 0;
                    c.identity = q.value(6).toInt() == 1;
                    c.key = q.value(7).toInt() == 1;
                    if (c.key)
                        info->hasPrimaryKey = true;
                    info->columns.push_back(c);
                }
            }
        }
    }
    // A failed query raises nothing here; it leaves no columns and is stored as null, like an
    // unknown table. The raw pointer returned is owned by the cache, so it must not be kept across
    // clearCatalogueCache.
    std::shared_ptr<TableInfo> stored = info->columns.empty() ? nullptr : info;
    cache.insert(key, stored);
    return stored.get();
}

vb::Variant ConnectionData::readIdentity(QSqlQuery& insertQuery)
{
    const vb::Variant id = identityOfInsert(*this, insertQuery);
    // An insert that produced no identity returns Null but leaves the last known value in place.
    if (!id.isNull())
        lastIdentity = id;
    return id;
}

void ConnectionData::acceptSent()
{
    // The list is taken out before the loop, so a store that registers itself again meanwhile does
    // not disturb the iteration. The references are weak: stores already released are skipped.
    auto stores = std::move(sentStores);
    sentStores.clear();
    for (auto& w : stores)
        if (auto s = w.lock())
            acceptSentRows(*s);
}

void ConnectionData::revertSent()
{
    // Emptied first for the same reason as in acceptSent, and so that no store is reverted twice.
    auto stores = std::move(sentStores);
    sentStores.clear();
    for (auto& w : stores)
        if (auto s = w.lock())
            revertSentRows(*s);
}

}  // namespace detail

using namespace detail;


Connection Connection::New()
{
    return Connection(std::make_shared<ConnectionData>());
}

ConnectionData& Connection::data()
{
    // Created on demand, so setters work on an empty handle. The const readers do not create
    // anything and answer with defaults instead, such as adStateClosed.
    if (!d_)
        d_ = std::make_shared<ConnectionData>();
    return *d_;
}

void Connection::Open(const QString& connectionString, const QString& user, const QString& password,
                      long options)
{
    Q_UNUSED(options);
    ConnectionData& d = data();
    if (d.open)
        raiseOpen(kConnectionSource);
    // Stored before the attempt, because raiseSqlError scrubs its messages against this text.
    d.connectionString = connectionString;
    d.lastIdentity = vb::Variant::Null();
    const auto attrs = ado::ConnectionString::parse(connectionString);
    const QString server = attrs.value(QStringLiteral("SERVER"));
    try {
        // The SERVER value alone picks the road: "./datos" opens a SQLite folder, a plain server
        // name goes to ODBC. User and password are passed on only to the latter.
        if (isFolderServer(server))
            openSqliteFolder(d, server, attrs.value(QStringLiteral("DATABASE")));
        else
            openOdbc(d, connectionString, user, password);
    } catch (const vb::ErrObject& e) {
        // Clears whatever the failed attempt had set up, so Open can be tried again on this
        // object.
        d.close();
        vb::ErrObject safe = e;
        safe.Description = ado::ConnectionString::scrub(e.Description, connectionString);
        // The password also arrives as a separate argument and may not appear in the connection
        // string, so it needs its own masking.
        safe.Description = ado::ConnectionString::maskedValue(safe.Description, password);
        throw safe;
    }
}

void Connection::Close()
{
    ConnectionData& d = data();
    // Closing a connection that is not open is an error here, whereas ConnectionData::close
    // quietly returns.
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
    // Transactions do not nest: a second BeginTrans is refused, which is why the level returned is
    // 1.
    if (d.inTransaction)
        raise(ErrorText::TransactionExists, d.providerSource());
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
        raise(ErrorText::NoTransaction, d.providerSource());
    // If the commit fails, the error leaves inTransaction set and the sent rows unsettled, so the
    // caller can still call RollbackTrans.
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
        raise(ErrorText::NoTransaction, d.providerSource());
    // The result is kept and raised last: the flag and the stores are settled even when the driver
    // reports a failure.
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

Recordset Connection::Execute(const QString& sql, const QList<vb::Variant>& params, long* recordsAffected)
{
    ConnectionData& d = data();
    d.requireOpen();
    QSqlQuery q(d.db);
    q.setForwardOnly(true);
    // The rewriting calls run from the inside out, dialect first. The caller's original text stays
    // in sql for the recordset's source and the INSERT test below.
    d.exec(q, withRowCount(withIdentityRead(toDialect(sql, d.dialect), d.dialect), d.dialect), params);
    // A statement that returns rows reports -1, since no count applies; an UPDATE of three rows
    // reports 3.
    if (recordsAffected)
        *recordsAffected = q.isSelect() ? -1 : q.numRowsAffected();
    Recordset rs = Recordset::New();
    if (q.isSelect()) {
        RecordsetData& r = rs.data();
        // The store is described as forward-only and read-only, with its connection and source,
        // before the rows are fetched into it.
        r.store->cursorType = adOpenForwardOnly;
        r.store->lockType = adLockReadOnly;
        r.store->connection = d_;
        r.store->source = sql;
        fetchInto(r, q, d, sql, 0);
    } else if (startsWithKeyword(sql, "INSERT")) {
        // The same query object is passed on, because the identity is read from the insert it has
        // just run.
        d.readIdentity(q);
    }
    return rs;
}

Dialect Connection::dialect() const
{
    // A handle with no data yet answers as SQL Server.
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

long Connection::CommandTimeout() const
{
    return d_ ? d_->commandTimeout : g_defaultCommandTimeout;
}

void Connection::setCommandTimeout(long seconds)
{
    // Negative values become 0, here and in the other timeout setters.
    data().commandTimeout = qMax(0L, seconds);
}

long Connection::ConnectionTimeout() const
{
    return d_ ? d_->connectionTimeout : g_defaultConnectionTimeout;
}

void Connection::setConnectionTimeout(long seconds)
{
    data().connectionTimeout = qMax(0L, seconds);
}

void Connection::setDefaultTimeouts(long commandSeconds, long connectionSeconds)
{
    g_defaultCommandTimeout = qMax(0L, commandSeconds);
    g_defaultConnectionTimeout = qMax(0L, connectionSeconds);
}

QString Connection::qtConnectionName() const
{
    // Empty once closed, as the name is then no longer registered with Qt.
    return d_ && d_->open ? d_->qtName : QString();
}

bool Connection::isFolderServer(const QString& server)
{
    return detail::isFolderServer(server);
}

QString Connection::serverFolder(const QString& server)
{
    return detail::expandFolder(server);
}

void Connection::clearCatalogueCache()
{
    // Needed after a table's structure changes, since tableInfo would keep giving the old columns.
    // It also frees the TableInfo objects handed out earlier, so pointers to them end here.
    catalogueCache().clear();
}

}  // namespace ado
