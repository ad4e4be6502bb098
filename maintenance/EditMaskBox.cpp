#include "maintenance/EditMaskBox.h"

#include "maintenance/EditMask.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/ErrObject.h"

#include <QVariant>

namespace basFunciones {

namespace {
constexpr char kAnsiOnly[] = "AnsiOnly";
constexpr int kCtrlV = 22;
}  // namespace

void SetAnsiOnly(QWidget* txtTexto, bool ansiOnly)
{
    if (txtTexto)
        txtTexto->setProperty(kAnsiOnly, ansiOnly);
}

bool AnsiOnly(const QWidget* txtTexto)
{
    // A box that was not marked has no such property, and the invalid QVariant reads as false.
    return txtTexto && txtTexto->property(kAnsiOnly).toBool();
}

void Sn_EdicionTxt(forms::TextBox* txtTexto, int& vntKeyAscii, int& vntKeyCode, std::int16_t intEnteros,
                   std::int16_t intDecimales, bool blnNegativo)
{
    if (!txtTexto)
        throw vb::ErrObject(vb::ErrNumber::ObjectNotSet, QString(),
                            vb::RuntimeDescription(vb::ErrNumber::ObjectNotSet))
            .withOrigin(QStringLiteral("basFunciones.Sn_EdicionTxt"));
    const BoxState antes{forms::Tag(txtTexto), txtTexto->Text(), txtTexto->SelStart(), txtTexto->SelLength()};
    const KeyInput tecla{vntKeyAscii, vntKeyCode,
                         vntKeyAscii == kCtrlV ? txtTexto->PendingPaste() : QString()};
    const KeyResult r = Sn_EdicionTxt(antes, tecla, NumberLimits{intEnteros, intDecimales, blnNegativo},
                                      AnsiOnly(txtTexto));
    if (r.box.tag != antes.tag)
        forms::SetTag(txtTexto, r.box.tag);
    if (r.alignRight)
        txtTexto->SetAlignment(1);
    switch (r.outcome) {
    case KeyOutcome::Pass:
        vntKeyAscii = r.keyAscii;
        vntKeyCode = r.keyCode;
        break;
    case KeyOutcome::Refuse:
        if (vntKeyAscii != 0)
            vntKeyAscii = 0;
        else
            vntKeyCode = 0;
        break;
    case KeyOutcome::Apply:
        // A read-only box takes no edit, the filter's own included.
        if (txtTexto->isReadOnly()) {
            vntKeyAscii = 0;
            vntKeyCode = 0;
            break;
        }
        txtTexto->SetText(r.box.text);
        if (r.box.selLength > 0)
            txtTexto->setSelection(r.box.selStart, r.box.selLength);
        else
            txtTexto->setCursorPosition(r.box.selStart);
        if (r.box.text != antes.text)
            forms::SetDataChanged(txtTexto, true);
        vntKeyAscii = 0;
        vntKeyCode = 0;
        break;
    }
}

}  // namespace basFunciones
