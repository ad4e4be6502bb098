// The menu and function browser offscreen on a real security database: the systems combo,
// the tree that opens a level at each first click, the functions of a clicked item, the
// buttons that only switch state, a failing query, and the window opened from the main
// window again after a system was added.

#include "security/FrmFunciones.h"

#include "maintenance/clsTablas.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Measures.h"
#include "platform/forms/TreeView.h"
#include "shell/MDIMenu.h"
#include "tests/support/SeamsFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>

namespace {

constexpr int kSeguridad = testsupport::kSistemaId;
constexpr int kOtro = testsupport::kOtroSistemaId;
constexpr int kViejo = 4;  // logically deleted, items without functions

class FrmFuncionesTest : public testsupport::SeamsFixture {
protected:
    void SetUp() override
    {
        SeamsFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec("INSERT INTO Sistemas (SistemaId, Nombre, Borrado) VALUES (3, 'VACIO', 0), (4, 'VIEJO', 1)");
        // Out of Nro order; two items of one name; a name with a quote; live items under a
        // deleted one.
        const testsupport::MenuRow items[] = {
            {"mnuAyuda", "Ayuda", "", kSeguridad, 8, 0},
            {"mnuArchivo", "Archivo", "", kSeguridad, 1, 0},
            {"mnuUsuarios", "Usuarios", "mnuArchivo", kSeguridad, 2, 0},
            {"mnuAlta", "Alta", "mnuUsuarios", kSeguridad, 3, 0},
            {"mnuBaja", "Baja", "mnuUsuarios", kSeguridad, 4, 1},
            {"mnuBajaHijo", "Bajo baja", "mnuBaja", kSeguridad, 5, 0},
            {"mnuSalir", "Salir", "mnuArchivo", kSeguridad, 6, 0},
            {"mnuViejo", "Viejo", "", kSeguridad, 7, 1},
            {"mnu'Q", "Comilla", "", kSeguridad, 9, 0},
            {"mnuComillaHijo", "Bajo comilla", "mnu'Q", kSeguridad, 10, 0},
            {"mnuDup", "Duplicado A", "", kSeguridad, 11, 0},
            {"mnuDup", "Duplicado B", "", kSeguridad, 12, 0},
            {"mnuDupHijo", "Bajo duplicado", "mnuDup", kSeguridad, 13, 0},
            {"mnuOtro", "Otro", "", kOtro, 1, 0},
            {"mnuVieja", "Vieja", "", kViejo, 1, 0},
        };
        for (const testsupport::MenuRow& it : items)
            menu[QString::fromUtf8(it.real)] = AddMenuRow(it);
        // Ids in this order: by item, then by id, "Zeta" comes before "Abrir".
        struct Funcion {
            const char* nombre;
            int sistema;
            const char* item;
            int borrado;
        } funciones[] = {
            {"Zeta", kSeguridad, "Archivo", 0},       {"Alta cliente", kSeguridad, "Alta", 0},
            {"Borrada", kSeguridad, "Alta", 1},       {"Abrir", kSeguridad, "Archivo", 0},
            {"Fantasma", kSeguridad, "Bajo baja", 0}, {"Otra", kOtro, "Otro", 0},
        };
        for (const Funcion& f : funciones)
            Exec("INSERT INTO Funciones (Nombre, SistemaId, MenuId, Control, Restriccion, Borrado)"
                 " VALUES (?, ?, ?, 'cmdX', '', ?)",
                 {f.nombre, f.sistema, menu[QString::fromUtf8(f.item)], f.borrado});
    }

    void TearDown() override
    {
        delete w_.data();
        SeamsFixture::TearDown();
    }

