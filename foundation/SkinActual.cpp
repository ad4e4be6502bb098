/*
 * Hands out one weakly held skin component: the QPointer turns null when the Skn is destroyed, and
 * MainSkin then asks the skin layer.
 */
#include "foundation/SkinActual.h"

#include "platform/forms/Forms.h"
#include "platform/skin/Skn.h"

#include <QPointer>

namespace {
QPointer<skin::Skn>& Registrado()
{
    static QPointer<skin::Skn> s;
    return s;
}
}  // namespace

skin::Skn* MainSkin()
{
    if (!forms::MainWindow())
        return nullptr;
    if (skin::Skn* s = Registrado().data())
        return s;
    return skin::MainSkin();
}

void SetMainSkin(skin::Skn* skn)
{
    Registrado() = skn;
}
