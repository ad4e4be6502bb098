#include "platform/ado/Dialect.h"

#include "platform/ado/Internal.h"
#include "platform/ado/SqlTokens.h"
#include "platform/ado/SqliteExpressions.h"

#include <QRegularExpression>
#include <vector>

namespace ado {

namespace {

using sql::isPunct;
using sql::isWord;
using sql::significant;
using sql::Token;
using sql::tokenize;

// The name a"b becomes "a""b".
QString doubleQuoted(const QString& name)
{
    QString v = name;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// The table hints of T-SQL ("WITH (UPDLOCK, HOLDLOCK)" after a table): locks the server
// takes, which SQLite, locking the whole database, has no use for.
bool isTableHint(const Token& t)
{
    static const char* hints[] = {
        "NOLOCK",         "UPDLOCK",      "HOLDLOCK", "ROWLOCK",       "PAGLOCK",           "TABLOCK",
        "TABLOCKX",       "XLOCK",        "READPAST", "READCOMMITTED", "READCOMMITTEDLOCK", "READUNCOMMITTED",
        "REPEATABLEREAD", "SERIALIZABLE", "NOWAIT"};
    for (const char* h : hints)
        if (isWord(t, h))
            return true;
    return false;
}

// The index of the ")" that closes the table hints starting at toks[at] ("WITH"), else 0.
// `next` gives the next significant token from an index.
template <class Next>
size_t tableHintsEnd(const std::vector<Token>& toks, size_t at, Next next)
{
    // 0 can mean "no hints" because a closing parenthesis never stands at index 0 when WITH comes
    // before it. "WITH x AS (...)" fails at x, and one word outside the hint list makes the whole
    // group fail, so it is copied as written.
    if (at >= toks.size() || !isWord(toks[at], "WITH"))
        return 0;
    size_t j = next(at + 1);
    if (j >= toks.size() || !isPunct(toks[j], '('))
        return 0;
    bool hint = false;  // a hint is wanted before each "," and the ")"
    for (j = next(j + 1); j < toks.size(); j = next(j + 1)) {
        if (!hint && isTableHint(toks[j]))
            hint = true;
        else if (hint && isPunct(toks[j], ','))
            hint = false;
        else if (hint && isPunct(toks[j], ')'))
            return j;
        else
            return 0;
    }
    return 0;
}

QString toSqlite(const QString& tsql)
{
    // Expressions first, then the words of the statement.
    const QString s = detail::sqliteExpressions(tsql);
    const std::vector<Token> toks = tokenize(s);
    QString out;
    out.reserve(s.size() + 16);
    // Pending LIMIT per parenthesis depth.
    std::vector<QString> limits(1);
    auto nextSig = [&](size_t from) {
        size_t j = from;
        while (j < toks.size() && (toks[j].kind == Token::Space || toks[j].kind == Token::Comment))
            ++j;
        return j;
    };
    bool afterSelect = false;  // SELECT [DISTINCT|ALL] seen, TOP may follow
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        const QString raw = s.mid(t.start, t.length);
        if (t.kind == Token::Space || t.kind == Token::Comment) {
            out += raw;
            continue;
        }
        if (const size_t close = tableHintsEnd(toks, i, nextSig)) {
            // Blanks (never a line end, which may close a comment) before the hints go with
            // them; what follows keeps its own.
            while (!out.isEmpty() && (out.back() == QLatin1Char(' ') || out.back() == QLatin1Char('\t')))
                out.chop(1);
            i = close;
            if (i + 1 < toks.size() && toks[i + 1].kind != Token::Space && toks[i + 1].kind != Token::Punct)
                out += QLatin1Char(' ');
            continue;
        }
        if (isWord(t, "SELECT")) {
            out += raw;
            afterSelect = true;
            continue;
        }
        if (afterSelect && (isWord(t, "DISTINCT") || isWord(t, "ALL"))) {
            out += raw;
            continue;
        }
        if (afterSelect && isWord(t, "TOP")) {
            afterSelect = false;
            size_t j = nextSig(i + 1);
            QString count;
            size_t last = j;
            if (j < toks.size() && toks[j].kind == Token::Number) {
                count = toks[j].text;
                last = j;
            } else if (j < toks.size() && isPunct(toks[j], '(')) {
                size_t k = nextSig(j + 1);
                size_t close = nextSig(k + 1);
                if (k < toks.size() && toks[k].kind == Token::Number && close < toks.size() &&
                    isPunct(toks[close], ')')) {
                    count = toks[k].text;
                    last = close;
                }
            }
            if (!count.isEmpty()) {
                const size_t after = nextSig(last + 1);
                if (!(after < toks.size() && isWord(toks[after], "PERCENT"))) {
                    limits.back() = count;
                    i = last;
                    // keep one blank where TOP n stood
                    if (i + 1 < toks.size() && toks[i + 1].kind == Token::Space)
                        ++i;
                    if (!out.isEmpty() && !out.back().isSpace())
                        out += QLatin1Char(' ');
                    continue;
                }
            }
            out += raw;
            continue;
        }
        afterSelect = false;
        if (isPunct(t, '(')) {
            limits.emplace_back();
            out += raw;
            continue;
        }
        if (isPunct(t, ')')) {
            if (limits.size() > 1) {
                if (!limits.back().isEmpty())
                    out += QLatin1String(" LIMIT ") + limits.back();
                limits.pop_back();
            }
            out += raw;
            continue;
        }
        // SQLite reads [name] as a name, never as a text; only a name holding "]" needs the
        // double-quoted form (where a misspelt name would read as a text constant).
        if (t.kind == Token::QuotedName && raw.startsWith(QLatin1Char('[')) &&
            t.text.contains(QLatin1Char(']'))) {
            out += doubleQuoted(t.text);
            continue;
        }
        if (t.kind == Token::Variable &&
            t.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("last_insert_rowid()");
            continue;
        }
        if (t.kind == Token::Word) {
            const size_t j = nextSig(i + 1);
            const bool call = j < toks.size() && isPunct(toks[j], '(');
            if (call && isWord(t, "GETDATE")) {
                const size_t k = nextSig(j + 1);
                if (k < toks.size() && isPunct(toks[k], ')')) {
                    out += QLatin1String("datetime('now','localtime')");
                    i = k;
                    continue;
                }
            }
            if (call && isWord(t, "ISNULL")) {
                out += QLatin1String("ifnull");
                continue;
            }
            if (call && isWord(t, "LEN")) {
                out += QLatin1String("length");
                continue;
            }
        }
        out += raw;
    }
    if (!limits.front().isEmpty()) {
        // before a closing ";" and trailing blanks
        int end = out.size();
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == QLatin1Char(';')))
            --end;
        out.insert(end, QLatin1String(" LIMIT ") + limits.front());
    }
    return out;
}

