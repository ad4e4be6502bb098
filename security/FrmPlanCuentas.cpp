#include "security/FrmPlanCuentas.h"

#include "foundation/basGeneral.h"
#include "maintenance/basFunciones.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Measures.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"
#include "security/ClsPlanCuentas.h"
#include "security/MenuTree.h"

#include <QFrame>

namespace {

constexpr int kAncho = 11535;
constexpr int kAlto = 5970;

const QString kRaiz = QStringLiteral("Todos");
const QString kCarpeta = QStringLiteral("Carpeta");

struct Boton {
    int indice;
    const char* texto;
    int left, width;
};
// In the button bar, all at top 165 and 315 high.
constexpr Boton kBarra[] = {
    {0, "&Agregar", 90, 1050},   {1, "&Editar", 1173, 1050}, {3, "B&uscar", 2265, 1050},
    {9, "Imprimir", 3420, 1050}, {8, "&Salir", 10365, 1050}, {4, "|<", 5025, 330},
    {5, "<", 5355, 330},         {6, ">", 5700, 330},        {7, ">|", 6030, 330},
};

struct Campo {
    int indice;
    const char* columna;
    int left, top, width;
};
// indice is the box's place in TxtData and columna the record's column it is bound to. Other code
// reaches boxes by number: 5 is read for the parent's name and 8 is hidden.
constexpr Campo kCampos[] = {
    {0, "Nombre", 990, 360, 2385},
    {4, "NombreReal", 975, 825, 4680},
    {5, "Padre", 975, 1290, 1530},
    {8, "MenuId", 4545, 1305, 1080},
};

struct Etiqueta {
    int indice;
    const char* texto;
    int left, top, width;
};
constexpr Etiqueta kEtiquetas[] = {
    {0, "Nombre", 375, 405, 540}, {1, "Nombre Real", 30, 870, 1050}, {4, "Padre", 75, 1335, 840},
    {9, "", 990, 1845, 2985},     {2, "Cuentas", 5715, 150, 1590},
};

QFrame* marco(QWidget* padre, const QString& nombre, int left, int top, int width, int height)
{
    auto* f = forms::NewControl<QFrame>(padre, nombre, left, top, width, height);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

FrmPlanCuentas::FrmPlanCuentas(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmPlanCuentas"), QStringLiteral("Menu"), parent,
                        QStringLiteral("FrmPlanCuentas"))
{
    // The statements of this window carry no line numbers: its errors report line 0.
    SetLinesReported(false);
    makeControls();
}

FrmPlanCuentas::~FrmPlanCuentas() = default;

void FrmPlanCuentas::makeControls()
{
    forms::Move(this, 615, 2145, kAncho, kAlto);

    // Beneath the fields' frame, which covers it where they meet; its combo and label lie
    // beyond its edge, so the order is not seen.
    QFrame* orden = marco(this, QStringLiteral("fraOrden_2"), 0, 0, 585, 525);
    orden->setFrameShape(QFrame::NoFrame);
    cmbOrden = new forms::ComboBox(orden);
    cmbOrden->setObjectName(QStringLiteral("cmbOrden"));
    cmbOrden->setToolTip(QStringLiteral("Seleccione Tipo de Orden de Navegación"));
    forms::Move(cmbOrden, 720, 150, 2145, 315);
    SkinLabel1 = new skin::SkinLabel(clsABM::Consultando, orden);
    SkinLabel1->setObjectName(QStringLiteral("SkinLabel1"));
    forms::Move(SkinLabel1, 7440, 195, 1245, 270);

    QFrame* datos = marco(this, QStringLiteral("FraData_1"), 15, -60, 11490, 5385);
    for (const Etiqueta& e : kEtiquetas) {
        auto* l = new skin::SkinLabel(QString::fromUtf8(e.texto), datos);
        l->setObjectName(QStringLiteral("lblData_%1").arg(e.indice));
        forms::Move(l, e.left, e.top, e.width, 225);
    }
    for (const Campo& c : kCampos) {
        auto* t = forms::NewControl<forms::TextBox>(datos, QStringLiteral("TxtData_%1").arg(c.indice), c.left,
                                                    c.top, c.width, 315);
        forms::SetDataField(t, QString::fromUtf8(c.columna));
    }
    Tree = new forms::TreeView(datos);
    Tree->setObjectName(QStringLiteral("Tree"));
    forms::Move(Tree, 5700, 360, 5700, 4935);
    ImgLst.AddStandard({kCarpeta, QStringLiteral("Cuenta"), QStringLiteral("CarpetaOk"),
                        QStringLiteral("Funcion"), QStringLiteral("FuncionOk"), QStringLiteral("User"),
                        QStringLiteral("UserOk")});
    Tree->SetImageList(&ImgLst);
    // Two empty frames for the controller's masks.
    marco(datos, QStringLiteral("FraData_0"), 1335, 4575, 480, 420)->hide();
    marco(datos, QStringLiteral("FraData_2"), 1830, 4575, 480, 420)->hide();

    QFrame* barra = marco(this, QStringLiteral("FraABM_6"), 15, 5310, 11490, 570);
    for (const Boton& b : kBarra) {
        auto* boton = new QPushButton(QString::fromUtf8(b.texto), barra);
        boton->setObjectName(QStringLiteral("CmdABM_%1").arg(b.indice));
        boton->setAutoDefault(true);
        forms::Move(boton, b.left, 165, b.width, 315);
    }
    // The logical delete is not offered here.
    auto* borrar = new QPushButton(QStringLiteral("B&uscar"), this);
    borrar->setObjectName(QStringLiteral("CmdABM_2"));
    forms::Move(borrar, 1470, 5520, 1050, 315);
    borrar->hide();

    TxtAux1 = forms::NewControl<forms::TextBox>(this, QStringLiteral("TxtAux1"), -105, -990, 705, 285);
    TxtAux2 = forms::NewControl<forms::TextBox>(this, QStringLiteral("TxtAux2"), 600, -990, 705, 285);
    TxtAux1->hide();
    TxtAux2->hide();
    auto* estado = new skin::SkinLabel(clsABM::Consultando, this);
    estado->setObjectName(QStringLiteral("lblEstado"));
    forms::Move(estado, 375, 5610, 1065, 195);
    estado->hide();
    lblEstado = estado;
    // Only the controller selects its tab.
    SSTData = new forms::TabPages(this);
    SSTData->setObjectName(QStringLiteral("SSTData"));
    SSTData->AddTab(QStringLiteral("Datos"));
    forms::Move(SSTData, 780, 105, 1170, 510);
    SSTData->hide();

    CmdABM = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdABM"));
    FraData = forms::ControlArray<QWidget>(this, QStringLiteral("FraData"));
    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    fraOrden = forms::ControlArray<QFrame>(this, QStringLiteral("fraOrden"));
    FraABM = forms::ControlArray<QFrame>(this, QStringLiteral("FraABM"));
    TxtData(8)->hide();

    connect(Tree, &forms::TreeView::NodeClick, this, &FrmPlanCuentas::Tree_NodeClick);
    // The standard sizable border: the window is not a fixed dialog.
    Wire(false);
}

ClsPlanCuentas& FrmPlanCuentas::Plan() const
{
    return static_cast<ClsPlanCuentas&>(Data());
}

// ---- load, activation, unload -------------------------------------------------------------

void FrmPlanCuentas::Form_Load()
{
    basFunciones::SetTabIndex(this, 0, 2, 3, 0, 0);
}

void FrmPlanCuentas::Form_Activate()
{
    // Centring and focus have a Guard each, with the base class's activation between them, so a
    // failed centring does not keep the window from activating. In each block, line holds the
    // number of the step begun last, which tells where an error arose.
    Guard(QStringLiteral("Form_Activate"), [this](long& line) {
        line = 1;
        basGeneral::CentrarFormulario(this, 0, 0);
    });
    MaintenanceWindow::Form_Activate();
    Guard(QStringLiteral("Form_Activate"), [this](long& line) {
        line = 9;
        CmdABM(0)->setFocus();
    });
}

void FrmPlanCuentas::RunActivation(long& line)
{
    line = 3;
    auto plan = std::make_shared<ClsPlanCuentas>();
    dataObject_ = plan;
    line = 4;
    FillOrderCombo(*plan);
    line = 5;
    controller_ = new clsABM(this);
    controller_->Parameters(TemplateArguments(QStringLiteral("PlanCuentas")));
    // The first box holds the name: a cancel finds the record shown before by its MenuId.
    controller_->setReloadKey(plan->campoid());
    line = 6;
    controller_->setKeyFieldsName({cmbOrden->Text()});
    line = 7;
    plan->MoveFirst(cmbOrden->Text());
    controller_->DisplayFields();
    giveNewItemEmptyParent();
    showParentName();
    line = 8;
    MostrarDatos();
}

void FrmPlanCuentas::OnUnload()
{
    rsArbol.reset();
}

// ---- buttons ------------------------------------------------------------------------------

void FrmPlanCuentas::cmdAbm_Click(int Index)
{
    Guard(QStringLiteral("cmdAbm_Click"), [&](long& line) {
        line = 1;
        if (Index == 9) {
            Plan().GetImpresionPlanCuentas();
            return;
        }
        line = 2;
        const bool editando = ABM().IsEditing();
        int intIndex = Index;
        ABM().cmdABMClick(intIndex);
        line = 3;
        if (intIndex == 8)
            return;
        giveNewItemEmptyParent();
        line = 4;
        if (CmdABM(0)->text() == clsABM::Agregar && intIndex == 0)
            MostrarDatos();
        // A completed cancel leaves the boxes and the tree usable, as a save does.
        if (editando && intIndex == 1 && !ABM().IsEditing())
            basFunciones::Sn_CtrlEnabled(FraData, QStringLiteral("01"));
        // The record shown may have changed: a new one has no parent yet.
        showParentName();
        // As in the other maintenance windows, an add or edit under way, or a save that left
        // the controller editing, goes on in the name box, the first field.
        if (ABM().IsEditing() && (intIndex == 0 || intIndex == 1))
            FocusOn(TxtData(0));
    });
}

void FrmPlanCuentas::TxtData_LostFocus(int Index)
{
    MaintenanceWindow::TxtData_LostFocus(Index);
    // The parent's name follows what the Padre box holds.
    if (Index == 5)
        Guard(QStringLiteral("TxtData_LostFocus"), [this] { showParentName(); });
}

void FrmPlanCuentas::showParentName()
{
    lblData(9)->setText(Plan().GetNombre(TxtData(5)->Text()));
}

void FrmPlanCuentas::giveNewItemEmptyParent()
{
    // Left as Null, an item typed with an empty Padre would stand in no tree at all.
    ClsPlanCuentas& plan = Plan();
    if (plan.isNewRow() && plan.Campos(QStringLiteral("Padre")).isNull())
        plan.setCampos(QStringLiteral("Padre"), vb::Variant(QString()));
}

// ---- the tree -----------------------------------------------------------------------------

void FrmPlanCuentas::Tree_NodeClick(forms::TreeNode* Node)
{
    Guard(QStringLiteral("Tree_NodeClick"), [&](long& line) {
        line = 1;
        const forms::TreeNode* elegido = Tree->SelectedItem();
        if (!Node || !elegido || elegido->Tag() == kRaiz)
            return;
        line = 2;
        // An item without children is looked for again at every click.
        if (Node->Children() == 0)
            LoadTree(Node->Tag(), Node);
        line = 3;
        // While adding or editing the boxes hold what is being typed: the click only opens
        // the branch.
        if (ABM().IsEditing())
            return;
        Plan().GetByKey(std::int32_t(vb::Val(elegido->Key())));
        ABM().DisplayFields();
        giveNewItemEmptyParent();
        line = 4;
        showParentName();
    });
}

void FrmPlanCuentas::MostrarDatos()
{
    Guard(QStringLiteral("MostrarDatos"), [this](long& line) {
        line = 1;
        BorrarArbol();
        rsArbol.reset();
        line = 2;
        rsArbol = Plan().GetPlanCuentas();
        line = 3;
        if (rsArbol.RecordCount() == 0)
            return;
        line = 4;
        forms::TreeNode* raiz = menutree::AddRoot(*Tree);
        line = 5;
        LoadTree(QString(), raiz);
    });
}

void FrmPlanCuentas::LoadTree(const QString& strPadre, forms::TreeNode* objNodo)
{
    Guard(QStringLiteral("LoadTree"), [&](long& line) {
        // Every node "Carpeta"; the texts trimmed.
        menutree::LoadLevel(*Tree, rsArbol, strPadre, objNodo, {QString(), true}, &line);
    });
}

void FrmPlanCuentas::BorrarArbol()
{
    Guard(QStringLiteral("BorrarArbol"), [this] { Tree->Nodes().Clear(); });
}
