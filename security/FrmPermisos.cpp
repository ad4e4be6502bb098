/*
 * Builds the window and carries a choice from the combos to the tree and lists, then back to
 * storage. A chosen system refills the profile combo, and a chosen profile goes through
 * MostrarDatos, which reads its menu, functions and users and makes editable copies of the menu
 * and the users. The tree and the user list are drawn from the recordsets as read, while toggles
 * go to the copies and saveProfile hands those on. Edit mode rests on two calls made together:
 * Controles locks the combos and setEditing switches the flag and captions. Queries need
 * profiles_, which exists from Form_Load to Form_Unload.
 */
#include "security/FrmPermisos.h"

#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "maintenance/basFunciones.h"
#include "maintenance/clsABM.h"
#include "platform/forms/Forms.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"
#include "security/ClsSistemas.h"
#include "security/MenuTree.h"

#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Serves as both key and tag of the root node: Tree_NodeClick tests the tag, Tree_DblClick the
// key.
const QString kRaiz = QStringLiteral("Todos");
// The picture names come in pairs, plain for not granted and "Ok" for granted. The constructor
// loads all six into ImgLst, and nodes and items refer to them by these names.
const QString kCarpeta = QStringLiteral("Carpeta");
const QString kCarpetaOk = QStringLiteral("CarpetaOk");
const QString kFuncion = QStringLiteral("Funcion");
const QString kFuncionOk = QStringLiteral("FuncionOk");
const QString kUser = QStringLiteral("User");
const QString kUserOk = QStringLiteral("UserOk");
// The key that ticks the selected node or user, as a double-click does.
constexpr int kEspacio = 32;

// An id in a node's or an item's key: the number the key starts with ("12ID" is 12).
long long idDeClave(const QString& clave)
{
    return static_cast<long long>(vb::Val(clave));
}

QString claveDe(const vb::Variant& id)
{
    // Id 12 gives "12ID". idDeClave reads the number back and saveProfile strips the suffix, so
    // the three must change together.
    return vb::CStr(id) + QStringLiteral("ID");
}

// The list cleared, then one item per row: key <id>"ID", text Nombre, the small icon by the
// row's Seleccion.
void llenarLista(forms::ListView* lista, ado::Recordset& rs, const QString& campoId, const QString& sin,
                 const QString& con)
{
    lista->ListItems().Clear();
    // The fields are looked up once, before the loop; each reference then reads the value of
    // whichever row the recordset stands on.
    ado::Field& id = rs(campoId);
    ado::Field& nombre = rs(QStringLiteral("Nombre"));
    ado::Field& seleccion = rs(QStringLiteral("Seleccion"));
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
        lista->ListItems().Add(claveDe(id.Value()), menutree::FieldText(nombre), QString(),
                               menutree::IsGranted(seleccion.Value()) ? con : sin);
}

// Describes one column of a copy: its own name, type and size, and the source field that fills it.
// The size matters for the texts; the currency and Boolean columns pass 0.
struct Columna {
    const char* nombre;
    ado::DataTypeEnum tipo;
    long largo;
    const char* origen;  // the source's column
};

// A recordset of appended fields, opened empty and filled with one row per source row, in
// the source's order.
ado::Recordset copiar(ado::Recordset& origen, std::initializer_list<Columna> columnas)
{
    // The copy is built apart from the source, so a toggle made in it leaves the source's
    // Seleccion as it was read.
    ado::Recordset rs = ado::Recordset::New();
    for (const Columna& c : columnas)
        rs.Fields().Append(QString::fromUtf8(c.nombre), c.tipo, c.largo);
    // Fields can be appended only while the recordset is closed, so the whole structure is in
    // place before Open.
    rs.Open();
    // With a Nothing source the result is still open and has its columns but no rows, so callers
    // can search it or pass it on like a filled one.
    if (origen.isNothing())
        return rs;
    // Pairs each destination field with its source field before the loop, which saves two lookups
    // by name for every value copied.
    std::vector<std::pair<ado::Field*, ado::Field*>> pares;
    for (const Columna& c : columnas)
        pares.emplace_back(&rs(c.nombre), &origen(c.origen));
    // The walk leaves origen at EOF. A later reader has to reposition it first, as llenarLista
    // does with MoveFirst.
    for (origen.MoveFirst(); !origen.EOF(); origen.MoveNext()) {
        rs.AddNew();
        for (const auto& [destino, fuente] : pares)
            destino->setValue(fuente->Value());
        rs.Update();
    }
    // Accepted as loaded: the save then writes only the ticks toggled since.
    rs.UpdateBatch();
    return rs;
}

}  // namespace

