#pragma once

// The function browser: a child window of the main window. For now it shows its caption only.

#include "platform/forms/FormBase.h"

#include <QWidget>

class FrmFunciones : public QWidget, public forms::FormBase {
    Q_OBJECT
public:
    explicit FrmFunciones(QWidget* parent = nullptr);

    // Runs once, from the constructor; its failures are reported by the window itself.
    void Form_Load();
};
