/*
 * These tests export one small two-page report through every writer (PDF, TIFF, XLSX, HTML, RTF
 * and text) and read the files back. The fixture runs the report and keeps its pages, and each
 * test points a writer at a temporary folder. PDF, TIFF and XLSX results are judged by outside
 * tools, the others by their bytes. The last tests make exports fail at different moments and
 * check that old files survive and no partial or temporary ones remain.
 */
#include "tests/platform/report/ReportTestSupport.h"
#include "platform/report/Export.h"
#include "platform/report/StagedSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace reporttest;

namespace {

// A file that cannot be opened reads as empty, so a missing output shows up as a failed comparison
// in the calling test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and a failure leaves just this helper, not the test
// that called it. The file is closed, and so flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two pages of Spanish text: one row a page, a name and an amount.
class Writers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The page is 6000 high, as the RTF test shows. A heading of 400 and two details of 4000
        // would need 8400, so the second row falls on a second page.
        rpt.SetDesign(Layout(QStringLiteral(
            "<PageHeader Height=\"400\"><Label Name=\"lblTitulo\" Caption=\"Resumen del año\" Width=\"4000\" "
            "Height=\"300\" FontSize=\"12\" Bold=\"yes\"/></PageHeader>"
            "<Detail Height=\"4000\">"
            "  <Field Name=\"fldNombre\" DataField=\"Nombre\" Width=\"3500\" Height=\"240\"/>"
            "  <Field Name=\"fldImporte\" DataField=\"Importe\" Left=\"4000\" Width=\"2500\" Height=\"240\" Alignment=\"right\"/>"
            "  <Shape Name=\"shMarco\" Top=\"300\" Width=\"6500\" Height=\"600\"/></Detail>")));
        // The values are picked to strain the writers: accented letters for the encodings, commas
        // inside a name and an amount for the delimited text, and a thousands separator and a
        // minus sign for the spreadsheet's numbers.
        rpt.dataControl().Recordset = Rows({"Nombre", "Importe"},
                                           {{QStringLiteral("Señor Núñez"), QStringLiteral("1,234.50")},
                                            {QStringLiteral("a,b"), QStringLiteral("-250.00")}});
        rpt.Run();
        pages = rpt.PageCollection();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely
        // on two pages.
        ASSERT_EQ(pages->Count(), 2);
    }
    QString path(const QString& name) const { return tmp.filePath(name); }

    QTemporaryDir tmp;
    RecordingReport rpt;
    report::Pages pages;
};

}  // namespace

TEST_F(Writers, PdfReadsBackWithBothPages)
{
    report::PdfExport pdf;
    pdf.FileName = path(QStringLiteral("balance.pdf"));
    pdf.Export(*pages);
    const ToolRun info = RunTool(QStringLiteral("pdfinfo"), {pdf.FileName});
    ASSERT_EQ(info.exitCode, 0) << "pdfinfo (poppler-utils) is needed";
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    const ToolRun text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf.FileName, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0);
    // pdftotext ends each page with a form feed. Splitting there gives one piece a page and may
    // leave an empty one at the end, hence "at least two".
    const QStringList byPage = text.out.split(u'\f');
    ASSERT_GE(byPage.size(), 2);
    EXPECT_TRUE(byPage[0].contains(QStringLiteral("Señor Núñez")));
    EXPECT_TRUE(byPage[0].contains(QStringLiteral("1,234.50")));
    EXPECT_TRUE(byPage[0].contains(QStringLiteral("Resumen del año")));
    EXPECT_TRUE(byPage[1].contains(QStringLiteral("-250.00")));
    EXPECT_TRUE(byPage[1].contains(QStringLiteral("a,b")));
}

