#pragma once

#include <QString>

namespace ado {

enum class Dialect {
    SqlServer,
    Sqlite,
};

// The one place where the system's T-SQL is turned into the back end's SQL.
// For SQLite: "TOP n" -> "LIMIT n" at the end of its select, "@@Identity" -> last_insert_rowid(),
// GETDATE() -> datetime('now','localtime'), ISNULL( -> ifnull(, LEN( -> length(,
// [quoted] identifiers -> "quoted"; a select-list "alias = expr" -> "expr AS alias", "+" between
// texts -> "||", RIGHT(x, n) -> substr(x, -(n)); table hints ("WITH (UPDLOCK, HOLDLOCK)") are
// dropped. Text inside string literals is never touched.
// For SQL Server the text passes unchanged.
QString toDialect(const QString& tsql, Dialect dialect);

// A plain identifier: letters, digits and "_", not beginning with a digit.
bool isPlainIdentifier(const QString& name);

// A name quoted as an identifier in the system's T-SQL: "[" + name + "]", a "]" inside doubled.
QString quoteIdentifier(const QString& name);

}  // namespace ado
