/*
 * Drives the export dialog without a screen, through replaceable hooks: forms::seams() stands in
 * for modal display, save box and message box, and report::exportSeams() supplies the filters. A
 * test that exports first sets the answers with GrabarFiltros and Nombres, then calls Abrir, which
 * runs ExportReport on the fixture's report and works the dialog's controls from a callback. A
 * recording filter copies itself into dados when asked to export, so the options it was given can
 * be read after the dialog is gone. The last two tests leave GrabarFiltros out and write real
 * files.
 */
#include "tests/reports/ReportsFixture.h"
#include "reports/frmReportesExportar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace reportstest;

namespace {

// Records what the dialog hands a filter, and writes nothing (or fails, when told to).
template <class F>
class Grabador : public F {
public:
    // The list belongs to the test and is held by plain pointer, so it must outlive the filter.
    // The copies made in Export get nullptr here: they are there to be read, and exporting through
    // one would dereference that null.
    Grabador(std::vector<std::unique_ptr<report::ExportFilter>>* dados, bool falla)
        : dados_(dados), falla_(falla)
    {
    }
    void Export(const report::PageCollection& pages) override
    {
        paginas = pages.Count();
        // createFilter hands the filter over as a unique_ptr, so the test cannot count on it
        // living past the export. What it held is kept in a copy instead.
        auto copia = std::make_unique<Grabador<F>>(nullptr, false);
        // Assigns the F part alone, which carries the option fields the dialog has set. The list
        // pointer, the failure flag and paginas lie outside F, so the page count needs its own
        // line below.
        static_cast<F&>(*copia) = static_cast<const F&>(*this);
        copia->paginas = paginas;
        dados_->push_back(std::move(copia));
        // Raised after the copy is stored, so a failed export still leaves its entry in dados.
        if (falla_)
            vb::Raise(report::ErrExportWrite, QString(), QStringLiteral("disco lleno"));
    }
    int paginas = 0;

private:
    std::vector<std::unique_ptr<report::ExportFilter>>* dados_;
    bool falla_;
};

class FrmReportesExportarTest : public ReportsFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since Preparar and the tests build on what it installs.
        // The title is set on the report because the dialog takes it over as the HTML title.
        ReportsFixture::SetUp();
        Preparar(rpt, QStringLiteral("7"));
        rpt.TituloReporte = QStringLiteral("Balance de sumas");
    }

    // With falla true the filters record and then raise a write error. The hook captures this and
    // the address of dados, so it is valid for as long as the test object lives.
    void GrabarFiltros(bool falla = false)
    {
        report::exportSeams().createFilter =
            [this, falla](report::ExportFormat f) -> std::unique_ptr<report::ExportFilter> {
            switch (f) {
            case report::ExportFormat::Rtf:
                return std::make_unique<Grabador<report::RtfExport>>(&dados, falla);
            case report::ExportFormat::Pdf:
                return std::make_unique<Grabador<report::PdfExport>>(&dados, falla);
            case report::ExportFormat::Html:
                return std::make_unique<Grabador<report::HtmlExport>>(&dados, falla);
            case report::ExportFormat::Xlsx:
                return std::make_unique<Grabador<report::XlsxExport>>(&dados, falla);
            case report::ExportFormat::Tiff:
                return std::make_unique<Grabador<report::TiffExport>>(&dados, falla);
            case report::ExportFormat::Text:
                return std::make_unique<Grabador<report::TextExport>>(&dados, falla);
            }
            // Reached when the value is none of the six formats; the switch has no default.
            return nullptr;
        };
    }

    // Opens the dialog as "Guardar" does; the function acts while it is modal.
    void Abrir(const std::function<void(frmReportesExportar&)>& enDialogo)
    {
        // Takes the place of the modal loop: the callback runs while ExportReport waits for this
        // call to return, and the dialog's own result is passed back as a real modal call would
        // do. The captures are references to this call's arguments, so the hook must not be used
        // after Abrir returns.
        forms::seams().showModal = [&](QDialog* d) -> int {
            auto* f = qobject_cast<frmReportesExportar*>(d);
            EXPECT_NE(f, nullptr);
            ++mostrados;
            enDialogo(*f);
            return f->result();
        };
        // A new dialog for each call, so names and options set in one Abrir are gone in the next.
        // ExportReport is expected to return false whether the user accepts, cancels, or the
        // report itself fails.
        frmReportesExportar dlg;
        EXPECT_FALSE(dlg.ExportReport(rpt));
    }

    // The save box answers the next names in turn ("" cancels).
    void Nombres(QStringList nombres)
    {
        // The lambda is mutable because it owns a copy of the list and takes a name off it per
        // call. Once the list runs out it answers as a cancelled box. Calling Nombres again
        // replaces the hook, along with names still unused. The filter string is noted even when
        // the answer is a cancel.
        forms::seams().saveFile = [this, nombres](const QString&, const QString& filter,
                                                  const QString&) mutable {
            filtros << filter;
            return nombres.isEmpty() ? QString() : nombres.takeFirst();
        };
    }

    rptReporte rpt;
    std::vector<std::unique_ptr<report::ExportFilter>> dados;
    QStringList filtros;
    int mostrados = 0;
};

}  // namespace

