// The exports of our own writing: RTF with positioned frames, HTML pages and delimited text.

#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/StagedSet.h"

#include <QDir>
#include <QStringList>

#include <cmath>

namespace report {

// ---- RTF ----------------------------------------------------------------------------------

namespace {

QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The space ends the control word and is swallowed by the reader; without it,
            // following letters would join the word.
            out += "\\tab ";
        } else if (u >= 32 && u < 128) {
            out += char(u);
        } else if (u < 32) {
            out += ' ';
        } else {
            const QByteArray b = ToWindows1252(QString(c));
            if (b != "?")
                out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

}  // namespace

// Builds the whole document in memory: font table, paper size, then one section per page with its
// text frames and drawn shapes. Coordinates go out unchanged, since RTF positions are in twips
// too.
void RtfExport::Export(const PageCollection& pages)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
    const QVector<FontSpec>& fonts = pages.Fonts();
    // The table keeps the order of pages.Fonts(), so a primitive's font index serves directly as
    // its \f number.
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfText(fonts[i].Name) + ";}";
    // \deff0 in the header names font 0, so the table needs that entry even when the report has no
    // fonts.
    if (fonts.isEmpty())
        out += "{\\f0\\fnil Arial;}";
    out += "}\n";
    // The document-wide size comes from the first page, with a fixed size when there are none;
    // each section then sets its own.
    const Page first = pages.Count() ? pages.Item(0) : Page{11906, 16838, {}};
    out += "\\paperw" + QByteArray::number(first.Width) + "\\paperh" + QByteArray::number(first.Height) +
           "\\margl0\\margr0\\margt0\\margb0\n";
    // A section per page, closed by a plain paragraph: the page's frames anchor to it, so a
    // word processor keeps every frame on its own page.
    for (int i = 0; i < pages.Count(); ++i) {
        const Page page = pages.Item(i);
        // \sect closes the section before it, so the first page has none: three pages give two
        // \sect.
        if (i > 0)
            out += "\\sect";
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(page.Width) + "\\pghsxn" +
               QByteArray::number(page.Height) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        for (const Primitive& p : page.Items) {
            const QRect& r = p.Rect;
            if (p.Kind == Primitive::TextBox) {
                if (p.Lines.isEmpty())
                    continue;
                const FontSpec f = pages.Font(p.Font);
                // A point is 20 twips and a line takes 1.2 times the font size. At 10 points that
                // is 240 twips, so three lines in a box 600 high raise the frame to 720.
                const int lineTwips = int(std::ceil(f.Size * 20 * 1.2));
                const int height = std::max(r.height(), int(p.Lines.size()) * lineTwips);
                // The minus after \absh makes the height exact rather than a minimum, so the frame
                // must already be tall enough for its lines. \fs counts half-points: 10.5 points
                // is written as 21. The closing space ends the last control word; without it a
                // text starting with a digit would be read as part of the number.
                out += "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(r.left()) + "\\posy" +
                       QByteArray::number(r.top()) + "\\absw" + QByteArray::number(std::max(1, r.width())) +
                       "\\absh-" + QByteArray::number(height) +
                       (p.Alignment == AlignRight    ? "\\qr"
                        : p.Alignment == AlignCenter ? "\\qc"
                                                     : "\\ql") +
                       "\\f" + QByteArray::number(p.Font) + "\\fs" +
                       QByteArray::number(int(std::lround(f.Size * 2))) + (f.Bold ? "\\b" : "") +
                       (f.Italic ? "\\i" : "") + ' ';
                for (int l = 0; l < p.Lines.size(); ++l) {
                    if (l > 0)
                        out += "\\line ";
                    out += rtfText(p.Lines[l].Text);
                }
                out += "\\par}\n";
            } else {
                // A rectangle with no width or no height is drawn as a line as well. The line's
                // points are relative to the \dpx and \dpy origin, so it runs from 0,0 to the
                // width and height.
                const bool line = p.Kind == Primitive::Line || r.width() == 0 || r.height() == 0;
                out += "{\\*\\do\\dobxpage\\dobypage" + QByteArray(line ? "\\dpline" : "\\dprect");
                if (line)
                    out += "\\dpptx0\\dppty0\\dpptx" + QByteArray::number(r.width()) + "\\dppty" +
                           QByteArray::number(r.height());
                out += "\\dpx" + QByteArray::number(r.left()) + "\\dpy" + QByteArray::number(r.top()) +
                       "\\dpxsize" + QByteArray::number(r.width()) + "\\dpysize" +
                       QByteArray::number(r.height()) + "\\dplinew" + QByteArray::number(p.LineWidth) +
                       "\\dplinesolid}\n";
            }
        }
        // \fs2 is one point, so the anchoring paragraph takes almost no room on the page.
        out += "\\pard\\plain\\fs2\\par\n";
    }
    // With no pages the loop wrote no paragraph, so the body gets an empty one here.
    if (pages.Count() == 0)
        out += "\\pard\\plain\\par\n";
    out += "}\n";
    WriteWhole(FileName, out);
}

