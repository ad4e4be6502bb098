#include "platform/ado/ErrorTexts.h"

#include "platform/ado/Enums.h"
#include "platform/vb/ErrObject.h"

#include <iterator>

namespace ado {

namespace {

struct Row {
    ErrorText text;
    long number;
    const char* description;  // UTF-8
};

// In the order of the enumeration.
constexpr Row kRows[] = {
    {ErrorText::Unspecified, vb::ErrNumber::GeneralFailure, "Error no especificado"},
    {ErrorText::ObjectClosed, vb::ErrNumber::OperationNotAllowed,
     "La operación no está permitida si el objeto está cerrado."},
    {ErrorText::ObjectOpen, ErrNumber::ObjectOpen,
     "La operación no está permitida si el objeto está abierto."},
    {ErrorText::NoCurrentRecord, vb::ErrNumber::NoCurrentRecord,
     "BOF o EOF es True, o el actual registro se eliminó; la operación solicitada requiere un "
     "registro actual."},
    {ErrorText::ItemNotFound, vb::ErrNumber::ItemNotFound,
     "No se encontró el elemento en la colección que corresponde con el nombre o el ordinal "
     "pedido."},
    {ErrorText::NotUpdatable, ErrNumber::NotUpdatable,
     "El Recordset actual no admite actualizaciones. Puede deberse a una limitación del "
     "proveedor o del tipo de bloqueo seleccionado."},
    {ErrorText::BadArguments, -2146825287,  // &H800A0BB9
     "Los argumentos son incorrectos, están fuera del intervalo aceptable o están en conflicto "
     "con otros."},
    {ErrorText::InvalidConnection, -2146824579,  // &H800A0E7D
     "No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida en "
     "este contexto."},
    {ErrorText::AlreadyInCollection, -2146825011,  // &H800A0D27
     "El objeto ya está en la colección. No se puede anexar."},
    {ErrorText::MultipleStep, ErrNumber::MultipleStep,
     "La operación de varios pasos generó errores. Compruebe los valores de estado."},
    {ErrorText::DeletedRow, ErrNumber::DeletedRow,
     "Un HROW dado hacía referencia a una fila eliminada de forma definitiva o temporal."},
    {ErrorText::RowChanged, vb::ErrNumber::ConcurrencyViolation,
     "No se puede encontrar la fila para actualización. Algunos valores pueden haber cambiado "
     "desde su última lectura."},
    {ErrorText::TooManyRowsChanged, vb::ErrNumber::GeneralFailure,
     "Información de columna clave insuficiente o incorrecta. Demasiadas filas afectadas por la "
     "actualización."},
    {ErrorText::NoBaseTable, vb::ErrNumber::GeneralFailure,
     "Información de tabla base insuficiente para actualizar o renovar."},
    {ErrorText::NoKeyColumns, vb::ErrNumber::GeneralFailure,
     "Información de columna clave insuficiente para actualizar o renovar."},
    {ErrorText::TransactionExists, ErrNumber::TransactionExists,
     "Sólo puede haber una transacción activa en esta sesión."},
    {ErrorText::NoTransaction, ErrNumber::NoTransaction, "No hay ninguna transacción activa."},
    {ErrorText::CannotOpenDatabase, vb::ErrNumber::GeneralFailure,
     "No se puede abrir la base de datos \"%1\" solicitada por el inicio de sesión. Error de "
     "inicio de sesión."},
    {ErrorText::InvalidDatabaseName, vb::ErrNumber::GeneralFailure,
     "Nombre de base de datos no válido \"%1\": un nombre tiene letras, dígitos y \"_\" y no "
     "empieza por un dígito."},
    {ErrorText::NoDatabaseFolder, vb::ErrNumber::GeneralFailure,
     "La carpeta de las bases de datos \"%1\" no existe o no se puede acceder a ella."},
    {ErrorText::AmbiguousDatabase, vb::ErrNumber::GeneralFailure,
     "Más de un archivo de \"%1\" contiene la base de datos \"%2\"."},
};

constexpr bool inOrder()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (std::size_t(kRows[i].text) != i)
            return false;
    return std::size(kRows) == std::size_t(ErrorText::AmbiguousDatabase) + 1;
}
static_assert(inOrder(), "one row per error text, in the order of the enumeration");

const Row& rowOf(ErrorText text)
{
    return kRows[std::size_t(text)];
}

}  // namespace

long ErrorNumber(ErrorText text)
{
    return rowOf(text).number;
}

QString ErrorDescription(ErrorText text, const QString& arg1, const QString& arg2)
{
    const QString s = QString::fromUtf8(rowOf(text).description);
    // One pass: a name that holds "%2" stays as it is.
    if (s.contains(QLatin1String("%2")))
        return s.arg(arg1, arg2);
    if (s.contains(QLatin1String("%1")))
        return s.arg(arg1);
    return s;
}

}  // namespace ado