TEST_F(FrmReportesExportarTest, OpensOnRtfWithEveryDefault)
{
    Abrir([&](frmReportesExportar& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Exportar Reporte"));
        // Sizes are in twips, the unit of the forms layer, not in pixels.
        EXPECT_EQ(forms::Width(&f), 5850);
        EXPECT_EQ(forms::Height(&f), 2505);
        EXPECT_EQ(f.SkinLabel1->text(), QStringLiteral("Formatos"));
        ASSERT_EQ(f.cboExportFormat->count(), 6);
        const char* textos[] = {" Formato de Texto Enriquecido (RTF)", " Formato Acrobat (PDF)",
                                " Documento de Internet (HTML)",       " Documento Microsoft Excel (XLSX)",
                                " Formato de Imagen TIF (TIF)",        " Archivo de Texto"};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(f.cboExportFormat->itemText(i), QString::fromLatin1(textos[i]));
            EXPECT_EQ(f.txtFilename(i)->text(), QString());
            EXPECT_TRUE(f.txtFilename(i)->isReadOnly());
            EXPECT_EQ(f.btnBrowse(i)->text(), QStringLiteral("..."));
            // The dialog is not really shown here, so isVisible would be false for its children.
            // isVisibleTo asks whether the frame would show if the dialog did.
            EXPECT_EQ(f.picOptions(i)->isVisibleTo(&f), i == 0);
            // A position in twips is rounded to whole pixels when it is set, so the expected value
            // makes the same round trip. The frames not in use are parked at -10000, far left of
            // the dialog.
            EXPECT_EQ(forms::Left(f.picOptions(i)),
                      forms::PixelsToTwips(forms::TwipsToPixels(i == 0 ? 1560 : -10000)));
        }
        EXPECT_EQ(f.cboExportFormat->currentIndex(), 0);
        // Equal cache keys mean that both pixmaps share the same contents, which proves the
        // picture came from the image list without comparing pixels.
        EXPECT_EQ(f.picFormato->pixmap().cacheKey(), f.ImageList1.value(QStringLiteral("pic0")).cacheKey());
        EXPECT_EQ(f.Opciones.cboAcrobatVersion, 1);
        EXPECT_EQ(f.Opciones.cboHTMLVersion, 1);
        EXPECT_EQ(f.Opciones.cboPDFJPGQuality, 2);
        EXPECT_EQ(f.Opciones.cboTOCFormat, 0);
        EXPECT_EQ(f.Opciones.cboXLSVersion, 5);
        EXPECT_EQ(f.Opciones.txtHTMLTitle, QStringLiteral("Balance de sumas"));
        EXPECT_FALSE(f.Opciones.lstPDFFonts.isEmpty());
        // The order ignores case, so "arial" sorts beside "Arial" rather than after "Zapf". A
        // strict comparison lets names that differ in case alone stand next to each other.
        EXPECT_TRUE(std::is_sorted(f.Opciones.lstPDFFonts.begin(), f.Opciones.lstPDFFonts.end(),
                                   [](const QString& a, const QString& b) {
                                       return a.compare(b, Qt::CaseInsensitive) < 0;
                                   }));
        EXPECT_EQ(f.Paginas->Count(), 3);
        // Format 4 was hidden at the start, so the change must show its frame, hide frame 0 and
        // swap the picture.
        f.cboExportFormat->setCurrentIndex(4);
        EXPECT_TRUE(f.picOptions(4)->isVisibleTo(&f));
        EXPECT_FALSE(f.picOptions(0)->isVisibleTo(&f));
        EXPECT_EQ(f.picFormato->pixmap().cacheKey(), f.ImageList1.value(QStringLiteral("pic4")).cacheKey());
    });
    EXPECT_EQ(mostrados, 1);
    EXPECT_TRUE(cajas.isEmpty());
}

