#include "platform/ado/ConnectionString.h"

#include <QRegularExpression>

namespace ado::ConnectionString {

QString quote(const QString& value)
{
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                       value.contains(QLatin1Char('}')) ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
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
        if (eq >= n || str[eq] == QLatin1Char(';')) {
            if (!key.isEmpty())
                out.append({key, QString()});
            i = eq + 1;
            continue;
        }
        int j = eq + 1;
        while (j < n && str[j].isSpace() && str[j] != QLatin1Char(';'))
            ++j;
        QString value;
        if (j < n && str[j] == QLatin1Char('{')) {
            ++j;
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
    for (const auto& kv : pairs)
        parts << kv.first + QLatin1Char('=') + quote(kv.second);
    return parts.join(QLatin1Char(';'));
}

QString masked(const QString& str)
{
    // A braced value runs to its closing brace ("}}" inside); a plain one to the next ";".
    static const QRegularExpression re(
        QStringLiteral(R"((\b(?:PWD|PASSWORD)\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = str;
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
    // A very short password would match ordinary words; the masked form above already
    // hides it wherever the driver echoes the connection string.
    if (password.size() >= 4) {
        const QString quoted = quote(password);
        if (quoted != password)
            out.replace(quoted, QStringLiteral("****"));
        out.replace(password, QStringLiteral("****"));
    }
    return out;
}

}  // namespace ado::ConnectionString
