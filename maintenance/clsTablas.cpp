/*
 * Reads, edits, saves and looks up rows of whichever table and key column Parametro was last
 * given. Navigation, key searches and AGREGAR each replace one shared working recordset, mrsDatos;
 * Campos and setCampos act on it and Grabar writes it back inside a transaction. Parametro has to
 * run first, because the SQL and the navigator are built from the names it stores. The lookups
 * fill text boxes through a receiver list shared with basUsuarios, then move the working record to
 * the key found in one of the boxes.
 */
#include "maintenance/clsTablas.h"

#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "maintenance/basFunciones.h"
#include "maintenance/basUsuarios.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QLineEdit>

#include <utility>

namespace {

// Tables of other programs of the suite whose keys this object numbers itself.
bool numeraSuClave(const QString& strTabla)
{
    // The match is case-sensitive, unlike the table test in Find, so the name must reach Parametro
    // in exactly this spelling to get a numbered key.
    return strTabla == QLatin1String("AccionesFarmacologicas") ||
           strTabla == QLatin1String("ComprobantesTipos");
}

}  // namespace

clsTablas::clsTablas(QString strOrigenGrabar, const maintenance::FieldRules& reglas)
    : mstrOrigenGrabar(std::move(strOrigenGrabar)), mReglas(reglas)
{
}

ado::Recordset& clsTablas::datos()
{
    if (mrsDatos.isNothing())
        mrsDatos = ado::Recordset::New();
    // This is a reference to the member itself, so a caller that keeps it sees the new recordset
    // after the next move or AGREGAR.
    return mrsDatos;
}

void clsTablas::Parametro(const QString& strNombreTabla, const QString& strNombreId, const vb::Variant&)
{
    mstrTabla = strNombreTabla;
    mstrId = strNombreId;
    // The navigator is rebuilt from the new names, but mrsDatos is not touched: a record of the
    // earlier table stays current until a move, a search or AGREGAR replaces it.
    mNavegador = maintenance::TableNavigator(mstrTabla, mstrId);
}

vb::Variant clsTablas::Campos(const QString& strCampoNombre)
{
    return maintenance::readField(datos(), strCampoNombre, mReglas);
}

void clsTablas::setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor)
{
    maintenance::writeField(datos(), strCampoNombre, vntcampovalor, mReglas);
}

ado::Recordset clsTablas::AGREGAR()
{
    const QString tabla = maintenance::sqlName(mstrTabla);
    ado::Recordset rs;
    if (numeraSuClave(mstrTabla)) {
        // Sorting by the first column downwards brings the row with the highest key, so 41 gives
        // 42 and an empty table keeps the initial 1. Nothing reserves the number until the row is
        // saved.
        rs = basConexiones::GetRs(QStringLiteral("SELECT TOP 1 * FROM ") + tabla +
                                      QStringLiteral(" ORDER BY 1 DESC"),
                                  true);
        // The next key as a 16-bit integer: past 32767 the overflow reaches the caller.
        std::int16_t intNuevo = 1;
        // The sum is made in 64 bits, so 32767 + 1 is a correct 32768 when toInteger tests it
        // against the narrower range.
        if (!rs.EOF())
            intNuevo = vb::Variant(rs.Fields(0).Value().toLongLong() + 1).toInteger();
        // Once AddNew has run, Fields(0) belongs to the new row; the highest key must therefore be
        // read before it.
        rs.AddNew();
        rs.Fields(0).setValue(vb::Variant(intNuevo));
    } else {
        // The condition matches no row but still brings the columns, so AddNew has its fields
        // without reading the table.
        rs = basConexiones::GetRs(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"),
                                  true);
        rs.AddNew();
    }
    // Assigned last: if the query fails or the key overflows, the previous working record stays in
    // place.
    mrsDatos = rs;
    return mrsDatos;
}

