// One profile save in a process of its own, as one console runs it, for the tests that end
// the process or hold it part-way through the save.
//
//   grabar_child FOLDER DATABASE PERFIL SISTEMA NOMBRE MENU USUARIOS STRCAT
//                [stop K | pause K | pause commit] [commit] [from FOLDER2]
//
// MENU and USUARIOS are the ids to tick ("+12") or untick ("-12"), joined by ",", in the
// selections as loaded for PERFIL; "." for none. Counting starts with the save's first
// statement: "stop K" ends the process before statement K + 1 runs (exit 77), "pause K"
// prints "paused" there and waits for a line on standard input ("pause commit": as the
// COMMIT begins, with every write of the save done and held); "commit" prints "commit"
// as a COMMIT begins; "from" loads the selections from the database of FOLDER2 (what the
// console showed) and saves into FOLDER's. The end is "ok ID" (exit 0) or
// "error NUMBER SOURCE" (exit 1).

#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"
#include "security/ClsSistemas.h"
#include "tests/security/Selecciones.h"
#include "tests/security/child/StatementHook.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

bool tick(ado::Recordset& rs, const char* field, const QString& marks)
{
    if (marks == QLatin1String("."))
        return true;
    for (const QString& t : marks.split(QLatin1Char(','))) {
        if (!testsecurity::Marcar(rs, field, t.mid(1).toInt(), t.startsWith(QLatin1Char('+'))))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QString loadFrom;
    if (a.size() < 9) {
        std::fprintf(stderr,
                     "usage: grabar_child FOLDER DATABASE PERFIL SISTEMA NOMBRE MENU USUARIOS STRCAT\n");
        return 2;
    }
    for (int i = 9; i < a.size(); ++i) {
        if (childhook::takeOption(a, i))
            continue;
        if (a[i] == QLatin1String("commit")) {
            childhook::announce = "COMMIT";
        } else if (a[i] == QLatin1String("from") && i + 1 < a.size()) {
            loadFrom = a[++i];
        }
    }
    childhook::install();

    basConexiones::CadenaConexion = basConexiones::ArmarCadena(loadFrom.isEmpty() ? a[1] : loadFrom,
                                                               QStringLiteral("sa"), QString(), a[2]);
    std::int32_t perfil = a[3].toInt();
    const std::int32_t sistema = a[4].toInt();
    const QString strcat = a[8] == QLatin1String(".") ? QString() : a[8];
    try {
        ClsSistemas sis;
        ado::Recordset m = sis.GetMenu(perfil, sistema);
        ado::Recordset u = sis.GetUsuarios(perfil, sistema);
        ado::Recordset rsMenu = testsecurity::CopiaMenu(m);
        ado::Recordset rsUsuario = testsecurity::CopiaUsuarios(u);
        ado::Recordset rsFuncion = sis.GetFunciones(perfil, sistema);
        if (!tick(rsMenu, "menuid", a[6]) || !tick(rsUsuario, "Usuarioid", a[7])) {
            std::fprintf(stderr, "an id to tick is not in the selection\n");
            return 2;
        }
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(a[1], QStringLiteral("sa"), QString(),
                                                                   a[2]);
        childhook::armed = true;
        sis.Grabar(rsMenu, rsFuncion, rsUsuario, perfil, a[5], sistema, strcat);
        childhook::armed = false;
        std::printf("ok %d\n", int(perfil));
        return 0;
    } catch (const vb::ErrObject& e) {
        std::printf("error %ld %s\n", e.Number, e.Source.toUtf8().constData());
        return 1;
    }
}
