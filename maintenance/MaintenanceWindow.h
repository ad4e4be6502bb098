#pragma once

// What every maintenance window shares (FrmTablas and its copies): the control families the
// controller binds, the handlers of the template window, and the plumbing under them — the
// activation once per opening, the key preview that turns Enter into Tab, the bound boxes'
// focus and keys wired to the controller and the edit masks, and an unload that lets go of
// the data object and the controller without deleting them under a running click.
//
// A window on one table declares it in a Description (its table, its controls and their
// places, its grid's widths); the base builds the controls, runs the activation, the button
// click, the grid reload and the unload event, and calls the hooks a window overrides where
// it differs. A window of another shape (the company parameters, the menu tree) builds its
// own controls, calls Wire() and overrides RunActivation. The handlers are virtual; each
// runs inside the guard with the window's prefix ("frmTablas.cmdAbm_Click"). See
// docs/adding-a-window.md.

#include "foundation/DataClass.h"
#include "maintenance/clsABM.h"
#include "platform/forms/ChildWindow.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/TabPages.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TwipsLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QFrame;

namespace forms {
class ChildFrame;
}
namespace grid {
class FlexGrid;
}

class MaintenanceWindow : public forms::ChildWindow {
    Q_OBJECT
public:
    // Back colours of the field boxes: the key's (system colour 24, the tool-tip
    // background) and white; none leaves the box as the skin draws it.
    static constexpr long KeyBackColour = 0x80000018;
    static constexpr long White = 16777215;
    static constexpr long NoBackColour = -1;

    // One of the ten buttons: index, caption and place in twips, in the button bar or on
    // the window itself.
    struct Button {
        int index;
        const char* caption;
        double left, top, width, height;
        bool inBar;
    };

    // Where a window puts, in twips, the controls every maintenance window has; by default
    // where the template puts them.
    struct Skeleton {
        QRectF aux1{3660, 0, 705, 285}, aux2{4350, 0, 705, 285};  // TxtAux1, TxtAux2, hidden
        QRectF order{60, -60, 8085, 525};    // fraOrden_2, the order bar: "Orden", cmbOrden, lblEstado
        QRectF state{6480, 195, 1245, 270};  // lblEstado, in the order bar
        QRectF pages{45, 480, 8055, 4710};   // SSTData, tab 1 "Selección" and tab 2 "Datos"
        // FraData_1 on tab 1 and FraData_0 on tab 2, placed as on the window.
        QRectF gridFrame{150, 960, 7815, 4035}, fieldsFrame{150, 960, 7815, 4035};
        QRectF grid{90, 195, 7605, 3720};  // FgrData_0, in FraData_1
        QRectF bar{15, 5130, 8100, 765};   // fraABM, the button bar
        // The template's ten buttons, "&Salir" at its left in the bar, "&Borrar" and
        // "&Consultar" on the window in front of the bar (drawn at 1830 and 6690, they hid
        // "B&uscar" and "&Salir": here in its two free stretches).
        double exitLeft = 6780;
        QRectF remove{3405, 5265, 1050, 555}, consult{5535, 5265, 1050, 555};
        // Or the window's own, in the order they are made.
        std::span<const Button> buttons{};
        // The bar and the buttons are made before the rest, which then lies over the
        // buttons on the window.
        bool buttonsFirst = false;
    };

    // A field of tab "Datos", in FraData_0: its control ("TxtData_N", "ChkData_N" or any
    // other text box of the window) and its label lblData_<label>, places in twips.
    struct Field {
        const char* control;
        QRectF place;
        int label;
        const char* caption;
        QRectF labelPlace;
        long backColour = NoBackColour;
        const char* column = "";  // its DataField from the start; "" for none yet
    };

    // A grid column's width in twips: the column at its position, or the one whose title
    // is the name.
    struct ColumnWidth {
        int position = -1;
        const char* name = nullptr;
        int twips = 0;
    };

