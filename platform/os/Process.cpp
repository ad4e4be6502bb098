#include "platform/os/Process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace os {

namespace {

ProgramStarter g_starterForTests;

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool RealStart(const QString& program, const QStringList& arguments, WindowStyle style, QString* error)
{
    if (program.trimmed().isEmpty()) {
        SetError(error, QStringLiteral("No se indicó el programa a ejecutar."));
        return false;
    }
    QString executable;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        if (!info.exists()) {
            SetError(error, QStringLiteral("No se encuentra el programa \"%1\".").arg(program));
            return false;
        }
        if (info.isDir() || !info.isExecutable()) {
            SetError(error, QStringLiteral("El programa \"%1\" no es ejecutable.").arg(program));
            return false;
        }
        executable = info.absoluteFilePath();
    } else {
        executable = QStandardPaths::findExecutable(program);
        if (executable.isEmpty()) {
            SetError(error, QStringLiteral("No se encuentra el programa \"%1\".").arg(program));
            return false;
        }
    }

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    // The started program never reads the console's input; a hidden one shows nothing.
    process.setStandardInputFile(QProcess::nullDevice());
    if (style == WindowStyle::Hide) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    if (!process.startDetached()) {
        SetError(error, QStringLiteral("No se pudo iniciar el programa \"%1\".").arg(program));
        return false;
    }
    SetError(error, QString());
    return true;
}

} // namespace

bool StartProgram(const QString& program, const QStringList& arguments, WindowStyle style, QString* error)
{
    if (g_starterForTests)
        return g_starterForTests(program, arguments, style, error);
    return RealStart(program, arguments, style, error);
}

void SetProgramStarterForTests(ProgramStarter starter)
{
    g_starterForTests = std::move(starter);
}

} // namespace os
