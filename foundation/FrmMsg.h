#pragma once

// The program's own message box: standard style numbers in, standard answers out, Spanish
// captions, the company name as caption, a fixed width and a height that follows the text.
// Shown only through basUsuarios::MostrarMensaje. It stays off the task bar, and within the
// screen: a message taller than the label's share of the screen, or than its own lines allow,
// scrolls inside the label's place, and the buttons move up into view (the layout in twips
// stays as designed).

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"

#include <QDialog>
#include <QHash>
#include <QRectF>

class QCheckBox;
class QKeyEvent;
class QPushButton;
class QScrollArea;
class QShowEvent;

namespace skin {
class SkinLabel;
}

class FrmMsg : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);

    skin::SkinLabel* lbl = nullptr;             // inside TextArea(), which scrolls it
    forms::ControlArray<QPushButton> CmdDatos;  // 0..2; Tag: the answer of a click
    forms::ControlArray<QCheckBox> Chk;         // 0..1; check-box mode (code 100)
    long Respuesta = 0;                         // the answer; 0 when closed

    // Lays the dialog out for the message and the code and shows it modally. An error in
    // the layout goes to ManejoErrores and the dialog is not shown.
    void mostrar(const QString& strMensaje, long strBotones, const QString& strNombreControl);

    // Handlers.
    void CmdDatos_Click(int Index);
    void Chk_Click(int Index);
    void Form_Activate();

    // The layout in twips as the dialog set it (left, top, width, height): the dialog itself
    // (its outer size; left and top as placed), the label, a button or a check box.
    QRectF Twips(const QWidget* w) const;

    QScrollArea* TextArea() const { return textArea_; }

    // Twips of the title bar and borders around the client area of the dialog.
    static constexpr int MarcoAncho = 90;
    static constexpr int MarcoAlto = 450;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void place(QWidget* w, double left, double top, double width, double height);
    void SetLeftTwips(QWidget* w, double left);
    void SetTopTwips(QWidget* w, double top);
    void SetWidthTwips(QWidget* w, double width);
    void SetHeightTwips(QWidget* w, double height);
    void applyGeometry(QWidget* w);
    void layOut(const QString& strMensaje, long strBotones, const QString& strNombreControl);
    // Makes the laid-out dialog fit its screen and show the whole message (pixels only).
    void fitToScreen();

    QHash<const QWidget*, QRectF> twips_;
    QScrollArea* textArea_ = nullptr;
};
