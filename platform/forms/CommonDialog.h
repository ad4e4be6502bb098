#pragma once

// The open and printer boxes, and the common dialog control a window keeps them in. The
// open and save boxes are Qt's own file dialog, made readable (FileBoxLook.h).

#include <QString>
#include <QStringList>

#include <functional>

namespace forms {

// Open box; filter in the runtime's form ("Skins|*.skn|Todos|*.*"), Qt's ("Skins (*.skn)")
// or bare patterns ("*.skn"); it opens in `folder` when that is an existing folder. The
// chosen path, "" when cancelled.
QString OpenFileBox(const QString& title, const QString& filter, const QString& folder = QString());
bool PrinterSetupBox();  // true when accepted
// The files a save under a chosen path writes (the path itself, unless told otherwise).
using FilesWrittenFn = std::function<QStringList(const QString& path)>;

// Save box, opening on fileName; patterns match in either case. Existing files among those
// the save writes are replaced only when the user says so. The chosen path, "" when cancelled.
QString SaveFileBox(const QString& title, const QString& filter, const QString& fileName = QString(),
                    const FilesWrittenFn& filesWritten = {});

// A filter as the boxes show it, Qt's "Desc (*.a *.b);;Desc2 (*.c)", from any of the forms
// above. A description that already names its patterns in parentheses is shown as it is,
// so the box lists them once ("Formato RTF (*.RTF)", not "Formato RTF (*.RTF) (*.rtf)").
QString QtFileFilter(const QString& filter);

// The common dialog control of a window: keeps its filter and last file between uses.
class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    QString InitDir;              // the folder the open box opens in; "" the platform's choice
    QString FileName;             // the last chosen path; "" after a cancelled ShowOpen
    FilesWrittenFn FilesWritten;  // for the replace question of ShowSave
    QString ShowOpen();           // sets and returns FileName
    QString ShowSave();           // the same, through the save box
    bool ShowPrinter();
};

}  // namespace forms
