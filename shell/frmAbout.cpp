#include "shell/frmAbout.h"

#include "foundation/basGeneral.h"
#include "platform/forms/FixedDialog.h"
#include "platform/forms/Measures.h"
#include "platform/forms/MsgBox.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/os/SettingsStore.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"
#include "shell/MDIMenu.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVersionNumber>

namespace {

// major.minor.revision of the build, each in plain decimal; a missing part reads 0.
QString numeroDeVersion()
{
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(v.segmentAt(0)).arg(v.segmentAt(1)).arg(v.segmentAt(2));
}

// The picture's side, in pixels.
constexpr int kLadoDibujo = 32;

}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent), forms::FormBase(QStringLiteral("frmAbout")), layout_(this, 0, 0)
{
    // Off the task bar, as the Part's dialog.
    forms::SetFixedDialogFrame(this, forms::CloseBox::Shown, Qt::Tool);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Acerca de"));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(MDIMenu::ProgramIcon().pixmap(kLadoDibujo, kLadoDibujo));

    lblTitle = new skin::SkinLabel(QStringLiteral("Título de la aplicación"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titulo = forms::ScaledFont(lblTitle->font(), 1.4);
    titulo.setBold(true);
    lblTitle->setFont(titulo);
    lblVersion = new skin::SkinLabel(QStringLiteral("Version 1.0"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new skin::SkinLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDisclaimer = new skin::SkinLabel(this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    for (QLabel* l : {lblDescription, lblDisclaimer}) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Info. del sistema..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);

    // The picture at the top left, the title and the version beside it, the description
    // under them, the legal warning at the bottom left, the buttons at the bottom right.
    layout_.Place(this, 0, 0, 5730, 3555);
    layout_.Place(picIcon, 240, 240, forms::PixelsToTwips(kLadoDibujo), forms::PixelsToTwips(kLadoDibujo));
    layout_.Place(lblTitle, 1050, 240, 4440, 480);
    layout_.Place(lblVersion, 1050, 780, 4440, 225);
    layout_.Place(lblDescription, 1050, 1125, 4440, 1170);
    layout_.Place(lblDisclaimer, 255, 2625, 3600, 825);
    layout_.Place(cmdOK, 3990, 2625, 1500, 345);
    layout_.Place(cmdSysInfo, 3990, 3075, 1500, 345);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Guard(QStringLiteral("Form_Load"), [this] {
        skin::ApplyMainSkin(this);
        setWindowTitle(QStringLiteral("Acerca de ") + forms::AppTitle());
        lblVersion->setText(QString::fromUtf8("Versión ") + numeroDeVersion());
        lblTitle->setText(forms::AppTitle());
    });
}

void frmAbout::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void frmAbout::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape both press "Aceptar", whichever control has the focus.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmAbout::cmdOK_Click()
{
    Guard(QStringLiteral("cmdOK_Click"), [this] { accept(); });
}

void frmAbout::cmdSysInfo_Click()
{
    Guard(QStringLiteral("cmdSysInfo_Click"), [this] { StartSysInfo(); });
}

void frmAbout::StartSysInfo()
{
    try {
        QString ruta;
        if (GetKeyValue(basGeneral::RaizConfiguracion, QStringLiteral("Rutas"),
                        QStringLiteral("ProgramaInfoSistema"), ruta)) {
            const QString programa = os::MapWindowsPath(vb::Trim(ruta));
            if (!programa.isEmpty() && os::StartProgram(programa, {}, os::WindowStyle::NormalFocus))
                return;
        }
    } catch (...) {
        // Whatever stopped the start, the user hears the same.
    }
    forms::MsgBox(QString::fromUtf8("La información del sistema no está disponible en este momento"),
                  forms::MsgBoxStyle::OKOnly);
}

bool frmAbout::GetKeyValue(const QString& KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal)
{
    bool ok = false;
    KeyVal = os::SettingsStore::Read(KeyRoot, KeyName, SubKeyRef, &ok);
    if (!ok)
        KeyVal.clear();
    return !KeyVal.isEmpty();
}
