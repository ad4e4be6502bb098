#pragma once

// The profile editor: a child window of the main window. For now it shows its caption only.

#include "platform/forms/ChildWindow.h"

class FrmPermisos : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmPermisos(QWidget* parent = nullptr);
};
