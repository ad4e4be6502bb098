/*
 * Ties a window's controls to one controller and one data object. Wire routes control and frame
 * events to virtual handlers, whose bodies run inside Guard and mostly pass the work on to the
 * controller. The first activation calls Activar, which makes the data object and then the
 * controller; until then ABM() and Objeto() raise. Closing runs Form_Unload, which may refuse, and
 * otherwise ends in liberar, so a later activation builds both again. A window has to call
 * CrearEsqueleto and fill its remaining families before Wire, because Wire connects what exists at
 * that moment.
 */
#include "maintenance/MaintenanceWindow.h"

#include "foundation/basError.h"
#include "foundation/basUsuarios.h"
#include "maintenance/EditMaskBox.h"
#include "platform/forms/ChildFrame.h"
#include "platform/forms/FocusEvents.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/MainWindow.h"
#include "platform/forms/Measures.h"
#include "platform/forms/TwipsLayout.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QCloseEvent>
#include <QFrame>

namespace {

// Serves both as the character in Form_KeyPress and as the key code in fgrData_KeyDown.
constexpr int kEnter = 13;
constexpr int kBotonDerecho = 2;

}  // namespace

MaintenanceWindow::MaintenanceWindow(const QString& formName, const QString& caption, QWidget* parent,
                                     const QString& originPrefix)
    : forms::ChildWindow(formName, caption, parent, originPrefix)
{
}

// AlDescargar is not called on this path: the derived window is already destroyed here. After a
// normal close the second liberar finds both pointers null and changes nothing.
MaintenanceWindow::~MaintenanceWindow()
{
    // A window destroyed without its close (the main window going) still lets go.
    liberar();
}

// Call it once, at the end of construction. The loops below read the indices now, so a text box,
// check box or combo added to its family later gets no handlers.
void MaintenanceWindow::Wire(bool fixedBorder)
{
    marco_ = new forms::ChildFrame(this);
    if (fixedBorder) marco_->SetFixedBorder();
    // The handler is virtual, so the connection reaches a window's own override of Form_Activate.
    connect(marco_, &forms::ChildFrame::Activated, this, &MaintenanceWindow::Form_Activate);
    forms::SetKeyPreview(
        this, [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); },
        [this](int& KeyAscii) { Form_KeyPress(KeyAscii); });

    forms::ConnectArray(CmdABM, &QPushButton::clicked, this, [this](int i) { cmdAbm_Click(i); });
    // Each lambda keeps its own copy of the index, while the key goes by reference so that a
    // handler can change it for the text box.
    for (int i : TxtData.Indices()) {
        forms::TextBox* t = TxtData(i);
        connect(t, &forms::TextBox::KeyPress, this, [this, i](int& k) { txtData_KeyPress(i, k); });
        connect(t, &forms::TextBox::KeyDown, this, [this, i](int& k, int s) { txtData_KeyDown(i, k, s); });
        // One focus-out stands for the runtime's Validate and LostFocus, which wrote the
        // same field twice.
        forms::ConnectFocus(t, [this, i] { txtData_GotFocus(i); }, [this, i] { TxtData_LostFocus(i); });
    }
    // Only the loss of focus matters here, hence the empty first callback. The cancel flag just
    // satisfies the handler's signature: its value is dropped, so a handler cannot hold the focus
    // this way.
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
    // A window need not have the order combo, the tabs or a grid, so each is tested before it is
    // connected.
    if (cmbOrden) forms::ConnectFocus(cmbOrden, {}, [this] { cmbOrden_LostFocus(); });
    if (SSTData) connect(SSTData, &forms::TabPages::Click, this, &MaintenanceWindow::SSTData_Click);
    if (FgrData.Exists(0)) {
        grid::FlexGrid* g = FgrData(0);
        connect(g, &grid::FlexGrid::DblClick, this, &MaintenanceWindow::fgrData_DblClick);
        connect(g, &grid::FlexGrid::KeyDown, this, &MaintenanceWindow::fgrData_KeyDown);
        connect(g, &grid::FlexGrid::MouseDown, this, &MaintenanceWindow::FgrData_MouseDown);
    }
}

