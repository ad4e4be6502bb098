#pragma once

// The program's folder as an installation leaves it: the layouts shipped in rpt/ copied into
// its RPT/, and the program taken to run from there.

#include "platform/os/Paths.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace reportstest {

inline testing::AssertionResult InstallProgramFolder(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/RPT"));
    const QDir rpt(QStringLiteral(SEG_SOURCE_DIR "/rpt"));
    for (const QString& f : rpt.entryList({QStringLiteral("*.rpx")}, QDir::Files))
        if (!QFile::copy(rpt.filePath(f), folder + QStringLiteral("/RPT/") + f))
            return testing::AssertionFailure() << f.toStdString() << " was not copied";
    os::SetProgramFolderForTests(folder);
    return testing::AssertionSuccess();
}

}  // namespace reportstest
