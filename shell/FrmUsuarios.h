#pragma once

// The user window: the template maintenance window on Usuarios (key UsuarioId, main
// database) with the full name, a disabled mark and a password typed twice. The password
// box is bound to no column: it never shows what is stored, and only a save turns what it
// holds, confirmed by the repeat box, into the stored pair Password / Nro. An empty box
// keeps the stored pair. The grid never holds the pair.

#include "maintenance/MaintenanceWindow.h"

class FrmUsuarios : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmUsuarios(QWidget* parent = nullptr);

    // Kept and read by nothing: the activation names the table and its key itself.
    using MaintenanceWindow::Parametro;

    forms::ControlArray<forms::TextBox> TxtPassword;  // 0: the repeat box

protected:
    // The password box empty, and as long as a password sign-in can match.
    void AfterFirstDisplay(long& line) override;
    // Browsing: the password box empty and the repeat box hidden; adding or editing: the
    // repeat box shown, emptied as the add or edit begins.
    void AfterStateChange(bool wasEditing) override;
    // The boxes must agree and hold a password sign-in can match; then the pair the save
    // sends is worked out once. False (with the reason shown) stops the save.
    bool BeforeSave() override;
    void RowOpened() override;
    // No mask filters the password box.
    bool TakesMask(int Index) const override;

private:
    void showRepeat(bool visible);
};