    // The line each step reports when it fails, as the window numbers its steps.
    struct StepLines {
        // the activation
        long dataObject = 2, order = 3, caption = 4, bind = 5, controller = 7, keyFields = 8, moveFirst = 9,
             display = 10, grid = 11, widths = 12, orderCombo = 13, centre = 14, keyBox = 15, focus = 16;
        // a button click, after its line 1 (the state, and the window's check before a save)
        long click = 1, exit = 2, reload = 3, saveKept = 4, editing = 5;
    };

    // A maintenance window on one table.
    struct Description {
        double width = 8145, height = 6060;  // the window's outer size, in twips
        Skeleton skeleton{};
        std::span<const Field> fields{};
        // The table and its key column; none: the ones Parametro gives.
        const char* table = nullptr;
        const char* key = nullptr;
        const char* resources = "";             // the controller's NameObjRecursos
        const char* leftOut = "";               // columns the grid never holds, by name, comma separated
        bool uniqueLiveName = false;            // a save refuses another live row's name (clsTablas)
        std::span<const ColumnWidth> widths{};  // at the activation
        std::span<const ColumnWidth> widthsAfterSave{};  // after a save reloads the grid
        bool gridSorts = true;                           // a right-button press on the grid sorts it
        StepLines lines{};
    };

    ~MaintenanceWindow() override;

    // The families and controls of a maintenance window; a window fills what it has.
    forms::ControlArray<QPushButton> CmdABM;
    forms::ControlArray<QWidget> FraData;
    forms::ControlArray<forms::TextBox> TxtData;
    forms::ControlArray<QCheckBox> ChkData;
    forms::ControlArray<forms::ComboBox> CmbData;
    forms::ControlArray<grid::FlexGrid> FgrData;
    forms::ControlArray<QLabel> lblData;
    forms::ControlArray<QFrame> fraOrden;  // element 2: the order bar (the state bar)
    forms::ComboBox* cmbOrden = nullptr;
    forms::TabPages* SSTData = nullptr;
    QLabel* lblEstado = nullptr;
    forms::TextBox* TxtAux1 = nullptr;
    forms::TextBox* TxtAux2 = nullptr;
    QFrame* fraABM = nullptr;  // the button bar, in a window that has one by that name

    // The places in twips as the window set them.
    const forms::TwipsLayout& Twips() const { return layout_; }

    // The controller is adding or editing over a table that has rows: what the close box
    // keeps. An add on an empty table holds nothing the window would refuse to drop.
    bool IsEditing() const override
    {
        return controller_ && dataObject_ && controller_->IsEditing() && !dataObject_->rsEOF();
    }

    // The activation has run for this opening.
    bool Activated() const { return mblnActivado; }
    // Null before the activation and after the unload.
    clsABM* Controller() const { return controller_.data(); }
    DataClass* DataObject() const { return dataObject_.get(); }

    // ---- handlers, as the events reach them (tests call them directly) ----
    // Once per opening: sets the mark, then RunActivation.
    virtual void Form_Activate();
    // Refuses (Cancel 1, message 5) while adding or editing a non-empty table; otherwise
    // OnUnload, then the data object and the controller go and the mark is cleared.
    void Form_Unload(int& Cancel) override;
    virtual void Form_KeyDown(int& KeyCode, int Shift);
    virtual void Form_KeyPress(int& KeyAscii);  // Enter: one Tab
    // The controller's button, then: a save back to browsing reloads the grid; an add or
    // an edit under way shows the fields.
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

signals:
    // At unload, with the table and the key of the record shown, when the window has one
    // to tell (ShownKey). Nothing in the console connects it.
    void Terminado(const QString& strTabla, std::int32_t Id);

protected:
    // A window of another shape: it builds its controls and calls Wire() itself.
    MaintenanceWindow(const QString& formName, const QString& caption, QWidget* parent,
                      const QString& originPrefix);
    // A window on one table: builds what the description gives and wires it.
    MaintenanceWindow(const QString& formName, const QString& caption, QWidget* parent,
                      const QString& originPrefix, const Description& description);