// The parent owns the frame. The name matters: CrearEsqueleto gathers the FraData family by the
// prefix of names such as FraData_1.
QFrame* MaintenanceWindow::NuevoMarco(QWidget* parent, const QString& nombre)
{
    auto* f = new QFrame(parent);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    // Opaque, as the runtime's frames are: what lies beneath it stays covered.
    f->setAutoFillBackground(true);
    return f;
}

// The QPointer also turns null if the controller is destroyed elsewhere, so this raises an error
// instead of following a dangling pointer.
clsABM& MaintenanceWindow::ABM() const
{
    if (!mobjABM) vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    return *mobjABM;
}

DataClass& MaintenanceWindow::Objeto() const
{
    if (!mobjDatos) vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    return *mobjDatos;
}

// The items are column names, since cmbOrden_LostFocus hands the chosen text to the controller as
// the order. Clearing first lets a second activation fill the combo without duplicates.
void MaintenanceWindow::LlenarOrden(DataClass& datos)
{
    cmbOrden->Clear();
    cmbOrden->AddItem(datos.CampoNombre());
    cmbOrden->AddItem(datos.campoid());
    cmbOrden->SetListIndex(0);
}

// Activar has to make mobjDatos before calling this, or the controller receives a null data
// object. Designated initialisers must keep the order in which clsABM::Arguments declares its
// members.
clsABM::Arguments MaintenanceWindow::ArgumentosPlantilla(const QString& NameObjRecursos)
{
    return {
        .frmTemp = this,
        .objRecurso = mobjDatos,
        .NameObjRecursos = NameObjRecursos,
        .CmdABM = CmdABM,
        .Fradata = FraData,
        .TxtData = TxtData,
        .lblEstado = lblEstado,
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

// ---- building the controls ----------------------------------------------------------------

QFrame* MaintenanceWindow::CrearEsqueleto(forms::TwipsLayout& layout, const Esqueleto& e)
{
    auto lugar = [&layout](QWidget* w, const QRectF& r) { layout.Place(w, r.left(), r.top(), r.width(), r.height()); };
    TxtAux1 = new forms::TextBox(this);
    TxtAux1->setObjectName(QStringLiteral("TxtAux1"));
    TxtAux2 = new forms::TextBox(this);
    TxtAux2->setObjectName(QStringLiteral("TxtAux2"));
    lugar(TxtAux1, e.aux1);
    lugar(TxtAux2, e.aux2);
    // An explicit hide keeps these two boxes hidden when the window itself is shown.
    TxtAux1->hide();
    TxtAux2->hide();

    QFrame* orden = NuevoMarco(this, QStringLiteral("fraOrden_2"));
    lugar(orden, e.orden);
    auto* titulo = new skin::SkinLabel(QStringLiteral("Orden"), orden);
    titulo->setObjectName(QStringLiteral("lblData_2"));
    layout.Place(titulo, 105, 210, 705, 225);
    cmbOrden = new forms::ComboBox(orden);
    cmbOrden->setObjectName(QStringLiteral("cmbOrden"));
    cmbOrden->setToolTip(QStringLiteral("Seleccione Tipo de Orden de Navegación"));
    layout.Place(cmbOrden, 720, 150, 2145, 315);
    lblEstado = new skin::SkinLabel(clsABM::Consultando, orden);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lugar(lblEstado, e.estado);

    // Tabs count from 1 in the order they are added, and other methods rely on it: SetTab(2) means
    // the fields. The frame numbers run the other way, with FraData_1 on page 1 and FraData_0 on
    // page 2.
    SSTData = new forms::TabPages(this);
    SSTData->setObjectName(QStringLiteral("SSTData"));
    SSTData->AddTab(QStringLiteral("Selección"));
    SSTData->AddTab(QStringLiteral("Datos"));
    lugar(SSTData, e.paginas);
    // Tab 1 shows the grid, tab 2 the fields.
    auto* fgr = new grid::FlexGrid(NuevoMarco(SSTData->Page(1), QStringLiteral("FraData_1")));
    fgr->setObjectName(QStringLiteral("FgrData_0"));
    lugar(fgr, e.grilla);
    NuevoMarco(SSTData->Page(2), QStringLiteral("FraData_0"));

    QFrame* barra = NuevoMarco(this, QStringLiteral("fraABM"));
    lugar(barra, e.barra);
    for (const BotonABM& b : e.botones) {
        // The position in the table is relative to the parent chosen here, so moving a button
        // between the bar and the window means changing its coordinates too.
        auto* boton = new QPushButton(QString::fromUtf8(b.texto), b.enBarra ? static_cast<QWidget*>(barra) : this);
        boton->setObjectName(QStringLiteral("CmdABM_%1").arg(b.indice));
        // Enter on a focused button presses it, as the runtime's buttons do.
        boton->setAutoDefault(true);
        layout.Place(boton, b.left, b.top, b.width, b.height);
    }
    // The families are collected by object name, so this has to follow the creation of their
    // members. TxtData, ChkData and CmbData are left for the window to fill.
    CmdABM = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdABM"));
    FraData = forms::ControlArray<QWidget>(this, QStringLiteral("FraData"));
    FgrData = forms::ControlArray<grid::FlexGrid>(this, QStringLiteral("FgrData"));
    return barra;
}

// lower() acts only among children of the same parent. With the frames on separate pages, as
// CrearEsqueleto leaves them, the last call is the one that shows: the tab strip goes beneath the
// order bar, the button bar and the window's own buttons.
void MaintenanceWindow::OrdenarMarcos()
{
    FraData(1)->lower();
    FraData(0)->lower();
    SSTData->lower();
}

void MaintenanceWindow::ColocarEnPaginas(forms::TwipsLayout& layout, double left, double top,
                                         double width, double height)
{
    // Where the pages begin inside the window; the skin may have changed the tabs' height.
    const QPoint origen = SSTData->pos() + SSTData->PageArea().topLeft();
    // Left and top are given from the window's corner, but a frame is placed from its page's
    // corner. At 15 twips a pixel, pages starting at (8, 30) give x = 120 and y = 450, so a frame
    // meant for (240, 600) is placed at (120, 150). Every FraData frame gets the same rectangle.
    const double x = forms::PixelsToTwips(origen.x());
    const double y = forms::PixelsToTwips(origen.y());
    for (QWidget* f : FraData.Elements()) layout.Place(f, left - x, top - y, width, height);
}

bool MaintenanceWindow::ClaveMostrada(std::int32_t& Id)
{
    DataClass& datos = Objeto();
    // Tested first because past the last row there is no record to read a key from. On each false
    // return Id keeps the caller's value. A key of 0 counts as a key, and one that is not numeric
    // raises in CLng.
    if (datos.rsEOF()) return false;
    const vb::Variant clave = datos.Campos(datos.campoid());
    if (clave.isNull() || vb::CStr(clave).isEmpty()) return false;
    Id = vb::CLng(clave);
    return true;
}

// ---- activation and unload ----------------------------------------------------------------

void MaintenanceWindow::Form_Activate()
{
    // The line variable marks the step reached, for the guard. Later activations in the same
    // opening stop at the mark, and only liberar clears it.
    Guard(QStringLiteral("Form_Activate"), [this](long& line) {
        line = 1;
        if (mblnActivado) return;
        // Set first: an activation that fails midway is not run again in this opening.
        mblnActivado = true;
        Activar(line);
    });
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
    // A refusal leaves everything bound, so the user can go on with the edit. Cancel is never set
    // back to 0 here, so a caller must pass it in as 0.
    if (Cancel != 0) return;
    Guard(QStringLiteral("Form_Unload"), [this] {
        if (mobjDatos) AlDescargar();
    });
    // Has to come after AlDescargar, which may still read the record shown, as ClaveMostrada does.
    liberar();
}

void MaintenanceWindow::liberar()
{
    mobjDatos.reset();
    // Unload may run inside the controller's own click (Salir): it goes once that is over.
    if (mobjABM) mobjABM->deleteLater();
    // Cleared by hand because deleteLater leaves the object alive for now, and the QPointer would
    // still point at it. From here IsEditing answers false and ABM() raises.
    mobjABM = nullptr;
    mblnActivado = false;
}

void MaintenanceWindow::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_Unload(cancel);
    // Ignoring the event is what keeps the window open after a refusal.
    if (cancel != 0) event->ignore();
    else event->accept();
}

// ---- keys ---------------------------------------------------------------------------------

void MaintenanceWindow::Form_KeyDown(int&, int)
{
    // Does nothing with the key, which goes on unchanged; a window that wants keys before its
    // controls overrides this.
    Guard(QStringLiteral("Form_KeyDown"), [] {});
}

void MaintenanceWindow::Form_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("Form_KeyPress"), [&] {
        // Enter moves on to the next control; the Enter itself still reaches the control.
        if (KeyAscii == kEnter) forms::SendTab(this);
    });
}

