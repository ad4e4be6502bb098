/*
 * Keeps a run's pages in a temporary file instead of memory. Add serialises a page into buffer_,
 * writes it at end_ and notes its offset and size in index_; Item reads one such stretch back,
 * rebuilds the page and caches it. Writer and reader must go through the fields in the same order
 * and widths. Both share one file position, so each makes sure of it first.
 */
#include "platform/report/Pages.h"

#include "platform/vb/ErrObject.h"

#include <QDir>

#include <cstring>

namespace report {

namespace {

constexpr long kDeviceIO = 57;

[[noreturn]] void raiseSpool(const QString& what)
{
    vb::Raise(kDeviceIO, QString(),
              QStringLiteral("No se pudo usar el archivo temporal de páginas: %1").arg(what));
}

}  // namespace

PageCollection::PageCollection() : spool_(QDir::tempPath() + QStringLiteral("/seguridad-paginas-XXXXXX"))
{
    if (!spool_.open())
        raiseSpool(spool_.errorString());
}

namespace {

// The spool holds the pages as the process wrote them: numbers and UTF-16 texts in its own
// byte order, copied in and out as they stand.
class SpoolWriter {
public:
    explicit SpoolWriter(QByteArray& bytes) : bytes_(bytes) {}
    template <typename T>
    void put(T v)
    {
        // Copies the raw bytes of v, so T must be a plain number; the reader has to name the same
        // type to get it back.
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void put(const QString& s)
    {
        // The length counts UTF-16 units, not bytes: "abc" takes 4 + 6 bytes.
        put(qint32(s.size()));
        bytes_.append(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
    }

private:
    QByteArray& bytes_;
};

class SpoolReader {
public:
    explicit SpoolReader(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }
    template <typename T>
    T get()
    {
        T v{};
        if (end_ - p_ < qsizetype(sizeof v)) {
            // A read past the end gives zero and ok_ stays false from then on, so several fields
            // can be read before one test.
            ok_ = false;
            return v;
        }
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    QString text()
    {
        const qint32 n = get<qint32>();
        // Dividing the bytes left, instead of multiplying n, keeps a huge length from overflowing
        // the test.
        if (!ok_ || n < 0 || (end_ - p_) / qsizetype(sizeof(QChar)) < n) {
            ok_ = false;
            return QString();
        }
        QString s(reinterpret_cast<const QChar*>(p_), n);
        p_ += n * qsizetype(sizeof(QChar));
        return s;
    }

private:
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

}  // namespace

void PageCollection::Add(const Page& page)
{
    QByteArray& bytes = buffer_;
    bytes.truncate(0);
    {
        SpoolWriter out(bytes);
        out.put(qint32(page.Width));
        out.put(qint32(page.Height));
        out.put(quint32(page.Items.size()));
        for (const Primitive& p : page.Items) {
            out.put(quint8(p.Kind));
            out.put(qint32(p.Rect.left()));
            out.put(qint32(p.Rect.top()));
            out.put(qint32(p.Rect.width()));
            out.put(qint32(p.Rect.height()));
            out.put(qint32(p.Font));
            out.put(qint32(p.LineWidth));
            out.put(quint8(p.Clip));
            out.put(qint8(p.Alignment));
            out.put(quint32(p.Lines.size()));
            for (const TextLine& l : p.Lines) {
                out.put(l.X);
                out.put(l.Baseline);
                out.put(l.Text);
            }
        }
    }
    // The seek is needed only after Item has moved the position. The index and end_ change after
    // the whole write has succeeded, so a failed page is not listed.
    if ((spool_.pos() != end_ && !spool_.seek(end_)) || spool_.write(bytes) != bytes.size())
        raiseSpool(spool_.errorString());
    index_.push_back({end_, qint32(bytes.size())});
    end_ += bytes.size();
}

Page PageCollection::Item(int index) const
{
    if (index < 0 || index >= Count())
        vb::RaiseRuntime(9);
    if (index == cachedIndex_)
        return cached_;
    const Entry e = index_[size_t(index)];
    // Bytes just written may still sit in the file's buffer and must reach the file before they
    // are read back.
    if (!spool_.flush() || !spool_.seek(e.offset))
        raiseSpool(spool_.errorString());
    const QByteArray bytes = spool_.read(e.size);
    if (bytes.size() != e.size)
        raiseSpool(QStringLiteral("página %1 incompleta").arg(index + 1));

    Page page;
    SpoolReader in(bytes);
    page.Width = in.get<qint32>();
    page.Height = in.get<qint32>();
    const quint32 n = in.get<quint32>();
    // Each item takes at least its fixed part: a count beyond the bytes is damage.
    if (!in.ok() || n > quint32(bytes.size()))
        raiseSpool(QStringLiteral("página %1 dañada").arg(index + 1));
    page.Items.resize(n);
    for (Primitive& p : page.Items) {
        p.Kind = Primitive::Type(in.get<quint8>());
        // Separate declarators are evaluated left to right, so the four reads follow the order in
        // Add; as arguments of the QRect constructor their order would be unspecified.
        const qint32 x = in.get<qint32>(), y = in.get<qint32>(), w = in.get<qint32>(), h = in.get<qint32>();
        p.Rect = QRect(x, y, w, h);
        p.Font = in.get<qint32>();
        p.LineWidth = in.get<qint32>();
        p.Clip = in.get<quint8>() != 0;
        p.Alignment = in.get<qint8>();
        const quint32 lines = in.get<quint32>();
        if (!in.ok() || lines > quint32(bytes.size()))
            break;
        p.Lines.resize(int(lines));
        for (TextLine& l : p.Lines) {
            l.X = in.get<float>();
            l.Baseline = in.get<float>();
            l.Text = in.text();
        }
    }
    if (!in.ok())
        raiseSpool(QStringLiteral("página %1 dañada").arg(index + 1));
    cachedIndex_ = index;
    cached_ = page;
    return page;
}

int PageCollection::FontIndex(const FontSpec& font)
{
    // Fonts are only ever appended, so an index stored in a text box stays good.
    const int i = fonts_.indexOf(font);
    if (i >= 0)
        return i;
    fonts_.append(font);
    return fonts_.size() - 1;
}

}  // namespace report
