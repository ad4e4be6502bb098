#pragma once

// The password change dialog. For now it shows its caption and a button to leave.

#include "platform/forms/FormBase.h"

#include <QDialog>

class QPushButton;

class FrmCambioClave : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmCambioClave(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSalir_Click();

    QPushButton* cmdSalir = nullptr;
};