// ---- HTML ---------------------------------------------------------------------------------

namespace {

// Covers the ampersand, the angle brackets and the double quote, so the result fits both element
// text and the double-quoted attributes used here.
QString escapeHtml(const QString& s)
{
    return s.toHtmlEscaped();
}

// Takes a finished page, markup included, so report text must be escaped before it gets here;
// ASCII passes through unchanged.
QByteArray encodeHtml(const QString& html, const QString& charset)
{
    if (charset.compare(QStringLiteral("utf-8"), Qt::CaseInsensitive) == 0)
        return html.toUtf8();
    // Any other character set: what lies outside ASCII goes as character references, which
    // every ASCII-based set reads alike.
    QByteArray out;
    out.reserve(html.size());
    for (int i = 0; i < html.size(); ++i) {
        // A surrogate pair is joined into one code point, since a reference must name the whole
        // character: U+1F600 becomes &#128512; and its second half is then skipped.
        const char32_t cp = html.at(i).isHighSurrogate() && i + 1 < html.size()
                                ? QChar::surrogateToUcs4(html.at(i), html.at(i + 1))
                                : html.at(i).unicode();
        if (cp > 0xFFFF)
            ++i;
        if (cp < 128)
            out += char(cp);
        else
            out += "&#" + QByteArray::number(uint(cp)) + ';';
    }
    return out;
}

// Used by the positioned pages only, either inside each page or as a separate file. .pagina is the
// origin for the absolute divs in it, and white-space:pre keeps runs of spaces. The text is plain
// ASCII, so its bytes suit whichever character set the pages declare.
const char kCss[] = "body{background:#808080;margin:0;padding:12px;font-family:Arial,sans-serif}\n"
                    ".pagina{position:relative;background:#fff;margin:0 auto 12px auto;overflow:hidden}\n"
                    ".pagina div{position:absolute;white-space:pre;overflow:hidden}\n"
                    ".marco{border:solid #000}\n"
                    ".nav{text-align:center;color:#fff}\n.nav a{color:#fff;margin:0 1em}\n";

// 1440 twips and 96 CSS pixels both make an inch, hence 15 to the pixel: 11906 twips give 793.7px.
// The number is formatted with a point whatever the locale, as CSS requires.
QString px(int twips)
{
    return QString::number(twips / 15.0, 'f', 1) + QStringLiteral("px");
}

// Lays out one page as a box with a positioned div per primitive; text boxes without lines are
// left out.
QString dynamicPage(const PageCollection& pages, const Page& page)
{
    QString h = QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                    .arg(px(page.Width), px(page.Height));
    for (const Primitive& p : page.Items) {
        const QRect& r = p.Rect;
        if (p.Kind == Primitive::TextBox) {
            if (p.Lines.isEmpty())
                continue;
            const FontSpec f = pages.Font(p.Font);
            QStringList lines;
            for (const TextLine& l : p.Lines)
                lines << escapeHtml(l.Text);
            const char* align = p.Alignment == AlignRight    ? "right"
                                : p.Alignment == AlignCenter ? "center"
                                                             : "left";
            // Each arg call fills the lowest-numbered places left, so the calls must stay in this
            // order. The font name goes in with the last call, where a percent sign in it can't be
            // taken for a place; the text is appended afterwards for the same reason.
            h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;font:%5%6%7pt '%8';"
                                "text-align:%9\">")
                     .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()))
                     .arg(f.Italic ? QStringLiteral("italic ") : QString(),
                          f.Bold ? QStringLiteral("bold ") : QString(), QString::number(f.Size))
                     .arg(escapeHtml(f.Name), QLatin1String(align));
            h += lines.join(QStringLiteral("<br>")) + QStringLiteral("</div>\n");
        } else {
            const bool line = r.width() == 0 || r.height() == 0;
            h += QStringLiteral("<div class=\"marco\" style=\"left:%1;top:%2;width:%3;height:%4;"
                                "border-width:%5\"></div>\n")
                     .arg(px(r.left()), px(r.top()), px(line ? std::max(r.width(), 1) : r.width()),
                          px(line ? std::max(r.height(), 1) : r.height()),
                          line ? QStringLiteral("%1 0 0 0").arg(px(p.LineWidth)) : px(p.LineWidth));
        }
    }
    return h + QStringLiteral("</div>\n");
}

