#pragma once

#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

class QLineEdit;
namespace grid {
class FlexGrid;
}

// The members that a maintenance controller and its window call on a table data object,
// under the names and with the arguments the windows use. A data class overrides what its
// window reaches; any other member raises error 438 naming the class and the member, so a
// window wired to the wrong object fails at once and says why.
//
// Arguments the windows pass by reference and the class never changes are taken by value
// or as const references here.
class DataClass {
public:
    virtual ~DataClass() = default;

    // The class's own name; the controller treats "clsSistema" apart.
    virtual QString ModuloName() const = 0;

    // Binds the object to its table and key column; comes before any other member.
    virtual void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                           const vb::Variant& vntPosicion = vb::Variant());
    virtual QString TablaName() const;

    // Read and write of a column of the working record; a write stays pending until Grabar.
    virtual vb::Variant Campos(const QString& strCampoNombre);
    virtual void setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor);

    // A new, empty working record; the working recordset is returned.
    virtual ado::Recordset AGREGAR();
    // Saves the working record; true when saved, failures are raised.
    virtual bool Grabar();
    // Logically deletes the working record.
    virtual void BORRAR(const vb::Variant& Id = vb::Variant());
    // The rows whose column vntCampoId equals the value, as the working recordset.
    virtual ado::Recordset Buscar(const vb::Variant& vntcampovalor,
                                  const QString& vntCampoId = QStringLiteral("Cod_Client"));

    // Positioning in the order of column strorden.
    virtual void MoveFirst(const QString& strorden);
    virtual void MoveLast(const QString& strorden);
    virtual void MoveNext(const QString& strorden);
    virtual void MovePrevious(const QString& strorden);
    virtual void Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor);
    virtual bool GetByKey(std::int32_t lngId, const QString& strIdString = QString(),
                          const QString& strCampo = QString());

    // The lookups over the table; the chosen row's cells go into the boxes.
    virtual void Find(QLineEdit* txt1, QLineEdit* txt2, const QString& strBuscar = QString());
    virtual void FindCod(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3,
                         const QString& strTexto = QString(), const QString& strCampo = QString());
    virtual void FindNom(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3,
                         const QString& strTexto = QString(), const QString& strCampo = QString());

    // The working recordset as it stands (its fields give each column's type and size).
    virtual ado::Recordset GetStructure();
    // Every row of the table.
    virtual ado::Recordset GetAllDatos();

    // Names of the table's second and first columns; whether the table has no rows.
    virtual QString CampoNombre();
    virtual QString campoid();
    virtual bool rsEOF();

    // Fills the window's grid with the table, opening rows of its own.
    virtual void Cargar_Grilla(grid::FlexGrid* fgrGrilla);

    // Nombre of the row of strTabla that the working record refers to through strID.
    virtual QString PosicionarTxt(const QString& strTabla, const QString& strID);

protected:
    // Error 438 with this class as source and the member in the description.
    [[noreturn]] void NotOffered(const char* strMiembro) const;
};