TEST_F(FrmReportesExportarTest, ANamePerFormatAndACancelledBox)
{
    GrabarFiltros();
    // Three answers for three clicks on a browse button: a name for PDF, a cancel for RTF, then a
    // name for RTF. The empty string in the middle is the cancel.
    Nombres({TmpPath("a.pdf"), QString(), TmpPath("b.rtf")});
    Abrir([&](frmReportesExportar& f) {
        f.cboExportFormat->setCurrentIndex(1);
        f.btnBrowse(1)->click();
        EXPECT_EQ(f.txtFilename(1)->text(), TmpPath("a.pdf"));
        f.cboExportFormat->setCurrentIndex(0);
        f.btnOk->click();  // RTF has no name of its own: nothing, silently
        EXPECT_TRUE(dados.empty());
        EXPECT_FALSE(f.result() == QDialog::Accepted);
        f.btnBrowse(0)->click();  // cancelled
        EXPECT_EQ(f.txtFilename(0)->text(), QString());
        EXPECT_EQ(f.txtFilename(1)->text(), TmpPath("a.pdf"));
        f.btnBrowse(0)->click();
        EXPECT_EQ(f.txtFilename(0)->text(), TmpPath("b.rtf"));
        f.btnOk->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    // One entry per box opened, in click order, the cancelled one included. The dialog picks the
    // filter string by the format whose button was clicked.
    EXPECT_EQ(filtros, (QStringList{"Formato Acrobat (*.pdf)|*.pdf", "Formato RTF (*.RTF)|*.rtf",
                                    "Formato RTF (*.RTF)|*.rtf"}));
    // OK was clicked twice, but the first click found no RTF name and did not export, so a single
    // record is expected. It must be the RTF one, although a PDF name was also filled in.
    ASSERT_EQ(dados.size(), 1u);
    EXPECT_EQ(dados[0]->Format(), report::ExportFormat::Rtf);
    EXPECT_EQ(dados[0]->FileName, TmpPath("b.rtf"));
    EXPECT_TRUE(cajas.isEmpty());  // no message after an export
}

TEST_F(FrmReportesExportarTest, TheCloseButtonWritesNothing)
{
    GrabarFiltros();
    Nombres({TmpPath("a.txt")});
    Abrir([&](frmReportesExportar& f) {
        f.cboExportFormat->setCurrentIndex(5);
        f.btnBrowse(5)->click();
        f.reject();  // the frame's close button
    });
    EXPECT_TRUE(dados.empty());
    // A second dialog on the same report starts with an empty name. The name chosen before the
    // close is not carried over.
    Abrir([&](frmReportesExportar& f) {
        EXPECT_EQ(f.txtFilename(5)->text(), QString());  // nothing remembered
        f.btnCancel->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
    });
    EXPECT_TRUE(dados.empty());
}

TEST_F(FrmReportesExportarTest, OptionsEachFilterIsGiven)
{
    GrabarFiltros();
    // The order follows the combo's indexes. The HTML name is a fixed path so that the folder can
    // be checked as plain text; the recorder writes nothing there.
    const QStringList nombres{TmpPath("r.rtf"),  TmpPath("p.pdf"), QStringLiteral("/datos/balance.htm"),
                              TmpPath("x.xlsx"), TmpPath("t.tif"), TmpPath("t.txt")};
    for (int i = 0; i < 6; ++i) {
        Nombres({nombres[i]});
        Abrir([&](frmReportesExportar& f) {
            f.cboExportFormat->setCurrentIndex(i);
            f.btnBrowse(i)->click();
            f.btnOk->click();
            // HTML splits the chosen name: the folder with its closing slash goes to both folder
            // options, and "balance.htm" becomes the file prefix checked further down.
            if (i == 2) {
                EXPECT_EQ(f.Opciones.txtHTMLFolder, QStringLiteral("/datos/"));
                EXPECT_EQ(f.Opciones.txtAuxFolder, QStringLiteral("/datos/"));
            }
        });
    }
    ASSERT_EQ(dados.size(), 6u);
    // The format's number serves as an index into nombres, so the enum must keep the combo's
    // order. HTML is compared with itself as an empty string, since its name arrives as folder and
    // prefix rather than as FileName.
    for (const auto& d : dados)
        EXPECT_EQ(d->Format() == report::ExportFormat::Html ? QString() : d->FileName,
                  d->Format() == report::ExportFormat::Html ? QString() : nombres[int(d->Format())]);
    // The records are Grabador objects, which derive from the filter class, so the cast succeeds.
    // On a wrong type the reference form throws std::bad_cast and the test fails.
    const auto& pdf = dynamic_cast<const report::PdfExport&>(*dados[1]);
    EXPECT_EQ(pdf.Version, 1);
    // The quality list stands at index 2, yet the filter receives 75: the index is translated, not
    // passed through. Version above is passed as the index itself.
    EXPECT_EQ(pdf.JPGQuality, 75);
    EXPECT_EQ(pdf.FontsNotToEmbed, QString());
    const auto& html = dynamic_cast<const report::HtmlExport&>(*dados[2]);
    EXPECT_EQ(html.FilenamePrefix, QStringLiteral("balance.htm"));
    EXPECT_EQ(html.HTMLOutputPath, QStringLiteral("/datos/"));
    EXPECT_EQ(html.HTMLAuxPath, QStringLiteral("/datos/"));
    // An optional without a value means the dialog left the filter's setting alone, which is
    // different from setting it to zero.
    EXPECT_FALSE(html.CharSet.has_value());
    EXPECT_EQ(html.Title, QStringLiteral("Balance de sumas"));
    EXPECT_EQ(html.HTMLVersion, 1);
    EXPECT_EQ(html.TOCFormat, 0);
    EXPECT_FALSE(html.CreateCSS || html.CreateFramesetPage || html.MIMEArchive);
    EXPECT_TRUE(html.MultiPageOutput);
    const auto& xls = dynamic_cast<const report::XlsxExport&>(*dados[3]);
    // Here too the value differs from the option: cboXLSVersion stands at 5 and the filter gets 8.
    EXPECT_EQ(xls.FileFormat, 8);
    EXPECT_EQ(xls.BorderSpace, 59);
    EXPECT_EQ(xls.MinColumnWidth, 1011);
    EXPECT_EQ(xls.MinRowHeight, 128);
    EXPECT_TRUE(xls.AutoRowHeight && xls.DoubleBoundaries && xls.GenPageBreaks && xls.MultiSheet &&
                xls.ShowMarginSpace && xls.TrimEmptySpace);
    const auto& txt = dynamic_cast<const report::TextExport&>(*dados[5]);
    EXPECT_EQ(txt.TextDelimiter, QStringLiteral(","));
    EXPECT_FALSE(txt.SuppressEmptyLines);
    EXPECT_FALSE(txt.Unicode);
}

TEST_F(FrmReportesExportarTest, HiddenOptionsAsTheControlsHoldThem)
{
    GrabarFiltros();
    Nombres({TmpPath("p.pdf"), TmpPath("x.xlsx")});
    Abrir([&](frmReportesExportar& f) {
        // One ticked font is in the dialog's list and the other is not. The unknown one must be
        // dropped, so the result is a single name closed by one semicolon.
        f.Opciones.lstPDFFontsTicked = {f.Opciones.lstPDFFonts.value(0), QStringLiteral("NoEsUnaFuente")};
        f.Opciones.chkXLSMultisheet = 2;  // grey: not ticked
        // The number is read from the start of the text and the rest ignored: "60.5 twips" gives
        // 60.5, which lies midway between 60 and 61 and goes to the even 60. Text that starts with
        // no number, like "abc", gives 0.
        f.Opciones.txtXLSBorderSpace = QStringLiteral("60.5 twips");
        f.Opciones.txtXLSMinColWidth = QStringLiteral("abc");
        f.cboExportFormat->setCurrentIndex(1);
        f.btnBrowse(1)->click();
        f.btnOk->click();
    });
    Abrir([&](frmReportesExportar& f) {
        // The options are set again because this is a new dialog, back at its defaults.
        f.Opciones.chkXLSMultisheet = 2;
        f.Opciones.txtXLSBorderSpace = QStringLiteral("60.5 twips");
        f.Opciones.txtXLSMinColWidth = QStringLiteral("abc");
        f.cboExportFormat->setCurrentIndex(3);
        f.btnBrowse(3)->click();
        f.btnOk->click();
    });
    ASSERT_EQ(dados.size(), 2u);
    const auto& pdf = dynamic_cast<const report::PdfExport&>(*dados[0]);
    EXPECT_FALSE(pdf.FontsNotToEmbed.isEmpty());
    EXPECT_TRUE(pdf.FontsNotToEmbed.endsWith(u';'));
    EXPECT_EQ(pdf.FontsNotToEmbed.count(u';'), 1);
    const auto& xls = dynamic_cast<const report::XlsxExport&>(*dados[1]);
    EXPECT_FALSE(xls.MultiSheet);
    EXPECT_EQ(xls.BorderSpace, 60);  // halves to the even neighbour
    EXPECT_EQ(xls.MinColumnWidth, 0);
}

TEST_F(FrmReportesExportarTest, AFailedLoadLeavesTheRestUnset)
{
    GrabarFiltros();
    // The font source is shared by the dialogs and returned by reference, so it is saved here and
    // put back afterwards.
    auto fuentes = frmReportesExportar::FuentesPantalla();
    frmReportesExportar::FuentesPantalla() = []() -> QStringList {
        vb::Raise(7, QString(), QStringLiteral("sin fuentes"));
    };
    Nombres({TmpPath("p.pdf"), TmpPath("x.xlsx"), TmpPath("h.htm")});
    Abrir([&](frmReportesExportar& f) {
        // One dialog exports three times, which works because the hook keeps it alive until the
        // callback ends. The records follow this order: PDF at 0, XLSX at 1, HTML at 2.
        for (int i : {1, 3, 2}) {
            f.cboExportFormat->setCurrentIndex(i);
            f.btnBrowse(i)->click();
            f.btnOk->click();
        }
    });
    // Restored before the first ASSERT, which would otherwise leave the test early and let the
    // failing source leak into later ones.
    frmReportesExportar::FuentesPantalla() = fuentes;
    // The load error is reported once, and the three exports still go ahead without messages of
    // their own.
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].contains(QStringLiteral("frmReportesExportar.Form_Load")));
    ASSERT_EQ(dados.size(), 3u);
    const auto& pdf = dynamic_cast<const report::PdfExport&>(*dados[0]);
    // The load stops before the defaults are set, so the choice stays at -1, nothing selected,
    // where a normal load gives 1. With no choice to translate, the quality is left without a
    // value.
    EXPECT_EQ(pdf.Version, -1);
    EXPECT_FALSE(pdf.JPGQuality.has_value());
    EXPECT_FALSE(dynamic_cast<const report::XlsxExport&>(*dados[1]).FileFormat.has_value());
    const auto& html = dynamic_cast<const report::HtmlExport&>(*dados[2]);
    EXPECT_EQ(html.HTMLVersion, -1);
    EXPECT_EQ(html.TOCFormat, -1);
}

