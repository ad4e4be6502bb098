#pragma once

// The systems window: a child window of the main window. For now it shows its caption only.

#include "platform/forms/FormBase.h"

#include <QWidget>

class FrmSistemas : public QWidget, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmSistemas(QWidget* parent = nullptr);

    // Runs once, from the constructor; its failures are reported by the window itself.
    void Form_Load();
};
