// One profile save in a process of its own, as one console runs it, for the tests that end
// the process or hold it part-way through the save.
//
//   grabar_child FOLDER DATABASE PERFIL SISTEMA NOMBRE MENU USUARIOS STRCAT
//                [stop K | pause K] [commit] [from FOLDER2]
//
// MENU and USUARIOS are the ids to tick ("+12") or untick ("-12"), joined by ",", in the
// selections as loaded for PERFIL; "." for none. Counting starts with the save's first
// statement: "stop K" ends the process before statement K + 1 runs (exit 77), "pause K"
// prints "paused" there and waits for a line on standard input; "commit" prints "commit"
// as a COMMIT begins; "from" loads the selections from the database of FOLDER2 (what the
// console showed) and saves into FOLDER's. The end is "ok ID" (exit 0) or
// "error NUMBER SOURCE" (exit 1).

#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"
#include "security/ClsSistemas.h"
#include "tests/security/Selecciones.h"

#include <QCoreApplication>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

bool g_armed = false;
int g_count = 0;
int g_limit = -1;
bool g_pause = false;
bool g_announceCommit = false;

int onStatement(unsigned type, void*, void*, void* text)
{
    if (type != SQLITE_TRACE_STMT || !g_armed)
        return 0;
    const char* sql = static_cast<const char*>(text);
    // Trigger programs report themselves as "-- name"; they are part of their statement.
    if (sql && std::strncmp(sql, "--", 2) == 0)
        return 0;
    if (++g_count == g_limit + 1) {
        if (!g_pause)
            _exit(77);
        std::printf("paused\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            _exit(78);
    }
    if (g_announceCommit && sql && strncasecmp(sql, "COMMIT", 6) == 0) {
        std::printf("commit\n");
        std::fflush(stdout);
    }
    return 0;
}

int onOpen(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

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
        std::fprintf(stderr, "usage: grabar_child FOLDER DATABASE PERFIL SISTEMA NOMBRE MENU USUARIOS STRCAT\n");
        return 2;
    }
    for (int i = 9; i < a.size(); ++i) {
        if ((a[i] == QLatin1String("stop") || a[i] == QLatin1String("pause")) && i + 1 < a.size()) {
            g_pause = a[i] == QLatin1String("pause");
            g_limit = a[++i].toInt();
        } else if (a[i] == QLatin1String("commit")) {
            g_announceCommit = true;
        } else if (a[i] == QLatin1String("from") && i + 1 < a.size()) {
            loadFrom = a[++i];
        }
    }
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));

    basConexiones::CadenaConexion = basConexiones::ArmarCadena(
        loadFrom.isEmpty() ? a[1] : loadFrom, QStringLiteral("sa"), QString(), a[2]);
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
        basConexiones::CadenaConexion =
            basConexiones::ArmarCadena(a[1], QStringLiteral("sa"), QString(), a[2]);
        g_armed = true;
        sis.Grabar(rsMenu, rsFuncion, rsUsuario, perfil, a[5], sistema, strcat);
        g_armed = false;
        std::printf("ok %d\n", int(perfil));
        return 0;
    } catch (const vb::ErrObject& e) {
        std::printf("error %ld %s\n", e.Number, e.Source.toUtf8().constData());
        return 1;
    }
}
