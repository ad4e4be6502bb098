// The data-object half of clsSistema: the company parameters, the one row of table Sistema.

#include "foundation/clsSistema.h"

#include "foundation/ButtonPicture.h"
#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "foundation/basUsuarios.h"
#include "platform/forms/MsgBox.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <exception>

namespace {

bool esNombre(const QString& strCampoNombre)
{
    return strCampoNombre.compare(QLatin1String("NOMBRE"), Qt::CaseInsensitive) == 0;
}

// Detaches an open recordset from its connection, so its rows can still be read and edited without
// one. A recordset that is not open is left alone.
void desprender(ado::Recordset& rs)
{
    if (rs.State() == ado::adStateOpen)
        rs.setActiveConnection(nullptr);
}

// What a save shows of its failure: the provider's general failure in the database box, a
// validation error in the program's own critical box. Any other error is shown only when
// `todas`, through the central handler, so a button never fails in silence.
void mostrarFalla(const vb::ErrObject& e, bool todas)
{
    if (e.Number == vb::ErrNumber::GeneralFailure)
        basError::MostrarErrorAdo(e);
    else if (e.Number == vb::ErrNumber::Validation)
        basUsuarios::MostrarMensaje(e.Description, forms::MsgBoxStyle::Critical,
                                    QStringLiteral("Error al Grabar"));
    else if (todas)
        basError::ManejoErrores(e, QStringLiteral("clsSistema.cmdBoton"));
}

// Giving the exception the general-failure number sends it to the database box in mostrarFalla, so
// it is shown even when todas is false.
vb::ErrObject comoError(const std::exception& e)
{
    return vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(), QString::fromLocal8Bit(e.what()));
}

}  // namespace

// Returns the member itself, so edits made through the reference are the ones a later save sends.
// A recordset created here is still closed: abrirrs or AGREGAR must run before its fields are
// used.
ado::Recordset& clsSistema::datos()
{
    if (rsDatos_.isNothing())
        rsDatos_ = ado::Recordset::New();
    return rsDatos_;
}

void clsSistema::Parameters(QWidget* frmTemp, DataClass* objRecurso, const QString& NameObjRecursos,
                            const forms::ControlArray<QAbstractButton>& CmdABM,
                            const forms::ControlArray<QWidget>& Fradata)
{
    // The empty WindowControls also replaces the text boxes, combo boxes, option buttons and check
    // boxes kept by an earlier call.
    Parameters(frmTemp, objRecurso, NameObjRecursos, CmdABM, Fradata, WindowControls{});
}

void clsSistema::Parameters(QWidget* frmTemp, DataClass*, const QString&,
                            const forms::ControlArray<QAbstractButton>& CmdABM,
                            const forms::ControlArray<QWidget>& Fradata, const WindowControls& controles)
{
    try {
        frmTemp_ = frmTemp;
        CmdABM_ = CmdABM;
        Fradata_ = Fradata;
        TxtData_ = controles.TxtData;
        CmbData_ = controles.CmbData;
        OptData_ = controles.OptData;
        ChkData_ = controles.ChkData;
        for (QWidget* marco : Fradata.Elements())
            marco->setEnabled(false);
        struct Boton {
            const char* ayuda;
            const char* dibujo;
        };
        static const Boton botones[] = {{"Aceptar ", "\\aceptar1.ico"},
                                        {"Apliacar Cambios", "\\posts.ico"},
                                        {"Salir ", "\\salir2.ico"}};
        for (int i = 0; i < 3; ++i) {
            QAbstractButton* boton = CmdABM(i);
            boton->setToolTip(QString::fromLatin1(botones[i].ayuda));
            LoadButtonPicture(boton, StrPathIconos + QString::fromLatin1(botones[i].dibujo));
        }
    }
    VB_RERAISE(QStringLiteral("clsSistema.Parameters"))
}

ado::Recordset clsSistema::GetStructure()
{
    try {
        return basConexiones::GetRs(QStringLiteral("Select camponombre, edicion from sis_tablascampos "
                                                   "where tablanombre = 'Sistema'"));
    }
    VB_RERAISE(QStringLiteral("clsSistema.GetStructure"))
}

bool clsSistema::rsEOF()
{
    // The answer goes into its own recordset so that edits pending in rsDatos_ survive the check,
    // and TOP 1 avoids fetching more than the test needs.
    rsEof_ = basConexiones::GetRs(QStringLiteral("Select TOP 1 * from Sistema"), true);
    return rsEof_.EOF();
}

vb::Variant clsSistema::Campos(const QString& strCampoNombre)
{
    try {
        const vb::Variant valor = datos().Fields(strCampoNombre).Value();
        return esNombre(strCampoNombre) ? vb::UCase(valor) : valor;
    }
    VB_RERAISE(QStringLiteral("clsSistema | .Get Campos"))
}

