/*
 * Maps layout codes to their families in one registry for the whole program, with an idle family
 * standing in for unregistered codes.
 */
#include "reports/FamiliaReporte.h"

#include <QHash>

namespace {

QHash<int, std::shared_ptr<FamiliaReporte>>& familias()
{
    static QHash<int, std::shared_ptr<FamiliaReporte>> f;
    return f;
}

}  // namespace

void RegistrarFamilia(int codigo, std::shared_ptr<FamiliaReporte> familia)
{
    if (familia)
        familias().insert(codigo, std::move(familia));
    else
        familias().remove(codigo);
}

// The reference does not keep the family alive.
FamiliaReporte& Familia(int codigo)
{
    static FamiliaReporte ninguna;
    auto it = familias().constFind(codigo);
    return it == familias().cend() ? ninguna : **it;
}

void QuitarFamilias()
{
    familias().clear();
}