    FrmFunciones& Abrir()
    {
        w_ = new FrmFunciones;
        w_->Load();
        w_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w_));
        return *w_;
    }

    forms::TreeNode* Nodo(const char* real)
    {
        return w_->Tree->Nodes().Find(QString::number(menu.value(QString::fromUtf8(real))) +
                                      QStringLiteral("ID"));
    }
    forms::TreeNode* Raiz() { return w_->Tree->Nodes().Find(QStringLiteral("Todos")); }

    static QStringList Hijos(forms::TreeNode* n)
    {
        QStringList out;
        if (!n)
            return {QStringLiteral("<no node>")};
        for (forms::TreeNode* c = n->Child(); c; c = c->Next())
            out << c->Text();
        return out;
    }

    QStringList Lista()
    {
        QStringList out;
        for (int i = 1; i <= w_->Lst->ListItems().Count(); ++i)
            out << w_->Lst->ListItems().Item(i)->Text();
        return out;
    }

    QStringList Top()
    {
        QStringList out;
        for (int i = 0; i < w_->Tree->topLevelItemCount(); ++i)
            out << w_->Tree->topLevelItem(i)->text(0);
        return out;
    }

    // A mouse click on the node, its branch opened as the user would.
    void Click(forms::TreeNode* n)
    {
        ASSERT_TRUE(n);
        for (forms::TreeNode* p = n->Parent(); p; p = p->Parent())
            p->SetExpanded(true);
        w_->Tree->scrollToItem(n);
        QTest::mouseClick(w_->Tree->viewport(), Qt::LeftButton, {}, w_->Tree->visualItemRect(n).center());
    }

    void Elegir(const char* sistema)
    {
        forms::ComboBox* c = w_->CmbData(0);
        const int i = c->findText(QString::fromUtf8(sistema));
        ASSERT_GE(i, 0) << sistema;
        c->SetListIndex(i);
    }

    QStringList Captions() { return {w_->CmdABM(0)->text(), w_->CmdABM(1)->text()}; }

    // Every row of the tables the window could touch.
    QStringList Tablas()
    {
        QStringList out;
        for (const char* t : {"Sistemas", "Menu", "Funciones", "Perfiles", "PerfilesMenu",
                              "PerfilesFunciones", "PerfilesUsuarios", "Usuarios"}) {
            QSqlQuery q(Db());
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + QString::fromUtf8(t)));
            while (q.next()) {
                QStringList cells{QString::fromUtf8(t)};
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out << cells.join(u'|');
            }
        }
        return out;
    }

    QMap<QString, int> menu;  // NombreReal -> MenuId
    QPointer<FrmFunciones> w_;
};

}  // namespace

TEST_F(FrmFuncionesTest, OpensOnTheFirstSystemByName)
{
    FrmFunciones& w = Abrir();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Configuración de Funciones"));
    // Sized to its frames at load, 10340 x 6705 outer, before a sub-window framed it.
    EXPECT_NEAR(forms::Width(&w), 10340 - 90, 15);
    EXPECT_NEAR(forms::Height(&w), 6705 - 450, 15);
    EXPECT_EQ(w.LblData(0)->text(), QStringLiteral("Sistema"));
    EXPECT_EQ(w.LblData(2)->text(), QStringLiteral("Menu"));
    EXPECT_EQ(w.LblData(3)->text(), QStringLiteral("Funciones"));
    EXPECT_EQ(w.Lst->ColumnHeaders().Text(1), QStringLiteral("Acción"));
    EXPECT_EQ(w.Lst->ColumnHeaders().Text(2), QStringLiteral("Control"));
    QStringList botones;
    for (QPushButton* b : w.CmdABM.Elements())
        botones << b->text();
    EXPECT_EQ(botones, (QStringList{"&Agregar", "&Editar", "B&uscar", "&Salir"}));

    // every system, the deleted one too, by name, with its id
    forms::ComboBox* cmb = w.CmbData(0);
    QStringList entradas;
    for (int i = 0; i < cmb->ListCount(); ++i)
        entradas << cmb->List(i) + QLatin1Char('=') + QString::number(cmb->ItemData(i));
    EXPECT_EQ(entradas, (QStringList{"OTRO=2", "SEGURIDAD=1", "VACIO=3", "VIEJO=4"}));
    EXPECT_EQ(cmb->ListIndex(), 0);
    EXPECT_TRUE(cmb->isEnabled());
    EXPECT_TRUE(w.CmdABM(3)->isEnabled());

    forms::TreeNode* raiz = Raiz();
    ASSERT_TRUE(raiz);
    EXPECT_EQ(raiz->Text(), QStringLiteral("Menu"));
    EXPECT_EQ(raiz->Tag(), QStringLiteral("Todos"));
    EXPECT_EQ(raiz->Image(), QStringLiteral("Carpeta"));
    EXPECT_TRUE(raiz->Expanded());
    EXPECT_EQ(Hijos(raiz), QStringList{"Otro"});
    EXPECT_EQ(Nodo("Otro")->Tag(), QStringLiteral("mnuOtro"));
    EXPECT_EQ(w.Tree->Nodes().Count(), 2);
    EXPECT_EQ(w.Lst->ListItems().Count(), 0);
    EXPECT_TRUE(cajas.isEmpty());
}

