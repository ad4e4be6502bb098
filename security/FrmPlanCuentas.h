#pragma once

// The menu tree editor: the maintenance window of Menu1, without a grid and without visible
// tabs. The items stand as a tree, each under the item its Padre names; clicking a node opens
// the item's record (and the first time its children). The controller runs the buttons over
// a ClsPlanCuentas; "Imprimir" prints the chart of accounts.
//
// Nodes follow the menu windows' convention: the root "Menu" (key and tag "Todos") stands
// only when Menu1 has rows; an item's node has the key <MenuId>"ID", the text NombreReal,
// the tag Nombre and the picture "Carpeta". Every row counts, deleted ones too, in MenuId
// order; the top level holds the rows whose Padre is empty.

#include "maintenance/MaintenanceWindow.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"

#include <QString>

#include <cstdint>

class ClsPlanCuentas;
class QFrame;

class FrmPlanCuentas : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit FrmPlanCuentas(QWidget* parent = nullptr);
    ~FrmPlanCuentas() override;

    // The controls beside the shared families (lblData 0 1 2 4, and 9: the parent's name;
    // fraOrden 2: the order combo, out of view).
    forms::ControlArray<QFrame> FraABM;  // element 6: the button bar
    QLabel* SkinLabel1 = nullptr;
    forms::TreeView* Tree = nullptr;
    forms::ImageList ImgLst;

    long mlngClienteId = 0;  // nothing reads or writes it

    // The rows of the last tree build.
    ado::Recordset rsArbol;

    // ---- handlers beside the template's ----
    // Every time: back to the centre and the focus on CmdABM(0); the wiring once per opening.
    void Form_Activate() override;
    // 9 prints; the rest go to the controller, and a completed save rebuilds the tree.
    void cmdAbm_Click(int Index) override;
    void Tree_NodeClick(forms::TreeNode* Node);
    // Leaving the Padre box shows the name of the parent it names.
    void TxtData_LostFocus(int Index) override;

    // ---- procedures; each reports its own errors and returns ----
    // The tree rebuilt from Menu1: the root and its first level.
    void MostrarDatos();
    // Adds under the node the items whose Padre is the name ("" for the top level).
    void LoadTree(const QString& strPadre, forms::TreeNode* objNodo);
    void BorrarArbol();

protected:
    void Form_Load() override;
    void RunActivation(long& line) override;
    // Lets go of the tree's rows; Terminado is never raised.
    void OnUnload() override;

private:
    void makeControls();
    ClsPlanCuentas& Plan() const;
    // A new item whose Padre is still Null gets the empty text its box shows.
    void giveNewItemEmptyParent();
    // lblData(9): the stored name of the item the Padre box names, or nothing.
    void showParentName();
};
