#include "security/ClsSistemas.h"

#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"
#include "security/MenuTree.h"

#include <QHash>

#include <vector>

namespace {

const QString kOrigenGrabar = QStringLiteral("clsSistemas | .Grabar");

// The statements are the system's texts with a "?" at each place an id goes.
const QString kSqlMenu = QStringLiteral("Select menuid,nombre,nombrereal,padre,nro,borrado as Seleccion ") +
                         QStringLiteral(" FROM  Menu Where Borrado = 0 and Sistemaid = ") +
                         QStringLiteral("?") + QStringLiteral("  and menuid not in ") +
                         QStringLiteral("(Select menuid from PerfilesMenu where SistemaId = ") +
                         QStringLiteral("?") + QStringLiteral("  and PerfilId = ") + QStringLiteral("?") +
                         QStringLiteral(")") + QStringLiteral(" UNION ") +
                         QStringLiteral(" Select menuid,nombre,nombrereal,padre,nro,-1 as  seleccion ") +
                         QStringLiteral(" FROM  Menu Where Borrado = 0 and Sistemaid = ") +
                         QStringLiteral("?") + QStringLiteral(" and menuid in ") +
                         QStringLiteral("(Select menuid from PerfilesMenu where SistemaId = ") +
                         QStringLiteral("?") + QStringLiteral("  and PerfilId = ") + QStringLiteral("?") +
                         QStringLiteral(")") + QStringLiteral(" Order by Nro");

const QString kSqlFunciones = QStringLiteral("Select * FROM   PerfilesFunciones where PerfilId = ") +
                              QStringLiteral("?") + QStringLiteral(" and sistemaid = ") + QStringLiteral("?");

const QString kSqlUsuarios = QStringLiteral("Select Usuarioid,Nombre,Borrado as  seleccion ") +
                             QStringLiteral(" FROM  Usuarios Where Borrado = 0 and UsuarioId not in ") +
                             QStringLiteral("(Select UsuarioId from PerfilesUsuarios where PerfilId = ") +
                             QStringLiteral("?") + QStringLiteral(")") + QStringLiteral(" UNION ") +
                             QStringLiteral(" Select Usuarioid,Nombre,-1 as  seleccion ") +
                             QStringLiteral(" FROM  Usuarios Where Borrado = 0 and UsuarioId in ") +
                             QStringLiteral("(Select UsuarioId from PerfilesUsuarios where PerfilId = ") +
                             QStringLiteral("?") + QStringLiteral(")") + QStringLiteral(" Order by Nombre ");

const QString kSqlPerfiles = QStringLiteral("Select PerfilId,Nombre ") +
                             QStringLiteral(" FROM  Perfiles where sistemaid = ") + QStringLiteral("?");

const QString kSqlMenuFunciones = QStringLiteral(
                                      "Select menuid,nombre,nombrereal,padre,nro,Borrado as seleccion ") +
                                  QStringLiteral(" FROM  Menu Where Borrado = 0 and Sistemaid = ") +
                                  QStringLiteral("?") + QStringLiteral(" Order by Nro");

const QString kSqlFuncionesABM =
    QStringLiteral("Select Funcionid,Nombre,MenuId,Control,Restriccion,Borrado as seleccion ") +
    QStringLiteral(" FROM  Funciones Where Borrado = 0 and Sistemaid = ") + QStringLiteral("?") +
    QStringLiteral(" Order by MenuId,FuncionId ");

vb::Variant id(std::int32_t v)
{
    return vb::Variant(static_cast<int>(v));
}

}  // namespace

ado::Recordset ClsSistemas::GetMenu(std::int32_t intPerfilId, std::int32_t intSistemaId)
{
    return basConexiones::GetRs(kSqlMenu, true, QString(),
                                {id(intSistemaId), id(intSistemaId), id(intPerfilId), id(intSistemaId),
                                 id(intSistemaId), id(intPerfilId)});
}

ado::Recordset ClsSistemas::GetFunciones(std::int32_t intPerfilId, std::int32_t intSistemaId)
{
    return basConexiones::GetRs(kSqlFunciones, false, QString(), {id(intPerfilId), id(intSistemaId)});
}

