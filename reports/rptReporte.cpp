/*
 * Routes the report engine's callbacks to the computations of the layout that CodigoDiseno names.
 * ReportStart clears estado_ for the run, OnSectionEvent sorts the section events to their
 * handlers, and a handler picks the family through FamilyFor. Handlers that test with CodigoNumero
 * raise when the code is not a number, while those that test with CodigoEs pass such a code by, so
 * swapping one test for the other changes which layouts fail. CodigoDiseno therefore has to be set
 * before the run. The page header's company data and the toolbar do not depend on the code.
 */
#include "reports/rptReporte.h"

#include "foundation/clsSistema.h"
#include "platform/report/Preview.h"
#include "platform/vb/Runtime.h"
#include "reports/ReportFamily.h"
#include "reports/frmReportesExportar.h"

using report::Section;
using report::SectionEvent;
using report::SectionType;

rptReporte::rptReporte() : DC(dataControl())
{
    // Runs before CodigoDiseno can have a value, so nothing in the toolbar setup may depend on the
    // layout. An error raised there leaves the constructor, and no report object comes to exist.
    ActiveReport_Initialize();
}

// A text that is no number raises error 13 from here. A fraction converts without error: "12.5"
// gives 12.5, which equals no family, so the handlers do nothing family-specific with it.
double rptReporte::CodigoNumero() const
{
    return vb::CDbl(vb::Variant(CodigoDiseno));
}

bool rptReporte::CodigoEs(const char* digits) const
{
    // Blanks around the digits of the catalogue's column do not change the family.
    if (vb::Trim(CodigoDiseno) == QLatin1String(digits))
        return true;
    // Nor leading zeros, for the families that the number tests select too: "012" runs the
    // whole of 12, not its numbered half. Layout 1 is tested as text only, and "01" is not it.
    const int n = QByteArray(digits).toInt();
    // IsNumeric has to come before CodigoNumero, so that a code such as "A4" answers false instead
    // of raising. For digits "12", the code "012" fails the text test, converts to 12 and matches
    // here; for digits "1", the code "01" is turned away by n != 1.
    return n != 1 && vb::IsNumeric(vb::Variant(CodigoDiseno)) && CodigoNumero() == n;
}

void rptReporte::ReportStart()
{
    // Every run, the preview's and the export's, starts as a new instance would.
    estado_ = EstadoPrivado{};
    // A code that is not a number fails later, at the first handler that tests it.
    if (vb::IsNumeric(vb::Variant(CodigoDiseno))) {
        // The comparison is made on the double, so int(n) loses nothing when FamilyFor is reached.
        // CheckRun comes after the reset above, which would otherwise wipe anything it left in
        // estado_.
        const double n = CodigoNumero();
        if (n == 12 || n == 13)
            FamilyFor(int(n)).CheckRun(*this);
    }
}

void rptReporte::DataInitialize()
{
    ActiveReport_DataInitialize();
}

void rptReporte::OnSectionEvent(Section& section, SectionEvent event)
{
    // GroupFooter1 treats every event other than Format and BeforePrint as AfterPrint. The other
    // sections ignore events they do not name, so a new handler needs its branch here as well as
    // its method.
    switch (section.Type()) {
    case SectionType::PageHeader:
        if (event == SectionEvent::Format)
            PageHeader_Format();
        else if (event == SectionEvent::BeforePrint)
            PageHeader_BeforePrint();
        break;
    case SectionType::GroupHeader1:
        if (event == SectionEvent::Format)
            GroupHeader1_Format();
        else if (event == SectionEvent::BeforePrint)
            GroupHeader1_BeforePrint();
        break;
    case SectionType::Detail:
        if (event == SectionEvent::Format)
            Detail_Format();
        else if (event == SectionEvent::BeforePrint)
            Detail_BeforePrint();
        break;
    case SectionType::GroupFooter1:
        if (event == SectionEvent::Format)
            GroupFooter1_Format();
        else if (event == SectionEvent::BeforePrint)
            GroupFooter1_BeforePrint();
        else
            GroupFooter1_AfterPrint();
        break;
    case SectionType::PageFooter:
        if (event == SectionEvent::BeforePrint)
            PageFooter_BeforePrint();
        break;
    case SectionType::ReportFooter:
        if (event == SectionEvent::Format)
            ReportFooter_Format();
        break;
    default: break;
    }
}

void rptReporte::ToolbarClick(report::Tool& tool)
{
    ActiveReport_ToolbarClick(tool);
}

