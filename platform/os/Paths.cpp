/*
 * Finds the program's names and folders and rewrites Windows-style paths to lie under one of those
 * folders. MapWindowsPath picks the root, Join walks the rest of the path one component at a time,
 * and ResolveCase matches each component against the disk. A non-empty test folder replaces the
 * real one. Mapping a "c:" path is not a pure text operation: it calls UserDataFolder, which tries
 * to create the folder.
 */
#include "platform/os/Paths.h"

#include "platform/os/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace os {

namespace {

QString g_dataFolderForTests;
QString g_programFolderForTests;

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// The name of `component` in `folder`: as written when it exists, else an entry that differs
// only in case, else as written.
QString ResolveCase(const QString& folder, const QString& component)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + component))
        return component;
    const QDir dir(folder);
    if (!dir.exists())
        return component;
    // The list is sorted by name, so when several entries differ only in case, the first in that
    // order is taken.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(component, Qt::CaseInsensitive) == 0)
            return e;
    return component;
}

// Each component is looked up in the result built so far, so later ones are searched under the
// real name of their parent. With an entry "RPT" in "/d" and none called "Rpt", "\Rpt\.\a.txt"
// gives "/d/RPT/a.txt". Once a folder is missing, the components below it stay as written.
QString Join(const QString& root, const QString& rest)
{
    QString result = root;
    qsizetype i = 0;
    const qsizetype n = rest.size();
    while (i < n) {
        while (i < n && IsSeparator(rest.at(i)))
            ++i;
        qsizetype j = i;
        while (j < n && !IsSeparator(rest.at(j)))
            ++j;
        if (j > i) {
            const QString part = rest.mid(i, j - i);
            // Even a ".." that would stay below the root, as in "a\..\b", empties the whole
            // result.
            if (part == QLatin1String(".."))
                return {};
            if (part != QLatin1String(".")) {
                result += QLatin1Char('/') + ResolveCase(result, part);
            }
        }
        i = j;
    }
    return result;
}

}  // namespace

QString ApplicationName()
{
    const QString name = QCoreApplication::applicationName();
    if (!name.isEmpty())
        return name;
    // Before the application object exists Qt knows no name; the executable still has one.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QStringLiteral("programa") : QFileInfo(exe).fileName();
}

QString OrganizationName()
{
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? ApplicationName() : name;
}

QString UserDataFolder()
{
    QString folder = g_dataFolderForTests;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                 ApplicationName();
    detail::MakePrivateDir(folder);
    return folder;
}

QString ProgramFolder()
{
    if (!g_programFolderForTests.isEmpty())
        return g_programFolderForTests;
    // applicationDirPath needs the application object; before it exists, the link to the running
    // executable gives the folder, or "" when it cannot be read.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

QString MapWindowsPath(const QString& path)
{
    if (path.contains(QChar(0)))
        return {};
    // "c:" alone maps to the data folder itself. "c:file" has no separator after the colon and
    // does not match.
    if (path.size() >= 2 && (path.at(0) == QLatin1Char('c') || path.at(0) == QLatin1Char('C')) &&
        path.at(1) == QLatin1Char(':') && (path.size() == 2 || IsSeparator(path.at(2)))) {
        return Join(UserDataFolder(), path.mid(2));
    }
    const QString program = ProgramFolder();
    // The separator after the prefix is required: with the program in "/opt/app", "/opt/app2/x" is
    // left unchanged. The size test rules out an empty folder and "/".
    if (program.size() > 1 && path.size() > program.size() && path.startsWith(program) &&
        IsSeparator(path.at(program.size())))
        return Join(program, path.mid(program.size()));
    return path;
}

void SetDataFolderForTests(const QString& folder)
{
    g_dataFolderForTests = folder;
}

void SetProgramFolderForTests(const QString& folder)
{
    g_programFolderForTests = folder;
}

}  // namespace os
