#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QDir>
#include <QSysInfo>

#include <functional>
#include <memory>

#include <unistd.h>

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
        {"", 60, false}, {"basura sin pid", 60, false}, {QByteArray("\0\0\0", 3), 3600, false},
        {"", 0, true},   {"basura sin pid", 0, true},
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
        EXPECT_EQ(copy.AnotherInstanceRunning(), c.another)
            << c.content.toStdString() << " age " << c.ageSeconds;
        if (!c.another) {
            // It holds the lock now: a second copy is refused.
            os::SingleInstance second("SEGURIDAD");
            EXPECT_TRUE(second.AnotherInstanceRunning());
        }
    }
}

// Locks left by something that is not a copy running here are taken over; what cannot be a
// lock is a problem with its own message, never "another copy is running".
TEST_F(SingleInstanceTest, WhatTheLockPathHoldsDecides)
{
    const QString path = tmp.path() + "/SEGURIDAD.lock";
    struct Case {
        const char* what;
        std::function<void()> make;
        bool another;
        const char* problem;  // "" when none
    };
    const auto lockFile = [&](const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    const Case cases[] = {
        {"nothing", [] {}, false, ""},
        {"a dead copy here",
         [&] { lockFile("2147483646\ntest_os\n" + QSysInfo::machineHostName().toUtf8() + "\n"); }, false, ""},
        {"a live copy on another computer",
         [&] { lockFile(QByteArray::number(::getpid()) + "\ntest_os\notro-equipo\n"); }, false, ""},
        // (this process stands for the copy: its program name matches the lock's)
        {"a live copy here",
         [&] {
             lockFile(QByteArray::number(::getpid()) + "\ntest_os\n" + QSysInfo::machineHostName().toUtf8() +
                      "\n");
         },
         true, ""},
        {"a live process of another program here",
         [&] {
             lockFile(QByteArray::number(::getppid()) + "\ntest_os\n" + QSysInfo::machineHostName().toUtf8() +
                      "\n");
         },
         false, ""},
        {"a folder", [&] { QDir().mkpath(path + "/dentro"); }, false, "hay una carpeta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path).removeRecursively();
        QFile::remove(path);
        c.make();
        os::SingleInstance copy("SEGURIDAD");
        EXPECT_EQ(copy.AnotherInstanceRunning(), c.another);
        EXPECT_TRUE(copy.Problem().contains(QString::fromUtf8(c.problem))) << copy.Problem().toStdString();
        EXPECT_EQ(copy.Problem().isEmpty(), QByteArray(c.problem).isEmpty()) << copy.Problem().toStdString();
        if (!c.another && copy.Problem().isEmpty()) {
            os::SingleInstance second("SEGURIDAD");
            EXPECT_TRUE(second.AnotherInstanceRunning()) << "it holds the lock now";
        }
        if (!copy.Problem().isEmpty()) {
            EXPECT_TRUE(copy.Problem().contains(path)) << "the message names the path";
        }
    }
}

// A runtime folder that others may write could hold a lock made by someone else.
TEST_F(SingleInstanceTest, RuntimeFolderNotPrivateIsNotUsed)
{
    os::SetDataFolderForTests(tmp.path() + "/datos");
    ASSERT_TRUE(QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::WriteOther | QFileDevice::ExeOther));
    {
        os::SingleInstance copy("SEGURIDAD");
        EXPECT_EQ(copy.LockPath(), tmp.path() + "/datos/SEGURIDAD.lock");
        EXPECT_FALSE(copy.AnotherInstanceRunning());
        EXPECT_EQ(copy.Problem(), QString());
    }
    // A data folder that cannot be made is a problem of its own.
    QFile blocker(tmp.path() + "/archivo");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    os::SetDataFolderForTests(tmp.path() + "/archivo/datos");
    os::SingleInstance copy("SEGURIDAD");
    EXPECT_FALSE(copy.AnotherInstanceRunning());
    EXPECT_TRUE(copy.Problem().contains(tmp.path() + "/archivo/datos")) << copy.Problem().toStdString();
    QFile::setPermissions(tmp.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

}  // namespace
