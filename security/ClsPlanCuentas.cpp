/*
 * Reads, moves through and saves the rows of Menu1 by way of one working recordset, mrsDatos.
 * Positioning methods resolve the column name with columna, ask mNavegador or basConexiones for
 * rows and hand them to trabajarCon, which also clears the new-row mark; AGREGAR sets that mark
 * itself. setCampos then changes the current row in memory, and Grabar connects the recordset,
 * writes it in a transaction and detaches it again. The grid, print and name queries leave the
 * working recordset alone, so pending edits survive them.
 */
#include "security/ClsPlanCuentas.h"

#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "maintenance/basFunciones.h"
#include "maintenance/basUsuarios.h"
#include "platform/forms/MainWindow.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "reports/ImpresionPlanCuentas.h"

#include <QLineEdit>

namespace {

const QString kTabla = QStringLiteral("Menu1");
const QString kClave = QStringLiteral("MenuId");
const QString kGrabar = QStringLiteral("clsPlanCuentas | .Grabar");

// The condition is never true: the query brings Menu1's columns without rows, which is what AddNew
// needs in AGREGAR.
const QString kSqlNuevo = QStringLiteral("Select * from Menu1 where 1 = 0");
// Held to the commit: a second console adding the same name waits for this save and then
// finds its row (SQLite holds the whole transaction's write lock instead, see Grabar).
const QString kSqlNombreRepetido = QStringLiteral(
    "Select MenuId from Menu1 WITH (UPDLOCK, HOLDLOCK) where nombre = ?");
const QString kSqlAyuda = QStringLiteral("Select MenuId,Nombre,NombreReal,Padre from Menu1 order by 1");
const QString kSqlGrilla = QStringLiteral("Select MenuId,Nombre,NombreReal,Padre ") +
                           QStringLiteral(" from Menu1 ") + QStringLiteral(" Order by 2");
const QString kSqlPlanCuentas = QStringLiteral("Select * from menu1 order by 1");
// An edit may give two items the same name, so the order by menuid settles which one TOP 1 takes:
// the lowest MenuId.
const QString kSqlNombre = QStringLiteral("Select TOP 1 nombre from menu1 where nombre = ? order by menuid");

// The generic object's refusal of a row without a name: an item named "" would be the parent
// of every top-level item.
[[noreturn]] void sinNombre()
{
    throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Nombre"),
                        basError::Mensajes(7) + QStringLiteral(" Nombre"));
}

}  // namespace

ClsPlanCuentas::ClsPlanCuentas() : mNavegador(kTabla, kClave)
{
    // Campos and setCampos share this one set of rules, so a flag changed for writing can alter
    // reading too.
    mReglas.emptyKeepsValue = false;
    mReglas.quietWithoutRow = true;
    mReglas.skipServerAssigned = false;
    mReglas.nullNumberFails = true;
    mReglas.trimText = true;
}

ado::Recordset& ClsPlanCuentas::datos()
{
    // Created at first use, so callers before any positioning get a closed recordset to test with
    // State() rather than Nothing.
    if (mrsDatos.isNothing())
        mrsDatos = ado::Recordset::New();
    return mrsDatos;
}

void ClsPlanCuentas::trabajarCon(const ado::Recordset& rs)
{
    mrsDatos = rs;
    // Moving to another row ends the life of an unsaved AGREGAR row. Grabar would then treat the
    // working record as an edit and skip the repeated-name test.
    mblnNuevo = false;
}

QString ClsPlanCuentas::columna(const QString& strCampo)
{
    // Every working recordset reads all of Menu1's columns; before the first one the table
    // itself says.
    ado::Recordset& rs = datos();
    // A closed recordset has no fields to search, hence the State test. The name returned is the
    // table's own spelling rather than the caller's text, and it is this name that goes into the
    // SQL.
    if (rs.State() == ado::adStateOpen) {
        const int i = rs.Fields().indexOf(strCampo);
        if (i >= 0)
            return rs.Fields(i).Name();
    }
    return mNavegador.requireColumn(strCampo);
}

void ClsPlanCuentas::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                               const vb::Variant& vntPosicion)
{
    mstrTabla = strNombreTabla;
    mstrId = strNombreId;
    // Empty and Null both become "", tested before CStr because VB's conversion refuses Null.
    mstrPosicion = vntPosicion.isEmpty() || vntPosicion.isNull() ? QString() : vb::CStr(vntPosicion);
}