bool isClauseWord(const Token& t)
{
    static const char* words[] = {"WHERE",     "ORDER", "GROUP", "HAVING", "UNION", "EXCEPT",
                                  "INTERSECT", "JOIN",  "INNER", "LEFT",   "RIGHT", "FULL",
                                  "CROSS",     "OUTER", "ON",    "LIMIT",  "WITH",  "FOR",
                                  "OPTION",    "INTO",  "FROM",  "AS"};
    for (const char* w : words)
        if (isWord(t, w))
            return true;
    return false;
}

// A quoted name counts even when it spells a clause word, so [Order] can be a table or a column.
bool isName(const Token& t)
{
    return (t.kind == Token::Word && !isClauseWord(t)) || t.kind == Token::QuotedName;
}

}  // namespace

QString toDialect(const QString& tsql, Dialect dialect)
{
    if (dialect == Dialect::SqlServer)
        return tsql;
    return toSqlite(tsql);
}

bool isPlainIdentifier(const QString& name)
{
    // Anchored at the very end: "$" alone would also match before a final line break.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return re.match(name).hasMatch();
}

// The name a]b becomes [a]]b], the one bracketed form that toSqlite rewrites with double quotes.
QString quoteIdentifier(const QString& name)
{
    QString v = name;
    v.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + v + QLatin1Char(']');
}

