// The embedded back end: a folder of SQLite files, and the "Master" catalogue of a folder.

#include "platform/ado/Backends.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <climits>

namespace ado::detail {

const QString kSqliteSource = QStringLiteral("SQLite");

// Turns a SERVER value into an absolute path. mid(1) drops only the tilde and keeps the slash, so
// "~/data" becomes the home folder followed by "/data". "./data" is resolved against the working
// folder. cleanPath folds "." and ".." away, so different spellings of a folder give the same
// catalogue cache key.
QString expandFolder(const QString& server)
{
    QString f = server.trimmed();
    if (f.startsWith(QLatin1String("~/")))
        f = QDir::homePath() + f.mid(1);
    return QDir::cleanPath(QDir(f).absolutePath());
}

namespace {

bool isSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The explicit length 16 keeps the closing zero byte, which is part of the file header. An
    // empty or shorter file reads fewer bytes and so does not count.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The file of database `name` in the folder. The server matches database names without
// regard to case, so "SEGURIDAD" is the file seguridad.db; the name as written wins when
// both exist. "" with *ambiguous when several files differ only in case.
QString databaseFile(const QString& folder, const QString& name, bool* ambiguous)
{
    *ambiguous = false;
    const QString exact = folder + QLatin1Char('/') + name + QStringLiteral(".db");
    if (QFileInfo(exact).isFile())
        return exact;
    QString found;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        if (f.fileName().compare(name + QStringLiteral(".db"), Qt::CaseInsensitive) != 0)
            continue;
        // With "Data.db" and "DATA.db" in the folder, asking for "data" stops here at the second
        // match rather than picking one by sort order.
        if (!found.isEmpty()) {
            *ambiguous = true;
            return {};
        }
        found = f.absoluteFilePath();
    }
    return found;
}

// Busy timeout of SQLite in milliseconds for a command timeout in seconds (0: no limit).
int busyMilliseconds(long seconds)
{
    // INT_MAX / 1000 is 2147483, the largest number of seconds whose milliseconds still fit an
    // int. 30 gives 30000, while 2147484 would overflow and becomes INT_MAX instead.
    return seconds <= 0 || seconds > INT_MAX / 1000 ? INT_MAX : int(seconds * 1000);
}

}  // namespace

// Builds the catalogue as a private in-memory table that lasts as long as the connection, filled
// once from names, so files added later do not show up. The open flag is set last, after the rows
// are in. The cache key is left to the caller, which knows the folder.
void openCatalogue(ConnectionData& d, const QStringList& names)
{
    d.qtName = nextQtName(QStringLiteral("catalogue"));
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.qtName);
    d.db.setDatabaseName(QStringLiteral(":memory:"));
    if (!d.db.open())
        d.raiseSqlError(d.db.lastError(), QString());
    registerUnicodeCase(d.db, 0);
    QSqlQuery q(d.db);
    // NOCASE lets a query on name find a database without regard to ASCII case, in line with how
    // databaseFile() looks files up.
    if (!q.exec(QStringLiteral("CREATE TABLE sysDataBases (name varchar(128) COLLATE NOCASE, dbid int)")))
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

// Lists the databases of a folder in name order for both back ends. With an extension, "*.db"
// selects the files and the suffix is cut off. Without one, the whole file name is the database
// name and nothing in it tells a database apart, so the header is read.
QStringList databaseFiles(const QString& folder, bool withExtension)
{
    QStringList names;
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(withExtension ? QStringList{QStringLiteral("*.db")}
                                                                : QStringList{},
                                                  QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString name = withExtension ? f.completeBaseName() : f.fileName();
        // Opening refuses names that are not plain identifiers, so the catalogue leaves them out.
        // "master" is left out because that name means the catalogue itself.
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

void openSqliteFolder(ConnectionData& d, const QString& server, const QString& databaseValue)
{
    d.odbc = false;
    d.dialect = Dialect::Sqlite;
    const QString folder = expandFolder(server);
    const QString name = databaseValue.trimmed();
    if (!QFileInfo(folder).isDir())
        raise(ErrorText::NoDatabaseFolder, kSqliteSource, folder);
    // This test comes before the file lookup, so "Master" in any case reaches the catalogue even
    // where the folder holds a master.db.
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0) {
        openCatalogue(d, databaseFiles(folder, true));
        d.cacheKey = QStringLiteral("catalogue:") + folder;
        return;
    }
    // The name is checked before it becomes part of a path, and the path is looked up before
    // opening, because SQLite would create a missing file.
    if (!isPlainIdentifier(name))
        raise(ErrorText::InvalidDatabaseName, kSqliteSource, name);
    bool ambiguous = false;
    const QString path = databaseFile(folder, name, &ambiguous);
    if (ambiguous)
        raise(ErrorText::AmbiguousDatabase, kSqliteSource, folder, name);
    if (path.isEmpty())
        raise(ErrorText::CannotOpenDatabase, kSqliteSource, name);
    d.qtName = nextQtName(QStringLiteral("sqlite"));
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.qtName);
    d.db.setDatabaseName(path);
    // A statement blocked by another session's lock waits as long as a command may.
    const int busyMs = busyMilliseconds(d.commandTimeout);
    // Qt reads connect options only while opening, so they have to be set before open().
    d.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
    if (!d.db.open())
        d.raiseSqlError(d.db.lastError(), QString());
    registerUnicodeCase(d.db, busyMs);
    // The name comes from the file found, so its spelling can differ from the one in the
    // connection string.
    d.database = QFileInfo(path).completeBaseName();
    // The canonical path resolves symbolic links, so every route to a file shares one key.
    // openOdbc() builds its key in the same form.
    d.cacheKey = QStringLiteral("sqlite:") + QFileInfo(path).canonicalFilePath();
    d.open = true;
}

}  // namespace ado::detail