ado::Recordset ClsSistemas::GetUsuarios(std::int32_t intPerfilId, std::int32_t intSistemaId)
{
    Q_UNUSED(intSistemaId);
    return basConexiones::GetRs(kSqlUsuarios, true, QString(), {id(intPerfilId), id(intPerfilId)});
}

ado::Recordset ClsSistemas::GetPerfiles(std::int32_t intSistemaId)
{
    return basConexiones::GetRs(kSqlPerfiles, false, QString(), {id(intSistemaId)});
}

ado::Recordset ClsSistemas::GetMenuFunciones(std::int32_t intSistemaId)
{
    return basConexiones::GetRs(kSqlMenuFunciones, true, QString(), {id(intSistemaId)});
}

ado::Recordset ClsSistemas::GetFuncionesABM(std::int32_t intSistemaId)
{
    return basConexiones::GetRs(kSqlFuncionesABM, true, QString(), {id(intSistemaId)});
}

// ---- the profile save --------------------------------------------------------------------

namespace {

const QString kSqlPerfilNuevo = QStringLiteral("Select * from Perfiles where 1 = 0");
const QString kSqlMenuVacio = QStringLiteral("Select * from PerfilesMenu where 1 = 0");
const QString kSqlFuncionesVacio = QStringLiteral("Select * from PerfilesFunciones where 1 = 0");
const QString kSqlUsuariosVacio = QStringLiteral("Select * from PerfilesUsuarios where 1 = 0");
const QString kSqlMenuGuardado = QStringLiteral("Select distinct * From PerfilesMenu Where Sistemaid = ") +
                                 QStringLiteral("?") + QStringLiteral(" and PerfilId =") +
                                 QStringLiteral("?");
const QString kSqlFuncionesGuardado = QStringLiteral("Select * From PerfilesFunciones Where Sistemaid = ") +
                                      QStringLiteral("?") + QStringLiteral(" and PerfilId =") +
                                      QStringLiteral("?") + QStringLiteral(" order by FuncionId");
const QString kSqlUsuariosGuardado = QStringLiteral("Select * From PerfilesUsuarios Where Sistemaid = ") +
                                     QStringLiteral("?") + QStringLiteral(" and PerfilId =") +
                                     QStringLiteral("?") + QStringLiteral(" order by UsuarioId");

// What the console did to one selection row since it loaded it. The editor's copies are
// accepted as loaded, so a tick turned on or off shows against the row's original value; a
// row never accepted (a selection built row by row), and every row of a new profile, asks
// for what it holds.
enum class Cambio { Ninguno, Concede, Quita };

Cambio cambioDe(ado::Recordset& seleccion, const ado::Field& fSel, bool todo)
{
    const bool si = menutree::IsGranted(fSel.Value());
    if (todo || (seleccion.Status() & ado::adRecNew))
        return si ? Cambio::Concede : Cambio::Quita;
    if (!(seleccion.Status() & ado::adRecModified) || menutree::IsGranted(fSel.OriginalValue()) == si)
        return Cambio::Ninguno;
    return si ? Cambio::Concede : Cambio::Quita;
}

// What one pass does to the profile's stored link rows: only what the console changed is
// written, so a tick it did not touch stays as stored, whoever stored it. Every selection
// row is looked up, by id, among the stored rows still there and the rows the pass has
// added, as a search from the first row would find it; the map only spares a search per row.
class Pase {
public:
    // nombreGuardado: the stored column that takes the selection's name, "" for none.
    Pase(ado::Recordset& guardadas, const QString& idGuardado, const QString& nombreGuardado)
        : guardadas_(guardadas), idGuardado_(idGuardado), nombreGuardado_(nombreGuardado)
    {
        ado::Field& fId = guardadas_(idGuardado_);
        // One entry of filas_ is made per stored row, in row order; aplicar pairs them again by
        // position.
        for (guardadas_.MoveFirst(); !guardadas_.EOF(); guardadas_.MoveNext()) {
            porIdGuardada_.insert(fId.Value().toLongLong(), int(filas_.size()));
            filas_.push_back({});
        }
    }

