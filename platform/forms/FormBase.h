#pragma once

// The guard every event handler runs in, and a small base for our windows.

#include "platform/forms/Forms.h"
#include "platform/vb/ErrObject.h"

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace forms {

// The central error handler installs itself here; with none installed the error is shown
// in the standard message box. The handler may end the program (EndProgram).
using ErrorHandler = std::function<void(const vb::ErrObject& err, const QString& origin, long line)>;
void SetErrorHandler(ErrorHandler handler);
const ErrorHandler& CurrentErrorHandler();

// Hands an error to the installed handler. Whatever the handler throws is swallowed and
// written to the warning log, except ProgramEnded (the test seam of EndProgram).
void ReportError(const vb::ErrObject& err, const QString& origin, long line = 0);

namespace detail {
void ReportStdException(const std::exception& e, const QString& origin, long line);
void ReportUnknown(const QString& origin, long line);
}  // namespace detail

// Runs an event handler body: vb::ErrObject, std::exception and anything else are caught
// and reported with the origin text, so no exception crosses the Qt event loop. The body
// is f() or f(long& line): a body that takes the line sets it as it goes, and the error is
// reported with the line it had reached. Returns false when the body failed.
// Only ProgramEnded passes through: it stands for the process ending (tests only).
template <class F>
bool Handle(const QString& origin, F&& body)
{
    long line = 0;
    try {
        if constexpr (std::is_invocable_v<F&, long&>)
            body(line);
        else
            body();
        return true;
    } catch (const vb::ErrObject& e) {
        ReportError(e, origin, line);
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        detail::ReportStdException(e, origin, line);
    } catch (...) {
        detail::ReportUnknown(origin, line);
    }
    return false;
}

// Mixin for a window class: the window's name ("FrmUsuarios") and the prefix of its origin
// texts, which may differ in case ("frmUsuarios"); Guard runs a handler as Handle does with
// the origin prefix + "." + the handler's name.
class FormBase {
public:
    explicit FormBase(QString formName, QString originPrefix = QString())
        : formName_(std::move(formName)),
          originPrefix_(originPrefix.isEmpty() ? formName_ : std::move(originPrefix))
    {
    }
    virtual ~FormBase() = default;

    const QString& FormName() const { return formName_; }
    const QString& OriginPrefix() const { return originPrefix_; }
    QString Origin(const QString& handler) const { return originPrefix_ + u'.' + handler; }

protected:
    template <class F>
    bool Guard(const QString& handler, F&& body) const
    {
        if constexpr (std::is_invocable_v<F&, long&>) {
            if (!linesReported_)
                return Handle(Origin(handler), [&] {
                    long unreported = 0;
                    body(unreported);
                });
        }
        return Handle(Origin(handler), std::forward<F>(body));
    }

    // A window whose handlers report line 0 whatever line their bodies reached (the
    // windows of a subsystem whose statements carry no line numbers).
    void SetLinesReported(bool reported) { linesReported_ = reported; }

private:
    QString formName_;
    QString originPrefix_;
    bool linesReported_ = true;
};

}  // namespace forms
