/*
 * Shows a run's pages in a scrollable view and ties them to a toolbar, a contents list and a
 * search. PageView works out page positions from zoom, column count and scroll bars, and reports
 * page and zoom changes by signals; Preview listens and keeps the page box and the zoom box in
 * step. A toolbar click goes through ClickTool to engineAction and then to the report's own
 * handler. Jumps go through goTo, which keeps the back and forward history.
 */
#include "platform/report/Preview.h"

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace report {

namespace {
constexpr int kGap = 12;  // pixels between pages
constexpr double kMinZoom = 0.1, kMaxZoom = 8.0;
// Ascending order matters: showZoom stops at the first larger entry to place a zoom in between.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
constexpr int kFirstZoomEntry = 2;  // after the two fits
// Marks the zoom box's entry for a zoom the list does not offer.
constexpr int kOwnZoomRole = Qt::UserRole + 1;
}  // namespace

// ---- the page view -------------------------------------------------------------------------

PageView::PageView(Pages pages, QWidget* parent) : QAbstractScrollArea(parent), pages_(std::move(pages))
{
    setObjectName(QStringLiteral("PageView"));
    viewport()->setAutoFillBackground(false);
    updateBars();
}

QSizeF PageView::pageSize() const
{
    // A size is needed even without pages, since the fit computations divide by it.
    if (!pages_ || pages_->Count() == 0)
        return QSizeF(11906 / 15.0 * zoom_, 16838 / 15.0 * zoom_);
    // The first page stands for all: the grid has cells of one size, and a page of another size is
    // scaled into its cell by the painter.
    const Page first = pages_->Item(0);
    return QSizeF(first.Width / double(forms::TwipsPerPixel) * zoom_,
                  first.Height / double(forms::TwipsPerPixel) * zoom_);
}

QRectF PageView::pageRect(int index) const
{
    const QSizeF s = pageSize();
    // Pages fill rows from left to right: with 2 columns, index 3 lands in row 1, column 1. The
    // scroll values are subtracted, so the result is in viewport pixels.
    const int row = index / columns_, col = index % columns_;
    const double x = kGap + col * (s.width() + kGap) - horizontalScrollBar()->value();
    const double y = kGap + row * (s.height() + kGap) - verticalScrollBar()->value();
    return QRectF(QPointF(x, y), s);
}

void PageView::updateBars()
{
    // Has to run again when the page count, zoom, columns or viewport size change, because the
    // ranges are derived from all four.
    const int count = pages_ ? pages_->Count() : 0;
    const QSizeF s = pageSize();
    // Rounds up: 5 pages in 2 columns give (5 + 1) / 2 = 3 rows.
    const int rows = (count + columns_ - 1) / columns_;
    const int w = int(std::ceil(kGap + columns_ * (s.width() + kGap)));
    const int h = int(std::ceil(kGap + rows * (s.height() + kGap)));
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    viewport()->update();
}

void PageView::SetZoom(double zoom)
{
    // The page is read before zoom_ changes, since CurrentPage derives it from the scroll value
    // and the old row height. The bars are updated before ShowPage because setValue clamps to
    // their range.
    const int page = CurrentPage();
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    updateBars();
    ShowPage(page);
    emit zoomChanged(zoom_);
}

void PageView::FitWidth()
{
    // Dividing by the zoom gives the width at zoom 1. With one column, a page 800 pixels wide in a
    // viewport of 1024 has 1000 between the two gaps, so the zoom becomes 1.25.
    const double one = pageSize().width() / zoom_;
    const double avail = viewport()->width() - kGap * (columns_ + 1);
    SetZoom(avail / (one * columns_));
}

void PageView::FitPage()
{
    const QSizeF one = pageSize() / zoom_;
    const double zw = (viewport()->width() - kGap * (columns_ + 1)) / (one.width() * columns_);
    // Only one row has to fit in height, whatever the columns, hence two gaps; the smaller zoom
    // then satisfies both directions.
    const double zh = (viewport()->height() - 2 * kGap) / one.height();
    SetZoom(std::min(zw, zh));
}

void PageView::SetColumns(int columns)
{
    const int page = CurrentPage();
    columns_ = std::max(1, columns);
    updateBars();
    ShowPage(page);
}

int PageView::CurrentPage() const
{
    const int count = pages_ ? pages_->Count() : 0;
    if (count == 0)
        return 0;
    const double rowHeight = pageSize().height() + kGap;
    // Half a row is added so that the row whose top is nearest counts: with rows of 1000 pixels a
    // scroll of 499 is still row 0 and 500 is row 1. The result is the first page of that row.
    const int row = int((verticalScrollBar()->value() + rowHeight / 2) / rowHeight);
    return std::clamp(row * columns_, 0, count - 1);
}

void PageView::ShowPage(int index)
{
    const int count = pages_ ? pages_->Count() : 0;
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    const double rowHeight = pageSize().height() + kGap;
    // This value puts the gap above the row at the viewport's top edge, unless the scroll range
    // ends earlier.
    verticalScrollBar()->setValue(int(std::lround((index / columns_) * rowHeight)));
    viewport()->update();
    // The last page announced is shared with paintEvent, so neither repeats a signal for an
    // unchanged page.
    if (index != lastCurrent_) {
        lastCurrent_ = index;
        emit currentPageChanged(index);
    }
}

void PageView::Highlight(int page, const QRect& twips)
{
    highlightPage_ = page;
    highlight_ = twips;
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    painted_.clear();
    const int count = pages_ ? pages_->Count() : 0;
    if (count == 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF s = pageSize();
    const double rowHeight = s.height() + kGap;
    // Rows outside the viewport are left out. With rows of 1000 pixels, a scroll of 2500 and a
    // viewport 800 high, the loop covers rows 2 and 3.
    const int firstRow = std::max(0, int((verticalScrollBar()->value() - kGap) / rowHeight));
    const int lastRow = int((verticalScrollBar()->value() + viewport()->height()) / rowHeight);
    PagePainter painter(*pages_);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = 0; col < columns_; ++col) {
            const int i = row * columns_ + col;
            if (i >= count)
                break;
            const QRectF r = pageRect(i);
            if (!r.intersects(viewport()->rect()))
                continue;
            p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
            p.fillRect(r, Qt::white);
            const Page page = pages_->Item(i);
            painter.Paint(p, page, r);
            if (i == highlightPage_ && !highlight_.isNull()) {
                // The highlight is kept in twips, so it follows the zoom; it is painted after the
                // page in a translucent colour that lets the text show through.
                const double k = r.width() / page.Width;
                const QRectF h(r.left() + highlight_.left() * k, r.top() + highlight_.top() * k,
                               highlight_.width() * k, highlight_.height() * k);
                p.fillRect(h, QColor(255, 220, 0, 110));
            }
            painted_.append(i);
        }
    }
    // Scrolling by bar or wheel does not pass through ShowPage, so a change of page is noticed
    // here.
    const int current = CurrentPage();
    if (current != lastCurrent_) {
        lastCurrent_ = current;
        emit currentPageChanged(current);
    }
}

