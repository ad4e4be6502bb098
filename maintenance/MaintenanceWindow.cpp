/*
 * Drives a table's maintenance window from opening to close. Wire connects the controls to the
 * handlers; the first activation creates the data object and the controller and binds the boxes;
 * after that, clicks, focus changes and grid choices go to the controller, which shares the data
 * object. Both live from the activation to release(), and outside that span ABM() and Data() raise
 * ObjectNotSet. Work that may fail runs inside Guard under the handler's name, and the longer
 * steps keep `line` at the number of the step under way. Without a Description the load,
 * activation and unload steps here do nothing.
 */
#include "maintenance/MaintenanceWindow.h"

#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "maintenance/EditMaskBox.h"
#include "maintenance/basFunciones.h"
#include "maintenance/clsTablas.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/ChildFrame.h"
#include "platform/forms/FocusEvents.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/MainWindow.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"


namespace {

constexpr int kEnter = 13;
constexpr int kBotonDerecho = 2;

// Step numbers for a window without a Description; static, because lines() hands out a reference
// to it.
constexpr MaintenanceWindow::StepLines kTemplateLines{};

}  // namespace

// Neither creates controls nor connects them. Wire has to be called separately once the controls
// exist, since it connects just those it finds in the arrays at that moment.
MaintenanceWindow::MaintenanceWindow(const QString& formName, const QString& caption, QWidget* parent,
                                     const QString& originPrefix)
    : forms::ChildWindow(formName, caption, parent, originPrefix), layout_(this)
{
}

// Keeps a pointer to the description, not a copy, so the description must outlive the window, as a
// constexpr object at namespace scope does.
MaintenanceWindow::MaintenanceWindow(const QString& formName, const QString& caption, QWidget* parent,
                                     const QString& originPrefix, const Description& description)
    : forms::ChildWindow(formName, caption, parent, originPrefix), layout_(this), description_(&description)
{
    build();
    Wire();
}

MaintenanceWindow::~MaintenanceWindow()
{
    // A window destroyed without its close (the main window going) still lets go.
    release();
}

void MaintenanceWindow::Wire(bool fixedBorder)
{
    frame_ = new forms::ChildFrame(this);
    if (fixedBorder)
        frame_->SetFixedBorder();
    connect(frame_, &forms::ChildFrame::Activated, this, &MaintenanceWindow::Form_Activate);
    forms::SetKeyPreview(
        this, [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); },
        [this](int& KeyAscii) { Form_KeyPress(KeyAscii); });

    forms::ConnectArray(CmdABM, &QPushButton::clicked, this, [this](int i) { cmdAbm_Click(i); });
    // The index is captured by value, so one handler serves the whole array and still knows which
    // box raised the event.
    for (int i : TxtData.Indices()) {
        forms::TextBox* t = TxtData(i);
        connect(t, &forms::TextBox::KeyPress, this, [this, i](int& k) { txtData_KeyPress(i, k); });
        connect(t, &forms::TextBox::KeyDown, this, [this, i](int& k, int s) { txtData_KeyDown(i, k, s); });
        // One focus-out stands for the runtime's Validate and LostFocus, which wrote the
        // same field twice.
        forms::ConnectFocus(
            t, [this, i] { txtData_GotFocus(i); }, [this, i] { TxtData_LostFocus(i); });
    }
    // Check boxes and combos have no action on gaining focus, hence the empty first callback. The
    // cancel flag is dropped: focus has already left, so nothing can hold it back.
    for (int i : ChkData.Indices())
        forms::ConnectFocus(ChkData(i), {}, [this, i] {
            bool cancel = false;
            chkData_Validate(i, cancel);
        });
    for (int i : CmbData.Indices())
        forms::ConnectFocus(CmbData(i), {}, [this, i] {
            bool cancel = false;
            cmbData_Validate(i, cancel);
        });
    if (cmbOrden)
        forms::ConnectFocus(cmbOrden, {}, [this] { cmbOrden_LostFocus(); });
    if (SSTData)
        connect(SSTData, &forms::TabPages::Click, this, &MaintenanceWindow::SSTData_Click);
    if (FgrData.Exists(0)) {
        grid::FlexGrid* g = FgrData(0);
        connect(g, &grid::FlexGrid::DblClick, this, &MaintenanceWindow::fgrData_DblClick);
        connect(g, &grid::FlexGrid::KeyDown, this, &MaintenanceWindow::fgrData_KeyDown);
        connect(g, &grid::FlexGrid::MouseDown, this, &MaintenanceWindow::FgrData_MouseDown);
    }
}

