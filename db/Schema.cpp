/*
 * Reads embedded SQL scripts and builds or completes a SQLite database from one of them. The text
 * comes from the Qt resource, is cut up by scriptStatements, filtered by inDatabase and run in
 * script order, one QSqlQuery per statement. applySqliteSchema opens and ends its own transaction,
 * while createMissingSqliteTables leaves that to its caller. Failures come back as false with a
 * message, which failWith drops when the caller gave no error pointer.
 */
#include "db/Schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// The resource lives in a static library: without this reference the
// linker may drop it.
static void initSchemaResource()
{
    // The static initialiser runs the registration once, on the first call. The function stands
    // outside namespace db because Q_INIT_RESOURCE cannot be used inside a namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(db);
        return true;
    }();
    (void)done;
}

namespace db {

namespace {

const QString kSecurity = QStringLiteral("security");

QString readResource(const QString& path)
{
    initSchemaResource();
    QFile f(path);
    // A resource that does not open reads as an empty script, which scriptForOpen reports as an
    // error and tableNames turns into an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool inDatabase(const ScriptStatement& st, Database which)
{
    switch (which) {
    case Database::Main: return true;
    // A statement ahead of the first marker has an empty section, so only Main gets it.
    case Database::Security: return st.section == kSecurity;
    case Database::Accounting: return false;
    }
    return false;
}

// The name after CREATE TABLE, bare or bracketed, returned without brackets. Other statements give
// an empty string, which is how the callers tell them from tables.
QString tableOf(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\\[?(\\w+)\\]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The table a CREATE INDEX statement is on.
QString indexedTableOf(const QString& sql)
{
    // The dot also matches line breaks, so an ON that stands on a later line than the index name
    // is still found.
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+.*?\\s+ON\\s+\\[?(\\w+)\\]?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool failWith(QString* error, const QString& msg)
{
    if (error)
        *error = msg;
    return false;
}

QString statementFailed(const ScriptStatement& st, const QSqlQuery& q)
{
    // Only the statement's first line is quoted, with its spaces collapsed. Both values go in
    // through one arg call, so a %2 inside the SQL text is not replaced.
    return QStringLiteral("No se pudo crear el esquema (%1): %2")
        .arg(st.sql.section(u'\n', 0, 0).simplified(), q.lastError().text());
}

}  // namespace

QString sqliteScript()
{
    return readResource(QStringLiteral(":/db/schema-sqlite.sql"));
}

QString sqlServerScript()
{
    return readResource(QStringLiteral(":/db/schema-sqlserver.sql"));
}

namespace {

// The SQLite script, when the database is open to take it; else "" and *why.
QString scriptForOpen(const QSqlDatabase& db, QString* why)
{
    if (!db.isOpen()) {
        *why = QStringLiteral("La base de datos no está abierta.");
        return QString();
    }
    const QString script = sqliteScript();
    if (script.isEmpty())
        *why = QStringLiteral("No se encuentra el esquema de la base de datos.");
    return script;
}

}  // namespace

QList<ScriptStatement> scriptStatements(const QString& script)
{
    // Matched against the text after the two dashes, and the captured word is lowercased later, so
    // "-- @tables Security" selects the section "security".
    static const QRegularExpression marker(QStringLiteral("^\\s*@tables\\s+(\\w+)"));
    QList<ScriptStatement> out;
    QString section;
    QString cur;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto flush = [&] {
        const QString sql = cur.trimmed();
        // Blank pieces, as between two semicolons, give no statement.
        if (!sql.isEmpty())
            out.append({section, sql});
        cur.clear();
    };
    // Copies a quoted run (closing char doubled inside means itself) as it stands.
    auto quoted = [&](QChar close) {
        // Entered with i on the opening character. In 'a''b' the second quote is followed by
        // another, so both are copied and the run goes on to the last one. A run that never closes
        // takes the rest of the script.
        cur += script[i++];
        while (i < n) {
            const QChar c = script[i++];
            cur += c;
            if (c == close) {
                if (i < n && script[i] == close) {
                    cur += script[i++];
                    continue;
                }
                return;
            }
        }
    };

    while (i < n) {
        const QChar c = script[i];
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype end = script.indexOf(u'\n', i);
            if (end < 0)
                end = n;
            const auto m = marker.match(script.mid(i + 2, end - i - 2));
            // A marker only counts between statements.
            if (m.hasMatch() && cur.trimmed().isEmpty())
                section = m.captured(1).toLower();
            // The comment becomes a space, so the words around it stay apart. i stops on the line
            // break, which the next pass copies as ordinary text.
            cur += u' ';
            i = end;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment swallows the rest of the script.
            i = end < 0 ? n : end + 2;
            cur += u' ';
        } else if (c == u'\'') {
            quoted(u'\'');
        } else if (c == u'"') {
            quoted(u'"');
        } else if (c == u'[') {
            quoted(u']');
        } else if (c == u';') {
            ++i;
            flush();
        } else {
            cur += c;
            ++i;
        }
    }
    // The last statement may lack its closing semicolon.
    flush();
    return out;
}

QStringList tableNames()
{
    return tableNames(Database::Main);
}

QStringList tableNames(Database which)
{
    QStringList names;
    for (const ScriptStatement& st : scriptStatements(sqliteScript())) {
        if (!inDatabase(st, which))
            continue;
        const QString t = tableOf(st.sql);
        if (!t.isEmpty())
            names.append(t);
    }
    return names;
}

bool applySqliteSchema(QSqlDatabase& db, QString* error)
{
    return applySqliteSchema(db, Database::Main, error);
}

bool applySqliteSchema(QSqlDatabase& db, Database which, QString* error)
{
    QString why;
    const QString script = scriptForOpen(db, &why);
    if (script.isEmpty())
        return failWith(error, why);

    if (!db.transaction())
        return failWith(error, QStringLiteral("No se pudo iniciar la transacción: ") + db.lastError().text());

    for (const ScriptStatement& st : scriptStatements(script)) {
        if (!inDatabase(st, which))
            continue;
        QSqlQuery q(db);
        if (!q.exec(st.sql)) {
            // The message is built while the query still holds its error; finish then releases the
            // statement ahead of the rollback.
            why = statementFailed(st, q);
            q.finish();
            db.rollback();
            return failWith(error, why);
        }
    }
    if (!db.commit()) {
        // Read before the rollback, which can replace the connection's last error.
        why = db.lastError().text();
        db.rollback();
        return failWith(error, QStringLiteral("No se pudo confirmar el esquema: ") + why);
    }
    if (error)
        error->clear();
    return true;
}

bool createMissingSqliteTables(QSqlDatabase& db, Database which, QStringList* added, QString* error)
{
    QString why;
    const QString script = scriptForOpen(db, &why);
    if (script.isEmpty())
        return failWith(error, why);
    QStringList existing;
    {
        // The inner block destroys this query before any table is created.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            return failWith(error, QStringLiteral("No se pudieron leer las tablas: ") + q.lastError().text());
        while (q.next())
            existing << q.value(0).toString().toLower();
    }
    QStringList created;
    for (const ScriptStatement& st : scriptStatements(script)) {
        if (!inDatabase(st, which))
            continue;
        // If table A exists and B does not, B is created and then its indexes, while an index on A
        // is skipped even when A lacks it. This relies on an index standing after its table in the
        // script. A statement that is neither kind is skipped too.
        const QString table = tableOf(st.sql);
        // An index goes with its table: made only when the table is made now.
        const bool run = table.isEmpty() ? created.contains(indexedTableOf(st.sql), Qt::CaseInsensitive)
                                         : !existing.contains(table.toLower());
        if (!run)
            continue;
        QSqlQuery q(db);
        // No rollback here: what was made before the failure stays until the caller undoes it, and
        // *added is left untouched.
        if (!q.exec(st.sql))
            return failWith(error, statementFailed(st, q));
        if (!table.isEmpty())
            created << table;
    }
    if (added)
        *added = created;
    if (error)
        error->clear();
    return true;
}

}  // namespace db
