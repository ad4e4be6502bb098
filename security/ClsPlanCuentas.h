#pragma once

// The data object of the menu tree table Menu1 (MenuId, Nombre, NombreReal, Padre,
// SistemaId, Borrado) on the main database, for the maintenance controller and the menu tree
// window. Every read is a detached recordset; the last positioning read is the working
// recordset, whose current row Campos reads and writes until Grabar sends it.
//
// Items refer to their parent by name (Padre holds the parent's Nombre), so a new row may not
// take a name another row has; an edit may.

#include "foundation/DataClass.h"
#include "maintenance/TableRecord.h"

#include <QString>

class ClsPlanCuentas : public DataClass {
public:
    ClsPlanCuentas();

    QString ModuloName() const override { return QStringLiteral("clsPlanCuentas"); }
    QString TablaName() const override { return QStringLiteral("Menu1"); }
    // Kept as text; nothing reads them (the table and its key are this class's own).
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const vb::Variant& vntPosicion = vb::Variant()) override;

    // Without a current row a read gives Null and a write does nothing. Nombre is written
    // trimmed and upper-cased, other text trimmed (Null as ""), numbers as the leading number
    // of the text ("" is 0, Null raises 94); text too long for its column is cut.
    vb::Variant Campos(const QString& strCampoNombre) override;
    void setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor) override;

    // An empty row of Menu1 as the working record, marked new until it is saved.
    ado::Recordset AGREGAR() override;
    // Saves the working record in one transaction of the main database, SistemaId 4. A row
    // without a name is refused (error 1, source "Nombre"); a new row whose name another row
    // has, in any case, is refused (error 1, source "Menu Existente"), and so is a row another
    // console changed or deleted since it was read (the data layer's conflict error). Refused or failed,
    // nothing is written and the typed values stay. Other errors get
    // " | clsPlanCuentas | .Grabar" in their source.
    bool Grabar() override;
    // Sets borrado of the working record to 1, in a transaction of its own. Id is not read.
    void BORRAR(const vb::Variant& Id = vb::Variant()) override;
    // The rows whose column vntCampoId equals the value, as the working recordset.
    ado::Recordset Buscar(const vb::Variant& vntcampovalor,
                          const QString& vntCampoId = QStringLiteral("Cod_Client")) override;

    // In the order of column strorden, ties by MenuId; each row once, the ends stay.
    void MoveFirst(const QString& strorden) override;
    void MoveLast(const QString& strorden) override;
    void MoveNext(const QString& strorden) override;
    void MovePrevious(const QString& strorden) override;
    // The first row whose order column equals the value, else the first row in that order.
    void Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor) override;
    // The row whose MenuId (or column strCampo, when given) equals lngId; true when found.
    // strIdString is not read.
    bool GetByKey(std::int32_t lngId, const QString& strIdString = QString(),
                  const QString& strCampo = QString()) override;

    // The lookup "Menu" over every row; the chosen MenuId goes into txt1 and its Nombre into
    // txt2, and that row becomes the working record. A cancel leaves txt1 as it was, so an
    // earlier choice is loaded again.
    void Find(QLineEdit* txt1, QLineEdit* txt2, const QString& strTexto = QString()) override;

    ado::Recordset GetStructure() override { return datos(); }

    QString CampoNombre() override;  // Nombre, read from the table
    QString campoid() override;      // MenuId
    bool rsEOF() override;           // the table has no rows (not the working record)

    // Nombre of the first row of strTabla whose column strID equals the working record's;
    // "" when the working record's value is Null or no row has it.
    QString PosicionarTxt(const QString& strTabla, const QString& strID) override;

    // MenuId, Nombre, NombreReal, Padre of every row, by Nombre.
    void Cargar_Grilla(grid::FlexGrid* fgrGrilla) override;

    // ---- for the menu tree window ----

    // The chart-of-accounts print (report 60, previewed); returns when the preview closes.
    void GetImpresionPlanCuentas();
    // Every row of Menu1, logically deleted ones too, by MenuId; read-only.
    ado::Recordset GetPlanCuentas();
    // The stored Nombre of the item named strCodigo in any case; "" when there is none.
    QString GetNombre(const QString& strCodigo);

    // True while the working record is a row begun by AGREGAR and not yet saved.
    bool isNewRow() const { return mblnNuevo; }

    bool mblnNoExportar = false;

private:
    ado::Recordset& datos();
    // The column's name as Menu1 spells it; a name it lacks raises error 5.
    QString columna(const QString& strCampo);
    // Makes rs the working recordset: a row read from the table is no new row.
    void trabajarCon(const ado::Recordset& rs);
    bool nombreRepetido(const vb::Variant& nombre);

    maintenance::TableNavigator mNavegador;
    maintenance::FieldRules mReglas;
    ado::Recordset mrsDatos;  // the working recordset
    bool mblnNuevo = false;
    QString mstrTabla;
    QString mstrId;
    QString mstrPosicion;
};