// Each click of a node loads its level once; the list shows the clicked item's live functions
// by id, and empties for an item without any.
TEST_F(FrmFuncionesTest, TheTreeOpensALevelAtAFirstClickAndTheListFollowsTheItem)
{
    FrmFunciones& w = Abrir();
    Elegir("SEGURIDAD");
    EXPECT_EQ(Hijos(Raiz()), (QStringList{"Archivo", "Ayuda", "Comilla", "Duplicado A", "Duplicado B"}));
    struct Paso {
        const char* nodo;  // nullptr: the root
        QStringList hijos;
        QStringList lista;
    } pasos[] = {
        {"Archivo", {"Usuarios", "Salir"}, {"Zeta", "Abrir"}},
        {"Archivo", {"Usuarios", "Salir"}, {"Zeta", "Abrir"}},  // not loaded again
        {"Usuarios", {"Alta"}, {}},                             // deleted Baja absent; no functions
        {"Alta", {}, {"Alta cliente"}},                         // a leaf stays one
        {nullptr, {"Archivo", "Ayuda", "Comilla", "Duplicado A", "Duplicado B"}, {"Alta cliente"}},
        {"Comilla", {"Bajo comilla"}, {}},  // a name with a quote matches itself
        {"Duplicado A", {"Bajo duplicado"}, {}},
        {"Duplicado B", {}, {}},  // the shared child is there already
    };
    for (const Paso& p : pasos) {
        forms::TreeNode* n = p.nodo ? Nodo(p.nodo) : Raiz();
        const int antes = w.Tree->Nodes().Count();
        const int hijosAntes = n ? n->Children() : 0;
        Click(n);
        EXPECT_EQ(w.Tree->SelectedItem(), n) << (p.nodo ? p.nodo : "root");
        EXPECT_EQ(Hijos(n), p.hijos) << (p.nodo ? p.nodo : "root");
        EXPECT_EQ(Lista(), p.lista) << (p.nodo ? p.nodo : "root");
        // only the clicked node's level, and only the first time
        EXPECT_EQ(w.Tree->Nodes().Count(), antes + (p.nodo && hijosAntes == 0 ? int(p.hijos.size()) : 0))
            << (p.nodo ? p.nodo : "root");
    }
    EXPECT_EQ(w.Tree->Nodes().Count(), 1 + 5 + 2 + 1 + 1 + 1);
    // keys, tags and pictures of the convention; names are not edited in place
    forms::TreeNode* alta = Nodo("Alta");
    EXPECT_EQ(alta->Key(), QString::number(menu["Alta"]) + QStringLiteral("ID"));
    EXPECT_EQ(alta->Tag(), QStringLiteral("mnuAlta"));
    EXPECT_FALSE(alta->flags() & Qt::ItemIsEditable);
    for (QTreeWidgetItemIterator it(w.Tree); *it; ++it)
        EXPECT_EQ(static_cast<forms::TreeNode*>(*it)->Image(), QStringLiteral("Carpeta"));
    Click(Nodo("Archivo"));
    forms::ListItem* zeta = w.Lst->ListItems().Item(1);
    EXPECT_EQ(zeta->Icon(), QStringLiteral("Funcion"));
    EXPECT_EQ(zeta->SmallIcon(), QString());
    EXPECT_EQ(zeta->SubItems(1), QString());
    EXPECT_EQ(zeta->Key(), QStringLiteral("1ID"));
    // what lies under a deleted item, and deleted functions, never show
    EXPECT_FALSE(Nodo("Bajo baja"));
    EXPECT_FALSE(Nodo("Baja"));
    EXPECT_FALSE(Nodo("Viejo"));
    EXPECT_TRUE(cajas.isEmpty());
}