// Creates the controls and connects their events, but reads no data; that waits for Form_Load. The
// handlers are connected before the combos are filled, so choices made during loading reach them.
FrmPermisos::FrmPermisos(QWidget* parent)
    : forms::ChildWindow(QStringLiteral("FrmPermisos"), QStringLiteral("Configuración de Permisos"), parent)
{
    forms::SetWidth(this, 10185);
    forms::SetHeight(this, 6090);

    QGroupBox* datos0 = forms::NewControl<QGroupBox>(this, QStringLiteral("FraData_0"), 45, 30, 10095, 780);
    QGroupBox* datos1 = forms::NewControl<QGroupBox>(this, QStringLiteral("FraData_1"), 45, 750, 10095, 4515);
    fraABM = forms::NewControl<QGroupBox>(this, QStringLiteral("fraABM"), 45, 5190, 10095, 765);
    FraData.Add(0, datos0);
    FraData.Add(1, datos1);

    struct Etiqueta {
        int index;
        QGroupBox* en;
        const char* texto;
        int left, top, width, height;
    };
    // The index is the label's position in LblData and part of its object name. It does not follow
    // the order of the rows here: "Usuarios" is 4 but stands third.
    const Etiqueta etiquetas[] = {
        {0, datos0, "Sistema", 195, 345, 690, 225},     {1, datos0, "Perfil", 5475, 330, 465, 225},
        {4, datos1, "Usuarios", 180, 135, 885, 225},    {2, datos1, "Menu", 2790, 135, 690, 225},
        {3, datos1, "Categorias", 7635, 120, 885, 225},
    };
    for (const Etiqueta& e : etiquetas) {
        auto* l = new skin::SkinLabel(QString::fromUtf8(e.texto), e.en);
        l->setObjectName(QStringLiteral("LblData_%1").arg(e.index));
        forms::Move(l, e.left, e.top, e.width, e.height);
        LblData.Add(e.index, l);
    }

    for (int i : {0, 1}) {
        auto* c = new forms::ComboBox(datos0);
        c->setObjectName(QStringLiteral("CmbData_%1").arg(i));
        forms::Move(c, i == 0 ? 825 : 5910, i == 0 ? 270 : 285, 3015, 315);
        CmbData.Add(i, c);
    }

    // Filled before the tree and the lists are given the image list, and so before any node or
    // item names a picture.
    ImgLst.AddStandard({kCarpeta, kCarpetaOk, kFuncion, kFuncionOk, kUser, kUserOk});

    LstUser = new forms::ListView(datos1);
    LstUser->setObjectName(QStringLiteral("LstUser"));
    forms::Move(LstUser, 165, 345, 2475, 4095);
    Tree = new forms::TreeView(datos1);
    Tree->setObjectName(QStringLiteral("Tree"));
    forms::Move(Tree, 2775, 360, 4140, 4065);
    Lst = new forms::ListView(datos1);
    Lst->setObjectName(QStringLiteral("Lst"));
    forms::Move(Lst, 6975, 360, 3015, 4095);
    Tree->SetImageList(&ImgLst);
    for (forms::ListView* v : {LstUser, Lst}) {
        v->SetIcons(&ImgLst);
        v->SetSmallIcons(&ImgLst);
        v->SetView(forms::lvwList);
    }
    Lst->SetCheckboxes(true);

    struct Boton {
        int index;
        // A reference, not a copy: the text must outlive the loop below, which is why buscar and
        // salir are named locals.
        const QString& texto;
        int left;
    };
    const QString buscar = QStringLiteral("B&uscar"), salir = QStringLiteral("&Salir");
    // The indexes have gaps, and cmdABM_Click switches on these same numbers. The first two
    // captions also matter to the logic, since that handler compares them to tell browsing from
    // editing.
    for (const Boton& b : {Boton{0, clsABM::Agregar, 90}, Boton{1, clsABM::Editar, 1173},
                           Boton{3, buscar, 2265}, Boton{8, salir, 8985}}) {
        auto* p = new QPushButton(b.texto, fraABM);
        p->setObjectName(QStringLiteral("CmdABM_%1").arg(b.index));
        forms::Move(p, b.left, 135, 1050, 555);
        CmdABM.Add(b.index, p);
    }

    // Both arrays share one handler each, which receives the control's index; for CmbData, 0 is
    // the system and 1 the profile.
    forms::ConnectArray(CmbData, &forms::ComboBox::Click, this, [this](int index) { cmbData_Click(index); });
    forms::ConnectArray(CmdABM, &QPushButton::clicked, this, [this](int index) { cmdABM_Click(index); });
    connect(Tree, &forms::TreeView::NodeClick, this, &FrmPermisos::Tree_NodeClick);
    connect(Tree, &forms::TreeView::DblClick, this, &FrmPermisos::Tree_DblClick);
    connect(LstUser, &forms::ListView::DblClick, this, &FrmPermisos::LstUser_DblClick);
    connect(Tree, &forms::TreeView::KeyPress, this, &FrmPermisos::Tree_KeyPress);
    connect(LstUser, &forms::ListView::KeyPress, this, &FrmPermisos::LstUser_KeyPress);
    connect(Lst, &forms::ListView::Click, this, &FrmPermisos::Lst_Click);
}