// ---- buttons and tabs ---------------------------------------------------------------------

void MaintenanceWindow::cmdAbm_Click(int Index)
{
    Guard(QStringLiteral("cmdAbm_Click"), [&](long& line) {
        line = 1;
        int intIndex = Index;
        ABM().cmdABMClick(intIndex);
        line = 2;
        // After this button no caption or control of the window is read again.
        if (intIndex == 8) return;
        line = 3;
        // The captions are read after the controller has handled the click, so they tell its new
        // state. If button 0 now says Agregar, it is browsing again and the grid is reloaded; if
        // it says Grabar, it is still taking input and the user is brought to the fields.
        if (CmdABM(0)->text() == clsABM::Agregar && intIndex == 0) RecargarGrilla();
        line = 4;
        if (CmdABM(0)->text() == clsABM::Grabar && intIndex == 0) {
            // A save that left the controller editing: back to the fields.
            Enfocar(TxtData(1));
            if (SSTData) SSTData->SetTab(2);
            return;
        }
        line = 5;
        // Any caption but Editar on button 1 means the click left the browsing state, so the
        // fields come forward.
        if (CmdABM(1)->text() != clsABM::Editar && intIndex == 1) {
            Enfocar(TxtData(1));
            if (SSTData) SSTData->SetTab(2);
        }
    });
}