TEST_F(FrmReportesExportarTest, AFailingWriterKeepsTheDialogOpen)
{
    GrabarFiltros(true);
    Nombres({TmpPath("p.pdf")});
    Abrir([&](frmReportesExportar& f) {
        f.cboExportFormat->setCurrentIndex(1);
        f.btnBrowse(1)->click();
        f.btnOk->click();
        // The name and the format stay as they were, so the user can try again without choosing
        // them anew. The message carries both the writer's text and the handler it passed through.
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.txtFilename(1)->text(), TmpPath("p.pdf"));
        EXPECT_EQ(f.cboExportFormat->currentIndex(), 1);
    });
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].contains(QStringLiteral("disco lleno")));
    EXPECT_TRUE(cajas[0].contains(QStringLiteral("frmReportesExportar.btnOK_Click")));
    EXPECT_FALSE(QFile::exists(TmpPath("p.pdf")));
}

TEST_F(FrmReportesExportarTest, AFailedRunShowsNoDialog)
{
    // "A1" cannot be read as a number, so the run fails on its first page. ExportReport reports
    // that itself and does not get as far as showing the dialog.
    rpt.CodigoDiseno = QStringLiteral("A1");
    Abrir([&](frmReportesExportar&) {});
    EXPECT_EQ(mostrados, 0);
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].contains(QStringLiteral("frmReportesExportar.ExportReport")));
}

