/*
 * Asks for a user and password in a modal dialog, has basUsuarios check them, and either accepts
 * the dialog or raises an error with a catalogue text. The constructor builds the controls,
 * connects them and runs Form_Load last. The "Aceptar" button and Enter in the password box both
 * lead to signIn, which sets signedIn_ on success. That flag and sessionOpen_ then decide whether
 * a rejection or a close request ends the program, cancels the dialog or is ignored.
 */
#include "shell/frmSplash.h"

#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "platform/forms/FixedDialog.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextBox.h"
#include "platform/skin/Skn.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "shell/basUsuarios.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Source and catalogue code of the error each refusal raises.
struct Refusal {
    // The value VrificaUsuario returned, which signIn looks up.
    int result;
    const char* source;
    // The number handed to basError::Mensajes to get the text shown.
    int message;
};
// IngresoOk has no row because signIn deals with it before searching. The sources hold non-ASCII
// letters, so they are read with fromUtf8.
constexpr Refusal kRefusals[] = {
    {basUsuarios::IngresoSinPermiso, "Sin Permiso", 20},
    {basUsuarios::IngresoClaveErronea, "Contraseña erronea", 21},
    {basUsuarios::IngresoUsuarioInexistente, "Usuario Incorrecto", 22},
    {basUsuarios::IngresoSinUsuario, "Usuario Incorrecto", 23},
    {basUsuarios::IngresoUsuarioDeshabilitado, "Usuario Incorrecto", 24},
};

// A small padlock, drawn so the dialog carries no image file.
QPixmap padlock()
{
    // The coordinates below are fixed for a side of 56: the body runs from x 8 to 48, leaving 8 on
    // each side. Changing the side alone does not scale the drawing.
    const int lado = 56;
    QPixmap pm(lado, lado);
    // A new pixmap starts with undefined contents, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen arco(QColor(90, 90, 100), 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arco);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse. Its box
    // is centred on y 20 (6 + 28 / 2), where the two straight legs begin; they reach y 26, and the
    // body, painted later from y 24, covers their ends.
    p.drawArc(QRectF(16, 6, 24, 28), 0, 180 * 16);
    p.drawLine(QPointF(16, 20), QPointF(16, 26));
    p.drawLine(QPointF(40, 20), QPointF(40, 26));
    p.setPen(QPen(QColor(120, 90, 20), 1.5));
    p.setBrush(QColor(214, 170, 48));
    p.drawRoundedRect(QRectF(8, 24, 40, 28), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 10));
    p.drawEllipse(QRectF(24, 31, 8, 8));
    // Starts at y 37 inside the circle, which ends at 39, so the two shapes join into one keyhole.
    p.drawRect(QRectF(26.5, 37, 3, 9));
    return pm;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent, bool sessionOpen)
    : QDialog(parent),
      forms::FormBase(QStringLiteral("frmSplash"), QStringLiteral("FrmSplash")),
      sessionOpen_(sessionOpen)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString::fromUtf8("Inico de seción"));
    // A fixed frame without a control box: only the two buttons close it.
    forms::SetFixedDialogFrame(this, forms::CloseBox::None);
    setModal(true);

    lblTitulo = new skin::SkinLabel(QString::fromUtf8("Inicio de Sesión"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = forms::ScaledFont(lblTitulo->font(), 1.5);
    titulo.setBold(true);
    lblTitulo->setFont(titulo);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(padlock());
    imgLogo->setAlignment(Qt::AlignCenter);

    lblUsuario = new skin::SkinLabel(QStringLiteral("Usuario"), this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    lblUsuario->setBuddy(txtUserName);

    lblPassword = new skin::SkinLabel(QString::fromUtf8("Contraseña"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    forms::SetPasswordChar(txtPassword, u'*');
    lblPassword->setBuddy(txtPassword);
    // Half of a surrogate pair could never match a stored name or password.
    forms::DropLoneSurrogatesOnEdit(txtUserName);
    forms::DropLoneSurrogatesOnEdit(txtPassword);

    cmdOk = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Salir"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No default button, which Enter in the password box would press after signing in: Enter
    // on a button presses that button (eventFilter), nothing else.
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, so clearing the
        // default flag alone would not be enough.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }

    txtAviso = new QPlainTextEdit(this);
    txtAviso->setObjectName(QStringLiteral("txtAviso"));
    txtAviso->setReadOnly(true);
    // Keeps the notice out of the Tab order and stops a click from taking the focus from the
    // boxes.
    txtAviso->setFocusPolicy(Qt::NoFocus);
    txtAviso->setPlainText(
        QString::fromUtf8("Acceso reservado a personal autorizado. Ingrese su usuario y su contraseña; "
                          "cada ingreso queda registrado. Si olvidó su clave, consulte al administrador."));
    txtAviso->setMinimumWidth(320);
    // Room for five lines plus 12 pixels: with a line spacing of 16 the height is 92.
    txtAviso->setFixedHeight(txtAviso->fontMetrics().lineSpacing() * 5 + 12);

    auto* datos = new QGridLayout;
    datos->addWidget(lblUsuario, 0, 0);
    datos->addWidget(txtUserName, 0, 1);
    datos->addWidget(lblPassword, 1, 0);
    datos->addWidget(txtPassword, 1, 1);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(imgLogo, 0, Qt::AlignTop);
    cuerpo->addLayout(datos, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdOk);
    botones->addWidget(cmdCancel);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(lblTitulo);
    raiz->addLayout(cuerpo);
    raiz->addWidget(txtAviso);
    raiz->addLayout(botones);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    txtUserName->setFocus();

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] {
        // 13 is the carriage return the handlers test for. They take it by reference and may zero
        // it, hence a local variable.
        int KeyAscii = 13;
        txtPassword_KeyPress(KeyAscii);
    });
    connect(txtUserName, &QLineEdit::returnPressed, this, [this] {
        int KeyAscii = 13;
        txtUserName_KeyPress(KeyAscii);
    });

    // Last, because it uses controls created above.
    Form_Load();
}

void frmSplash::Form_Load()
{
    Guard(QStringLiteral("Form_Load"), [this] {
        skin::ApplyMainSkin(this);
        forms::SetDefaultMousePointer();
        // The size is settled after the skin is applied and before the dialog is centred.
        adjustSize();
        basGeneral::CentrarFormulario(this, 0, 0);
        // What the user window stored of a longer password is all that is compared: the box
        // takes as much as those boxes do.
        if (const int largo = basUsuarios::LargoMaximoClave(); largo > 0)
            txtPassword->setMaxLength(largo);
    });
}

void frmSplash::signIn()
{
    // Both texts are trimmed first, so blanks typed around a password do not count.
    const int resultado = basUsuarios::VrificaUsuario(vb::Trim(txtUserName->text()),
                                                      vb::Trim(txtPassword->text()));
    if (resultado == basUsuarios::IngresoOk) {
        // Set before accept, so whatever reacts to the dialog finishing already reads SignedIn as
        // true.
        signedIn_ = true;
        accept();
        return;
    }
    for (const Refusal& r : kRefusals)
        if (r.result == resultado)
            throw vb::ErrObject(vb::ErrNumber::Validation, QString::fromUtf8(r.source),
                                basError::Mensajes(r.message));
    // A result without a row in kRefusals still refuses the sign-in, with message 22. Every throw
    // here leaves signedIn_ false and the dialog not accepted.
    throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Usuario Incorrecto"),
                        basError::Mensajes(22));
}

void frmSplash::cmdOK_Click()
{
    Guard(QStringLiteral("cmdOK_Click"), [this] { signIn(); });
}

void frmSplash::txtPassword_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("txtPassword_KeyPress"), [this, &KeyAscii] {
        if (KeyAscii != 13)
            return;
        // Zeroed before signIn, so the caller sees the key as consumed even when the sign-in
        // throws.
        KeyAscii = 0;
        signIn();
    });
}

