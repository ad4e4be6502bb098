// The chart of accounts (report 60, the shipped layout) exported through the dialog as a
// user exports it from the preview, each file read back by a real reader of its format.

#include "tests/reports/RunnerFixture.h"
#include "reports/ImpresionPlanCuentas.h"
#include "reports/frmReportesExportar.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <map>


using namespace reportstest;

namespace {

struct Cuenta {
    QString codigo;
    QString nombre;
    QString trabajaCon;  // "" stores Null
};

// Two titles of three chapters of three headings of nine accounts: 188 accounts, four pages;
// every other one works with nothing.
std::vector<Cuenta> Plan()
{
    std::vector<Cuenta> out;
    int n = 0;
    // Pads b, c and d to two digits, so add(1, 2, 3, 4) makes the code 1020304. A number above 99
    // would lengthen the code beyond the seven digits the tests look for. The counter n alternates
    // Null and "Pesos", beginning with Null, so 94 of the 188 accounts work with "Pesos".
    auto add = [&](int a, int b, int c, int d, const QString& nombre) {
        out.push_back({QStringLiteral("%1%2%3%4")
                           .arg(a)
                           .arg(b, 2, 10, QChar(u'0'))
                           .arg(c, 2, 10, QChar(u'0'))
                           .arg(d, 2, 10, QChar(u'0')),
                       nombre, n++ % 2 ? QStringLiteral("Pesos") : QString()});
    };
    // Each parent is added before its children, so the list comes out in ascending order of code.
    for (int a = 1; a <= 2; ++a) {
        add(a, 0, 0, 0, QStringLiteral("Titulo %1").arg(a));
        for (int b = 1; b <= 3; ++b) {
            add(a, b, 0, 0, QStringLiteral("Capitulo %1.%2").arg(a).arg(b));
            for (int c = 1; c <= 3; ++c) {
                add(a, b, c, 0, QStringLiteral("Rubro %1.%2.%3").arg(a).arg(b).arg(c));
                for (int d = 1; d <= 9; ++d)
                    add(a, b, c, d, QStringLiteral("Cuenta %1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d));
            }
        }
    }
    return out;
}

class ExportarPlanTest : public RunnerFixture {
protected:
    void SetUp() override
    {
        RunnerFixture::SetUp();
        Catalogo(60, "Plan de Cuentas", "60");
        db_->withRaw(kPrincipal, [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            for (const Cuenta& c : Plan()) {
                q.prepare(
                    QStringLiteral("INSERT INTO PlanCuentas (codigo, Nombre, Imputa, TrabajaCon, Colectiva, "
                                   "Tip_Cta, Cosecha) VALUES (?, ?, 1, ?, 0, ?, 1)"));
                q.addBindValue(c.codigo);
                q.addBindValue(c.nombre);
                // A null of string type stores Null, where an empty string would store a text of
                // no length.
                q.addBindValue(c.trabajaCon.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                      : QVariant(c.trabajaCon));
                // The longest run of zeros is tested first, because a title such as 1000000 also
                // ends in the shorter ones. 1010000 gives 2, 1010100 gives 3 and 1010101 gives 4.
                q.addBindValue(c.codigo.endsWith(QStringLiteral("000000")) ? 1
                               : c.codigo.endsWith(QStringLiteral("0000")) ? 2
                               : c.codigo.endsWith(QStringLiteral("00"))   ? 3
                                                                           : 4);
                // A failed insert is reported with its error and the loop goes on to the next
                // account.
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        });
    }

    // Previews the chart, presses "Guardar" and exports in the format to the file. The pages
    // of the preview, as words by page.
    std::vector<QStringList> Exportar(int formato, const QString& archivo)
    {
        std::vector<QStringList> paginas;
        forms::seams().saveFile = [&](const QString&, const QString&, const QString&) { return archivo; };
        // The calls nest: the print opens the preview, whose button opens the dialog, which
        // enDialogo then fills in. All the hooks must therefore be set before the print starts.
        enPreview = [&](report::Preview& p, rptReporte& rpt) {
            const report::Pages pages = rpt.PageCollection();
            // The words are taken before the button is pressed, so they show the pages as
            // previewed, whatever the export does afterwards.
            for (int i = 0; i < pages->Count(); ++i)
                paginas.push_back(PageWords(pages->Item(i)));
            p.ClickTool(23);  // "Guardar"
        };
        enDialogo = [&](QDialog* d) {
            auto* f = qobject_cast<frmReportesExportar*>(d);
            ASSERT_NE(f, nullptr);
            // One index picks both the format in the list and its browse button; the tests use 0
            // for RTF and 5 for text.
            f->cboExportFormat->setCurrentIndex(formato);
            f->btnBrowse(formato)->click();
            f->btnOk->click();
            EXPECT_EQ(f->result(), QDialog::Accepted);
        };
        reports::ImprimirPlanCuentas();
        // An export that shows any message box fails the test, even if it has written a file.
        EXPECT_TRUE(cajas.isEmpty()) << cajas.join(u'\n').toStdString();
        return paginas;
    }
};

// The account codes of a page's text and how many of its accounts work with "Pesos".
struct Contenido {
    QStringList codigos;
    int pesos = 0;
    // Compares member by member, so the order of the codes and any repeated code count too.
    bool operator==(const Contenido&) const = default;
};

// Lets GoogleTest print the codes and the count when a comparison fails. It must stay in the
// namespace of Contenido to be found.
void PrintTo(const Contenido& c, std::ostream* os)
{
    *os << c.codigos.join(u' ').toStdString() << " / " << c.pesos;
}

// Reduces a page to what survives a change of format, so that the words of a preview and the text
// of a PDF can be compared despite their different spacing.
Contenido DeTexto(const QString& texto)
{
    Contenido c;
    static const QRegularExpression codigo(QStringLiteral("\\b\\d{7}(?=-)"));
    for (auto it = codigo.globalMatch(texto); it.hasNext();)
        c.codigos << it.next().captured();
    // Counts the word wherever it stands, which works because no account name in Plan() contains
    // it.
    c.pesos = int(texto.count(QStringLiteral("Pesos")));
    return c;
}

}  // namespace

TEST_F(ExportarPlanTest, RtfOpensInAWordProcessorWithTheSamePages)
{
    const QString rtf = TmpPath(QStringLiteral("plan.rtf"));
    const std::vector<QStringList> paginas = Exportar(0, rtf);
    // The loop below indexes four pages of paginas, so a different number has to stop the test
    // here.
    ASSERT_EQ(paginas.size(), 4u);
    // LibreOffice's own converter, on a profile of the test's own.
    const QString perfil = QStringLiteral("file://") + TmpPath(QStringLiteral("perfil-office"));
    const reporttest::ToolRun conv =
        reporttest::RunTool(QStringLiteral("soffice"),
                            {QStringLiteral("-env:UserInstallation=") + perfil, QStringLiteral("--headless"),
                             QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                             QStringLiteral("pdf"), QStringLiteral("--outdir"),
                             TmpPath(QStringLiteral("office")), rtf},
                            240000);
    ASSERT_EQ(conv.exitCode, 0) << "soffice (libreoffice-writer-nogui) is needed";
    // The converter names its output after the input file, so plan.rtf becomes plan.pdf in the
    // output folder.
    const QString pdf = TmpPath(QStringLiteral("office/plan.pdf"));
    const reporttest::ToolRun info = reporttest::RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b"))))
        << info.out.toStdString();
    const reporttest::ToolRun text = reporttest::RunTool(QStringLiteral("pdftotext"),
                                                         {QStringLiteral("-layout"), pdf,
                                                          QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so four pages give a fifth, empty piece. That is
    // why the next check asks for at least four.
    const QStringList hojas = text.out.split(u'\f');
    ASSERT_GE(hojas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const Contenido esperado = DeTexto(paginas[size_t(i)].join(u'\n'));
        // Guards the comparison below, which two pages without any code would also pass. The 188
        // accounts over four pages make 47 a page on average.
        EXPECT_GT(esperado.codigos.size(), 30);
        EXPECT_EQ(DeTexto(hojas[i]), esperado);
        EXPECT_TRUE(hojas[i].contains(QStringLiteral("Página"))) << hojas[i].toStdString();
        // The word boundary after the number keeps page 1 from being satisfied by a page 10 or 12.
        EXPECT_TRUE(hojas[i].contains(QRegularExpression(QStringLiteral("Página\\s+%1\\b").arg(i + 1))));
    }
}

TEST_F(ExportarPlanTest, TextKeepsEveryColumnInEveryRow)
{
    const QString txt = TmpPath(QStringLiteral("plan.txt"));
    Exportar(5, txt);
    // Python's own reader of delimited text: the fields of each row, joined by "|".
    const QString script = QStringLiteral("import csv, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                          "    for row in csv.reader(f):\n"
                                          "        print(len(row), '|'.join(row), sep='\\t')\n");
    const reporttest::ToolRun r = reporttest::RunPython(script, {txt});
    ASSERT_EQ(r.exitCode, 0) << "python3 is needed";
    QSet<int> anchos;
    QStringList titulos;
    std::map<QString, QStringList> cuentas;
    for (const QString& linea : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const int n = linea.section(u'\t', 0, 0).toInt();
        // Takes everything after the first tab, so a tab inside a field would not cut the row
        // short.
        const QStringList campos = linea.section(u'\t', 1).split(u'|');
        if (n == 0)
            continue;  // the empty line between pages
        anchos << n;
        if (campos.contains(QStringLiteral("Trabaja con")))
            titulos = campos;
        // Trims the indent and keeps what stands before the hyphen. The caption "Cuenta" has six
        // letters, so the test for seven characters leaves it out.
        const QString codigo = campos[0].trimmed().section(u'-', 0, 0);
        if (codigo.size() == 7)
            cuentas[codigo] = campos;
    }
    // One width for all rows means that an empty column still has its field, so a position found
    // in the captions holds for every account.
    EXPECT_EQ(anchos.size(), 1) << r.out.toStdString();
    const qsizetype trabaja = titulos.indexOf(QStringLiteral("Trabaja con"));
    // Not asserted, unlike trabaja: if the caption is missing this is -1, value(-1) is empty, and
    // the check on the type below fails.
    const qsizetype tipo = titulos.indexOf(QStringLiteral("Tipo"));
    ASSERT_GE(trabaja, 0);
    const std::vector<Cuenta> plan = Plan();
    // The map holds one entry per code, so equal sizes mean as many different codes were read as
    // were inserted.
    ASSERT_EQ(cuentas.size(), plan.size());
    for (const Cuenta& c : plan) {
        const QStringList& campos = cuentas[c.codigo];
        // An account stored with Null must show an empty field here. A row that is too short would
        // give the same empty text, and the check for a single width is what tells them apart.
        EXPECT_EQ(campos.value(trabaja), c.trabajaCon) << c.codigo.toStdString();
        EXPECT_FALSE(campos.value(tipo).isEmpty()) << c.codigo.toStdString();
        EXPECT_EQ(campos.value(tipo + 1), QString::fromUtf8("Sí")) << c.codigo.toStdString();  // Imputa
    }
}
