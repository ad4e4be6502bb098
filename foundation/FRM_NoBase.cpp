/*
 * Builds the start-up prompt in code and turns the way it is closed into an answer. Each button
 * handler sets the Tag, adjusts TXT_Path and hides the window, so the object outlives the prompt
 * and its caller can read both afterwards. Closing by any other route goes through reject, which
 * leaves the same answer as Cancelar. Showing the window centres it through Form_Activate.
 */
#include "foundation/FRM_NoBase.h"

#include "foundation/basError.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Position and size are in twips. The parent owns the widget, so nothing here deletes it.
template <class T>
T* createAt(QWidget* padre, const char* nombre, int left, int top, int width, int height)
{
    auto* w = new T(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    forms::Move(w, left, top, width, height);
    return w;
}

}  // namespace

// A tool window stays off the task bar; the prompts come before any other window.
FRM_NoBase::FRM_NoBase(QWidget* parent) : QDialog(parent), forms::FormBase(QStringLiteral("FRM_NoBase"))
{
    forms::SetFixedDialogFrame(this, forms::CloseBox::Shown, Qt::Tool);
    // An error handler that is already installed is kept; the default goes in only when there is
    // none, as this window may be the first one created.
    if (!forms::CurrentErrorHandler())
        basError::InstallErrorHandler();
    setObjectName(QStringLiteral("FRM_NoBase"));
    setWindowTitle(QString::fromUtf8("Ubicación de Base de Datos"));
    setFixedSize(forms::TwipsToPixels(4950), forms::TwipsToPixels(2505));

    LBL_Msg = createAt<QPlainTextEdit>(this, "LBL_Msg", 150, 180, 4320, 1050);
    LBL_Msg->setReadOnly(true);
    LBL_Msg->setFocusPolicy(Qt::NoFocus);
    TXT_Path = createAt<QLineEdit>(this, "TXT_Path", 120, 1320, 4335, 315);
    // The typing limit of the prompt; nothing longer is stored through it.
    TXT_Path->setMaxLength(128);
    // The answer goes to the settings file, which holds no half of a surrogate pair.
    forms::DropLoneSurrogatesOnEdit(TXT_Path);
    CMD_Aceptar = createAt<QPushButton>(this, "CMD_Aceptar", 105, 1830, 1335, 435);
    CMD_Aceptar->setText(QStringLiteral("&Aceptar"));
    CMD_Cancelar = createAt<QPushButton>(this, "CMD_Cancelar", 1845, 1845, 1335, 435);
    CMD_Cancelar->setText(QStringLiteral("&Cancelar"));
    CMD_Ignorar = createAt<QPushButton>(this, "CMD_Ignorar", 3510, 1830, 1335, 435);
    CMD_Ignorar->setText(QStringLiteral("&Ignorar"));
    CMD_Buscar = createAt<QPushButton>(this, "CMD_Buscar", 4545, 1350, 315, 315);
    CMD_Buscar->setText(QStringLiteral("..."));
    // Created hidden; nothing in this class shows it or connects its click.
    CMD_Buscar->setVisible(false);
    setTabOrder(TXT_Path, CMD_Aceptar);
    setTabOrder(CMD_Aceptar, CMD_Cancelar);
    setTabOrder(CMD_Cancelar, CMD_Ignorar);
    TXT_Path->setFocus();

    connect(CMD_Aceptar, &QPushButton::clicked, this, [this] { CMD_Aceptar_Click(); });
    connect(CMD_Cancelar, &QPushButton::clicked, this, [this] { CMD_Cancelar_Click(); });
    connect(CMD_Ignorar, &QPushButton::clicked, this, [this] { CMD_Ignorar_Click(); });
}

void FRM_NoBase::CMD_Aceptar_Click()
{
    Guard(QStringLiteral("CMD_Aceptar_Click"), [&] {
        forms::SetTag(this, QStringLiteral("1"));
        // An accepted blank is stored as "0", so the text differs from the empty one that Cancelar
        // and Ignorar leave.
        if (TXT_Path->text().isEmpty())
            TXT_Path->setText(QStringLiteral("0"));
        hide();
    });
}

void FRM_NoBase::CMD_Cancelar_Click()
{
    Guard(QStringLiteral("CMD_Cancelar_Click"), [&] {
        // The empty Tag also replaces any mode the caller had put there, so a refusal cannot be
        // read as the mode.
        forms::SetTag(this, QString());
        TXT_Path->clear();
        hide();
    });
}

void FRM_NoBase::CMD_Ignorar_Click()
{
    Guard(QStringLiteral("CMD_Ignorar_Click"), [&] {
        // The text is cleared here as well, so only the Tag tells an ignored prompt from a
        // cancelled one.
        forms::SetTag(this, QStringLiteral("2"));
        TXT_Path->clear();
        hide();
    });
}

void FRM_NoBase::Form_Activate()
{
    Guard(QStringLiteral("Form_Activate"), [&] {
        // Half the room left over goes on each side: a 4950 wide window on a 19200 wide screen
        // gets a left of 7125.
        forms::SetLeft(this, (forms::ScreenWidthTwips() - forms::Width(this)) / 2);
        forms::SetTop(this, (forms::ScreenHeightTwips() - forms::Height(this)) / 2);
        // On a screen smaller than the prompt its title bar and buttons stay reachable.
        forms::KeepInsideArea(this);
    });
}

void FRM_NoBase::reject()
{
    // Closing unloads the prompt: its answer then reads as a refusal.
    Guard(QStringLiteral("Form_Unload"), [&] {
        forms::SetTag(this, QString());
        TXT_Path->clear();
    });
    // Called after the answer is wiped, because it ends the dialog and the caller may read the Tag
    // straight away.
    QDialog::reject();
}

void FRM_NoBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Skipping them keeps the prompt where the user moved it.
    if (!e->spontaneous())
        Form_Activate();
}
