/*
 * Records the computer's name for the run and reads from the database whether a user may use an
 * access and which help-menu rows a window has. Initialize has to run before TieneAcceso, which
 * looks for the stored Terminal among the terminals assigned to the access.
 */
#include "foundation/clsSistema.h"

#include "foundation/basConexiones.h"
#include "platform/os/Machine.h"
#include "platform/vb/ErrObject.h"


clsSistema* objSistema = nullptr;

void clsSistema::Initialize()
{
    try {
        const QString name = os::ComputerName();
        if (!name.isEmpty())
            Terminal = name;
    }
    VB_RERAISE(QStringLiteral("clsSistema.Initialize"))
}

std::int16_t clsSistema::TieneAcceso(const QString& strAcceso, std::int32_t intUsuarioId)
{
    try {
        ado::Recordset rs = basConexiones::GetRs(
            QStringLiteral("Select a.AccesoId from Accesos a inner join AccesosTerminales t "
                           "on a.AccesoId = t.AccesoId where a.nombre = ? and t.terminalid = ?"),
            false, QString(), {vb::Variant(strAcceso), vb::Variant(Terminal)});
        // Tested before the user, so 3 wins even for an assigned user; an unknown access name also
        // ends here.
        if (rs.RecordCount() == 0)
            return 3;
        const std::int32_t usuario = intUsuarioId == 0 ? UsuarioId : intUsuarioId;
        // The user condition sits in the join, not in the where, so an unassigned user still gets
        // the access row, with a null UsuarioId. A row (1, null) gives 4, and (0, null) or (null,
        // null) gives 2.
        rs = basConexiones::GetRs(QStringLiteral(
                                      "Select a.Interactivo, u.UsuarioId from Accesos a left join "
                                      "AccesosUsuarios u on a.AccesoId = u.AccesoId and u.UsuarioId = ? "
                                      "where a.nombre = ?"),
                                  false, QString(), {vb::Variant(usuario), vb::Variant(strAcceso)});
        bool interactivo = false;
        bool first = true;
        while (!rs.EOF()) {
            if (!rs(1).Value().isNull())
                return 1;
            if (first) {
                const vb::Variant v = rs(0).Value();
                interactivo = !v.isNull() && v.toBool();
                first = false;
            }
            rs.MoveNext();
        }
        return interactivo ? 4 : 2;
    }
    VB_RERAISE(QStringLiteral("clsSistema.TieneAcceso"))
}

ado::Recordset clsSistema::GetMenuAyuda(const QString& strFormulario)
{
    try {
        rs_ = basConexiones::GetRs(QStringLiteral(
                                       "Select * from menuayuda where formulario = ? order by orden"),
                                   true, QString(), {vb::Variant(strFormulario)});
        // Taken before the reset, so the caller gets the rows and the member keeps none.
        ado::Recordset result = rs_;
        rs_.reset();
        return result;
    }
    VB_RERAISE(QStringLiteral("clsSistema | GetMenuAyuda"))
}

vb::Variant clsSistema::GetCajaId()
{
    try {
        return vb::Variant();
    }
    VB_RERAISE(QStringLiteral("clsSistema | GetCajaId"))
}