TEST_F(FrmFuncionesTest, AnotherSystemReplacesTheTreeAndEmptiesTheList)
{
    FrmFunciones& w = Abrir();
    Elegir("SEGURIDAD");
    Click(Nodo("Archivo"));
    Click(Nodo("Usuarios"));
    Click(Nodo("Alta"));
    ASSERT_EQ(Lista(), QStringList{"Alta cliente"});

    Elegir("OTRO");
    EXPECT_EQ(Top(), QStringList{"Menu"});
    EXPECT_EQ(w.Tree->Nodes().Count(), 2);
    EXPECT_EQ(Lista(), QStringList());
    Elegir("VIEJO");  // from a tree of a root and one item
    EXPECT_EQ(Top(), QStringList{"Menu"});
    EXPECT_EQ(Hijos(Raiz()), QStringList{"Vieja"});

    // A system without live items: no root, and the list emptied by the choice.
    Elegir("SEGURIDAD");
    Click(Nodo("Archivo"));
    ASSERT_EQ(Lista().size(), 2);
    Elegir("VACIO");
    EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    EXPECT_EQ(Lista(), QStringList());

    // A system without any live function leaves the list as it stands on a node click.
    Elegir("VIEJO");
    w.Lst->ListItems().Add(QStringLiteral("99ID"), QStringLiteral("puesta a mano"));
    Click(Nodo("Vieja"));
    EXPECT_EQ(Lista(), QStringList{"puesta a mano"});
    EXPECT_TRUE(cajas.isEmpty());
}

// The buttons switch state and write nothing: "&Agregar" and "&Editar" rebuild the tree and
// leave the list, "&Grabar" only switches back, "&Cancelar" switches back with the tree rebuilt.
TEST_F(FrmFuncionesTest, TheButtonsOnlySwitchStateAndWriteNothing)
{
    FrmFunciones& w = Abrir();
    const QStringList tablas = Tablas();
    Elegir("SEGURIDAD");
    const int primerNivel = 6;
    auto abierto = [&] {
        Click(Nodo("Archivo"));
        ASSERT_GT(w.Tree->Nodes().Count(), primerNivel);
    };
    struct Paso {
        int boton;
        bool abrirAntes;
        QStringList captions;
        bool habilitados;
        int nodos;  // -1: as it was
    } pasos[] = {
        {0, true, {"&Grabar", "&Cancelar"}, false, primerNivel},
        {3, false, {"&Grabar", "&Cancelar"}, false, primerNivel},
        {0, true, {"&Agregar", "&Editar"}, true, -1},
        {1, true, {"&Grabar", "&Cancelar"}, false, primerNivel},
        {1, true, {"&Agregar", "&Editar"}, true, primerNivel},
        {3, false, {"&Agregar", "&Editar"}, true, -1},
    };
    for (const Paso& p : pasos) {
        if (p.abrirAntes)
            abierto();
        const QStringList lista = Lista();
        const int nodos = w.Tree->Nodes().Count();
        w.CmdABM(p.boton)->click();
        const std::string where = "button " + std::to_string(p.boton) + " -> " +
                                  p.captions.join(u' ').toStdString();
        EXPECT_EQ(Captions(), p.captions) << where;
        EXPECT_EQ(w.CmbData(0)->isEnabled(), p.habilitados) << where;
        EXPECT_EQ(w.CmdABM(3)->isEnabled(), p.habilitados) << where;
        EXPECT_EQ(w.Tree->Nodes().Count(), p.nodos < 0 ? nodos : p.nodos) << where;
        EXPECT_EQ(Lista(), lista) << where;
        EXPECT_EQ(w.CmbData(0)->Text(), QStringLiteral("SEGURIDAD")) << where;
    }
    EXPECT_EQ(Tablas(), tablas);
    EXPECT_TRUE(cajas.isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FrmFuncionesTest, WithoutSystemsEverythingIsEmptyAndTheButtonsOnlySwitch)
{
    Exec("DELETE FROM Sistemas");
    FrmFunciones& w = Abrir();
    EXPECT_EQ(w.CmbData(0)->ListCount(), 0);
    EXPECT_EQ(w.CmbData(0)->ListIndex(), -1);
    EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    EXPECT_EQ(w.Lst->ListItems().Count(), 0);
    const std::pair<int, QStringList> clicks[] = {
        {0, {"&Grabar", "&Cancelar"}},
        {0, {"&Agregar", "&Editar"}},
        {1, {"&Grabar", "&Cancelar"}},
        {1, {"&Agregar", "&Editar"}},
    };
    for (const auto& [boton, captions] : clicks) {
        w.CmdABM(boton)->click();
        EXPECT_EQ(Captions(), captions);
        EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    }
    EXPECT_TRUE(cajas.isEmpty());
}

// A query that fails is reported by MostrarDatos, which leaves the tree empty; the button that
// called it still switches.
TEST_F(FrmFuncionesTest, AFailingQueryIsReportedAndTheButtonStillSwitches)
{
    FrmFunciones& w = Abrir();
    Exec("ALTER TABLE Menu RENAME TO MenuGuardado");
    w.CmdABM(0)->click();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].texto.contains(QStringLiteral("/ FrmFunciones.MostrarDatos")))
        << cajas[0].texto.toStdString();
    EXPECT_EQ(w.Tree->Nodes().Count(), 0);
    EXPECT_EQ(Captions(), (QStringList{"&Grabar", "&Cancelar"}));
    EXPECT_FALSE(w.CmbData(0)->isEnabled());

    // once the table is back, "&Cancelar" shows the system again
    Exec("ALTER TABLE MenuGuardado RENAME TO Menu");
    w.CmdABM(1)->click();
    EXPECT_EQ(cajas.size(), 1);
    EXPECT_EQ(Hijos(Raiz()), QStringList{"Otro"});
    EXPECT_EQ(Captions(), (QStringList{"&Agregar", "&Editar"}));
}