bool clsTablas::Grabar()
{
    ado::Recordset& rs = datos();
    // The transaction object lives inside the try block, so unwinding ends it before the handler
    // runs. The result is true or an exception; false is not returned.
    try {
        // A name check must still hold at the commit: on SQLite the transaction then takes
        // the write lock before it reads.
        TransactionScope transaccion(QString(), mblnNombreUnico ? TransactionScope::WriteFromStart
                                                                : TransactionScope::OnFirstWrite);
        // A name of Null, empty or only spaces is refused before anything is sent.
        const vb::Variant nombre = rs.Fields(QStringLiteral("nombre")).Value();
        if (nombre.isNull() || vb::Trim(vb::CStr(nombre)).isEmpty())
            throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Nombre"),
                                basError::Mensajes(7) + QStringLiteral(" Nombre"));
        maintenance::RequireTypedKey(rs, mstrId);
        if (mblnNombreUnico && nombreRepetido(rs, nombre))
            throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Nombre"),
                                basError::Mensajes(12) + QLatin1Char(' ') + vb::CStr(nombre));
        // The working recordset is connected just for the save and detached again on both the
        // normal and the error path.
        rs.setActiveConnection(basConexiones::Conexion);
        // A row another console changed or marked deleted since it was read is refused.
        rs.setUpdateCriteria(ado::adCriteriaAllCols);
        rs.UpdateBatch(ado::adAffectAll);
        transaccion.Commit();
        rs.setActiveConnection(nullptr);
        return true;
    } catch (const vb::ErrObject& e) {
        // A refused save leaves its changes pending in the working record; the scope rolled
        // back only a transaction this save began.
        if (rs.State() == ado::adStateOpen)
            rs.setActiveConnection(nullptr);
        throw e.withOrigin(mstrOrigenGrabar);
    }
}

bool clsTablas::nombreRepetido(ado::Recordset& rs, const vb::Variant& nombre) const
{
    // Null and Empty are ruled out before toBool, so a row whose mark was never filled in counts
    // as live.
    const auto marcado = [](const vb::Variant& v) { return !v.isNull() && !v.isEmpty() && v.toBool(); };
    // A deleted row names nobody at sign-in.
    if (marcado(rs.Fields(QStringLiteral("borrado")).Value()))
        return false;
    const QString clave = maintenance::sqlName(mstrId);
    // A typed " ana " is searched for as "ANA", the same form the query gives the stored names.
    const QString buscado = vb::UCase(vb::Trim(vb::CStr(nombre)));
    // On SQL Server these hints keep the range read locked until the transaction ends, so no other
    // session can insert the name between this check and the commit. That holds only inside the
    // transaction Grabar opened.
    QString sql = QStringLiteral("SELECT ") + clave + QStringLiteral(" FROM ") +
                  maintenance::sqlName(mstrTabla) +
                  QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE UPPER(Nombre) = ?"
                                 " AND (Borrado IS NULL OR Borrado = 0)");
    QList<vb::Variant> valores{vb::Variant(buscado)};
    // A new row has no stored name to compare and no stored key to exclude, so it is checked
    // against every live row.
    if (!(rs.Status() & ado::adRecNew)) {
        ado::Field& f = rs.Fields(QStringLiteral("nombre"));
        const vb::Variant antes = f.OriginalValue();
        // The early exit needs the row to have been live already: bringing back a deleted "ANA"
        // adds a live name and goes on to the query.
        if (!antes.isNull() && vb::UCase(vb::Trim(vb::CStr(antes))) == buscado &&
            !marcado(rs.Fields(QStringLiteral("borrado")).OriginalValue()))
            return false;
        sql += QStringLiteral(" AND ") + clave + QStringLiteral(" <> ?");
        // The original key identifies the row as stored even if the key field was edited. It is
        // appended second, matching the order of the question marks.
        valores << rs.Fields(mstrId).OriginalValue();
    }
    return !basConexiones::GetRsT(sql, valores).EOF();
}

