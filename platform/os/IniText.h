#pragma once

// The text of a settings file, read and edited line by line.
//
// One rule for reading and writing: a line "Key=Value" gives Key the text after its first
// "=", without the blanks (spaces, tabs) at its two ends; nothing else is processed, so
// backslashes, quotes, ";" and "#" inside a value are ordinary characters. A line whose
// first character is ";" or "#" is a comment; "[Name]" starts a section (text after the
// "]" is ignored); other lines are ignored. Names compare with case. When a key stands
// twice in a section, the last one counts and is the one a write changes.
//
// A write changes the bytes of its own line only (or adds one line, or a section at the
// end), so comments, line ends (LF or CR LF), a byte-order mark and every other value stay
// exactly as they were.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace os::ini {

struct Line {
    enum Kind { Blank, Comment, Section, Key, Other };
    Kind kind = Blank;
    qsizetype start = 0;       // first byte of the line's text
    qsizetype end = 0;         // one past its text (before "\r\n" or "\n")
    qsizetype next = 0;        // first byte of the next line
    qsizetype valueStart = 0;  // Key: first byte of the value (blanks after "=" skipped)
    QString section;           // Section: its name; Key: the section it stands in
    QString key;
    QString value;
};

struct Document {
    QByteArray bytes;
    QList<Line> lines;
    QString error;      // Spanish, names the line; empty when the text is usable
    bool crlf = false;  // the file's lines end in CR LF
};

Document Parse(const QByteArray& bytes);

// The value of the key, or nothing when no line holds it.
std::optional<QString> Value(const Document& doc, const QString& section, const QString& key);

// Why a value cannot be written so that it reads back the same; empty when it can.
QString ValueProblem(const QString& value);
// Why a section or key name cannot stand in the file; empty when it can.
QString NameProblem(const QString& name, bool section);

// The document's bytes with the key set to value. The document must have no error, and
// value and names must have no problem.
QByteArray WithValue(const Document& doc, const QString& section, const QString& key, const QString& value);

}  // namespace os::ini
