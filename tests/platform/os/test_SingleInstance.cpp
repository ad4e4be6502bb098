#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDateTime>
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

// A crash or a full disk can leave a lock file without its owner's line; once it is old
// it must not keep the program from ever starting again. A fresh one may be a copy that
// is starting this instant.
TEST_F(SingleInstanceTest, OwnerlessLockIsTakenOverOnlyWhenOld)
{
    struct Case {
        QByteArray content;
        int ageSeconds;
        bool another;
    };
    const Case cases[] = {
        {"", 60, false},
        {"basura sin pid", 60, false},
        {QByteArray("\0\0\0", 3), 3600, false},
        {"", 0, true},
        {"basura sin pid", 0, true},
    };
    for (const Case& c : cases) {
        const QString path = tmp.path() + "/SEGURIDAD.lock";
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.flush();  // else the write at close would stamp the file anew
        const QDateTime when = QDateTime::currentDateTime().addSecs(-c.ageSeconds);
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        os::SingleInstance copy("SEGURIDAD");
        EXPECT_EQ(copy.AnotherInstanceRunning(), c.another) << c.content.toStdString() << " age " << c.ageSeconds;
        if (!c.another) {
            // It holds the lock now: a second copy is refused.
            os::SingleInstance second("SEGURIDAD");
            EXPECT_TRUE(second.AnotherInstanceRunning());
        }
    }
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