TEST_F(FrmReportesExportarTest, AcceptWithoutPagesDoesNothing)
{
    GrabarFiltros();
    Nombres({TmpPath("r.rtf")});
    // Built directly instead of through Abrir, so ExportReport has not supplied pages. A name is
    // chosen first, to make sure that the missing pages are what stops the export.
    frmReportesExportar f;
    f.btnBrowse(0)->click();
    f.cboExportFormat->setCurrentIndex(0);
    f.btnOk->click();  // never given a report: no pages
    EXPECT_TRUE(dados.empty());
    EXPECT_TRUE(cajas.isEmpty());
}

TEST_F(FrmReportesExportarTest, WritesAllSixFormatsAndAsksBeforeReplacing)
{
    QDir().mkpath(TmpPath("salida"));
    const QStringList nombres{TmpPath("salida/r.rtf"),  TmpPath("salida/p.pdf"), TmpPath("salida/h.htm"),
                              TmpPath("salida/x.xlsx"), TmpPath("salida/t.tif"), TmpPath("salida/t.txt")};
    for (int i = 0; i < 6; ++i) {
        Nombres({nombres[i]});
        Abrir([&](frmReportesExportar& f) {
            f.cboExportFormat->setCurrentIndex(i);
            f.btnBrowse(i)->click();
            f.btnOk->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
    }
    // A rough check that real content was written, not just an empty or barely started file.
    for (const QString& n : nombres)
        EXPECT_GT(QFileInfo(n).size(), 100) << n.toStdString();
    // The HTML export gives a file per page, so the third page of the fixture must appear under
    // the suffix -3.
    EXPECT_TRUE(QFile::exists(TmpPath("salida/h-3.htm")));
    EXPECT_TRUE(cajas.isEmpty());

    // The save box asks before replacing; "No" is a cancel.
    forms::seams().msgBox = [this](const QString& text, int style, const QString&) {
        cajas << text;
        // A message box style adds the button set to an icon and other flags; the low three bits
        // hold the buttons. YesNo (4) with a question icon (32) is 36, and 36 & 7 is 4 again.
        EXPECT_EQ(style & 7, forms::MsgBoxStyle::YesNo);
        return forms::MsgBoxResult::No;
    };
    Nombres({nombres[1]});
    Abrir([&](frmReportesExportar& f) {
        // The combo still stands on RTF. A browse button works for its own format, whichever one
        // is selected.
        f.btnBrowse(1)->click();
        EXPECT_EQ(f.txtFilename(1)->text(), QString());
    });
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].contains(QStringLiteral("ya existe")));
}

