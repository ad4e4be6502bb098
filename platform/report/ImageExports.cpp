// The painted exports: PDF through QPdfWriter and multi-page TIFF through libtiff, both drawn
// by the one page painter.

#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/PagePainter.h"
#include "platform/vb/Runtime.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <tiffio.h>
#include <unistd.h>

#include <vector>

namespace report {

namespace {

// At 1440 twips to the inch, 11906 by 16838 becomes about 8.27 by 11.69 inches. ExactMatch keeps
// Qt from snapping to a nearby standard size, and the zero margins leave the whole sheet to the
// painter.
QPageLayout layoutOf(const Page& page)
{
    const QSizeF inches(page.Width / 1440.0, page.Height / 1440.0);
    return QPageLayout(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

// QPdfWriter writes into the staged file, which takes the target's place at CommitSave; an
// exception before that cancels the file and travels on to the caller.
void PdfExport::Export(const PageCollection& pages)
{
    QSaveFile file(FileName);
    OpenSave(file);
    try {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Seguridad"));
        // At 72 dots per inch the writer's units are points, so the rectangle given to Paint is
        // the page in points.
        pdf.setResolution(72);
        // The first layout must be set before the painter begins, since that opens the first page.
        // An empty collection gets an A4 sheet.
        pdf.setPageLayout(layoutOf(pages.Count() ? pages.Item(0) : Page{11906, 16838, {}}));
        QPainter painter;
        if (!painter.begin(&pdf))
            RaiseWrite(FileName, QStringLiteral("no se pudo iniciar el documento PDF"));
        PagePainter pp(pages);
        for (int i = 0; i < pages.Count(); ++i) {
            const Page page = pages.Item(i);
            if (i > 0) {
                // A layout takes effect from the next page, so it is set before newPage().
                pdf.setPageLayout(layoutOf(page));
                pdf.newPage();
            }
            pp.Paint(painter, page, QRectF(0, 0, pdf.width(), pdf.height()));
        }
        // Ending the painter writes out the rest of the document, so the file's error state is
        // tested after it.
        painter.end();
        if (file.error() != QFileDevice::NoError)
            RaiseWrite(FileName, file.errorString());
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    CommitSave(file);
}

namespace {

// One page as black and white rows, a set bit for black.
std::vector<uchar> monochrome(const QString& file, const PageCollection& pages, const Page& page, int dpi,
                              int* w, int* h)
{
    const double wd = page.Width * double(dpi) / 1440.0, hd = page.Height * double(dpi) / 1440.0;
    // The greyscale image takes about a byte per pixel, so this limit keeps it near 2 GB. At 200
    // dpi a page 12240 twips wide gives 1700 pixels.
    if (dpi <= 0 || wd * hd > 2.0e9)
        RaiseWrite(file, QStringLiteral("la página es demasiado grande para la imagen"));
    *w = std::max(1, int(wd + 0.5));
    *h = std::max(1, int(hd + 0.5));
    QImage img(*w, *h, QImage::Format_Grayscale8);
    if (img.isNull())
        RaiseWrite(file, QStringLiteral("no hay memoria para la imagen de la página"));
    img.fill(255);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        PagePainter(pages).Paint(p, page, QRectF(0, 0, *w, *h));
    }
    // Rows are padded to whole bytes: 1700 pixels take 213.
    const int stride = (*w + 7) / 8;
    std::vector<uchar> bits(size_t(stride) * size_t(*h), 0);
    for (int y = 0; y < *h; ++y) {
        const uchar* src = img.constScanLine(y);
        uchar* dst = bits.data() + size_t(y) * size_t(stride);
        // Greys below 160 turn black. The leftmost pixel is a byte's highest bit, so x = 10 sets
        // 0x20 in byte 1.
        for (int x = 0; x < *w; ++x)
            if (src[x] < 160)
                dst[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return bits;
}

}  // namespace

void TiffExport::Export(const PageCollection& pages)
{
    // Tested before the file is opened, so a refusal stages nothing.
    if (Resolution < MinResolution)
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral(
                      "La resolución de la imagen (%1 puntos por pulgada) es menor que la mínima, %2.")
                      .arg(Resolution)
                      .arg(MinResolution));
    QSaveFile file(FileName);
    OpenSave(file);
    // libtiff writes on its own descriptor of the staged file; QSaveFile then moves it in place.
    const int fd = ::dup(file.handle());
    TIFF* tif = fd >= 0 ? TIFFFdOpen(fd, FileName.toLocal8Bit().constData(), "w") : nullptr;
    if (!tif) {
        // With no TIFF handle to own it, the duplicate has to be closed here.
        if (fd >= 0)
            ::close(fd);
        file.cancelWriting();
        RaiseWrite(FileName, QStringLiteral("no se pudo iniciar la imagen TIFF"));
    }
    // libtiff reports failure by return value and painting by exception. ok carries the first kind
    // out of the loops; on both paths the TIFF is closed before the staged file is cancelled.
    bool ok = true;
    try {
        const int count = pages.Count();
        for (int i = 0; i < count && ok; ++i) {
            int w = 0, h = 0;
            const std::vector<uchar> bits = monochrome(FileName, pages, pages.Item(i), Resolution, &w, &h);
            TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(count));
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
            // Photometric and fill order must agree with monochrome(): a set bit is black, and the
            // high bit comes first.
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
            TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            // The whole page is one strip.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(Resolution));
            TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(Resolution));
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            const int stride = (w + 7) / 8;
            for (int y = 0; y < h && ok; ++y)
                ok = TIFFWriteScanline(tif, const_cast<uchar*>(bits.data()) + size_t(y) * size_t(stride),
                                       uint32_t(y), 0) == 1;
            // Finishes this page's directory; the fields set on the next round belong to a new
            // page.
            ok = ok && TIFFWriteDirectory(tif) == 1;
        }
    } catch (...) {
        TIFFClose(tif);
        file.cancelWriting();
        throw;
    }
    // Closing flushes what libtiff still holds, so it has to come before the commit.
    TIFFClose(tif);
    if (!ok) {
        file.cancelWriting();
        RaiseWrite(FileName, QStringLiteral("error al escribir la imagen TIFF"));
    }
    CommitSave(file);
}

}  // namespace report