// Defined here because the header only declares ClsSistemas, and unique_ptr needs the complete
// type to delete it.
FrmPermisos::~FrmPermisos() = default;

// ---- the copies ----------------------------------------------------------------------------

ado::Recordset FrmPermisos::CopiaMenu(ado::Recordset rsOrigen)
{
    return copiar(rsOrigen, {{"menuid", ado::adCurrency, 0, "menuid"},
                             {"nombre", ado::adVarChar, 100, "nombre"},
                             {"nombrereal", ado::adVarChar, 100, "nombrereal"},
                             {"padre", ado::adVarChar, 100, "padre"},
                             {"nro", ado::adCurrency, 0, "nro"},
                             {"Seleccion", ado::adBoolean, 0, "Seleccion"}});
}

ado::Recordset FrmPermisos::CopiaUsuarios(ado::Recordset rsOrigen)
{
    return copiar(rsOrigen, {{"Usuarioid", ado::adCurrency, 0, "UsuarioId"},
                             {"nombre", ado::adVarChar, 100, "nombre"},
                             {"Seleccion", ado::adBoolean, 0, "Seleccion"}});
}

// ---- load and unload -----------------------------------------------------------------------

void FrmPermisos::Form_Load()
{
    // Centred at its design size, then given its final one.
    basGeneral::CentrarFormulario(this, 0, 0);
    basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
    // Must exist before the systems are loaded, because choosing a system makes cmbData_Click call
    // GetPerfiles through it.
    profiles_ = std::make_unique<ClsSistemas>();
    Controles(true);
    basFunciones::Sn_CargarCombo(CmbData(0), basConexiones::GetRsDatos(QStringLiteral("Sistemas"),
                                                                       QStringLiteral("SistemaId")));
    forms::SetWidth(this, 10305);
    forms::SetHeight(this, 6750);
}

void FrmPermisos::Form_Unload(int&)
{
    Guard(QStringLiteral("Form_Unload"), [this] {
        profiles_.reset();
        rsMenuPerfil.reset();
        rsFuncionesPerfil.reset();
        rsUsuariosPerfil.reset();
    });
}

// ---- handlers ------------------------------------------------------------------------------

void FrmPermisos::cmbData_Click(int Index)
{
    // The order matters on failure: if GetPerfiles throws, the call that enables the buttons again
    // is skipped, so "&Agregar" and "&Editar" stay disabled over the emptied window.
    Guard(QStringLiteral("cmbData_Click"), [&] {
        if (Index == 0) {
            // The last system's profiles go before this one's are read: when the read fails,
            // none of them is left to be edited or saved under this system.
            CmbData(1)->Clear();
            BorrarArbol();
            BorrarLista();
            BorrarListaUser();
            enableProfileButtons(false);
            // Loading the profiles chooses the first, which shows it.
            basFunciones::Sn_CargarCombo(CmbData(1), profiles_->GetPerfiles(chosenSystem()));
            enableProfileButtons(true);
            // A system without profiles has nothing selected, so there is no profile id to query
            // and the tree and lists stay empty.
            if (CmbData(1)->ListIndex() >= 0)
                MostrarDatos();
        } else if (Index == 1 && CmbData(1)->ListIndex() >= 0) {
            MostrarDatos();
        }
    });
}

