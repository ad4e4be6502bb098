// The spreadsheet export: the text of each page in a grid of cells, through libxlsxwriter.

#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/StagedSet.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <vector>

namespace report {

namespace {

// Amounts and whole numbers are written as numbers with their own format; a number with a
// leading zero (a code) stays text.
bool asNumber(const QString& text, double* value, QString* format)
{
    // Commas must part groups of three: "1,234.50" and "0.5" match, while "12,34" and "007" stay
    // text. Group 4 holds the digits after the point.
    static const QRegularExpression re(
        QStringLiteral("^-?(0|[1-9]\\d{0,2}(,\\d{3})+|[1-9]\\d*)(\\.(\\d+))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QString plain = text;
    plain.remove(u',');
    bool ok = false;
    *value = plain.toDouble(&ok);
    if (!ok)
        return false;
    // The format repeats what the text showed: "1,234.50" gives "#,##0.00", "3.5" gives "0.0", and
    // a bare "12" needs none.
    const int decimals = int(m.captured(4).size());
    const bool grouped = text.contains(u',');
    if (decimals == 0 && !grouped)
        format->clear();
    else
        *format = (grouped ? QStringLiteral("#,##0") : QStringLiteral("0")) +
                  (decimals ? QStringLiteral(".") + QString(decimals, u'0') : QString());
    return true;
}

// Fills the sheets of one workbook. For each sheet the order is newSheet, page once or more, then
// finishSheet; row_ and breaks_ belong to the current sheet, while formats_ serves the whole
// workbook. The workbook and the options are borrowed and must outlive it.
class Sheets {
public:
    Sheets(lxw_workbook* wb, const XlsxExport& opt) : wb_(wb), opt_(opt) {}

    lxw_worksheet* newSheet(int pageNumber)
    {
        const QByteArray name = (pageNumber > 0 ? QStringLiteral("Página %1").arg(pageNumber)
                                                : QStringLiteral("Reporte"))
                                    .toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb_, name.constData());
        // With margin space shown, row 0 is left empty, as column 0 is.
        row_ = opt_.ShowMarginSpace ? 1 : 0;
        breaks_.clear();
        return ws;
    }

    // Returns one shared format for each combination, so the workbook doesn't gain a format per
    // cell. The workbook owns them, and they are gone once it is closed.
    lxw_format* format(bool bold, int align, const QString& numFormat)
    {
        const QString key = QStringLiteral("%1|%2|%3").arg(bold).arg(align).arg(numFormat);
        auto it = formats_.find(key);
        if (it != formats_.end())
            return it.value();
        lxw_format* f = workbook_add_format(wb_);
        if (bold)
            format_set_bold(f);
        if (align == AlignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align == AlignCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.toUtf8().constData());
        formats_.insert(key, f);
        return f;
    }

    // Writes one page from the current row on.
    void page(lxw_worksheet* ws, const PageCollection& pages, const Page& page)
    {
        std::vector<TextPiece> pieces = PagePieces(pages, page);
        const int col0 = opt_.ShowMarginSpace ? 1 : 0;
        // Columns: the distinct lefts of the text boxes.
        std::vector<int> lefts;
        for (const TextPiece& p : pieces)
            lefts.push_back(p.Left);
        const std::vector<int> columns = PieceColumns(std::move(lefts), kSameColumn);
        for (size_t c = 0; c < columns.size(); ++c) {
            // A column reaches to the next one's left edge, and the last to the page width less a
            // twentieth. On a page 12000 wide, columns at 1000 and 4000 measure 3000 and 7400
            // twips.
            const int next = c + 1 < columns.size() ? columns[c + 1] : page.Width - page.Width / 20;
            const int twips = std::max(next - columns[c], opt_.MinColumnWidth);
            // Sheet widths count characters: 15 twips to a pixel and 7 pixels to a character turn
            // 3000 twips into about 28.6.
            worksheet_set_column(ws, lxw_col_t(col0 + int(c)), lxw_col_t(col0 + int(c)), twips / 15.0 / 7.0,
                                 nullptr);
        }
        if (opt_.ShowMarginSpace)
            worksheet_set_column(ws, 0, 0, 1011 / 15.0 / 7.0, nullptr);

        // Kept between 40 and 200 twips: a minimum row height of 300 gives 200, one of 10 gives
        // 40.
        const int tolerance = std::max(40, std::min(opt_.MinRowHeight, 200));
        const auto rows = PieceRows(std::move(pieces), tolerance);
        int lastBaseline = -1;
        // A page that follows rows on the same sheet starts with a break; the first one finds row_
        // at its starting value and gets none.
        if (!breaks_.empty() || row_ > (opt_.ShowMarginSpace ? 1 : 0))
            breaks_.push_back(lxw_row_t(row_));
        for (const auto& r : rows) {
            const int base = r.front().Baseline;
            const int lineHeight = std::max(r.front().Height, opt_.MinRowHeight);
            if (!opt_.TrimEmptySpace && lastBaseline >= 0) {
                // Empty rows stand for vertical space: baselines 750 apart with lines of 250 leave
                // 2. Rows closer than that leave none, and the clamp stops a large gap from adding
                // more than 50.
                const int gap = (base - lastBaseline) / lineHeight - 1;
                row_ += std::clamp(gap, 0, 50);
            }
            lastBaseline = base;
            // Row heights are in points, 20 twips each.
            if (!opt_.AutoRowHeight)
                worksheet_set_row(ws, lxw_row_t(row_), lineHeight / 20.0, nullptr);
            // Pieces sharing a column become one cell, joined with a space, and the last one sets
            // its alignment. The pointers go into rows, which outlives this map.
            std::map<int, std::pair<QString, const TextPiece*>> cells;
            for (const TextPiece& p : r) {
                auto& cell = cells[ColumnOf(columns, p.Left)];
                cell.first = cell.first.isEmpty() ? p.Text : cell.first + u' ' + p.Text;
                cell.second = &p;
            }
            for (const auto& [col, cell] : cells) {
                double value = 0;
                QString numFormat;
                const lxw_col_t c = lxw_col_t(col0 + col);
                // Only the test ignores outer spaces; a cell that stays text keeps them.
                if (asNumber(cell.first.trimmed(), &value, &numFormat))
                    worksheet_write_number(ws, lxw_row_t(row_), c, value,
                                           format(false, cell.second->Alignment, numFormat));
                else
                    worksheet_write_string(ws, lxw_row_t(row_), c, cell.first.toUtf8().constData(),
                                           format(false, cell.second->Alignment, QString()));
            }
            ++row_;
        }
    }

    void finishSheet(lxw_worksheet* ws)
    {
        if (opt_.GenPageBreaks && !breaks_.empty()) {
            // The library reads the breaks up to a zero, so the array has to end with one.
            breaks_.push_back(0);
            worksheet_set_h_pagebreaks(ws, breaks_.data());
        }
    }

private:
    lxw_workbook* wb_;
    const XlsxExport& opt_;
    QHash<QString, lxw_format*> formats_;
    int row_ = 0;
    std::vector<lxw_row_t> breaks_;
};

}  // namespace

// Writes the workbook to a staged path, one sheet for all pages or one per page with MultiSheet,
// and commits only after the library has closed it without error.
void XlsxExport::Export(const PageCollection& pages)
{
    // The workbook and the library's own scratch files are written beside the target, and
    // the workbook moved into place whole.
    const QFileInfo target(FileName);
    StagedSet set(target.absolutePath(), target.fileName());
    const QByteArray staged = QFile::encodeName(set.Add(FileName));
    // Options hold a bare pointer to these bytes, so they must live until the workbook is closed.
    const QByteArray scratch = QFile::encodeName(set.Folder());
    lxw_workbook_options options{};
    options.constant_memory = 0;
    options.tmpdir = const_cast<char*>(scratch.constData());
    lxw_workbook* wb = workbook_new_opt(staged.constData(), &options);
    if (!wb)
        RaiseWrite(FileName, QStringLiteral("no se pudo crear el libro"));
    try {
        Sheets sheets(wb, *this);
        lxw_worksheet* ws = nullptr;
        for (int i = 0; i < pages.Count(); ++i) {
            if (!ws || MultiSheet) {
                if (ws)
                    sheets.finishSheet(ws);
                ws = sheets.newSheet(MultiSheet ? i + 1 : 0);
            }
            sheets.page(ws, pages, pages.Item(i));
        }
        // A report without pages still gets one empty sheet.
        if (!ws)
            ws = sheets.newSheet(0);
        sheets.finishSheet(ws);
    } catch (...) {
        // Closing is also what frees the workbook. The set stays uncommitted, so the file this
        // writes is removed with it.
        workbook_close(wb);
        throw;
    }
    // The library assembles the file on closing, so an error such as a full disk shows up here,
    // before the old file is replaced.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        RaiseWrite(FileName, QString::fromUtf8(lxw_strerror(err)));
    set.Commit();
}

}  // namespace report
