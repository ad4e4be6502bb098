#pragma once

// The menu tree editor: a child window of the main window. For now it shows its caption only.

#include "platform/forms/ChildWindow.h"

class FrmPlanCuentas : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmPlanCuentas(QWidget* parent = nullptr);
};
