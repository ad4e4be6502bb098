#pragma once

// The menu tree editor: a child window of the main window. For now it shows its caption only.

#include "platform/forms/FormBase.h"

#include <QWidget>

class FrmPlanCuentas : public QWidget, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmPlanCuentas(QWidget* parent = nullptr);

    // Runs once, from the constructor; its failures are reported by the window itself.
    void Form_Load();
};
