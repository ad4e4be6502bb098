#pragma once

// The modal preview of a report's pages: the report's toolbar, a contents pane and a view
// that paints only the pages in sight.

#include "platform/report/Pages.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QList>
#include <QVector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QToolBar;
class QAction;

namespace report {

class Report;

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PageView(Pages pages, QWidget* parent = nullptr);

    double Zoom() const { return zoom_; }  // 1 = the page at its size on the screen
    void SetZoom(double zoom);
    void FitWidth();
    void FitPage();
    int Columns() const { return columns_; }  // pages side by side
    void SetColumns(int columns);
    int CurrentPage() const;  // from 0, the page at the top of the view
    void ShowPage(int index);
    void Highlight(int page, const QRect& twips);  // marks a found text
    // Pages painted by the last paint, from 0: only those in sight.
    const QList<int>& LastPainted() const { return painted_; }
    // The collection has more pages than at the last look.
    void PagesGrew() { updateBars(); }

signals:
    void currentPageChanged(int index);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSize() const;  // pixels at the zoom
    QRectF pageRect(int index) const;
    void updateBars();
    Pages pages_;
    double zoom_ = 1.0;
    int columns_ = 1;
    int lastCurrent_ = -1;
    int highlightPage_ = -1;
    QRect highlight_;
    QList<int> painted_;
};

class Preview : public QDialog {
    Q_OBJECT
public:
    Preview(Report& report, Pages pages, QWidget* parent = nullptr);

    // As a click on the tool at the position; a tool switched off does nothing.
    void ClickTool(int position);
    // The widget that shows the tool, null for a tool switched off or a separator.
    QWidget* ToolWidget(int position) const;
    PageView* View() const { return view_; }
    QListWidget* Contents() const { return contents_; }
    QComboBox* ZoomBox() const { return zoomBox_; }
    bool Closed() const { return closed_; }
    void CloseFromReport();
    // Finds the next occurrence of the text after the last one found, case ignored.
    bool FindNext(const QString& text);
    // The collection has more pages than at the last look: the contents, the count and the
    // view take them in.
    void PagesGrew();

    void done(int r) override;

private:
    void buildToolbar();
    void engineAction(int position);
    void goTo(int page, bool remember = true);
    void showPageNumber(int page);
    // The zoom box shows the zoom in force: its entry, or one of its own for another zoom;
    // after a fit it keeps the fit's entry.
    void showZoom(double zoom);

    Report& report_;
    Pages pages_;
    QToolBar* bar_ = nullptr;
    PageView* view_ = nullptr;
    QListWidget* contents_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* pageBox_ = nullptr;
    QVector<QWidget*> toolWidgets_;
    QList<int> back_, forward_;
    int findPage_ = 0, findItem_ = -1;
    bool closed_ = false;
    bool fitting_ = false;
};

}  // namespace report
