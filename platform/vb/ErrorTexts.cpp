// The runtime's own error descriptions, in the words a Spanish installation of the runtime
// and of its common controls gave them. The data layer's errors have a table of their own.

#include "platform/vb/ErrObject.h"

#include <algorithm>
#include <iterator>

namespace vb {

namespace {

// One entry of the table. It holds only a number and a pointer to a string literal, so the table
// can be checked at compile time and nothing has to be freed.
struct Row {
    long number;
    const char* description;  // UTF-8; %1 where the error names its element
};

// By number, for the search below.
constexpr Row kRows[] = {
    {3, "Return sin GoSub"},
    {5, "Llamada a procedimiento o argumento no válidos"},
    {6, "Desbordamiento"},
    {7, "Memoria insuficiente"},
    {9, "El subíndice está fuera del intervalo"},
    {10, "Esta matriz es fija o está temporalmente bloqueada"},
    {11, "División por cero"},
    {13, "No coinciden los tipos"},
    {14, "Espacio de cadena insuficiente"},
    {16, "Expresión demasiado compleja"},
    {17, "No se puede realizar la operación solicitada"},
    {18, "Se ha producido una interrupción por parte del usuario"},
    {20, "Resume sin error"},
    {28, "Espacio de pila insuficiente"},
    {35, "No se ha definido Sub o Function"},
    {48, "Error al cargar la DLL"},
    {51, "Error interno"},
    {52, "Nombre o número de archivo incorrecto"},
    {53, "No se encontró el archivo"},
    {54, "Modo de archivo incorrecto"},
    {55, "El archivo ya está abierto"},
    {57, "Error de E/S en el dispositivo"},
    {58, "El archivo ya existe"},
    {61, "Disco lleno"},
    {62, "La entrada ha sobrepasado el final del archivo"},
    {67, "Demasiados archivos"},
    {68, "Dispositivo no disponible"},
    {70, "Permiso denegado"},
    {71, "El disco no está listo"},
    {75, "Error de acceso a la ruta o al archivo"},
    {76, "No se encontró la ruta de acceso"},
    {91, "Variable de objeto o bloque With no establecido"},
    {92, "Bucle For no inicializado"},
    {93, "Cadena de modelo no válida"},
    {94, "Uso no válido de Null"},
    {340, "No existe el elemento '%1' de la matriz de controles"},
    {380, "Valor de la propiedad no válido"},
    {381, "Índice de matriz de propiedades no válido"},
    {383, "La propiedad '%1' es de sólo lectura"},
    {387, "No se permite establecer la propiedad"},
    {424, "Se requiere un objeto"},
    {429, "El componente ActiveX no puede crear el objeto"},
    {438, "El objeto no acepta esta propiedad o método"},
    {440, "Error de automatización"},
    {445, "El objeto no acepta esta acción"},
    {449, "El argumento no es opcional"},
    {450, "Número de argumentos incorrecto o asignación de propiedad no válida"},
    {457, "Esta clave ya está asociada a un elemento de esta colección"},
    {482, "Error de impresora"},
    {35600, "Índice fuera de los límites"},
    {35601, "No se encontró el elemento"},
    {35602, "La clave no es única en la colección"},
};

// Runs at compile time only, for the assertion below. The comparison is >=, so it refuses a
// repeated number as well as one out of order; lower_bound needs that order to find a row.
constexpr bool byNumber()
{
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].number >= kRows[i].number)
            return false;
    return true;
}
static_assert(byNumber(), "one row per number, in ascending order");

// Any number the runtime has no text of its own for.
constexpr const char* kOtherError = "Error definido por la aplicación o el objeto";

}  // namespace

// Finds the text by binary search and falls back to the general text for any number without a row.
// That includes the negative provider numbers, which sort before the first row, 3.
QString RuntimeDescription(long number, const QString& element)
{
    // Gives the first row whose number is not below the one sought: 13 finds its own row, while 12
    // also lands on 13 and is turned down by the equality test.
    const auto* row = std::lower_bound(std::begin(kRows), std::end(kRows), number,
                                       [](const Row& r, long n) { return r.number < n; });
    // The end test must come first, because a number above 35602 leaves row past the last entry,
    // where it can't be read.
    if (row == std::end(kRows) || row->number != number)
        return QString::fromUtf8(kOtherError);
    const QString s = QString::fromUtf8(row->description);
    // Only a text with the marker goes through arg, which warns when there is nothing to replace.
    // With "Text" as element, 383 gives "La propiedad 'Text' es de sólo lectura"; with no element
    // the quotes stay empty.
    return s.contains(QLatin1String("%1")) ? s.arg(element) : s;
}

}  // namespace vb
