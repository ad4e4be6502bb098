#pragma once

// The editor's in-memory copies of the query results, as the editor builds them, and the
// flag a double-click sets.

#include "platform/ado/Recordset.h"
#include "security/FrmPermisos.h"

#include <QString>

namespace testsecurity {

// The editor's own copies of GetMenu and GetUsuarios.
inline ado::Recordset CopiaMenu(ado::Recordset& src)
{
    return FrmPermisos::CopiaMenu(src);
}
inline ado::Recordset CopiaUsuarios(ado::Recordset& src)
{
    return FrmPermisos::CopiaUsuarios(src);
}

// Sets the flag of the row whose id column holds id, as a double-click in the editor does;
// false when no row has it.
inline bool Marcar(ado::Recordset& rs, const char* idField, int id, bool on)
{
    rs.MoveFirst();
    rs.Find(QString::fromUtf8(idField) + QStringLiteral("=") + QString::number(id));
    if (rs.EOF())
        return false;
    rs("Seleccion").setValue(on ? 1 : 0);
    rs.Update();
    return true;
}

}  // namespace testsecurity
