#pragma once

#include "platform/ado/Dialect.h"
#include "platform/ado/Enums.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <memory>

namespace ado {

class Recordset;
namespace detail {
struct ConnectionData;
struct RecordsetData;
}

// A connection handle: an object reference. Copies share the connection; the last handle
// released closes it (an open transaction is rolled back). A default handle is Nothing and
// becomes a new, closed connection at its first use (like "Dim cn As New Connection").
//
// Back ends, chosen by the connection string:
//  - SERVER a folder path ("/", "./" or "~/" at its start): embedded SQLite; database <name>
//    is the file <folder>/<name>.db (a plain identifier; a missing file fails, it is never
//    created); database "Master" is the catalogue of the folder (table sysDataBases, column
//    Name: one row per database file).
//  - anything else: the ODBC driver manager with the string unchanged. The dialect follows the
//    data source's DBMS: a SQLite data source gets the SQLite dialect, and there DATABASE names
//    a file relative to the working folder (a missing one fails, "Master" is that folder's
//    catalogue).
class Connection {
public:
    Connection() = default;
    static Connection New();
    bool isNothing() const { return !d_; }
    void reset() { d_.reset(); }  // Set cn = Nothing
    bool sameObject(const Connection& other) const { return d_ == other.d_; }

    // Errors keep the driver's message with any password masked.
    void Open(const QString& connectionString, const QString& user = QString(),
              const QString& password = QString(), long options = -1);
    void Close();
    ObjectStateEnum State() const;

    CursorLocationEnum CursorLocation() const;
    void setCursorLocation(CursorLocationEnum location);

    // One transaction at a time: a second BeginTrans raises TransactionExists, a commit or
    // rollback without one raises NoTransaction. Batches saved inside the transaction are
    // accepted by their recordsets at CommitTrans and left pending by RollbackTrans.
    long BeginTrans();
    // A transaction that holds the right to write from its start, so that what it reads
    // stays current until it commits: BEGIN IMMEDIATE on SQLite (it waits for another writer
    // as a statement does). Elsewhere a plain BeginTrans: on SQL Server the reads say what
    // they lock with table hints, which SQLite ignores.
    long BeginWriteTrans();
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const;

    // Runs a statement with positional "?" parameters. A statement that returns rows gives an
    // open, read-only, fully fetched recordset; any other gives a closed one.
    Recordset Execute(const QString& sql, const QList<vb::Variant>& params = {},
                      long* recordsAffected = nullptr);

    // Seconds a statement may wait (blocked by another session's lock, a busy server) before
    // it fails with -2147217871 (&H80040E31); 0 waits without limit. Seconds the login may
    // take, likewise. Set before Open; new connections take the process's defaults (30, 15).
    long CommandTimeout() const;
    void setCommandTimeout(long seconds);
    long ConnectionTimeout() const;
    void setConnectionTimeout(long seconds);
    static void setDefaultTimeouts(long commandSeconds, long connectionSeconds);

    Dialect dialect() const;
    // Identity assigned by the last insert of a batch update or statement on this connection.
    vb::Variant lastIdentity() const;
    // The connection string with its password masked.
    QString ConnectionString() const;
    // The database the connection is on ("Master" for a catalogue).
    QString DefaultDatabase() const;
    // Name of the underlying QSqlDatabase while open, for code that needs Qt SQL directly.
    QString qtConnectionName() const;

    // A SERVER value that names a folder of embedded databases ("/", "./" or "~/" at its start).
    static bool isFolderServer(const QString& server);
    // That folder as an absolute path ("~/" is the home folder).
    static QString serverFolder(const QString& server);

    // Drops the cached column metadata of all databases (after a schema change).
    static void clearCatalogueCache();

private:
    friend class Recordset;
    friend struct detail::RecordsetData;
    explicit Connection(std::shared_ptr<detail::ConnectionData> d) : d_(std::move(d)) {}
    detail::ConnectionData& data();
    const detail::ConnectionData* dataOrNull() const { return d_.get(); }
    std::shared_ptr<detail::ConnectionData> d_;
};

}  // namespace ado

#include "platform/ado/Recordset.h"
