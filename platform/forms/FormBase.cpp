/*
 * Routes each error to the installed handler, and falls back to a warning line plus a message box
 * when there is none or the handler itself throws. The handler sits in one static slot that
 * installing and reporting share. Standard and unknown exceptions are first turned into an error
 * object numbered GeneralFailure, so a handler deals with one error type only.
 */
#include "platform/forms/FormBase.h"

#include <QtGlobal>

namespace forms {

namespace {
ErrorHandler& handlerRef()
{
    // Built on first use, so a handler can be installed even during static initialization.
    static ErrorHandler h;
    return h;
}

void fallback(const vb::ErrObject& err, const QString& origin, long line)
{
    // Logged before the box opens, so the error leaves a trace even if the box fails.
    qWarning("Error %ld en %s (linea %ld): %s [%s]", err.Number, qPrintable(origin), line,
             qPrintable(err.Description), qPrintable(err.Source));
    // This is the last resort, so a failure of the box is dropped; ReportError is called from
    // catch blocks, and nothing further out would handle it.
    try {
        MsgBox(QStringLiteral(" Error: %1\r Nº: %2\rOrigen: %3 / %4\rLinea: %5")
                   .arg(err.Description)
                   .arg(err.Number)
                   .arg(err.Source, origin)
                   .arg(line),
               MsgBoxStyle::Critical);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
    }
}
}  // namespace

void SetErrorHandler(ErrorHandler handler)
{
    handlerRef() = std::move(handler);
}
const ErrorHandler& CurrentErrorHandler()
{
    return handlerRef();
}

void ReportError(const vb::ErrObject& err, const QString& origin, long line)
{
    const ErrorHandler& h = handlerRef();
    if (!h) {
        fallback(err, origin, line);
        return;
    }
    try {
        h(err, origin, line);
    } catch (const ProgramEnded&) {
        throw;
    } catch (const vb::ErrObject& inner) {
        // The handler failed while handling: the first error is still what the user must see.
        qWarning("El manejador de errores fallo (%ld: %s)", inner.Number, qPrintable(inner.Description));
        fallback(err, origin, line);
    } catch (const std::exception& inner) {
        qWarning("El manejador de errores fallo (%s)", inner.what());
        fallback(err, origin, line);
    } catch (...) {
        qWarning("El manejador de errores fallo");
        fallback(err, origin, line);
    }
}

namespace detail {

void ReportStdException(const std::exception& e, const QString& origin, long line)
{
    ReportError(vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(), QString::fromLocal8Bit(e.what())),
                origin, line);
}

void ReportUnknown(const QString& origin, long line)
{
    ReportError(vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(), QStringLiteral("Error desconocido")),
                origin, line);
}

}  // namespace detail

}  // namespace forms
