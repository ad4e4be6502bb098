// The menu tree editor offscreen on a real Menu1, driven through its handlers, its keys and
// its buttons as a user reaches them.

#include "tests/security/FrmPlanCuentasFixture.h"

#include "foundation/basError.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Measures.h"

#include <QApplication>

using plancuentastest::FrmPlanCuentasTest;
using namespace plancuentastest;

namespace {

// Button 0 carries "&Agregar" while browsing and "&Grabar" otherwise, and button 1 "&Editar" or
// "&Cancelar". So in the tests below the same Boton(w, 0) starts an add or saves, and Boton(w, 1)
// starts an edit or cancels, depending on which of these states the window is in.
const QString kBrowsing = QStringLiteral("&Agregar/&Editar/Consultando.../01");
const QString kAdding = QStringLiteral("&Grabar/&Cancelar/Agregando.../11");
const QString kEditing = QStringLiteral("&Grabar/&Cancelar/Editando.../11");

// One expected line of Arbol(): two spaces per level, the node's key, its caption, its tag and its
// picture. linea(kAbc, "Abc", "ABC", 2), with kAbc being 2, gives "    2ID|Abc|ABC|Carpeta". Level
// 1 is the top level, directly under the root.
QString linea(int id, const char* texto, const char* tag, int nivel = 1)
{
    return QString(nivel * 2, u' ') + QString::number(id) + QStringLiteral("ID|") + QString::fromUtf8(texto) +
           u'|' + QString::fromUtf8(tag) + QStringLiteral("|Carpeta");
}

// The root is at level 0, so it has no indent, and its key is a word instead of an id; linea()
// cannot build it.
const QString kRaizLinea = QStringLiteral("Todos|Menu|Todos|Carpeta");

// The root and the top level of the fixture, in MenuId order.
QStringList primerNivel()
{
    // The ids run 1, 5, 7, 10. The nameless item is therefore last in the tree, although it is the
    // first record when ordered by name.
    return {kRaizLinea, linea(kArchivo, "Archivo", "ARCHIVO"), linea(kPorcentaje, "Porcentaje", "A%B"),
            linea(kCorchetes, "Corchetes", "[X]"), linea(kSinNombre, "Sin nombre", "")};
}

}  // namespace

// The tree and the record boxes follow different orders: the boxes open on the first item by name,
// the tree lists by MenuId. The test holds both at once, along with the layout.
TEST_F(FrmPlanCuentasTest, OpensOnTheFirstNameWithTheTreeToItsFirstLevel)
{
    FrmPlanCuentas* w = Abrir();
    ASSERT_TRUE(w->Activated());
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(w->windowTitle(), "Menu");
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    EXPECT_EQ(w->cmbOrden->List(0), "Nombre");
    EXPECT_EQ(w->cmbOrden->List(1), "MenuId");
    EXPECT_EQ(w->cmbOrden->ListIndex(), 0);
    EXPECT_EQ(Estado(w), kBrowsing);
    // By name the nameless item comes first.
    EXPECT_EQ(Campos(w), "|Sin nombre||10");
    EXPECT_EQ(forms::Tag(w->TxtData(0)), "C(100)");
    EXPECT_EQ(Arbol(w), primerNivel());
    EXPECT_TRUE(w->Tree->Nodes().Find("Todos")->Expanded());
    // Captions cannot be renamed in place in the tree; a change has to go through the boxes and a
    // save.
    EXPECT_FALSE(w->Tree->Nodes().Find(Clave(kArchivo))->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w->CmdABM(0)->hasFocus());
    EXPECT_EQ(w->CmdABM(6)->toolTip(), "Navegar al Registro Siguiente de  Menu1");
    EXPECT_EQ(w->CmdABM(9)->text(), "Imprimir");
    EXPECT_TRUE(w->CmdABM(9)->isEnabled());
    // isHidden() is true only for a control hidden itself, while isVisible() would also be false
    // because of a hidden parent. The explicit list type is needed because the controls are of
    // different classes.
    for (QWidget* oculto :
         std::initializer_list<QWidget*>{w->CmdABM(2), w->TxtData(8), w->SSTData, w->lblEstado, w->TxtAux1,
                                         w->TxtAux2, w->FraData(0), w->FraData(2)})
        EXPECT_TRUE(oculto->isHidden()) << oculto->objectName().toStdString();
    // The order combo lies beyond its frame's edge.
    EXPECT_GT(w->cmbOrden->x(), w->fraOrden(2)->width());
    EXPECT_FALSE(Marco(w)->windowFlags() & Qt::CustomizeWindowHint) << "the standard sizable border";

    // Positions and sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, which is
    // why the checks below accept a difference of 15: a value rounded to whole pixels still
    // passes.
    struct Lugar {
        QWidget* control;
        int left, top, width, height;
    } lugares[] = {
        {w->FraData(1), 15, -60, 11490, 5385}, {w->TxtData(0), 990, 360, 2385, 315},
        {w->TxtData(4), 975, 825, 4680, 315},  {w->TxtData(5), 975, 1290, 1530, 315},
        {w->lblData(9), 990, 1845, 2985, 225}, {w->Tree, 5700, 360, 5700, 4935},
        {w->FraABM(6), 15, 5310, 11490, 570},  {w->CmdABM(9), 3420, 165, 1050, 315},
        {w->CmdABM(8), 10365, 165, 1050, 315}, {w->CmdABM(7), 6030, 165, 330, 315},
    };
    for (const Lugar& l : lugares) {
        SCOPED_TRACE(l.control->objectName().toStdString());
        EXPECT_NEAR(forms::Left(l.control), l.left, 15);
        EXPECT_NEAR(forms::Top(l.control), l.top, 15);
        EXPECT_NEAR(forms::Width(l.control), l.width, 15);
        EXPECT_NEAR(forms::Height(l.control), l.height, 15);
    }
    // Sized to its frames at load, 11705 x 6630 outer, before the main window framed it.
    EXPECT_NEAR(forms::PixelsToTwips(w->width()), 11705 - 90, 15);
    // QWidget's width and height leave out the window frame, so the outer size is reduced first:
    // 11705 - 90 = 11615 wide and 6630 - 450 = 6180 high.
    EXPECT_NEAR(forms::PixelsToTwips(w->height()), 6630 - 450, 15);
}

