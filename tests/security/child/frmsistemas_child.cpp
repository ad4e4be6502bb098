// One systems window in a process of its own, as one console runs it offscreen, for the tests
// that end the process or hold it part-way through a save or a delete.
//
//   frmsistemas_child FOLDER DATABASE ACCION ID NOMBRE BASEDATOS
//                     [stop K | pause K | pause commit] [begin] [from FOLDER2]
//
// ACCION "agregar" adds system ID with NOMBRE and BASEDATOS typed into the boxes; "editar"
// opens system ID from the grid, types NOMBRE and BASEDATOS over its values; "borrar" opens
// it and deletes it, answering yes. Counting starts as "&Grabar" or "&Borrar" is clicked (see
// StatementHook.h); "begin" prints "begin" as a transaction begins; "from" shows the window
// on the database of FOLDER2 (what the console showed) and saves into FOLDER's. The window
// reports errors as the console does; the first is printed "error NUMBER SOURCE". Then the
// boxes and the state: "campos KEY|NAME|BASE|STATE", and "ok" (exit 0) or exit 1 after an
// error.

#include "foundation/FrmMsg.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/ErrObject.h"
#include "security/FrmSistemas.h"
#include "tests/platform/forms/OpenInArea.h"
#include "tests/security/child/StatementHook.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <cstdio>
#include <optional>

namespace {

void escribir(forms::TextBox* t, const QString& texto)
{
    forms::SetFocus(t);
    t->selectAll();
    QTest::keyClicks(t, texto);
}

int filaDe(const grid::FlexGrid* g, int id)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == QString::number(id))
            return r;
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7) {
        std::fprintf(stderr, "usage: frmsistemas_child FOLDER DATABASE ACCION ID NOMBRE BASEDATOS\n");
        return 2;
    }
    QString readFrom = a[1];
    for (int i = 7; i < a.size(); ++i) {
        if (childhook::takeOption(a, i))
            continue;
        if (a[i] == QLatin1String("begin"))
            childhook::announce = "BEGIN";
        else if (a[i] == QLatin1String("from") && i + 1 < a.size())
            readFrom = a[++i];
    }
    childhook::install();
    objSistema = new clsSistema;
    objSistema->StrServer = a[1];
    objSistema->StrUser = QStringLiteral("sa");
    objSistema->strBase = a[2];
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(readFrom, QStringLiteral("sa"), QString(),
                                                               a[2]);

    std::optional<vb::ErrObject> error;
    forms::SetErrorHandler([&](const vb::ErrObject& e, const QString&, long) {
        if (!error)
            error = e;
    });
    forms::Seams& s = forms::seams();
    s.msgBox = [](const QString&, int, const QString&) { return forms::MsgBoxResult::OK; };
    s.showModal = [](QDialog* d) -> int {
        if (auto* msg = qobject_cast<FrmMsg*>(d))
            msg->Respuesta = forms::MsgBoxResult::Yes;
        return 1;
    };

    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(1000, 760);
    forms::RegisterMainWindow(&principal);
    principal.show();
    principal.activateWindow();
    if (!QTest::qWaitForWindowActive(&principal)) {
        std::fprintf(stderr, "the main window never became active\n");
        return 2;
    }
    FrmSistemas* w = testforms::OpenInArea<FrmSistemas>(area);

    const QString accion = a[3];
    const int id = a[4].toInt();
    if (accion != QLatin1String("agregar")) {
        const int fila = filaDe(w->FgrData(0), id);
        if (fila < 0) {
            std::fprintf(stderr, "no system %d\n", id);
            return 2;
        }
        w->FgrData(0)->SetRow(fila);
        w->fgrData_DblClick();
    }
    int boton = 0;
    if (accion == QLatin1String("agregar")) {
        w->CmdABM(0)->click();
        escribir(w->TxtData(0), a[4]);
    } else if (accion == QLatin1String("editar")) {
        w->CmdABM(1)->click();
    } else {
        boton = 2;
    }
    if (boton == 0) {
        escribir(w->TxtData(1), a[5]);
        escribir(w->TxtData(2), a[6]);
    }
    if (error) {
        std::printf("error before the action %ld %s\n", error->Number, error->Source.toUtf8().constData());
        return 2;
    }
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(a[1], QStringLiteral("sa"), QString(), a[2]);
    childhook::armed = true;
    w->CmdABM(boton)->click();
    childhook::armed = false;

    if (error)
        std::printf("error %ld %s\n", error->Number, error->Source.toUtf8().constData());
    std::printf("campos %s|%s|%s|%s\n", w->TxtData(0)->Text().toUtf8().constData(),
                w->TxtData(1)->Text().toUtf8().constData(), w->TxtData(2)->Text().toUtf8().constData(),
                w->lblEstado->text().toUtf8().constData());
    if (error)
        return 1;
    std::printf("ok\n");
    return 0;
}
