/*
 * Gives the optional members of a table data object a default body that raises error 438 through
 * NotOffered. A derived class replaces the ones its window uses, and a call to one it left out
 * ends in a vb::ErrObject that carries the derived class's name. No default touches its arguments
 * or any state, so the throw is the whole effect.
 */
#include "foundation/DataClass.h"

#include "platform/vb/ErrObject.h"

namespace {

// The runtime's number for a member an object does not have.
constexpr long kNotOffered = 438;

}  // namespace

void DataClass::NotOffered(const char* strMiembro) const
{
    // ModuloName is virtual, so source and description show the concrete class: for a class
    // answering "X", a call to Grabar ends the text with ": X.Grabar".
    throw vb::ErrObject(kNotOffered, ModuloName(),
                        vb::RuntimeDescription(kNotOffered) + QStringLiteral(": ") + ModuloName() +
                            QLatin1Char('.') + QString::fromLatin1(strMiembro));
}

void DataClass::Parametro(const QString&, const QString&, const vb::Variant&)
{
    NotOffered("Parametro");
}
QString DataClass::TablaName() const
{
    // No return is needed in the bodies with a result, since NotOffered is declared [[noreturn]]
    // and must keep throwing.
    NotOffered("TablaName");
}
vb::Variant DataClass::Campos(const QString&)
{
    NotOffered("Campos");
}
void DataClass::setCampos(const QString&, vb::Variant)
{
    // Reports "Campos", the same name as the read, so the error does not tell a write from a read.
    NotOffered("Campos");
}
ado::Recordset DataClass::AGREGAR()
{
    NotOffered("AGREGAR");
}
bool DataClass::Grabar()
{
    NotOffered("Grabar");
}
void DataClass::BORRAR(const vb::Variant&)
{
    NotOffered("BORRAR");
}
ado::Recordset DataClass::Buscar(const vb::Variant&, const QString&)
{
    NotOffered("Buscar");
}
void DataClass::MoveFirst(const QString&)
{
    NotOffered("MoveFirst");
}
void DataClass::MoveLast(const QString&)
{
    NotOffered("MoveLast");
}
void DataClass::MoveNext(const QString&)
{
    NotOffered("MoveNext");
}
void DataClass::MovePrevious(const QString&)
{
    NotOffered("MovePrevious");
}
void DataClass::Move(const vb::Variant&, const vb::Variant&)
{
    NotOffered("Move");
}
bool DataClass::GetByKey(std::int32_t, const QString&, const QString&)
{
    NotOffered("GetByKey");
}
void DataClass::Find(QLineEdit*, QLineEdit*, const QString&)
{
    NotOffered("Find");
}
void DataClass::FindCod(QLineEdit*, QLineEdit*, QLineEdit*, const QString&, const QString&)
{
    NotOffered("FindCod");
}
void DataClass::FindNom(QLineEdit*, QLineEdit*, QLineEdit*, const QString&, const QString&)
{
    NotOffered("FindNom");
}
ado::Recordset DataClass::GetStructure()
{
    NotOffered("GetStructure");
}
ado::Recordset DataClass::GetAllDatos()
{
    NotOffered("GetAllDatos");
}
QString DataClass::CampoNombre()
{
    NotOffered("CampoNombre");
}
QString DataClass::campoid()
{
    NotOffered("campoid");
}
bool DataClass::rsEOF()
{
    NotOffered("rsEOF");
}
QString DataClass::PosicionarTxt(const QString&, const QString&)
{
    NotOffered("PosicionarTxt");
}
void DataClass::Cargar_Grilla(grid::FlexGrid*)
{
    NotOffered("Cargar_Grilla");
}