void MaintenanceWindow::FocusOn(QWidget* control)
{
    forms::SetFocus(control);
}

clsABM& MaintenanceWindow::ABM() const
{
    if (!controller_)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    return *controller_;
}

DataClass& MaintenanceWindow::Data() const
{
    if (!dataObject_)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    return *dataObject_;
}

// The name column is added first and selected, so it is the order a window starts with. The
// activation reads the combo's text for the key fields and for MoveFirst, and therefore has to
// fill it before either.
void MaintenanceWindow::FillOrderCombo(DataClass& datos)
{
    cmbOrden->Clear();
    cmbOrden->AddItem(datos.CampoNombre());
    cmbOrden->AddItem(datos.campoid());
    cmbOrden->SetListIndex(0);
}

// Reads dataObject_ as it stands, so that must be set before the call. A window with no grid
// passes null for it. The result is a starting point: RunActivation replaces blnTxtIdDisabled
// before handing it on.
clsABM::Arguments MaintenanceWindow::TemplateArguments(const QString& NameObjRecursos)
{
    return {
        .frmTemp = this,
        .objRecurso = dataObject_,
        .NameObjRecursos = NameObjRecursos,
        .CmdABM = CmdABM,
        .Fradata = FraData,
        .TxtData = TxtData,
        .lblEstado = lblEstado,
        .CmbData = CmbData,
        .ChkData = ChkData,
        .FgrData = FgrData.Exists(0) ? FgrData(0) : nullptr,
        .SSTData = SSTData,
        .CargarIcons = true,
        .BuscarNumero = false,
        .cmbOrden = cmbOrden,
        .blnTxtIdDisabled = false,
        .TxtAux1 = TxtAux1,
        .TxtAux2 = TxtAux2,
    };
}

// Gives the key of the current record. Returns false, with Id left as it was, when the recordset
// is at its end or the key is Null or empty, as there is no number to convert then.
bool MaintenanceWindow::ShownKey(std::int32_t& Id)
{
    DataClass& datos = Data();
    if (datos.rsEOF())
        return false;
    const vb::Variant clave = datos.Campos(datos.campoid());
    if (clave.isNull() || vb::CStr(clave).isEmpty())
        return false;
    Id = vb::CLng(clave);
    return true;
}

// ---- load, activation and unload ----------------------------------------------------------

void MaintenanceWindow::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                                  const QString& strPosicion)
{
    Guard(QStringLiteral("Parametro"), [&] {
        // The activation reads these names once, so a later call does not rebind the data object.
        // A Description that names its own table overwrites both table and key.
        table_ = strNombreTabla;
        keyColumn_ = strNombreId;
        position_ = strPosicion;
    });
}

void MaintenanceWindow::Form_Load()
{
    if (!description_)
        return;
    // Both frames over the tab strip, the grid's over the fields'.
    FraData(1)->lower();
    // Each lower() puts its widget beneath its siblings, so the last one called ends up at the
    // bottom. Changing the order of these calls changes which frame covers which.
    FraData(0)->lower();
    SSTData->lower();
    // The skin has been applied by now, which may have changed the tabs' height.
    placeOnPages();
    basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
}

void MaintenanceWindow::Form_Activate()
{
    Guard(QStringLiteral("Form_Activate"), [this](long& line) {
        line = 1;
        // A later activation in the same opening ends here, so it neither rebinds the boxes nor
        // loses an edit in progress. release() clears the flag, and the next opening binds afresh.
        if (mblnActivado)
            return;
        // Set first: an activation that fails midway is not run again in this opening.
        mblnActivado = true;
        RunActivation(line);
    });
}