TEST_F(Writers, TiffHasTwoPages)
{
    report::TiffExport tif;
    tif.FileName = path(QStringLiteral("balance.tif"));
    tif.Export(*pages);
    const ToolRun info = RunTool(QStringLiteral("tiffinfo"), {tif.FileName});
    ASSERT_EQ(info.exitCode, 0) << "tiffinfo (libtiff-tools) is needed";
    // A TIFF holds one directory per image, so two directories are two pages.
    EXPECT_EQ(info.out.count(QStringLiteral("TIFF Directory at offset")), 2);
    // The page measures 8000 by 6000 twips, at 1440 to the inch: 8000 / 1440 x 200 = 1111 and 6000
    // / 1440 x 200 = 833, that is, 200 dots per inch.
    EXPECT_TRUE(info.out.contains(QStringLiteral("Image Width: 1111 Image Length: 833")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("CCITT Group 4")));
}

TEST_F(Writers, SpreadsheetHasASheetPerPage)
{
    report::XlsxExport xlsx;
    xlsx.FileName = path(QStringLiteral("balance.xlsx"));
    xlsx.Export(*pages);
    // The script prints the number of sheets, then one line per sheet with its filled cells in row
    // order. repr() puts quotes around text and none around numbers, which lets the test tell the
    // two apart.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print(len(wb.sheetnames))\n"
        "for ws in wb.worksheets:\n"
        "    print('|'.join(repr(c.value) for row in ws.iter_rows() for c in row if c.value is not None))\n");
    const ToolRun r = RunPython(script, {xlsx.FileName});
    ASSERT_EQ(r.exitCode, 0) << "python3-openpyxl is needed";
    const QStringList lines = r.out.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("2"));
    // The amount "1,234.50" must arrive as the number 1234.5, while "a,b" on the next sheet stays
    // text.
    EXPECT_EQ(lines[1], QStringLiteral("'Resumen del año'|'Señor Núñez'|1234.5"));
    EXPECT_EQ(lines[2], QStringLiteral("'Resumen del año'|'a,b'|-250"));

    // The same writer exports again to the same file, so this also replaces the first workbook.
    xlsx.MultiSheet = false;
    xlsx.Export(*pages);
    const ToolRun one = RunPython(script, {xlsx.FileName});
    EXPECT_TRUE(one.out.startsWith(QStringLiteral("1\n")));
}

TEST_F(Writers, HtmlWritesAFilePerPage)
{
    report::HtmlExport html;
    // The first page takes this name as it is; later ones get their number before the extension,
    // as in balance-2.htm.
    html.FilenamePrefix = QStringLiteral("balance.htm");
    html.HTMLOutputPath = tmp.path() + u'/';
    html.HTMLAuxPath = tmp.path() + u'/';
    html.Title = QStringLiteral("Balance de sumas");
    html.Export(*pages);
    const QString one = QString::fromUtf8(readAll(path(QStringLiteral("balance.htm"))));
    const QString two = QString::fromUtf8(readAll(path(QStringLiteral("balance-2.htm"))));
    EXPECT_TRUE(one.contains(QStringLiteral("<title>Balance de sumas</title>")));
    EXPECT_TRUE(one.contains(QStringLiteral("Señor Núñez")));
    EXPECT_FALSE(one.contains(QStringLiteral("-250.00")));
    EXPECT_TRUE(two.contains(QStringLiteral("-250.00")));
    EXPECT_TRUE(two.contains(QStringLiteral("href=\"balance.htm\"")));
    // Just the two pages may be in the folder. The count has to come before the second export,
    // which adds files.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 2);

    // One file; another character set writes references; a style sheet beside the pages.
    html.MultiPageOutput = false;
    html.CharSet = QStringLiteral("ISO-8859-1");
    html.CreateCSS = true;
    html.FilenamePrefix = QStringLiteral("todo.html");
    html.Export(*pages);
    const QByteArray all = readAll(path(QStringLiteral("todo.html")));
    // 241 and 250 are the code points of ñ and ú. They are written as references although
    // ISO-8859-1 has both letters.
    EXPECT_TRUE(all.contains("Se&#241;or N&#250;&#241;ez"));
    EXPECT_TRUE(all.contains("-250.00"));
    EXPECT_TRUE(all.contains("href=\"todo.css\""));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("todo.css"))));
}

