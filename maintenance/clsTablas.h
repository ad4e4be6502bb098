#pragma once

#include "foundation/DataClass.h"
#include "maintenance/TableRecord.h"

#include <QString>

#include <initializer_list>

// The generic table data object: any table with its key as the first column and its name
// column Nombre as the second, on the main database. The working recordset holds the record
// the window shows; Campos writes stay in it until Grabar sends them in one transaction.
// Logically deleted rows are never left out.
class clsTablas : public DataClass {
public:
    clsTablas() = default;

    QString ModuloName() const override { return QStringLiteral("clsTablas"); }

    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const vb::Variant& vntPosicion = vb::Variant()) override;
    QString TablaName() const override { return mstrTabla; }

    vb::Variant Campos(const QString& strCampoNombre) override;
    void setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor) override;

    ado::Recordset AGREGAR() override;
    // Refused with the data layer's conflict error when another console changed the row, or
    // marked it deleted, since it was read; what was typed stays pending.
    bool Grabar() override;
    void BORRAR(const vb::Variant& Id = vb::Variant()) override;
    ado::Recordset Buscar(const vb::Variant& vntcampovalor,
                          const QString& vntCampoId = QStringLiteral("Cod_Client")) override;

    void MoveFirst(const QString& strorden) override;
    void MoveLast(const QString& strorden) override;
    void MoveNext(const QString& strorden) override;
    void MovePrevious(const QString& strorden) override;
    void Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor) override;
    bool GetByKey(std::int32_t lngId, const QString& strIdString = QString(),
                  const QString& strCampo = QString()) override;

    // The lookups over the table (PG_Ayudas); the chosen row's cells go into the boxes in
    // column order, then the working record moves to the chosen row.
    void Find(QLineEdit* txt1, QLineEdit* txt2, const QString& strBuscar = QString()) override;
    void FindCod(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto = QString(),
                 const QString& strCampo = QString()) override;
    void FindNom(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto = QString(),
                 const QString& strCampo = QString()) override;

    ado::Recordset GetStructure() override { return datos(); }
    ado::Recordset GetAllDatos() override;

    QString CampoNombre() override;
    QString campoid() override;
    bool rsEOF() override;

    // Every row and column of the table, deleted rows included; no widths, no current row.
    void Cargar_Grilla(grid::FlexGrid* fgrGrilla) override;
    // Columns the grid never holds (comma separated), as the user table's password pair.
    void LeaveOutOfGrid(const QString& columns) { leftOut_ = columns; }
    // For a table whose rows are found by name (the users at sign-in): from now on a save that
    // would give a live row (Borrado 0 or Null) the name of another live row, compared
    // upper-cased as sign-in compares it, is refused with validation error 1 (source
    // "Nombre", catalogue text 12 and the name). The check holds to the commit, so two
    // consoles saving one name at once cannot both pass. A saved row that keeps its name is
    // not checked again: it adds no second user of that name.
    void RefuseRepeatedLiveName() { mblnNombreUnico = true; }

    QString PosicionarTxt(const QString& strTabla, const QString& strID) override;

protected:
    // For a copy fixed to one table: the origin its save adds to an error's trail, and how
    // it writes a field.
    clsTablas(QString strOrigenGrabar, const maintenance::FieldRules& reglas);

    // The working recordset, made (new and closed) the first time a member needs it.
    ado::Recordset& datos();
    const maintenance::TableNavigator& Navegador() const { return mNavegador; }
    // Receivers 1 to n of the next lookup.
    static void recibir(std::initializer_list<QLineEdit*> cajas);
    // The working recordset is open (it has fields), so a lookup may move it.
    bool abierto();

private:
    // The working record's name is another live row's (RefuseRepeatedLiveName); read on the
    // open transaction.
    bool nombreRepetido(ado::Recordset& rs, const vb::Variant& nombre) const;
    // The three-column lookups, by key (FindCod) or by the code column (FindNom).
    void buscarTres(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto,
                    const QString& strCampo, bool blnPorCodigo);

    QString mstrOrigenGrabar = QStringLiteral("clsTablas | .Grabar");
    QString mstrTabla;
    QString mstrId;
    QString leftOut_;
    bool mblnNombreUnico = false;
    maintenance::TableNavigator mNavegador;
    maintenance::FieldRules mReglas;
    ado::Recordset mrsDatos;  // the working recordset
};
