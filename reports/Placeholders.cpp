/*
 * Turns a query with named placeholders into one with "?" marks and a matching list of values. The
 * statement is cut into tokens and copied token by token; a bracketed name is replaced directly,
 * while a string literal goes through splitLiteral and bindLiteral, which may rebuild it as a
 * join. Each "?" is written together with its value, left to right, and that keeps the two in
 * step.
 */
#include "reports/Placeholders.h"

#include "platform/ado/SqlTokens.h"

#include <QHash>

namespace reports {

namespace {

using ado::sql::Token;

// A value piece becomes a parameter; a literal piece goes back between quotes, so its doubled
// quotes must stay doubled.
struct Piece {
    bool isValue = false;
    QString text;  // a literal's content as written (quotes doubled), or the value
};

// The pieces of a literal's content around the registered placeholders it holds.
QList<Piece> splitLiteral(const QString& content, const QHash<QString, QString>& values)
{
    // "from" marks where the uncopied text begins and "at" where the next search starts. No pieces
    // at all means that no registered placeholder was found.
    QList<Piece> pieces;
    int from = 0, at = 0;
    while (true) {
        const int open = content.indexOf(QLatin1Char('['), at);
        if (open < 0)
            break;
        const int close = content.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        QString name = content.mid(open + 1, close - open - 1);
        // Inside a literal a quote is written twice, so the name is undoubled before the lookup.
        name.replace(QLatin1String("''"), QLatin1String("'"));
        const auto it = values.constFind(name);
        if (it == values.cend()) {
            // Only the search moves on, by one character, so an inner bracket still gets its
            // chance: with x registered, "[a[x]]" gives "[a", the value and "]".
            at = open + 1;
            continue;
        }
        pieces.append({false, content.mid(from, open - from)});
        pieces.append({true, *it});
        from = at = close + 1;
    }
    if (!pieces.isEmpty())
        pieces.append({false, content.mid(from)});
    return pieces;
}

void bindLiteral(const QString& raw, bool national, const QHash<QString, QString>& values,
                 BoundStatement& out)
{
    const QString prefix = national ? QStringLiteral("N") : QString();
    const QList<Piece> pieces = splitLiteral(raw.mid(1, raw.size() - 2), values);
    if (pieces.isEmpty()) {
        out.text += prefix + raw;
        return;
    }
    QStringList parts;
    int bound = 0;
    bool anyText = false;
    for (const Piece& p : pieces) {
        if (p.isValue) {
            parts << QStringLiteral("?");
            out.values << vb::Variant(p.text);
            ++bound;
        } else if (!p.text.isEmpty()) {
            parts << prefix + u'\'' + p.text + u'\'';
            anyText = true;
        }
    }
    // A lone placeholder needs no join; empty literal pieces around it were dropped above.
    if (bound == 1 && !anyText) {
        out.text += QLatin1Char('?');
        return;
    }
    // Two values side by side stay a text join on every back end.
    if (!anyText)
        parts.prepend(prefix + QStringLiteral("''"));
    // For example, '%[x]%' becomes ('%' + ? + '%'), and '[x][y]' becomes ('' + ? + ?). The
    // parentheses keep the join a single operand in the expression around it.
    out.text += u'(' + parts.join(QStringLiteral(" + ")) + u')';
}

}  // namespace

BoundStatement BindPlaceholders(const QString& sql, const QList<QPair<QString, QString>>& registered)
{
    QHash<QString, QString> values;
    for (const auto& [name, value] : registered)
        if (!values.contains(name))
            values.insert(name, value);
    BoundStatement out;
    if (values.isEmpty()) {
        out.text = sql;
        return out;
    }
    const std::vector<Token> toks = ado::sql::tokenize(sql);
    out.text.reserve(sql.size());
    // Only token text is copied to the output, so whatever the statement must keep has to arrive
    // as a token.
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        const QString raw = sql.mid(t.start, t.length);
        if (t.kind == Token::QuotedName && raw.size() >= 2 && raw.startsWith(QLatin1Char('[')) &&
            raw.endsWith(QLatin1Char(']'))) {
            const auto it = values.constFind(raw.mid(1, raw.size() - 2));
            if (it != values.cend()) {
                out.text += QLatin1Char('?');
                out.values << vb::Variant(*it);
                continue;
            }
        }
        // N'...': the prefix goes with the literal, to each of its pieces.
        const bool national = t.kind == Token::Word &&
                              t.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
                              i + 1 < toks.size() && toks[i + 1].kind == Token::String &&
                              toks[i + 1].start == t.start + t.length;
        // The prefix is held back here and written by bindLiteral when the next token, the
        // literal, is reached.
        if (national)
            continue;
        if (t.kind == Token::String && raw.size() >= 2 && raw.endsWith(QLatin1Char('\''))) {
            const bool prefixed = i > 0 && toks[i - 1].kind == Token::Word &&
                                  toks[i - 1].text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
                                  toks[i - 1].start + toks[i - 1].length == t.start;
            bindLiteral(raw, prefixed, values, out);
            continue;
        }
        out.text += raw;
    }
    return out;
}

}  // namespace reports
