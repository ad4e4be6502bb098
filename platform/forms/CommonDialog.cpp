/*
 * Asks the user for a file or a printer through modal boxes and hands back a path, or "" when
 * there is no choice. Each box first looks for a hook in seams() and lets it answer in place of
 * the dialog. SaveFileBox asks about existing files once the path is known, so the question covers
 * a hook's path too. CommonDialog passes its fields to these functions and keeps the resulting
 * path in FileName.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/forms/FileBoxLook.h"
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
// The patterns of a list ("*.a;*.b", "*.a *.b"), in lower case, for comparing.
QStringList patternsOf(QString list)
{
    // Separator, case and order don't count in the comparison: "*.B;*.a" and "*.a *.b" give the
    // same list.
    list.replace(u';', u' ');
    QStringList out = list.toLower().split(u' ', Qt::SkipEmptyParts);
    out.sort();
    return out;
}

QString withPatterns(const QString& description, const QString& patterns)
{
    const QString desc = description.trimmed();
    // "Formato RTF (*.RTF)" with "*.rtf": the box matches either case, so once is enough.
    const qsizetype open = desc.lastIndexOf(u'(');
    // Only the last parenthesis is compared. "Skins (*.skn)" with "*.SKN" stays as it is; "Skins
    // (old)" with "*.skn" becomes "Skins (old) (*.skn)".
    if (open >= 0 && desc.endsWith(u')') &&
        patternsOf(desc.mid(open + 1, desc.size() - open - 2)) == patternsOf(patterns))
        return desc;
    // Both values go into one arg call, so a "%2" inside the description stays plain text.
    return QStringLiteral("%1 (%2)").arg(desc, patternsOf(patterns).isEmpty()
                                                   ? QString()
                                                   : QString(patterns).replace(u';', u' ').simplified());
}
}  // namespace

QString QtFileFilter(const QString& filter)
{
    const QString f = filter.trimmed();
    if (f.isEmpty())
        return QStringLiteral("Todos los archivos (*)");
    if (f.contains(u'|')) {
        const QStringList parts = f.split(u'|');
        QStringList out;
        // Descriptions and patterns alternate; a last description without patterns is dropped.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            out << withPatterns(parts[i], parts[i + 1]);
        if (out.isEmpty())
            out << withPatterns(parts.first(), parts.first());
        return out.join(QStringLiteral(";;"));
    }
    if (f.contains(u'('))
        return f;
    // Bare patterns are a filter of their own, shown once.
    QString pat = f;
    pat.replace(u';', u' ');
    return pat.simplified();
}

QString OpenFileBox(const QString& title, const QString& filter, const QString& folder)
{
    if (seams().openFile)
        return seams().openFile(title, filter, folder);
    QFileDialog dlg(DialogParent(), title.isEmpty() ? QStringLiteral("Abrir") : title);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dlg.setDirectory(folder);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // With the flag cleared, "*.skn" also lists NAME.SKN where file names are case-sensitive.
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    dlg.setNameFilter(QtFileFilter(filter));
    MakeFileBoxReadable(dlg);
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    const QStringList files = dlg.selectedFiles();
    // A folder, or a file that is no longer there, counts as no choice.
    if (files.isEmpty() || !QFileInfo(files.first()).isFile())
        return QString();
    return files.first();
}

bool PrinterSetupBox()
{
    if (seams().printerSetup)
        return seams().printerSetup();
    QPrinter printer;
    QPrintDialog dlg(&printer, DialogParent());
    dlg.setWindowTitle(QStringLiteral("Configurar impresión"));
    return ShowModal(&dlg) == QDialog::Accepted;
}

namespace {
// "El archivo X ya existe." or, for several, each name on a line of its own.
QString replaceQuestion(const QStringList& existing)
{
    if (existing.size() == 1)
        return QStringLiteral("El archivo %1 ya existe.\r¿Desea reemplazarlo?").arg(existing.first());
    constexpr int kShown = 8;
    QString text = QStringLiteral("Estos archivos ya existen:");
    for (int i = 0; i < existing.size() && i < kShown; ++i)
        text += QStringLiteral("\r") + existing[i];
    // With ten existing files, eight are listed and the last line reads "(y 2 más)".
    if (existing.size() > kShown)
        text += QStringLiteral("\r(y %1 más)").arg(existing.size() - kShown);
    return text + QStringLiteral("\r¿Desea reemplazarlos?");
}
}  // namespace

QString SaveFileBox(const QString& title, const QString& filter, const QString& fileName,
                    const FilesWrittenFn& filesWritten)
{
    QString path;
    if (seams().saveFile) {
        path = seams().saveFile(title, filter, fileName);
    } else {
        QFileDialog dlg(DialogParent(), title.isEmpty() ? QStringLiteral("Guardar como") : title);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in Spanish
        dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
        dlg.setNameFilter(QtFileFilter(filter));
        // The suffix comes from the first pattern of the first pair: "Skins|*.skn;*.txt" gives
        // "skn". "*.*" gives "*", which the next test turns away, and a filter without "|" gives
        // no suffix.
        const QString ext = filter.section(u'|', 1, 1).section(u';', 0, 0).section(u'.', 1);
        if (!ext.isEmpty() && !ext.contains(u'*'))
            dlg.setDefaultSuffix(ext);
        if (!fileName.isEmpty())
            dlg.selectFile(fileName);
        MakeFileBoxReadable(dlg);
        if (ShowModal(&dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            path = dlg.selectedFiles().first();
    }
    if (path.isEmpty())
        return path;
    QStringList existing;
    // When filesWritten is set, only the files it returns are checked, so it has to include the
    // chosen path if the save writes that too.
    for (const QString& f : filesWritten ? filesWritten(path) : QStringList{path})
        if (QFileInfo::exists(f))
            existing << f;
    // The second button, No, is the default, and any answer but Yes ends like a cancel.
    if (!existing.isEmpty() &&
        MsgBox(replaceQuestion(existing),
               MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2,
               title.isEmpty() ? QStringLiteral("Guardar como") : title) != MsgBoxResult::Yes)
        return QString();
    return path;
}

QString CommonDialog::ShowSave()
{
    // FileName goes in as the suggested name and comes back as the choice, so a cancel or a
    // refused replacement leaves it empty.
    FileName = SaveFileBox(DialogTitle, Filter, FileName, FilesWritten);
    return FileName;
}

QString CommonDialog::ShowOpen()
{
    // The open box starts from InitDir; the previous FileName is not passed to it.
    FileName = OpenFileBox(DialogTitle, Filter, InitDir);
    return FileName;
}

bool CommonDialog::ShowPrinter()
{
    return PrinterSetupBox();
}

}  // namespace forms