// The list arbol is the expected tree. It starts as the first level and grows by the children each
// click should add, so the whole tree is compared after every step.
TEST_F(FrmPlanCuentasTest, NodeClicksShowTheRecordAndAddEachLevelOnce)
{
    // A name with a quote, its child, and an item without a caption.
    Exec(QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre) VALUES ('D''ANGELO', 'Comilla', '')"));
    // The parent is written 'D'Angelo' while the item is 'D'ANGELO'. The child must still be found
    // under it: the box shows the parent as the row holds it, the label shows the parent's own
    // name.
    Exec(
        QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre) VALUES ('HIJO', 'Hijo', 'D''Angelo')"));
    // A Null caption must come out as an empty one, not as an error or a missing node: this row is
    // expected as "13ID||MUDO".
    Exec(QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre) VALUES ('MUDO', NULL, '')"));
    FrmPlanCuentas* w = Abrir();
    QStringList arbol = primerNivel();
    // The fixture's ids end at 10, so the three inserts get 11, 12 and 13. HIJO, 12, is not listed
    // yet, because its parent's branch has not been opened.
    arbol << linea(11, "Comilla", "D'ANGELO") << linea(13, "", "MUDO");
    ASSERT_EQ(Arbol(w), arbol);

    // The order of the steps matters: a child's node exists only after its parent was clicked, so
    // kArchivo comes before kAbc and 11 before 12. The second kArchivo step expects no new lines,
    // which shows that a branch is filled once.
    struct Paso {
        int id;
        const char* campos;  // the boxes afterwards
        const char* padre;   // lblData(9)
        QStringList hijos;   // inserted after the node's line
    } pasos[] = {
        {kArchivo,
         "ARCHIVO|Archivo||1",
         "",
         {linea(kAbc, "Abc", "ABC", 2), linea(kAbcMinusculas, "abc en minúsculas", "abc", 2)}},
        {kAbc, "ABC|Abc|ARCHIVO|2", "ARCHIVO", {linea(kAbcSigno, "Abc con signo", "ABC!", 3)}},
        // Its children are ABC's, there already.
        {kAbcMinusculas, "ABC|abc en minúsculas|ARCHIVO|4", "ARCHIVO", {}},
        {kArchivo, "ARCHIVO|Archivo||1", "", {}},
        {kPorcentaje, "A%B|Porcentaje||5", "", {linea(kGuion, "Guion bajo", "A_B", 2)}},
        {kGuion, "A_B|Guion bajo|A%B|6", "A%B", {}},
        {kCorchetes, "[X]|Corchetes||7", "", {}},
        // The nameless item's children would be the top level itself.
        {kSinNombre, "|Sin nombre||10", "", {}},
        {11, "D'ANGELO|Comilla||11", "", {linea(12, "Hijo", "HIJO", 2)}},
        {12, "HIJO|Hijo|D'Angelo|12", "D'ANGELO", {}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.id);
        const QString clave = Clave(p.id);
        Clic(w, clave);
        EXPECT_EQ(Campos(w), QString::fromUtf8(p.campos));
        EXPECT_EQ(w->lblData(9)->text(), QString::fromUtf8(p.padre));
        // The pattern is anchored at the line's start and closed by the bar because keys overlap:
        // a plain search for "1ID" would also find "11ID". If the node is missing, value(0) gives
        // an empty string, indexOf gives -1, and any expected children land at the top, so the
        // comparison fails.
        const QString nodo = Arbol(w).filter(QRegularExpression("^ *" + clave + "\\|")).value(0);
        for (int i = 0; i < p.hijos.size(); ++i)
            arbol.insert(int(arbol.indexOf(nodo)) + 1 + i, p.hijos[i]);
        // Comparing all lines catches a child added twice or under the wrong node, which a check
        // for its key alone would miss.
        EXPECT_EQ(Arbol(w), arbol);
    }
    // The root shows nothing and adds nothing.
    Clic(w, QStringLiteral("Todos"));
    // These are still the values of the last step, item 12.
    EXPECT_EQ(Campos(w), "HIJO|Hijo|D'Angelo|12");
    EXPECT_EQ(Arbol(w), arbol);
    // Items with a Null or an unknown parent are never in the tree.
    EXPECT_FALSE(w->Tree->Nodes().Exists(Clave(kSinPadre)));
    EXPECT_FALSE(w->Tree->Nodes().Exists(Clave(kHuerfano)));
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Estado(w), kBrowsing);
}

