#pragma once

// The template maintenance window: browses, searches, adds, edits and logically deletes the
// rows of one table (key first, name second) through a clsTablas and a clsABM. The table is
// given with Parametro before the window is first shown; its first activation binds it.
// Every maintenance window of the console follows this one.

#include "maintenance/MaintenanceWindow.h"
#include "platform/forms/TwipsLayout.h"

#include <QString>

#include <cstdint>

class QFrame;

namespace skin {
class SkinLabel;
}

class FrmTablas : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmTablas(QWidget* parent = nullptr);

    // The table, its key column, a position kept unread, and whether the server assigns
    // the key (the key box is then disabled).
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const QString& strPosicion = QString(), bool blnIdentity = false);
    bool mblnIdentity = false;

    // The controls beside the shared families.
    forms::ControlArray<QLabel> lblData;
    forms::ControlArray<QFrame> fraOrden;  // element 2: the order bar
    QFrame* fraABM = nullptr;

    const forms::TwipsLayout& Twips() const { return layout_; }

signals:
    // At unload, when the table has rows and the record shown has a key.
    void Terminado(const QString& strTabla, std::int32_t Id);

protected:
    void Form_Load() override;
    void Activar(long& line) override;
    void RecargarGrilla() override;
    void AlDescargar() override;

private:
    void construir();
    // The frames lie on the tab pages, placed where the window's own layout puts them.
    void colocarEnPaginas();

    forms::TwipsLayout layout_;
    QString mstrTabla;
    QString mstrId;
    QString mstrPosicion;
};