namespace detail {

// Opening parentheses are passed over, so "(SELECT a FROM t) UNION ..." starts with SELECT. A text
// without tokens gives false.
bool startsWithKeyword(const QString& sql, const char* keyword)
{
    const auto toks = significant(tokenize(sql));
    size_t i = 0;
    while (i < toks.size() && isPunct(toks[i], '('))
        ++i;
    return i < toks.size() && isWord(toks[i], keyword);
}

SelectShape parseSelect(const QString& tsql)
{
    SelectShape shape;
    const auto toks = significant(tokenize(tsql));
    size_t i = 0;
    if (i >= toks.size() || !isWord(toks[i], "SELECT"))
        return shape;
    ++i;
    if (i < toks.size() && (isWord(toks[i], "DISTINCT") || isWord(toks[i], "ALL")))
        ++i;
    if (i < toks.size() && isWord(toks[i], "TOP")) {
        ++i;
        if (i < toks.size() && isPunct(toks[i], '(')) {
            while (i < toks.size() && !isPunct(toks[i], ')'))
                ++i;
            ++i;
        } else {
            ++i;
        }
        if (i < toks.size() && isWord(toks[i], "PERCENT"))
            ++i;
    }
    // select list, split at commas of depth 0, up to FROM
    std::vector<std::vector<Token>> items(1);
    int depth = 0;
    for (; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (depth == 0 && isWord(t, "FROM"))
            break;
        if (isPunct(t, '('))
            ++depth;
        else if (isPunct(t, ')'))
            --depth;
        if (depth == 0 && isPunct(t, ',')) {
            items.emplace_back();
            continue;
        }
        items.back().push_back(t);
    }
    if (i >= toks.size())
        return shape;  // no FROM
    ++i;
    // table: name(.name)*
    if (i >= toks.size() || !isName(toks[i]))
        return shape;
    QString table = toks[i].text;
    ++i;
    while (i + 1 < toks.size() && isPunct(toks[i], '.') && isName(toks[i + 1])) {
        table = toks[i + 1].text;
        i += 2;
    }
    QString alias;
    if (i < toks.size() && isWord(toks[i], "AS"))
        ++i;
    if (i < toks.size() && isName(toks[i])) {
        alias = toks[i].text;
        ++i;
    }
    if (const size_t close = tableHintsEnd(toks, i, [](size_t j) { return j; }))
        i = close + 1;
    // anything at depth 0 that brings in another table makes it a multi-table select
    // (a comma after WHERE, ORDER BY, GROUP BY or HAVING separates expressions, not tables)
    depth = 0;
    bool inClause = false;
    for (size_t j = i; j < toks.size(); ++j) {
        const Token& t = toks[j];
        if (isPunct(t, '('))
            ++depth;
        else if (isPunct(t, ')'))
            --depth;
        else if (depth == 0 &&
                 (isWord(t, "WHERE") || isWord(t, "ORDER") || isWord(t, "GROUP") || isWord(t, "HAVING")))
            inClause = true;
        else if (depth == 0 &&
                 ((isPunct(t, ',') && !inClause) || isWord(t, "JOIN") || isWord(t, "UNION") ||
                  isWord(t, "EXCEPT") || isWord(t, "INTERSECT") || isWord(t, "CROSS") || isWord(t, "APPLY")))
            return shape;
    }
    if (i < toks.size() && !(isWord(toks[i], "WHERE") || isWord(toks[i], "ORDER") ||
                             isWord(toks[i], "GROUP") || isWord(toks[i], "HAVING") ||
                             isWord(toks[i], "FOR") || isWord(toks[i], "OPTION") || isPunct(toks[i], ';')))
        return shape;

    auto qualifierOk = [&](const Token& q) {
        return q.text.compare(table, Qt::CaseInsensitive) == 0 ||
               (!alias.isEmpty() && q.text.compare(alias, Qt::CaseInsensitive) == 0);
    };
    for (const auto& it : items) {
        SelectShape::Item item;
        size_t n = it.size();
        // the alias after the expression ([AS] name), or first (name = expression)
        QString itemAlias;
        const Token* x = it.data();
        if (n >= 3 && (isName(it[0]) || it[0].kind == Token::String) && isPunct(it[1], '=')) {
            itemAlias = it[0].kind == Token::String ? QString() : it[0].text;
            x += 2;
            n -= 2;
        } else if (n >= 3 && isWord(it[n - 2], "AS") && isName(it[n - 1])) {
            itemAlias = it[n - 1].text;
            n -= 2;
        } else if (n >= 2 && isName(it[n - 1]) && !isPunct(it[n - 2], '.')) {
            itemAlias = it[n - 1].text;
            n -= 1;
        }
        if (n == 1 && isPunct(x[0], '*')) {
            item.star = true;
        } else if (n == 3 && isName(x[0]) && isPunct(x[1], '.') && isPunct(x[2], '*') && qualifierOk(x[0])) {
            item.star = true;
        } else if (n == 1 && isName(x[0])) {
            item.column = x[0].text;
        } else if (n == 3 && isName(x[0]) && isPunct(x[1], '.') && isName(x[2]) && qualifierOk(x[0])) {
            item.column = x[2].text;
        } else if (n == 0) {
            return shape;
        }
        item.alias = itemAlias;
        shape.items.push_back(item);
    }
    shape.table = table;
    shape.valid = true;
    return shape;
}

}  // namespace detail
}  // namespace ado