void MaintenanceWindow::SSTData_Click()
{
    Guard(QStringLiteral("SSTData_Click"), [this] {
        // Keeps the grid's frame visible on tab 1 only; a window without that frame skips this.
        if (SSTData && FraData.Exists(1)) FraData(1)->setVisible(SSTData->Tab() == 1);
    });
}

// ---- the grid -----------------------------------------------------------------------------

void MaintenanceWindow::AbrirFila()
{
    grid::FlexGrid* g = FgrData(0);
    // Row 0 is the header, so opening it loads nothing and only turns to the fields. Column 0 must
    // hold the key: with "17" there, GetByKey(17) moves the data object to that record, and only
    // then can DisplayFields show it.
    if (g->Row() > 0) {
        const std::int32_t lngId = vb::CLng(vb::Variant(g->TextMatrix(g->Row(), 0)));
        Objeto().GetByKey(lngId);
        ABM().DisplayFields();
    }
    if (SSTData) SSTData->SetTab(2);
}

void MaintenanceWindow::fgrData_DblClick()
{
    Guard(QStringLiteral("fgrData_DblClick"), [this] { AbrirFila(); });
}

void MaintenanceWindow::fgrData_KeyDown(int& KeyCode, int)
{
    Guard(QStringLiteral("fgrData_KeyDown"), [&] {
        if (KeyCode == kEnter) AbrirFila();
    });
}

