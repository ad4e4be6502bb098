/*
 * Turns text into placed lines and draws finished pages. LayoutText breaks a control's value into
 * lines with baselines and offsets in twips; PagePainter::Paint later puts such lines on a
 * QPainter under a scale that maps the page onto the target. Both sides build their fonts with
 * MeasureFont and take glyph advances from rawGlyphs, so measuring and drawing agree. Measures are
 * cached for the life of the process, paint fonts for the life of one PagePainter.
 */
#include "platform/report/PagePainter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>

#include <cmath>
#include <deque>

namespace report {

QFont MeasureFont(const FontSpec& font)
{
    QFont f(font.Name);
    // A point is 20 twips, so 8.25 points become 165 pixels; the floor of 1 keeps a zero size away
    // from setPixelSize, which refuses it.
    f.setPixelSize(std::max(1, int(std::lround(font.Size * 20))));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferAntialias));
    return f;
}

namespace {

// The glyphs of a line straight from the font's character map, without shaping: what the
// measure adds up is what the painter places, glyph by glyph. Nothing when the font lacks a
// character, which then goes through the text engine and its fallback fonts.
bool rawGlyphs(const QRawFont& raw, const QString& text, QList<quint32>* glyphs, QList<QPointF>* advances)
{
    if (!raw.isValid())
        return false;
    *glyphs = raw.glyphIndexesForString(text);
    // A character outside the basic plane takes two UTF-16 units but one glyph, so the sizes
    // differ and the text engine takes the line.
    if (glyphs->size() != text.size())
        return false;
    // Glyph 0 is the font's "missing" glyph; a blank without a glyph does not send the whole line
    // to the fallback.
    for (int i = 0; i < glyphs->size(); ++i)
        if ((*glyphs)[i] == 0 && !text.at(i).isSpace())
            return false;
    *advances = raw.advancesForGlyphIndexes(*glyphs);
    return true;
}

struct Measure {
    FontSpec font;
    QFontMetricsF metrics;
    QRawFont raw;
    qreal advance(const QString& text) const
    {
        QList<quint32> g;
        QList<QPointF> a;
        if (!rawGlyphs(raw, text, &g, &a))
            return metrics.horizontalAdvance(text);
        qreal x = 0;
        for (const QPointF& p : a)
            x += p.x();
        return x;
    }
};

const Measure& measureFor(const FontSpec& font)
{
    // A deque keeps references to its elements valid when it grows at the end, which the returned
    // reference relies on; a vector could move them.
    static std::deque<Measure> cache;
    for (const Measure& m : cache)
        if (m.font == font)
            return m;
    const QFont f = MeasureFont(font);
    cache.push_back({font, QFontMetricsF(f), QRawFont::fromFont(f)});
    return cache.back();
}

// Greedy breaking at blanks; a word wider than the box breaks between characters.
QStringList wrap(const QString& paragraph, const Measure& m, qreal width)
{
    QStringList lines;
    if (m.advance(paragraph) <= width) {
        lines << paragraph;
        return lines;
    }
    QString line;
    const QStringList words = paragraph.split(u' ');
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        // In a paragraph that has to be broken, blanks at the start of a line are empty words and
        // vanish here: two blanks and "a" split into "", "", "a" and give "a".
        if (m.advance(candidate) <= width || (line.isEmpty() && word.isEmpty())) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
            line.clear();
        }
        QString rest = word;
        while (!rest.isEmpty() && m.advance(rest) > width) {
            // At least one character goes on the line, even when it is wider than the box, so rest
            // shrinks and the loop ends.
            int n = 1;
            while (n < rest.size() && m.advance(rest.left(n + 1)) <= width)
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
    const Measure& m = measureFor(control.Font);
    QStringList paragraphs;
    if (control.MultiLine) {
        // The pair \r\n comes first in the pattern, so it counts as one break and not two.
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
    const qreal spacing = m.metrics.lineSpacing();
    const qreal ascent = m.metrics.ascent();
    block.Lines.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        TextLine l;
        l.Text = lines[i];
        l.Baseline = float(ascent + i * spacing);
        if (!l.Text.isEmpty()) {
            const qreal advance = m.advance(l.Text);
            // Half a twip of slack absorbs rounding in the summed advances. For a line wider than
            // the box, right and centre alignment give a negative X, so it sticks out on the left
            // or on both sides.
            if (advance > width + 0.5)
                block.Overflow = true;
            if (control.Alignment == AlignRight)
                l.X = float(width - advance);
            else if (control.Alignment == AlignCenter)
                l.X = float((width - advance) / 2);
        }
        block.Lines.append(l);
    }
    // Splitting an empty value still yields one empty line; dropping it makes the height 0, so a
    // control that can shrink gives up its room.
    if (text.isEmpty())
        block.Lines.clear();
    block.Height = block.Lines.isEmpty() ? 0 : int(std::ceil(block.Lines.size() * spacing));
    return block;
}

const PagePainter::PaintFont& PagePainter::font(int index)
{
    auto it = fonts_.find(index);
    if (it == fonts_.end()) {
        const QFont f = MeasureFont(pages_.Font(index));
        it = fonts_.insert(index, PaintFont{f, QRawFont::fromFont(f)});
    }
    // The reference lasts until the next insertion into the hash; Paint is done with it before it
    // asks for another font.
    return it.value();
}

void PagePainter::drawLine(QPainter& painter, const PaintFont& f, const QPointF& at, const QString& text)
{
    QList<quint32> glyphs;
    QList<QPointF> advances;
    if (!rawGlyphs(f.raw, text, &glyphs, &advances)) {
        painter.setFont(f.font);
        painter.drawText(at, text);
        return;
    }
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const QPointF& a : advances) {
        positions.append(QPointF(x, 0));
        x += a.x();
    }
    QGlyphRun run;
    run.setRawFont(f.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(at, run);
}

void PagePainter::Paint(QPainter& painter, const Page& page, const QRectF& target)
{
    if (page.Width <= 0 || page.Height <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    // A page 12000 twips wide on a target of 800 pixels gets a factor of 1/15; from here on
    // coordinates are twips.
    painter.scale(target.width() / page.Width, target.height() / page.Height);
    painter.setPen(QPen(Qt::black, 15));
    painter.setBrush(Qt::NoBrush);
    for (const Primitive& p : page.Items) {
        switch (p.Kind) {
        case Primitive::TextBox: {
            const PaintFont& f = font(p.Font);
            if (p.Clip) {
                painter.save();
                painter.setClipRect(p.Rect, Qt::IntersectClip);
            }
            for (const TextLine& l : p.Lines)
                drawLine(painter, f, QPointF(p.Rect.left() + l.X, p.Rect.top() + l.Baseline), l.Text);
            if (p.Clip)
                painter.restore();
            break;
        }
        case Primitive::Frame:
        case Primitive::Line: {
            painter.setPen(QPen(Qt::black, std::max(1, p.LineWidth)));
            // QRect's bottomRight lies one short of left + width, so the end point is computed
            // from the size. A frame without width or height is drawn as a line.
            if (p.Kind == Primitive::Line || p.Rect.width() == 0 || p.Rect.height() == 0)
                painter.drawLine(p.Rect.topLeft(),
                                 QPoint(p.Rect.left() + p.Rect.width(), p.Rect.top() + p.Rect.height()));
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