const MaintenanceWindow::StepLines& MaintenanceWindow::lines() const
{
    return description_ ? description_->lines : kTemplateLines;
}

// The order matters: the data object is set up before its column names are used, the boxes are
// bound before the controller receives them, and the controller has its key fields before the
// first record is shown.
void MaintenanceWindow::RunActivation(long& line)
{
    if (!description_)
        return;
    const Description& d = *description_;
    const StepLines& n = d.lines;
    line = n.dataObject;
    if (d.table) {
        table_ = QString::fromUtf8(d.table);
        keyColumn_ = QString::fromUtf8(d.key);
    }
    auto tablas = std::make_shared<clsTablas>();
    // Stored before it is configured, because TemplateArguments and Data() read the member;
    // `tablas` is the same object under its concrete type.
    dataObject_ = tablas;
    tablas->Parametro(table_, keyColumn_);
    tablas->LeaveOutOfGrid(QString::fromUtf8(d.leftOut));
    if (d.uniqueLiveName)
        tablas->RefuseRepeatedLiveName();
    line = n.order;
    FillOrderCombo(*tablas);
    line = n.caption;
    setWindowTitle(table_);
    line = n.bind;
    forms::SetDataField(TxtData(0), tablas->campoid());
    forms::SetDataField(TxtData(1), tablas->CampoNombre());
    // The derived window binds its remaining fields here and may move `line` on; FrmTablas sets it
    // to 6.
    BindOwnFields(line);
    line = n.controller;
    controller_ = new clsABM(this);
    clsABM::Arguments argumentos = TemplateArguments(QString::fromUtf8(d.resources));
    argumentos.blnTxtIdDisabled = KeyFromServer();
    controller_->Parameters(argumentos);
    line = n.keyFields;
    controller_->setKeyFieldsName({cmbOrden->Text()});
    line = n.moveFirst;
    tablas->MoveFirst(cmbOrden->Text());
    line = n.display;
    controller_->DisplayFields();
    AfterFirstDisplay(line);
    AfterStateChange(false);
    line = n.grid;
    tablas->Cargar_Grilla(FgrData(0));
    line = n.widths;
    // Follows the grid load, since widths given by name are matched against the headers in row 0.
    applyWidths(d.widths);
    line = n.orderCombo;
    // Called directly so that the controller receives the starting order without waiting for the
    // combo to lose focus.
    cmbOrden_LostFocus();
    line = n.centre;
    basGeneral::CentrarFormulario(this, 0, 0);
    line = n.keyBox;
    TxtData(0)->setEnabled(!KeyFromServer());
    line = n.focus;
    CmdABM(0)->setFocus();
}

// Widths by position go first and widths by name second, so a named width wins where both hit one
// column. Names match a header in any case; a name with no such header is ignored. In FrmTablas
// position 2 has 0 twips at first, which hides the column, and 1550 after a save.
void MaintenanceWindow::applyWidths(std::span<const ColumnWidth> widths)
{
    grid::FlexGrid* g = FgrData(0);
    for (const ColumnWidth& w : widths)
        if (!w.name)
            g->SetColWidth(w.position, w.twips);
    for (int c = 0; c < g->Cols(); ++c)
        for (const ColumnWidth& w : widths)
            if (w.name && g->TextMatrix(0, c).compare(QLatin1String(w.name), Qt::CaseInsensitive) == 0)
                g->SetColWidth(c, w.twips);
}

void MaintenanceWindow::reloadGrid()
{
    Data().Cargar_Grilla(FgrData(0));
    applyWidths(description_->widthsAfterSave);
}

void MaintenanceWindow::OnUnload()
{
    if (!description_)
        return;
    // Must run before release(), as ShownKey needs the data object. With no record or no key on
    // view, Terminado is not emitted.
    std::int32_t lngId = 0;
    if (ShownKey(lngId))
        emit Terminado(table_, lngId);
}

