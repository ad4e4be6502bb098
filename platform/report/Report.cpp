/*
 * Runs a report and hands its pages to the preview or the printer. Run lays everything out in one
 * go; Show steps the pager itself and, if the run is long, leaves it in background_ for a timer to
 * advance while the modal preview is open. In both cases pager_ points at the live pager, which is
 * how section lookups and the page number follow the run. pages_ changes only when a run ends
 * well, so a failed or abandoned one leaves the earlier pages.
 */
#include "platform/report/Report.h"

#include "platform/forms/Forms.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/Pager.h"
#include "platform/report/Preview.h"
#include "platform/report/Print.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTimer>

#include <exception>

namespace report {

Report::Report()
{
    previewTexts_[0] = QStringLiteral("Contenido");
    previewTexts_[1] = QStringLiteral("Ajustar al ancho");
    previewTexts_[2] = QStringLiteral("Página entera");
}

Report::~Report()
{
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
    // Unlike the setter, a number out of range gives an empty string and raises nothing.
    return number >= 0 && number <= 2 ? previewTexts_[number] : QString();
}

int Report::PageNumber() const
{
    return pager_ ? pager_->PageNumber() : 0;
}

void Report::Run()
{
    if (background_)
        finishBackground();
    // A background run was ended above and cleared pager_, so this stops a Run called from a
    // handler of a foreground run.
    if (pager_)
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral("El reporte ya se está ejecutando"));
    Pager pager(*this);
    pager_ = &pager;
    try {
        Pages pages = pager.Run();
        // The pager is a local, so pager_ must be cleared on both ways out or it would dangle.
        pager_ = nullptr;
        pages_ = std::move(pages);
    } catch (...) {
        pager_ = nullptr;
        throw;
    }
}

namespace {

constexpr long kRowsPerStep = 32;
constexpr int kStepMs = 40;      // a step of the run between two looks at the preview's events
constexpr int kRepaintMs = 100;  // while a print or an export waits for the run

}  // namespace

void Report::Show(QWidget* parent)
{
    if (background_)
        finishBackground();
    if (pager_)
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral("El reporte ya se está ejecutando"));
    auto pager = std::make_unique<Pager>(*this);
    pager_ = pager.get();
    bool done = false;
    try {
        QElapsedTimer clock;
        clock.start();
        pager->Begin();
        // The time limit counts only once a page exists: if the first page takes 400 ms, the
        // preview opens after 400 ms, not 150.
        while (!done && (pager->PagesSoFar()->Count() == 0 || clock.elapsed() < EarlyPreviewMs))
            done = pager->Step(kRowsPerStep);
    } catch (...) {
        pager_ = nullptr;
        throw;
    }
    QWidget* owner = parent ? parent : forms::ActiveForm();
    if (done) {
        pages_ = pager->PagesSoFar();
        pager_ = nullptr;
        Preview preview(*this, pages_, owner);
        preview_ = &preview;
        forms::ShowModal(&preview);
        preview_ = nullptr;
        return;
    }
    // A long run: the preview opens on the pages so far and the rest are laid out between
    // its events, each new page counted in it.
    Preview preview(*this, pager->PagesSoFar(), owner);
    preview_ = &preview;
    // The callback holds the local preview by reference; the pager that owns it is destroyed by
    // stopBackground below, before the preview goes.
    pager->PageDone = [&preview](int) { preview.PagesGrew(); };
    background_ = std::move(pager);
    std::exception_ptr failure;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, &preview, [&] {
        try {
            if (stepBackground(kStepMs))
                steps.stop();
        } catch (...) {
            // An exception must not pass through Qt's event loop, so it is kept, the preview is
            // closed, and Show rethrows it after the modal loop.
            failure = std::current_exception();
            steps.stop();
            preview.CloseFromReport();
        }
    });
    steps.start(0);
    forms::ShowModal(&preview);
    steps.stop();
    preview_ = nullptr;
    stopBackground();  // closed before the end
    if (failure)
        std::rethrow_exception(failure);
}

bool Report::stepBackground(int ms)
{
    // A handler that lets events run can make the timer fire inside a step; that nested call
    // returns false and does nothing. With no background run the answer is true, which also stops
    // the timer after finishBackground.
    if (!background_ || stepping_)
        return !background_;
    stepping_ = true;
    try {
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        // The clock is read between steps, so one slow step can overrun ms.
        while (!done && clock.elapsed() < ms)
            done = background_->Step(kRowsPerStep);
        stepping_ = false;
        if (done) {
            // Take the pages first: stopBackground destroys the pager.
            pages_ = background_->PagesSoFar();
            stopBackground();
        }
        return done;
    } catch (...) {
        stepping_ = false;
        stopBackground();
        throw;
    }
}

void Report::finishBackground()
{
    QElapsedTimer painted;
    painted.start();
    while (!stepBackground(kStepMs)) {
        // The run holds the thread: the preview paints its count now and then, no input.
        if (painted.elapsed() >= kRepaintMs) {
            // Timers still fire here, so the preview's own timer may take the last step; the loop
            // then ends because background_ is gone.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            painted.restart();
        }
    }
}

void Report::stopBackground()
{
    // The test keeps a foreground run's pager_ untouched.
    if (background_) {
        pager_ = nullptr;
        background_.reset();
    }
}

bool Report::PrintReport(bool showDialog)
{
    if (background_)
        finishBackground();
    if (!pages_)
        Run();
    std::unique_ptr<QPrinter> printer = MakePrinter();
    // The dialog starts from this count, and what it leaves in the printer is what gets printed; a
    // Copies of 0 becomes 1.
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
    // A background run is not stopped here but in Show, once its modal loop returns.
    if (preview_)
        preview_->CloseFromReport();
}

}  // namespace report
