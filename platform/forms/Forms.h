#pragma once

// Our stand-in for the form runtime: twips, Tag/DataField, control arrays, the seams
// for everything that blocks or ends the process, the standard message box and the
// common dialogs, the active form and the collection of a form's controls.

#include "platform/vb/ErrObject.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

class QDialog;
class QMainWindow;
class QMdiArea;

namespace forms {

// ---- twips ---------------------------------------------------------------------------
constexpr int TwipsPerPixel = 15;
int TwipsToPixels(double twips);  // rounded to the nearest pixel, halves away from zero
int PixelsToTwips(int pixels);

// The widget that carries a form's frame: the QMdiSubWindow around an MDI child's widget,
// else the widget itself. Geometry and window state act on it.
QWidget* FrameWidget(QWidget* w);
const QWidget* FrameWidget(const QWidget* w);

// Geometry in twips, relative to the container (a window: to the screen or the MDI area).
// Left/Top of a window are its frame's corner; Width/Height are the widget's own size.
int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);
void SetLeft(QWidget* w, int twips);
void SetTop(QWidget* w, int twips);
void SetWidth(QWidget* w, int twips);
void SetHeight(QWidget* w, int twips);
void Move(QWidget* w, int left, int top);                         // twips
void Move(QWidget* w, int left, int top, int width, int height);  // twips
// Size of the primary screen (1024x768 pixels when there is none).
int ScreenWidthTwips();
int ScreenHeightTwips();

// ---- properties of bound controls -----------------------------------------------------
// Tag and DataField are the dynamic properties "Tag" and "DataField" ("" when unset).
QString Tag(const QObject* o);
void SetTag(QObject* o, const QString& tag);
QString DataField(const QObject* o);
void SetDataField(QObject* o, const QString& field);
// The changed flag of a bound control (dynamic property "DataChanged"). TrackDataChanged
// raises it on the user's edits only (typing, pasting, choosing, clicking), never when
// code sets the value; the code that shows a record clears it.
bool DataChanged(const QObject* o);
void SetDataChanged(QObject* o, bool changed);
void TrackDataChanged(QWidget* control);  // QLineEdit, QTextEdit, QComboBox, QAbstractButton

// Colours of the runtime: a long &H00BBGGRR, or &H800000nn for system colour nn
// (5 window background, 8 window text, 15 button face, 24 tool-tip background ...).
QColor VbColor(long colour);
// Back colour through the widget's own style sheet, so it holds under a skin; the text
// colour follows for contrast. BackColor reads back the last value set (-1 when none).
void SetBackColor(QWidget* w, long colour);
long BackColor(const QWidget* w);

// ---- control arrays -------------------------------------------------------------------
namespace detail {
[[noreturn]] void RaiseMissingElement(int index);
// Descendants of form named baseName_N (N a decimal number 0..32767), by index.
QMap<int, QObject*> FindElements(QWidget* form, const QString& baseName);
}  // namespace detail

// Indexed controls, holes allowed. Built from the widgets of a form named Base_0, Base_1 ...
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    // Finds the descendants of form named baseName_0, baseName_1, ... of type T.
    ControlArray(QWidget* form, const QString& baseName) {
        const QMap<int, QObject*> found = detail::FindElements(form, baseName);
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (T* w = qobject_cast<T*>(it.value())) items_.insert(it.key(), QPointer<T>(w));
    }

    // Raises 340 "Control array element 'N' doesn't exist" when missing (or destroyed).
    T* operator()(int index) const {
        auto it = items_.constFind(index);
        if (it == items_.cend() || it.value().isNull()) detail::RaiseMissingElement(index);
        return it.value().data();
    }
    bool Exists(int index) const {
        auto it = items_.constFind(index);
        return it != items_.cend() && !it.value().isNull();
    }
    bool IsEmpty() const { return items_.isEmpty(); }
    int LBound() const { return items_.isEmpty() ? 0 : items_.firstKey(); }
    int UBound() const { return items_.isEmpty() ? -1 : items_.lastKey(); }
    int Count() const { return int(items_.size()); }
    QList<int> Indices() const { return items_.keys(); }  // ascending

    // Adds or replaces an element (forms that build their controls in code).
    void Add(int index, T* widget) {
        if (index < 0 || index > 32767 || !widget) vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
        items_.insert(index, QPointer<T>(widget));
    }
    void Remove(int index) { items_.remove(index); }
    int IndexOf(const QObject* widget) const {  // -1 when not an element
        if (!widget) return -1;
        for (auto it = items_.cbegin(); it != items_.cend(); ++it)
            if (it.value().data() == widget) return it.key();
        return -1;
    }
    QList<T*> Elements() const {  // in index order, destroyed ones skipped
        QList<T*> out;
        for (const auto& p : items_)
            if (p) out.append(p.data());
        return out;
    }

private:
    QMap<int, QPointer<T>> items_;
};