void MaintenanceWindow::Form_Unload(int& Cancel)
{
    Guard(QStringLiteral("Form_Unload"), [&] {
        // The close box, like "&Salir", keeps an add or edit of a table that has rows.
        if (IsEditing()) {
            basUsuarios::MostrarMensaje(basError::Mensajes(5), 16, QString());
            Cancel = 1;
        }
    });
    // A refused close leaves the data object and the controller in place, so the edit can go on.
    if (Cancel != 0)
        return;
    Guard(QStringLiteral("Form_Unload"), [this] {
        // No data object means the activation never got that far; ShownKey would then raise
        // ObjectNotSet.
        if (dataObject_)
            OnUnload();
    });
    release();
}

// Can run twice, at the close and again in the destructor: the second call finds nothing left to
// free. controller_ is cleared at once although the object lives a little longer, so callers can
// tell from the pointer that the window has let go.
void MaintenanceWindow::release()
{
    dataObject_.reset();
    // Unload may run inside the controller's own click (Salir): it goes once that is over.
    if (controller_)
        controller_->deleteLater();
    controller_ = nullptr;
    mblnActivado = false;
}

// ---- keys ---------------------------------------------------------------------------------

void MaintenanceWindow::Form_KeyDown(int&, int)
{
    Guard(QStringLiteral("Form_KeyDown"), [] {});
}

void MaintenanceWindow::Form_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("Form_KeyPress"), [&] {
        // Enter moves on to the next control; the Enter itself still reaches the control.
        if (KeyAscii == kEnter)
            forms::SendTab(this);
    });
}

// ---- buttons and tabs ---------------------------------------------------------------------

void MaintenanceWindow::cmdAbm_Click(int Index)
{
    // Declared outside the Guard because AfterStateChange needs it, and read before the click,
    // which may change the state. The returns inside leave just the lambda, so AfterStateChange
    // still runs when BeforeSave refuses.
    bool wasEditing = false;
    Guard(QStringLiteral("cmdAbm_Click"), [&](long& line) {
        const StepLines& n = lines();
        line = 1;
        wasEditing = ABM().IsEditing();
        if (wasEditing && Index == 0 && !BeforeSave())
            return;
        line = n.click;
        // A copy passed by reference: the controller may change it, and the tests below go by the
        // value it returns, not by the button pressed.
        int intIndex = Index;
        ABM().cmdABMClick(intIndex);
        line = n.exit;
        // After an exit the controller may already be released, and the ABM() call below would
        // raise ObjectNotSet.
        if (intIndex == 8)
            return;
        line = n.reload;
        const bool editando = ABM().IsEditing();
        if (!editando && intIndex == 0)
            reloadGrid();
        line = n.saveKept;
        // A save that left the controller editing: back to the fields.
        if (editando && intIndex == 0) {
            // The test sees just the state after the click, so a click on button 0 that starts
            // editing also lands here.
            showFields();
            return;
        }
        line = n.editing;
        if (editando && intIndex == 1)
            showFields();
    });
    // Salir may have unloaded the window, and a failed activation made no controller.
    if (controller_)
        AfterStateChange(wasEditing);
}

void MaintenanceWindow::showFields()
{
    FocusOn(TxtData(1));
    if (SSTData)
        SSTData->SetTab(2);
}

void MaintenanceWindow::SSTData_Click()
{
    Guard(QStringLiteral("SSTData_Click"), [this] {
        // The grid's frame lies over the fields' frame, so hiding it on any tab but 1 uncovers the
        // fields.
        if (SSTData && FraData.Exists(1))
            FraData(1)->setVisible(SSTData->Tab() == 1);
    });
}

// ---- the grid -----------------------------------------------------------------------------

void MaintenanceWindow::OpenGridRow()
{
    grid::FlexGrid* g = FgrData(0);
    // Row 0 is the header, so no record is loaded for it, though the tab still changes and
    // RowOpened still runs. For other rows the key is read from column 0, which must hold it as a
    // whole number.
    if (g->Row() > 0) {
        const std::int32_t lngId = vb::CLng(vb::Variant(g->TextMatrix(g->Row(), 0)));
        Data().GetByKey(lngId);
        ABM().DisplayFields();
    }
    if (SSTData)
        SSTData->SetTab(2);
    RowOpened();
}

