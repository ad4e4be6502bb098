// A user's password stored in a process of its own, as one console stores it, for the tests
// that end the process part-way through.
//
//   usuarios_child FOLDER DATABASE ACCION ID CLAVE [stop K | pause K] [seguir] [begin]
//                  [actual CLAVE]
//
// ACCION "grabar": the user window (offscreen) opens user ID from its grid, and saves CLAVE
// typed as the full name and twice as the password. "agregar": the user window adds a user
// named CLAVE, with CLAVE as full name and password. "cambio": user ID, signed in, changes
// the password it has to CLAVE in the password dialog. DATABASE is both the main and the
// security database. Counting starts as "&Grabar" or "&Aceptar" is pressed (see
// StatementHook.h). "seguir" goes on saving without end, CLAVE followed by the number after
// CLAVE in the password stored now, plus 1, 2, 3 ..., and a line "guardado N" after each,
// until it is killed. "begin" prints "begin" as a transaction begins; "actual" types that
// text as the current password instead of the one stored. The end is "ok" (exit 0) or
// "error NUMBER SOURCE" (exit 1).

#include "foundation/FrmMsg.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FrmCambioClave.h"
#include "shell/FrmUsuarios.h"
#include "shell/basGeneral.h"
#include "tests/security/child/StatementHook.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

// The password the user has now, as the tests set it up and the last save left it.
QString claveActual(int id)
{
    ado::Recordset rs =
        basConexiones::GetRs(QStringLiteral("SELECT Password, Nro FROM Usuarios WHERE UsuarioId = ?"), false,
                             QString(), {vb::Variant(id)});
    return basGeneral::FG_Descencripta(rs("Password").Value().toString(), rs("Nro").Value().toString());
}

void abrirFila(FrmUsuarios& w, int id)
{
    grid::FlexGrid* g = w.FgrData(0);
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == QString::number(id))
            g->SetRow(r);
    w.fgrData_DblClick();
}

// The add or edit begun: the boxes typed (the password in both), then "&Grabar" with the
// statements counted; true when it went back to browsing.
bool teclearYGrabar(FrmUsuarios& w, std::initializer_list<int> cajas, const QString& texto)
{
    for (int i : cajas) {
        w.TxtData(i)->SetText(texto);
        forms::SetDataChanged(w.TxtData(i), true);
        w.TxtData_LostFocus(i);
    }
    w.TxtData(2)->SetText(texto);
    w.TxtPassword(0)->SetText(texto);
    childhook::armed = true;
    w.cmdAbm_Click(0);
    childhook::armed = false;
    return !w.IsEditing();
}

// One save of user id: its full name and its password.
bool grabar(FrmUsuarios& w, int id, const QString& clave)
{
    abrirFila(w, id);
    w.cmdAbm_Click(1);
    return teclearYGrabar(w, {3}, clave);
}

// One add: the name, the full name and the password.
bool agregar(FrmUsuarios& w, const QString& nombre)
{
    w.cmdAbm_Click(0);
    return teclearYGrabar(w, {1, 3}, nombre);
}

bool cambiar(int id, const QString& clave, const QString& actual)
{
    FrmCambioClave d;
    d.TxtData(1)->SetText(actual.isNull() ? claveActual(id) : actual);
    d.TxtData(2)->SetText(clave);
    d.TxtData(3)->SetText(clave);
    childhook::armed = true;
    d.CmdData_Click(0);
    childhook::armed = false;
    return d.result() == QDialog::Accepted;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) {
        std::fprintf(stderr, "usage: usuarios_child FOLDER DATABASE ACCION ID CLAVE\n");
        return 2;
    }
    bool seguir = false;
    QString tecleada;
    for (int i = 6; i < a.size(); ++i) {
        if (childhook::takeOption(a, i))
            continue;
        if (a[i] == QLatin1String("seguir"))
            seguir = true;
        else if (a[i] == QLatin1String("begin"))
            childhook::announce = "BEGIN";
        else if (a[i] == QLatin1String("actual") && i + 1 < a.size())
            tecleada = a[++i];
    }
    childhook::install();

    objSistema = new clsSistema;
    objSistema->StrServer = a[1];
    objSistema->strBase = a[2];
    objSistema->strBaseSistema = a[2];
    objSistema->intSistemaId = 1;
    objSistema->Terminal = QStringLiteral("hijo");
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(a[1], QStringLiteral("sa"), QString(), a[2]);
    const int id = a[4].toInt();
    objSistema->UsuarioId = std::int16_t(id);

    // A refusal or a failure reaches the handler: say it and end.
    forms::SetErrorHandler([](const vb::ErrObject& e, const QString& origin, long) {
        std::printf("error %ld %s / %s\n", e.Number, e.Source.toUtf8().constData(),
                    origin.toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(1);
    });
    forms::seams().showModal = [](QDialog* d) {
        if (auto* msg = qobject_cast<FrmMsg*>(d))
            msg->Respuesta = 1;
        return 1;
    };

    std::unique_ptr<FrmUsuarios> w;
    const bool alta = a[3] == QLatin1String("agregar");
    if (alta || a[3] == QLatin1String("grabar")) {
        w = std::make_unique<FrmUsuarios>();
        w->Load();
        w->show();
        w->Form_Activate();
    }
    const QString actual = seguir ? claveActual(id) : QString();
    int n = seguir && actual.startsWith(a[5]) ? actual.mid(a[5].size()).toInt() : 0;
    for (;;) {
        const QString clave = seguir ? a[5] + QString::number(++n) : a[5];
        const bool ok = alta ? agregar(*w, clave) : w ? grabar(*w, id, clave) : cambiar(id, clave, tecleada);
        if (!ok) {
            std::printf("error 0 not saved\n");
            return 1;
        }
        if (!seguir)
            break;
        std::printf("guardado %d\n", n);
        std::fflush(stdout);
    }
    std::printf("ok\n");
    return 0;
}
