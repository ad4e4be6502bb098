#pragma once

// The systems window: the register of the suite's applications (table Sistemas), browsed in
// a grid and opened on a second page, added, edited, logically deleted and looked up through
// a clsTablas and a clsABM, on the maintenance-window pattern. Its first activation binds
// the table itself; the rows kept here are those the profile editor and the function
// browser offer.
//
// The key box is typed while adding and read-only while editing: a system's key is what its
// menu items, profiles and grants point to, so a changed key would orphan them all.

#include "maintenance/MaintenanceWindow.h"

class FrmSistemas : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmSistemas(QWidget* parent = nullptr);

    // Stores the table, the key column and a position; the activation sets the first two
    // itself and nothing reads the position.
    using MaintenanceWindow::Parametro;

protected:
    // The key box: read-only while editing.
    void AfterStateChange(bool wasEditing) override;
    // A read-only box refuses edits itself; its mask would write past that, so it gets no keys.
    bool TakesMask(int Index) const override;
    // Only a stored record has a key to tell: not one being added, nor an empty position.
    bool ShownKey(std::int32_t& Id) override;
};