TEST_F(FrmFuncionesTest, SalirUnloadsTheWindow)
{
    FrmFunciones& w = Abrir();
    ASSERT_TRUE(w.TieneDatos());
    w.CmdABM(8)->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.TieneDatos());
    EXPECT_TRUE(w.MenuSistema().isNothing());
    EXPECT_TRUE(w.FuncionesSistema().isNothing());
    EXPECT_TRUE(cajas.isEmpty());
}

// Opened from the main window, closed with "&Salir", opened again after the systems form's
// data object added a system with menu items: the new window offers it and shows its items.
TEST_F(FrmFuncionesTest, ASystemAddedMeanwhileIsOfferedWhenTheWindowOpensAgain)
{
    MDIMenu& m = SeamsFixture::Abrir();
    m.show();
    m.mnuFunciones_Click();
    QPointer<FrmFunciones> primera = qobject_cast<FrmFunciones*>(m.OpenChild(QStringLiteral("FrmFunciones")));
    ASSERT_TRUE(primera);
    EXPECT_EQ(primera->CmbData(0)->ListCount(), 4);
    primera->CmdABM(8)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primera);
    EXPECT_TRUE(m.Workspace()->subWindowList().isEmpty());

    clsTablas sistemas;
    sistemas.Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    sistemas.AGREGAR();
    sistemas.setCampos(QStringLiteral("SistemaId"), vb::Variant("5"));
    sistemas.setCampos(QStringLiteral("Nombre"), vb::Variant("compras"));
    ASSERT_TRUE(sistemas.Grabar());
    Exec(
        "INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado) VALUES ('mnuPedidos', 'Pedidos', '', 5, 1, 0)");

    m.mnuFunciones_Click();
    w_ = qobject_cast<FrmFunciones*>(m.OpenChild(QStringLiteral("FrmFunciones")));
    ASSERT_TRUE(w_);
    EXPECT_EQ(w_->CmbData(0)->List(0), QStringLiteral("COMPRAS"));
    EXPECT_EQ(w_->CmbData(0)->ItemData(0), 5);
    EXPECT_EQ(Hijos(Raiz()), QStringList{"Pedidos"});
    EXPECT_TRUE(cajas.isEmpty());
    w_ = nullptr;  // the main window owns it
}
