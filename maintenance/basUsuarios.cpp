#include "maintenance/basUsuarios.h"

#include "foundation/basConexiones.h"
#include "foundation/basUsuarios.h"
#include "maintenance/Ayudas_Gral.h"
#include "maintenance/GridFill.h"
#include "platform/forms/Forms.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/ErrObject.h"

#include <QMainWindow>

namespace basUsuarios {

ado::Recordset rsAyuda;
QList<QPointer<QWidget>> oAyudaObjetos;
QStringList vAyudaTitulos;
QStringList vAyudaCampos;
QString sAyudaTitulo;
vb::Variant bAyudaReposiciona;

namespace {

QWidget* padreDelDialogo()
{
    QWidget* w = forms::ActiveForm();
    if (w)
        return w->window();
    return forms::MainWindow();
}

}  // namespace

QStringList ListFromOne(const QString& texto)
{
    // The leading empty element makes the lists count from 1: "Codigo,Nombre#" gives "", "Codigo"
    // and "Nombre#". An empty text still gives two empty elements.
    return QStringList{QString()} + texto.split(QLatin1Char(','));
}

QChar TitleMark(const QString& titulo)
{
    return titulo.isEmpty() ? QChar() : titulo.back();
}

void PG_Ayudas(const QString& strSQL, const QString& strTitulo, const QString& strTitulos,
               const QString& strCampos, bool blnReposiciona, const QString& strTexto,
               const QList<vb::Variant>& params)
{
    // The receivers are the caller's for this call only, whatever happens in it.
    struct Vaciar {
        // Keeps the unused element 0 as a null pointer. The guard stands outside the try, so it
        // also runs when an error is passed up.
        ~Vaciar() { oAyudaObjetos = {QPointer<QWidget>()}; }
    } vaciar;
    try {
        rsAyuda = basConexiones::GetRs(strSQL, false, QString(), params);
        if (rsAyuda.RecordCount() <= 0) {
            MostrarMensaje(QStringLiteral("No existen registros para buscar"), 64,
                           QStringLiteral("Busquedas..."));
            forms::SetDefaultMousePointer();
            return;
        }
        sAyudaTitulo = strTitulo;
        vAyudaTitulos = ListFromOne(strTitulos);
        vAyudaCampos = ListFromOne(strCampos);
        bAyudaReposiciona = vb::Variant(blnReposiciona);
        Ayudas_Gral frm(padreDelDialogo());
        frm.strTexto = strTexto;
        frm.Form_Load();
        forms::ShowModal(&frm);
    }
    VB_RERAISE(QStringLiteral("basUsuarios.PG_Ayudas"))
}

void Sn_CargarGrilla(grid::FlexGrid* fgrLista, ado::Recordset rsLista, const QString&,
                     const QString& strColExcluidas, int, bool, bool)
{
    try {
        const int campos = int(rsLista.Fields().Count());
        gridfill::Rebuild(fgrLista, campos, [&] {
            const QStringList dinero{QStringLiteral("total"), QStringLiteral("monto"), QStringLiteral("debe"),
                                     QStringLiteral("haber")};
            std::vector<gridfill::Column> columnas;
            for (int i = 0; i < campos; ++i) {
                ado::Field& f = rsLista.Fields(i);
                if (!gridfill::InCommaList(strColExcluidas, f.Name()))
                    columnas.push_back({i, gridfill::KindOf(f, dinero)});
            }
            // A Null reaches the receivers as " ".
            gridfill::AddRecordRows(fgrLista, rsLista, columnas, QStringLiteral(" "));
        });
    }
    VB_RERAISE(QStringLiteral("basUsuarios.Sn_CargarGrilla"))
}

}  // namespace basUsuarios
