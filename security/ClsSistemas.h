#pragma once

// The data object of the security tables: the queries that the profile editor and the menu
// and function browser read through, the save of a permission profile, and record members
// on table Sistemas in the shape of the data-class protocol.
//
// Ids travel as 32-bit integers, as clsSistema carries intSistemaId, so an id above 32767
// is carried whole instead of overflowing.

#include "foundation/DataClass.h"
#include "platform/ado/Recordset.h"

#include <QString>

#include <cstdint>

class ClsSistemas : public DataClass {
public:
    ClsSistemas() = default;

    // ---- record members on Sistemas (key SistemaId) ----
    // The working recordset holds the working record; each positioning member replaces it
    // with an editable recordset detached from its connection. Errors pass unchanged.
    // Members of the protocol not offered here (Find, Cargar_Grilla, the argument-less
    // Grabar ...) raise 438 naming "clsSistemas".

    // "clsSistemas", so a maintenance controller keeps its order combo.
    QString ModuloName() const override { return QStringLiteral("clsSistemas"); }
    QString TablaName() const override { return QStringLiteral("Sistemas"); }
    // Stores the three texts; nothing reads them, every statement names Sistemas itself.
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const vb::Variant& vntPosicion = vb::Variant()) override;

    // The named column of the working record, "NOMBRE" upper-cased; Null without a current
    // row. A write without a current row does nothing; Nombre is written trimmed and
    // upper-cased, a number as the leading number of the text ("" as 0, Null raises 94),
    // text as text (Null as ""), an over-long varchar cut to its size.
    vb::Variant Campos(const QString& strCampoNombre) override;
    void setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor) override;
    // The same on the second recordset (menu items) and the third (functions); numbers the
    // server assigns are not written there. A recordset not open reads Null and takes
    // nothing.
    vb::Variant CamposM(const QString& strCampoNombre);
    void setCamposM(const QString& strCampoNombre, vb::Variant vntcampovalor);
    vb::Variant CamposF(const QString& strCampoNombre);
    void setCamposF(const QString& strCampoNombre, vb::Variant vntcampovalor);

    // An empty Sistemas row as the working record, and the second recordset opened empty on
    // Menu; returns the working recordset.
    ado::Recordset AGREGAR() override;
    using DataClass::Grabar;
    // Sets Borrado = 1 on the working record and sends its pending changes in a transaction
    // of its own; on any failure it is rolled back, the mark is taken off again (the typed
    // values stay pending) and the error travels on. A row another console changed or
    // removed since it was read is refused with the data layer's conflict error. The
    // argument is not read.
    void BORRAR(const vb::Variant& Id = vb::Variant()) override;
    // The rows whose column vntCampoId equals the value, as the working recordset. The
    // column must be one of Sistemas' (else error 5, before any statement).
    ado::Recordset Buscar(const vb::Variant& vntcampovalor,
                          const QString& vntCampoId = QStringLiteral("Cod_Client")) override;

    // Steps in the order of a column and then the key, so each row is reached once; the
    // ends stay put. Move takes the first row whose column equals the value, or else the
    // first row in that order.
    void MoveFirst(const QString& strorden) override;
    void MoveLast(const QString& strorden) override;
    void MoveNext(const QString& strorden) override;
    void MovePrevious(const QString& strorden) override;
    void Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor) override;
    // The row of that SistemaId as the working record (empty when there is none); the text
    // key and the column of the protocol are not read.
    bool GetByKey(std::int32_t lngId, const QString& strIdString = QString(),
                  const QString& strCampo = QString()) override;
    // The second / third recordset at its row whose Nro is lngId; false when it is not open,
    // has no rows or no such row.
    bool GetByKeyM(std::int32_t lngId);
    bool GetByKeyF(std::int32_t lngId);

    ado::Recordset GetStructure() override { return datos(); }
    // Names of Sistemas' second and first columns; true when the table has no rows.
    QString CampoNombre() override;
    QString campoid() override;
    bool rsEOF() override;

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
    // function ids. Rows the selections do not list are left alone, and so are the ticks the
    // console did not change since it loaded them (a selection row accepted as loaded and not
    // toggled, or toggled back): another console's save of them stays. A row never accepted,
    // and every row of a new profile, is saved as it stands.
    // Returns true when committed; on any failure the transaction is rolled back,
    // intPerfilId keeps its value and the error is raised again with
    // " | clsSistemas | .Grabar" added to its source (number 1 keeps its source).
    bool Grabar(ado::Recordset& rsMenu, ado::Recordset& rsFuncion, ado::Recordset& rsUsuario,
                std::int32_t& intPerfilId, const QString& strNombrePerfil, std::int32_t intSistemaId,
                const QString& strcat);

private:
    // The working recordset, made (new and closed) the first time a member needs it.
    ado::Recordset& datos();

    // The second and third recordsets: AGREGAR opens the second on Menu; the profile save
    // keeps its grants and its function rows in them and releases both when it ends.
    ado::Recordset rsMenu_;
    ado::Recordset rsFunciones_;

    ado::Recordset mrsDatos;  // the working recordset
    QString mstrTabla;
    QString mstrId;
    QString mstrPosicion;
};
