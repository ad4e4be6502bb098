#pragma once

// The user window: a child window of the main window. For now it shows its caption only.

#include "platform/forms/ChildWindow.h"

class FrmUsuarios : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmUsuarios(QWidget* parent = nullptr);
};
