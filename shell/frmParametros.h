#pragma once

// The company parameters: the first row of table Sistema, edited through a second clsSistema
// and a controller without an order, a grid or tabs. The fields can be edited as soon as the
// window opens; nothing reaches the database until "&Aceptar" (the titular required) or
// "&Aplicar" (Esc) writes the row. "&Salir" closes. The row is read once per opening, so
// edits survive switching to another window and back. Nothing in the menu opens it.

#include "maintenance/MaintenanceWindow.h"

class QFrame;
class clsSistema;

class frmParametros : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit frmParametros(QWidget* parent = nullptr);

    // The controls beside the shared families (fraOrden 2: the state bar).
    forms::ControlArray<QPushButton> cmdAgregar;  // the "..." beside locality and province
    forms::ControlArray<QFrame> fraBoton;         // element 3: the buttons

    // ---- handlers of this window ----
    // The data object's cmdBoton, after the focused field is written; "&Salir" closes.
    void cmdAbm_Click(int Index) override;
    void cmdAgregar_Click(int Index);
    // Nothing before the activation has made the controller.
    void txtData_GotFocus(int Index) override;
    // Esc presses "&Aplicar", the window's cancel button.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // Enter types nothing here: the window does not move on with it.
    void Form_KeyPress(int& KeyAscii) override;

protected:
    // The pictures of the three buttons.
    void Form_Load() override;
    // Maximised; the row opened, the controller bound, the masks, the display, the fields on.
    void RunActivation(long& line) override;

private:
    void makeControls();
    clsSistema& Sistema();
};