TEST_F(FrmReportesExportarTest, TheReplaceQuestionCoversEveryPageOfAnHtmlExport)
{
    // Three pages: h.htm, h-2.htm and h-3.htm.
    struct Caso {
        QStringList existen;
        QStringList nombrados;  // in the question; none: no question
        int respuesta;
    };
    // The report has three pages, so h-4.htm would not be written: its presence raises no question
    // and the file must survive. With several old files, a single question has to name them
    // together.
    const Caso casos[] = {
        {{}, {}, forms::MsgBoxResult::Yes},
        {{"h-4.htm"}, {}, forms::MsgBoxResult::Yes},
        {{"h-2.htm"}, {"h-2.htm"}, forms::MsgBoxResult::No},
        {{"h-2.htm", "h-3.htm"}, {"h-2.htm", "h-3.htm"}, forms::MsgBoxResult::Yes},
        {{"h.htm", "h-3.htm"}, {"h.htm", "h-3.htm"}, forms::MsgBoxResult::Yes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.existen.join(u' ').toStdString());
        // A folder per case, named after the files in it, keeps one case from finding the files of
        // another.
        const QString carpeta = TmpPath(QStringLiteral("html-%1").arg(c.existen.join(u'_')));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        for (const QString& e : c.existen) {
            QFile f(carpeta + u'/' + e);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("viejo");
        }
        QStringList preguntas;
        forms::seams().msgBox = [&](const QString& text, int style, const QString&) {
            preguntas << text;
            EXPECT_EQ(style & 7, forms::MsgBoxStyle::YesNo);
            return c.respuesta;
        };
        const QString nombre = carpeta + QStringLiteral("/h.htm");
        Nombres({nombre});
        Abrir([&](frmReportesExportar& f) {
            f.cboExportFormat->setCurrentIndex(2);
            f.btnBrowse(2)->click();
            // The name is accepted when there was nothing to ask or the user said yes.
            const bool tomado = c.nombrados.isEmpty() || c.respuesta == forms::MsgBoxResult::Yes;
            EXPECT_EQ(f.txtFilename(2)->text(), tomado ? nombre : QString());
            f.btnOk->click();
            // Without a name OK does nothing, and a dialog's result starts at 0, which is
            // Rejected.
            EXPECT_EQ(f.result(), tomado ? QDialog::Accepted : QDialog::Rejected);
        });
        if (c.nombrados.isEmpty()) {
            EXPECT_EQ(preguntas, QStringList());
        } else {
            ASSERT_EQ(preguntas.size(), 1);
            for (const QString& n : QStringList{"h.htm", "h-2.htm", "h-3.htm"}) {
                const QString ruta = carpeta + u'/' + n;
                // The full path is searched because the folder's own name contains the file names,
                // so a bare name would be found even if the question left it out. The character
                // after it shows that the path ends there.
                EXPECT_EQ(preguntas[0].contains(ruta + u'\r') || preguntas[0].contains(ruta + u' '),
                          c.nombrados.contains(n))
                    << n.toStdString() << ": " << preguntas[0].toStdString();
            }
        }
        // Replaced when the user said so, else as they were.
        for (const QString& e : c.existen) {
            QFile f(carpeta + u'/' + e);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // For example, h-2.htm answered with No keeps "viejo", while h-2.htm and h-3.htm
            // answered with Yes are both rewritten.
            const bool reemplazado = e != QLatin1String("h-4.htm") && c.respuesta == forms::MsgBoxResult::Yes;
            EXPECT_EQ(f.readAll() == "viejo", !reemplazado) << e.toStdString();
        }
    }
}
