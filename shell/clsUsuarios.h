#pragma once

// The user data object: the generic table object fixed to Usuarios and its key UsuarioId on
// the main database, with its own ways: every value is written as given (an empty text
// too, a number always parsed, a Null into a number refused with 94), nothing is read or
// written without a current row, a failed move lands on the first row, and a lookup over
// the users by name. The table named by Parametro serves only the grid fill.
// Creating it reads nothing.

#include "maintenance/clsTablas.h"

class clsUsuarios : public clsTablas {
public:
    clsUsuarios();

    QString ModuloName() const override { return QStringLiteral("clsUsuarios"); }
    QString TablaName() const override { return QStringLiteral("Usuarios"); }

    // Keeps the two names for Cargar_Grilla; every other member stays on Usuarios.
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const vb::Variant& vntPosicion = vb::Variant()) override;

    // The rows of Usuarios whose UsuarioId is lngId; the other two arguments are not read.
    bool GetByKey(std::int32_t lngId, const QString& strIdString = QString(),
                  const QString& strCampo = QString()) override;
    // As the generic move, but a value no row holds gives the first row in that order.
    void Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor) override;

    // The users by name (key and name into txt1 and txt2), then a move to the chosen key
    // when txt1 is not empty. No start text.
    void Find(QLineEdit* txt1, QLineEdit* txt2, const QString& strBuscar = QString()) override;
    // The same lookup with a start text; txt3 receives nothing. strCampo is not read.
    void FindCod(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto = QString(),
                 const QString& strCampo = QString()) override;
    void FindNom(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto = QString(),
                 const QString& strCampo = QString()) override;
    ado::Recordset GetAllDatos() override;

    // "" when the working record's strID is Null, else as the generic object.
    QString PosicionarTxt(const QString& strTabla, const QString& strID) override;

    // Every row of the table of the last Parametro; before any, error 91.
    void Cargar_Grilla(grid::FlexGrid* fgrGrilla) override;

private:
    void buscar(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto);

    QString mstrTablaGrilla;
    QString mstrIdGrilla;
};
