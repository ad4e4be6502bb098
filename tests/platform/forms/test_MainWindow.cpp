/*
 * Checks the services that reach across a whole window: the list of a form's controls, the
 * registered main window with its MDI area and active form, and the pointer, window state and Tab
 * helpers. The active form depends on which window Qt holds active, so these tests show and
 * activate windows before asking.
 */
#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST_F(Forms, ControlsWalkDepthFirstInCreationOrderSkippingInnerParts)
{
    QDialog form;
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    named(new QLineEdit(&form), "a");
    QWidget* frame = named(new QFrame(&form), "frame");
    named(new QLineEdit(frame), "b");
    auto* combo = static_cast<QComboBox*>(named(new QComboBox(frame), "combo"));
    combo->setEditable(true);  // its line edit is part of the combo
    auto* tabs = static_cast<QTabWidget*>(named(new QTabWidget(&form), "tabs"));
    // The page has no object name, as is the case with the scroll area's content and the dialog
    // below. If one were listed, an empty entry would appear between the commas.
    auto* page = new QWidget;
    named(new QCheckBox(page), "c");
    tabs->addTab(page, "Datos");
    auto* group = static_cast<QGroupBox*>(named(new QGroupBox(&form), "group"));
    named(new QLabel(group), "d");
    auto* scroll = static_cast<QScrollArea*>(named(new QScrollArea(&form), "scroll"));
    auto* content = new QWidget;
    named(new QPushButton(content), "e");
    scroll->setWidget(content);
    new QDialog(&form);  // a window: not a control

    auto names = [&] {
        QStringList out;
        for (QWidget* w : forms::Controls(&form))
            out << w->objectName();
        return out.join(",");
    };
    EXPECT_EQ(names(), "a,frame,b,combo,tabs,c,group,d,scroll,e");

    // Qt's lower() also reorders the parent's list of children, so creation order has to be stored
    // before anything moves. A control made afterwards, like "late", is listed after the
    // remembered ones.
    forms::RememberCreationOrder(&form);
    frame->lower();  // z-order moves the frame first in Qt's list
    EXPECT_EQ(names(), "a,frame,b,combo,tabs,c,group,d,scroll,e");
    named(new QLineEdit(&form), "late");
    EXPECT_EQ(names(), "a,frame,b,combo,tabs,c,group,d,scroll,e,late");
    EXPECT_TRUE(forms::Controls(nullptr).isEmpty());
}

TEST_F(Forms, ActiveFormIsTheCurrentMdiChildUnderTheMainWindow)
{
    EXPECT_EQ(forms::MainWindow(), nullptr);
    // Held by a unique_ptr so the test can destroy the window midway and see the registration go
    // with it.
    auto main = std::make_unique<QMainWindow>();
    auto* area = new QMdiArea;
    main->setCentralWidget(area);
    forms::RegisterMainWindow(main.get());
    EXPECT_EQ(forms::MainWindow(), main.get());
    EXPECT_EQ(forms::MainMdiArea(), area);

    auto* child = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(child);
    main->show();
    sub->show();
    area->setActiveSubWindow(sub);
    QApplication::setActiveWindow(main.get());
    EXPECT_EQ(forms::ActiveForm(), child);

    // A dialog over the main window is the active form while it has the activation.
    auto* dialog = new QDialog(main.get());
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_EQ(QApplication::activeWindow(), dialog);
    EXPECT_EQ(forms::ActiveForm(), dialog);
    dialog->hide();

    QWidget other;
    // The form set for tests wins over whatever is active. Passing null removes it again.
    forms::SetActiveFormForTests(&other);
    EXPECT_EQ(forms::ActiveForm(), &other);
    forms::SetActiveFormForTests(nullptr);

    main.reset();
    EXPECT_EQ(forms::MainWindow(), nullptr);  // gone with the window
}

TEST_F(Forms, WindowStateCursorAndTab)
{
    QWidget w;
    w.showMaximized();
    forms::SetWindowStateNormal(&w);
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);

    // Qt keeps override cursors on a stack, and these calls may leave up to three on it. One
    // return to the default has to empty it, since a single restore would uncover the hourglass
    // beneath.
    forms::SetHourglassMousePointer();
    forms::SetHourglassMousePointer();
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    forms::SetDefaultMousePointer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The arrow replaces the hourglass and stays over every control until the default.
    forms::SetHourglassMousePointer();
    // After this a single return to the default must still leave no cursor, so the replaced
    // hourglass may not come back.
    forms::SetArrowMousePointer();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    forms::SetDefaultMousePointer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Must act as the Tab key does, moving the focus to the next control in creation order, from
    // first to second.
    forms::SendTab(&window);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

}  // namespace
