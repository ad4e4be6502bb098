// One delete of the systems data object in a process of its own, as one console runs it, for
// the tests that end the process or hold it part-way through.
//
//   sistemas_child FOLDER DATABASE ACCION ID BASEDATOS [stop K | pause K] [begin] [from FOLDER2]
//
// ACCION "borrar" reads system ID, types BASEDATOS into it and deletes it; "agregar" adds
// system ID, named "SISTEMA " + ID, with BASEDATOS and deletes it at once, which sends the new
// row. Counting starts with the delete's first statement (see StatementHook.h); "begin"
// prints "begin" as its transaction begins; "from" reads the system from the database of
// FOLDER2 (what the console showed) and deletes it in FOLDER's. The end is "ok" (exit 0) or
// "error NUMBER SOURCE" (exit 1).

#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"
#include "security/ClsSistemas.h"
#include "tests/security/child/StatementHook.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) {
        std::fprintf(stderr, "usage: sistemas_child FOLDER DATABASE ACCION ID BASEDATOS\n");
        return 2;
    }
    QString readFrom = a[1];
    for (int i = 6; i < a.size(); ++i) {
        if (childhook::takeOption(a, i))
            continue;
        if (a[i] == QLatin1String("begin"))
            childhook::announce = "BEGIN";
        else if (a[i] == QLatin1String("from") && i + 1 < a.size())
            readFrom = a[++i];
    }
    childhook::install();
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(readFrom, QStringLiteral("sa"), QString(),
                                                               a[2]);
    const int id = a[4].toInt();
    try {
        ClsSistemas sis;
        if (a[3] == QLatin1String("agregar")) {
            sis.AGREGAR();
            sis.setCampos(QStringLiteral("SistemaId"), vb::Variant(id));
            sis.setCampos(QStringLiteral("Nombre"), vb::Variant(QStringLiteral("sistema %1").arg(id)));
        } else if (!sis.GetByKey(id)) {
            std::fprintf(stderr, "no system %d\n", id);
            return 2;
        }
        sis.setCampos(QStringLiteral("BaseDatos"), vb::Variant(a[5]));
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(a[1], QStringLiteral("sa"), QString(),
                                                                   a[2]);
        childhook::armed = true;
        sis.BORRAR();
        childhook::armed = false;
        std::printf("ok\n");
        return 0;
    } catch (const vb::ErrObject& e) {
        std::printf("error %ld %s\n", e.Number, e.Source.toUtf8().constData());
        return 1;
    }
}
