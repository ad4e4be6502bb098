/*
 * Follows a running report through its Progress callback and shows a box once the run has lasted
 * long enough. Each page count reaches onPage, which shows the box when due, updates its label and
 * lets it paint. While the box is up, an application-wide event filter watches for another dialog
 * to open and then hides it. The report must outlive this object, which holds a reference to it.
 */
#include "reports/ReportProgress.h"

#include "platform/forms/Forms.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The least time between two paints, so that short pages do not spend the run on event handling.
constexpr int kRepaintMs = 100;

}  // namespace

int& ReportProgress::DelayMs()
{
    static int ms = 700;
    return ms;
}

ReportProgress::ReportProgress(report::Report& report, const QString& title) : report_(report), title_(title)
{
    run_.start();
    report_.Progress = [this](int pages) { onPage(pages); };
}

ReportProgress::~ReportProgress()
{
    // The callback captures this object, so it is detached before anything is torn down.
    report_.Progress = nullptr;
    if (watching_)
        qApp->removeEventFilter(this);
    delete dialog_.data();
}

QString ReportProgress::Text() const
{
    return label_ ? label_->text() : QString();
}

void ReportProgress::onPage(int pages)
{
    // Page 1 again: the report runs once more (the export dialog runs it itself).
    if (pages == 1 && pages_ != 0)
        run_.restart();
    // The count is kept even while the box is still held back.
    pages_ = pages;
    if (!dialog_ || !dialog_->isVisible()) {
        // With the delay at 700, a page at 650 ms shows nothing and the next, at 720 ms, opens the
        // box.
        if (run_.elapsed() < DelayMs())
            return;
        show();
    }
    label_->setText(QString::fromUtf8("Páginas preparadas: %1").arg(pages));
    // The run holds the thread: the box paints now and then, and takes no input meanwhile.
    if (!painted_.isValid() || painted_.elapsed() >= kRepaintMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        painted_.restart();
    }
}

void ReportProgress::show()
{
    if (!dialog_) {
        auto* d = new QDialog(forms::ActiveForm(),
                              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        d->setObjectName(QStringLiteral("ProgresoReporte"));
        d->setWindowTitle(QStringLiteral("Reporte: ") + title_);
        d->setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(d);
        label_ = new QLabel(d);
        label_->setMinimumWidth(260);
        auto* bar = new QProgressBar(d);
        bar->setRange(0, 0);  // the number of pages is not known before the end
        bar->setTextVisible(false);
        layout->addWidget(label_);
        layout->addWidget(bar);
        dialog_ = d;
    }
    if (!watching_) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
    // Makes the first count after showing paint at once, without waiting out the interval.
    painted_.invalidate();
    dialog_->show();
}

void ReportProgress::hide()
{
    if (dialog_)
        dialog_->hide();
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
}

bool ReportProgress::eventFilter(QObject* watched, QEvent* event)
{
    // The box's own Show event passes through here too and must be left out, or it would hide
    // itself.
    if (event->type() == QEvent::Show && watched != dialog_.data()) {
        auto* w = qobject_cast<QDialog*>(watched);
        if (w && w->isWindow())
            hide();
    }
    // False lets the event go on to its target; the filter only observes.
    return false;
}