void FrmPermisos::cmdABM_Click(int Index)
{
    Guard(QStringLiteral("cmdABM_Click"), [&] {
        switch (Index) {
        case 0:
            // The caption is the state: the same button adds or saves, and the next one edits or
            // cancels, according to the text that setEditing last gave it. A caption changed
            // elsewhere would change what the button does.
            if (CmdABM(0)->text() == clsABM::Agregar)
                addProfile();
            else
                saveProfile();
            break;
        case 1:
            if (CmdABM(1)->text() == clsABM::Editar)
                editProfile();
            else
                cancelEdit();
            break;
        case 8:
            // No question, also in edit mode.
            forms::FrameWidget(this)->close();
            break;
        default:  // 3, "B&uscar": nothing
            break;
        }
    });
}

void FrmPermisos::Tree_NodeClick(forms::TreeNode* Node)
{
    Guard(QStringLiteral("Tree_NodeClick"), [&] {
        const forms::TreeNode* elegido = Tree->SelectedItem();
        // Children already present mean that the level was loaded, and loading it again would add
        // the same keys twice. The root needs no load here because MostrarDatos fills its first
        // level. An item without subitems passes this test on every click and is simply looked up
        // again.
        if (!Node || (elegido && elegido->Tag() == kRaiz) || Node->Children() > 0)
            return;
        // The tag holds the item's Nombre, which serves as the parent name for the level below.
        LoadTree(Node->Tag(), Node);
    });
}

void FrmPermisos::Tree_DblClick()
{
    Guard(QStringLiteral("Tree_DblClick"), [&] {
        forms::TreeNode* nodo = Tree->SelectedItem();
        // Outside edit mode a double-click changes neither the copy nor the picture.
        if (!blnEditando || !nodo)
            return;
        // The flag first: the picture shows only a grant that the save will see.
        const std::optional<bool> marcado = toggleSelection(rsMenuSeleccion, QStringLiteral("menuid"),
                                                            nodo->Key());
        // The root's key gives id 0, so as long as no menu item has that id no row is found and
        // only the root's picture flips; nothing is recorded for the save. Toggling an item
        // changes its own row alone, and the items below it keep their grants.
        if (marcado)
            nodo->SetImage(*marcado ? kCarpetaOk : kCarpeta);
        else if (nodo->Key() == kRaiz)
            nodo->SetImage(nodo->Image() == kCarpeta ? kCarpetaOk : kCarpeta);
    });
}

void FrmPermisos::LstUser_DblClick()
{
    Guard(QStringLiteral("LstUser_DblClick"), [&] {
        forms::ListItem* item = LstUser->SelectedItem();
        if (!blnEditando || !item)
            return;
        // CopiaUsuarios names this column "Usuarioid", so the search relies on field names being
        // matched without regard to case, as ADO does.
        const std::optional<bool> marcado = toggleSelection(rsUsuariosSeleccion, QStringLiteral("UsuarioId"),
                                                            item->Key());
        if (marcado)
            item->SetSmallIcon(*marcado ? kUserOk : kUser);
    });
}

void FrmPermisos::Tree_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("Tree_KeyPress"), [&] {
        if (KeyAscii != kEspacio)
            return;
        // Zero marks the key as consumed, also outside edit mode, where the call below then does
        // nothing.
        KeyAscii = 0;
        Tree_DblClick();
    });
}

void FrmPermisos::LstUser_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("LstUser_KeyPress"), [&] {
        if (KeyAscii != kEspacio)
            return;
        KeyAscii = 0;
        LstUser_DblClick();
    });
}

void FrmPermisos::Lst_Click()
{
    // Nothing to do on a click: saveProfile reads the check marks straight from the items.
    Guard(QStringLiteral("Lst_Click"), [] {});
}

// ---- the buttons ---------------------------------------------------------------------------

