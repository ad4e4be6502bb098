#pragma once

// The open and printer boxes, and the common dialog control a window keeps them in.

#include <QString>

namespace forms {

// Open box; filter in the runtime's form ("Skins|*.skn|Todos|*.*"), Qt's ("Skins (*.skn)")
// or bare patterns ("*.skn"). The chosen path, "" when cancelled.
QString OpenFileBox(const QString& title, const QString& filter);
bool PrinterSetupBox();  // true when accepted

// The common dialog control of a window: keeps its filter and last file between uses.
class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    QString FileName;  // the last chosen path; "" after a cancelled ShowOpen
    QString ShowOpen();     // sets and returns FileName
    bool ShowPrinter();
};

}  // namespace forms
