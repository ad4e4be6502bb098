#include "foundation/FrmMsg.h"

#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/forms/FixedDialog.h"
#include "platform/forms/TwipsLayout.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

#include <cmath>

namespace {

// The answer codes are the standard box's (forms::MsgBoxResult).
using forms::MsgBoxResult::Abort;
using forms::MsgBoxResult::Cancel;
using forms::MsgBoxResult::Ignore;
using forms::MsgBoxResult::No;
using forms::MsgBoxResult::OK;
using forms::MsgBoxResult::Retry;
using forms::MsgBoxResult::Yes;

struct Button {
    int index;
    const char* caption;
    long answer;
};

// Buttons of a button set (the code without its icon value) and whether the two of a
// two-button set move right by half their width.
QList<Button> buttonsOf(int set, bool* shiftRight)
{
    namespace S = forms::MsgBoxStyle;
    *shiftRight = false;
    switch (set) {
    case S::OKOnly: return {{1, "&Aceptar", OK}};
    case S::OKCancel: *shiftRight = true; return {{0, "&Aceptar", OK}, {1, "&Cancelar", Cancel}};
    case S::AbortRetryIgnore:
        return {{0, "&Abortar", Abort}, {1, "&Reintentar", Retry}, {2, "&Ignorar", Ignore}};
    case S::YesNoCancel: return {{0, "&Si", Yes}, {1, "&No", No}, {2, "&Cancelar", Cancel}};
    case S::YesNo: *shiftRight = true; return {{0, "&Si", Yes}, {1, "&No", No}};
    case S::RetryCancel: *shiftRight = true; return {{0, "&Reintentar", Retry}, {1, "&Cancelar", Cancel}};
    default: return {};
    }
}

// The button set of a code made of an icon value (16, 32, 48, 64) and a set (0 to 5);
// -1 for any other code.
// What the dialog leaves below its lowest control, in twips.
constexpr double kMargenInferior = 150;

int buttonSetOf(long code)
{
    namespace S = forms::MsgBoxStyle;
    for (long icon : {S::Critical, S::Question, S::Exclamation, S::Information})
        if (code >= icon && code <= icon + S::RetryCancel)
            return int(code - icon);
    return -1;
}

}  // namespace

// A tool window stays off the task bar, parent or not (the start-up messages have none).
FrmMsg::FrmMsg(QWidget* parent)
    : QDialog(parent), forms::FormBase(QStringLiteral("FrmMsg"), QStringLiteral("frmMsg"))
{
    forms::SetFixedDialogFrame(this, forms::CloseBox::Shown, Qt::Tool);
    if (!forms::CurrentErrorHandler())
        basError::InstallErrorHandler();
    setObjectName(QStringLiteral("frmMsg"));
    setWindowIcon(QIcon());

    textArea_ = new QScrollArea(this);
    textArea_->setObjectName(QStringLiteral("lblArea"));
    textArea_->setFrameShape(QFrame::NoFrame);
    textArea_->setWidgetResizable(false);
    textArea_->setFocusPolicy(Qt::NoFocus);
    textArea_->viewport()->setAutoFillBackground(false);
    lbl = new skin::SkinLabel(textArea_);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textArea_->setWidget(lbl);
    // The scroll area would fill it with the default ground; the dialog's shows through.
    lbl->setAutoFillBackground(false);
    place(lbl, 975, 150, 3945, 260);

    const double botones[3][2] = {{585, 1050}, {2205, 1035}, {3840, 1035}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("CmdDatos_%1").arg(i));
        b->setAutoDefault(true);
        place(b, botones[i][0], botones[i][1], 1395, 315);
        b->setVisible(false);
        connect(b, &QPushButton::clicked, this, [this, i] { CmdDatos_Click(i); });
    }
    const double casillas[2][2] = {{690, 1515}, {3225, 1515}};
    for (int i = 0; i < 2; ++i) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QStringLiteral("Chk_%1").arg(i));
        c->setLayoutDirection(Qt::RightToLeft);  // the box on the right of the caption
        // Painted under any skin, with a caption that stands out from it.
        forms::SetBackColor(c, 0xFFC0C0);
        place(c, casillas[i][0], casillas[i][1], 2025, 270);
        c->setVisible(false);
        connect(c, &QCheckBox::clicked, this, [this, i] { Chk_Click(i); });
    }
    CmdDatos = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdDatos"));
    Chk = forms::ControlArray<QCheckBox>(this, QStringLiteral("Chk"));

    twips_.insert(this, QRectF(0, 0, 5775, 2165));
    applyGeometry(this);
}