vb::Variant ClsPlanCuentas::Campos(const QString& strCampoNombre)
{
    return maintenance::readField(datos(), strCampoNombre, mReglas);
}

void ClsPlanCuentas::setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor)
{
    maintenance::writeField(datos(), strCampoNombre, vntcampovalor, mReglas);
}

ado::Recordset ClsPlanCuentas::AGREGAR()
{
    // The members change after GetRs and AddNew have succeeded, so a failure leaves the earlier
    // working record and its mark as they were. Going through trabajarCon would clear the mark.
    ado::Recordset rs = basConexiones::GetRs(kSqlNuevo, true);
    rs.AddNew();
    mrsDatos = rs;
    mblnNuevo = true;
    return mrsDatos;
}

bool ClsPlanCuentas::nombreRepetido(const vb::Variant& nombre)
{
    // Has to run inside Grabar's transaction: the locks the query asks for last until that
    // transaction ends, and outside one they would not cover the insert. There is no filter on
    // borrado, so the name of a logically deleted item still counts as taken.
    return !basConexiones::GetRsT(kSqlNombreRepetido, {nombre}).EOF();
}

bool ClsPlanCuentas::Grabar()
{
    forms::SetHourglassMousePointer();
    ado::Recordset& rs = datos();
    try {
        {
            // A new row's name check must still hold at the commit: on SQLite the transaction
            // takes the write lock before it reads.
            TransactionScope transaccion(QString(), mblnNuevo ? TransactionScope::WriteFromStart
                                                              : TransactionScope::OnFirstWrite);
            const vb::Variant nombre = rs.Fields(QStringLiteral("nombre")).Value();
            // Null is tested first so that CStr never receives it. A name of blanks alone trims to
            // "" and is refused as well.
            if (nombre.isNull() || vb::Trim(vb::CStr(nombre)).isEmpty())
                sinNombre();
            maintenance::RequireTypedKey(rs, kClave);
            // Limited to new rows because the query does not exclude the row being saved: an edit
            // that keeps its name would find itself and be refused.
            if (mblnNuevo && nombreRepetido(nombre))
                throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Menu Existente"),
                                    basError::Mensajes(28));
            rs.Fields(QStringLiteral("sistemaid")).setValue(vb::Variant(4));
            // The working recordset is detached, so it needs a connection before UpdateBatch can
            // send its pending changes, and this has to be the connection the transaction is open
            // on.
            rs.setActiveConnection(basConexiones::Conexion);
            // A row another console changed or marked deleted since it was read is refused.
            rs.setUpdateCriteria(ado::adCriteriaAllCols);
            rs.UpdateBatch(ado::adAffectAll);
            // An exception before this point leaves the inner block uncommitted, and the scope's
            // destructor undoes the writes before the catch below starts.
            transaccion.Commit();
        }
        rs.setActiveConnection(nullptr);
        // Cleared once the commit has succeeded. After a failed save the row is still marked new,
        // so a second try checks the name again.
        mblnNuevo = false;
        forms::SetArrowMousePointer();
        return true;
    } catch (...) {
        // Rolled back by now; what was typed stays pending in the working record.
        if (rs.State() == ado::adStateOpen)
            rs.setActiveConnection(nullptr);
        forms::SetArrowMousePointer();
        // The exception is thrown again inside its own try so that VB_RERAISE can handle it by
        // type, after the connection and the mouse pointer have been restored.
        try {
            throw;
        }
        VB_RERAISE(kGrabar)
    }
}

void ClsPlanCuentas::BORRAR(const vb::Variant&)
{
    // Acts on the working record, whatever key the caller passes, so the row to delete has to be
    // positioned first.
    maintenance::BorrarLogico(datos());
}

ado::Recordset ClsPlanCuentas::Buscar(const vb::Variant& vntcampovalor, const QString& vntCampoId)
{
    // The column is resolved before trabajarCon runs, so an unknown name raises while the working
    // record is still the earlier one.
    trabajarCon(mNavegador.rowsWhere(columna(vntCampoId), vntcampovalor));
    return mrsDatos;
}

void ClsPlanCuentas::MoveFirst(const QString& strorden)
{
    trabajarCon(mNavegador.first(columna(strorden)));
}

void ClsPlanCuentas::MoveLast(const QString& strorden)
{
    trabajarCon(mNavegador.last(columna(strorden)));
}

void ClsPlanCuentas::MoveNext(const QString& strorden)
{
    // The step is counted from the working record's current row, and the row found then replaces
    // it.
    trabajarCon(mNavegador.next(columna(strorden), datos()));
}

