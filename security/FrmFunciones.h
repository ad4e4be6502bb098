#pragma once

// The menu and function browser: a system chosen in the combo shows its live menu items as a
// tree that opens a level at each first click, and a clicked item its live functions in the
// list. It reads through one ClsSistemas and writes nothing: "&Agregar" and "&Editar" only
// switch the captions and lock the combo and "B&uscar", and "&Grabar" switches back.

#include "platform/ado/Recordset.h"
#include "platform/forms/ChildWindow.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/ImageList.h"
#include "platform/skin/Skn.h"

#include <QFrame>
#include <QPushButton>
#include <QString>

#include <memory>

class ClsSistemas;

namespace forms {
class ListView;
class TreeNode;
class TreeView;
}  // namespace forms

class FrmFunciones : public forms::ChildWindow {
    Q_OBJECT
public:
    explicit FrmFunciones(QWidget* parent = nullptr);
    ~FrmFunciones() override;

    forms::ControlArray<QFrame> FraData;  // 0 the system, 1 the tree and the list
    QFrame* fraABM = nullptr;
    forms::ControlArray<skin::SkinLabel> LblData;  // 0, 2, 3
    forms::ControlArray<forms::ComboBox> CmbData;  // 0 the systems
    forms::TreeView* Tree = nullptr;
    forms::ListView* Lst = nullptr;
    forms::ImageList ImgLst;
    forms::ControlArray<QPushButton> CmdABM;  // 0, 1, 3, 8

    // The window's procedures; each reports its own errors and returns.
    void Controles(bool blnEstado);
    void BorrarArbol();
    void CargarLista();
    void BorrarLista();

    // Handlers, as the events reach them.
    void Form_Unload(int& Cancel) override;
    void cmbData_Click(int Index);
    void cmbData_Change(int Index);
    void cmdABM_Click(int Index);
    void Tree_NodeClick(forms::TreeNode* Node);

    // The window's query results, for the tests; Nothing once unloaded.
    const ado::Recordset& MenuSistema() const { return rsMenuSistema; }
    const ado::Recordset& FuncionesSistema() const { return rsFuncionesSistema; }
    bool TieneDatos() const { return objSistemas_ != nullptr; }

protected:
    void Form_Load() override;

private:
    void MostrarDatos();
    // What the combo's click and change do: the list emptied and the system shown.
    void sistemaElegido(int Index);
    void LoadTree(const QString& strPadre, forms::TreeNode* nodo);
    void Unload();

    std::unique_ptr<ClsSistemas> objSistemas_;
    ado::Recordset rsMenuSistema;
    ado::Recordset rsFuncionesSistema;
};