QRectF FrmMsg::Twips(const QWidget* w) const
{
    return twips_.value(w);
}

void FrmMsg::applyGeometry(QWidget* w)
{
    const QRectF r = twips_.value(w);
    if (w == this) {
        // The outer size is the window's; the client area is what is left inside the frame.
        setFixedSize(forms::TwipsToPixels(r.width() - MarcoAncho),
                     forms::TwipsToPixels(r.height() - MarcoAlto));
        return;
    }
    if (w == lbl) {
        // The label's place is its scroll area's; the label itself scrolls inside it.
        textArea_->setGeometry(forms::TwipsToPixels(r.left()), forms::TwipsToPixels(r.top()),
                               forms::TwipsToPixels(r.width()), forms::TwipsToPixels(r.height()));
        lbl->resize(textArea_->size());
        return;
    }
    w->setGeometry(forms::TwipsToPixels(r.left()), forms::TwipsToPixels(r.top()),
                   forms::TwipsToPixels(r.width()), forms::TwipsToPixels(r.height()));
}

void FrmMsg::place(QWidget* w, double left, double top, double width, double height)
{
    twips_.insert(w, QRectF(left, top, width, height));
    applyGeometry(w);
}

void FrmMsg::SetLeftTwips(QWidget* w, double left)
{
    twips_[w].moveLeft(left);
    applyGeometry(w);
}

void FrmMsg::SetTopTwips(QWidget* w, double top)
{
    twips_[w].moveTop(top);
    applyGeometry(w);
}

void FrmMsg::SetWidthTwips(QWidget* w, double width)
{
    twips_[w].setWidth(width);
    applyGeometry(w);
}

void FrmMsg::SetHeightTwips(QWidget* w, double height)
{
    twips_[w].setHeight(height);
    applyGeometry(w);
}

void FrmMsg::mostrar(const QString& strMensaje, long strBotones, const QString& strNombreControl)
{
    const bool ok = Guard(QStringLiteral("mostrar"),
                          [&] { layOut(strMensaje, strBotones, strNombreControl); });
    if (!ok)
        return;
    forms::ShowModal(this);
}

void FrmMsg::layOut(const QString& strMensaje, long strBotones, const QString& strNombreControl)
{
    forms::SetCaption(this, objSistema ? objSistema->Empresa : QString());

    skin::ApplyMainSkin(this);

    // Lines of 32 characters, one more for the margin; the count is a 16-bit integer and
    // so is the label's height.
    const long largo = vb::Len(strMensaje);
    const long lineas = (largo + 31) / 32 + 1;
    if (lineas > 32767 || 260 * lineas > 32767)
        vb::RaiseRuntime(vb::ErrNumber::Overflow);

    QFont f = lbl->font();
    f.setPointSize(10);
    f.setBold(true);
    lbl->setFont(f);
    QString texto = strMensaje;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl->setText(texto);
    SetHeightTwips(lbl, 260.0 * lineas);

    if (lineas > 2) {
        const QRectF r = twips_.value(lbl);
        const double top = r.top() + r.height() + 100;
        for (QPushButton* b : CmdDatos.Elements())
            SetTopTwips(b, top);
        for (QCheckBox* c : Chk.Elements())
            SetTopTwips(c, top);
    }
    const QRectF b0 = twips_.value(CmdDatos(0));
    SetHeightTwips(this, b0.top() + b0.height() + 800);

    if (strBotones == 100) {
        const int coma = vb::InStr(strNombreControl, QStringLiteral(","));
        const QString uno = vb::Trim(vb::Left(strNombreControl, coma - 1));
        const QString dos = vb::Trim(vb::Mid(strNombreControl, coma + 1, 30));
        const QString textos[2] = {uno, dos};
        for (int i = 0; i < 2; ++i) {
            QCheckBox* c = Chk(i);
            c->setText(textos[i]);
            SetWidthTwips(c, 100.0 * vb::Len(textos[i]) + 150);
            // A caption wider than its hundred twips a letter takes the room beside it.
            forms::GrowToText(c);
            twips_[c].setWidth(forms::PixelsToTwips(c->width()));
            c->setVisible(true);
        }
        // The boxes stand lower than the buttons the height is counted from: the client
        // area still holds them, with the margin the buttons have below them.
        const QRectF chk = twips_.value(Chk(0));
        const double alto = chk.top() + chk.height() + kMargenInferior + MarcoAlto;
        if (twips_.value(this).height() < alto)
            SetHeightTwips(this, alto);
    } else {
        bool desplazar = false;
        for (const Button& b : buttonsOf(buttonSetOf(strBotones), &desplazar)) {
            QPushButton* boton = CmdDatos(b.index);
            boton->setVisible(true);
            boton->setText(QString::fromUtf8(b.caption));
            forms::SetTag(boton, QString::number(b.answer));
            if (desplazar) {
                const QRectF r = twips_.value(boton);
                SetLeftTwips(boton, r.left() + r.width() / 2);
            }
        }
    }

    fitToScreen();
    basGeneral::CentrarFormulario(this, 0, 0);
    twips_[this].moveTopLeft(QPointF(forms::Left(this), forms::Top(this)));
}