void FrmPermisos::addProfile()
{
    if (CmbData(0)->ListIndex() < 0)
        return;  // no system to add a profile to
    const QString nombre = forms::InputBox(QStringLiteral("Ingrese el Nombre de Nuevo Perfil"),
                                           QStringLiteral("Nuevo Perfil"));
    // Returns before the combo is touched, so a blank name leaves the chosen profile and the
    // window's mode as they were.
    if (nombre.isEmpty()) {
        basUsuarios::MostrarMensaje(QStringLiteral("Debe ingresar un Nombre para el nuevo Perfil"), 64,
                                    QString());
        return;
    }
    forms::ComboBox* perfiles = CmbData(1);
    perfiles->AddItem(nombre);
    // Item data 0 stands for a profile not stored yet. chosenProfile returns it, so MostrarDatos
    // queries with profile 0 and saveProfile passes 0 to Grabar.
    perfiles->SetItemData(perfiles->NewIndex(), 0);
    perfiles->SetListIndex(perfiles->NewIndex());
    Controles(false);
    MostrarDatos();
    setEditing(true);
}

void FrmPermisos::saveProfile()
{
    // Collects the ticked functions as a comma-separated list: keys "12ID" and "15ID" become
    // "12,15". Since CargarLista is not called, Lst has no items and the text is empty.
    QStringList ids;
    for (int i = 1; i <= Lst->ListItems().Count(); ++i) {
        const forms::ListItem* item = Lst->ListItems().Item(i);
        if (item->Checked())
            ids << QString(item->Key()).remove(QStringLiteral("ID"));
    }
    forms::ComboBox* perfiles = CmbData(1);
    std::int32_t perfil = chosenProfile();
    // Menu and users go as the toggled copies, functions as they were read. If Grabar throws, the
    // steps after it are skipped, so edit mode and the toggles remain and the save can be tried
    // again.
    profiles_->Grabar(rsMenuSeleccion, rsFuncionesPerfil, rsUsuariosSeleccion, perfil, perfiles->Text(),
                      chosenSystem(), ids.join(QLatin1Char(',')));
    // A new profile's entry now stands for the stored one.
    perfiles->SetItemData(perfiles->ListIndex(), perfil);
    Controles(true);
    setEditing(false);
}

void FrmPermisos::editProfile()
{
    if (CmbData(1)->ListIndex() < 0)
        return;  // no profile to edit
    // The combos are locked first, then the profile is read again, so editing starts from the
    // stored grants and not from what was last displayed.
    Controles(false);
    MostrarDatos();
    setEditing(true);
}

void FrmPermisos::cancelEdit()
{
    // Goes back to the first profile, not to the one being edited. MostrarDatos rebuilds both
    // copies from a new read, which discards the toggles.
    if (CmbData(1)->ListCount() > 0) {
        CmbData(1)->SetListIndex(0);
        MostrarDatos();
    }
    Controles(true);
    setEditing(false);
}

void FrmPermisos::enableProfileButtons(bool loaded)
{
    CmdABM(0)->setEnabled(loaded);
    CmdABM(1)->setEnabled(loaded);
}

void FrmPermisos::setEditing(bool editing)
{
    // Flag and captions must agree: the double-click handlers test the flag, while cmdABM_Click
    // tests the captions.
    blnEditando = editing;
    CmdABM(0)->setText(editing ? clsABM::Grabar : clsABM::Agregar);
    CmdABM(1)->setText(editing ? clsABM::Cancelar : clsABM::Editar);
}

std::int32_t FrmPermisos::chosenSystem() const
{
    // Meaningful only with an entry selected, so callers check ListIndex or run after a choice was
    // made.
    return std::int32_t(CmbData(0)->ItemData(CmbData(0)->ListIndex()));
}

std::int32_t FrmPermisos::chosenProfile() const
{
    return std::int32_t(CmbData(1)->ItemData(CmbData(1)->ListIndex()));
}

std::optional<bool> FrmPermisos::toggleSelection(ado::Recordset& rs, const QString& idField,
                                                 const QString& key)
{
    // Find searches forward from the current row, and an earlier toggle may have left the cursor
    // further down, so each search starts at the top.
    rs.MoveFirst();
    // For the key "12ID" and the field menuid the criterion reads "menuid=12".
    rs.Find(idField + QStringLiteral("=") + QString::number(idDeClave(key)));
    if (rs.EOF())
        return std::nullopt;
    // The new state is the opposite of the stored one, read from the copy and not from the
    // picture, so the caller can set the picture from the result.
    const bool marcado = !menutree::IsGranted(rs(QStringLiteral("Seleccion")).Value());
    rs(QStringLiteral("Seleccion")).setValue(marcado ? 1 : 0);
    rs.Update();
    return marcado;
}

