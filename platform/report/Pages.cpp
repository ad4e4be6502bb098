/*
 * Keeps finished pages in a temporary file and reads them back one at a time. Add serialises a
 * page at the end of the file and notes its offset and size, and Item uses that entry to find and
 * decode it. Only the index, the fonts and the last page read stay in memory.
 */
#include "platform/report/Pages.h"

#include "platform/vb/ErrObject.h"

#include <QDataStream>
#include <QDir>

namespace report {

namespace {

constexpr long kDeviceIO = 57;

[[noreturn]] void raiseSpool(const QString& what)
{
    vb::Raise(kDeviceIO, QString(),
              QStringLiteral("No se pudo usar el archivo temporal de páginas: %1").arg(what));
}

}  // namespace

PageCollection::PageCollection()
    : spool_(QDir::tempPath() + QStringLiteral("/seguridad-paginas-XXXXXX"))
{
    if (!spool_.open())
        raiseSpool(spool_.errorString());
}

// Item reads the fields back in exactly this order and with these integer widths, so a change here
// needs the same change there.
void PageCollection::Add(const Page& page)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << qint32(page.Width) << qint32(page.Height) << quint32(page.Items.size());
        for (const Primitive& p : page.Items) {
            out << quint8(p.Kind) << p.Rect << qint32(p.Font) << qint32(p.LineWidth)
                << bool(p.Clip) << qint8(p.Alignment) << quint32(p.Lines.size());
            for (const TextLine& l : p.Lines)
                out << l.X << l.Baseline << l.Text;
        }
    }
    // Item shares the file and may have left its position elsewhere, hence the seek. The index and
    // end_ change only after a full write, so a failed page is overwritten by the next one.
    if ((spool_.pos() != end_ && !spool_.seek(end_)) || spool_.write(bytes) != bytes.size())
        raiseSpool(spool_.errorString());
    index_.push_back({end_, qint32(bytes.size())});
    end_ += bytes.size();
}

Page PageCollection::Item(int index) const
{
    if (index < 0 || index >= Count())
        vb::RaiseRuntime(9);
    // Repainting asks for the same page many times, and this spares it the file and the decoding.
    if (index == cachedIndex_)
        return cached_;
    const Entry e = index_[size_t(index)];
    // Written bytes may still sit in the file's buffer and are pushed out before reading.
    if (!spool_.flush() || !spool_.seek(e.offset))
        raiseSpool(spool_.errorString());
    const QByteArray bytes = spool_.read(e.size);
    if (bytes.size() != e.size)
        raiseSpool(QStringLiteral("página %1 incompleta").arg(index + 1));

    Page page;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 w = 0, h = 0;
    quint32 n = 0;
    in >> w >> h >> n;
    page.Width = w;
    page.Height = h;
    page.Items.resize(n);
    for (Primitive& p : page.Items) {
        quint8 kind = 0;
        qint32 font = 0, width = 0;
        qint8 align = 0;
        quint32 lines = 0;
        in >> kind >> p.Rect >> font >> width >> p.Clip >> align >> lines;
        p.Kind = Primitive::Type(kind);
        p.Font = font;
        p.LineWidth = width;
        p.Alignment = align;
        p.Lines.resize(int(lines));
        for (TextLine& l : p.Lines)
            in >> l.X >> l.Baseline >> l.Text;
    }
    // QDataStream keeps its first error, so one check after the last field covers them all. The
    // page is cached only once it has passed.
    if (in.status() != QDataStream::Ok)
        raiseSpool(QStringLiteral("página %1 dañada").arg(index + 1));
    cachedIndex_ = index;
    cached_ = page;
    return page;
}

// Spooled text boxes store this number, so fonts are only appended and an index keeps its meaning
// for the whole run.
int PageCollection::FontIndex(const FontSpec& font)
{
    const int i = fonts_.indexOf(font);
    if (i >= 0)
        return i;
    fonts_.append(font);
    return fonts_.size() - 1;
}

}  // namespace report