void PageView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateBars();
}

void PageView::scrollContentsBy(int, int)
{
    // Page positions are worked out from the scroll bars while painting, so a repaint is all that
    // scrolling needs.
    viewport()->update();
}

// ---- the preview -----------------------------------------------------------------------------

Preview::Preview(Report& report, Pages pages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      report_(report),
      pages_(std::move(pages))
{
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(QStringLiteral("Vista previa"));
    resize(980, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QToolBar(this);
    bar_->setObjectName(QStringLiteral("BarraVistaPrevia"));
    bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar_);

    auto* split = new QSplitter(this);
    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(4, 4, 4, 4);
    sideLayout->addWidget(new QLabel(report_.PreviewText(0), side));
    contents_ = new QListWidget(side);
    contents_->setObjectName(QStringLiteral("Contenido"));
    sideLayout->addWidget(contents_);
    side->setVisible(false);
    view_ = new PageView(pages_, split);
    split->addWidget(side);
    split->addWidget(view_);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != view_->CurrentPage())
            goTo(row);
    });
    buildToolbar();
    connect(view_, &PageView::currentPageChanged, this, [this](int page) { showPageNumber(page); });
    connect(view_, &PageView::zoomChanged, this, &Preview::showZoom);
    // Fills the list and the page box for pages already spooled; it needs contents_, view_ and the
    // toolbar's boxes to exist by now.
    PagesGrew();
}

void Preview::PagesGrew()
{
    const int count = pages_ ? pages_->Count() : 0;
    // Only pages the list lacks are added, so this can be called again and again while a run is
    // still spooling.
    for (int i = contents_->count(); i < count; ++i)
        contents_->addItem(QStringLiteral("Página %1").arg(i + 1));
    view_->PagesGrew();
    showPageNumber(view_->CurrentPage());
}

void Preview::showPageNumber(int page)
{
    if (pageBox_)
        pageBox_->setText(QStringLiteral("%1 / %2").arg(page + 1).arg(pages_ ? pages_->Count() : 0));
}