// ---- routines ------------------------------------------------------------------------------

void FrmPermisos::Controles(bool blnEstado)
{
    Guard(QStringLiteral("Controles"), [&] {
        // False during an edit. saveProfile reads the chosen system and profile again when it
        // runs, so the combos must not move between the start of the edit and the save.
        CmdABM(3)->setEnabled(blnEstado);
        CmbData(1)->setEnabled(blnEstado);
        CmbData(0)->setEnabled(blnEstado);
    });
}

// Shows the chosen profile in two stages: it empties everything, then reads and draws. Both combos
// need a selection, since their item data are the query's arguments.
void FrmPermisos::MostrarDatos()
{
    Guard(QStringLiteral("MostrarDatos"), [&] {
        BorrarArbol();
        // Nothing of the profile shown before may stay to be saved onto this one, also when
        // the read below fails.
        rsMenuPerfil.reset();
        rsFuncionesPerfil.reset();
        rsUsuariosPerfil.reset();
        // The copies become open, empty recordsets and not Nothing, so a toggle or a save after a
        // failed read still has a recordset to work on.
        rsMenuSeleccion = CopiaMenu(ado::Recordset());
        rsUsuariosSeleccion = CopiaUsuarios(ado::Recordset());
        BorrarListaUser();

        const std::int32_t perfil = chosenProfile();
        const std::int32_t sistema = chosenSystem();
        rsMenuPerfil = profiles_->GetMenu(perfil, sistema);
        // Copied straight after the read, so the copy and the tree's source start with the same
        // grants.
        rsMenuSeleccion = CopiaMenu(rsMenuPerfil);
        rsFuncionesPerfil = profiles_->GetFunciones(perfil, sistema);
        rsUsuariosPerfil = profiles_->GetUsuarios(perfil, sistema);
        rsUsuariosSeleccion = CopiaUsuarios(rsUsuariosPerfil);

        // A system with no menu items gets no root either. The empty parent name asks for the top
        // level; deeper levels wait for Tree_NodeClick.
        if (rsMenuPerfil.RecordCount() > 0)
            LoadTree(QString(), menutree::AddRoot(*Tree));
        if (rsUsuariosPerfil.RecordCount() > 0) {
            CargarListaUser();
            CargarListaCategorias();
        }
    });
}

void FrmPermisos::LoadTree(const QString& strPadre, forms::TreeNode* objNodo)
{
    Guard(QStringLiteral("LoadTree"), [&] {
        // Reads from rsMenuPerfil, not the copy. An item can be toggled only once its node is
        // shown, and a loaded level is not drawn again, so the pictures set by toggles stay.
        menutree::LoadLevel(*Tree, rsMenuPerfil, strPadre, objNodo, {QStringLiteral("Seleccion")});
    });
}

void FrmPermisos::BorrarArbol()
{
    Guard(QStringLiteral("BorrarArbol"), [this] { Tree->Nodes().Clear(); });
}

void FrmPermisos::CargarListaUser()
{
    Guard(QStringLiteral("CargarListaUser"),
          [this] { llenarLista(LstUser, rsUsuariosPerfil, QStringLiteral("UsuarioId"), kUser, kUserOk); });
}

void FrmPermisos::BorrarListaUser()
{
    Guard(QStringLiteral("BorrarListaUser"), [this] { LstUser->ListItems().Clear(); });
}

void FrmPermisos::BorrarLista()
{
    Guard(QStringLiteral("BorrarLista"), [this] { Lst->ListItems().Clear(); });
}

void FrmPermisos::CargarListaCategorias()
{
    // Function grants are not offered here: the function list stays empty.
    Guard(QStringLiteral("CargarListaCategorias"), [] {});
}

void FrmPermisos::CargarLista()
{
    // Not called: GetFunciones gives no nombre or Seleccion to show.
    Guard(QStringLiteral("CargarLista"),
          [this] { llenarLista(Lst, rsFuncionesPerfil, QStringLiteral("funcionid"), kFuncion, kFuncionOk); });
}

void FrmPermisos::BorrarListaCategoria()
{
    // Not called.
    Guard(QStringLiteral("BorrarListaCategoria"), [this] { Lst->ListItems().Clear(); });
}
