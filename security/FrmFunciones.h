#pragma once

// The function browser: a child window of the main window. For now it shows its caption only.

#include "platform/forms/ChildWindow.h"

class FrmFunciones : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmFunciones(QWidget* parent = nullptr);
};
