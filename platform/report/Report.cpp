/*
 * Runs a report and passes its pages to the preview or the printer. Run lends the object a Pager
 * for its duration; while that pointer is set, section lookups go to the pager instead of the
 * design, and neither a new design nor a second run is accepted. The resulting pages are kept, so
 * PrintReport can reuse them, whereas Show runs the report afresh.
 */
#include "platform/report/Report.h"

#include "platform/forms/Forms.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/Pager.h"
#include "platform/report/Preview.h"
#include "platform/report/Print.h"

#include <QPrinter>

namespace report {

Report::Report()
{
    previewTexts_[0] = QStringLiteral("Contenido");
    previewTexts_[1] = QStringLiteral("Ajustar al ancho");
    previewTexts_[2] = QStringLiteral("Página entera");
}

Report::~Report()
{
    // The preview holds a reference to this report, so it must not stay open past it.
    if (preview_)
        preview_->CloseFromReport();
}

void Report::LoadLayout(const QString& path)
{
    SetDesign(report::LoadLayout(path));
}

void Report::SetDesign(const Design& design)
{
    if (pager_)
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral("No se puede cambiar el diseño mientras el reporte se ejecuta"));
    design_ = design;
}

Section& Report::Sections(const QString& name)
{
    return pager_ ? pager_->SectionByName(name) : design_.Item(name);
}

int Report::SectionCount() const
{
    return pager_ ? pager_->SectionCount() : design_.Count();
}

Section& Report::Sections(int index)
{
    return pager_ ? pager_->SectionAt(index) : design_.Item(index);
}

void Report::SetPreviewText(int number, const QString& text)
{
    if (number < 0 || number > 2)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    previewTexts_[number] = text;
}

QString Report::PreviewText(int number) const
{
    return number >= 0 && number <= 2 ? previewTexts_[number] : QString();
}

int Report::PageNumber() const
{
    return pager_ ? pager_->PageNumber() : 0;
}

void Report::Run()
{
    if (pager_)
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral("El reporte ya se está ejecutando"));
    // The pager lives on this stack frame, so pager_ is cleared on both ways out. pages_ is
    // replaced only after a complete run, which keeps the earlier pages when a handler raises.
    Pager pager(*this);
    pager_ = &pager;
    try {
        Pages pages = pager.Run();
        pager_ = nullptr;
        pages_ = std::move(pages);
    } catch (...) {
        pager_ = nullptr;
        throw;
    }
}

void Report::Show(QWidget* parent)
{
    Run();
    Preview preview(*this, pages_, parent ? parent : forms::ActiveForm());
    preview_ = &preview;
    forms::ShowModal(&preview);
    preview_ = nullptr;
}

bool Report::PrintReport(bool showDialog)
{
    if (!pages_)
        Run();
    std::unique_ptr<QPrinter> printer = MakePrinter();
    // Preset so the dialog opens with the report's copies; the count is read back from the printer
    // afterwards, as the user may have changed it.
    printer->setCopyCount(std::max(1, Printer.Copies));
    if (showDialog) {
        if (!PrintDialog(*printer))
            return false;
        PrintPages(*pages_, *printer, printer->copyCount());
        return true;
    }
    PrintPages(*pages_, *printer, std::max(1, Printer.Copies));
    return true;
}

Preview* Report::CurrentPreview() const
{
    return preview_.data();
}

void Report::Unload()
{
    if (preview_)
        preview_->CloseFromReport();
}

}  // namespace report