// The new item is tied to its parent only by the name typed in box 5, not by the node that was
// clicked before the add.
TEST_F(FrmPlanCuentasTest, AnItemAddedUnderAnotherShowsThereAfterTheSave)
{
    FrmPlanCuentas* w = Abrir();
    Clic(w, Clave(kArchivo));
    Boton(w, 0);
    EXPECT_EQ(Estado(w), kAdding);
    EXPECT_EQ(Campos(w), "|||");
    EXPECT_FALSE(w->CmdABM(9)->isEnabled()) << "no print while adding";
    Escribir(w, 0, QStringLiteral(" nuevo "));
    Escribir(w, 4, QStringLiteral(" Nuevo item "));
    Escribir(w, 5, QStringLiteral("archivo "));
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Estado(w), kBrowsing);
    // Spaces around the text are dropped and the letters raised, in the parent too: "archivo " is
    // stored as ARCHIVO, so the tree can place the item there. 11 is the next id after the
    // fixture's 10.
    EXPECT_EQ(Filas("WHERE MenuId = 11"), QStringList{"11|NUEVO|NUEVO ITEM|ARCHIVO|4|0"})
        << "as the masks typed it";
    EXPECT_EQ(Campos(w), "NUEVO|NUEVO ITEM|ARCHIVO|11") << "the saved record stays shown";
    // Rebuilt to its first level: the branch opened before is closed again.
    EXPECT_EQ(Arbol(w), primerNivel());
    EXPECT_TRUE(w->Tree->Nodes().Find("Todos")->Expanded());
    Clic(w, Clave(kArchivo));
    // mid(1, 4) skips the root and takes Archivo with its three children; the new one is last
    // because its id is the highest.
    EXPECT_EQ(Arbol(w).mid(1, 4),
              (QStringList{linea(kArchivo, "Archivo", "ARCHIVO"), linea(kAbc, "Abc", "ABC", 2),
                           linea(kAbcMinusculas, "abc en minúsculas", "abc", 2),
                           linea(11, "NUEVO ITEM", "NUEVO", 2)}));
    // An edit saves that one row and rebuilds the tree as well.
    Clic(w, Clave(kCorchetes));
    Boton(w, 1);
    EXPECT_EQ(Estado(w), kEditing);
    Escribir(w, 4, QStringLiteral("Corchetes nuevos"));
    Boton(w, 0);
    EXPECT_EQ(Filas("WHERE MenuId = 7"), QStringList{"7|[X]|CORCHETES NUEVOS||4|0"});
    // Index 3 holds Corchetes only in a tree closed to its first level: root, Archivo, Porcentaje,
    // Corchetes. Had Archivo's branch stayed open, its three children would have pushed it to 6.
    EXPECT_EQ(Arbol(w)[3], linea(kCorchetes, "CORCHETES NUEVOS", "[X]"));
    EXPECT_EQ(Arbol(w).size(), primerNivel().size());
    // Ten rows from the fixture and the one added; the edit changed a row and inserted none.
    EXPECT_EQ(Filas().size(), 11);
}