TEST_F(Writers, RtfPutsEachPageInASectionOfItsOwn)
{
    report::RtfExport rtf;
    rtf.FileName = path(QStringLiteral("balance.rtf"));
    rtf.Export(*pages);
    const QByteArray bytes = readAll(rtf.FileName);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // RTF groups are nested in braces, so unequal counts would mean a broken document. The sample
    // data holds no braces of its own.
    EXPECT_EQ(bytes.count('{'), bytes.count('}'));
    // Each page's frames, then the paragraph they anchor to, in a section of the page's size.
    const int cut = bytes.indexOf("\\sect\\sectd");
    ASSERT_GT(cut, 0);
    EXPECT_EQ(bytes.count("\\sect\\sectd"), 1);
    EXPECT_EQ(bytes.count("\\sectd\\sbkpage\\pgwsxn8000\\pghsxn6000"), 2);
    // \sbkpage already starts each section on a new page; a \page as well would add another break.
    EXPECT_FALSE(bytes.contains("\\page "));
    const QByteArray first = bytes.left(cut), second = bytes.mid(cut);
    // Letters outside ASCII are written as hexadecimal codes of code page 1252, the one named in
    // the header: f1 is ñ and fa is ú.
    EXPECT_TRUE(first.contains("Se\\'f1or N\\'fa\\'f1ez"));
    EXPECT_FALSE(first.contains("-250.00"));
    EXPECT_TRUE(second.contains("-250.00"));
    EXPECT_TRUE(first.endsWith("\\pard\\plain\\fs2\\par\n"));
    EXPECT_TRUE(second.endsWith("\\pard\\plain\\fs2\\par\n}\n"));
}

TEST_F(Writers, TextIsDelimitedInEitherEncoding)
{
    report::TextExport txt;
    txt.FileName = path(QStringLiteral("balance.txt"));
    txt.Export(*pages);
    const QByteArray ansi = readAll(txt.FileName);
    // The title line has an empty second column, hence its trailing comma. Just the values with a
    // comma inside are quoted, and an empty line parts the pages. The literal is split after \xF1
    // because the "e" that follows would be read as part of the hexadecimal escape.
    EXPECT_EQ(ansi, QByteArray("Resumen del a\xF1o,\r\nSe\xF1or N\xFA\xF1"
                               "ez,\"1,234.50\"\r\n\r\n"
                               "Resumen del a\xF1o,\r\n\"a,b\",-250.00\r\n"));

    txt.SuppressEmptyLines = true;
    // With ";" as the delimiter, the values containing commas need no quotes.
    txt.TextDelimiter = QStringLiteral(";");
    txt.Unicode = true;
    txt.Export(*pages);
    const QByteArray wide = readAll(txt.FileName);
    // FF FE is the byte order mark of little-endian UTF-16. The check is fatal because the lines
    // below skip these two bytes.
    ASSERT_TRUE(wide.startsWith("\xFF\xFE"));
    const QString back = QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData() + 2),
                                            (wide.size() - 2) / 2);
    EXPECT_EQ(back, QStringLiteral(
                        "Resumen del año;\r\nSeñor Núñez;1,234.50\r\nResumen del año;\r\na,b;-250.00\r\n"));
    // "Resumen del a" is 13 characters, so ñ starts at byte 2 + 2 x 13 = 28, low byte first. The
    // length is given because the second byte is zero.
    EXPECT_EQ(wide.mid(2 + 2 * 13, 2), QByteArray("\xF1\x00", 2));  // the ñ of "año"
}

