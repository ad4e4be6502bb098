/*
 * Measures a laid-out window with Qt's own geometry, hit testing, font metrics and rendering, and
 * reports what a person could not see or read. The checks of cuts, covers and texts start from
 * visibleControls, which picks the named widgets, and append one line of text per finding, so an
 * empty list means nothing was found. Positions are brought into the window's coordinates by
 * inWindow before they are compared. TextArea tells where a control's text lies, and both
 * LabelTextCovered and TextAsDrawn build on it. The window must already be shown, since hidden
 * widgets are skipped and sizes come from the current layout.
 */
#include "tests/support/WindowLook.h"

#include "platform/forms/ListView.h"
#include "platform/grid/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

// Falls back to the class name because the widget found covering a control may be an unnamed inner
// part. A null widget, as childAt gives where no child lies, becomes "(nada)".
QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nada)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Our controls: named, not Qt's own parts, not what a scroll area or a combo box holds.
bool isControl(const QWidget* w, const QWidget* window)
{
    if (w == window || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    // Starts at the parent, so a named grid or combo box is itself a control while what lies
    // inside it is not.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

QRect inWindow(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

QRect visiblePart(const QWidget* w, const QWidget* window);

// Shown, and not hidden whole by where its containers put it.
QList<QWidget*> visibleControls(QWidget* window)
{
    QList<QWidget*> out;
    // The search is recursive, so controls nested in frames are found too; child dialogs and
    // popups are left out by isWindow, as they have their own coordinates.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisible() && isControl(w, window) && !visiblePart(w, window).isEmpty())
            out.append(w);
    return out;
}

// What the window and each container leave of the control.
QRect visiblePart(const QWidget* w, const QWidget* window)
{
    QRect part = inWindow(w, window);
    // Each container clips in turn, up to and including the window. A control at x 90, 30 wide, in
    // a frame that ends at x 100 keeps 10 px; one wholly outside gives an empty rectangle.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        part &= inWindow(p, window);
        if (p == window)
            break;
    }
    return part;
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A label's text as shown: "&" marks a mnemonic only when the label has a buddy.
QString shownText(const QLabel* l)
{
    QString t = l->text();
    if (l->buddy()) {
        // The doubled ampersand is parked as a control character first, or the removal of single
        // ones would take it too: "A && &B" becomes "A & B".
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        t.remove(QLatin1Char('&'));
        t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return t;
}

// Unlike shownText, it treats "&" as a mnemonic without any condition, as buttons and group box
// titles do.
QString withoutMnemonic(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// With AutoText, Qt itself guesses from the text whether it is markup, so the same guess is
// repeated here. Plain font metrics would measure the tags as text.
bool isRichLabel(const QLabel* l)
{
    return l->textFormat() == Qt::RichText ||
           (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// QLabel's margin lies inside its contents rectangle and has to be taken off both sides: with
// margin 2, a 100 px wide contents area leaves 96 px for text.
QRect labelContents(const QLabel* l)
{
    const int m = l->margin();
    return l->contentsRect().adjusted(m, m, -m, -m);
}

// The style computes its rectangles from an option, not from the widget. This fills in what the
// text area depends on: state, size, font, text and icon.
QStyleOptionButton buttonOption(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return opt;
}

double luminance(const QColor& c)
{
    // Undoes the sRGB gamma of a 0 to 1 channel. The three weights below add up to 1, so white
    // gives 1 and black 0.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QStringList ControlsCut(QWidget* window, const LookExceptions& exceptions)
{
    QStringList out;
    for (QWidget* w : visibleControls(window)) {
        const QRect whole = inWindow(w, window);
        const QRect part = visiblePart(w, window);
        if (part == whole)
            continue;
        // The other three edges must be untouched, so a control listed in cutAtTop is still
        // reported when it is also cut at a side or at the bottom.
        const bool onlyTop = part.left() == whole.left() && part.right() == whole.right() &&
                             part.bottom() == whole.bottom();
        if (onlyTop && exceptions.cutAtTop.contains(w->objectName()))
            continue;
        out << QStringLiteral("%1: cortado, se ve %2 de %3").arg(nameOf(w), rectText(part), rectText(whole));
    }
    return out;
}

QStringList ButtonsCovered(QWidget* window, const LookExceptions& exceptions)
{
    QStringList out;
    for (QWidget* w : visibleControls(window)) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || !b->isEnabled() || exceptions.coveredButtons.contains(b->objectName()))
            continue;
        const QPoint centre = inWindow(b, window).center();
        QWidget* hit = window->childAt(centre);
        // A child of the button counts as the button itself. A null hit is no descendant, so it is
        // reported as well.
        if (hit != b && !b->isAncestorOf(hit))
            out << QStringLiteral("%1: tapado por %2").arg(nameOf(b), nameOf(hit));
    }
    return out;
}

QStringList LabelTextCovered(QWidget* window)
{
    QStringList out;
    for (QWidget* w : visibleControls(window)) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || l->text().isEmpty())
            continue;
        const QRect text = TextArea(l) & l->rect();
        QWidget* over = nullptr;
        // Probes every second pixel in both directions, so a 40 x 12 text takes 120 calls of
        // childAt. An empty text area never enters the loop, and the first foreign widget ends
        // both loops.
        for (int y = text.top(); y <= text.bottom() && !over; y += 2)
            for (int x = text.left(); x <= text.right() && !over; x += 2) {
                QWidget* hit = window->childAt(l->mapTo(window, QPoint(x, y)));
                // No child at the point means the label is clipped away there and the window shows
                // through, so the window is named.
                if (hit != l)
                    over = hit ? hit : window;
            }
        if (over)
            out << QStringLiteral("%1: texto bajo %2").arg(nameOf(l), nameOf(over));
    }
    return out;
}

QStringList TextsCut(QWidget* window)
{
    QStringList out;
    auto cut = [&out](const QWidget* w, const QString& text, int need, int has) {
        out << QStringLiteral("%1: \"%2\" necesita %3 px, tiene %4").arg(nameOf(w), text).arg(need).arg(has);
    };
    for (QWidget* w : visibleControls(window)) {
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || isRichLabel(l))
                continue;
            const QRect cr = labelContents(l);
            const QString t = shownText(l);
            // Wrapped text adapts to the width, so its height decides: three lines of 15 px need
            // 45 and are reported in a label of 30.
            if (l->wordWrap()) {
                const int alto = fm.boundingRect(cr, int(l->alignment()) | Qt::TextWordWrap, t).height();
                if (alto > cr.height())
                    cut(l, t, alto, cr.height());
                continue;
            }
            const int ancho = fm.horizontalAdvance(t);
            if (ancho > cr.width())
                cut(l, t, ancho, cr.width());
            if (fm.height() > cr.height())
                cut(l, t + QStringLiteral(" (alto)"), fm.height(), cr.height());
        } else if (auto* c = qobject_cast<QAbstractButton*>(w);
                   c && (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))) {
            if (c->text().isEmpty())
                continue;
            // The size hint includes the indicator and its gap, so the figures reported are those
            // of the whole control, not of its text.
            if (c->sizeHint().width() > c->width())
                cut(c, withoutMnemonic(c->text()), c->sizeHint().width(), c->width());
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            if (p->text().isEmpty())
                continue;
            const QStyleOptionButton opt = buttonOption(p);
            const QRect cr = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
            const QString t = withoutMnemonic(p->text());
            int ancho = fm.horizontalAdvance(t);
            // An icon shares the contents with the text: 50 px of text and a 16 px icon need 70.
            if (!p->icon().isNull())
                ancho += p->iconSize().width() + 4;
            if (ancho > cr.width())
                cut(p, t, ancho, cr.width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel,
                                                       g);
            const int ancho = fm.horizontalAdvance(withoutMnemonic(g->title()).trimmed());
            // QRect::right() is left + width - 1, so reaching the box's width is already one pixel
            // outside. In a box of 100, a title from x 10 fits with 90 px (right 99) and not with
            // 91.
            if (r.right() >= g->width() || r.width() < ancho)
                cut(g, g->title(), ancho, std::min(r.width(), g->width() - r.left()));
        } else if (auto* lista = qobject_cast<forms::ListView*>(w)) {
            // Each item as wide as its own text and picture ask.
            QAbstractItemView* v = lista->CurrentView();
            for (int r = 0; r < v->model()->rowCount(); ++r) {
                const QModelIndex i = v->model()->index(r, 0);
                const int ancho = v->sizeHintForIndex(i).width();
                if (ancho > v->visualRect(i).width())
                    cut(lista, i.data().toString(), ancho, v->visualRect(i).width());
            }
        } else if (auto* grid = qobject_cast<grid::FlexGrid*>(w)) {
            QHeaderView* h = grid->horizontalHeader();
            if (!h->isVisible())
                continue;
            int ultimo = -1;
            for (int c = 0; c < h->count(); ++c) {
                // Hidden and zero-width columns show no title, and must not count as the last
                // column below.
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                    continue;
                ultimo = c;
                // What the header itself asks for its title, margins included.
                const QString t = grid->model()->headerData(c, Qt::Horizontal).toString();
                const int ancho = h->sectionSizeHint(c);
                if (ancho > h->sectionSize(c))
                    cut(grid, t, ancho, h->sectionSize(c));
            }
            // A last column that fits beside a vertical scroll bar's room must not lie under it.
            if (ultimo >= 0 && grid->verticalScrollBar()->isVisible()) {
                const int fin = h->sectionViewportPosition(ultimo) + h->sectionSize(ultimo);
                const int vista = grid->viewport()->width();
                // With a viewport of 200 and a bar of 16, a column ending at 210 is reported. One
                // ending at 230 is not, as it would not fit even without the bar.
                if (fin > vista && fin <= vista + grid->verticalScrollBar()->width())
                    cut(grid,
                        grid->model()->headerData(ultimo, Qt::Horizontal).toString() +
                            QStringLiteral(" (bajo la barra)"),
                        fin, vista);
            }
        }
    }
    return out;
}

QStringList LookFaults(QWidget* window, const LookExceptions& exceptions)
{
    // Nothing stops at the first finding, so one control can appear under several checks.
    return ControlsCut(window, exceptions) + ButtonsCovered(window, exceptions) + LabelTextCovered(window) +
           TextsCut(window);
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker makes the order of the arguments irrelevant: white and black give 1.05 /
    // 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRect TextArea(const QWidget* control)
{
    const QFontMetrics fm = control->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(control)) {
        if (l->text().isEmpty())
            return QRect();
        const QRect cr = labelContents(l);
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        return fm.boundingRect(cr, flags, shownText(l)) & l->rect();
    }
    if (auto* e = qobject_cast<const QLineEdit*>(control)) {
        const QString t = e->displayText();
        if (t.isEmpty())
            return QRect();
        const QRect r = e->rect().adjusted(3, 2, -3, -2);
        // Long text is capped at the inner width: an edit 100 wide has 94 inside, so a text of 120
        // yields 94.
        return QRect(r.left(), r.top(), std::min(fm.horizontalAdvance(t) + 4, r.width()), r.height());
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) {
        if (b->text().isEmpty())
            return QRect();
        const QStyleOptionButton opt = buttonOption(b);
        const bool check = qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b);
        QRect cr = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents
                                                    : QStyle::SE_PushButtonContents,
                                              &opt, b);
        const int ancho = std::min(fm.horizontalAdvance(withoutMnemonic(b->text())) + 2, cr.width());
        const QRect texto(0, 0, ancho, std::min(fm.height(), cr.height()));
        // Text beside an indicator starts at the leading edge, which alignedRect mirrors in
        // right-to-left layouts; other buttons centre it.
        if (check)
            return QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, texto.size(),
                                       cr);
        return QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, texto.size(), cr);
    }
    return control->rect();
}