void Preview::showZoom(double zoom)
{
    // During a fit the box keeps showing the chosen fit entry instead of the percentage that
    // results.
    if (!zoomBox_ || fitting_)
        return;
    // Backwards, because removing an entry shifts the ones after it.
    for (int i = zoomBox_->count() - 1; i >= kFirstZoomEntry; --i)
        if (zoomBox_->itemData(i, kOwnZoomRole).toBool())
            zoomBox_->removeItem(i);
    // A zoom of 1.25 finds no match and stops at 150%, entry 5, so "125%" goes in between 100% and
    // 150%. Setting the current index does not emit activated, so the box does not zoom the view
    // again.
    int at = kFirstZoomEntry;
    for (; at < zoomBox_->count(); ++at) {
        const double listed = zoomBox_->itemData(at).toDouble();
        if (std::abs(listed - zoom) < 1e-9) {
            zoomBox_->setCurrentIndex(at);
            return;
        }
        if (listed > zoom)
            break;
    }
    // In its place among the percentages.
    zoomBox_->insertItem(at, QStringLiteral("%1%").arg(std::lround(zoom * 100)), zoom);
    zoomBox_->setItemData(at, true, kOwnZoomRole);
    zoomBox_->setCurrentIndex(at);
}

void Preview::buildToolbar()
{
    PreviewToolbar& tools = report_.Toolbar();
    // One slot per tool, by position; separators and disabled tools keep nullptr.
    toolWidgets_.fill(nullptr, tools.Count());
    QStyle* st = style();
    for (int i = 0; i < tools.Count(); ++i) {
        const Tool& t = tools.Tools(i);
        if (!t.Enabled)
            continue;
        if (t.Type == ToolType::Separator) {
            bar_->addSeparator();
            continue;
        }
        QWidget* w = nullptr;
        if (t.Type == ToolType::List) {
            zoomBox_ = new QComboBox(bar_);
            zoomBox_->addItem(report_.PreviewText(1));
            zoomBox_->addItem(report_.PreviewText(2));
            for (double z : kZooms)
                zoomBox_->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
            zoomBox_->setCurrentIndex(4);
            connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
                // SetZoom emits zoomChanged before it returns, so the flag covers showZoom during
                // the two fits and can be cleared right after.
                fitting_ = index < kFirstZoomEntry;
                if (index == 0)
                    view_->FitWidth();
                else if (index == 1)
                    view_->FitPage();
                else
                    view_->SetZoom(zoomBox_->itemData(index).toDouble());
                fitting_ = false;
            });
            w = zoomBox_;
        } else if (t.Type == ToolType::Edit) {
            pageBox_ = new QLineEdit(bar_);
            pageBox_->setFixedWidth(90);
            pageBox_->setAlignment(Qt::AlignCenter);
            connect(pageBox_, &QLineEdit::returnPressed, this, [this] {
                bool ok = false;
                // The box holds text such as "3 / 12"; only the part before the slash is read, so
                // that text and a bare "3" both lead to index 2.
                const int n = pageBox_->text().section(u'/', 0, 0).trimmed().toInt(&ok);
                if (ok)
                    goTo(n - 1);
            });
            w = pageBox_;
        } else {
            auto* b = new QToolButton(bar_);
            if (t.Caption.isEmpty()) {
                QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
                switch (t.Action) {
                case ToolAction::Contents: icon = QStyle::SP_FileDialogContentsView; break;
                case ToolAction::Copy: icon = QStyle::SP_DialogSaveButton; break;
                default: break;
                }
                if (icon != QStyle::SP_CustomBase) {
                    b->setIcon(st->standardIcon(icon));
                    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                }
            }
            b->setText(t.Caption);
            b->setCheckable(t.Type == ToolType::Check);
            connect(b, &QToolButton::clicked, this, [this, i] { ClickTool(i); });
            w = b;
        }
        w->setToolTip(t.ToolTip);
        w->setObjectName(QStringLiteral("Herramienta_%1").arg(i));
        bar_->addWidget(w);
        toolWidgets_[i] = w;
    }
}

QWidget* Preview::ToolWidget(int position) const
{
    return toolWidgets_.value(position, nullptr);
}

void Preview::ClickTool(int position)
{
    PreviewToolbar& tools = report_.Toolbar();
    if (position < 0 || position >= tools.Count())
        return;
    Tool& t = tools.Tools(position);
    if (!t.Enabled || t.Type == ToolType::Separator)
        return;
    // The report shows its own errors here, and the preview stays.
    forms::Handle(QStringLiteral("VistaPrevia.ToolbarClick"), [&] {
        // The built-in action runs first; if it raises an error, the report's ToolbarClick is not
        // reached.
        engineAction(position);
        report_.ToolbarClick(t);
    });
}

