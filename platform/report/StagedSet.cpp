#include "platform/report/StagedSet.h"

#include "platform/report/ExportSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

void (*StagedSet::StepHook)(const char*) = nullptr;

namespace {

// The folder holds, beside the new files 0, 1, ...: for each target that existed, a link to
// the old file ("N.old"), for each that did not, a mark ("N.none"); then the journal. While
// "forward" exists the set goes forward; "back" means it is being undone.
const char kForward[] = "forward";
const char kBack[] = "back";
constexpr int kWaitForOtherMs = 20000;

void step(const char* name)
{
    if (StagedSet::StepHook)
        StagedSet::StepHook(name);
}

// Hidden names beside the set; long names are cut so that the suffixes still fit.
QString hiddenStem(const QString& name)
{
    return u'.' + name.left(100);
}
QString stagingPrefix(const QString& name)
{
    return hiddenStem(name) + QStringLiteral(".new-");
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

// A rename that replaces what the target holds in one step; across file systems a whole
// copy, then the source goes.
bool moveOver(const QString& from, const QString& to)
{
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile copy(to);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(source.readAll()) != source.size() || !copy.commit())
        return false;
    return QFile::remove(from);
}

QString item(const QString& dir, int i, const char* suffix = "")
{
    return dir + u'/' + QString::number(i) + QLatin1String(suffix);
}

QStringList readJournal(const QString& path)
{
    QFile f(path);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << QString::fromUtf8(QByteArray::fromPercentEncoding(line));
    return out;
}

// The first target that could not be moved into place; -1 when all are.
int forward(const QString& dir, const QStringList& targets)
{
    for (int i = 0; i < targets.size(); ++i) {
        if (exists(item(dir, i)) && !moveOver(item(dir, i), targets[i]))
            return i;
        step("moved");
    }
    return -1;
}

// Each undone target consumes its mark, so that undoing again changes nothing.
void back(const QString& dir, const QStringList& targets)
{
    for (int i = 0; i < targets.size(); ++i) {
        if (exists(item(dir, i, ".old"))) {
            moveOver(item(dir, i, ".old"), targets[i]);
        } else if (exists(item(dir, i, ".none"))) {
            if (!exists(item(dir, i)))
                QFile::remove(targets[i]);
            QFile::remove(item(dir, i, ".none"));
        }
    }
}

void turnBack(const QString& dir)
{
    ::rename(native(dir + u'/' + QLatin1String(kForward)).constData(),
             native(dir + u'/' + QLatin1String(kBack)).constData());
    back(dir, readJournal(dir + u'/' + QLatin1String(kBack)));
}

void recoverStaging(const QString& dir)
{
    const QString fwd = dir + u'/' + QLatin1String(kForward);
    if (exists(fwd)) {
        if (forward(dir, readJournal(fwd)) >= 0)
            turnBack(dir);
    } else if (exists(dir + u'/' + QLatin1String(kBack))) {
        back(dir, readJournal(dir + u'/' + QLatin1String(kBack)));
    }
    QDir(dir).removeRecursively();
}

void recoverAll(const QString& folder, const QString& name)
{
    const QString prefix = stagingPrefix(name);
    const QDir d(folder);
    for (const QString& entry : d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.startsWith(prefix))
            recoverStaging(d.filePath(entry));
}

}  // namespace

// A lock on the set's name: flock on a hidden file beside it, which the system lets go when
// its process ends, however it ends. The file goes with the lock; one who waited on a file
// that went meanwhile tries again on the new one.
class NameLock {
public:
    NameLock(const QString& folder, const QString& name)
    {
        const QString target = QDir(folder).filePath(name);
        if (!QFileInfo(folder).isDir())
            RaiseWrite(target, QStringLiteral("la carpeta no existe"));
        path_ = native(QDir(folder).filePath(hiddenStem(name) + QStringLiteral(".lock")));
        for (int waited = 0;; waited += kPollMs) {
            fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd_ < 0)
                RaiseWrite(target, QStringLiteral("no se puede escribir en la carpeta"));
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                struct stat held, named;
                if (::fstat(fd_, &held) == 0 && ::stat(path_.constData(), &named) == 0 &&
                    held.st_ino == named.st_ino && held.st_dev == named.st_dev)
                    return;
            }
            ::close(fd_);
            fd_ = -1;
            if (waited >= kWaitForOtherMs)
                RaiseWrite(target, QStringLiteral("otra exportación está escribiendo el mismo archivo"));
            ::usleep(kPollMs * 1000);
        }
    }
    ~NameLock()
    {
        ::unlink(path_.constData());
        ::close(fd_);
    }
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;

private:
    static constexpr int kPollMs = 20;
    QByteArray path_;
    int fd_ = -1;
};

StagedSet::StagedSet(const QString& folder, const QString& name)
    : folder_(QFileInfo(folder).absoluteFilePath())
{
    lock_ = std::make_unique<NameLock>(folder_, name);
    recoverAll(folder_, name);
    QTemporaryDir dir(QDir(folder_).filePath(stagingPrefix(name) + QStringLiteral("XXXXXX")));
    if (!dir.isValid())
        RaiseWrite(QDir(folder_).filePath(name), dir.errorString());
    dir.setAutoRemove(false);
    dir_ = dir.path();
}

StagedSet::~StagedSet()
{
    if (!finished_ && !dir_.isEmpty())
        QDir(dir_).removeRecursively();
}

QString StagedSet::Add(const QString& target)
{
    targets_ << QFileInfo(target).absoluteFilePath();
    return item(dir_, int(targets_.size()) - 1);
}

void StagedSet::Write(const QString& target, const QByteArray& bytes)
{
    QFile f(Add(target));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush())
        RaiseWrite(target, f.errorString());
}

void StagedSet::Commit()
{
    for (int i = 0; i < targets_.size(); ++i) {
        const QString& target = targets_[i];
        if (QFileInfo(target).isDir())
            RaiseWrite(target, QStringLiteral("es una carpeta"));
        if (!exists(item(dir_, i)))
            RaiseWrite(target, QStringLiteral("no se escribió"));
        if (exists(target)) {
            // A replaced file keeps its mode; the old one stays, linked, until the end.
            QFile::setPermissions(item(dir_, i), QFile::permissions(target));
            if (::link(native(target).constData(), native(item(dir_, i, ".old")).constData()) != 0 &&
                !QFile::copy(target, item(dir_, i, ".old")))
                RaiseWrite(target, QStringLiteral("no se pudo guardar el archivo anterior"));
        } else {
            QFile mark(item(dir_, i, ".none"));
            if (!mark.open(QIODevice::WriteOnly))
                RaiseWrite(target, mark.errorString());
        }
    }
    step("staged");
    QSaveFile journal(dir_ + u'/' + QLatin1String(kForward));
    QByteArray lines;
    for (const QString& t : targets_)
        lines += QUrl::toPercentEncoding(t) + '\n';
    if (!journal.open(QIODevice::WriteOnly) || journal.write(lines) != lines.size() || !journal.commit())
        RaiseWrite(targets_.value(0), journal.errorString());
    step("journal");
    if (const int failed = forward(dir_, targets_); failed >= 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        turnBack(dir_);
        RaiseWrite(targets_[failed], QStringLiteral("no se pudo reemplazar (%1)").arg(why));
    }
    QDir(dir_).removeRecursively();
    finished_ = true;
}

void StagedSet::Recover(const QString& folder, const QString& name)
{
    const QString abs = QFileInfo(folder).absoluteFilePath();
    const NameLock lock(abs, name);
    recoverAll(abs, name);
}

}  // namespace report
