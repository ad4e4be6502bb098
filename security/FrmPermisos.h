#pragma once

// The permission profile editor: for a system, its profiles; for the chosen profile, the
// menu items it grants (a tree, levels added as nodes are clicked) and its member users (a
// list). In edit mode double-clicks toggle grants and members in the editor's in-memory
// copies, and "&Grabar" hands the copies to ClsSistemas::Grabar.
//
// Node and list conventions, shared with the other menu windows: the root "Menu" (key and
// tag "Todos") stands only when the system has live items; an item's node has the key
// <menuid>"ID", the text NombreReal, the tag Nombre and the picture "Carpeta" / "CarpetaOk";
// a user's item the key <UsuarioId>"ID", the text Nombre and the small icon "User" / "UserOk".

#include "platform/ado/Recordset.h"
#include "platform/forms/ChildWindow.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TreeView.h"
#include "platform/skin/Skn.h"

#include <QGroupBox>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class ClsSistemas;

class FrmPermisos : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmPermisos(QWidget* parent = nullptr);
    ~FrmPermisos() override;

    // The editor's copies of the query results: appended fields, one row per source row in
    // its order. menuid and nro currency, texts of 100, Seleccion Boolean; a Nothing source
    // gives the empty copy.
    static ado::Recordset CopiaMenu(ado::Recordset rsOrigen);
    static ado::Recordset CopiaUsuarios(ado::Recordset rsOrigen);

    // ---- controls ----
    forms::ControlArray<QGroupBox> FraData;        // 0 the combos, 1 the lists and the tree
    forms::ControlArray<skin::SkinLabel> LblData;  // 0..4
    forms::ControlArray<forms::ComboBox> CmbData;  // 0 systems, 1 profiles
    forms::ListView* LstUser = nullptr;
    forms::TreeView* Tree = nullptr;
    forms::ListView* Lst = nullptr;  // the functions, with check boxes
    forms::ImageList ImgLst;
    QGroupBox* fraABM = nullptr;
    forms::ControlArray<QPushButton> CmdABM;  // 0, 1, 3, 8

    // ---- state ----
    ado::Recordset rsMenuPerfil;         // GetMenu of the chosen profile: the tree's source
    ado::Recordset rsMenuSeleccion;      // its copy, toggled; the save's rsMenu
    ado::Recordset rsFuncionesPerfil;    // GetFunciones of the chosen profile
    ado::Recordset rsUsuariosPerfil;     // GetUsuarios of the chosen profile: the user list
    ado::Recordset rsUsuariosSeleccion;  // its copy, toggled; the save's rsUsuario
    bool blnEditando = false;
    bool IsEditing() const override { return blnEditando; }

    // ---- handlers ----
    void Form_Unload(int& Cancel) override;
    void cmbData_Click(int Index);
    void cmdABM_Click(int Index);
    void Tree_NodeClick(forms::TreeNode* Node);
    void Tree_DblClick();
    void LstUser_DblClick();
    // Space on the selected node or user does what the double-click does.
    void Tree_KeyPress(int& KeyAscii);
    void LstUser_KeyPress(int& KeyAscii);
    void Lst_Click();

protected:
    void Form_Load() override;

private:
    // ---- routines; each reports its own errors and returns ----
    void Controles(bool blnEstado);
    void MostrarDatos();
    void LoadTree(const QString& strPadre, forms::TreeNode* objNodo);
    void BorrarArbol();
    void CargarListaUser();
    void BorrarListaUser();
    void BorrarLista();
    void CargarListaCategorias();
    void CargarLista();
    void BorrarListaCategoria();

    // ---- the buttons' work, inside cmdABM_Click ----
    void addProfile();
    void saveProfile();
    void editProfile();
    void cancelEdit();
    void setEditing(bool editing);
    // "&Agregar" and "&Editar" only while the chosen system's profiles are loaded.
    void enableProfileButtons(bool loaded);

    // The chosen entry's item data.
    std::int32_t chosenSystem() const;
    std::int32_t chosenProfile() const;
    // Toggles Seleccion of the copy's row whose idField is the key's number; the new state,
    // or nothing when no row has that id.
    static std::optional<bool> toggleSelection(ado::Recordset& rs, const QString& idField,
                                               const QString& key);

    std::unique_ptr<ClsSistemas> profiles_;
};
