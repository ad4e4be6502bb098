// What child windows stand on: activation from the MDI sub-window, the runtime's focus
// events, key preview and tab pages.

#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/ChildFrame.h"
#include "platform/forms/FocusEvents.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/TabPages.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/ErrObject.h"
#include "tests/support/Errors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Gives these tests a suite name of their own while they keep the resets that Forms runs before
// and after each test.
class Plumbing : public Forms {};

// Hands the widget a made-up focus event with the reason the test wants. sendEvent delivers it
// before returning and the real focus does not move, so what a handler records can be checked at
// once.
void focusEvent(QWidget* w, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent e(type, reason);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST_F(Plumbing, AChildIsActivatedEachTimeItsSubWindowBecomesActive)
{
    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(800, 600);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    // Opens a child in the area and counts its activations in `veces`. The frame is made and
    // connected before addSubWindow, so the very first activation is counted too, and
    // SetFixedBorder is called while the child has no sub-window yet.
    auto abrir = [&](int& veces) {
        auto* hijo = new QWidget;
        hijo->resize(200, 100);
        auto* marco = new forms::ChildFrame(hijo);
        marco->SetFixedBorder();
        QObject::connect(marco, &forms::ChildFrame::Activated, hijo, [&veces] { ++veces; });
        QMdiSubWindow* sub = area->addSubWindow(hijo);
        hijo->show();
        sub->show();
        area->setActiveSubWindow(sub);
        return sub;
    };
    int a = 0, b = 0;
    QMdiSubWindow* subA = abrir(a);
    EXPECT_EQ(a, 1);
    QMdiSubWindow* subB = abrir(b);
    EXPECT_EQ(b, 1);
    area->setActiveSubWindow(subB);  // already active: nothing
    // From 1 and 1, activating A brings a to 2, and going back to B brings b to 2. The repeated
    // call above adds nothing, or b would end at 3.
    area->setActiveSubWindow(subA);
    area->setActiveSubWindow(subB);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // A fixed single border with close only, at the size the child had.
    EXPECT_FALSE(subA->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(subA->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(subA->widget()->minimumSize(), QSize(200, 100));
    EXPECT_EQ(subA->widget()->maximumSize(), QSize(200, 100));
}

TEST_F(Plumbing, AWindowStandingAloneIsActivatedWithItsActivation)
{
    // With no MDI area around it, the window's own activation is what the frame has to report.
    QWidget w;
    auto* marco = new forms::ChildFrame(&w);
    QSignalSpy activada(marco, &forms::ChildFrame::Activated);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(activada.count(), 1);
    EXPECT_TRUE(marco->IsActive());
    // A second top-level window takes the activation away, so that coming back to the first counts
    // as a new activation and the spy goes from 1 to 2.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(activada.count(), 2);
}

TEST_F(Plumbing, FocusEventsLeaveOutPopupsDeactivationAndCodeThatDisablesTheControl)
{
    QWidget w;
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    b->move(0, 40);
    QStringList eventos;
    forms::ConnectFocus(
        a, [&] { eventos << "got a"; }, [&] { eventos << "lost a"; });
    forms::ConnectFocus(b, [&] { eventos << "got b"; }, {});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    // Tab follows the order of creation, from a to b. The loss is recorded before the gain, and b
    // was connected without a lost handler, so leaving b later records nothing.
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(eventos, (QStringList{"got a", "lost a", "got b"}));

    eventos.clear();
    // The focus comes back from b, which gives the single "got a" expected below. The four events
    // sent in the loop must add no entry.
    a->setFocus();
    // A context menu opening and closing, the window losing and regaining the activation.
    for (Qt::FocusReason r : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        focusEvent(a, QEvent::FocusOut, r);
        focusEvent(a, QEvent::FocusIn, r);
    }
    EXPECT_EQ(eventos, (QStringList{"got a"}));

    // Disabled by code while it holds the focus: nobody left it.
    eventos.clear();
    // Qt takes the focus away from a widget that is disabled, and another control may receive it.
    // The check therefore looks only for "lost a" and does not compare the whole list.
    a->setEnabled(false);
    EXPECT_FALSE(eventos.contains("lost a")) << eventos.join(',').toStdString();
    a->setEnabled(true);
    a->setFocus();
    EXPECT_TRUE(eventos.contains("got a"));
}

TEST_F(Plumbing, KeyPreviewSeesKeysBeforeTheControlAndMayKeepThem)
{
    QWidget w;
    auto* box = new forms::TextBox(&w);
    QStringList orden;
    QObject::connect(box, &forms::TextBox::KeyPress, box,
                     [&](int& k) { orden << QStringLiteral("box %1").arg(k); });
    // The handlers get the code by reference, so writing 0 into it swallows the key before the
    // control sees it.
    forms::SetKeyPreview(
        &w,
        [&](int& code, int) {
            orden << QStringLiteral("down %1").arg(code);
            if (code == 'X')
                code = 0;
        },
        [&](int& k) { orden << QStringLiteral("press %1").arg(k); });
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_X);
    // Key A passes as key code 65, then as character 97, first to the form and then to the box.
    // For X the down handler clears code 88, so no press follows at either place and the text
    // stays "a".
    EXPECT_EQ(orden, (QStringList{"down 65", "press 97", "box 97", "down 88"}));
    EXPECT_EQ(box->Text(), "a");

    // Keys of another window are not this one's.
    orden.clear();
    QWidget otra;
    auto* ajena = new QLineEdit(&otra);
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    ajena->setFocus();
    QTest::keyClick(ajena, Qt::Key_B);
    EXPECT_TRUE(orden.isEmpty());
}

TEST_F(Plumbing, TabPagesNumberFromOneAndAControlsTabIsSelectedBeforeItTakesTheFocus)
{
    QWidget w;
    auto* tabs = new forms::TabPages(&w);
    tabs->setObjectName(QStringLiteral("SSTData"));
    // The spy is in place before the first AddTab, so a Click raised by adding a tab would be
    // counted.
    QSignalSpy click(tabs, &forms::TabPages::Click);
    EXPECT_EQ(tabs->AddTab(QStringLiteral("Selección")), 1);
    EXPECT_EQ(tabs->AddTab(QStringLiteral("Datos")), 2);
    EXPECT_EQ(click.count(), 0) << "adding raises nothing";
    EXPECT_EQ(tabs->Tab(), 1);
    EXPECT_EQ(tabs->TabCaption(2), "Datos");
    EXPECT_EQ(tabs->TabCaption(3), "");
    // Pages run from 1 to 2 here, so both 3 and 0 are out of range and raise 380, while asking for
    // the caption of page 3 just gives an empty text.
    EXPECT_EQ(testsupport::errorNumberOf([&] { tabs->SetTab(3); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { tabs->Page(0); }), 380);
    auto* campo = new QLineEdit(tabs->Page(2));
    auto* otro = new QLineEdit(tabs->Page(1));
    tabs->resize(300, 200);
    const QRect area = tabs->PageArea();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(tabs->Page(1)->mapTo(tabs, QPoint()), area.topLeft()) << "where the pages are laid out";
    // The focus starts on page 1 while campo lies on the hidden page 2. A hidden widget cannot
    // hold the focus, so SetFocus has to select tab 2 first, which raises the one Click.
    otro->setFocus();
    forms::SetFocus(campo);
    EXPECT_EQ(tabs->Tab(), 2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_TRUE(campo->hasFocus());
    tabs->SetTab(2);
    EXPECT_EQ(click.count(), 1) << "the tab already selected raises nothing";
    // Controls lists what the pages hold, not the pages.
    EXPECT_EQ(forms::Controls(&w), (QList<QWidget*>{tabs, otro, campo}));
}
