#pragma once

// The data object of the security tables: the queries that the profile editor and the menu
// and function browser read through, and the save of a permission profile.
//
// Ids travel as 32-bit integers, as clsSistema carries intSistemaId, so an id above 32767
// is carried whole instead of overflowing.

#include "platform/ado/Recordset.h"

#include <QString>

#include <cstdint>

class ClsSistemas {
public:
    ClsSistemas() = default;

    // ---- queries: each a new disconnected recordset of GetRs on the main database ----
    // Errors pass unchanged; the object keeps nothing of a result.

    // Every live menu item of the system once, in Nro order: menuid, nombre, nombrereal,
    // padre, nro, Seleccion (-1 granted by the profile, else 0). Editable.
    ado::Recordset GetMenu(std::int32_t intPerfilId, std::int32_t intSistemaId);
    // The profile's rows of PerfilesFunciones, every column. Read-only.
    ado::Recordset GetFunciones(std::int32_t intPerfilId, std::int32_t intSistemaId);
    // Every live user once, by Nombre: Usuarioid, Nombre, seleccion (-1 member, else 0).
    // Membership goes by the profile alone; the system id is not used. Editable.
    ado::Recordset GetUsuarios(std::int32_t intPerfilId, std::int32_t intSistemaId);
    // PerfilId, Nombre of the system's profiles, as the server returns them. Read-only.
    ado::Recordset GetPerfiles(std::int32_t intSistemaId);
    // Every live menu item of the system, in Nro order, seleccion 0. Editable.
    ado::Recordset GetMenuFunciones(std::int32_t intSistemaId);
    // Every live function of the system by MenuId, FuncionId: Funcionid, Nombre, MenuId,
    // Control, Restriccion, seleccion 0. Editable.
    ado::Recordset GetFuncionesABM(std::int32_t intSistemaId);

    // ---- the profile save ----
    // Brings one profile in line with the editor's selections, in one transaction on the
    // main database. rsMenu: rows with menuid, nombre, Seleccion; rsUsuario: rows with
    // UsuarioId, Seleccion (non-zero = granted / member); both open, read from their first
    // row to their end and otherwise untouched; rsFuncion is not read. A profile id
    // of 0 creates the profile named strNombrePerfil (as typed) and, once committed, hands
    // its new id back in intPerfilId. strcat, when not empty, is stored as the profile's
    // function ids. Rows the selections do not list are left alone.
    // Returns true when committed; on any failure the transaction is rolled back,
    // intPerfilId keeps its value and the error is raised again with
    // " | clsSistemas | .Grabar" added to its source (number 1 keeps its source).
    bool Grabar(ado::Recordset& rsMenu, ado::Recordset& rsFuncion, ado::Recordset& rsUsuario,
                std::int32_t& intPerfilId, const QString& strNombrePerfil,
                std::int32_t intSistemaId, const QString& strcat);

private:
    // The save's working recordsets: the profile's grants and its function rows. They live
    // only while a save runs.
    ado::Recordset rsMenu_;
    ado::Recordset rsFunciones_;
};