    // todo: every row asks for what it holds (a new profile).
    void visitar(ado::Recordset& seleccion, const QString& idSel, const QString& nombreSel, bool todo)
    {
        ado::Field& fId = seleccion(idSel);
        ado::Field& fSel = seleccion(QStringLiteral("Seleccion"));
        ado::Field* fNombre = nombreSel.isEmpty() ? nullptr : &seleccion(nombreSel);
        for (seleccion.MoveFirst(); !seleccion.EOF(); seleccion.MoveNext()) {
            const vb::Variant valorId = fId.Value();
            const qint64 clave = valorId.toLongLong();
            const bool si = menutree::IsGranted(fSel.Value());
            const Cambio cambio = cambioDe(seleccion, fSel, todo);
            const vb::Variant nombre = fNombre ? fNombre->Value() : vb::Variant();
            if (auto g = porIdGuardada_.constFind(clave); g != porIdGuardada_.cend() && !filas_[*g].borrar) {
                // Stored: dropped when the console took it off; a grant it shows keeps
                // the item's current name.
                Guardada& r = filas_[*g];
                if (cambio == Cambio::Quita)
                    r.borrar = true;
                else if (si && fNombre) {
                    r.refrescar = true;
                    r.nombre = nombre;
                }
            } else if (auto n = porIdNueva_.constFind(clave); n != porIdNueva_.cend() && nuevas_[*n].viva) {
                if (cambio == Cambio::Quita)
                    nuevas_[*n].viva = false;
                else if (si)
                    nuevas_[*n].nombre = nombre;
            } else if (cambio == Cambio::Concede) {
                porIdNueva_.insert(clave, int(nuevas_.size()));
                nuevas_.push_back({valorId, nombre, true});
            }
        }
    }

    // Deletes and refreshes the stored rows, then adds the new ones; nothing is sent yet.
    void aplicar(const vb::Variant& sistemaId, const vb::Variant& perfilId)
    {
        ado::Field* fNombre = nombreGuardado_.isEmpty() ? nullptr : &guardadas_(nombreGuardado_);
        // The index moves in step with the rows the constructor saw. That needs the same rows in
        // the same order, and a deleted row that stays current until MoveNext.
        size_t i = 0;
        for (guardadas_.MoveFirst(); !guardadas_.EOF(); guardadas_.MoveNext(), ++i) {
            const Guardada& r = filas_[i];
            if (r.borrar) {
                guardadas_.Delete();
            } else if (r.refrescar && fNombre) {
                fNombre->setValue(r.nombre);
                guardadas_.Update();
            }
        }
        // Additions wait until the walk is over; a row added during it would have no entry in
        // filas_.
        for (const Nueva& n : nuevas_) {
            if (!n.viva)
                continue;
            guardadas_.AddNew();
            guardadas_(idGuardado_).setValue(n.id);
            guardadas_(QStringLiteral("sistemaid")).setValue(sistemaId);
            guardadas_(QStringLiteral("Perfilid")).setValue(perfilId);
            if (fNombre)
                fNombre->setValue(n.nombre);
            guardadas_.Update();
        }
    }

private:
    // Both flags false means the row stays as it is. In aplicar borrar wins, so a row first
    // refreshed and then not granted in the same list is deleted.
    struct Guardada {
        bool borrar = false;
        bool refrescar = false;
        vb::Variant nombre;
    };
    struct Nueva {
        vb::Variant id;
        vb::Variant nombre;
        bool viva = true;
    };
    // A reference to the caller's recordset, which has to outlive the Pase and is sent by the
    // caller with UpdateBatch.
    ado::Recordset& guardadas_;
    QString idGuardado_;
    QString nombreGuardado_;
    std::vector<Guardada> filas_;
    std::vector<Nueva> nuevas_;
    QHash<qint64, int> porIdGuardada_;
    QHash<qint64, int> porIdNueva_;
};

// Inserts the new profile's row; its id comes back from the insert itself.
vb::Variant insertarPerfil(const QString& strNombrePerfil, std::int32_t intSistemaId)
{
    ado::Recordset rs = basConexiones::GetRsT(kSqlPerfilNuevo);
    rs.AddNew();
    rs(QStringLiteral("Nombre")).setValue(vb::Variant(strNombrePerfil));
    rs(QStringLiteral("SistemaId")).setValue(id(intSistemaId));
    rs.Update();
    rs.UpdateBatch();
    const vb::Variant nuevo = rs(QStringLiteral("PerfilId")).Value();
    // Links cannot be stored without the profile's number, so the save is abandoned here, before
    // Grabar commits.
    if (nuevo.isNull())
        throw vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(),
                            QStringLiteral("No se pudo leer el número del nuevo perfil."));
    return nuevo;
}

}  // namespace

