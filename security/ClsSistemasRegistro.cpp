// ClsSistemas' record members on table Sistemas: field access on the working record and on
// the two recordsets of the profile save, the logical delete, the finders and the steps.

#include "security/ClsSistemas.h"

#include "foundation/basConexiones.h"
#include "maintenance/TableRecord.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

namespace {

const QString kTabla = QStringLiteral("Sistemas");
const QString kClave = QStringLiteral("SistemaId");

// Every value is written as the column takes it, an empty text too; there is no row to
// write without a current one; a Null is no number.
constexpr maintenance::FieldRules kReglas{.emptyKeepsValue = false,
                                          .quietWithoutRow = true,
                                          .skipServerAssigned = false,
                                          .nullNumberFails = true,
                                          .trimText = false};
// The menu and function rows leave the numbers the server assigns alone.
constexpr maintenance::FieldRules kReglasVinculos{.emptyKeepsValue = false,
                                                  .quietWithoutRow = true,
                                                  .skipServerAssigned = true,
                                                  .nullNumberFails = true,
                                                  .trimText = false};

maintenance::TableNavigator navegador()
{
    // A new navigator is built on each call and holds no place in the table, so the steps that
    // depend on a position must be handed the working recordset.
    return maintenance::TableNavigator(kTabla, kClave);
}

// The row of a menu or function recordset whose Nro is the id.
bool buscarNro(ado::Recordset& rs, std::int32_t lngId)
{
    // The state is tested first because a closed recordset can't be asked for its row count.
    if (rs.State() != ado::adStateOpen || rs.RecordCount() <= 0)
        return false;
    // Find searches forward from the current row, so without this step a row above the current one
    // would be missed.
    rs.MoveFirst();
    // For lngId 12 the criterion reads "Nro=12".
    rs.Find(QStringLiteral("Nro=") + QString::number(lngId));
    if (rs.EOF())
        return false;
    // The value found is checked once more, and a Null or empty Nro is turned away before the
    // conversion so that it can't pass for the number 0.
    const vb::Variant nro = rs.Fields(QStringLiteral("nro")).Value();
    return !nro.isNull() && !nro.isEmpty() && nro.toLongLong() == lngId;
}

}  // namespace

ado::Recordset& ClsSistemas::datos()
{
    // Callers get a reference to the member itself, so what they change through it is the working
    // record.
    if (mrsDatos.isNothing())
        mrsDatos = ado::Recordset::New();
    return mrsDatos;
}

void ClsSistemas::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                            const vb::Variant& vntPosicion)
{
    mstrTabla = strNombreTabla;
    mstrId = strNombreId;
    // CStr can't turn a Null into text, so a Null position is stored as an empty string.
    mstrPosicion = vntPosicion.isNull() ? QString() : vb::CStr(vntPosicion);
}

vb::Variant ClsSistemas::Campos(const QString& strCampoNombre)
{
    // Going through datos() means that a read before any positioning call meets a closed recordset
    // rather than none at all.
    return maintenance::readField(datos(), strCampoNombre, kReglas);
}

void ClsSistemas::setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor)
{
    maintenance::writeField(datos(), strCampoNombre, vntcampovalor, kReglas);
}

vb::Variant ClsSistemas::CamposM(const QString& strCampoNombre)
{
    // The member is passed as it stands, without being created on demand as the working recordset
    // is.
    return maintenance::readField(rsMenu_, strCampoNombre, kReglasVinculos);
}

void ClsSistemas::setCamposM(const QString& strCampoNombre, vb::Variant vntcampovalor)
{
    maintenance::writeField(rsMenu_, strCampoNombre, vntcampovalor, kReglasVinculos);
}

vb::Variant ClsSistemas::CamposF(const QString& strCampoNombre)
{
    return maintenance::readField(rsFunciones_, strCampoNombre, kReglasVinculos);
}

void ClsSistemas::setCamposF(const QString& strCampoNombre, vb::Variant vntcampovalor)
{
    maintenance::writeField(rsFunciones_, strCampoNombre, vntcampovalor, kReglasVinculos);
}

ado::Recordset ClsSistemas::AGREGAR()
{
    // The condition 1 = 0 brings back the columns and no rows, which is all that AddNew needs.
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("Select * from ") + kTabla +
                                                 QStringLiteral(" where 1 = 0"),
                                             true);
    rs.AddNew();
    // The working record is replaced only after the query and AddNew have succeeded, so an error
    // in either leaves the earlier one in place. An error in the Menu query below comes after the
    // replacement.
    mrsDatos = rs;
    rsMenu_ = basConexiones::GetRs(QStringLiteral("Select * from Menu where 1 =0"), true);
    return mrsDatos;
}

void ClsSistemas::BORRAR(const vb::Variant&)
{
    maintenance::BorrarLogico(datos());
}

ado::Recordset ClsSistemas::Buscar(const vb::Variant& vntcampovalor, const QString& vntCampoId)
{
    const maintenance::TableNavigator nav = navegador();
    // An unknown column raises its error here, before the assignment, so the working record
    // survives a refused search.
    const QString columna = nav.requireColumn(vntCampoId);
    mrsDatos = nav.rowsWhere(columna, vntcampovalor);
    return mrsDatos;
}

void ClsSistemas::MoveFirst(const QString& strorden)
{
    mrsDatos = navegador().first(strorden);
}

void ClsSistemas::MoveLast(const QString& strorden)
{
    mrsDatos = navegador().last(strorden);
}

void ClsSistemas::MoveNext(const QString& strorden)
{
    // The working recordset goes in as the starting point of the step, and the result then takes
    // its place.
    mrsDatos = navegador().next(strorden, datos());
}

void ClsSistemas::MovePrevious(const QString& strorden)
{
    mrsDatos = navegador().previous(strorden, datos());
}

void ClsSistemas::Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor)
{
    mrsDatos = navegador().move(vb::CStr(strorden), vntcampovalor, datos(),
                                maintenance::TableNavigator::WhenMissing::FirstRow);
}

bool ClsSistemas::GetByKey(std::int32_t lngId, const QString&, const QString&)
{
    // The working record is replaced even when no row has that id; the method then returns false.
    mrsDatos = navegador().rowsWhere(kClave, vb::Variant(static_cast<int>(lngId)));
    return !mrsDatos.EOF();
}

bool ClsSistemas::GetByKeyM(std::int32_t lngId)
{
    // A successful search leaves the recordset on the row found, so CamposM and setCamposM then
    // act on that row. A failed search through open rows also moves the position.
    return buscarNro(rsMenu_, lngId);
}

bool ClsSistemas::GetByKeyF(std::int32_t lngId)
{
    return buscarNro(rsFunciones_, lngId);
}

QString ClsSistemas::CampoNombre()
{
    return navegador().columnName(1, true);
}

QString ClsSistemas::campoid()
{
    return navegador().columnName(0, false);
}

bool ClsSistemas::rsEOF()
{
    // The question goes to the table, not to the working recordset, whose position plays no part.
    return navegador().isEmpty();
}
