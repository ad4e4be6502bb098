#include "platform/report/PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <deque>

namespace report {

QFont MeasureFont(const FontSpec& spec)
{
    QFont f(spec.Name);
    f.setPixelSize(std::max(1, int(std::lround(spec.Size * 20))));
    f.setBold(spec.Bold);
    f.setItalic(spec.Italic);
    // Unhinted outlines scale linearly, so every device lays the glyphs as measured.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferAntialias));
    return f;
}

namespace {

struct MetricsCache {
    struct Entry {
        FontSpec spec;
        QFontMetricsF metrics;
    };
    std::deque<Entry> entries;
    const QFontMetricsF& get(const FontSpec& spec)
    {
        for (const Entry& e : entries)
            if (e.spec == spec)
                return e.metrics;
        entries.push_back({spec, QFontMetricsF(MeasureFont(spec))});
        return entries.back().metrics;
    }
};

MetricsCache& metricsCache()
{
    static MetricsCache cache;
    return cache;
}

// Greedy breaking at blanks; a word wider than the box breaks between characters.
QStringList wrap(const QString& paragraph, const QFontMetricsF& m, qreal width)
{
    QStringList lines;
    if (m.horizontalAdvance(paragraph) <= width) {
        lines << paragraph;
        return lines;
    }
    QString line;
    const QStringList words = paragraph.split(u' ');
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (m.horizontalAdvance(candidate) <= width || (line.isEmpty() && word.isEmpty())) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
            line.clear();
        }
        QString rest = word;
        while (!rest.isEmpty() && m.horizontalAdvance(rest) > width) {
            int n = 1;
            while (n < rest.size() && m.horizontalAdvance(rest.left(n + 1)) <= width)
                ++n;
            lines << rest.left(n);
            rest = rest.mid(n);
        }
        line = rest;
    }
    lines << line;
    return lines;
}

}  // namespace

TextBlock LayoutText(const Control& control, int width)
{
    TextBlock block;
    const QString text = control.Value();
    const QFontMetricsF& m = metricsCache().get(control.Font);
    QStringList paragraphs;
    if (control.MultiLine) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        paragraphs = text.split(breaks);
    } else {
        QString one = text;
        one.replace(u'\r', u' ').replace(u'\n', u' ');
        paragraphs << one;
    }
    QStringList lines;
    for (const QString& p : paragraphs) {
        if (control.WordWrap && width > 0)
            lines << wrap(p, m, width);
        else
            lines << p;
    }
    const qreal spacing = m.lineSpacing();
    const qreal ascent = m.ascent();
    block.Lines.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        TextLine l;
        l.Text = lines[i];
        l.Baseline = float(ascent + i * spacing);
        if (!l.Text.isEmpty()) {
            const qreal advance = m.horizontalAdvance(l.Text);
            if (advance > width + 0.5)
                block.Overflow = true;
            if (control.Alignment == AlignRight)
                l.X = float(width - advance);
            else if (control.Alignment == AlignCenter)
                l.X = float((width - advance) / 2);
        }
        block.Lines.append(l);
    }
    if (text.isEmpty())
        block.Lines.clear();
    block.Height = block.Lines.isEmpty() ? 0 : int(std::ceil(block.Lines.size() * spacing));
    return block;
}

const QFont& PagePainter::font(int index)
{
    auto it = fonts_.find(index);
    if (it == fonts_.end())
        it = fonts_.insert(index, MeasureFont(pages_.Font(index)));
    return it.value();
}

void PagePainter::Paint(QPainter& painter, const Page& page, const QRectF& target)
{
    if (page.Width <= 0 || page.Height <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.Width, target.height() / page.Height);
    painter.setPen(QPen(Qt::black, 15));
    painter.setBrush(Qt::NoBrush);
    int currentFont = -1;
    for (const Primitive& p : page.Items) {
        switch (p.Kind) {
        case Primitive::TextBox: {
            if (p.Font != currentFont) {
                painter.setFont(font(p.Font));
                currentFont = p.Font;
            }
            if (p.Clip) {
                painter.save();
                painter.setClipRect(p.Rect, Qt::IntersectClip);
            }
            for (const TextLine& l : p.Lines)
                painter.drawText(QPointF(p.Rect.left() + l.X, p.Rect.top() + l.Baseline), l.Text);
            if (p.Clip)
                painter.restore();
            break;
        }
        case Primitive::Frame:
        case Primitive::Line: {
            painter.setPen(QPen(Qt::black, std::max(1, p.LineWidth)));
            if (p.Kind == Primitive::Line || p.Rect.width() == 0 || p.Rect.height() == 0)
                painter.drawLine(p.Rect.topLeft(), QPoint(p.Rect.left() + p.Rect.width(),
                                                          p.Rect.top() + p.Rect.height()));
            else
                painter.drawRect(QRectF(p.Rect.left(), p.Rect.top(), p.Rect.width(), p.Rect.height()));
            painter.setPen(QPen(Qt::black, 15));
            break;
        }
        }
    }
    painter.restore();
}

}  // namespace report