void MaintenanceWindow::fgrData_DblClick()
{
    Guard(QStringLiteral("fgrData_DblClick"), [this] { OpenGridRow(); });
}

void MaintenanceWindow::fgrData_KeyDown(int& KeyCode, int)
{
    Guard(QStringLiteral("fgrData_KeyDown"), [&] {
        if (KeyCode == kEnter)
            OpenGridRow();
    });
}

void MaintenanceWindow::FgrData_MouseDown(int Button, int, double, double)
{
    if (description_ && !description_->gridSorts)
        return;
    Guard(QStringLiteral("FgrData_MouseDown"), [&] {
        if (Button != kBotonDerecho)
            return;
        // The current column, which need not be the one under the pointer.
        grid::FlexGrid* g = FgrData(0);
        // Narrows the selection to one column, because the grid sorts by the columns from Col to
        // ColSel.
        g->SetColSel(g->Col());
        g->SetSort(grid::flexSortGenericAscending);
    });
}

// ---- bound controls -----------------------------------------------------------------------

void MaintenanceWindow::txtData_GotFocus(int Index)
{
    Guard(QStringLiteral("txtData_GotFocus"), [&] { ABM().DataGotFocus(QStringLiteral("txt"), Index); });
}

void MaintenanceWindow::txtData_KeyPress(int Index, int& KeyAscii)
{
    // A box that takes no mask gets its key unchanged.
    if (!TakesMask(Index))
        return;
    Guard(QStringLiteral("txtData_KeyPress"), [&] {
        // A KeyPress carries a character and no key code, so the code goes in as 0 and is dropped
        // afterwards. KeyAscii is the caller's own variable: a 0 written there stops the
        // character.
        int intCodigo = 0;
        basFunciones::Sn_EdicionTxt(TxtData(Index), KeyAscii, intCodigo, 0, 0, true);
    });
}

void MaintenanceWindow::txtData_KeyDown(int Index, int& KeyCode, int)
{
    if (!TakesMask(Index))
        return;
    Guard(QStringLiteral("txtData_KeyDown"), [&] {
        // The reverse of KeyPress: the character is 0 and KeyCode carries the result back.
        int intCaracter = 0;
        basFunciones::Sn_EdicionTxt(TxtData(Index), intCaracter, KeyCode, 0, 0, true);
    });
}

void MaintenanceWindow::txtData_Validate(int Index, bool&)
{
    Guard(QStringLiteral("txtData_Validate"), [&] { ABM().DataLostFocus(QStringLiteral("txt"), Index); });
}

void MaintenanceWindow::TxtData_LostFocus(int Index)
{
    Guard(QStringLiteral("TxtData_LostFocus"), [&] {
        // Validation happens through this call once focus has gone, so the flag only fills the
        // parameter.
        bool cancel = false;
        txtData_Validate(Index, cancel);
    });
}

void MaintenanceWindow::chkData_Validate(int Index, bool&)
{
    Guard(QStringLiteral("chkData_Validate"), [&] { ABM().DataLostFocus(QStringLiteral("chk"), Index); });
}

void MaintenanceWindow::cmbData_Validate(int Index, bool&)
{
    Guard(QStringLiteral("cmbData_Validate"), [&] { ABM().DataLostFocus(QStringLiteral("cmb"), Index); });
}

void MaintenanceWindow::cmbOrden_LostFocus()
{
    // Runs when focus leaves the combo, changed or not, so setOrden can receive the order already
    // in force.
    Guard(QStringLiteral("cmbOrden_LostFocus"), [this] { ABM().setOrden(cmbOrden->Text()); });
}

void MaintenanceWindow::cmbOrden_Validate(bool&)
{
    Guard(QStringLiteral("cmbOrden_Validate"), [this] { ABM().setOrden(cmbOrden->Text()); });
}