void ClsPlanCuentas::MovePrevious(const QString& strorden)
{
    trabajarCon(mNavegador.previous(columna(strorden), datos()));
}

void ClsPlanCuentas::Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor)
{
    // A value that is not found still lands on a row, the first in the order. A caller who needs
    // to know whether it matched has to compare the column afterwards.
    trabajarCon(mNavegador.move(columna(vb::CStr(strorden)), vntcampovalor, datos(),
                                maintenance::TableNavigator::WhenMissing::FirstRow));
}

bool ClsPlanCuentas::GetByKey(std::int32_t lngId, const QString&, const QString& strCampo)
{
    const QString c = strCampo.isEmpty() ? kClave : columna(strCampo);
    // The column name goes into the text through sqlName because an identifier cannot be a
    // parameter; the value can, and does. A miss still replaces the working record, now without a
    // row, so Campos gives Null afterwards.
    trabajarCon(basConexiones::GetRs(QStringLiteral("Select top 1 * from Menu1 p where p.") +
                                         maintenance::sqlName(c) + QStringLiteral(" = ?"),
                                     true, QString(), {vb::Variant(lngId)}));
    return !mrsDatos.EOF();
}

void ClsPlanCuentas::Find(QLineEdit* txt1, QLineEdit* txt2, const QString& strTexto)
{
    // The target boxes are set before the lookup opens, since it delivers the choice through this
    // shared object.
    basUsuarios::oAyudaObjetos = {QPointer<QWidget>(), txt1, txt2};
    basUsuarios::PG_Ayudas(kSqlAyuda, QStringLiteral("Menu"), QStringLiteral("ID#,Nombre,NombreReal,Padre"),
                           QStringLiteral("menuid,Nombre,NombreReal,Padre"), false, strTexto);
    // With no box or an empty one the working record stays as it was. A text that is not a number
    // makes CLng raise.
    if (txt1 && !txt1->text().isEmpty())
        GetByKey(vb::CLng(vb::Variant(txt1->text())));
}

QString ClsPlanCuentas::CampoNombre()
{
    // Position 1 is the second column, counting from 0, so the answer depends on Menu1's column
    // order.
    return mNavegador.columnName(1, true);
}

QString ClsPlanCuentas::campoid()
{
    return mNavegador.columnName(0, true);
}

bool ClsPlanCuentas::rsEOF()
{
    return mNavegador.isEmpty();
}

QString ClsPlanCuentas::PosicionarTxt(const QString& strTabla, const QString& strID)
{
    const vb::Variant valor = datos().Fields(strID).Value();
    // SQL's "= Null" matches no row, so a Null value is answered without a query.
    if (valor.isNull())
        return QString();
    // The column has to exist in both tables: the line above reads it from the working record, and
    // this navigator checks it against strTabla before the name enters the SQL.
    const maintenance::TableNavigator otra(strTabla, strID);
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("Select TOP 1 Nombre from ") +
                                                 maintenance::sqlName(strTabla) + QStringLiteral(" where ") +
                                                 maintenance::sqlName(otra.requireColumn(strID)) +
                                                 QStringLiteral(" = ?"),
                                             false, QString(), {valor});
    if (rs.EOF())
        return QString();
    const vb::Variant nombre = rs.Fields(0).Value();
    return nombre.isNull() ? QString() : vb::CStr(nombre);
}

void ClsPlanCuentas::Cargar_Grilla(grid::FlexGrid* fgrGrilla)
{
    basFunciones::Sn_CargarGrilla(fgrGrilla, basConexiones::GetRs(kSqlGrilla), QString(), QString(), 0, true,
                                  false);
}

void ClsPlanCuentas::GetImpresionPlanCuentas()
{
    reports::ImprimirPlanCuentas();
}

ado::Recordset ClsPlanCuentas::GetPlanCuentas()
{
    return basConexiones::GetRs(kSqlPlanCuentas);
}

QString ClsPlanCuentas::GetNombre(const QString& strCodigo)
{
    // strCodigo is compared with nombre, not with MenuId. With repeated names the lowest MenuId
    // answers.
    ado::Recordset rs = basConexiones::GetRs(kSqlNombre, false, QString(), {vb::Variant(strCodigo)});
    if (rs.EOF())
        return QString();
    const vb::Variant nombre = rs.Fields(0).Value();
    return nombre.isNull() ? QString() : vb::CStr(nombre);
}
