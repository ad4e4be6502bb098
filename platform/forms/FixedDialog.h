#pragma once

// The fixed dialog frame of the runtime: a title bar, a close box or none, no minimise or
// maximise button and no resizing, in the window flags and the size constraints that a
// window manager reads. A window manager that offers to minimise it anyway (openbox keeps
// that button whatever the hints say) gets it back at once: a minimised modal dialog would
// leave the program waiting with nothing of it on screen.

#include <Qt>

class QDialog;

namespace forms {

enum class CloseBox { Shown, None };

// `type` is Qt::Dialog, or Qt::Tool for a dialog kept off the task bar. Call it before the
// dialog is first shown; the dialog gives itself its fixed size as it lays itself out.
void SetFixedDialogFrame(QDialog* dialog, CloseBox closeBox, Qt::WindowType type = Qt::Dialog);

}  // namespace forms
