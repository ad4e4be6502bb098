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
    if (text.isEmpty())
        text = QString::fromUtf8("No se pudo iniciar el programa \"%1\".").arg(program);
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

}  // namespace

void StartConfiguredProgram(const QString& key, const QString& defaultPath, os::WindowStyle style)
{
    QString path = vb::Trim(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), key));
    if (path.isEmpty())
        path = defaultPath;
    const QString program = os::MapWindowsPath(path);
    QString error;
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

void StartMenuHarvest(const QString& program)
{
    QString error;
    if (!os::StartProgram(program, {QStringLiteral("Menu")}, os::WindowStyle::MinimizedFocus, &error))
        throw vb::ErrObject(ProgramNotFound, kSource, startFailure(program, error));
}

}  // namespace shell