void frmSplash::txtUserName_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("txtUserName_KeyPress"), [this, &KeyAscii] {
        if (KeyAscii != 13)
            return;
        KeyAscii = 0;
        txtPassword->setFocus(Qt::TabFocusReason);
        // The next character typed replaces a password left from an earlier try.
        txtPassword->selectAll();
    });
}

void frmSplash::cmdCancel_Click()
{
    // Only the hiding is guarded; EndProgram follows outside, and this function is declared never
    // to return.
    Guard(QStringLiteral("cmdCancel_Click"), [this] { hide(); });
    // At once and without a question, whatever happened above.
    forms::EndProgram(0);
}

void frmSplash::reject()
{
    if (signedIn_ || sessionOpen_) {
        QDialog::reject();
        return;
    }
    cmdCancel_Click();
}

// QDialog's own handler would call reject, which at the first sign-in ends the program, so the
// event is decided here instead.
void frmSplash::closeEvent(QCloseEvent* event)
{
    if (signedIn_) {
        event->accept();
        return;
    }
    event->ignore();
    // The dialog has no close box: at the first sign-in a window manager's close (its button
    // or its key) leaves it as it is, and only "Aceptar" and "Salir" close it. Over a
    // session it cancels, as Escape does.
    if (sessionOpen_)
        reject();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* boton = qobject_cast<QPushButton*>(watched);
        // Enter on the numeric keypad carries the keypad modifier; it is masked out so that both
        // Enter keys count, while Shift+Enter still goes to the base class.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (boton && mods == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            boton->click();
            // The key stops here, so neither the button nor the dialog handles it again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
