#pragma once

// "Exportar Reporte": the choice of format and of one file per format, and the export of a
// report's pages through the engine's filter of that format. Every export option lives in
// controls the dialog never shows; their record is Opciones, set by Form_Load.

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "platform/report/Export.h"
#include "platform/report/Pages.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QStringList>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class rptReporte;

class frmReportesExportar : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    explicit frmReportesExportar(QWidget* parent = nullptr);

    // The hidden option controls. Positions are -1 and check boxes 0/1/2 (unticked, ticked,
    // grey) as the controls hold them before Form_Load.
    struct OpcionesOcultas {
        int cboAcrobatVersion = -1;  // "0 - Acrobat 2.1", "1 - Acrobat 3.x", "2 - Acrobat 4.x"
        int cboPDFJPGQuality = -1;   // "25", "50", "75", "100"
        QStringList lstPDFFonts;     // the screen's fonts, sorted
        QStringList lstPDFFontsTicked;
        QString txtHTMLFolder;
        QString txtAuxFolder;
        QString txtHTMLCharset;
        QString txtHTMLTitle;
        int cboHTMLVersion = -1;  // "0 - HTML 3.2", "1 - Dynamic HTML"
        int cboTOCFormat = -1;    // "0 - None" ... "3 - XML"
        int chkCreateCSS = 0;
        int chkCreateFrameset = 0;
        int chkMHTArchive = 0;
        int chkSinglePage = 0;
        int cboXLSVersion = -1;  // "2.x" ... "8.x"
        int chkXLSAutoRowHeight = 1;
        QString txtXLSBorderSpace = QStringLiteral("59");
        int chkXLSDoubleBoundaries = 1;
        int chkXLSGenPageBreaks = 1;
        QString txtXLSMinColWidth = QStringLiteral("1011");
        QString txtXLSMinRowHeight = QStringLiteral("128");
        int chkXLSMultisheet = 1;
        int chkXLSShowMarginSpace = 1;
        int chkXLSTrimEmptySpace = 1;
        QString txtTXTTextDelimiter = QStringLiteral(",");
        int chkTXTSupressEmptyLines = 0;
        int chkTXTUnicode = 0;
    };
    OpcionesOcultas Opciones;

    // The screen's font names; tests may replace the list.
    static std::function<QStringList()>& FuentesPantalla();

    QLabel* SkinLabel1 = nullptr;
    QComboBox* cboExportFormat = nullptr;
    QLabel* picFormato = nullptr;
    forms::ControlArray<QFrame> picOptions;
    forms::ControlArray<QLineEdit> txtFilename;
    forms::ControlArray<QPushButton> btnBrowse;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    forms::CommonDialog dlg;
    QHash<QString, QPixmap> ImageList1;  // "pic0" to "pic5", "lt"

    // Runs the report, keeps its pages and shows the dialog modally. Always false.
    bool ExportReport(rptReporte& Report);
    report::Pages Paginas;

    void Form_Load();
    void cboExportFormat_Click();
    void btnBrowse_Click(int Index);
    void btnOk_Click();
    void btnCancel_Click();
    void btnHTMLFolder_Click();
    void btnAuxFolder_Click();

    // The save-box filter of a format, by position.
    static QString Filtro(int Index);

private:
    void cargar();  // the first use of a control loads the dialog
    void exportar();
    // Gives a filter the file name and the options the hidden controls hold.
    static void configurar(report::ExportFilter& filtro, const QString& archivo, const OpcionesOcultas& o);
    // Every file an HTML export under that name writes.
    QStringList archivosHtml(const QString& archivo) const;
    bool loaded_ = false;
};
