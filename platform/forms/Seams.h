#pragma once

// The seams: what would block or leave the process goes through them, so tests can answer
// it (the boxes and dialogs, any modal dialog, the end of the program).

#include <QString>

#include <functional>

class QDialog;

namespace forms {

struct ProgramEnded {
    int code;
};  // thrown by the test seam of EndProgram

// Everything that would block or leave the process. Empty functions mean "the real thing".
struct Seams {
    // Standard message box: the prompt, the style, the title after defaulting.
    std::function<int(const QString& prompt, int buttons, const QString& title)> msgBox;
    // Any modal dialog of ours (and the real boxes, which are built as dialogs).
    std::function<int(QDialog* dialog)> showModal;
    std::function<void(int code)> endProgram;  // must not return (tests throw ProgramEnded)
    // Open box: title, filter and the folder it opens in ("" = the platform's choice).
    std::function<QString(const QString& title, const QString& filter, const QString& folder)>
        openFile;  // "" = cancel
    std::function<bool()> printerSetup;
    std::function<QString(const QString& prompt, const QString& title, const QString& def)> inputBox;
    std::function<QString(const QString& title, const QString& filter, const QString& fileName)>
        saveFile;  // "" = cancel
};
Seams& seams();
void ResetSeams();

int ShowModal(QDialog* dialog);              // dialog->exec() unless the seam answers
[[noreturn]] void EndProgram(int code = 0);  // seam, else flush stdio and _Exit; no unload runs

}  // namespace forms
