/*
 * Runs a report from its recordset into a PageCollection. Begin raises the start events, reads
 * bookmarks and group limits and lays out the report header; Step then walks the rows, placing
 * group headers, detail and group footers, and finishes with the report footer and the last page.
 * The hub is place: it copies a design section, binds its fields, raises its events, measures and
 * draws it, and opens or closes pages, which in turn place their own sections through it. Handlers
 * and nested sections may move the recordset, so position brings it back to the row at hand.
 */
#include "platform/report/Pager.h"

#include "platform/report/PagePainter.h"
#include "platform/vb/Runtime.h"

#include <limits>

namespace report {

namespace {

bool sameKey(const vb::Variant& a, const vb::Variant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    try {
        return a.compare(b) == 0;
    } catch (const vb::ErrObject&) {
        // Keys that cannot be compared count as different, so a new group starts and the run goes
        // on.
        return false;
    }
}

SectionType headerOf(int level)
{
    return level == 0 ? SectionType::GroupHeader1 : SectionType::GroupHeader2;
}
SectionType footerOf(int level)
{
    return level == 0 ? SectionType::GroupFooter1 : SectionType::GroupFooter2;
}

}  // namespace

Pager::Pager(Report& report) : report_(report), run_(report.design_) {}

Section& Pager::SectionByName(const QString& name)
{
    SectionType type;
    // The newest instance of the type wins over the design section, so a handler reaches the copy
    // being printed.
    if (SectionTypeFromName(name, &type) && current_[size_t(type)])
        return *current_[size_t(type)];
    return run_.Item(name);
}

Section& Pager::SectionAt(int index)
{
    Section& s = run_.Item(index);
    if (auto& inst = current_[size_t(s.Type())])
        return *inst;
    return s;
}

Pages Pager::Run()
{
    Begin();
    while (!Step(std::numeric_limits<long>::max()))
        ;
    return pages_;
}

void Pager::Begin()
{
    pages_ = std::make_shared<PageCollection>();
    run_.SetExtraNames(&extras_);
    // Both calls come before collectRows, which takes the recordset as they leave it.
    report_.ReportStart();
    report_.DataInitialize();
    collectRows();

    // Row -1 stands for no data: the sections are still placed, with their bound fields empty.
    openPage(rows_ > 0 ? 0 : -1);
    place(SectionType::ReportHeader, rows_ > 0 ? 0 : -1, Placement::Body);
    nextRow_ = 0;
}

bool Pager::Step(long rows)
{
    // Comparing with the rows left keeps nextRow_ + rows from overflowing when Run passes the
    // largest long.
    const long end = rows >= rows_ - nextRow_ ? rows_ : nextRow_ + rows;
    for (long i = nextRow_; i < end; ++i) {
        // Headers go from outer to inner and footers from inner to outer, so level 1 nests in
        // level 0. A group counts as open only after its header is placed; otherwise a page break
        // before that header would also repeat it.
        for (int level = 0; level < 2; ++level) {
            if (starts_[size_t(level)][size_t(i)]) {
                place(headerOf(level), i, Placement::Body);
                groupOpen_[size_t(level)] = true;
            }
        }
        place(SectionType::Detail, i, Placement::Body);
        for (int level = 1; level >= 0; --level) {
            if (ends_[size_t(level)][size_t(i)]) {
                place(footerOf(level), i, Placement::Body);
                groupOpen_[size_t(level)] = false;
            }
        }
        // MoveNext must start from row i, wherever a handler left the data.
        position(i);
        if (i + 1 < rows_)
            rs_.MoveNext();
        nextRow_ = i + 1;
    }
    if (nextRow_ < rows_)
        return false;
    // Once this has run the report is finished; a further Step would place the footer again.
    place(SectionType::ReportFooter, rows_ - 1, Placement::Body);
    if (pageOpen_)
        closePage();
    return true;
}

void Pager::collectRows()
{
    rs_ = report_.data_.Recordset;
    rows_ = 0;
    if (rs_.isNothing() || rs_.State() != ado::adStateOpen || rs_.RecordCount() <= 0)
        return;
    // The keys of each row, read once: a group's footer must know that the next row
    // starts another group while the data still stands on the group's last row.
    std::array<QString, 2> keyColumn;
    std::array<bool, 2> level{};
    for (int l = 0; l < 2; ++l) {
        const Section* h = run_.Find(headerOf(l));
        level[size_t(l)] = h || run_.Find(footerOf(l));
        if (h)
            keyColumn[size_t(l)] = h->GroupKey;
    }
    std::array<std::vector<vb::Variant>, 2> keys;
    bookmarks_.reserve(size_t(rs_.RecordCount()));
    for (int l = 0; l < 2; ++l)
        if (!keyColumn[size_t(l)].isEmpty())
            keys[size_t(l)].reserve(size_t(rs_.RecordCount()));
    for (rs_.MoveFirst(); !rs_.EOF(); rs_.MoveNext()) {
        bookmarks_.push_back(rs_.Bookmark().toDouble());
        for (int l = 0; l < 2; ++l)
            if (!keyColumn[size_t(l)].isEmpty())
                keys[size_t(l)].push_back(rs_.Fields(keyColumn[size_t(l)]).Value());
    }
    rows_ = long(bookmarks_.size());
    for (int l = 0; l < 2; ++l) {
        auto& st = starts_[size_t(l)];
        auto& en = ends_[size_t(l)];
        st.assign(size_t(rows_), false);
        en.assign(size_t(rows_), false);
        if (!level[size_t(l)])
            continue;
        // A level without a key (a footer alone) is one group.
        const std::vector<vb::Variant>& k = keys[size_t(l)];
        for (long i = 0; i < rows_; ++i) {
            // Level 0 is worked out first because its starts force starts in level 1. With level 0
            // keys A A B and level 1 keys x y y, level 0 starts at rows 0 and 2, level 1 at 0, 1
            // and 2: the last y is a new group because B is.
            const bool outer = l == 1 && starts_[0].size() == size_t(rows_) && starts_[0][size_t(i)];
            st[size_t(i)] = i == 0 || outer || (!k.empty() && !sameKey(k[size_t(i)], k[size_t(i - 1)]));
        }
    }
    for (int l = 0; l < 2; ++l) {
        if (!level[size_t(l)])
            continue;
        // A group ends where the next row starts one, or at the last row; in the same example
        // level 0 ends at rows 1 and 2.
        for (long i = 0; i < rows_; ++i)
            ends_[size_t(l)][size_t(i)] = i + 1 == rows_ || starts_[size_t(l)][size_t(i + 1)];
    }
    rs_.MoveFirst();
}

void Pager::position(long row)
{
    currentRow_ = row;
    if (row < 0 || row >= rows_)
        return;
    const double bm = bookmarks_[size_t(row)];
    // A handler may have moved the data; the run goes on from its own row.
    if (rs_.EOF() || rs_.BOF() || rs_.Bookmark().toDouble() != bm)
        rs_.setBookmark(vb::Variant(bm));
}

Section& Pager::newInstance(SectionType type, const Section& design)
{
    auto& slot = current_[size_t(type)];
    // This destroys the type's previous instance, so extras_, whose address run_ was given, is
    // rebuilt at once; it would otherwise point to a dead section.
    slot = std::make_unique<Section>(design);
    boundRow_[size_t(type)] = currentRow_;
    extras_.clear();
    for (const auto& s : current_)
        if (s)
            extras_.push_back(s.get());
    bind(*slot);
    return *slot;
}

void Pager::bind(Section& s)
{
    ControlList& list = s.Controls();
    for (int i = 0; i < list.Count(); ++i) {
        Control& c = list.Item(i);
        if (c.Kind != ControlKind::Field || c.DataField.isEmpty())
            continue;
        if (rows_ == 0 || rs_.EOF() || rs_.BOF()) {
            c.Text.clear();
            continue;
        }
        // The memo keeps the column by section type and control position, and columnIndex_ shares
        // the lookup between controls on the same column. A name that is not found is stored too.
        ControlMemo& memo = memos_.Of(s.Type(), i);
        if (!memo.HasColumnFor(c.DataField)) {
            const QString key = c.DataField.toLower();
            auto it = columnIndex_.find(key);
            if (it == columnIndex_.end())
                it = columnIndex_.insert(key, rs_.Fields().indexOf(c.DataField));
            memo.SetColumn(c.DataField, it.value());
        }
        if (memo.Column() < 0)
            vb::Raise(vb::ErrNumber::ItemNotFound, QString(),
                      QStringLiteral("El control \"%1\" de la sección \"%2\" muestra la columna "
                                     "\"%3\", que los datos no tienen")
                          .arg(c.Name, s.Name(), c.DataField));
        const vb::Variant v = rs_.Fields(memo.Column()).Value();
        if (v.isNull() || v.isEmpty())
            c.Text.clear();
        else
            c.Text = c.OutputFormat.isEmpty() ? vb::CStr(v) : memo.Format(v, c.OutputFormat);
    }
}

int Pager::fitHeight(const Section& s)
{
    if (!s.CanGrow)
        return s.Height;
    // Starting from the designed height, a section can grow but not shrink. In one of 300, a
    // control at 60 whose text takes 460 gives 520; if its text takes only 100, the section stays
    // at 300.
    int bottom = s.Height;
    const ControlList& list = s.Controls();
    for (int i = 0; i < list.Count(); ++i) {
        const Control& c = list.Item(i);
        if (!c.Visible)
            continue;
        int h = c.Height;
        if (c.Kind != ControlKind::Shape && (c.CanGrow || c.CanShrink)) {
            const int text = memos_.Of(s.Type(), i).Layout(c, c.Width).Height;
            if ((c.CanGrow && text > h) || (c.CanShrink && text < h))
                h = text;
        }
        bottom = std::max(bottom, c.Top + h);
    }
    return bottom;
}

void Pager::draw(const Section& s, int top, int height)
{
    const int left = run_.Page.LeftMargin;
    const QRect area(0, 0, run_.Page.PaperWidth, height);
    const ControlList& list = s.Controls();
    for (int i = 0; i < list.Count(); ++i) {
        const Control& c = list.Item(i);
        if (!c.Visible)
            continue;
        Primitive p;
        if (c.Kind == ControlKind::Shape) {
            p.Kind = Primitive::Frame;
            p.LineWidth = c.LineWidth;
            QRect r(c.Left, c.Top, c.Width, c.Height);
            // A shape reaching below the section is cut there: top 100 and height 500 in a section
            // of 400 leave a height of 300.
            if (c.Top + c.Height > height) {
                if (c.Top > height)
                    continue;
                r.setHeight(height - c.Top);
            }
            p.Rect = r.translated(left, top);
            page_.Items.push_back(std::move(p));
            continue;
        }
        // Laid out again after BeforePrint, whose handler may have changed the text; the section's
        // height is already fixed, so text that no longer fits is clipped.
        TextBlock block = memos_.Of(s.Type(), i).Layout(c, c.Width);
        if (block.Lines.isEmpty())
            continue;
        int h = c.Height;
        if ((c.CanGrow && block.Height > h) || (c.CanShrink && block.Height < h))
            h = block.Height;
        QRect r(c.Left, c.Top, c.Width, h);
        p.Clip = block.Overflow || block.Height > h;
        if (c.Top + h > height) {
            r = r.intersected(area);
            p.Clip = true;
            if (r.isEmpty())
                continue;
        }
        p.Kind = Primitive::TextBox;
        p.Rect = r.translated(left, top);
        p.Font = pages_->FontIndex(c.Font);
        p.Alignment = c.Alignment;
        // Lines are kept relative to the control's own corner, which a clipped box keeps.
        if (r.top() != c.Top)
            for (TextLine& l : block.Lines)
                l.Baseline -= float(r.top() - c.Top);
        p.Lines = std::move(block.Lines);
        page_.Items.push_back(std::move(p));
    }
}

void Pager::place(SectionType type, long row, Placement how)
{
    const Section* design = run_.Find(type);
    if (!design)
        return;
    position(row);
    Section& s = newInstance(type, *design);
    report_.OnSectionEvent(s, SectionEvent::Format);
    // A section hidden by its Format handler takes no room, raises no further events and does not
    // count as body.
    if (!s.Visible)
        return;
    const int h = std::max(0, fitHeight(s));
    if (how == Placement::Body) {
        if (!pageOpen_)
            openPage(row);
        // A section that does not fit moves on to the next page, formatted once.
        if (h > bodyBottom_ - y_ && hasBody_) {
            // Only a page that already holds body content is given up, so a section taller than a
            // page does not leave an empty one behind.
            closePage();
            openPage(row);
        }
        // The page footer and headers placed in between may have moved the data to another row.
        position(row);
    }
    const int top = how == Placement::Bottom ? run_.Page.PaperHeight - run_.Page.BottomMargin - h : y_;
    report_.OnSectionEvent(s, SectionEvent::BeforePrint);
    // A BeforePrint handler can still hide the section; its height then stays as blank space.
    if (s.Visible)
        draw(s, top, h);
    if (how != Placement::Bottom)
        y_ += h;
    if (how == Placement::Body) {
        hasBody_ = true;
        lastRow_ = row;
    }
    report_.OnSectionEvent(s, SectionEvent::AfterPrint);
}

void Pager::openPage(long row)
{
    ++pageNo_;
    page_ = Page();
    page_.Width = run_.Page.PaperWidth;
    page_.Height = run_.Page.PaperHeight;
    pageOpen_ = true;
    hasBody_ = false;
    y_ = run_.Page.TopMargin;
    const Section* footer = run_.Find(SectionType::PageFooter);
    // The footer's designed height is reserved. With paper of 16000, a margin of 700 and a footer
    // of 500, the body ends at 14800.
    bodyBottom_ = run_.Page.PaperHeight - run_.Page.BottomMargin -
                  (footer && footer->Visible ? footer->Height : 0);
    // The page header sees the group header of the page's first row: a group that begins
    // on this page has its header bound before the page header's events.
    if (row >= 0) {
        if (const Section* gh = run_.Find(SectionType::GroupHeader1)) {
            const size_t t = size_t(SectionType::GroupHeader1);
            // The boundRow_ test spares a header already bound to this row: place may be holding a
            // reference to that instance when its own overflow led here.
            if (starts_[0][size_t(row)] && (!current_[t] || boundRow_[t] != row)) {
                position(row);
                newInstance(SectionType::GroupHeader1, *gh);
            }
        }
    }
    place(SectionType::PageHeader, row, Placement::Top);
    for (int level = 0; level < 2 && row >= 0; ++level) {
        const Section* h = run_.Find(headerOf(level));
        if (h && h->Repeat && groupOpen_[size_t(level)])
            place(headerOf(level), row, Placement::Repeated);
    }
}

void Pager::closePage()
{
    // The footer is bound to the last row printed in the body, not to the row that caused the
    // break.
    place(SectionType::PageFooter, lastRow_, Placement::Bottom);
    pages_->Add(page_);
    page_ = Page();
    pageOpen_ = false;
    if (PageDone)
        PageDone(pageNo_);
    else if (report_.Progress)
        report_.Progress(pageNo_);
}

}  // namespace report