void Preview::engineAction(int position)
{
    const Tool& t = report_.Toolbar().Tools(position);
    const int count = pages_ ? pages_->Count() : 0;
    switch (t.Action) {
    case ToolAction::None: break;
    case ToolAction::Contents:
        contents_->parentWidget()->setVisible(!contents_->parentWidget()->isVisible());
        break;
    case ToolAction::Print: report_.PrintReport(true); break;
    case ToolAction::Copy:
        if (count > 0) {
            const Page page = pages_->Item(view_->CurrentPage());
            // The image has one pixel per TwipsPerPixel twips, whatever the view's zoom.
            QImage img(page.Width / forms::TwipsPerPixel, page.Height / forms::TwipsPerPixel,
                       QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            PagePainter(*pages_).Paint(p, page, img.rect());
            p.end();
            QApplication::clipboard()->setImage(img);
        }
        break;
    case ToolAction::Find: {
        const QString text = forms::InputBox(QStringLiteral("Texto a buscar:"), QStringLiteral("Buscar"));
        // FindNext goes on after its last hit, so asking for the same text again steps through the
        // matches.
        if (!text.isEmpty() && !FindNext(text))
            forms::MsgBox(QStringLiteral("No se encontró el texto."), forms::MsgBoxStyle::Information,
                          QStringLiteral("Buscar"));
        break;
    }
    case ToolAction::SinglePage: view_->SetColumns(1); break;
    case ToolAction::MultiplePages:
        // Repeated clicks give 2, 3 and 4 columns and then 2 again; going back to one is left to
        // SinglePage.
        view_->SetColumns(view_->Columns() >= 4 ? 2 : view_->Columns() + 1);
        break;
    case ToolAction::ZoomOut: view_->SetZoom(view_->Zoom() / 1.25); break;
    case ToolAction::ZoomIn: view_->SetZoom(view_->Zoom() * 1.25); break;
    case ToolAction::ZoomBox:
    case ToolAction::PageBox: break;
    case ToolAction::PreviousPage: goTo(view_->CurrentPage() - 1); break;
    case ToolAction::NextPage: goTo(view_->CurrentPage() + 1); break;
    case ToolAction::Back:
        if (!back_.isEmpty()) {
            // The page being left goes on the other stack, and goTo is told not to remember the
            // move, or it would clear forward_ and add the page to back_.
            forward_.append(view_->CurrentPage());
            goTo(back_.takeLast(), false);
        }
        break;
    case ToolAction::Forward:
        if (!forward_.isEmpty()) {
            back_.append(view_->CurrentPage());
            goTo(forward_.takeLast(), false);
        }
        break;
    }
}

void Preview::goTo(int page, bool remember)
{
    const int count = pages_ ? pages_->Count() : 0;
    if (count == 0)
        return;
    // Clamping lets callers ask for the page before the first or after the last. A move that ends
    // on the current page leaves the history untouched.
    page = std::clamp(page, 0, count - 1);
    const int from = view_->CurrentPage();
    if (page == from)
        return;
    if (remember) {
        back_.append(from);
        forward_.clear();
    }
    view_->ShowPage(page);
}

bool Preview::FindNext(const QString& text)
{
    const int count = pages_ ? pages_->Count() : 0;
    // One step more than there are pages, so the search comes back to its starting page, now from
    // item 0. With 3 pages and the last hit on page 1 the order is 1, 2, 0, 1.
    for (int step = 0; step <= count; ++step) {
        const int pageIndex = (findPage_ + step) % std::max(1, count);
        if (pageIndex >= count)
            break;
        const Page page = pages_->Item(pageIndex);
        const int from = step == 0 ? findItem_ + 1 : 0;
        for (int i = from; i < int(page.Items.size()); ++i) {
            const Primitive& p = page.Items[size_t(i)];
            for (const TextLine& l : p.Lines) {
                // Matching is line by line, so a phrase wrapped over two lines is not found. A hit
                // is remembered by item, so a box with several matches stops the search once per
                // round.
                if (l.Text.contains(text, Qt::CaseInsensitive)) {
                    findPage_ = pageIndex;
                    findItem_ = i;
                    goTo(pageIndex);
                    view_->Highlight(pageIndex, p.Rect);
                    return true;
                }
            }
        }
    }
    // After a miss the next search starts at the first item of the first page.
    findPage_ = 0;
    findItem_ = -1;
    return false;
}

void Preview::CloseFromReport()
{
    done(QDialog::Accepted);
}

void Preview::done(int r)
{
    // Set before QDialog::done hides the window and emits its signals. The window's close button
    // comes through here as well, since QDialog's close event calls reject(), which calls done.
    closed_ = true;
    QDialog::done(r);
}

}  // namespace report
