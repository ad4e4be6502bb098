#pragma once

// One run of a report: walks the data, raises the section events and lays each section
// instance out into pages. Only Report uses it.

#include "platform/report/ControlMemo.h"
#include "platform/report/Report.h"

#include <QHash>

#include <functional>

#include <array>
#include <memory>
#include <vector>

namespace report {

class Pager {
public:
    explicit Pager(Report& report);
    Pages Run();
    // The same run in steps: Begin lays out the start, each Step up to `rows` more rows and,
    // once they are all laid out, the end (true then). The pages grow in Pages() meanwhile.
    void Begin();
    bool Step(long rows);
    Pages PagesSoFar() const { return pages_; }
    // Called with the count as each page is spooled; the report's Progress when unset.
    std::function<void(int pages)> PageDone;

    Section& SectionByName(const QString& name);
    int SectionCount() const { return run_.Count(); }
    Section& SectionAt(int index);
    int PageNumber() const { return pageNo_; }

private:
    enum class Placement { Body, Repeated, Top, Bottom };

    void collectRows();
    void place(SectionType type, long row, Placement how);
    void openPage(long row);
    void closePage();
    void position(long row);
    Section& newInstance(SectionType type, const Section& design);
    void bind(Section& s);
    int fitHeight(const Section& s);
    void draw(const Section& s, int top, int height);

    Report& report_;
    Design run_;
    Pages pages_;
    ado::Recordset rs_;
    std::array<std::unique_ptr<Section>, SectionTypeCount> current_;
    std::vector<const Section*> extras_;
    std::array<long, SectionTypeCount> boundRow_{};
    long currentRow_ = -1;

    long rows_ = 0;
    long nextRow_ = 0;
    std::vector<double> bookmarks_;
    std::array<std::vector<bool>, 2> starts_;  // a group of level 0 or 1 starts at the row
    std::array<std::vector<bool>, 2> ends_;    // and ends at it
    std::array<bool, 2> groupOpen_{false, false};
    QHash<QString, int> columnIndex_;  // column ordinals by lower-case name
    ControlMemos memos_;

    Page page_;
    bool pageOpen_ = false;
    int pageNo_ = 0;
    int y_ = 0;
    int bodyBottom_ = 0;
    bool hasBody_ = false;
    long lastRow_ = -1;
};

}  // namespace report