// Writes one page as a plain table for HTMLVersion 0, without the style sheet. Each row holds only
// the pieces found on it, with no empty cells for columns it lacks.
QString simplePage(const PageCollection& pages, const Page& page)
{
    QString h = QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n");
    for (const auto& row : PieceRows(PagePieces(pages, page), 60)) {
        h += QStringLiteral("<tr>");
        for (const TextPiece& t : row)
            h += QStringLiteral("<td%1>%2</td>")
                     .arg(t.Alignment == AlignRight ? QStringLiteral(" align=\"right\"") : QString(),
                          escapeHtml(t.Text));
        h += QStringLiteral("</tr>\n");
    }
    return h + QStringLiteral("</table>\n<hr>\n");
}

}  // namespace

// The first page keeps the plain name and later ones count from 2: "ventas.html", "ventas-2.html",
// "ventas-3.html". The navigation links use the same names.
QString HtmlExport::PageFileName(int index) const
{
    if (index == 0)
        return FilenamePrefix;
    const int dot = FilenamePrefix.lastIndexOf(u'.');
    // A dot in first place doesn't start a suffix, so ".html" is all stem and its second page is
    // ".html-2".
    const QString stem = dot > 0 ? FilenamePrefix.left(dot) : FilenamePrefix;
    const QString suffix = dot > 0 ? FilenamePrefix.mid(dot) : QString();
    return stem + QStringLiteral("-%1").arg(index + 1) + suffix;
}

namespace {

QString outputFolder(const HtmlExport& h)
{
    return h.HTMLOutputPath.isEmpty() ? QStringLiteral(".") : h.HTMLOutputPath;
}

QString styleSheetName(const HtmlExport& h)
{
    const int dot = h.FilenamePrefix.lastIndexOf(u'.');
    return (dot > 0 ? h.FilenamePrefix.left(dot) : h.FilenamePrefix) + QStringLiteral(".css");
}

// Files and Export both ask here, so they agree on whether the last entry of the list is the style
// sheet. Version 0 pages don't use its classes.
bool writesStyleSheet(const HtmlExport& h)
{
    return h.CreateCSS && h.HTMLVersion != 0;
}

}  // namespace

// Lists what Export will write, pages first in order and the style sheet last; Export relies on
// that order. A report without pages still counts as one file.
QStringList HtmlExport::Files(int pageCount) const
{
    const QDir out(outputFolder(*this));
    const QDir aux(HTMLAuxPath.isEmpty() ? out.path() : HTMLAuxPath);
    QStringList files;
    const int pages = MultiPageOutput ? std::max(1, pageCount) : 1;
    for (int f = 0; f < pages; ++f)
        files << out.filePath(PageFileName(f));
    if (writesStyleSheet(*this))
        files << aux.filePath(styleSheetName(*this));
    return files;
}

