// One menu tree save in a process of its own, as one console runs it, for the tests that end
// the process or hold it part-way through the save.
//
//   plancuentas_child FOLDER DATABASE add NOMBRE NOMBREREAL PADRE [options]
//   plancuentas_child FOLDER DATABASE edit MENUID NOMBREREAL PADRE [options]
//
//   [stop K | pause K] [begin] [from FOLDER2]
//
// "add" begins a new item with the three values; "edit" reads item MENUID and gives it the
// two. Counting starts with the save's first statement (see StatementHook.h); "begin" prints
// "begin" as its transaction begins; "from" reads the item from the database of FOLDER2 (what
// the console showed) and saves it into FOLDER's. The end is "ok MENUID" (exit 0) or
// "error NUMBER SOURCE" (exit 1).

#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"
#include "security/ClsPlanCuentas.h"
#include "tests/security/child/StatementHook.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // The save shows the hourglass.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7 || (a[3] != QLatin1String("add") && a[3] != QLatin1String("edit"))) {
        std::fprintf(stderr,
                     "usage: plancuentas_child FOLDER DATABASE add|edit NOMBRE|MENUID NOMBREREAL PADRE\n");
        return 2;
    }
    QString loadFrom = a[1];
    for (int i = 7; i < a.size(); ++i) {
        if (childhook::takeOption(a, i))
            continue;
        if (a[i] == QLatin1String("begin"))
            childhook::announce = "BEGIN";
        else if (a[i] == QLatin1String("from") && i + 1 < a.size())
            loadFrom = a[++i];
    }
    childhook::install();

    auto conectar = [&](const QString& folder) {
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, QStringLiteral("sa"), QString(),
                                                                   a[2]);
    };
    conectar(loadFrom);
    try {
        ClsPlanCuentas obj;
        if (a[3] == QLatin1String("add")) {
            obj.AGREGAR();
            obj.setCampos(QStringLiteral("Nombre"), vb::Variant(a[4]));
        } else if (!obj.GetByKey(a[4].toInt())) {
            std::fprintf(stderr, "no item %s\n", qPrintable(a[4]));
            return 2;
        }
        obj.setCampos(QStringLiteral("NombreReal"), vb::Variant(a[5]));
        obj.setCampos(QStringLiteral("Padre"), vb::Variant(a[6]));
        // A console has read its own database before it saves: the columns are known.
        conectar(a[1]);
        basConexiones::GetRs(QStringLiteral("Select top 1 * from Menu1"));
        childhook::armed = true;
        obj.Grabar();
        childhook::armed = false;
        std::printf("ok %d\n", int(obj.Campos(QStringLiteral("MenuId")).toLong()));
        return 0;
    } catch (const vb::ErrObject& e) {
        std::printf("error %ld %s\n", e.Number, e.Source.toUtf8().constData());
        return 1;
    }
}
