#pragma once

// The systems window: a child window of the main window. For now it shows its caption only.

#include "platform/forms/ChildWindow.h"

class FrmSistemas : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmSistemas(QWidget* parent = nullptr);
};
