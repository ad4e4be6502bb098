#pragma once

// The standard message box and the input box, with the program's title as their default
// caption. Styles and answers are the named constants below.

#include <QString>

namespace forms {

namespace MsgBoxStyle {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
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
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());
QString& AppTitle();  // the program's title, set once by start-up

}  // namespace forms
