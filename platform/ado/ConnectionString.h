#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace ado {

// ODBC-style connection strings: "KEY=value;KEY={value with ; or }} inside}".
namespace ConnectionString {

// A value as it must be written after "KEY=": brace-quoted ("}" doubled) when it holds
// ";", "{", "}", "=" or surrounding blanks, so a typed value can never add attributes.
QString quote(const QString& value);

// What keeps the drivers from receiving a value intact, "" when nothing does. No driver
// reads "}}" inside braces back as "}" (FreeTDS, the SQLite driver), so "}" can never be
// carried; a value written without braces cannot hold ";", "=" or "{" either. The first
// such character, quoted ("\"}\"").
QString refusedCharacter(const QString& value, bool braced);

// Key/value pairs in order; keys as written (trimmed), values unquoted.
QList<QPair<QString, QString>> parseList(const QString& str);

// Keys upper-cased; a later duplicate key wins.
QMap<QString, QString> parse(const QString& str);

// Joins pairs back into a string, quoting the values.
QString build(const QList<QPair<QString, QString>>& pairs);

// The string with the values of PWD and PASSWORD replaced by "****". Works on malformed
// strings as well, so it is safe on any text that may echo a connection string.
QString masked(const QString& str);

// Text (an error message, a log line) with every echo of the connection string's password
// removed: masked() plus maskedValue() of the password, braced or not.
QString scrub(const QString& text, const QString& connectionString);

// The text with every echo of a setting's value replaced by "****": an occurrence counts
// when it stands apart, not inside a longer word (a password "e" leaves "open" alone).
QString maskedValue(const QString& text, const QString& value);

}  // namespace ConnectionString
}  // namespace ado
