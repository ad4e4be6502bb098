#pragma once

// What every maintenance window shares (FrmTablas and its copies): the control families the
// controller binds, the handlers of the template window, and the plumbing under them — the
// activation once per opening, the key preview that turns Enter into Tab, the bound boxes'
// focus and keys wired to the controller and the edit masks, and an unload that lets go of
// the data object and the controller without deleting them under a running click.
//
// A window builds its controls in its constructor, fills the families it has, calls Wire(),
// and writes its own activation steps in Activar(). The handlers are virtual, so a copy
// overrides only where it differs; each runs inside the guard with the window's prefix
// ("frmTablas.cmdAbm_Click"). See docs/adding-a-window.md.

#include "foundation/DataClass.h"
#include "maintenance/clsABM.h"
#include "platform/forms/ChildWindow.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/TabPages.h"
#include "platform/forms/TextBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <span>

class QCloseEvent;
class QFrame;

namespace forms {
class ChildFrame;
class TwipsLayout;
}
namespace grid {
class FlexGrid;
}

class MaintenanceWindow : public forms::ChildWindow {
    Q_OBJECT
public:
    ~MaintenanceWindow() override;

    // One of the ten buttons: index, caption and place in twips, in the button bar or on
    // the window itself.
    struct BotonABM {
        int indice;
        const char* texto;
        double left, top, width, height;
        bool enBarra;
    };

    // The families and controls of a maintenance window; a window fills what it has.
    forms::ControlArray<QPushButton> CmdABM;
    forms::ControlArray<QWidget> FraData;
    forms::ControlArray<forms::TextBox> TxtData;
    forms::ControlArray<QCheckBox> ChkData;
    forms::ControlArray<forms::ComboBox> CmbData;
    forms::ControlArray<grid::FlexGrid> FgrData;
    forms::ComboBox* cmbOrden = nullptr;
    forms::TabPages* SSTData = nullptr;
    QLabel* lblEstado = nullptr;
    forms::TextBox* TxtAux1 = nullptr;
    forms::TextBox* TxtAux2 = nullptr;

    // The controller is adding or editing over a table that has rows: what the close box
    // keeps. An add on an empty table holds nothing the window would refuse to drop.
    bool IsEditing() const override
    {
        return mobjABM && mobjDatos && mobjABM->IsEditing() && !mobjDatos->rsEOF();
    }

    // The activation has run for this opening.
    bool Activado() const { return mblnActivado; }
    // Null before the activation and after the unload.
    clsABM* Controlador() const { return mobjABM.data(); }
    DataClass* Datos() const { return mobjDatos.get(); }

    // ---- handlers, as the events reach them (tests call them directly) ----
    // Once per opening: sets the mark, then the window's Activar.
    virtual void Form_Activate();
    // Refuses (Cancel 1, message 5) while adding or editing a non-empty table; otherwise
    // AlDescargar, then the data object and the controller go and the mark is cleared.
    virtual void Form_Unload(int& Cancel);
    virtual void Form_KeyDown(int& KeyCode, int Shift);
    virtual void Form_KeyPress(int& KeyAscii);  // Enter: one Tab
    virtual void cmdAbm_Click(int Index);
    virtual void SSTData_Click();
    virtual void fgrData_DblClick();
    virtual void fgrData_KeyDown(int& KeyCode, int Shift);
    virtual void FgrData_MouseDown(int Button, int Shift, double X, double Y);
    virtual void txtData_GotFocus(int Index);
    virtual void txtData_KeyPress(int Index, int& KeyAscii);
    virtual void txtData_KeyDown(int Index, int& KeyCode, int Shift);
    virtual void txtData_Validate(int Index, bool& Cancel);
    virtual void TxtData_LostFocus(int Index);
    virtual void chkData_Validate(int Index, bool& Cancel);
    virtual void cmbData_Validate(int Index, bool& Cancel);
    virtual void cmbOrden_LostFocus();
    virtual void cmbOrden_Validate(bool& Cancel);

protected:
    MaintenanceWindow(const QString& formName, const QString& caption, QWidget* parent,
                      const QString& originPrefix);

    // Connects the families filled so far to the handlers: buttons, tabs, grid 0, the
    // text boxes' keys and focus, check boxes, combos, the order combo; the key preview;
    // the activation of the window's frame, and its fixed border unless the window is one
    // the user may resize.
    void Wire(bool fixedBorder = true);

    // The activation steps after the mark; raises freely (the mark stays set).
    virtual void Activar(long& line) = 0;
    // A save has returned the controller to browsing (click step 3): reload the grid.
    virtual void RecargarGrilla() {}
    // Unload step 1, before the data object goes.
    virtual void AlDescargar() {}

    // Made by Activar: the data object and the controller bound to it.
    std::shared_ptr<DataClass> mobjDatos;
    QPointer<clsABM> mobjABM;
    // The controller and the data object; a window whose activation did not make them
    // raises 91 here, reported by the handler that asked.
    clsABM& ABM() const;
    DataClass& Objeto() const;
    // The order combo of the template: the name column, then the key column, the first chosen.
    void LlenarOrden(DataClass& datos);
    // What every maintenance window hands the controller: its families, the state label, the
    // grid when it has one, the tabs, the order combo and the hidden boxes, with the tool
    // tips and pictures; the key box enabled. A window changes what differs.
    clsABM::Arguments ArgumentosPlantilla(const QString& NameObjRecursos);

    // ---- building the controls ----
    // Where a window puts, in twips, the controls every maintenance window has.
    struct Esqueleto {
        QRectF aux1, aux2;  // TxtAux1, TxtAux2, hidden
        QRectF orden;       // fraOrden_2, the order bar: "Orden", cmbOrden and lblEstado
        QRectF estado;      // lblEstado, in the order bar
        QRectF paginas;     // SSTData, tab 1 "Selección" and tab 2 "Datos"
        QRectF grilla;      // FgrData_0, in FraData_1 on tab 1
        QRectF barra;       // fraABM, the button bar
        std::span<const BotonABM> botones;
    };
    // Builds them, with FraData_0 (empty, on tab 2) for the window's fields, and fills the
    // families CmdABM, FraData and FgrData. Returns the button bar.
    QFrame* CrearEsqueleto(forms::TwipsLayout& layout, const Esqueleto& e);
    // The frames over the tab strip, the grid's over the fields', as the load leaves them.
    void OrdenarMarcos();
    // The FraData frames lie on the tab pages; each goes where the window's twips put it.
    void ColocarEnPaginas(forms::TwipsLayout& layout, double left, double top, double width,
                          double height);
    // Unload step 1: the key of the record shown, when the table has rows and it has one.
    bool ClaveMostrada(std::int32_t& Id);

    // Opens the grid's current row (GetByKey of its column 0, then the display) and shows
    // tab 2; a key cell that is not a number raises 13 and loads nothing.
    void AbrirFila();
    // Focus to a control, its tab selected first.
    static void Enfocar(QWidget* control) { forms::SetFocus(control); }
    // A frame of the window's look (a sunken box), named for its control array.
    static QFrame* NuevoMarco(QWidget* parent, const QString& nombre);

    void closeEvent(QCloseEvent* event) override;

private:
    void liberar();

    forms::ChildFrame* marco_ = nullptr;
    bool mblnActivado = false;
};
