#pragma once

// The password change: the signed-in user types the current password and the new one
// twice; "&Aceptar" hands them to CambioPassword, which checks and stores. A refusal is
// shown and the dialog stays with what was typed; a change is announced and closes it.

#include "platform/forms/ControlArray.h"
#include "platform/forms/FormBase.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TwipsLayout.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

class FrmCambioClave : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmCambioClave(QWidget* parent = nullptr);

    // ---- handlers (the buttons reach them; tests call them directly) ----
    void Form_Load();
    void CmdData_Click(int Index);  // 0 "&Aceptar", 1 "&Cancelar"

    forms::ControlArray<QFrame> FraData;
    forms::ControlArray<QLabel> lblData;
    // 0 the user (disabled), 1 the current password, 2 the new one, 3 the new one again.
    forms::ControlArray<forms::TextBox> TxtData;
    forms::ControlArray<QPushButton> CmdData;

    const forms::TwipsLayout& Twips() const { return layout_; }

private:
    void aceptar();

    forms::TwipsLayout layout_;
};
