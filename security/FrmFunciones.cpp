/*
 * Builds a window in which the user picks a system, walks its menu tree and sees the functions of
 * the clicked menu item. Picking a system empties the list and has ClsSistemas fetch two
 * recordsets, one of menu items and one of functions, which the form keeps. The tree is filled
 * from the first, with further items requested when a childless node is clicked, and the list from
 * the second through a temporary filter on the menu id. The buttons switch between a browsing and
 * an editing state that exists only in their captions and in which controls are enabled.
 */
#include "security/FrmFunciones.h"

#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "maintenance/basFunciones.h"
#include "maintenance/clsABM.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Measures.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "security/ClsSistemas.h"
#include "security/MenuTree.h"

namespace {

// Tree_NodeClick compares this text with the selected node's tag and stops on a match, so the
// comparison depends on its exact spelling.
const QString kRaiz = QStringLiteral("Todos");

bool tieneFilas(ado::Recordset& rs)
{
    // The state comes first because a closed recordset has no row count to read.
    return rs.State() == ado::adStateOpen && rs.RecordCount() > 0;
}

QFrame* marco(QWidget* parent, const QString& name)
{
    // The parent widget owns the frame and deletes it.
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

}  // namespace

FrmFunciones::FrmFunciones(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmFunciones"), QStringLiteral("Configuración de Funciones"), parent)
{
    // CargarLista picks its icons by the names "Funcion" and "FuncionOk", so a name changed here
    // must change there too.
    ImgLst.AddStandard({QStringLiteral("Carpeta"), QStringLiteral("CarpetaOk"), QStringLiteral("Funcion"),
                        QStringLiteral("FuncionOk"), QStringLiteral("User"), QStringLiteral("UserOk")});

    // Created in this order, so the lower frames lie above the ones they overlap.
    QFrame* fra0 = marco(this, QStringLiteral("FraData_0"));
    QFrame* fra1 = marco(this, QStringLiteral("FraData_1"));
    fraABM = marco(this, QStringLiteral("fraABM"));
    FraData.Add(0, fra0);
    FraData.Add(1, fra1);
    // The frames overlap: the first ends at 30 + 780 = 810 while the second starts at 750, and the
    // second ends at 750 + 4515 = 5265 while the button frame starts at 5190.
    forms::Move(fra0, 45, 30, 10095, 780);
    forms::Move(fra1, 45, 750, 10095, 4515);
    forms::Move(fraABM, 45, 5190, 10095, 765);

    // The index goes into both the object name and the control array, so index 2 gives
    // "LblData_2". Index 1 is not used.
    auto etiqueta = [this](int index, QFrame* frame, const QString& caption, int left, int top, int width) {
        auto* l = new skin::SkinLabel(caption, frame);
        l->setObjectName(QStringLiteral("LblData_%1").arg(index));
        forms::Move(l, left, top, width, 225);
        LblData.Add(index, l);
    };
    etiqueta(0, fra0, QStringLiteral("Sistema"), 195, 345, 690);
    etiqueta(2, fra1, QStringLiteral("Menu"), 225, 135, 690);
    etiqueta(3, fra1, QStringLiteral("Funciones"), 5220, 135, 885);

    auto* cmb = new forms::ComboBox(fra0);
    cmb->setObjectName(QStringLiteral("CmbData_0"));
    cmb->setEditable(false);
    forms::Move(cmb, 840, 270, 3015, 315);
    CmbData.Add(0, cmb);

    Tree = new forms::TreeView(fra1);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->SetImageList(&ImgLst);
    forms::Move(Tree, 210, 360, 4665, 4065);

    Lst = new forms::ListView(fra1);
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->SetIcons(&ImgLst);
    Lst->SetSmallIcons(&ImgLst);
    Lst->ColumnHeaders().Add(QStringLiteral("Acción"));
    Lst->ColumnHeaders().Add(QStringLiteral("Control"));
    forms::Move(Lst, 5205, 345, 4680, 4095);

    // The indexes are the numbers cmdABM_Click switches on, so they keep their gaps and are not
    // positions in this table. With a width of 1050 the first button ends at 90 + 1050 = 1140,
    // just before the second at 1173.
    const struct {
        int index;
        const char* caption;
        int left;
    } botones[] = {{0, "&Agregar", 90}, {1, "&Editar", 1173}, {3, "B&uscar", 2265}, {8, "&Salir", 8985}};
    for (const auto& b : botones) {
        auto* boton = new QPushButton(QString::fromUtf8(b.caption), fraABM);
        boton->setObjectName(QStringLiteral("CmdABM_%1").arg(b.index));
        // Without this, Qt could make the button the one that Enter presses when the window is a
        // dialog.
        boton->setAutoDefault(false);
        forms::Move(boton, b.left, 135, 1050, 555);
        CmdABM.Add(b.index, boton);
    }

    forms::Move(this, 1875, 2925, 10185, 6090);

    forms::ConnectArray(CmbData, &forms::ComboBox::Click, this, [this](int i) { cmbData_Click(i); });
    // A drop-down list raises no change; the handler is there for a combo that can be typed in.
    forms::ConnectArray(CmbData, &QComboBox::editTextChanged, this, [this](int i) { cmbData_Change(i); });
    forms::ConnectArray(CmdABM, &QPushButton::clicked, this, [this](int i) { cmdABM_Click(i); });
    connect(Tree, &forms::TreeView::NodeClick, this, &FrmFunciones::Tree_NodeClick);
}

// Defined here, where ClsSistemas is a complete type, as deleting the object held by the smart
// pointer requires.
FrmFunciones::~FrmFunciones() = default;

// ---- load and unload ----

void FrmFunciones::Form_Load()
{
    // The skin is applied by the base before this runs.
    basGeneral::CentrarFormulario(this, 0, 0);
    // Sizes the window to its frames; it keeps the place it was given.
    basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
    // The object must exist before a system is selected, because MostrarDatos uses it without
    // testing it.
    objSistemas_ = std::make_unique<ClsSistemas>();
    Controles(true);
    basFunciones::Sn_CargarCombo(CmbData(0), basConexiones::GetRsDatos(QStringLiteral("Sistemas"),
                                                                       QStringLiteral("SistemaId")));
    // An empty combo has no entry 0 to select.
    if (CmbData(0)->ListCount() > 0)
        CmbData(0)->SetListIndex(0);
}

void FrmFunciones::Form_Unload(int&)
{
    Guard(QStringLiteral("Form_Unload"), [this] {
        // The recordsets don't depend on this object, since its queries return them disconnected,
        // so the order of release is free.
        objSistemas_.reset();
        rsMenuSistema.reset();
        rsFuncionesSistema.reset();
    });
}

void FrmFunciones::Unload()
{
    forms::FrameWidget(this)->close();
}

// ---- the combo ----

void FrmFunciones::cmbData_Click(int Index)
{
    Guard(QStringLiteral("cmbData_Click"), [&] { sistemaElegido(Index); });
}

void FrmFunciones::cmbData_Change(int Index)
{
    Guard(QStringLiteral("cmbData_Change"), [&] { sistemaElegido(Index); });
}

void FrmFunciones::sistemaElegido(int Index)
{
    if (Index != 0)
        return;
    // MostrarDatos clears only the tree, so without this call the list would go on showing
    // functions of the system selected before.
    BorrarLista();
    MostrarDatos();
}

// ---- the buttons ----

void FrmFunciones::cmdABM_Click(int Index)
{
    Guard(QStringLiteral("cmdABM_Click"), [&] {
        QPushButton* primero = CmdABM(0);
        QPushButton* segundo = CmdABM(1);
        // The captions are the only record of the state, and the test below reads them back, so
        // both must change together.
        auto editando = [&](bool si) {
            primero->setText(si ? clsABM::Grabar : clsABM::Agregar);
            segundo->setText(si ? clsABM::Cancelar : clsABM::Editar);
        };
        switch (Index) {
        case 0:
        case 1:
            // While browsing, either button enters the editing state. After that, index 0 fails
            // this test and takes the second branch, and index 1 takes the third. The captions
            // given in the constructor must equal the clsABM texts, or the first click would go to
            // the wrong branch.
            if (Index == 0 ? primero->text() == clsABM::Agregar : segundo->text() == clsABM::Editar) {
                // "&Agregar" and "&Editar" alike: the system read again, nothing to edit.
                Controles(false);
                MostrarDatos();
                editando(true);
            } else if (Index == 0) {
                // "&Grabar": nothing is kept in this state, so there is nothing to save.
                Controles(true);
                editando(false);
            } else {
                // "&Cancelar": back to browsing, the tree rebuilt.
                MostrarDatos();
                Controles(true);
                editando(false);
            }
            break;
        case 8: Unload(); break;
        default:  // 3, "B&uscar": nothing
            break;
        }
    });
}

void FrmFunciones::Controles(bool blnEstado)
{
    Guard(QStringLiteral("Controles"), [&] {
        // The system can't be changed while the editing state lasts, because the combo is disabled
        // along with the search button.
        CmdABM(3)->setEnabled(blnEstado);
        CmbData(0)->setEnabled(blnEstado);
    });
}

// ---- the tree ----

void FrmFunciones::MostrarDatos()
{
    Guard(QStringLiteral("MostrarDatos"), [this] {
        // Clearing comes before the tests below, so the tree is left empty when no system is
        // selected or the system has no menu items.
        BorrarArbol();
        forms::ComboBox* cmb = CmbData(0);
        if (cmb->ListIndex() < 0)
            return;
        // The combo keeps the system's id as the item data of each entry; the list index is only a
        // position.
        const auto intSistemaId = static_cast<std::int32_t>(cmb->ItemData(cmb->ListIndex()));
        // A failed query leaves no result of another system behind.
        rsMenuSistema.reset();
        rsFuncionesSistema.reset();
        rsMenuSistema = objSistemas_->GetMenuFunciones(intSistemaId);
        rsFuncionesSistema = objSistemas_->GetFuncionesABM(intSistemaId);
        if (!tieneFilas(rsMenuSistema))
            return;
        // An empty parent text asks for the items directly under the root; a click on a node
        // passes that node's tag instead.
        LoadTree(QString(), menutree::AddRoot(*Tree));
    });
}

void FrmFunciones::LoadTree(const QString& strPadre, forms::TreeNode* nodo)
{
    Guard(QStringLiteral("LoadTree"),
          [&] { menutree::LoadLevel(*Tree, rsMenuSistema, strPadre, nodo, {QStringLiteral("seleccion")}); });
}

void FrmFunciones::BorrarArbol()
{
    // The root goes too, so a reload has to add it again before any items.
    Guard(QStringLiteral("BorrarArbol"), [this] { Tree->Nodes().Clear(); });
}

void FrmFunciones::Tree_NodeClick(forms::TreeNode* Node)
{
    Guard(QStringLiteral("Tree_NodeClick"), [&] {
        if (!Node)
            return;
        // The test looks at the tree's selected item rather than at the node passed in. On a match
        // the list keeps what it showed.
        forms::TreeNode* elegido = Tree->SelectedItem();
        if (elegido && elegido->Tag() == kRaiz)
            return;
        // A node that already has children is not loaded again, which would add them twice. A leaf
        // never gains any, so it is asked for them at each click.
        if (Node->Children() == 0)
            LoadTree(Node->Tag(), Node);
        ado::Recordset& rs = rsFuncionesSistema;
        if (!tieneFilas(rs))
            return;
        // Val reads the leading digits and stops at the first other character, so a key such as
        // "15ID" would give the filter "menuid=15".
        const auto menuId = static_cast<qint64>(vb::Val(Node->Key()));
        rs.setFilter(QStringLiteral("menuid=") + QString::number(menuId));
        // Setting a filter moves to the first matching row, or to the end when there is none, so
        // EOF here means that the menu item has no functions.
        if (rs.EOF())
            BorrarLista();
        else
            CargarLista();
        // The filter must come off because RecordCount counts only the rows it lets through: left
        // on after an item without functions, it would make the next click stop at tieneFilas.
        rs.setFilter(QString());
    });
}

// ---- the list ----

void FrmFunciones::CargarLista()
{
    Guard(QStringLiteral("CargarLista"), [this] {
        BorrarLista();
        ado::Recordset& rs = rsFuncionesSistema;
        // The field references are taken once and follow the current row, so the loop needn't look
        // the columns up by name each time.
        ado::Field& fId = rs.Fields(QStringLiteral("funcionid"));
        ado::Field& fNombre = rs.Fields(QStringLiteral("nombre"));
        ado::Field& fSel = rs.Fields(QStringLiteral("seleccion"));
        // Tree_NodeClick has a filter in force here, so the loop meets only the clicked item's
        // functions. Each key is the id with a suffix, 7 becoming "7ID", as a ListView in the VB
        // manner does not accept a purely numeric key.
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
            Lst->ListItems().Add(vb::Trim(vb::CStr(fId.Value())) + QStringLiteral("ID"),
                                 menutree::FieldText(fNombre),
                                 menutree::IsGranted(fSel.Value()) ? QStringLiteral("FuncionOk")
                                                                   : QStringLiteral("Funcion"));
    });
}

void FrmFunciones::BorrarLista()
{
    Guard(QStringLiteral("BorrarLista"), [this] { Lst->ListItems().Clear(); });
}
