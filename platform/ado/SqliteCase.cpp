// Case rules of SQL Server's usual collation on the SQLite connections, registered through
// the Qt driver's handle.

#include "platform/ado/Backends.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

namespace ado::detail {

namespace {

// Marks a database file whose NOCASE indexes were built under the rule below ("SEG1").
constexpr qint64 kUnicodeCaseMark = 0x53454731;

// Registered for UTF-8, the encoding of the files, so that it takes the place of SQLite's
// own NOCASE (which it keeps for ASCII: letters fold to lower case, then bytes compare).
int compareWithoutCase(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int n = qMin(bytesA, bytesB);
    for (int i = 0; i < n; ++i) {
        if (x[i] >= 0x80 || y[i] >= 0x80) {
            const QString sx = QString::fromUtf8(reinterpret_cast<const char*>(x + i), bytesA - i);
            const QString sy = QString::fromUtf8(reinterpret_cast<const char*>(y + i), bytesB - i);
            return sx.compare(sy, Qt::CaseInsensitive);
        }
        const int cx = x[i] >= 'A' && x[i] <= 'Z' ? x[i] + 32 : x[i];
        const int cy = y[i] >= 'A' && y[i] <= 'Z' ? y[i] + 32 : y[i];
        if (cx != cy)
            return cx - cy;
    }
    return bytesA - bytesB;
}

void changeCase(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QString in = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray out = (sqlite3_user_data(context) ? in.toUpper() : in.toLower()).toUtf8();
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// An index of a NOCASE column made under SQLite's own ASCII-only rule may hold non-ASCII
// names in another order; it is rebuilt once, when the file is first opened here.
void rebuildCaseIndexesOnce(QSqlDatabase& db, sqlite3* h, int busyMs)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next() ||
        q.value(0).toLongLong() == kUnicodeCaseMark)
        return;
    q.finish();
    // Never waits: read-only or busy, the next opening tries again.
    sqlite3_busy_timeout(h, 0);
    const bool begun = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_busy_timeout(h, busyMs);
    if (!begun)
        return;
    const bool done = q.exec(QStringLiteral("REINDEX NOCASE")) &&
                      q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kUnicodeCaseMark)) &&
                      q.exec(QStringLiteral("COMMIT"));
    if (!done)
        q.exec(QStringLiteral("ROLLBACK"));
}

}  // namespace

void registerUnicodeCase(QSqlDatabase& db, int busyMs)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    if (!h)
        return;
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, compareWithoutCase, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "upper", 1, flags, reinterpret_cast<void*>(1), changeCase, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, changeCase, nullptr, nullptr, nullptr);
    rebuildCaseIndexesOnce(db, h, busyMs);
}

}  // namespace ado::detail
