/*
 * Checks the menu model against the console's real menu: how controls are registered and looked
 * up, and how their visibility reaches the Qt actions bound to them. Every test starts from a
 * freshly filled model, so items added, hidden or bound in one do not affect another. Actions get
 * bound either one by one with BindAction or all together by BuildMenuBar; from then on a
 * SetVisible on the model side updates them. Invalid registrations and bindings are expected to
 * raise runtime error 5, a refused hide error 387.
 */
#include "shell/MenuModel.h"

#include "platform/vb/ErrObject.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/support/Errors.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <memory>

namespace {

using testshell::BuildConsoleMenu;
using testsupport::errorNumberOf;

// QMenuBar and QMenu are widgets, and Qt needs an application object before the first widget is
// created.
QApplication& app()
{
    return testsupport::EnsureQtApp();
}

class MenuModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        BuildConsoleMenu(model);
    }
    // Being a fixture member, the model outlives the locals of a test body, so bound actions and
    // the menu bar are destroyed while it still exists.
    MenuModel model;
};

TEST_F(MenuModelTest, ControlsInWindowOrderWithTheirKindAndLevel)
{
    const QList<WindowControl*> all = model.Controls();
    // The three plain controls come first, which makes index 3 the first menu item; the array
    // element mnuopciones closes the list at index 36.
    ASSERT_EQ(all.size(), 3 + 33 + 1);
    EXPECT_EQ(all[0]->Name(), "dlg");
    EXPECT_FALSE(all[0]->IsMenuItem());
    EXPECT_FALSE(all[2]->IsMenuItem());
    EXPECT_EQ(all[3]->Name(), "mnuAccesos");
    EXPECT_TRUE(all[3]->IsMenuItem());
    EXPECT_EQ(all[3]->HelpContextID(), basUsuarios::NivelMenu);
    EXPECT_EQ(all.last()->Name(), "mnuopciones");
    EXPECT_EQ(all.last()->Index(), 0);
    EXPECT_EQ(all.last()->Parent(), "mnuopcion");
    // An index of -1 marks a control that is not an array element, as opposed to element 0 above.
    EXPECT_EQ(all[3]->Index(), -1);

    // Control names ignore case; every control starts visible.
    WindowControl* word = model.Find("MNUESCWORD");
    // The lookup ignores case, but the control keeps the spelling it was registered with.
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Name(), "mnuEscWord");
    EXPECT_EQ(word->HelpContextID(), basUsuarios::NivelItemSubmenu);
    EXPECT_EQ(word->Caption(), "&Microsoft Word");
    EXPECT_EQ(model.Find("nada"), nullptr);
    for (const WindowControl* c : all)
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_TRUE(model.Find("mnuLinea8")->IsSeparator());
}

TEST_F(MenuModelTest, NamesAreUniqueExceptForArrayElements)
{
    EXPECT_EQ(errorNumberOf([&] { model.AddMenuItem("mnuSalir", "x", 0, "mnuSistema"); }), 5);
    // Collides with the existing dlg, because uniqueness ignores case too.
    EXPECT_EQ(errorNumberOf([&] { model.AddControl("DLG"); }), 5);
    EXPECT_EQ(errorNumberOf([&] { model.AddMenuItem("mnuNuevo", "x", 0, "mnuNoHay"); }), 5);
    // Element 0 of this array is already there; the same name with index 1 is accepted below.
    EXPECT_EQ(errorNumberOf([&] { model.AddMenuItem("mnuopciones", "x", 0, "mnuopcion", 0); }), 5);
    // A plain control cannot become an array, nor a menu item's parent.
    EXPECT_EQ(errorNumberOf([&] { model.AddMenuItem("mnuSalir", "x", 0, "mnuSistema", 1); }), 5);
    EXPECT_EQ(errorNumberOf([&] { model.AddMenuItem("mnuNuevo", "x", 0, "dlg"); }), 5);

    WindowControl& second = model.AddMenuItem("mnuopciones", "Otro", 0, "mnuopcion", 1);
    // Without an index, Find still gives element 0 after a second element has joined the array.
    EXPECT_EQ(model.Find("mnuopciones")->Index(), 0);
    EXPECT_EQ(model.Find("mnuopciones", 1), &second);
    EXPECT_EQ(model.Find("mnuopciones", 2), nullptr);
    EXPECT_EQ(model.Children("mnuopcion").size(), 2);
}

TEST_F(MenuModelTest, RefusedHideRaisesAndKeepsTheItem)
{
    WindowControl* item = model.Find("mnuSalir");
    // The application is the action's parent, so the action still has an owner if FAIL returns
    // before the delete at the end.
    auto* action = new QAction("Salir", &app());
    model.BindAction("mnuSalir", action);
    item->SetRefusesHide(true);

    // A try block is used instead of errorNumberOf because the error's Source, the name of the
    // control, is checked as well.
    try {
        item->SetVisible(false);
        FAIL() << "hiding should be refused";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 387);
        EXPECT_EQ(e.Source, "mnuSalir");
    }
    // The refusal must leave both sides as they were, the model's own flag and the bound action.
    EXPECT_TRUE(item->Visible());
    EXPECT_TRUE(action->isVisible());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_NO_THROW(item->SetVisible(true));  // showing is never refused
    delete action;
}

