#include "platform/forms/ChildWindow.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/QtTestApp.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Loaded : public forms::ChildWindow {
public:
    Loaded() : ChildWindow("FrmLoaded", "Cargada") {}
    // Set only by Form_Load, so it proves that the override ran and not just that IsLoaded answers
    // true.
    bool ran = false;

protected:
    void Form_Load() override { ran = true; }
};

class WindowRegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void TearDown() override
    {
        for (const QString& name : forms::RegisteredWindows())
            forms::UnregisterWindow(name);
    }
};

TEST_F(WindowRegistryTest, ChildWindowsComeLoadedAndUnknownNamesGiveNothing)
{
    forms::RegisterWindow<Loaded>("FrmLoaded");
    std::unique_ptr<QWidget> w(forms::CreateWindow("FrmLoaded"));
    auto* loaded = qobject_cast<forms::ChildWindow*>(w.get());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_TRUE(static_cast<Loaded*>(loaded)->ran);
    EXPECT_FALSE(w->isVisible());  // the opener decides where it shows

    // Each call is a new window.
    std::unique_ptr<QWidget> other(forms::CreateWindow("FrmLoaded"));
    EXPECT_NE(other.get(), w.get());

    EXPECT_EQ(forms::CreateWindow("FrmNadie"), nullptr);
    EXPECT_FALSE(forms::IsWindowRegistered("FrmNadie"));
    // Names are form names: exact, as the menus give them.
    EXPECT_EQ(forms::CreateWindow("frmloaded"), nullptr);
}

TEST_F(WindowRegistryTest, ARegistrationReplacesAndAnEmptyOneRemoves)
{
    forms::RegisterWindow<Loaded>("FrmB");
    forms::RegisterWindow("FrmA", [] { return new QLabel("uno"); });
    forms::RegisterWindow("FrmA", [] { return new QLabel("dos"); });
    EXPECT_EQ(forms::RegisteredWindows(), (QStringList{"FrmA", "FrmB"}));
    std::unique_ptr<QWidget> a(forms::CreateWindow("FrmA"));
    EXPECT_EQ(qobject_cast<QLabel*>(a.get())->text(), "dos");

    forms::RegisterWindow("FrmA", forms::WindowFactory());
    forms::UnregisterWindow("FrmB");
    EXPECT_TRUE(forms::RegisteredWindows().isEmpty());
}

}  // namespace