// Two kinds of refusal: a name that is already taken, compared after the mask has raised it
// ("abc!" meets the stored "ABC!"), and a name that is empty, where spaces alone count as empty.
TEST_F(FrmPlanCuentasTest, ARefusedAddStaysAddingWithWhatWasTyped)
{
    struct Caso {
        const char* nombre;
        const char* fuente;
        QString mensaje;
    } casos[] = {
        {"abc!", "Menu Existente", QStringLiteral("El numero de cuenta ya existe")},
        {"archivo", "Menu Existente", QStringLiteral("El numero de cuenta ya existe")},
        {"", "Nombre", basError::Mensajes(7) + QStringLiteral(" Nombre")},
        {"   ", "Nombre", basError::Mensajes(7) + QStringLiteral(" Nombre")},
    };
    FrmPlanCuentas* w = Abrir();
    const QStringList antes = Filas();
    Clic(w, Clave(kArchivo));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case expects exactly one report, so those of the case before must go first.
        reported.clear();
        Boton(w, 0);
        Escribir(w, 0, QString::fromUtf8(c.nombre));
        Escribir(w, 4, QStringLiteral("Otro"));
        Boton(w, 0);
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].origin, "FrmPlanCuentas.cmdAbm_Click");
        EXPECT_EQ(reported[0].err.Number, 1);
        EXPECT_EQ(reported[0].err.Source, c.fuente);
        EXPECT_EQ(reported[0].err.Description, c.mensaje);
        EXPECT_EQ(Estado(w), kAdding);
        EXPECT_EQ(w->TxtData(4)->Text(), "OTRO");
        // Five first-level lines plus Archivo's two children, opened before the loop. A rebuild
        // would have closed that branch and left five.
        EXPECT_EQ(Arbol(w).size(), primerNivel().size() + 2) << "not rebuilt";
        EXPECT_EQ(Filas(), antes);
        // Cancelled with a yes: back on the item shown before.
        respuestas = {6};
        Boton(w, 1);
        // The cancel returns to item 1, which was shown when the add began, and not to the first
        // record by name, the nameless 10.
        EXPECT_EQ(Campos(w), "ARCHIVO|Archivo||1");
    }
    // One box per case, the cancel's question. The refusals themselves arrive in the reported list
    // and add none here.
    EXPECT_EQ(boxes.size(), 4);
}

// A click that loaded its record here would overwrite what was typed, or make the save land on
// another row. Both the boxes and the stored rows are checked for that.
TEST_F(FrmPlanCuentasTest, ANodeClickWhileAddingOrEditingOnlyOpensTheBranch)
{
    FrmPlanCuentas* w = Abrir();
    Boton(w, 0);
    Escribir(w, 0, QStringLiteral("NUEVO"));
    Escribir(w, 4, QStringLiteral("Nuevo"));
    Clic(w, Clave(kArchivo));
    EXPECT_EQ(Campos(w), "NUEVO|NUEVO||");
    EXPECT_EQ(Estado(w), kAdding);
    EXPECT_TRUE(w->Tree->Nodes().Exists(Clave(kAbc))) << "the branch opens";
    EXPECT_EQ(w->lblData(9)->text(), "");
    Boton(w, 0);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    // The new row's parent is empty: the node clicked during the add was not taken as its parent.
    EXPECT_EQ(Filas("WHERE MenuId IN (1, 11)"),
              (QStringList{"1|ARCHIVO|Archivo||4|0", "11|NUEVO|NUEVO||4|0"}));

    Clic(w, Clave(kPorcentaje));
    Boton(w, 1);
    Escribir(w, 4, QStringLiteral("Por ciento"));
    Clic(w, Clave(kCorchetes));
    EXPECT_EQ(Campos(w), "A%B|POR CIENTO||5");
    Boton(w, 0);
    // The edit went to row 5, where it began, and row 7, clicked in between, is as it was.
    EXPECT_EQ(Filas("WHERE MenuId IN (5, 7)"),
              (QStringList{"5|A%B|POR CIENTO||4|0", "7|[X]|Corchetes||4|0"}));
}

