#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", tmp.path().toUtf8());
    }
    void TearDown() override
    {
        if (saved.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
        os::SetDataFolderForTests({});
    }
    QTemporaryDir tmp;
    QByteArray saved;
};

TEST_F(SingleInstanceTest, SecondCopySeesTheFirstUntilItEnds)
{
    auto first = std::make_unique<os::SingleInstance>("SEGURIDAD");
    EXPECT_FALSE(first->AnotherInstanceRunning());
    EXPECT_EQ(first->LockPath(), tmp.path() + "/SEGURIDAD.lock");
    {
        os::SingleInstance second("SEGURIDAD");
        EXPECT_TRUE(second.AnotherInstanceRunning());
        os::SingleInstance other("CONTABLE");
        EXPECT_FALSE(other.AnotherInstanceRunning());
    }
    // The refused second copy did not take the lock away from the first.
    EXPECT_TRUE(QFileInfo::exists(first->LockPath()));
    first.reset();
    os::SingleInstance third("SEGURIDAD");
    EXPECT_FALSE(third.AnotherInstanceRunning());
}

TEST_F(SingleInstanceTest, LockOfADeadCopyIsTakenOver)
{
    QFile stale(tmp.path() + "/SEGURIDAD.lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147483646\ntest_os\n" + os::ComputerName().toUtf8() + "\n");
    stale.close();
    os::SingleInstance copy("SEGURIDAD");
    EXPECT_FALSE(copy.AnotherInstanceRunning());
}

TEST_F(SingleInstanceTest, NameCannotLeaveTheFolderAndNoRuntimeFolderFallsBack)
{
    os::SingleInstance odd("../x/y");
    EXPECT_EQ(QFileInfo(odd.LockPath()).absolutePath(), tmp.path());

    qunsetenv("XDG_RUNTIME_DIR");
    os::SetDataFolderForTests(tmp.path() + "/datos");
    os::SingleInstance a("SEGURIDAD");
    EXPECT_EQ(a.LockPath(), tmp.path() + "/datos/SEGURIDAD.lock");
    os::SingleInstance b("SEGURIDAD");
    EXPECT_FALSE(a.AnotherInstanceRunning());
    EXPECT_TRUE(b.AnotherInstanceRunning());
}

} // namespace
