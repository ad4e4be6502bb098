#pragma once

// What the export filters share: safe writing of one file, and the text of a page arranged in
// lines and in a grid of cells. A set of files is a StagedSet.

#include "platform/report/Pages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class QSaveFile;

namespace report {

[[noreturn]] void RaiseWrite(const QString& file, const QString& why);

// Opens a QSaveFile for writing or raises.
void OpenSave(QSaveFile& file);
void CommitSave(QSaveFile& file);
// Writes bytes as one file, whole or not at all.
void WriteWhole(const QString& path, const QByteArray& bytes);

// A text piece of a page: one line of a text box, with where it stands.
struct TextPiece {
    int Left = 0;  // twips
    int Right = 0;
    int Top = 0;
    int Baseline = 0;
    int Height = 0;  // the line's height
    int Alignment = 0;
    QString Text;
};
std::vector<TextPiece> PagePieces(const PageCollection& pages, const Page& page);

// Pieces in rows: pieces whose baselines lie within the tolerance share a row; rows top to
// bottom, pieces left to right.
std::vector<std::vector<TextPiece>> PieceRows(std::vector<TextPiece> pieces, int tolerance);

constexpr int kSameColumn = 60;  // twips: lefts closer than this share a column

// Columns from the lefts of text pieces: lefts closer than the tolerance to a column's first
// left share it. Sorted from the left.
std::vector<int> PieceColumns(std::vector<int> lefts, int tolerance);
// The column a left falls in (0 for one left of every column).
int ColumnOf(const std::vector<int>& columns, int left);

// The Windows-1252 bytes of a text; characters outside the page become "?".
QByteArray ToWindows1252(const QString& text);

}  // namespace report
