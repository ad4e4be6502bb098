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
    // segmentAt gives 0 past the last segment, so "2.5" becomes "2.5.0"; parsing stops at a
    // suffix, so "3.1.4-beta" becomes "3.1.4".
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

    // The picture at the top left, the title and the version beside it, the description
    // under them, the legal warning at the bottom left, the buttons at the bottom right.
    layout_.Place(this, 0, 0, 5730, 3555);
    const double lado = forms::PixelsToTwips(kLadoDibujo);
    picIcon = forms::NewControl<QLabel>(layout_, QStringLiteral("picIcon"), {240, 240, lado, lado}, this);
    picIcon->setPixmap(MDIMenu::ProgramIcon().pixmap(kLadoDibujo, kLadoDibujo));

    lblTitle = forms::NewControl<skin::SkinLabel>(layout_, QStringLiteral("lblTitle"), {1050, 240, 4440, 480},
                                                  QStringLiteral("Título de la aplicación"), this);
    QFont titulo = forms::ScaledFont(lblTitle->font(), 1.4);
    titulo.setBold(true);
    lblTitle->setFont(titulo);
    lblVersion = forms::NewControl<skin::SkinLabel>(layout_, QStringLiteral("lblVersion"),
                                                    {1050, 780, 4440, 225}, QStringLiteral("Version 1.0"),
                                                    this);
    lblDescription = forms::NewControl<skin::SkinLabel>(layout_, QStringLiteral("lblDescription"),
                                                        {1050, 1125, 4440, 1170}, this);
    lblDisclaimer = forms::NewControl<skin::SkinLabel>(layout_, QStringLiteral("lblDisclaimer"),
                                                       {255, 2625, 3600, 825}, this);
    for (QLabel* l : {lblDescription, lblDisclaimer}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    cmdOK = forms::NewControl<QPushButton>(layout_, QStringLiteral("cmdOK"), {3990, 2625, 1500, 345},
                                           QStringLiteral("Aceptar"), this);
    cmdOK->setDefault(true);
    cmdSysInfo = forms::NewControl<QPushButton>(layout_, QStringLiteral("cmdSysInfo"),
                                                {3990, 3075, 1500, 345},
                                                QStringLiteral("&Info. del sistema..."), this);
    cmdSysInfo->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::Form_Load()
{
    if (loaded_)
        return;
    // Set before the work starts, so a load that fails halfway is not repeated at the next
    // showing.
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
    // Comes before the base handler so that skin and texts are in place when the box appears; on
    // later showings it returns at once.
    Form_Load();
    QDialog::showEvent(e);
}

// The keypad modifier is masked out because the keypad's Enter carries it; with Ctrl, Alt or Shift
// held, the key goes to QDialog instead.
void frmAbout::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape both press "Aceptar", whichever control has the focus.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        // Going through the button ends the dialog as accepted even for Escape, which QDialog
        // itself would treat as a rejection.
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
    // Only a successful start returns from inside the block. A missing setting, an empty path, a
    // refused start and an exception all fall through to the message below.
    try {
        QString ruta;
        if (GetKeyValue(basGeneral::RaizConfiguracion, QStringLiteral("Rutas"),
                        QStringLiteral("ProgramaInfoSistema"), ruta)) {
            // Trimmed because GetKeyValue counts a value made only of blanks as found.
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
    // KeyVal is overwritten whatever the outcome, so a caller cannot pass a default in it.
    KeyVal = os::SettingsStore::Read(KeyRoot, KeyName, SubKeyRef, &ok);
    if (!ok)
        KeyVal.clear();
    return !KeyVal.isEmpty();
}
