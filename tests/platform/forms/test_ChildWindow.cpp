#include "platform/forms/ChildWindow.h"
#include "platform/forms/Forms.h"
#include "platform/skin/Skn.h"
#include "tests/support/QtTestApp.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A window that records its loads and what it saw of the skin when it loaded.
class Probe : public forms::ChildWindow {
public:
    explicit Probe(bool fails = false)
        : ChildWindow("FrmProbe", "Ventana de prueba", nullptr, "frmProbe"), fails_(fails)
    {
    }
    int loads = 0;
    QString sheetAtLoad;
    int unloads = 0;
    int keep = 0;  // the Cancel the unload answers
    void Form_Unload(int& Cancel) override
    {
        ++unloads;
        Cancel = keep;
    }

protected:
    void Form_Load() override
    {
        ++loads;
        sheetAtLoad = styleSheet();
        if (fails_)
            vb::Raise(3021, "Datos", "No hay registro actual");
    }

private:
    bool fails_;
};

class ChildWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        forms::ResetSeams();
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origin, long) {
            reported << origin + " " + e.Description;
        });
    }
    void TearDown() override
    {
        forms::RegisterMainWindow(nullptr);
        forms::SetErrorHandler({});
    }

    // A main window with a loaded skin, as the console has after its load.
    void MainWindowWithSkin()
    {
        QFile f(dir.filePath("prueba.skn"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SegSkin 1\nNombre: Prueba\nQWidget { color: #123456; }\n");
        f.close();
        auto* skn = new skin::Skn(&main);
        skn->CargarSkin(f.fileName());
        forms::RegisterMainWindow(&main);
    }

    QTemporaryDir dir;
    QMainWindow main;
    QStringList reported;
};

TEST_F(ChildWindowTest, LoadSetsTheSkinBeforeFormLoadAndRunsOnce)
{
    MainWindowWithSkin();
    Probe w;
    EXPECT_EQ(w.objectName(), "FrmProbe");
    EXPECT_EQ(w.FormName(), "FrmProbe");
    EXPECT_EQ(w.windowTitle(), "Ventana de prueba");
    EXPECT_EQ(w.minimumSize(), QSize(forms::ChildWindow::MinimumWidth, forms::ChildWindow::MinimumHeight));
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.loads, 0);

    EXPECT_TRUE(w.Load());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.loads, 1);
    EXPECT_TRUE(w.sheetAtLoad.contains("#123456")) << w.sheetAtLoad.toStdString();

    EXPECT_TRUE(w.Load());
    w.show();
    EXPECT_EQ(w.loads, 1);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ChildWindowTest, AFailingLoadIsReportedWithTheWindowsOriginOnce)
{
    Probe w(true);
    EXPECT_FALSE(w.Load());
    EXPECT_EQ(reported, QStringList{"frmProbe.Form_Load No hay registro actual"});
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(w.Load());  // the failure stays known, the load does not run again
    w.show();
    EXPECT_EQ(w.loads, 1);
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(w.isVisible());
}

// A window shown without its load (made outside the registry) still loads, before it shows,
// and without a main window it simply has no skin.
// A window laid out in twips opens in the MDI area at the size it gave itself.
TEST_F(ChildWindowTest, OpensInTheWorkspaceAtTheSizeItGaveItself)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* sized = new Probe;
    sized->resize(700, 450);
    QMdiSubWindow* sub = area.addSubWindow(sized);
    sub->show();
    EXPECT_EQ(sized->size(), QSize(700, 450));
    auto* unsized = new Probe;
    area.addSubWindow(unsized)->show();
    EXPECT_EQ(unsized->size(), QSize(forms::ChildWindow::MinimumWidth, forms::ChildWindow::MinimumHeight));
}

TEST_F(ChildWindowTest, ShowingAnUnloadedWindowLoadsItFirst)
{
    Probe w;
    w.show();
    EXPECT_EQ(w.loads, 1);
    EXPECT_TRUE(w.sheetAtLoad.isEmpty());
    EXPECT_EQ(skin::MainSkin(), nullptr);
}

// Closing the window's frame runs its unload; a Cancel other than 0 keeps the window open.
TEST_F(ChildWindowTest, ClosingRunsTheUnloadWhichMayKeepTheWindowOpen)
{
    QMdiArea area;
    area.show();
    auto* w = new Probe;
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->show();
    w->keep = 1;
    sub->close();
    EXPECT_EQ(w->unloads, 1);
    EXPECT_TRUE(w->isVisible());
    w->keep = 0;
    sub->close();
    EXPECT_EQ(w->unloads, 2);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
