#include "platform/forms/CommonDialog.h"

#include "platform/forms/MainWindow.h"
#include "platform/forms/Seams.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace forms {

namespace {
// "Desc|*.a;*.b|Desc2|*.c" or "*.skn" into Qt's "Desc (*.a *.b);;Desc2 (*.c)".
QString qtFilter(const QString& filter) {
    const QString f = filter.trimmed();
    if (f.isEmpty()) return QStringLiteral("Todos los archivos (*)");
    if (f.contains(u'|')) {
        const QStringList parts = f.split(u'|');
        QStringList out;
        for (int i = 0; i + 1 < parts.size(); i += 2) {
            QString pat = parts[i + 1];
            pat.replace(u';', u' ');
            out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), pat.simplified());
        }
        if (out.isEmpty()) out << QStringLiteral("%1 (%1)").arg(parts.first().trimmed());
        return out.join(QStringLiteral(";;"));
    }
    if (f.contains(u'(')) return f;
    QString pat = f;
    pat.replace(u';', u' ');
    pat = pat.simplified();
    return QStringLiteral("%1 (%1)").arg(pat);
}
}  // namespace

QString OpenFileBox(const QString& title, const QString& filter) {
    if (seams().openFile) return seams().openFile(title, filter);
    QFileDialog dlg(DialogParent(), title.isEmpty() ? QStringLiteral("Abrir") : title);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(qtFilter(filter));
    if (ShowModal(&dlg) != QDialog::Accepted) return QString();
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty() || !QFileInfo(files.first()).isFile()) return QString();
    return files.first();
}

bool PrinterSetupBox() {
    if (seams().printerSetup) return seams().printerSetup();
    QPrinter printer;
    QPrintDialog dlg(&printer, DialogParent());
    dlg.setWindowTitle(QStringLiteral("Configurar impresión"));
    return ShowModal(&dlg) == QDialog::Accepted;
}

QString CommonDialog::ShowOpen() {
    FileName = OpenFileBox(DialogTitle, Filter);
    return FileName;
}

bool CommonDialog::ShowPrinter() { return PrinterSetupBox(); }

}  // namespace forms