TEST_F(Writers, AFailedExportLeavesNoHalfFile)
{
    // No folder: no file anywhere, for every writer.
    const QString missing = path(QStringLiteral("no/existe/"));
    for (report::ExportFormat f :
         {report::ExportFormat::Rtf, report::ExportFormat::Pdf, report::ExportFormat::Html,
          report::ExportFormat::Xlsx, report::ExportFormat::Tiff, report::ExportFormat::Text}) {
        auto filter = report::CreateExportFilter(f);
        filter->FileName = missing + QStringLiteral("salida");
        // The HTML writer takes a folder and a name prefix, so FileName alone would not send it to
        // the missing folder.
        if (auto* h = dynamic_cast<report::HtmlExport*>(filter.get())) {
            h->FilenamePrefix = QStringLiteral("salida.htm");
            h->HTMLOutputPath = missing;
        }
        try {
            filter->Export(*pages);
            // This records a failure without leaving the loop, so the remaining formats are still
            // tried; the number tells which one failed.
            ADD_FAILURE() << int(f);
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, report::ErrExportWrite) << int(f);
        }
    }
    // The missing folder must not have been created either. This check needs the folder still
    // empty, so it comes before the old files are written.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A page too large to draw fails mid-way: the old file stays as it was.
    writeFile(path(QStringLiteral("viejo.tif")), "viejo");
    report::TiffExport tif;
    tif.FileName = path(QStringLiteral("viejo.tif"));
    // At 40000 dots per inch the page would be about 222,222 by 166,667 dots.
    tif.Resolution = 40000;
    EXPECT_THROW(tif.Export(*pages), vb::ErrObject);
    EXPECT_EQ(readAll(tif.FileName), QByteArray("viejo"));

    // HTML is all files or none: the second page's name is taken by a folder.
    writeFile(path(QStringLiteral("balance.htm")), "viejo");
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("balance-2.htm")));
    report::HtmlExport html;
    html.FilenamePrefix = QStringLiteral("balance.htm");
    html.HTMLOutputPath = tmp.path();
    EXPECT_THROW(html.Export(*pages), vb::ErrObject);
    EXPECT_EQ(readAll(path(QStringLiteral("balance.htm"))), QByteArray("viejo"));
    // The listing shows that no staged page was left beside the old file and the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"balance-2.htm", "balance.htm", "viejo.tif"}));
}

TEST_F(Writers, ReplacingAnOldFileWhole)
{
    // The old file is far longer than the new text, so anything left of its tail would push the
    // size over 200.
    writeFile(path(QStringLiteral("balance.txt")), QByteArray(5000, 'x'));
    report::TextExport txt;
    txt.FileName = path(QStringLiteral("balance.txt"));
    txt.Export(*pages);
    EXPECT_TRUE(readAll(txt.FileName).startsWith("Resumen"));
    EXPECT_LT(readAll(txt.FileName).size(), 200);
}

TEST_F(Writers, AMoveThatFailsPutsTheOldPagesBack)
{
    writeFile(path(QStringLiteral("balance.htm")), "viejo 1");
    writeFile(path(QStringLiteral("balance-2.htm")), "viejo 2");
    // Once every page is staged, the second one's name turns into a folder with a file in it.
    static QString segunda;
    // The variable is static so that the lambda below can use it without capturing anything.
    segunda = path(QStringLiteral("balance-2.htm"));
    report::StagedSet::StepHook = [](const char* step) {
        if (QByteArray(step) == "journal") {
            // The old page is swapped for a folder, and the file inside keeps that folder from
            // being removed like an empty one.
            QFile::remove(segunda);
            QDir().mkpath(segunda);
            writeFile(segunda + QStringLiteral("/dentro"), "x");
        }
    };
    report::HtmlExport html;
    html.FilenamePrefix = QStringLiteral("balance.htm");
    html.HTMLOutputPath = tmp.path();
    try {
        html.Export(*pages);
        ADD_FAILURE() << "exported";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, report::ErrExportWrite);
        // The description has to name the file that could not be replaced.
        EXPECT_TRUE(e.Description.contains(QStringLiteral("balance-2.htm"))) << e.Description.toStdString();
    }
    // The hook is shared by all exports in the process; left set, it would tamper with later ones.
    report::StagedSet::StepHook = nullptr;
    EXPECT_EQ(readAll(path(QStringLiteral("balance.htm"))), QByteArray("viejo 1"));
    // Hidden entries are listed too, so a leftover staging or journal file would show. The text
    // "viejo 2" is not looked for, since the hook itself deleted that file.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"balance-2.htm", "balance.htm"}));
}
