// What the writers put in their files, cell by cell and page by page, as real readers of
// each format read it back; the modes the files get; and the groups of two levels the files
// carry.

#include "tests/platform/report/ReportTestSupport.h"
#include "platform/report/Export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace reporttest;

namespace {

// Gives a test one report and one temporary directory; the files it writes go there and are
// deleted with the fixture.
class Readback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    // A fatal failure in SetUp keeps gtest from running the test body, so no test writes to an
    // invalid directory.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString path(const QString& name) const { return tmp.filePath(name); }

    // A row of the detail a value, one field wide.
    report::Pages Valores(const QStringList& valores)
    {
        // The design is set again on each call, so a test can call this in a loop, once per case,
        // and get pages that hold just the values passed.
        rpt.SetDesign(Layout(QStringLiteral(
            "<Detail Height=\"300\"><Field Name=\"fldValor\" DataField=\"Valor\" Width=\"3000\" Height=\"240\"/></Detail>")));
        std::vector<QStringList> rows;
        for (const QString& v : valores)
            rows.push_back({v});
        rpt.dataControl().Recordset = Rows({"Valor"}, rows);
        rpt.Run();
        return rpt.PageCollection();
    }

    QTemporaryDir tmp;
    RecordingReport rpt;
};

// The mode a new file of the path gets.
mode_t Modo(const QString& file)
{
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // file that cannot be read by stat gives 0, which differs from both modes expected below and
    // so fails the check.
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST_F(Readback, SpreadsheetCellsKeepTheirValueAndFormat)
{
    struct Caso {
        const char* texto;
        // Written as Python's repr() prints it: text comes in quotes and a number without them, so
        // '007' is a text cell and 12 a numeric one.
        const char* valor;    // as openpyxl gives it
        const char* formato;  // number_format
    };
    // What looks like a number is stored as one and its look goes to the format: "1,234.50"
    // becomes 1234.5 with "#,##0.00", which shows the comma and both decimals again. In "1,23" the
    // comma is not followed by three digits, so the cell stays text.
    const Caso casos[] = {
        {"007", "'007'", "General"},         // a code keeps its zeros
        {"1,234.50", "1234.5", "#,##0.00"},  // an amount keeps its two decimals
        {"-250.00", "-250", "0.00"},
        {"1,000", "1000", "#,##0"},
        {"12", "12", "General"},
        {"0.125", "0.125", "0.000"},
        {"12/05/2023", "'12/05/2023'", "General"},
        {"1,23", "'1,23'", "General"},  // not a grouping: text
    };
    QStringList textos;
    for (const Caso& c : casos)
        textos << QLatin1String(c.texto);
    report::XlsxExport xlsx;
    xlsx.FileName = path(QStringLiteral("valores.xlsx"));
    // The pages returned by Valores are a temporary that lives until Export has returned.
    xlsx.Export(*Valores(textos));
    // Prints a line for each cell that holds something, row by row, with value and format
    // separated by a tab. As a value fills one row, the lines come out in the order of the cases.
    const QString script = QStringLiteral("import sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                          "for row in ws.iter_rows():\n"
                                          "    for c in row:\n"
                                          "        if c.value is not None:\n"
                                          "            print(repr(c.value), c.number_format, sep='\\t')\n");
    const ToolRun r = RunPython(script, {xlsx.FileName});
    ASSERT_EQ(r.exitCode, 0) << "python3-openpyxl is needed";
    const QStringList lineas = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Fatal, because the loop below indexes the lines by case; a missing or extra cell would pair
    // values with the wrong case.
    ASSERT_EQ(lineas.size(), qsizetype(std::size(casos))) << r.out.toStdString();
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(lineas[qsizetype(i)], QStringLiteral("%1\t%2").arg(QLatin1String(casos[i].valor),
                                                                     QLatin1String(casos[i].formato)))
            << casos[i].texto;
}

TEST_F(Readback, TextQuotesWhatHoldsTheDelimiterOrAQuote)
{
    struct Caso {
        const char* delimitador;
        const char* texto;
        const char* campo;
    };
    // A field is quoted when it holds the delimiter in use or a quote, and quotes inside it are
    // doubled: dijo "no" becomes "dijo ""no""". With ";" as the delimiter, a,b needs no quotes,
    // while x;y does.
    const Caso casos[] = {
        {",", "Bar \"El Sol\", centro", "\"Bar \"\"El Sol\"\", centro\""},
        {",", "dijo \"no\"", "\"dijo \"\"no\"\"\""},
        {",", "a,b", "\"a,b\""},
        {",", "llano", "llano"},
        {";", "a,b", "a,b"},
        {";", "x;y", "\"x;y\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        report::TextExport txt;
        txt.FileName = path(QStringLiteral("valor.txt"));
        txt.TextDelimiter = QLatin1String(c.delimitador);
        txt.Export(*Valores({QString::fromLatin1(c.texto)}));
        QFile f(txt.FileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // One row of one field makes the whole file, so the comparison covers the line ending too:
        // llano has to be exactly "llano" and CR LF, with nothing before or after.
        EXPECT_EQ(f.readAll(), QByteArray(c.campo) + "\r\n");
    }
    // Python's reader gives back the value.
    report::TextExport txt;
    txt.FileName = path(QStringLiteral("bar.txt"));
    txt.Export(*Valores({QStringLiteral("Bar \"El Sol\", centro")}));
    // The reader splits on commas by default, so a list of a single element shows that the comma
    // in the value was not taken for a separator. newline='' hands the CR LF to the csv module
    // untouched.
    const ToolRun r =
        RunPython(QStringLiteral("import csv,sys; print(next(csv.reader(open(sys.argv[1], newline=''))))"),
                  {txt.FileName});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("['Bar \"El Sol\", centro']"));
}

TEST_F(Readback, TiffPagesAreMinIsWhiteNumberedFromZero)
{
    // Two rows of 4000 do not fit on one page, so each gets its own. The large text and the frame
    // put enough ink on a page for the count below.
    rpt.SetDesign(Layout(QStringLiteral(
        "<Detail Height=\"4000\"><Field Name=\"fldValor\" DataField=\"Valor\" Width=\"6000\" Height=\"600\" FontSize=\"30\"/>"
        "<Shape Name=\"shMarco\" Top=\"800\" Width=\"6000\" Height=\"2000\"/></Detail>")));
    rpt.dataControl().Recordset = Rows({"Valor"}, {{"Primera"}, {"Segunda"}});
    rpt.Run();
    ASSERT_EQ(rpt.PageCollection()->Count(), 2);
    report::TiffExport tif;
    tif.FileName = path(QStringLiteral("paginas.tif"));
    tif.Export(*rpt.PageCollection());
    const ToolRun info = RunTool(QStringLiteral("tiffinfo"), {tif.FileName});
    ASSERT_EQ(info.exitCode, 0) << "tiffinfo (libtiff-tools) is needed";
    // Min-is-white means that a 0 bit is paper and a 1 bit is ink; the count of set bits further
    // down relies on it.
    EXPECT_EQ(info.out.count(QStringLiteral("Photometric Interpretation: min-is-white")), 2)
        << info.out.toStdString();
    // tiffinfo prints the page's number and the total, so the two pages of the file read 0-2 and
    // 1-2.
    EXPECT_TRUE(info.out.contains(QStringLiteral("Page Number: 0-2")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("Page Number: 1-2")));
    // Unpacked by libtiff, the ink is a small part of each page: white paper, black text.
    const QString plano = path(QStringLiteral("plano.tif"));
    ASSERT_EQ(RunTool(QStringLiteral("tiffcp"),
                      {QStringLiteral("-c"), QStringLiteral("none"), tif.FileName, plano})
                  .exitCode,
              0);
    // With -d tiffinfo also dumps the strip data in hexadecimal; having been rewritten with no
    // compression, those bytes are the pixels themselves.
    const ToolRun datos = RunTool(QStringLiteral("tiffinfo"), {QStringLiteral("-d"), plano});
    QStringList tiras = datos.out.split(QStringLiteral("Strip 0:"));
    // The piece before the first strip is directory text, not pixels. What is left is one piece
    // per page, as each page has a strip 0.
    tiras.removeFirst();
    ASSERT_EQ(tiras.size(), 2);
    // Matches a line made up entirely of byte pairs with a space before each, such as " 00 ff 0f";
    // the tags tiffinfo prints between pages do not match and are skipped.
    static const QRegularExpression fila(QStringLiteral("^( [0-9a-f]{2})+$"));
    for (const QString& t : tiras) {
        long unos = 0, bits = 0;
        for (const QString& l : t.split(u'\n')) {
            if (!fila.match(l).hasMatch())
                continue;
            for (const QString& b : l.split(u' ', Qt::SkipEmptyParts)) {
                // Counts the ink bits of one byte: "0f" adds 4 to unos and 8 to bits.
                unos += __builtin_popcount(b.toUInt(nullptr, 16));
                bits += 8;
            }
        }
        // At least 800,000 pixels must have been read, or the proportions below would say nothing
        // about the page.
        ASSERT_GT(bits, 1000 * 800);
        // Ink has to lie between a thousandth and a tenth of the page. A blank page fails the
        // lower bound, and one with black and white swapped fails the upper.
        EXPECT_GT(unos, bits / 1000);
        EXPECT_LT(unos, bits / 10);
    }
}

TEST_F(Readback, ATiffBelowTheResolutionFloorIsRefused)
{
    const report::Pages pages = Valores({QStringLiteral("Hola")});
    // An earlier file stands at the target, so the loop can see that a refusal leaves its bytes as
    // they were: the resolution has to be checked before the file is opened for writing.
    QFile viejo(path(QStringLiteral("viejo.tif")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    // A negative value, zero, one, and the last value under the floor.
    for (int dpi : {-5, 0, 1, report::TiffExport::MinResolution - 1}) {
        SCOPED_TRACE(dpi);
        report::TiffExport tif;
        tif.FileName = viejo.fileName();
        tif.Resolution = dpi;
        try {
            tif.Export(*pages);
            ADD_FAILURE() << "exported";
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument);
            EXPECT_TRUE(e.Description.contains(QStringLiteral("resolución"))) << e.Description.toStdString();
        }
        ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
        EXPECT_EQ(viejo.readAll(), QByteArray("viejo"));
        viejo.close();
    }
    report::TiffExport tif;
    tif.FileName = viejo.fileName();
    // The floor itself is accepted. tiffinfo then reads the file, which it could not do if the old
    // text were still there.
    tif.Resolution = report::TiffExport::MinResolution;
    tif.Export(*pages);
    EXPECT_EQ(RunTool(QStringLiteral("tiffinfo"), {tif.FileName}).exitCode, 0);
}

TEST_F(Readback, EveryFileFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    const report::Pages pages = Valores({QStringLiteral("uno"), QStringLiteral("dos")});
    // The umask belongs to the whole process, so the old one is kept to be put back at the end. A
    // file created with 0666 under 027 comes out as 0640.
    const mode_t antes = ::umask(027);
    for (report::ExportFormat f :
         {report::ExportFormat::Rtf, report::ExportFormat::Pdf, report::ExportFormat::Html,
          report::ExportFormat::Xlsx, report::ExportFormat::Tiff, report::ExportFormat::Text}) {
        SCOPED_TRACE(int(f));
        // A folder per format, so that the first export creates its files and does not find those
        // of another format.
        const QString carpeta = path(QStringLiteral("modos-%1").arg(int(f)));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        auto filter = report::CreateExportFilter(f);
        filter->FileName = carpeta + QStringLiteral("/salida");
        QStringList archivos{filter->FileName};
        // HTML writes several files named from a prefix and a folder, so the list to check comes
        // from the filter itself. The two short rows fit on one page, which gives one page file
        // and the style sheet.
        if (auto* h = dynamic_cast<report::HtmlExport*>(filter.get())) {
            h->FilenamePrefix = QStringLiteral("salida.htm");
            h->HTMLOutputPath = carpeta;
            h->CreateCSS = true;
            archivos = h->Files(pages->Count());
            ASSERT_EQ(archivos.size(), 2);  // the page and the style sheet
        }
        filter->Export(*pages);
        for (const QString& a : archivos)
            EXPECT_EQ(Modo(a), 0640u) << a.toStdString();
        // A file replaced keeps the mode it had.
        for (const QString& a : archivos)
            ASSERT_TRUE(QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::ReadOther));
        // The mode was just set to 0644, which umask 027 cannot give to a new file because it
        // takes away reading by others. Finding 0644 afterwards shows that the mode was carried
        // over.
        filter->Export(*pages);
        for (const QString& a : archivos)
            EXPECT_EQ(Modo(a), 0644u) << a.toStdString();
    }
    ::umask(antes);
}

TEST_F(Readback, AnInnerGroupStartsAgainWhenTheOuterOneChanges)
{
    // "y" closes the inner groups of both zones: A's and then B's, a group of its own.
    rpt.SetDesign(Layout(QStringLiteral(
        "<GroupHeader1 Height=\"200\" GroupKey=\"Zona\"><Field Name=\"fldZona\" DataField=\"Zona\" Width=\"900\" Height=\"180\"/></GroupHeader1>"
        "<GroupHeader2 Height=\"200\" GroupKey=\"Sub\"><Field Name=\"fldSub\" DataField=\"Sub\" Width=\"900\" Height=\"180\"/></GroupHeader2>"
        "<Detail Height=\"200\"><Field Name=\"fldN\" DataField=\"N\" Width=\"900\" Height=\"180\"/></Detail>"
        "<GroupFooter2 Height=\"200\"><Field Name=\"fldFin2\" DataField=\"Sub\" Width=\"900\" Height=\"180\"/></GroupFooter2>"
        "<GroupFooter1 Height=\"200\"><Field Name=\"fldFin1\" DataField=\"Zona\" Width=\"900\" Height=\"180\"/></GroupFooter1>")));
    // Between the second and third rows Zona changes while Sub stays "y", and between the fifth
    // and sixth Sub stays "z". Comparing Sub alone would miss both breaks.
    rpt.dataControl().Recordset = Rows({"Zona", "Sub", "N"}, {{"A", "x", "1"},
                                                              {"A", "y", "2"},
                                                              {"B", "y", "3"},
                                                              {"B", "y", "4"},
                                                              {"B", "z", "5"},
                                                              {"C", "z", "6"}});
    rpt.watch = QStringList{"fldZona", "fldSub", "fldN", "fldFin2", "fldFin1"};
    rpt.Run();
    QStringList orden;
    // A log entry such as "Detail.BeforePrint p1 1" is cut down to "Detail 1": the part before the
    // dot and whatever follows the second space. The page number is dropped, as just the order
    // matters here.
    for (const QString& e : rpt.log)
        if (e.contains(QStringLiteral(".BeforePrint")))
            orden << e.section(u'.', 0, 0) + u' ' + e.section(u' ', 2);
    // The inner footer comes before the outer one, and both show the group that ended, not the row
    // that closed it: "GroupFooter2 y" and "GroupFooter1 A" are printed before B's first header.
    EXPECT_EQ(orden, (QStringList{"GroupHeader1 A", "GroupHeader2 x", "Detail 1",       "GroupFooter2 x",
                                  "GroupHeader2 y", "Detail 2",       "GroupFooter2 y", "GroupFooter1 A",
                                  "GroupHeader1 B", "GroupHeader2 y", "Detail 3",       "Detail 4",
                                  "GroupFooter2 y", "GroupHeader2 z", "Detail 5",       "GroupFooter2 z",
                                  "GroupFooter1 B", "GroupHeader1 C", "GroupHeader2 z", "Detail 6",
                                  "GroupFooter2 z", "GroupFooter1 C"}));
}
