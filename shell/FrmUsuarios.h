#pragma once

// The user window: a child window of the main window. For now it shows its caption only.

#include "platform/forms/FormBase.h"

#include <QWidget>

class FrmUsuarios : public QWidget, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmUsuarios(QWidget* parent = nullptr);

    // Runs once, from the constructor; its failures are reported by the window itself.
    void Form_Load();
};
