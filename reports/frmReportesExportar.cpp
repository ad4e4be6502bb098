/*
 * Export dialog: it runs a report, lets the user pick one of six formats and a file name, and
 * writes the pages through the matching export filter. ExportReport runs the report and keeps its
 * pages before opening the dialog; choosing a format shows that format's panel, Browse fills its
 * file name, and Aceptar leads to exportar, which sets up the filter with configurar and closes
 * the dialog after the export. The index of the combo box ties everything together, since it
 * selects the panel, the picture, the file filter and the report::ExportFormat value. Opciones
 * carries the settings that have no control here.
 */
#include "reports/frmReportesExportar.h"

#include "foundation/basError.h"
#include "platform/forms/FixedDialog.h"
#include "platform/report/Export.h"
#include "platform/vb/Runtime.h"
#include "reports/rptReporte.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// This table and the ones below are parallel: position i describes the same format in each, and i
// is also cast to report::ExportFormat. A format added or moved in one must be added or moved in
// all of them and agree with the enumeration.
const char* const kFormatos[] = {
    " Formato de Texto Enriquecido (RTF)", " Formato Acrobat (PDF)",       " Documento de Internet (HTML)",
    " Documento Microsoft Excel (XLSX)",   " Formato de Imagen TIF (TIF)", " Archivo de Texto",
};
const char* const kFiltros[] = {
    "Formato RTF (*.RTF)|*.rtf",           "Formato Acrobat (*.pdf)|*.pdf",
    "Documento de Internet (*.htm)|*.htm", "Documento Microsoft Excel (*.xlsx)|*.xlsx",
    "Formato TIF (*.tif)|*.tif",           "Archivos de Texto (*.txt)|*.txt",
};
const char* const kEtiquetas[] = {"RTF", "PDF", "HTML", "XLSX", "TIF", "TXT"};
const QColor kColores[] = {QColor(40, 90, 170), QColor(190, 30, 30),  QColor(220, 120, 20),
                           QColor(30, 130, 60), QColor(110, 60, 150), QColor(90, 90, 90)};

// Sizes of the six panels, as designed.
const int kPanel[6][4] = {{1575, 675, 4230, 1155}, {1575, 675, 4215, 1185}, {1575, 675, 4215, 1170},
                          {1575, 660, 4230, 1185}, {1575, 675, 4230, 1185}, {1575, 660, 4215, 1185}};

