#pragma once

// The template maintenance window: browses, searches, adds, edits and logically deletes the
// rows of one table (key first, name second) through a clsTablas and a clsABM. The table is
// given with Parametro before the window is first shown; its first activation binds it.
// Every maintenance window of the console follows this one.

#include "maintenance/MaintenanceWindow.h"

#include <QString>

class FrmTablas : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmTablas(QWidget* parent = nullptr);

    // The table, its key column, a position kept unread, and whether the server assigns
    // the key (the key box is then disabled).
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const QString& strPosicion = QString(), bool blnIdentity = false);
    bool mblnIdentity = false;

protected:
    // The third field: "Basico" on Categorias, hidden on any other table.
    void BindOwnFields(long& line) override;
    bool KeyFromServer() const override { return mblnIdentity; }
};