    // Connects the families filled so far to the handlers: buttons, tabs, grid 0, the
    // text boxes' keys and focus, check boxes, combos, the order combo; the key preview;
    // the activation of the window's frame, and its fixed border unless the window is one
    // the user may resize.
    void Wire(bool fixedBorder = true);

    // The table, its key column and a position nothing reads; the activation of a window
    // whose description names its table sets the first two itself.
    void Parametro(const QString& strNombreTabla, const QString& strNombreId,
                   const QString& strPosicion = QString());
    const QString& TableName() const { return table_; }

    // The frames over the tab strip, placed on the pages (the skin may have changed the
    // tabs' height), and the tab stops.
    void Form_Load() override;
    // The activation steps after the mark; raises freely (the mark stays set). The template's:
    // the data object and the order, the caption and the bindings, the controller, the first
    // record, the grid, the order, the centring, the key box and the focus.
    virtual void RunActivation(long& line);
    // Unload step 1, before the data object goes: Terminado with ShownKey.
    virtual void OnUnload();

    // ---- hooks of the template's steps ----
    // Activation, before the controller: the window binds its fields beyond key and name.
    virtual void BindOwnFields(long& line) { (void)line; }
    // Activation, after the first display: the window's own steps.
    virtual void AfterFirstDisplay(long& line) { (void)line; }
    // After the first display and after every click while there is a controller: the
    // window follows the controller's state (wasEditing: its state before the click).
    virtual void AfterStateChange(bool wasEditing) { (void)wasEditing; }
    // Click, before the controller saves: false (the reason shown) keeps the add or edit.
    virtual bool BeforeSave() { return true; }
    // After a grid row was opened.
    virtual void RowOpened() {}
    // The box's keys go through its edit mask.
    virtual bool TakesMask(int Index) const
    {
        (void)Index;
        return true;
    }
    // The server assigns the key: the key box stays disabled.
    virtual bool KeyFromServer() const { return false; }
    // The key of the record shown, for Terminado: when the table has rows and it has one.
    virtual bool ShownKey(std::int32_t& Id);

    // Made by the activation: the data object and the controller bound to it.
    std::shared_ptr<DataClass> dataObject_;
    QPointer<clsABM> controller_;
    // The controller and the data object; a window whose activation did not make them
    // raises 91 here, reported by the handler that asked.
    clsABM& ABM() const;
    DataClass& Data() const;
    // The order combo of the template: the name column, then the key column, the first chosen.
    void FillOrderCombo(DataClass& datos);
    // What every maintenance window hands the controller: its families, the state label, the
    // grid when it has one, the tabs, the order combo and the hidden boxes, with the tool
    // tips and pictures; the key box enabled. A window changes what differs.
    clsABM::Arguments TemplateArguments(const QString& NameObjRecursos);
    // Opens the grid's current row (GetByKey of its column 0, then the display) and shows
    // tab 2; a key cell that is not a number raises 13 and loads nothing.
    void OpenGridRow();
    // Focus to a control, its tab selected first.
    static void FocusOn(QWidget* control);
    // A frame of the window's look (a sunken box), named for its control array.
    static QFrame* NewFrame(QWidget* parent, const QString& name);

    forms::TwipsLayout layout_;

private:
    void build();
    QFrame* buildSkeleton(const Skeleton& s);
    void placeOnPages();
    void applyWidths(std::span<const ColumnWidth> widths);
    // Grid reload after a save that returned to browsing.
    void reloadGrid();
    // The fields' tab, the focus on the name box.
    void showFields();
    const StepLines& lines() const;
    void release();

    const Description* description_ = nullptr;
    forms::ChildFrame* frame_ = nullptr;
    bool mblnActivado = false;
    QString table_;
    QString keyColumn_;
    QString position_;  // kept, never read
};
