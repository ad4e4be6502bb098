/*
 * Reads, writes and masks ODBC-style connection strings with free functions that keep no state
 * between calls. parseList() is the one reader, and parse() and scrub() build on it; build()
 * writes values through quote() in the form parseList() undoes. masked() uses a pattern instead of
 * the reader, because its input may be an error message that merely contains part of a connection
 * string. scrub() adds a search for the password itself, for echoes that have no key in front.
 */
#include "platform/ado/ConnectionString.h"

#include <QRegularExpression>

namespace ado::ConnectionString {

// Blanks at either end need braces because parseList() trims a plain value but not a braced one.
// The inner "}" must be doubled before the outer pair is added, or the closing brace would be
// doubled too: a}b;c becomes {a}}b;c}.
QString quote(const QString& value)
{
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                       value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString refusedCharacter(const QString& value, bool braced)
{
    for (const QChar c : value) {
        if (c == QLatin1Char('}') ||
            (!braced && (c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char('{'))))
            return QLatin1Char('"') + c + QLatin1Char('"');
    }
    return {};
}

QList<QPair<QString, QString>> parseList(const QString& str)
{
    QList<QPair<QString, QString>> out;
    const int n = str.size();
    int i = 0;
    while (i < n) {
        // key
        int eq = i;
        while (eq < n && str[eq] != QLatin1Char('=') && str[eq] != QLatin1Char(';'))
            ++eq;
        const QString key = str.mid(i, eq - i).trimmed();
        // A piece without "=" is kept as a key with an empty value, and an empty piece is dropped:
        // "A;;B=1" gives (A, "") and (B, "1").
        if (eq >= n || str[eq] == QLatin1Char(';')) {
            if (!key.isEmpty())
                out.append({key, QString()});
            i = eq + 1;
            continue;
        }
        int j = eq + 1;
        // Blanks are skipped first so that "KEY= {x}" is still seen as braced.
        while (j < n && str[j].isSpace() && str[j] != QLatin1Char(';'))
            ++j;
        QString value;
        if (j < n && str[j] == QLatin1Char('{')) {
            ++j;
            // Inside braces ";" is ordinary text and "}}" stands for one "}", so {a}}b;c} yields
            // a}b;c. Without a closing brace the value runs to the end of the string.
            while (j < n) {
                if (str[j] == QLatin1Char('}')) {
                    if (j + 1 < n && str[j + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += str[j++];
            }
            while (j < n && str[j] != QLatin1Char(';'))
                ++j;  // anything between the closing brace and ";" is ignored
        } else {
            int k = j;
            while (k < n && str[k] != QLatin1Char(';'))
                ++k;
            value = str.mid(j, k - j).trimmed();
            j = k;
        }
        if (!key.isEmpty())
            out.append({key, value});
        // Both branches leave j on the ";" or at the end, so the next pair starts one further on.
        i = j + 1;
    }
    return out;
}

QMap<QString, QString> parse(const QString& str)
{
    QMap<QString, QString> map;
    for (const auto& kv : parseList(str))
        map.insert(kv.first.toUpper(), kv.second);
    return map;
}

QString build(const QList<QPair<QString, QString>>& pairs)
{
    QStringList parts;
    // Only the values are quoted; keys are written as given.
    for (const auto& kv : pairs)
        parts << kv.first + QLatin1Char('=') + quote(kv.second);
    return parts.join(QLatin1Char(';'));
}

QString masked(const QString& str)
{
    // A braced value runs to its closing brace ("}}" inside); a plain one to the next ";".
    static const QRegularExpression re(QStringLiteral(
                                           R"((\b(?:PWD|PASSWORD)\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = str;
    // Group 1 puts the key back with its own spacing. "PWD={a;b}};c};DATABASE=d" becomes
    // "PWD=****;DATABASE=d". The closing brace is optional in the pattern, so a cut-off braced
    // value is masked to its end.
    out.replace(re, QStringLiteral("\\1****"));
    return out;
}

QString scrub(const QString& text, const QString& connectionString)
{
    QString out = masked(text);
    QString password;
    for (const auto& kv : parseList(connectionString)) {
        const QString k = kv.first.toUpper();
        if (k == QLatin1String("PWD") || k == QLatin1String("PASSWORD"))
            password = kv.second;
    }
    const QString quoted = quote(password);
    // The braced form goes first. Masking the bare a;b first would leave the braces around the
    // mask, and a password with "}" is doubled in its braced form, so the bare text would not
    // match there.
    if (quoted != password)
        out = maskedValue(out, quoted);
    return maskedValue(out, password);
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

QString maskedValue(const QString& text, const QString& value)
{
    // An empty value would be found at every position and has no first or last character to test.
    if (value.isEmpty())
        return text;
    const QString mask = QStringLiteral("****");
    QString out;
    qsizetype from = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(value, from)) >= 0) {
        const qsizetype end = at + value.size();
        // Inside a word when a word character of the value touches one of the text.
        const bool joinedBefore = at > 0 && isWordChar(text.at(at - 1)) && isWordChar(value.front());
        const bool joinedAfter = end < text.size() && isWordChar(text.at(end)) && isWordChar(value.back());
        if (joinedBefore || joinedAfter) {
            // Only one character is passed over, so an overlapping match is still found. For the
            // value "a-a" in "ba-a-a", the match at 1 touches "b" and is skipped, the one at 3
            // stands apart, and the result is "ba-****".
            out += text.mid(from, at + 1 - from);
            from = at + 1;
            continue;
        }
        out += text.mid(from, at - from) + mask;
        from = end;
    }
    return out + text.mid(from);
}

}  // namespace ado::ConnectionString
