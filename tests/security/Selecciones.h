#pragma once

// The editor's in-memory copies of the query results, built the way the editor builds them:
// appended fields, one row per source row in the source's order.

#include "platform/ado/Recordset.h"

#include <QString>

namespace testsecurity {

// The editor's copy of GetMenu: appended fields, one row per source row in its order.
inline ado::Recordset CopiaMenu(ado::Recordset& src)
{
    ado::Recordset rs = ado::Recordset::New();
    rs.Fields().Append(QStringLiteral("menuid"), ado::adCurrency);
    rs.Fields().Append(QStringLiteral("nombre"), ado::adVarChar, 100);
    rs.Fields().Append(QStringLiteral("nombrereal"), ado::adVarChar, 100);
    rs.Fields().Append(QStringLiteral("padre"), ado::adVarChar, 100);
    rs.Fields().Append(QStringLiteral("nro"), ado::adCurrency);
    rs.Fields().Append(QStringLiteral("Seleccion"), ado::adBoolean);
    rs.Open();
    for (src.MoveFirst(); !src.EOF(); src.MoveNext()) {
        rs.AddNew();
        for (const char* f : {"menuid", "nombre", "nombrereal", "padre", "nro", "Seleccion"})
            rs(f).setValue(src(f).Value());
        rs.Update();
    }
    return rs;
}

// The editor's copy of GetUsuarios.
inline ado::Recordset CopiaUsuarios(ado::Recordset& src)
{
    ado::Recordset rs = ado::Recordset::New();
    rs.Fields().Append(QStringLiteral("Usuarioid"), ado::adCurrency);
    rs.Fields().Append(QStringLiteral("nombre"), ado::adVarChar, 100);
    rs.Fields().Append(QStringLiteral("Seleccion"), ado::adBoolean);
    rs.Open();
    for (src.MoveFirst(); !src.EOF(); src.MoveNext()) {
        rs.AddNew();
        rs("Usuarioid").setValue(src("UsuarioId").Value());
        rs("nombre").setValue(src("nombre").Value());
        rs("Seleccion").setValue(src("Seleccion").Value());
        rs.Update();
    }
    return rs;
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
