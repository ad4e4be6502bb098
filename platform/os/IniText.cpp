/*
 * Splits settings text into classified lines that keep their byte offsets, and changes a value by
 * replacing bytes between those offsets. Parse builds the Document; Value and WithValue then
 * search its lines by the same last-match rule, so a read finds the line a write would change.
 * WithValue checks neither the error nor its arguments: callers ask ValueProblem and NameProblem
 * first. It returns new bytes and leaves the Document as it was, so a second edit needs those
 * bytes parsed again.
 */
#include "platform/os/IniText.h"

namespace os::ini {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Drops only spaces and tabs, unlike QString::trimmed(), which would also take other white space,
// such as a no-break space, out of a value. A text of blanks alone gives an empty one.
QString TrimBlanks(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && IsBlank(s.at(a)))
        ++a;
    while (b > a && IsBlank(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

}  // namespace

Document Parse(const QByteArray& bytes)
{
    Document doc;
    doc.bytes = bytes;
    // Offsets count from the start of the bytes, mark included, so WithValue can apply them to
    // doc.bytes directly.
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // an editor's byte-order mark
    QString section;
    bool firstBreak = true;
    int number = 0;
    while (pos < bytes.size()) {
        ++number;
        Line line;
        line.start = pos;
        qsizetype nl = bytes.indexOf('\n', pos);
        // For "a=1\r\n" at offset 0, end becomes 3 and next 5. For a final "a=1" without a line
        // end both are 3, which is how WithValue knows that it must add one.
        line.next = nl < 0 ? bytes.size() : nl + 1;
        line.end = nl < 0 ? bytes.size() : nl;
        if (line.end > line.start && bytes.at(line.end - 1) == '\r')
            --line.end;
        // The first line break decides for the whole document; the flag only picks the line end of
        // lines that WithValue adds. Text without a break counts as LF.
        if (nl >= 0 && firstBreak) {
            doc.crlf = line.end < nl;
            firstBreak = false;
        }
        qsizetype i = line.start;
        while (i < line.end && IsBlank(bytes.at(i)))
            ++i;
        if (i == line.end) {
            line.kind = Line::Blank;
        } else if (bytes.at(i) == ';' || bytes.at(i) == '#') {
            line.kind = Line::Comment;
        } else if (bytes.at(i) == '[') {
            const qsizetype close = bytes.indexOf(']', i);
            // indexOf searches all the remaining bytes, so a "]" found on a later line counts as
            // missing here.
            if (close < 0 || close >= line.end) {
                doc.error =
                    QStringLiteral("línea %1: el encabezado de sección no se cierra con \"]\"").arg(number);
                // Parsing stops here with only the earlier lines in the list, so error must be
                // checked before the lines are used.
                return doc;
            }
            line.kind = Line::Section;
            section = TrimBlanks(QString::fromUtf8(bytes.mid(i + 1, close - i - 1)));
            line.section = section;
        } else {
            const qsizetype eq = bytes.indexOf('=', i);
            if (eq < 0 || eq >= line.end) {
                line.kind = Line::Other;
            } else {
                line.kind = Line::Key;
                line.section = section;
                // For "k = v1 " at offset 0, eq is 2, valueStart 4 and end 7, while value is "v1":
                // the trailing blank is trimmed from the value but stays inside the byte range.
                line.key = TrimBlanks(QString::fromUtf8(bytes.mid(i, eq - i)));
                qsizetype v = eq + 1;
                while (v < line.end && IsBlank(bytes.at(v)))
                    ++v;
                line.valueStart = v;
                line.value = TrimBlanks(QString::fromUtf8(bytes.mid(v, line.end - v)));
            }
        }
        doc.lines.append(line);
        pos = line.next;
    }
    return doc;
}

// The loop runs on after a match so that the last duplicate wins. A key with nothing after its "="
// gives an empty string, not nullopt.
std::optional<QString> Value(const Document& doc, const QString& section, const QString& key)
{
    std::optional<QString> found;
    for (const Line& l : doc.lines)
        if (l.kind == Line::Key && l.section == section && l.key == key)
            found = l.value;
    return found;
}

QString ValueProblem(const QString& value)
{
    // A line break would make Parse see the rest of the value as another line.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return QStringLiteral("el valor tiene un salto de línea");
    if (value.contains(QChar(0)))
        return QStringLiteral("el valor tiene un carácter nulo");
    if (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back())))
        return QStringLiteral("el valor empieza o termina con blancos, que no se conservarían");
    return {};
}

// The flag picks the rule for marks Parse would misread: "a=b" passes as a section but not as a
// key, and "a]b" the other way round. The emptiness test comes first because front() needs a
// character.
QString NameProblem(const QString& name, bool section)
{
    const QString bad =
        QStringLiteral("el nombre \"%1\" no puede usarse en el archivo de configuración").arg(name);
    if (name.isEmpty() || TrimBlanks(name) != name)
        return bad;
    for (const QChar c : name)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0) || c == QLatin1Char('/') ||
            c == QLatin1Char('\\'))
            return bad;
    if (section ? name.contains(QLatin1Char(']'))
                : (name.contains(QLatin1Char('=')) || name.front() == QLatin1Char(';') ||
                   name.front() == QLatin1Char('#') || name.front() == QLatin1Char('[')))
        return bad;
    return {};
}

QByteArray WithValue(const Document& doc, const QString& section, const QString& key, const QString& value)
{
    const QByteArray eol = doc.crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QByteArray text = value.toUtf8();
    QByteArray out = doc.bytes;

    const Line* target = nullptr;
    for (const Line& l : doc.lines)
        if (l.kind == Line::Key && l.section == section && l.key == key)
            target = &l;
    if (target) {
        // The range reaches the end of the line's text, so blanks after the old value go too,
        // while the line end stays: setting "v2" turns "k = v1 \n" into "k = v2\n".
        out.replace(target->valueStart, target->end - target->valueStart, text);
        return out;
    }

    // A new key goes after the last line of the section's last block that is not blank.
    const Line* after = nullptr;
    // Each matching header moves the insertion point, so the later of two blocks with the same
    // name gets the key. Comments count as content: the key lands below them but above the blank
    // lines before the next section.
    bool inSection = false;
    for (const Line& l : doc.lines) {
        if (l.kind == Line::Section) {
            inSection = l.section == section;
            if (inSection)
                after = &l;
        } else if (inSection && l.kind != Line::Blank) {
            after = &l;
        }
    }
    const QByteArray keyLine = key.toUtf8() + '=' + text;
    if (after) {
        QByteArray insert = keyLine + eol;
        if (after->next == after->end)  // the file's last line has no line end
            insert = eol + keyLine + eol;
        out.insert(after->next, insert);
        return out;
    }
    // The header must start a line of its own, so an unfinished last line is closed first: "x=1"
    // becomes "x=1\n\n[A]\ny=2\n" when y=2 is added to section A.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    bool onlyMark = out == QByteArrayLiteral("\xEF\xBB\xBF");
    if (!out.isEmpty() && !onlyMark)
        out += eol;
    out += '[' + section.toUtf8() + ']' + eol + keyLine + eol;
    return out;
}

}  // namespace os::ini