void clsTablas::BORRAR(const vb::Variant&)
{
    // The argument is ignored: the row acted on is the current one of the working recordset, so
    // the caller must have moved there first.
    maintenance::BorrarLogico(datos());
}

ado::Recordset clsTablas::Buscar(const vb::Variant& vntcampovalor, const QString& vntCampoId)
{
    mrsDatos = mNavegador.rowsWhere(vntCampoId, vntcampovalor);
    return mrsDatos;
}

void clsTablas::MoveFirst(const QString& strorden)
{
    mrsDatos = mNavegador.first(strorden);
}

void clsTablas::MoveLast(const QString& strorden)
{
    mrsDatos = mNavegador.last(strorden);
}

void clsTablas::MoveNext(const QString& strorden)
{
    // The current recordset goes along so the navigator can tell where to step from; the result
    // then replaces it.
    mrsDatos = mNavegador.next(strorden, datos());
}

void clsTablas::MovePrevious(const QString& strorden)
{
    mrsDatos = mNavegador.previous(strorden, datos());
}

void clsTablas::Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor)
{
    mrsDatos = mNavegador.move(vb::CStr(strorden), vntcampovalor, datos(),
                               maintenance::TableNavigator::WhenMissing::Empty);
}

bool clsTablas::GetByKey(std::int32_t lngId, const QString& strIdString, const QString& strCampo)
{
    // A named column wins over the key. (7, "", "Codigo") searches Codigo for the text "7", (7,
    // "A1") searches the key for "A1", and (7) searches the key for the number 7.
    ado::Recordset rs;
    if (!strCampo.isEmpty())
        rs = mNavegador.rowsWhere(strCampo,
                                  vb::Variant(strIdString.isEmpty() ? QString::number(lngId) : strIdString));
    else if (!strIdString.isEmpty())
        rs = mNavegador.rowsWhere(mstrId, vb::Variant(strIdString));
    else
        rs = mNavegador.rowsWhere(mstrId, vb::Variant(lngId));
    // Replaced even when nothing matched, so after false the working recordset is at its end.
    mrsDatos = rs;
    return !mrsDatos.EOF();
}

ado::Recordset clsTablas::GetAllDatos()
{
    // The list is returned without going through mrsDatos, so the working record keeps its place
    // and its pending changes.
    return basConexiones::GetRs(QStringLiteral("SELECT * FROM ") + maintenance::sqlName(mstrTabla) +
                                    QStringLiteral(" ORDER BY ") + maintenance::sqlName(mstrId),
                                true);
}

QString clsTablas::CampoNombre()
{
    return mNavegador.columnName(1, true);
}

QString clsTablas::campoid()
{
    return mNavegador.columnName(0, false);
}

bool clsTablas::rsEOF()
{
    return mNavegador.isEmpty();
}

QString clsTablas::PosicionarTxt(const QString& strTabla, const QString& strID)
{
    // One name serves both tables: strID is read from the working record and is also the column
    // searched in strTabla. A missing row and a Null name both give a null string.
    const vb::Variant valor = datos().Fields(strID).Value();
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT Nombre FROM ") +
                                                 maintenance::sqlName(strTabla) + QStringLiteral(" WHERE ") +
                                                 maintenance::sqlName(strID) + QStringLiteral(" = ?"),
                                             false, QString(), {valor});
    if (rs.EOF())
        return QString();
    const vb::Variant nombre = rs.Fields(0).Value();
    return nombre.isNull() ? QString() : vb::CStr(nombre);
}

void clsTablas::recibir(std::initializer_list<QLineEdit*> cajas)
{
    // The empty entry at position 0 puts two boxes at 1 and 2. A null box still takes its place,
    // so those after it do not shift, and QPointer turns null if a box is destroyed meanwhile.
    basUsuarios::oAyudaObjetos = {QPointer<QWidget>()};
    for (QLineEdit* c : cajas)
        basUsuarios::oAyudaObjetos.append(QPointer<QWidget>(c));
}

