#include "shell/OutsidePrograms.h"

#include "foundation/basGeneral.h"
#include "platform/os/Paths.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QStringList>

namespace shell {

namespace {

const QString kSource = QStringLiteral("MdiMenu");

// Why a program did not start, as one sentence: the launcher's own reason already names
// the program and ends in a point.
QString startFailure(const QString& program, const QString& error)
{
    QString text = error.trimmed();
    // Without a reason from the launcher, a general sentence naming the program stands in, so the
    // message is never blank.
    if (text.isEmpty())
        text = QString::fromUtf8("No se pudo iniciar el programa \"%1\".").arg(program);
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

}  // namespace

void StartConfiguredProgram(const QString& key, const QString& defaultPath, os::WindowStyle style)
{
    // Trimming makes a setting of blanks count as unset, so the default path applies.
    QString path = vb::Trim(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), key));
    if (path.isEmpty())
        path = defaultPath;
    const QString program = os::MapWindowsPath(path);
    QString error;
    // An empty mapping means no start is attempted. Both messages quote the path before mapping,
    // which is the text the user can find in the setting.
    if (program.isEmpty())
        error = QString::fromUtf8("La ruta del programa \"%1\" no es válida.").arg(path);
    else if (os::StartProgram(program, {}, style, &error))
        return;
    throw vb::ErrObject(ProgramNotFound, kSource,
                        startFailure(path, error) +
                            QString::fromUtf8(" Indique su ruta en la opción \"%1\" de la sección "
                                              "\"Rutas\".")
                                .arg(key));
}

QString RunMenuHarvest(const QString& program)
{
    const os::ProgramRun run = os::RunProgram(program, {QStringLiteral("Menu")},
                                              os::WindowStyle::MinimizedFocus, MenuHarvestTimeoutMs);
    const QString noActualizados = QString::fromUtf8(": los datos del menú no se actualizaron.");
    switch (run.outcome) {
    case os::ProgramRun::NotStarted:
        throw vb::ErrObject(ProgramNotFound, kSource, startFailure(program, run.error));
    case os::ProgramRun::Finished:
        if (run.exitCode == 0)
            return QString();
        return QString::fromUtf8("El programa \"%1\" terminó con el código %2")
                   .arg(program)
                   .arg(run.exitCode) +
               noActualizados;
    case os::ProgramRun::Crashed:
        return QString::fromUtf8("El programa \"%1\" terminó de forma anormal").arg(program) + noActualizados;
    case os::ProgramRun::TimedOut: break;
    }
    return QString::fromUtf8("El programa \"%1\" no terminó en %2 segundos y fue detenido")
               .arg(program)
               .arg(MenuHarvestTimeoutMs / 1000) +
           noActualizados;
}

}  // namespace shell