void clsSistema::setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor)
{
    try {
        ado::Field& campo = datos().Fields(strCampoNombre);
        // For the name column " Acme " is stored as "ACME". The change stays in the working record
        // until a save sends it.
        campo.setValue(esNombre(strCampoNombre) ? vb::UCase(vb::Trim(vntcampovalor)) : vntcampovalor);
    }
    VB_RERAISE(QStringLiteral("clsSistema | .Let Campos"))
}

ado::Recordset clsSistema::AGREGAR()
{
    try {
        // The condition 1 = 0 matches no row but still brings the columns, so AddNew has a
        // structure to fill. The new recordset replaces the working one, along with any edits not
        // yet saved in it.
        rsDatos_ = basConexiones::GetRs(QStringLiteral("Select * from Sistema where 1 = 0"), true);
        rsDatos_.AddNew();
        return rsDatos_;
    }
    VB_RERAISE(QStringLiteral("clsSistema | .Agregar"))
}

void clsSistema::abrirrs()
{
    try {
        // Opening again replaces the working recordset, so edits that were not saved are dropped.
        rsDatos_ = basConexiones::GetRs(QStringLiteral("Select * from Sistema"), true);
    }
    VB_RERAISE(QStringLiteral("clsSistema.abrirrs"))
}

void clsSistema::exigir(const QString& strCampo)
{
    // Null is tested first so that CStr receives only real values. Text made of spaces counts as
    // blank, and the message is catalogue text 7 followed by the column name.
    const vb::Variant valor = datos().Fields(strCampo).Value();
    if (valor.isNull() || vb::Trim(vb::CStr(valor)).isEmpty())
        throw vb::ErrObject(vb::ErrNumber::Validation, strCampo,
                            basError::Mensajes(7) + QLatin1Char(' ') + strCampo);
}

void clsSistema::escribirFila()
{
    ado::Recordset& rs = datos();
    // Leaving this scope without its commit rolls back before the caller reports anything;
    // the rows come back pending, so the user's edits stay in the working record.
    TransactionScope transaccion;
    try {
        // The working rows are held without a connection, so one has to be attached for
        // UpdateBatch to reach the server.
        rs.setActiveConnection(basConexiones::Conexion);
        rs.UpdateBatch(ado::adAffectAll);
        transaccion.Commit();
    } catch (...) {
        // The transaction object lives outside this try, so the rows are detached while it is
        // still open; the rollback follows as the rethrown error leaves the function.
        desprender(rs);
        throw;
    }
    desprender(rs);
}

bool clsSistema::Grabar()
{
    try {
        exigir(QStringLiteral("Nombre"));
        escribirFila();
        return true;
    } catch (const vb::ErrObject& e) {
        mostrarFalla(e, false);
    } catch (const std::exception& e) {
        mostrarFalla(comoError(e), false);
    }
    return false;
}

// The row is not removed from the table: borrado is set to 1 and sent with UpdateBatch, together
// with any other edits still pending in the working recordset.
void clsSistema::BORRAR(const vb::Variant&)
{
    ado::Recordset& rs = datos();
    bool marcado = false;
    bool sinCambios = false;
    vb::Variant anterior;
    // A delete that did not happen must not ride along with the next save.
    auto deshacer = [&] {
        if (marcado) {
            // A row that was clean before the mark is returned to that state by cancelling its
            // batch. A row that already had edits gets only borrado restored, because cancelling
            // would throw the user's edits away.
            if (sinCambios)
                rs.CancelBatch(ado::adAffectCurrent);
            else
                rs.Fields(QStringLiteral("borrado")).setValue(anterior);
        }
        desprender(rs);
    };
    const QString origen = QStringLiteral("clsSistema | .Borrar");
    try {
        // Declared inside the try, so a failure ends the transaction before the handler calls
        // deshacer.
        TransactionScope transaccion;
        rs.setActiveConnection(basConexiones::Conexion);
        ado::Field& borrado = rs.Fields(QStringLiteral("borrado"));
        // The status and the old value have to be read before setValue, which changes both.
        sinCambios = rs.Status() == ado::adRecUnmodified;
        anterior = borrado.Value();
        borrado.setValue(vb::Variant(1));
        // Set only after the assignment succeeded, so a failure before this point makes deshacer
        // do nothing but detach.
        marcado = true;
        rs.UpdateBatch(ado::adAffectAll);
        transaccion.Commit();
        rs.setActiveConnection(nullptr);
    } catch (const vb::ErrObject& e) {
        deshacer();
        throw e.withOrigin(origen);
    } catch (const std::exception& e) {
        deshacer();
        throw comoError(e).withOrigin(origen);
    }
}

void clsSistema::cmdBoton(std::int16_t Index)
{
    // Button 2, the exit button, also ends here: this method has no work for it.
    if (Index != 0 && Index != 1)
        return;
    try {
        if (Index == 0)
            exigir(QStringLiteral("NombreTitular"));
        escribirFila();
        // The name is refreshed in the shared context, not in this instance, and only after the
        // write has been committed.
        if (objSistema)
            objSistema->Initialize();
    } catch (const vb::ErrObject& e) {
        mostrarFalla(e, true);
    } catch (const std::exception& e) {
        mostrarFalla(comoError(e), true);
    }
}
