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
#include "platform/forms/TwipsLayout.h"

#include <QString>

#include <cstdint>

class QFrame;

class FrmSistemas : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmSistemas(QWidget* parent = nullptr);

    // Stores the table, the key column and a position; the activation sets the first two
    // itself and nothing reads the position.
    void Parametro(const QString& strNombreTabla, const QString& strNombreId, const QString& strPosicion);

    forms::ControlArray<QLabel> lblData;   // 0 "Código", 1 "Sistema", 2 "Orden", 3 "Base de Datos"
    forms::ControlArray<QFrame> fraOrden;  // element 2: the order bar
    QFrame* fraABM = nullptr;

    const forms::TwipsLayout& Twips() const { return layout_; }

    // The key box changes with the state: typed while adding, read-only while editing.
    void cmdAbm_Click(int Index) override;
    void txtData_KeyPress(int Index, int& KeyAscii) override;
    void txtData_KeyDown(int Index, int& KeyCode, int Shift) override;
    // The grid of this window answers no mouse button.
    void FgrData_MouseDown(int Button, int Shift, double X, double Y) override;

signals:
    // At unload, when the record shown has a key.
    void Terminado(const QString& strTabla, std::int32_t Id);

protected:
    void Form_Load() override;
    void Activar(long& line) override;
    void RecargarGrilla() override;
    void AlDescargar() override;

private:
    void construir();
    // The two frames lie on the tab pages, where the window's own layout puts them.
    void colocarEnPaginas();
    void anchosGrilla();
    void claveSegunEstado();
    bool soloLectura(int Index) const;

    forms::TwipsLayout layout_;
    QString mstrTabla;
    QString mstrId;
    QString mstrPosicion;
};