// "&Agregar" and "&Editar" by their keys at the focused button: the typing goes on in the
// name box, and the parent's label speaks of the record shown, the new one's too.
TEST_F(FrmPlanCuentasTest, AnAddOrEditByKeyGoesOnInTheNameBoxUnderItsOwnParent)
{
    // The key goes to whatever widget has the focus, not to a named box, so a focus that did not
    // move on makes the typed text land in the wrong place and the test fail. Pending events are
    // processed so that the next key sees the new focus.
    auto tecla = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    };
    FrmPlanCuentas* w = Abrir();
    // Archivo has to be opened first; Abc has no node until then.
    Clic(w, Clave(kArchivo));
    Clic(w, Clave(kAbc));
    ASSERT_EQ(w->lblData(9)->text(), "ARCHIVO");
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        // The focus is set again in each round, since the one before ended with a cancel.
        w->CmdABM(0)->setFocus();
        tecla(key);
        ASSERT_EQ(Estado(w), kAdding);
        EXPECT_TRUE(w->TxtData(0)->hasFocus());
        EXPECT_EQ(w->lblData(9)->text(), "") << "a new item has no parent yet";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nuevo"));
        tecla(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nuevo"));
        tecla(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        tecla(Qt::Key_Return);
        // Each Return took the typing one box further, from name to caption to parent. The id is
        // still empty because nothing was saved.
        EXPECT_EQ(Campos(w), "NUEVO|NUEVO|ABC|");
        EXPECT_EQ(w->lblData(9)->text(), "ABC") << "the parent the box names, as stored";
        respuestas = {6};
        Boton(w, 1);
        EXPECT_EQ(Campos(w), "ABC|Abc|ARCHIVO|2");
        EXPECT_EQ(w->lblData(9)->text(), "ARCHIVO");
    }
    // An edit keeps its parent; a step to another record shows that one's.
    w->CmdABM(1)->setFocus();
    tecla(Qt::Key_Space);
    ASSERT_EQ(Estado(w), kEditing);
    EXPECT_TRUE(w->TxtData(0)->hasFocus());
    EXPECT_EQ(w->lblData(9)->text(), "ARCHIVO");
    respuestas = {6};
    Boton(w, 1);
    // Button 4 goes to the first record in the order by name, the nameless item, which has no
    // parent; the label must not keep ARCHIVO.
    Boton(w, 4);
    EXPECT_EQ(Campos(w), "|Sin nombre||10");
    EXPECT_EQ(w->lblData(9)->text(), "");
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FrmPlanCuentasTest, ACancelReturnsToTheItemShownAndTheTreeServesBrowsing)
{
    FrmPlanCuentas* w = Abrir();
    // abc shares ABC's name; the cancel finds the one shown by its key.
    Clic(w, Clave(kArchivo));
    // ABC and abc both read "ABC" in the name box, so only the id, 4 against 2, tells whether the
    // cancel came back to the right one.
    Clic(w, Clave(kAbcMinusculas));
    for (int boton : {1, 0}) {
        SCOPED_TRACE(boton);
        Boton(w, boton);
        Escribir(w, 4, QStringLiteral("cambiado"));
        // 7 answers the question with no and 6 with yes.
        respuestas = {7};
        Boton(w, 1);
        EXPECT_EQ(Estado(w), boton == 1 ? kEditing : kAdding) << "a no keeps the edit";
        respuestas = {6};
        Boton(w, 1);
        // The boxes pile up over both rounds, so only the last two are compared: the question
        // answered no, then the same one answered yes.
        EXPECT_EQ(boxes.mid(boxes.size() - 2), (QStringList{"Seguro de Cancelar?", "Seguro de Cancelar?"}));
        EXPECT_EQ(Campos(w), "ABC|abc en minúsculas|ARCHIVO|4");
        EXPECT_EQ(Estado(w), kBrowsing) << "frame 1 usable again";
        // isEnabledTo() also looks at the parents up to the window. A frame left disabled would
        // show here even if the control itself had never been disabled.
        EXPECT_TRUE(w->Tree->isEnabledTo(w));
        EXPECT_TRUE(w->TxtData(0)->isEnabledTo(w));
    }
    Clic(w, Clave(kCorchetes));
    EXPECT_EQ(Campos(w), "[X]|Corchetes||7");
    EXPECT_EQ(Filas("WHERE NombreReal = 'cambiado'"), QStringList{});
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

// With no rows there is nothing to browse or go back to, so the window opens in adding mode and
// refuses to cancel until a first item is saved.
TEST_F(FrmPlanCuentasTest, AnEmptyTableOpensAddingWithNoRootUntilTheFirstSave)
{
    Exec(QStringLiteral("DELETE FROM Menu1"));
    FrmPlanCuentas* w = Abrir();
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Estado(w), kAdding);
    EXPECT_EQ(w->Tree->Nodes().Count(), 0);
    EXPECT_TRUE(w->CmdABM(0)->hasFocus()) << "on \"&Grabar\"";
    EXPECT_EQ(forms::Tag(w->TxtData(4)), "C(100)") << "masks without a row";
    respuestas = {1};
    Boton(w, 1);
    EXPECT_EQ(boxes, QStringList{"Imposible Cancelar, Ingrese algún registro"});
    EXPECT_EQ(Estado(w), kAdding);
    Escribir(w, 0, QStringLiteral("archivo"));
    Escribir(w, 4, QStringLiteral("Archivo"));
    Boton(w, 0);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Estado(w), kBrowsing);
    // The id is read back because the table had rows before; whether numbering restarts after the
    // delete is not what is tested.
    const int id = Read(QStringLiteral("SELECT MenuId FROM Menu1")).toInt();
    EXPECT_EQ(Arbol(w), (QStringList{kRaizLinea, linea(id, "ARCHIVO", "ARCHIVO")}));
    EXPECT_EQ(Filas(), QStringList{QString::number(id) + "|ARCHIVO|ARCHIVO||4|0"});
}