// A page with a folded corner and the format's name: the picture of a format.
QPixmap dibujo(const QString& etiqueta, const QColor& color)
{
    // Same size as picFormato, so the picture fills that label without scaling.
    const int w = forms::TwipsToPixels(1215), h = forms::TwipsToPixels(1440);
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF hoja(w * 0.15, h * 0.08, w * 0.7, h * 0.84);
    const double pliegue = w * 0.2;
    QPolygonF contorno;
    // Five points instead of four: the top right corner is cut by pliegue on both sides, and the
    // two lines drawn next close the cut into a fold.
    contorno << hoja.topLeft() << QPointF(hoja.right() - pliegue, hoja.top())
             << QPointF(hoja.right(), hoja.top() + pliegue) << hoja.bottomRight() << hoja.bottomLeft();
    p.setPen(QPen(QColor(80, 80, 80), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(contorno);
    p.drawLine(QPointF(hoja.right() - pliegue, hoja.top()),
               QPointF(hoja.right() - pliegue, hoja.top() + pliegue));
    p.drawLine(QPointF(hoja.right() - pliegue, hoja.top() + pliegue),
               QPointF(hoja.right(), hoja.top() + pliegue));
    p.setPen(QColor(170, 170, 170));
    for (int i = 0; i < 4; ++i) {
        const double y = hoja.top() + pliegue + 8 + i * 6;
        p.drawLine(QPointF(hoja.left() + 6, y), QPointF(hoja.right() - 6, y));
    }
    const QRectF banda(hoja.left() - 4, hoja.bottom() - h * 0.34, hoja.width() + 8, h * 0.2);
    p.fillRect(banda, color);
    QFont f(QStringLiteral("Sans Serif"));
    // The text size follows the band, so the label keeps its proportion when twips map to a
    // different number of pixels.
    f.setPixelSize(int(banda.height() * 0.62));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(banda, Qt::AlignCenter, etiqueta);
    return pm;
}

}  // namespace

// Returns a reference to the stored function, so the source of the font names can be replaced. A
// replacement counts only if made before the dialog's Form_Load, which reads the list once.
std::function<QStringList()>& frmReportesExportar::FuentesPantalla()
{
    static std::function<QStringList()> f = [] { return QFontDatabase::families(); };
    return f;
}

QString frmReportesExportar::Filtro(int Index)
{
    // kFiltros is a plain array with no bounds check, so a bad index has to be stopped here, as
    // error 9.
    if (Index < 0 || Index > 5)
        vb::RaiseRuntime(9);
    return QString::fromLatin1(kFiltros[Index]);
}

frmReportesExportar::frmReportesExportar(QWidget* parent)
    : QDialog(parent), forms::FormBase(QStringLiteral("frmReportesExportar"))
{
    forms::SetFixedDialogFrame(this, forms::CloseBox::Shown);
    // A handler already in place is kept; one is installed only when there is none.
    if (!forms::CurrentErrorHandler())
        basError::InstallErrorHandler();
    setObjectName(QStringLiteral("frmReportesExportar"));
    setWindowTitle(QStringLiteral("Exportar Reporte"));
    setFixedSize(forms::TwipsToPixels(5850), forms::TwipsToPixels(2505));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    SkinLabel1 = forms::NewControl<QLabel>(this, QStringLiteral("SkinLabel1"), 1560, 90, 1170, 195);
    SkinLabel1->setText(QStringLiteral("Formatos"));
    cboExportFormat = forms::NewControl<QComboBox>(this, QStringLiteral("cboExportFormat"), 1575, 300, 4215,
                                                   315);
    cboExportFormat->setEditable(false);
    picFormato = forms::NewControl<QLabel>(this, QStringLiteral("picFormato"), 165, 360, 1215, 1440);
    picFormato->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 6; ++i) {
        // The keys pic0 to pic5 are rebuilt from the combo index in cboExportFormat_Click, so both
        // places must form them alike.
        ImageList1.insert(QStringLiteral("pic%1").arg(i), dibujo(QLatin1String(kEtiquetas[i]), kColores[i]));
        cboExportFormat->addItem(QString::fromLatin1(kFormatos[i]));
        auto* panel = forms::NewControl<QFrame>(this, QStringLiteral("picOptions_%1").arg(i), kPanel[i][0],
                                                kPanel[i][1], kPanel[i][2], kPanel[i][3]);
        auto* lbl = forms::NewControl<QLabel>(panel, QStringLiteral("lblFilename_%1").arg(i), 120, 120, 3495,
                                              195);
        lbl->setText(QStringLiteral("Nombre de Archivo:"));
        auto* txt = forms::NewControl<QLineEdit>(panel, QStringLiteral("txtFilename_%1").arg(i), 120, 360,
                                                 3495, 285);
        // The name can be entered only through the Browse button, so a text found here came from
        // the save dialog.
        txt->setReadOnly(true);
        auto* btn = forms::NewControl<QPushButton>(panel, QStringLiteral("btnBrowse_%1").arg(i), 3720, 375,
                                                   375, 255);
        btn->setText(QStringLiteral("..."));
    }
    ImageList1.insert(QStringLiteral("lt"), dibujo(QStringLiteral("..."), Qt::gray));
    // The arrays are collected by base name from the controls made in the loop, picOptions_0 to
    // picOptions_5 for this one, so these calls must follow it.
    picOptions = forms::ControlArray<QFrame>(this, QStringLiteral("picOptions"));
    txtFilename = forms::ControlArray<QLineEdit>(this, QStringLiteral("txtFilename"));
    btnBrowse = forms::ControlArray<QPushButton>(this, QStringLiteral("btnBrowse"));
    btnOk = forms::NewControl<QPushButton>(this, QStringLiteral("btnOk"), 2790, 1980, 1320, 345);
    btnOk->setText(QStringLiteral("Aceptar"));
    btnCancel = forms::NewControl<QPushButton>(this, QStringLiteral("btnCancel"), 4170, 1980, 1320, 345);
    btnCancel->setText(QStringLiteral("Cancelar"));
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    // Adding the first item to an empty combo box selects it, so the selection is removed here.
    // Later setCurrentIndex(0) is then a real change and emits the signal that shows the first
    // panel; without this line it would emit nothing. Done before connect, so that no handler runs
    // during construction.
    cboExportFormat->setCurrentIndex(-1);

    connect(cboExportFormat, &QComboBox::currentIndexChanged, this, [this] { cboExportFormat_Click(); });
    forms::ConnectArray(btnBrowse, &QPushButton::clicked, this, [this](int i) { btnBrowse_Click(i); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOk_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

void frmReportesExportar::cargar()
{
    if (loaded_)
        return;
    // Set before the call, so Form_Load runs at most once for each dialog object, even if it
    // fails.
    loaded_ = true;
    Form_Load();
}

bool frmReportesExportar::ExportReport(rptReporte& Report)
{
    Guard(QStringLiteral("ExportReport"), [&] {
        // The order matters: the pages exist only after the run, cargar has to fill the defaults
        // before the title is added, and the format is selected before the modal loop starts. An
        // exception from Run leaves the lambda, so the dialog does not open.
        Report.Run();
        Paginas = Report.PageCollection();
        cargar();
        Opciones.txtHTMLTitle = Report.TituloReporte;
        cboExportFormat->setCurrentIndex(0);
        forms::ShowModal(this);
    });
    return false;
}

void frmReportesExportar::Form_Load()
{
    Guard(QStringLiteral("Form_Load"), [&] {
        QStringList fuentes;
        // The duplicate test respects case while the sort ignores it, so "Arial" and "ARIAL" would
        // both stay, next to each other.
        for (const QString& f : FuentesPantalla()())
            if (!fuentes.contains(f))
                fuentes.append(f);
        std::sort(fuentes.begin(), fuentes.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        Opciones.lstPDFFonts = fuentes;
        // These numbers are list positions, not final values: configurar turns quality 2 into 75
        // and spreadsheet version 5 into 8. The Acrobat, HTML and TOC settings are handed over as
        // they are.
        Opciones.cboAcrobatVersion = 1;
        Opciones.cboHTMLVersion = 1;
        Opciones.cboPDFJPGQuality = 2;
        Opciones.cboTOCFormat = 0;
        Opciones.cboXLSVersion = 5;
    });
}

void frmReportesExportar::cboExportFormat_Click()
{
    Guard(QStringLiteral("cboExportFormat_Click"), [&] {
        const int i = cboExportFormat->currentIndex();
        // -1 means that nothing is selected, and no panel or picture belongs to it.
        if (i < 0)
            return;
        // All panels occupy the same spot, so each is hidden and moved out of view before the
        // chosen one is brought back at 1560.
        for (QFrame* p : picOptions.Elements()) {
            forms::SetLeft(p, -10000);
            p->setVisible(false);
        }
        picOptions(i)->setVisible(true);
        forms::SetLeft(picOptions(i), 1560);
        picFormato->setPixmap(ImageList1.value(QStringLiteral("pic") + QString::number(i)));
    });
}

void frmReportesExportar::btnBrowse_Click(int Index)
{
    Guard(QStringLiteral("btnBrowse_Click"), [&] {
        dlg.Filter = Filtro(Index);
        // An HTML export writes a file per page: the replace question covers them all.
        dlg.FilesWritten = {};
        if (report::ExportFormat(Index) == report::ExportFormat::Html)
            dlg.FilesWritten = [this](const QString& archivo) { return archivosHtml(archivo); };
        const QString nombre = dlg.ShowSave();
        // An empty name means the dialog was cancelled, and the name chosen earlier stays.
        if (nombre.isEmpty())
            return;
        txtFilename(Index)->setText(nombre);
    });
}

void frmReportesExportar::btnOk_Click()
{
    // If the export raises, accept() is not reached, so the dialog stays open and another name or
    // format can be tried.
    Guard(QStringLiteral("btnOK_Click"), [&] { exportar(); });
}

namespace {

bool marcado(int estado)
{
    return estado == 1;
}  // grey counts as not ticked

std::int32_t numero(const QString& texto)
{
    // Val reads the leading number and gives 0 for an empty text, so a blank box becomes 0 instead
    // of an error.
    return vb::CLng(vb::Variant(vb::Val(texto)));
}

// The folder of an HTML export's file name, keeping its separator.
QString carpetaDe(const QString& archivo)
{
    // "/tmp/nomina.htm" gives "/tmp/". With no slash lastIndexOf returns -1, the length becomes 0
    // and the folder is empty.
    return archivo.left(archivo.lastIndexOf(u'/') + 1);
}

}  // namespace

// Copies the options into the filter for its format. The options come as a parameter instead of
// from Opciones, which lets archivosHtml pass an altered copy.
void frmReportesExportar::configurar(report::ExportFilter& filtro, const QString& archivo,
                                     const OpcionesOcultas& o)
{
    switch (filtro.Format()) {
    case report::ExportFormat::Rtf:
    case report::ExportFormat::Tiff: filtro.FileName = archivo; break;
    case report::ExportFormat::Pdf: {
        // A cast to a reference throws std::bad_cast on a mismatch, so the class behind each
        // Format() value must be the one named in its case.
        auto& f = dynamic_cast<report::PdfExport&>(filtro);
        f.FileName = archivo;
        f.Version = o.cboAcrobatVersion;
        static const int calidad[] = {25, 50, 75, 100};
        // A position outside the table leaves the quality the filter was created with; the
        // spreadsheet version below is treated the same way.
        if (o.cboPDFJPGQuality >= 0 && o.cboPDFJPGQuality <= 3)
            f.JPGQuality = calidad[o.cboPDFJPGQuality];
        QString fuentes;
        // Only fonts both listed and ticked are written, each followed by a semicolon: two of them
        // give "A;B;", none gives an empty text.
        for (const QString& n : o.lstPDFFonts)
            if (o.lstPDFFontsTicked.contains(n))
                fuentes += n + u';';
        f.FontsNotToEmbed = fuentes;
        break;
    }
    case report::ExportFormat::Html: {
        auto& f = dynamic_cast<report::HtmlExport&>(filtro);
        // The prefix is what follows the folder; the folders come from their boxes.
        f.FilenamePrefix = archivo.mid(carpetaDe(archivo).size());
        f.HTMLOutputPath = o.txtHTMLFolder;
        f.HTMLAuxPath = o.txtAuxFolder;
        // An empty box keeps the character set the filter already has.
        if (!o.txtHTMLCharset.isEmpty())
            f.CharSet = o.txtHTMLCharset;
        f.Title = o.txtHTMLTitle;
        f.HTMLVersion = o.cboHTMLVersion;
        f.TOCFormat = o.cboTOCFormat;
        f.CreateCSS = marcado(o.chkCreateCSS);
        f.CreateFramesetPage = marcado(o.chkCreateFrameset);
        f.MIMEArchive = marcado(o.chkMHTArchive);
        // Inverted, because the option asks for a single page while the filter asks for several:
        // unticked means multi-page output.
        f.MultiPageOutput = !marcado(o.chkSinglePage);
        break;
    }
    case report::ExportFormat::Xlsx: {
        auto& f = dynamic_cast<report::XlsxExport&>(filtro);
        f.FileName = archivo;
        static const int version[] = {2, 3, 4, 5, 7, 8};
        if (o.cboXLSVersion >= 0 && o.cboXLSVersion <= 5)
            f.FileFormat = version[o.cboXLSVersion];
        f.AutoRowHeight = marcado(o.chkXLSAutoRowHeight);
        f.BorderSpace = numero(o.txtXLSBorderSpace);
        f.DoubleBoundaries = marcado(o.chkXLSDoubleBoundaries);
        f.GenPageBreaks = marcado(o.chkXLSGenPageBreaks);
        f.MinColumnWidth = numero(o.txtXLSMinColWidth);
        f.MinRowHeight = numero(o.txtXLSMinRowHeight);
        f.MultiSheet = marcado(o.chkXLSMultisheet);
        f.ShowMarginSpace = marcado(o.chkXLSShowMarginSpace);
        f.TrimEmptySpace = marcado(o.chkXLSTrimEmptySpace);
        break;
    }
    case report::ExportFormat::Text: {
        auto& f = dynamic_cast<report::TextExport&>(filtro);
        f.FileName = archivo;
        f.TextDelimiter = o.txtTXTTextDelimiter;
        f.SuppressEmptyLines = marcado(o.chkTXTSupressEmptyLines);
        f.Unicode = marcado(o.chkTXTUnicode);
        break;
    }
    }
}

QStringList frmReportesExportar::archivosHtml(const QString& archivo) const
{
    // Works on a copy, so asking which files would be written changes no folder in Opciones if the
    // user then cancels. It uses configurar, as the export itself does, so the names asked about
    // follow the same settings as the names written.
    OpcionesOcultas o = Opciones;
    o.txtHTMLFolder = o.txtAuxFolder = carpetaDe(archivo);
    report::HtmlExport html;
    configurar(html, archivo, o);
    return html.Files(Paginas ? Paginas->Count() : 0);
}

void frmReportesExportar::exportar()
{
    const int i = cboExportFormat->currentIndex();
    // Without pages, a format or a file name, Aceptar does nothing and the dialog stays open.
    if (!Paginas || i < 0 || txtFilename(i)->text().isEmpty())
        return;
    const QString archivo = txtFilename(i)->text();
    std::unique_ptr<report::ExportFilter> filtro = report::CreateExportFilter(report::ExportFormat(i));
    // Must come before configurar, which reads both folders from Opciones and takes only the
    // prefix from the file name.
    if (filtro->Format() == report::ExportFormat::Html)
        Opciones.txtHTMLFolder = Opciones.txtAuxFolder = carpetaDe(archivo);
    configurar(*filtro, archivo, Opciones);
    filtro->Export(*Paginas);
    // Destroys the filter before the dialog closes, so whatever it still holds is released by the
    // time ShowModal returns.
    filtro.reset();
    accept();
}

void frmReportesExportar::btnCancel_Click()
{
    Guard(QStringLiteral("btnCancel_Click"), [&] { reject(); });
}

void frmReportesExportar::btnHTMLFolder_Click()
{
    Guard(QStringLiteral("btnHTMLFolder_Click"), [&] { Opciones.txtHTMLFolder.clear(); });
}

void frmReportesExportar::btnAuxFolder_Click()
{
    Guard(QStringLiteral("btnAuxFolder_Click"), [&] { Opciones.txtAuxFolder.clear(); });
}
