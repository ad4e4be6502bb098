/*
 * Sends laid-out pages to a QPrinter. A caller gets the printer from MakePrinter, may pass it
 * through PrintDialog, then hands it to PrintPages. The first two ask the shared seams before
 * falling back on Qt, and a failure while printing is raised as error 482.
 */
#include "platform/report/Print.h"

#include "platform/forms/Forms.h"
#include "platform/report/PagePainter.h"
#include "platform/vb/ErrObject.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

PrintSeams& printSeams()
{
    static PrintSeams s;
    return s;
}

void ResetPrintSeams()
{
    printSeams() = PrintSeams{};
}

std::unique_ptr<QPrinter> MakePrinter()
{
    if (printSeams().printer)
        return printSeams().printer();
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool PrintDialog(QPrinter& printer)
{
    if (printSeams().printDialog)
        return printSeams().printDialog(printer);
    QPrintDialog dlg(&printer);
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    return forms::ShowModal(&dlg) == QDialog::Accepted;
}

namespace {

[[noreturn]] void raisePrinter(const QString& why)
{
    vb::Raise(482, QString(), QStringLiteral("Error de impresora: %1").arg(why));
}

QPageLayout layoutFor(const Page& page)
{
    const QSizeF inches(page.Width / 1440.0, page.Height / 1440.0);
    const bool landscape = page.Width > page.Height;
    // The size is given upright and the orientation turns it: 15840 x 12240 twips is 11 x 8.5
    // inches, passed as 8.5 x 11 with Landscape. A square page counts as portrait.
    const QPageSize size(landscape ? inches.transposed() : inches, QPageSize::Inch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace

void PrintPages(const PageCollection& pages, QPrinter& printer, int copies)
{
    // With no pages the printer is never opened, so there is neither an empty job nor an error.
    if (pages.Count() == 0)
        return;
    copies = std::max(1, copies);
    printer.setCopyCount(copies);
    // A printer that cannot repeat pages gets whole passes: 3 copies of 2 pages go out as 1 2 1 2
    // 1 2, with newPage before each but the first.
    const int passes = printer.supportsMultipleCopies() ? 1 : copies;
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(pages.Item(0)));
    QPainter painter;
    if (!painter.begin(&printer))
        raisePrinter(QStringLiteral("no se pudo abrir la impresora \"%1\"").arg(printer.printerName()));
    PagePainter pp(pages);
    bool first = true;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < pages.Count(); ++i) {
            const Page page = pages.Item(i);
            if (!first && !printer.newPage())
                raisePrinter(QStringLiteral("no se pudo pasar a la página siguiente"));
            first = false;
            const QRectF target = printer.pageLayout().fullRectPixels(printer.resolution());
            pp.Paint(painter, page, target);
        }
    }
    if (!painter.end())
        raisePrinter(QStringLiteral("no se pudo terminar la impresión"));
}

}  // namespace report