void HtmlExport::Export(const PageCollection& pages)
{
    // The name is joined to the output folder and to page numbers, so it must be a bare file name.
    // This is checked before anything is staged.
    if (FilenamePrefix.isEmpty() || FilenamePrefix.contains(u'/'))
        RaiseWrite(FilenamePrefix, QStringLiteral("nombre de archivo no válido"));
    const QDir out(outputFolder(*this));
    const QString charset = CharSet.value_or(QString()).isEmpty() ? QStringLiteral("UTF-8") : *CharSet;
    const bool dynamic = HTMLVersion != 0;
    const int count = pages.Count();
    const QStringList files = Files(count);
    // Must match the count in Files, because files is indexed by it below.
    const int pageFiles = MultiPageOutput ? std::max(1, count) : 1;

    // Every page is staged before any replaces the old set.
    StagedSet set(out.path(), FilenamePrefix);
    QString styleLink = QStringLiteral("<style>\n") + QLatin1String(kCss) + QStringLiteral("</style>\n");
    // The sheet may go in another folder, so the link is worked out from the pages' folder: pages
    // in "web" and the sheet in "web/css" give "css/ventas.css".
    if (writesStyleSheet(*this))
        styleLink = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">\n")
                        .arg(escapeHtml(out.relativeFilePath(files.last())));
    for (int f = 0; f < pageFiles; ++f) {
        // Both values are filled in by one arg call, so a "%1" in the title stays as text.
        QString h = QStringLiteral(
                        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"%1\">\n<title>%2</title>\n")
                        .arg(escapeHtml(charset), escapeHtml(Title));
        if (dynamic)
            h += styleLink;
        h += QStringLiteral("</head>\n<body>\n");
        const int from = MultiPageOutput ? f : 0;
        // With a file per page, file f holds page f alone. The limit to count leaves the body
        // empty when there are no pages: from and to are both 0.
        const int to = MultiPageOutput ? std::min(f + 1, count) : count;
        for (int i = from; i < to; ++i) {
            const Page page = pages.Item(i);
            h += dynamic ? dynamicPage(pages, page) : simplePage(pages, page);
        }
        if (MultiPageOutput && pageFiles > 1) {
            h += QStringLiteral("<p class=\"nav\">");
            if (f > 0)
                h += QStringLiteral("<a href=\"%1\">Anterior</a>").arg(escapeHtml(PageFileName(f - 1)));
            h += QStringLiteral("Página %1 de %2").arg(f + 1).arg(pageFiles);
            if (f + 1 < pageFiles)
                h += QStringLiteral("<a href=\"%1\">Siguiente</a>").arg(escapeHtml(PageFileName(f + 1)));
            h += QStringLiteral("</p>\n");
        }
        h += QStringLiteral("</body>\n</html>\n");
        set.Write(files[f], encodeHtml(h, charset));
    }
    if (writesStyleSheet(*this))
        set.Write(files.last(), QByteArray(kCss));
    // Until here the old files are untouched; an exception earlier destroys the set uncommitted,
    // which removes the staged ones.
    set.Commit();
}

// ---- text ---------------------------------------------------------------------------------

void TextExport::Export(const PageCollection& pages)
{
    // Quotes a field holding the delimiter or a quote, doubling the quotes inside: with ";" the
    // text a;b becomes "a;b". With an empty delimiter there are no fields to keep apart, and text
    // goes out as it is.
    auto cell = [this](const QString& t) {
        if (!TextDelimiter.isEmpty() && (t.contains(TextDelimiter) || t.contains(u'"'))) {
            QString q = t;
            q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return QStringLiteral("\"") + q + QStringLiteral("\"");
        }
        return t;
    };
    // One field per column of the whole report in every row, empty ones included, so that
    // a value stays under its column whatever the row leaves empty.
    std::vector<int> lefts;
    // A first pass over all pages, since the columns must be known before the first row is
    // written.
    for (int i = 0; i < pages.Count(); ++i)
        for (const TextPiece& t : PagePieces(pages, pages.Item(i)))
            lefts.push_back(t.Left);
    const std::vector<int> columns = PieceColumns(std::move(lefts), kSameColumn);
    QStringList lines;
    for (int i = 0; i < pages.Count(); ++i) {
        if (i > 0)
            lines << QString();
        // Starts afresh on each page, as baselines are not comparable between pages; the empty
        // line above already parts them.
        int last = -1, lastHeight = 0;
        for (const auto& row : PieceRows(PagePieces(pages, pages.Item(i)), 60)) {
            const int base = row.front().Baseline;
            // One empty line stands for a gap of more than one and a half heights of the row
            // before, however large: after a row 240 high, the next baseline must lie over 360
            // further down.
            if (last >= 0 && base - last > lastHeight * 3 / 2)
                lines << QString();
            last = base;
            lastHeight = row.front().Height;
            QStringList cells(qsizetype(columns.size()));
            for (const TextPiece& t : row) {
                // Pieces that fall in the same column are joined with a space, in row order.
                QString& c = cells[ColumnOf(columns, t.Left)];
                c = c.isEmpty() ? t.Text : c + u' ' + t.Text;
            }
            // Quoting waits until the pieces are joined, so that the quotes enclose the whole
            // field.
            for (QString& c : cells)
                c = cell(c);
            lines << cells.join(TextDelimiter);
        }
    }
    // Removes only lines with nothing in them; a row of empty fields still has its delimiters and
    // stays.
    if (SuppressEmptyLines)
        lines.removeAll(QString());
    const QString text = lines.isEmpty() ? QString()
                                         : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes;
    if (Unicode) {
        // UTF-16 with its byte order mark, low byte first whatever the machine: "A" is written as
        // 41 00. With no lines the file holds the mark alone.
        bytes = QByteArray("\xFF\xFE", 2);
        for (QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
    } else {
        bytes = ToWindows1252(text);
    }
    WriteWhole(FileName, bytes);
}

}  // namespace report
