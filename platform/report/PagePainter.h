#pragma once

// Text measured once, at a device-independent resolution (one pixel per twip), and the one
// painter that draws pages on any QPainter: screen, printer, PDF and image alike place every
// line where the measure put it.

#include "platform/report/Design.h"
#include "platform/report/Pages.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QVector>

class QPainter;

namespace report {

// A layout font at the measuring resolution: its pixel size is its size in twips.
QFont MeasureFont(const FontSpec& font);

struct TextBlock {
    QVector<TextLine> Lines;  // relative to the box's corner
    int Height = 0;           // twips the lines take
    bool Overflow = false;    // a line is wider than the box
};

// Breaks a text control's value into lines for a box of the given width.
TextBlock LayoutText(const Control& control, int width);

class PagePainter {
public:
    explicit PagePainter(const PageCollection& pages) : pages_(pages) {}
    // Draws the page scaled into target (device coordinates of the painter).
    void Paint(QPainter& painter, const Page& page, const QRectF& target);

private:
    struct PaintFont {
        QFont font;
        QRawFont raw;
    };
    const PaintFont& font(int index);
    static void drawLine(QPainter& painter, const PaintFont& f, const QPointF& at, const QString& text);
    const PageCollection& pages_;
    QHash<int, PaintFont> fonts_;
};

}  // namespace report
