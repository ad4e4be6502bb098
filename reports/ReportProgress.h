#pragma once

// The count of pages laid out while a long report runs: a modal box that appears once a run
// has taken a while, counts the pages as the engine spools them, and goes away when the next
// dialog shows (the preview, the export dialog) or the request ends. A later run of the same
// request (an export from the preview) counts again.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;

namespace report {
class Report;
}

class ReportProgress : public QObject {
    Q_OBJECT
public:
    ReportProgress(report::Report& report, const QString& title);
    ~ReportProgress() override;
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    // How long a run goes before the count shows, in milliseconds; tests and benchmarks set 0.
    static int& DelayMs();

    // The box once it has been made (null before), its text, and the last count it was told.
    QDialog* Dialog() const { return dialog_.data(); }
    QString Text() const;
    int Pages() const { return pages_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPage(int pages);
    void show();
    void hide();

    report::Report& report_;
    QString title_;
    QPointer<QDialog> dialog_;
    QLabel* label_ = nullptr;
    QElapsedTimer run_;      // since the current run began
    QElapsedTimer painted_;  // since the box last got to paint
    int pages_ = 0;
    bool watching_ = false;
};
