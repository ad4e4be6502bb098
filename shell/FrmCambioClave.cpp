#include "shell/FrmCambioClave.h"

#include "platform/skin/Skn.h"

#include <QHBoxLayout>
#include <QPushButton>

FrmCambioClave::FrmCambioClave(QWidget* parent)
    : QDialog(parent), forms::FormBase(QStringLiteral("FrmCambioClave"), QStringLiteral("frmCambioClave"))
{
    setObjectName(QStringLiteral("FrmCambioClave"));
    setWindowTitle(QStringLiteral("Cambiar Clave"));
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(cmdSalir);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    Form_Load();
}

void FrmCambioClave::Form_Load()
{
    Guard(QStringLiteral("Form_Load"), [this] {
        skin::ApplyMainSkin(this);
    });
}

void FrmCambioClave::cmdSalir_Click()
{
    Guard(QStringLiteral("cmdSalir_Click"), [this] { close(); });
}
