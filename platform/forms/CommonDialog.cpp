#include "platform/forms/CommonDialog.h"

#include "platform/forms/MainWindow.h"
#include "platform/forms/MsgBox.h"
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

QString OpenFileBox(const QString& title, const QString& filter, const QString& folder) {
    if (seams().openFile) return seams().openFile(title, filter, folder);
    QFileDialog dlg(DialogParent(), title.isEmpty() ? QStringLiteral("Abrir") : title);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dlg.setDirectory(folder);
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

namespace {
// "El archivo X ya existe." or, for several, each name on a line of its own.
QString replaceQuestion(const QStringList& existing) {
    if (existing.size() == 1)
        return QStringLiteral("El archivo %1 ya existe.\r¿Desea reemplazarlo?").arg(existing.first());
    constexpr int kShown = 8;
    QString text = QStringLiteral("Estos archivos ya existen:");
    for (int i = 0; i < existing.size() && i < kShown; ++i) text += QStringLiteral("\r") + existing[i];
    if (existing.size() > kShown) text += QStringLiteral("\r(y %1 más)").arg(existing.size() - kShown);
    return text + QStringLiteral("\r¿Desea reemplazarlos?");
}
}  // namespace

QString SaveFileBox(const QString& title, const QString& filter, const QString& fileName,
                    const FilesWrittenFn& filesWritten) {
    QString path;
    if (seams().saveFile) {
        path = seams().saveFile(title, filter, fileName);
    } else {
        QFileDialog dlg(DialogParent(), title.isEmpty() ? QStringLiteral("Guardar como") : title);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in Spanish
        dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
        dlg.setNameFilter(qtFilter(filter));
        const QString ext = filter.section(u'|', 1, 1).section(u';', 0, 0).section(u'.', 1);
        if (!ext.isEmpty() && !ext.contains(u'*')) dlg.setDefaultSuffix(ext);
        if (!fileName.isEmpty()) dlg.selectFile(fileName);
        if (ShowModal(&dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            path = dlg.selectedFiles().first();
    }
    if (path.isEmpty()) return path;
    QStringList existing;
    for (const QString& f : filesWritten ? filesWritten(path) : QStringList{path})
        if (QFileInfo::exists(f)) existing << f;
    if (!existing.isEmpty() &&
        MsgBox(replaceQuestion(existing), MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2,
               title.isEmpty() ? QStringLiteral("Guardar como") : title) != MsgBoxResult::Yes)
        return QString();
    return path;
}

QString CommonDialog::ShowSave() {
    FileName = SaveFileBox(DialogTitle, Filter, FileName, FilesWritten);
    return FileName;
}

QString CommonDialog::ShowOpen() {
    FileName = OpenFileBox(DialogTitle, Filter, InitDir);
    return FileName;
}

bool CommonDialog::ShowPrinter() { return PrinterSetupBox(); }

}  // namespace forms