void rptReporte::ActiveReport_DataInitialize()
{
    try {
        // The text test lets a code that is not a number go through without an error at this
        // stage. For such a code the failure comes from the first handler that calls CodigoNumero.
        if (CodigoEs("1"))
            FamilyFor(1).ActiveReport_DataInitialize(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.ActiveReport_DataInitialize"))
}

void rptReporte::ActiveReport_Initialize()
{
    try {
        report::PreviewToolbar& t = Toolbar();
        // The insertion comes first because the positions below count the new button: Tools(3) is
        // the tool that stood at 2 before. Moved further down, it would leave the captions and
        // tooltips after it one place off.
        t.Insert(2, QStringLiteral("&Imprimir"));
        t.Tools(0).ToolTip = QStringLiteral("Tabla de contenidos");
        t.Tools(0).Enabled = false;
        t.Tools(1).Enabled = false;
        t.Tools(3).Caption = QStringLiteral("&Configurar");
        t.Tools(3).ToolTip = QStringLiteral("Configurar");
        t.Tools(4).Enabled = false;
        t.Tools(5).Enabled = false;
        t.Tools(7).ToolTip = QStringLiteral("Buscar");
        t.Tools(9).ToolTip = QString::fromUtf8("Una página");
        t.Tools(10).ToolTip = QString::fromUtf8("Varias páginas");
        t.Tools(12).ToolTip = QStringLiteral("Zoom -");
        t.Tools(13).ToolTip = QStringLiteral("Zoom +");
        t.Tools(16).ToolTip = QString::fromUtf8("Página anterior");
        t.Tools(17).ToolTip = QString::fromUtf8("Página siguiente");
        t.Tools(20).Caption = QString::fromUtf8("Atrás");
        t.Tools(20).ToolTip = QString::fromUtf8("Atrás");
        t.Tools(21).Caption = QStringLiteral("Adelante");
        t.Tools(21).ToolTip = QStringLiteral("Adelante");
        // These go at the end, where they shift none of the positions used above. The captions
        // "&Imprimir", "Guardar" and "Salir" are also what ActiveReport_ToolbarClick compares,
        // ampersand included, so a caption has to change in both places.
        t.Add(QString()).Type = report::ToolType::Separator;
        t.Add(QStringLiteral("Guardar")).ToolTip = QStringLiteral("Guardar reporte");
        t.Add(QStringLiteral("Salir")).ToolTip = QStringLiteral("Salir");
        SetPreviewText(0, QStringLiteral("Contenido"));
        SetPreviewText(1, QString::fromUtf8("Ancho de página"));
        SetPreviewText(2, QString::fromUtf8("Toda la página"));
    }
    VB_RERAISE(QStringLiteral("RptReporte.ActiveReport_Initialize"))
}

void rptReporte::ActiveReport_ToolbarClick(report::Tool& Tool)
{
    try {
        // Buttons are recognised by caption, not by position. A caption outside these three does
        // nothing here.
        if (Tool.Caption == QLatin1String("&Imprimir")) {
            PrintReport(false);
        } else if (Tool.Caption == QLatin1String("Guardar")) {
            // The dialog may live on the stack because ExportReport shows it modally and returns
            // after it closes. Its result is always false, so it says nothing about whether a file
            // was written. The export runs this same report object again and so resets estado_.
            frmReportesExportar dlg(CurrentPreview());
            dlg.ExportReport(*this);
        } else if (Tool.Caption == QLatin1String("Salir")) {
            Unload();
        }
    }
    VB_RERAISE(QStringLiteral("RptReporte.ActiveReport_ToolbarClick"))
}

void rptReporte::Detail_BeforePrint()
{
    try {
        // A code that is not a number raises here, inside the try, so the error leaves with this
        // handler's name.
        const double n = CodigoNumero();
        if (n == 11 || n == 12)
            FamilyFor(int(n)).Detail_BeforePrint(*this);
        else if (n == 13)
            FamilyFor(13).Detail_BeforePrint(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.Detail_BeforePrint"))
}

void rptReporte::Detail_Format()
{
    // Traps nothing: the engine gets the error as it came.
    const double n = CodigoNumero();
    // Of the families, 13 alone is called at both Format and BeforePrint of a detail row; 4 is
    // called at Format, 11 and 12 at BeforePrint. A row can be formatted and then pushed to the
    // next page, so totals added at this point could count it too early.
    if (n == 13)
        FamilyFor(13).Detail_Format(*this);
    else if (n == 4)
        FamilyFor(4).Detail_Format(*this);
}

void rptReporte::GroupFooter1_AfterPrint()
{
    try {
        if (CodigoEs("11"))
            FamilyFor(11).GroupFooter1_AfterPrint(*this);
        else if (CodigoEs("12"))
            FamilyFor(12).GroupFooter1_AfterPrint(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.GroupFooter1_AfterPrint"))
}

void rptReporte::GroupFooter1_BeforePrint()
{
    try {
        // A code satisfies at most one of these tests, so their order does not matter: "11" is not
        // taken by the test for "1", which compares the whole trimmed text.
        if (CodigoEs("1"))
            FamilyFor(1).GroupFooter1_BeforePrint(*this);
        else if (CodigoEs("11"))
            FamilyFor(11).GroupFooter1_BeforePrint(*this);
        else if (CodigoEs("12"))
            FamilyFor(12).GroupFooter1_BeforePrint(*this);
        else if (CodigoEs("13"))
            FamilyFor(13).GroupFooter1_BeforePrint(*this);
        else if (CodigoEs("4"))
            FamilyFor(4).GroupFooter1_BeforePrint(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.GroupFooter1_BeforePrint"))
}

void rptReporte::GroupFooter1_Format()
{
    try {
        const double n = CodigoNumero();
        if (n == 11 || n == 12)
            FamilyFor(int(n)).GroupFooter1_Format(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.GroupFooter1_Format"))
}

void rptReporte::GroupHeader1_BeforePrint()
{
    try {
        const double n = CodigoNumero();
        if (n == 11)
            FamilyFor(11).GroupHeader1_BeforePrint(*this);
        else if (n == 12)
            FamilyFor(12).GroupHeader1_BeforePrint(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.GroupHeader1_BeforePrint"))
}

void rptReporte::GroupHeader1_Format()
{
    try {
        // Layout 11 is the one with work at this event; 12 joins it at BeforePrint.
        if (CodigoNumero() == 11)
            FamilyFor(11).GroupHeader1_Format(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.GroupHeader1_Format"))
}

void rptReporte::PageFooter_BeforePrint()
{
    // Traps nothing: the engine gets the error as it came.
    const double n = CodigoNumero();
    if (n == 11 || n == 12)
        FamilyFor(int(n)).PageFooter_BeforePrint(*this);
    else if (n == 13)
        FamilyFor(13).PageFooter_BeforePrint(*this);
}

void rptReporte::PageHeader_BeforePrint()
{
    try {
        // Layouts 11 and 12 leave the page header to their family. Any other layout needs a
        // control named "Page" in its PageHeader section, which receives the engine's page number.
        const double n = CodigoNumero();
        if (n == 11 || n == 12)
            FamilyFor(int(n)).PageHeader_BeforePrint(*this);
        else
            Sections(QStringLiteral("PageHeader"))
                .Controls(QStringLiteral("Page"))
                .SetValue(QString::number(std::int32_t(PageNumber())));
    }
    VB_RERAISE(QStringLiteral("RptReporte.PageHeader_BeforePrint"))
}

void rptReporte::PageHeader_Format()
{
    try {
        // Without the system object this raises the runtime's "object not set" error, which
        // carries this handler's name, instead of dereferencing a null pointer.
        if (!objSistema)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        // Runs for every layout, whatever its code, so each catalogued layout needs these five
        // control names in its PageHeader section.
        Section& s = Sections(QStringLiteral("PageHeader"));
        s.Controls(QStringLiteral("lblEmpresa")).SetValue(objSistema->Empresa);
        s.Controls(QStringLiteral("LblCUIT")).SetValue(objSistema->cuit);
        s.Controls(QStringLiteral("lblIngBrutos")).SetValue(objSistema->IngBrutos);
        s.Controls(QStringLiteral("LblDireccion")).SetValue(objSistema->Direccion);
        s.Controls(QStringLiteral("LblActividad")).SetValue(objSistema->Actividad);
    }
    VB_RERAISE(QStringLiteral("RptReporte.PageHeader_Format"))
}

void rptReporte::ReportFooter_Format()
{
    try {
        if (CodigoEs("4"))
            FamilyFor(4).ReportFooter_Format(*this);
    }
    VB_RERAISE(QStringLiteral("RptReporte.ReportFooter_Format"))
}
