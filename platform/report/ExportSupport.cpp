/*
 * Stages output files, turns a page's text boxes into positioned pieces, groups those pieces for
 * text and grid output, and picks the filter for a format. Pieces from PagePieces fit PieceRows as
 * they are, and their left edges feed PieceColumns, whose sorted result ColumnOf searches. File
 * failures end in RaiseWrite, so a caller meets ErrExportWrite with the file's name and the
 * reason.
 */
#include "platform/report/ExportSupport.h"

#include "platform/report/Export.h"
#include "platform/vb/Runtime.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace report {

void RaiseWrite(const QString& file, const QString& why)
{
    vb::Raise(ErrExportWrite, QString(),
              QStringLiteral("No se pudo escribir el archivo \"%1\": %2").arg(file, why));
}

void OpenSave(QSaveFile& file)
{
    // A folder is caught before the open, so the message names that cause.
    if (QFileInfo(file.fileName()).isDir())
        RaiseWrite(file.fileName(), QStringLiteral("es una carpeta"));
    if (!file.open(QIODevice::WriteOnly))
        RaiseWrite(file.fileName(), file.errorString());
}

void CommitSave(QSaveFile& file)
{
    if (!file.commit())
        RaiseWrite(file.fileName(), file.errorString());
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    OpenSave(f);
    if (f.write(bytes) != bytes.size()) {
        // The reason is read before the write is cancelled; a cancelled file does not replace the
        // target.
        const QString why = f.errorString();
        f.cancelWriting();
        RaiseWrite(path, why);
    }
    CommitSave(f);
}

std::vector<TextPiece> PagePieces(const PageCollection& pages, const Page& page)
{
    std::vector<TextPiece> out;
    for (const Primitive& p : page.Items) {
        if (p.Kind != Primitive::TextBox)
            continue;
        const FontSpec font = pages.Font(p.Font);
        // 20 twips to the point, with 1.2 for line spacing: 10 points give 240. In a clipping box
        // 240 high, a baseline at 192 stays (192 - 180 = 12) and one at 432 is dropped (252).
        const int lineHeight = int(font.Size * 20 * 1.2);
        for (const TextLine& l : p.Lines) {
            // Lines the box clips away are not on the page.
            if (p.Clip && l.Baseline - lineHeight * 0.75 > p.Rect.height())
                continue;
            if (l.Text.isEmpty())
                continue;
            TextPiece t;
            t.Left = p.Rect.left();
            t.Right = p.Rect.left() + p.Rect.width();
            t.Baseline = p.Rect.top() + int(l.Baseline);
            t.Top = t.Baseline - int(lineHeight * 0.8);
            t.Height = lineHeight;
            t.Alignment = p.Alignment;
            t.Text = l.Text;
            out.push_back(std::move(t));
        }
    }
    return out;
}

// The tolerance counts from a row's first baseline, not the previous piece, so close lines cannot
// chain together: with 60, baselines 100 and 150 share a row and 170 starts another. The stable
// sorts keep page order among equals.
std::vector<std::vector<TextPiece>> PieceRows(std::vector<TextPiece> pieces, int tolerance)
{
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const TextPiece& a, const TextPiece& b) { return a.Baseline < b.Baseline; });
    std::vector<std::vector<TextPiece>> rows;
    int rowBase = 0;
    for (TextPiece& p : pieces) {
        if (rows.empty() || p.Baseline - rowBase > tolerance) {
            rows.emplace_back();
            rowBase = p.Baseline;
        }
        rows.back().push_back(std::move(p));
    }
    for (auto& r : rows)
        std::stable_sort(r.begin(), r.end(),
                         [](const TextPiece& a, const TextPiece& b) { return a.Left < b.Left; });
    return rows;
}

// A left exactly the tolerance away opens a column: with 60, lefts 0, 59 and 60 give columns 0 and
// 60.
std::vector<int> PieceColumns(std::vector<int> lefts, int tolerance)
{
    std::sort(lefts.begin(), lefts.end());
    std::vector<int> columns;
    for (int l : lefts)
        if (columns.empty() || l - columns.back() >= tolerance)
            columns.push_back(l);
    return columns;
}

// The columns must be sorted. With columns 0 and 1000, a left of 999 gives 0 and 1000 gives 1.
int ColumnOf(const std::vector<int>& columns, int left)
{
    const auto it = std::upper_bound(columns.begin(), columns.end(), left);
    return std::max(0, int(it - columns.begin()) - 1);
}

QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = vb::ToAnsiCode(c);
        out.append(code < 0 ? '?' : char(code));
    }
    return out;
}

ExportSeams& exportSeams()
{
    static ExportSeams s;
    return s;
}

// A null answer from the seam falls back to the built-in filter; a value outside the enumeration
// passes the switch and raises.
std::unique_ptr<ExportFilter> CreateExportFilter(ExportFormat format)
{
    if (exportSeams().createFilter)
        if (auto f = exportSeams().createFilter(format))
            return f;
    switch (format) {
    case ExportFormat::Rtf: return std::make_unique<RtfExport>();
    case ExportFormat::Pdf: return std::make_unique<PdfExport>();
    case ExportFormat::Html: return std::make_unique<HtmlExport>();
    case ExportFormat::Xlsx: return std::make_unique<XlsxExport>();
    case ExportFormat::Tiff: return std::make_unique<TiffExport>();
    case ExportFormat::Text: return std::make_unique<TextExport>();
    }
    vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
}

}  // namespace report