void MaintenanceWindow::FgrData_MouseDown(int Button, int, double, double)
{
    Guard(QStringLiteral("FgrData_MouseDown"), [&] {
        if (Button != kBotonDerecho) return;
        // The current column, which need not be the one under the pointer.
        grid::FlexGrid* g = FgrData(0);
        // The sort uses the columns from Col to ColSel, so the range is first narrowed to one.
        // Rows move whole, which keeps each key with its record for AbrirFila.
        g->SetColSel(g->Col());
        g->SetSort(grid::flexSortGenericAscending);
    });
}

// ---- bound controls -----------------------------------------------------------------------

void MaintenanceWindow::txtData_GotFocus(int Index)
{
    // The prefix and the index together tell the controller which bound control is meant; the
    // other focus handlers use "chk" and "cmb" in the same way.
    Guard(QStringLiteral("txtData_GotFocus"), [&] { ABM().DataGotFocus(QStringLiteral("txt"), Index); });
}

void MaintenanceWindow::txtData_KeyPress(int Index, int& KeyAscii)
{
    Guard(QStringLiteral("txtData_KeyPress"), [&] {
        // The edit mask takes a character and a key code in one call. Each of the two key handlers
        // passes the one it has and a zero for the other.
        int intCodigo = 0;
        basFunciones::Sn_EdicionTxt(TxtData(Index), KeyAscii, intCodigo, 0, 0, true);
    });
}

void MaintenanceWindow::txtData_KeyDown(int Index, int& KeyCode, int)
{
    Guard(QStringLiteral("txtData_KeyDown"), [&] {
        int intCaracter = 0;
        basFunciones::Sn_EdicionTxt(TxtData(Index), intCaracter, KeyCode, 0, 0, true);
    });
}

void MaintenanceWindow::txtData_Validate(int Index, bool&)
{
    // Hands the box to the controller when focus leaves it. The cancel argument is not touched, so
    // this never asks to keep the focus.
    Guard(QStringLiteral("txtData_Validate"), [&] { ABM().DataLostFocus(QStringLiteral("txt"), Index); });
}

void MaintenanceWindow::TxtData_LostFocus(int Index)
{
    Guard(QStringLiteral("TxtData_LostFocus"), [&] {
        bool cancel = false;
        // Goes through the virtual Validate, so a window that overrides only that one is still
        // reached when focus leaves.
        txtData_Validate(Index, cancel);
    });
}

void MaintenanceWindow::chkData_Validate(int Index, bool&)
{
    // Runs on leaving the check box, not on each tick, so the controller hears of a change only
    // then.
    Guard(QStringLiteral("chkData_Validate"), [&] { ABM().DataLostFocus(QStringLiteral("chk"), Index); });
}

void MaintenanceWindow::cmbData_Validate(int Index, bool&)
{
    Guard(QStringLiteral("cmbData_Validate"), [&] { ABM().DataLostFocus(QStringLiteral("cmb"), Index); });
}

void MaintenanceWindow::cmbOrden_LostFocus()
{
    // A new order takes effect when the combo loses focus, not when an item is picked.
    Guard(QStringLiteral("cmbOrden_LostFocus"), [this] { ABM().setOrden(cmbOrden->Text()); });
}

void MaintenanceWindow::cmbOrden_Validate(bool&)
{
    // Repeats the step of cmbOrden_LostFocus without calling it, so overriding one does not change
    // the other.
    Guard(QStringLiteral("cmbOrden_Validate"), [this] { ABM().setOrden(cmbOrden->Text()); });
}
