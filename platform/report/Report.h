#pragma once

// The report object of the engine: a design, a data control and the events of a run. A
// report class derives from it and handles the events; Run lays the sections out into pages,
// Show previews them modally, PrintReport prints them.

#include "platform/ado/Recordset.h"
#include "platform/report/Design.h"
#include "platform/report/Pages.h"
#include "platform/report/Toolbar.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace report {

class Pager;
class Preview;

enum class SectionEvent { Format, BeforePrint, AfterPrint };

// The data control: its recordset feeds the detail rows.
struct DataControl {
    ado::Recordset Recordset;
};

struct PrinterSettings {
    int Copies = 1;
};

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Replaces the design (LoadLayout raises as the layout reader does). The toolbar, the
    // preview texts and the printer settings stay.
    void LoadLayout(const QString& path);
    void SetDesign(const Design& design);
    const Design& CurrentDesign() const { return design_; }

    // A section by name: during a run its instance being laid out (or, before its first
    // instance, the run's design, where changes hold for the run); else the design.
    Section& Sections(const QString& name);
    int SectionCount() const;
    Section& Sections(int index);

    DataControl& dataControl() { return data_; }
    PrinterSettings Printer;
    PreviewToolbar& Toolbar() { return toolbar_; }
    // Texts of the preview by number: 0 the contents pane, 1 the fit-width and 2 the
    // whole-page zoom.
    void SetPreviewText(int number, const QString& text);
    QString PreviewText(int number) const;

    // The number of the page being laid out (from 1); 0 outside a run.
    int PageNumber() const;
    bool Running() const { return pager_ != nullptr; }

    // Lays the report out from its design as it stands, with the data rewound. A handler's
    // error stops the run and passes on; the pages of the previous run then stay.
    void Run();
    Pages PageCollection() const { return pages_; }
    // Called with the number of pages done as each page is spooled.
    std::function<void(int pages)> Progress;

    // Runs the report and shows the modal preview; returns when it closes. A run that goes on
    // longer than EarlyPreviewMs opens the preview on its first pages and lays out the rest
    // while the preview is open, its page count growing; closing the preview stops it (its
    // pages do not become the report's), and printing or a new run waits for its end.
    void Show(QWidget* parent = nullptr);
    int EarlyPreviewMs = 150;
    // Prints every page (running the report first if it never ran), at once with the
    // copies of Printer, or through the printer dialog. False when the dialog was cancelled.
    bool PrintReport(bool showDialog);
    // Closes the preview, if it is open.
    void Unload();
    Preview* CurrentPreview() const;

protected:
    // Events. ReportStart opens every run; DataInitialize follows it, before any section.
    virtual void ReportStart() {}
    virtual void DataInitialize() {}
    virtual void OnSectionEvent(Section& section, SectionEvent event) { (void)section, (void)event; }
    // A tool of the preview was pressed (after the engine's own action, if it has one).
    virtual void ToolbarClick(Tool& tool) { (void)tool; }

private:
    friend class Pager;
    friend class Preview;
    Design design_;
    DataControl data_;
    PreviewToolbar toolbar_;
    QString previewTexts_[3];
    void finishBackground();
    void stopBackground();
    bool stepBackground(int ms);  // true when the run has ended

    Pages pages_;
    Pager* pager_ = nullptr;
    std::unique_ptr<Pager> background_;  // the run going on behind the preview
    bool stepping_ = false;
    QPointer<Preview> preview_;
};

}  // namespace report
