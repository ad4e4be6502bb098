#include "shell/FrmCambioClave.h"

#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "maintenance/basFunciones.h"
#include "platform/forms/FixedDialog.h"
#include "platform/forms/Measures.h"
#include "platform/skin/Skn.h"
#include "platform/vb/ErrObject.h"
#include "shell/basUsuarios.h"

namespace {

struct Fila {
    const char* etiqueta;
    double top;
};
constexpr Fila kFilas[] = {{"Usuario", 240},
                           {"Contraseña Actual", 660},
                           {"Contraseña Nueva", 1080},
                           {"Repetir Contraseña", 1500}};

constexpr long kInformacion = 64;

}  // namespace

FrmCambioClave::FrmCambioClave(QWidget* parent)
    : QDialog(parent),
      forms::FormBase(QStringLiteral("FrmCambioClave"), QStringLiteral("frmCambioClave")),
      layout_(this)
{
    setObjectName(QStringLiteral("FrmCambioClave"));
    setWindowTitle(QStringLiteral("Cambio de Clave de Usuario"));
    forms::SetFixedDialogFrame(this, forms::CloseBox::Shown);

    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("FraData_0"));
    marco->setFrameShape(QFrame::Box);
    marco->setFrameShadow(QFrame::Sunken);
    layout_.Place(marco, 120, 60, 4815, 2610);
    for (int i = 0; i < 4; ++i) {
        auto* l = new skin::SkinLabel(QString::fromUtf8(kFilas[i].etiqueta), marco);
        l->setObjectName(QStringLiteral("lblData_%1").arg(i));
        layout_.Place(l, 180, kFilas[i].top + 45, 1635, 225);
        auto* t = new forms::TextBox(marco);
        t->setObjectName(QStringLiteral("TxtData_%1").arg(i));
        layout_.Place(t, 1860, kFilas[i].top, 2775, 285);
        l->setBuddy(t);
        if (i > 0)
            forms::SetPasswordChar(t, u'*');
    }
    const char* botones[] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(botones[i]), marco);
        b->setObjectName(QStringLiteral("CmdData_%1").arg(i));
        b->setAutoDefault(true);
        layout_.Place(b, 1380 + i * 1260, 1980, 1140, 435);
    }
    FraData = forms::ControlArray<QFrame>(this, QStringLiteral("FraData"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    CmdData = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdData"));
    TxtData(0)->setEnabled(false);
    CmdData(0)->setDefault(true);
    forms::ConnectArray(CmdData, &QPushButton::clicked, this, [this](int i) { CmdData_Click(i); });
    Form_Load();
}

void FrmCambioClave::Form_Load()
{
    Guard(QStringLiteral("Form_Load"), [this](long& line) {
        line = 1;
        skin::ApplyMainSkin(this);
        line = 2;
        basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
        // The size its frames gave it, fixed as the dialog's border is.
        setFixedSize(size());
        basGeneral::CentrarFormulario(this, 0, 0);
        line = 3;
        TxtData(0)->SetText(objSistema ? objSistema->Usuario : QString());
        // The passwords as long as the user window and sign-in take them: the current one as
        // it was stored, the new one so that it fits the column scrambled.
        const int largo = basUsuarios::LargoMaximoClave();
        for (int i : {1, 2, 3})
            TxtData(i)->SetMaxLength(largo);
    });
}

void FrmCambioClave::aceptar()
{
    if (TxtData(2)->Text() != TxtData(3)->Text())
        throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Calve Erronea"),
                            basError::Mensajes(25));
    switch (basUsuarios::CambioPassword(TxtData(2)->Text(), vb::Variant(TxtData(1)->Text()))) {
    case basUsuarios::CambioClaveVacia:
        throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Contraseña erronea"),
                            basError::Mensajes(26));
    case basUsuarios::CambioClaveActualErronea:
        throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Contraseña erronea"),
                            basError::Mensajes(27));
    default: break;
    }
    basUsuarios::MostrarMensaje(QStringLiteral("Su contraseña ha sido cambiada"), kInformacion, QString());
    accept();
}

void FrmCambioClave::CmdData_Click(int Index)
{
    Guard(QStringLiteral("CmdData_Click"), [&] {
        if (Index == 0)
            aceptar();
        else
            reject();
    });
}