bool ClsSistemas::Grabar(ado::Recordset& rsMenu, ado::Recordset& rsFuncion, ado::Recordset& rsUsuario,
                         std::int32_t& intPerfilId, const QString& strNombrePerfil, std::int32_t intSistemaId,
                         const QString& strcat)
{
    Q_UNUSED(rsFuncion);
    try {
        // Rolled back unless committed; a transaction someone else has open stays as it is.
        TransactionScope transaccion;
        const bool nuevo = intPerfilId == 0;
        const vb::Variant sistemaId = id(intSistemaId);
        vb::Variant perfilId = id(intPerfilId);
        ado::Recordset rsUsuariosPerfil;
        if (nuevo) {
            perfilId = insertarPerfil(strNombrePerfil, intSistemaId);
            rsMenu_ = basConexiones::GetRsT(kSqlMenuVacio);
            rsFunciones_ = basConexiones::GetRsT(kSqlFuncionesVacio);
            rsUsuariosPerfil = basConexiones::GetRsT(kSqlUsuariosVacio);
        } else {
            rsMenu_ = basConexiones::GetRsT(kSqlMenuGuardado, {sistemaId, perfilId});
            rsFunciones_ = basConexiones::GetRsT(kSqlFuncionesGuardado, {sistemaId, perfilId});
            rsUsuariosPerfil = basConexiones::GetRsT(kSqlUsuariosGuardado, {sistemaId, perfilId});
        }

        // Menus: the grants the console changed; a kept grant takes the current name.
        {
            Pase pase(rsMenu_, QStringLiteral("MenuId"), QStringLiteral("NombreMenu"));
            pase.visitar(rsMenu, QStringLiteral("menuid"), QStringLiteral("nombre"), nuevo);
            pase.aplicar(sistemaId, perfilId);
            rsMenu_.UpdateBatch();
        }

        // Functions: only a non-empty list is stored, on the profile's first row.
        if (!strcat.isEmpty()) {
            if (rsFunciones_.BOF() && rsFunciones_.EOF()) {
                rsFunciones_.AddNew();
                rsFunciones_(QStringLiteral("sistemaid")).setValue(sistemaId);
                rsFunciones_(QStringLiteral("Perfilid")).setValue(perfilId);
            } else {
                rsFunciones_.MoveFirst();
            }
            rsFunciones_(QStringLiteral("categorias")).setValue(vb::Variant(strcat));
            rsFunciones_.Update();
            rsFunciones_.UpdateBatch();
        }

        // Users: the memberships the console changed, skipped on an empty selection; a kept
        // member is left untouched.
        if (rsUsuario.RecordCount() > 0) {
            Pase pase(rsUsuariosPerfil, QStringLiteral("UsuarioId"), QString());
            pase.visitar(rsUsuario, QStringLiteral("UsuarioId"), QString(), nuevo);
            pase.aplicar(sistemaId, perfilId);
            rsUsuariosPerfil.UpdateBatch();
        }

        transaccion.Commit();
        rsMenu_.reset();
        rsFunciones_.reset();
        if (nuevo)
            intPerfilId = perfilId.toLong();
        return true;
    } catch (...) {
        rsMenu_.reset();
        rsFunciones_.reset();
        try {
            throw;
        }
        VB_RERAISE(kOrigenGrabar)
    }
}