void FrmMsg::fitToScreen()
{
    // What the message needs: the designed place at least, more where its words do not
    // wrap to 32 characters a line or its line breaks add lines.
    const QSize lugar = textArea_->size();
    const int ancho = std::max(lugar.width(), lbl->minimumSizeHint().width());
    const int alto = std::max(lugar.height(), lbl->heightForWidth(ancho));
    lbl->resize(ancho, alto);

    // A dialog taller than the screen's free area gives up the difference from the label's
    // place (a few lines always stay), and the buttons below it move up by as much.
    const int disponible = forms::PlacementArea(this).height();
    const int sobra = forms::TwipsToPixels(twips_.value(this).height()) - disponible;
    const int minimo = std::min(lugar.height(), 3 * fontMetrics().lineSpacing());
    const int recorte = std::clamp(sobra, 0, lugar.height() - minimo);
    QSize visible(lugar.width(), lugar.height() - recorte);
    // The scroll bar goes in the margin on the label's right, not over the text.
    const int barra = textArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, textArea_);
    const bool vertical = alto > visible.height();
    if (vertical)
        visible.rwidth() += barra;
    const bool horizontal = ancho > lugar.width();
    if (horizontal)
        visible.rheight() += std::min(barra, recorte);
    textArea_->resize(visible);
    textArea_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    textArea_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Scrolled text is read with the keys too.
    textArea_->setFocusPolicy(vertical || horizontal ? Qt::StrongFocus : Qt::NoFocus);
    if (recorte == 0)
        return;
    for (QPushButton* b : CmdDatos.Elements())
        b->move(b->x(), b->y() - recorte);
    for (QCheckBox* c : Chk.Elements())
        c->move(c->x(), c->y() - recorte);
    setFixedHeight(height() - recorte);
}

void FrmMsg::CmdDatos_Click(int Index)
{
    Guard(QStringLiteral("CmdDatos_Click"), [&] {
        Respuesta = long(vb::Val(forms::Tag(CmdDatos(Index))));
        hide();
    });
}

void FrmMsg::Chk_Click(int Index)
{
    Guard(QStringLiteral("Chk_Click"), [&] {
        Respuesta = Index;
        hide();
    });
}

void FrmMsg::Form_Activate()
{
    Guard(QStringLiteral("Form_Activate"), [&] {
        if (!CmdDatos(0)->isHidden())
            CmdDatos(0)->setFocus(Qt::ActiveWindowFocusReason);
        else if (!CmdDatos(1)->isHidden())
            CmdDatos(1)->setFocus(Qt::ActiveWindowFocusReason);  // the one button shown
        else if (!Chk(0)->isHidden())
            Chk(0)->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void FrmMsg::keyPressEvent(QKeyEvent* e)
{
    // Escape does nothing: only a button, a check box or the close box end the dialog.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmMsg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Form_Activate();
}