// Enabling strings: leading and trailing blanks are dropped; the character at position i
// (from 1) governs the element of index i - 1: "1" enables it, "0" disables it, any other
// character leaves it unchanged. Positions without an element, and elements past the
// end of the string, are left alone.
template <class T>
void ApplyEnabledString(const ControlArray<T>& array, const QString& flags) {
    const QString mask = flags.trimmed();
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if ((c == u'1' || c == u'0') && array.Exists(i)) array(i)->setEnabled(c == u'1');
    }
}

// Connects a signal of every element to a handler that receives the element's index
// first, then the signal's arguments when it takes them: f(int index, args...) or f(int).
template <class T, class Signal, class F>
void ConnectArray(const ControlArray<T>& array, Signal signal, QObject* context, F f) {
    for (int index : array.Indices()) {
        QObject::connect(array(index), signal, context, [f, index](auto&&... args) {
            if constexpr (std::is_invocable_v<F&, int, decltype(args)...>)
                f(index, std::forward<decltype(args)>(args)...);
            else
                f(index);
        });
    }
}

// ---- seams ----------------------------------------------------------------------------
struct ProgramEnded {
    int code;
};  // thrown by the test seam of EndProgram

// Everything that would block or leave the process. Empty functions mean "the real thing".
struct Seams {
    // Standard message box: the prompt, the style, the title after defaulting.
    std::function<int(const QString& prompt, int buttons, const QString& title)> msgBox;
    // Any modal dialog of ours (and the real boxes below, which are built as dialogs).
    std::function<int(QDialog* dialog)> showModal;
    std::function<void(int code)> endProgram;  // must not return (tests throw ProgramEnded)
    std::function<QString(const QString& title, const QString& filter)> openFile;  // "" = cancel
    std::function<bool()> printerSetup;
    std::function<QString(const QString& prompt, const QString& title, const QString& def)> inputBox;
    std::function<QString(const QString& title, const QString& filter, const QString& fileName)> saveFile;  // "" = cancel
};
Seams& seams();
void ResetSeams();

// ---- the standard message box ---------------------------------------------------------
namespace MsgBoxStyle {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
}  // namespace MsgBoxStyle
namespace MsgBoxResult {
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace MsgBoxResult

// Buttons and icon by style (an unknown button set gives OK); Spanish captions; the title
// defaults to AppTitle(). Closing the box answers its escape button: Cancel where there is
// one, OK for OK only, No for Yes/No, Abort for Abort/Retry/Ignore.
int MsgBox(const QString& prompt, int buttons = 0, const QString& title = QString());
// Input box: the text typed, "" when cancelled. The title defaults to AppTitle().
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& def = QString());
QString& AppTitle();  // the program's title, set once by start-up

int ShowModal(QDialog* dialog);              // dialog->exec() unless the seam answers
[[noreturn]] void EndProgram(int code = 0);  // seam, else flush stdio and _Exit; no unload runs
// Open box; filter in the runtime's form ("Skins|*.skn|Todos|*.*"), Qt's ("Skins (*.skn)")
// or bare patterns ("*.skn"). The chosen path, "" when cancelled.
QString OpenFileBox(const QString& title, const QString& filter);
bool PrinterSetupBox();  // true when accepted
// Save box, opening on fileName; patterns match in either case. An existing file is replaced
// only when the user says so. The chosen path, "" when cancelled.
QString SaveFileBox(const QString& title, const QString& filter, const QString& fileName = QString());

// The common dialog control of a window: keeps its filter and last file between uses.
class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    QString FileName;  // the last chosen path; "" after a cancelled ShowOpen
    QString ShowOpen();     // sets and returns FileName
    QString ShowSave();     // the same, through the save box
    bool ShowPrinter();
};

// ---- main window, active form, controls -----------------------------------------------
void RegisterMainWindow(QMainWindow* w);
QMainWindow* MainWindow();  // null until the main window exists (and after it is gone)
QMdiArea* MainMdiArea();    // the main window's MDI area, or null
// A modal dialog or other window that has the activation; when that is the main window
// (or nothing), the current child of its MDI area; else the active window, or null.
QWidget* ActiveForm();
void SetActiveFormForTests(QWidget* w);  // nullptr restores the real rule

// All the controls of a form in collection order (creation order, depth first): every
// descendant widget that is not a window, not one of Qt's own parts (names "qt_...") and
// not inside a composite control (the parts of a combo box, spin box, scroll area ...).
// Frames, group boxes, plain widgets, stacked widgets and tab widgets are containers: they
// are listed and their controls follow them; tab and stack pages are not listed themselves.
// raise() and lower() reorder Qt's child lists; RememberCreationOrder fixes the order as it
// stands, for forms that change z-order in their load.
QList<QWidget*> Controls(QWidget* form);
void RememberCreationOrder(QWidget* form);

// Moves the focus to the next control in tab order, as a TAB keystroke, at once.
void SendTab(QWidget* window);

void SetDefaultMousePointer();    // Screen.MousePointer = default: drops every override cursor
void SetHourglassMousePointer();  // Screen.MousePointer = hourglass
void SetWindowStateNormal(QWidget* w);  // restores a minimised or maximised window

}  // namespace forms