TEST_F(FrmPlanCuentasTest, WithoutTopLevelItemsTheTreeIsTheRootAlone)
{
    // Every top-level item now names a parent that does not exist. Their children keep their
    // parents, but cannot be reached because those have no node.
    Exec(QStringLiteral("UPDATE Menu1 SET Padre = 'NOEXISTE' WHERE Padre = ''"));
    FrmPlanCuentas* w = Abrir();
    EXPECT_EQ(Arbol(w), QStringList{kRaizLinea});
    // From the nameless item, first by name, the next record is [X]. Emptying its parent box then
    // makes it the only top-level item.
    Boton(w, 6);
    Boton(w, 1);
    Escribir(w, 5, QString());
    Boton(w, 0);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    // The caption keeps its small letters because only the parent box was typed in.
    EXPECT_EQ(Arbol(w), (QStringList{kRaizLinea, linea(kCorchetes, "Corchetes", "[X]")}));
}

TEST_F(FrmPlanCuentasTest, ImprimirIsOfferedOnlyWhileBrowsing)
{
    FrmPlanCuentas* w = Abrir();
    // This database does not catalogue the report: the runner's refusal is reported and the
    // window goes on browsing.
    QTest::mouseClick(w->CmdABM(9), Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].origin, "FrmPlanCuentas.cmdAbm_Click");
    EXPECT_TRUE(reported[0].err.Source.endsWith("clsReportServer.ShowReportRS"))
        << reported[0].err.Source.toStdString();
    EXPECT_EQ(Estado(w), kBrowsing);
    for (int boton : {0, 1}) {
        Boton(w, boton);
        EXPECT_FALSE(w->CmdABM(9)->isEnabled());
        // A real mouse click, not a call of the handler: Qt does not pass clicks on to a disabled
        // button, and that is what is checked.
        QTest::mouseClick(w->CmdABM(9), Qt::LeftButton);
        EXPECT_EQ(reported.size(), 1) << "a disabled button does nothing";
        respuestas = {6};
        Boton(w, 1);
        EXPECT_TRUE(w->CmdABM(9)->isEnabled());
    }
    EXPECT_EQ(previews, 0);
}

