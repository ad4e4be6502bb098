#pragma once

// The start-up prompt "Ubicación de Base de Datos": one setting asked for at a time.
// Its Tag carries the mode in ("SQL") and the answer out: "1" accepted, "2" ignored,
// "" cancelled or closed.

#include "platform/forms/FormBase.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCloseEvent;
class QShowEvent;

class FRM_NoBase : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    explicit FRM_NoBase(QWidget* parent = nullptr);

    QPlainTextEdit* LBL_Msg = nullptr;  // the prompt, read-only
    QLineEdit* TXT_Path = nullptr;      // the answer, at most 128 characters
    QPushButton* CMD_Aceptar = nullptr;
    QPushButton* CMD_Cancelar = nullptr;
    QPushButton* CMD_Ignorar = nullptr;
    QPushButton* CMD_Buscar = nullptr;  // browse; hidden in mode "SQL"

    // Handlers, as the buttons and the window reach them.
    void CMD_Aceptar_Click();
    void CMD_Cancelar_Click();
    void CMD_Ignorar_Click();
    void Form_Activate();

    // The close box and the platform's close key refuse the prompt.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
};