// A hidden item is also disabled, and so is everything under a hidden menu, so that no
// shortcut reaches an item the user may not see.
TEST_F(MenuModelTest, BoundActionsFollowWhatTheUserCanReach)
{
    struct Bound {
        const char* name;
        std::unique_ptr<QAction> action;
    };
    // The first three form a chain, mnuEscritorio over mnuEscOficina over mnuEscWord, while
    // mnuAgenda sits directly under mnuEscritorio. The numbers passed to state are positions in
    // this array.
    Bound bound[] = {{"mnuEscritorio", std::make_unique<QAction>()},
                     {"mnuEscOficina", std::make_unique<QAction>()},
                     {"mnuEscWord", std::make_unique<QAction>()},
                     {"mnuAgenda", std::make_unique<QAction>()}};
    for (auto& b : bound)
        model.BindAction(b.name, b.action.get());
    auto state = [&](int i) { return std::pair(bound[i].action->isVisible(), bound[i].action->isEnabled()); };

    model.Find("mnuEscWord")->SetVisible(false);
    EXPECT_EQ(state(2), std::pair(false, false));
    // Hiding a leaf does not touch the menu above it.
    EXPECT_EQ(state(1), std::pair(true, true));

    model.Find("mnuEscWord")->SetVisible(true);
    // Only the top item changes its own flag. Those below stay visible but become disabled,
    // mnuEscWord included, two levels down.
    model.Find("mnuEscritorio")->SetVisible(false);
    EXPECT_EQ(state(0), std::pair(false, false));
    EXPECT_EQ(state(1), std::pair(true, false));  // shown within a hidden menu: unreachable
    EXPECT_EQ(state(2), std::pair(true, false));
    EXPECT_EQ(state(3), std::pair(true, false));
    EXPECT_FALSE(model.Find("mnuEscWord")->Reachable());

    model.Find("mnuEscritorio")->SetVisible(true);
    // Showing the top menu is enough to restore all four, since the items below it never lost
    // their own visible flag.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(state(i), std::pair(true, true)) << bound[i].name;

    // Binding takes the current state at once; a destroyed action is simply dropped.
    model.Find("mnuSalir")->SetVisible(false);
    auto late = std::make_unique<QAction>();
    model.BindAction("mnuSalir", late.get());
    EXPECT_FALSE(late->isVisible());
    EXPECT_FALSE(late->isEnabled());
    // Destroying the action must clear the binding; otherwise the SetVisible below would write to
    // a deleted object.
    late.reset();
    EXPECT_EQ(model.Action("mnuSalir"), nullptr);
    EXPECT_NO_THROW(model.Find("mnuSalir")->SetVisible(true));
    // The name is checked even when the action is null.
    EXPECT_EQ(errorNumberOf([&] { model.BindAction("mnuNoHay", nullptr); }), 5);
}

TEST_F(MenuModelTest, BuildsTheMenuBarAndBindsEveryItem)
{
    QMenuBar bar;
    model.BuildMenuBar(&bar);

    QStringList tops;
    for (QAction* a : bar.actions())
        tops << a->objectName();
    EXPECT_EQ(tops, (QStringList{"mnuAccesos", "mnuTablas", "mnuSistema", "mnuEscritorio", "mnuAyuda",
                                 "mnuopcion"}));
    EXPECT_EQ(bar.actions()[0]->text(), "Accesos");

    QMenu* escritorio = model.Action("mnuEscritorio")->menu();
    ASSERT_NE(escritorio, nullptr);
    QStringList items;
    for (QAction* a : escritorio->actions())
        items << a->objectName();
    // Only direct children appear here: Word and Excel are in the submenu of mnuEscOficina.
    EXPECT_EQ(items, (QStringList{"mnuEscCalculadora", "mnuEscCorreo", "mnuEscOficina", "mnuAgenda"}));
    QMenu* oficina = model.Action("mnuEscOficina")->menu();
    ASSERT_NE(oficina, nullptr);
    ASSERT_EQ(oficina->actions().size(), 2);
    EXPECT_EQ(oficina->actions()[1], model.Action("mnuEscExcel"));
    EXPECT_EQ(model.Action("mnuEscExcel")->text(), "&Microsoft Excel");

    EXPECT_TRUE(model.Action("mnuLinea8")->isSeparator());
    EXPECT_FALSE(model.Action("mnuSalir")->isSeparator());
    // Elements of an array share one name, so the index is appended to keep object names distinct.
    EXPECT_EQ(model.Action("mnuopciones", 0)->objectName(), "mnuopciones_0");
    // A plain control is known to the model but gets no action, which is why the loop below tests
    // IsMenuItem first.
    EXPECT_EQ(model.Action("dlg"), nullptr);
    for (const WindowControl* c : model.Controls()) {
        if (c->IsMenuItem()) {
            EXPECT_NE(c->Action(), nullptr) << c->Name().toStdString();
        }
    }

    // No BindAction was called in this test, so the changes below prove that BuildMenuBar did the
    // binding, down to mnuEscExcel two levels below.
    model.Find("mnuEscritorio")->SetVisible(false);
    EXPECT_FALSE(escritorio->menuAction()->isVisible());
    EXPECT_FALSE(model.Action("mnuEscExcel")->isEnabled());
}

}  // namespace