DrawnText TextAsDrawn(QWidget* control, const QRect& area)
{
    DrawnText out;
    QWidget* top = control->window();
    // The whole window is rendered, not the control alone, so what lies behind or over the control
    // is in the picture.
    const QImage image = top->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect local = area.isNull() ? TextArea(control) : area;
    const QRect r = QRect(control->mapTo(top, local.topLeft()), local.size()) &
                    QRect(QPoint(0, 0), top->size());
    // Nothing to sample, as for a control without text: the colours stay invalid and the contrast
    // 1.
    if (r.isEmpty())
        return out;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(int(x * ratio), int(y * ratio)) | 0xFF000000u];
    // Forcing alpha to opaque lets equal colours count as one. Coordinates are scaled to device
    // pixels: at ratio 2, x 10 reads image column 20.
    QRgb back = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            back = it.key();
        }
    out.background = QColor::fromRgb(back);
    out.text = out.background;
    // Smoothed glyph edges blend into the background and contrast less, so the strongest pixel
    // comes closest to the pen's colour. In an area of one colour nothing exceeds 1, and text
    // stays equal to background.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = ContrastRatio(QColor::fromRgb(it.key()), out.background);
        if (c > out.contrast) {
            out.contrast = c;
            out.text = QColor::fromRgb(it.key());
        }
    }
    return out;
}

}  // namespace testsupport