bool clsTablas::abierto()
{
    ado::Recordset& rs = datos();
    return rs.State() == ado::adStateOpen && rs.Fields().Count() > 0;
}

void clsTablas::Find(QLineEdit* txt1, QLineEdit* txt2, const QString& strBuscar)
{
    recibir({txt1, txt2});
    const QString tabla = maintenance::sqlName(mstrTabla);
    const QString clave = maintenance::sqlName(mstrId);
    QString sql, titulos, campos;
    // Headings and field names must follow the order of the selected columns, so each branch sets
    // all three strings together.
    if (vb::UCase(mstrTabla) == QLatin1String("CONCEPTOSLIQUIDACION")) {
        sql = QStringLiteral("SELECT ") + clave + QStringLiteral(", Nombre, CodConcepto FROM ") + tabla +
              QStringLiteral(" ORDER BY 2");
        titulos = QStringLiteral("Id#,Nombre,Codigo");
        campos = mstrId + QStringLiteral(",Nombre,CodConcepto");
    } else {
        sql = QStringLiteral("SELECT ") + clave + QStringLiteral(", Nombre FROM ") + tabla +
              QStringLiteral(" ORDER BY Nombre");
        titulos = QStringLiteral("Código,Nombre");
        campos = mstrId + QStringLiteral(",Nombre");
    }
    basUsuarios::PG_Ayudas(sql, mstrTabla, titulos, campos, false, strBuscar);
    // Val gives 0 for an empty or non-numeric text, so "12" moves the record while "" or "0"
    // leaves it where it was.
    if (txt1 && abierto() && vb::Val(txt1->text()) != 0)
        Move(vb::Variant(mstrId), vb::Variant(txt1->text()));
}

void clsTablas::buscarTres(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto,
                           const QString& strCampo, bool blnPorCodigo)
{
    recibir({txt1, txt2, txt3});
    const QString clave = maintenance::sqlName(mstrId);
    const QString campo = maintenance::sqlName(strCampo);
    // By key: the key, the code and the name. By code: the code, the name and the key.
    const QString columnas = blnPorCodigo ? campo + QStringLiteral(", Nombre, ") + clave
                                          : clave + QStringLiteral(", ") + campo + QStringLiteral(", Nombre");
    basUsuarios::PG_Ayudas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") +
                               maintenance::sqlName(mstrTabla) + QStringLiteral(" ORDER BY ") +
                               (blnPorCodigo ? campo : clave),
                           mstrTabla, QStringLiteral("ID#,") + strCampo + QStringLiteral(",Nombre"),
                           mstrId + QLatin1Char(',') + strCampo + QStringLiteral(",Nombre"), false, strTexto);
    // By code, the selected row ends with the key, so it lands in the third box instead of the
    // first. Unlike Find, the test below is for empty text, so a key such as "A1" also moves the
    // record.
    QLineEdit* conClave = blnPorCodigo ? txt3 : txt1;
    if (conClave && abierto() && !conClave->text().isEmpty())
        Move(vb::Variant(mstrId), vb::Variant(conClave->text()));
}

void clsTablas::FindCod(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto,
                        const QString& strCampo)
{
    buscarTres(txt1, txt2, txt3, strTexto, strCampo, false);
}

void clsTablas::FindNom(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto,
                        const QString& strCampo)
{
    buscarTres(txt1, txt2, txt3, strTexto, strCampo, true);
}

void clsTablas::Cargar_Grilla(grid::FlexGrid* fgrGrilla)
{
    // A separate recordset feeds the grid, so filling it does not disturb the record being edited.
    ado::Recordset rs =
        basConexiones::GetRs(QStringLiteral("SELECT * FROM ") + maintenance::sqlName(mstrTabla), false);
    basFunciones::Sn_CargarGrilla(fgrGrilla, rs, QString(), leftOut_, 0, true, false);
}
