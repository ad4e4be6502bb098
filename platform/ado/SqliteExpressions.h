#pragma once

#include <QString>

namespace ado::detail {

// The T-SQL expressions that SQLite reads otherwise, rewritten in place:
//  * a select-list item "alias = expr" becomes "expr AS alias";
//  * a "+" chain with a text literal among its operands (or a bracketed chain of that kind)
//    joins with "||"; an operand that is more than one factor is put in parentheses, since
//    "||" binds tighter than "*" on SQLite;
//  * RIGHT(x, n) becomes substr(x, -(n)); RIGHT JOIN is a join.
// Literals, comments and everything else are left as written.
QString sqliteExpressions(const QString& tsql);

}  // namespace ado::detail
