#pragma once

// The user window: the template maintenance window on Usuarios (key UsuarioId, main
// database) with the full name, a disabled mark and a password typed twice. The password
// box is bound to no column: it never shows what is stored, and only a save turns what it
// holds, confirmed by the repeat box, into the stored pair Password / Nro. An empty box
// keeps the stored pair. The grid never holds the pair.

#include "maintenance/MaintenanceWindow.h"
#include "platform/forms/TwipsLayout.h"

#include <QString>

#include <cstdint>

class QFrame;

class FrmUsuarios : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmUsuarios(QWidget* parent = nullptr);

    // Kept and read by nothing: the activation names the table and its key itself.
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const QString& strPosicion = QString());

    // The controls beside the shared families.
    forms::ControlArray<QLabel> lblData;
    forms::ControlArray<QFrame> fraOrden;            // element 2: the order bar
    forms::ControlArray<forms::TextBox> TxtPassword;  // 0: the repeat box
    QFrame* fraABM = nullptr;

    const forms::TwipsLayout& Twips() const { return layout_; }

    // ---- where the window differs from the template ----
    void cmdAbm_Click(int Index) override;
    void fgrData_DblClick() override;
    void fgrData_KeyDown(int& KeyCode, int Shift) override;
    // The grid has no sort.
    void FgrData_MouseDown(int Button, int Shift, double X, double Y) override;
    // No mask filters the password box.
    void txtData_KeyPress(int Index, int& KeyAscii) override;
    void txtData_KeyDown(int Index, int& KeyCode, int Shift) override;

signals:
    // At unload, when the table has rows and the user shown has a key.
    void Terminado(const QString& strTabla, std::int32_t Id);

protected:
    void Form_Load() override;
    void Activar(long& line) override;
    void RecargarGrilla() override;
    void AlDescargar() override;

private:
    void construir();
    void colocarEnPaginas();
    // The grid without the password pair, and its widths.
    void cargarGrilla();
    void mostrarRepeticion(bool blnVisible);
    // Before a save: the boxes must agree and hold a password sign-in can match; then the
    // pair the save sends is worked out once. False (with the reason shown) stops the save.
    bool prepararClave();

    forms::TwipsLayout layout_;
    QString mstrTabla;
    QString mstrId;
    QString mstrPosicion;
};