TEST_F(FrmPlanCuentasTest, EveryActivationCentresTheWindowAndTheWiringRunsOncePerOpening)
{
    FrmPlanCuentas* w = Abrir();
    clsABM* controlador = w->Controller();
    const QPoint centro = Marco(w)->pos();
    Marco(w)->move(0, 0);
    auto* otra = new QWidget;
    // A second window is needed because making the active window active again is no change; the
    // focus has to leave and come back for a new activation.
    QMdiSubWindow* sub = area->addSubWindow(otra);
    sub->show();
    area->setActiveSubWindow(sub);
    area->setActiveSubWindow(Marco(w));
    QCoreApplication::processEvents();
    EXPECT_EQ(Marco(w)->pos(), centro);
    // The same controller and still two entries in the order combo: wiring again would have
    // replaced the one and, without clearing, doubled the other to four.
    EXPECT_EQ(w->Controller(), controlador);
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    EXPECT_TRUE(w->CmdABM(0)->hasFocus());

    // Unloaded and shown again, the same window is wired afresh.
    int cancel = 0;
    // The unload reports a refusal through cancel; zero means it went through, and the controller
    // and the tree's recordset are then released.
    w->Form_Unload(cancel);
    ASSERT_EQ(cancel, 0);
    EXPECT_EQ(w->Controller(), nullptr);
    EXPECT_TRUE(w->rsArbol.isNothing());
    w->Form_Activate();
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    ASSERT_NE(w->Controller(), nullptr);
    EXPECT_EQ(Arbol(w), primerNivel());
    // Closed and opened from the menu again.
    EXPECT_TRUE(Cerrar(w));
    // The pointer is taken anew from Abrir(), as the closed window is not to be used any more.
    w = Abrir();
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    EXPECT_EQ(Arbol(w), primerNivel());
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FrmPlanCuentasTest, TheCloseBoxKeepsAnEditAndEnterMovesToTheNextBox)
{
    FrmPlanCuentas* w = Abrir();
    Boton(w, 1);
    w->TxtData(0)->setFocus();
    QTest::keyClick(w->TxtData(0), Qt::Key_Return);
    EXPECT_TRUE(w->TxtData(4)->hasFocus());
    QTest::keyClick(w->TxtData(4), Qt::Key_Return);
    EXPECT_TRUE(w->TxtData(5)->hasFocus());
    // While editing, closing is refused with a message. Only after the cancel, answered yes below,
    // does the window close.
    EXPECT_FALSE(Cerrar(w));
    EXPECT_EQ(boxes, QStringList{basError::Mensajes(5)});
    EXPECT_EQ(Estado(w), kEditing);
    respuestas = {6};
    Boton(w, 1);
    EXPECT_TRUE(Cerrar(w));
}

TEST_F(FrmPlanCuentasTest, AFailedActivationIsReportedOnceAndLeavingABoxReportsOnce)
{
    // With the table gone the activation fails before a controller exists, which is the state the
    // rest of the test needs.
    Exec(QStringLiteral("ALTER TABLE Menu1 RENAME TO Menu1Viejo"));
    FrmPlanCuentas* w = Abrir();
    ASSERT_EQ(Origins(), QStringList{"FrmPlanCuentas.Form_Activate"});
    EXPECT_EQ(w->Controller(), nullptr);
    EXPECT_EQ(w->Tree->Nodes().Count(), 0);
    reported.clear();
    w->TxtData(0)->setFocus();
    w->TxtData(4)->setFocus();
    // Moving from box 0 to box 4 raises three events: box 0 gets the focus, box 0 is validated on
    // leaving, box 4 gets the focus. Each reports once, with 91, Visual Basic's number for an
    // object that is not set.
    EXPECT_EQ(Origins(), (QStringList{"FrmPlanCuentas.txtData_GotFocus", "FrmPlanCuentas.txtData_Validate",
                                      "FrmPlanCuentas.txtData_GotFocus"}));
    for (const maintest::Reported& r : reported)
        EXPECT_EQ(r.err.Number, 91);
    // Without a controller the buttons report it too.
    reported.clear();
    Boton(w, 4);
    EXPECT_EQ(Origins(), QStringList{"FrmPlanCuentas.cmdAbm_Click"});
}
