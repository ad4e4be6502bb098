// Installing the starter databases so that a run killed at any point can be completed: each
// database is built in a folder aside and moved into place whole, the settings come last,
// and a note in the folder says which databases hold an ADMIN password nobody was shown yet.

#include "app/StarterDatabases.h"
#include "app/StarterParts.h"

#include "db/Schema.h"
#include "platform/ado/Connection.h"
#include "platform/os/LockFiles.h"
#include "platform/os/PrivateFiles.h"
#include "platform/vb/ErrObject.h"
#include "shell/basGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace starter {

namespace {

const QString kStaging = QStringLiteral(".seguridad-initdb.nuevo");
const QString kUnshown = QStringLiteral(".seguridad-initdb.pendiente");
const QString kLock = QStringLiteral(".seguridad-initdb.lock");

struct Kind {
    const char* name;
    db::Database which;
};
// The security database holds every table: both roles work on it.
const Kind kKinds[] = {
    {kBaseSeguridad, db::Database::Main},
    {kBaseContabilidad, db::Database::Accounting},
};

QString FileOf(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".db");
}

bool SameDatabase(const QString& a, const QString& b)
{
    // The server matches database names without regard to case.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The file of a database of the folder, whatever the case of its name; "" when none.
QString ExistingFileOf(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QString();
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        if (SameDatabase(f.completeBaseName(), name))
            return f.absoluteFilePath();
    return QString();
}

// The databases named in the note, as far as they hold the administrator sign-in reads.
QStringList ReadUnshown(const QString& path)
{
    QFile f(path);
    QStringList names;
    if (!f.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (name == QLatin1String(kBaseSeguridad) && !names.contains(name))
            names << name;
    }
    return names;
}

bool WriteUnshown(const QString& path, const QStringList& names)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(names.join(QLatin1Char('\n')).toUtf8() + '\n');
    return f.commit();
}

// The renames reach the disk before anything counts on them.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

QString GeneratePassword(int length)
{
    // No look-alike characters, so the printed password is typed right the first time.
    static const QString alphabet = QStringLiteral(
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString out;
    auto* rng = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        out += alphabet.at(int(rng->bounded(quint32(alphabet.size()))));
    return out;
}

Result Create(const QString& strSistema, const QString& folderIn, const Options& options)
{
    Result r;
    r.folder = DataFolder(strSistema, folderIn);
    const auto fail = [&r](const QString& error) {
        r.ok = false;
        r.error = error;
        r.adminPassword.clear();
        return r;
    };
    if (!os::detail::MakePrivateDir(r.folder))
        return fail(QStringLiteral("No se pudo crear la carpeta %1").arg(r.folder));
    // One set-up at a time in a folder.
    QLockFile lock(r.folder + QLatin1Char('/') + kLock);
    if (!os::detail::TakeLock(lock, 30000, 1000))
        return fail(QStringLiteral("Otro seguridad-initdb está trabajando en %1").arg(r.folder));

    const QString staging = r.folder + QLatin1Char('/') + kStaging;
    QDir(staging).removeRecursively();  // what a killed run was building
    const QString notePath = r.folder + QLatin1Char('/') + kUnshown;
    const QStringList unshownBefore = ReadUnshown(notePath);

    QList<const Kind*> missing;
    for (const Kind& k : kKinds) {
        if (QFileInfo::exists(FileOf(r.folder, QString::fromLatin1(k.name))))
            r.existing << QString::fromLatin1(k.name);
        else
            missing << &k;
    }
    const bool newSecurity = !r.existing.contains(QLatin1String(kBaseSeguridad));

    // Whether the database ends up holding an ADMIN password that must be shown.
    QStringList unshown = unshownBefore;
    if (newSecurity || options.newAdminPassword)
        unshown << QString::fromLatin1(kBaseSeguridad);
    unshown.removeDuplicates();

    QString password, scrambled, key;
    if (!unshown.isEmpty()) {
        password = GeneratePassword();
        try {
            scrambled = basGeneral::FG_Encripta(password);
            key = basGeneral::LlaveEncripta;
        } catch (const vb::ErrObject& e) {
            return fail(e.Description);
        }
    }

    if (!missing.isEmpty()) {
        QString error;
        bool built = os::detail::MakePrivateDir(staging);
        if (!built)
            error = QStringLiteral("No se pudo crear la carpeta %1").arg(staging);
        for (const Kind* k : missing)
            built = built && parts::BuildDatabase(FileOf(staging, QString::fromLatin1(k->name)),
                                                  int(k->which), strSistema, scrambled, key, &error);
        if (built && newSecurity)
            built = parts::HarvestAndGrant(strSistema, staging, &error);
        if (!built) {
            QDir(staging).removeRecursively();
            return fail(error);
        }
    }
    // The note goes first: a run killed from here on shows a new password when rerun.
    if (unshown != unshownBefore && !WriteUnshown(notePath, unshown))
        return fail(QStringLiteral("No se pudo grabar %1").arg(notePath));
    for (const Kind* k : missing) {
        const QString name = QString::fromLatin1(k->name);
        const QString target = FileOf(r.folder, name);
        // A rename never replaces a file that appeared meanwhile.
        if (!QFile::rename(FileOf(staging, name), target))
            return fail(QStringLiteral("No se pudo poner %1 en su lugar").arg(target));
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        r.made << name;
        r.created = true;
    }
    SyncFolder(r.folder);
    QDir(staging).removeRecursively();

    // The settings come last: the console is pointed only at databases that are complete.
    QString error;
    parts::SettingsPlan plan;
    if (!parts::PlanSettings(strSistema, r.folder, options.pointSettings, &plan, &error))
        return fail(error);
    r.keptSettings = plan.kept;
    r.pointedSettings = plan.pointed;
    const bool here = plan.atFolder;
    const bool oneDatabase = SameDatabase(plan.main, plan.security);
    const QString security = FileOf(r.folder, QString::fromLatin1(kBaseSeguridad));
    // A security database of the earlier set-up that now serves both roles gets the tables
    // the windows use; what the other database holds stays there.
    if (here && oneDatabase && SameDatabase(plan.main, QString::fromLatin1(kBaseSeguridad)) &&
        !r.made.contains(QString::fromLatin1(kBaseSeguridad)) &&
        !parts::AddMissingTables(security, &r.addedTables, &error))
        return fail(error);
    bool wrote = false;
    if (!parts::WriteSettings(strSistema, plan, &r.backup, &wrote, &error))
        return fail(error);
    r.created = r.created || wrote || !r.addedTables.isEmpty();
    if (ado::Connection::isFolderServer(plan.server) && !oneDatabase) {
        r.splitMain = plan.main;
        r.splitSecurity = plan.security;
        if (!SameDatabase(plan.main, QString::fromLatin1(kBaseSeguridad)))
            r.splitMainFile = ExistingFileOf(ado::Connection::serverFolder(plan.server), plan.main);
    }
    if (here && oneDatabase) {
        // The main database of before, which no setting names now.
        for (const QString& name : {plan.previousMain, QString::fromLatin1(kBaseAnterior)}) {
            const QString file = ExistingFileOf(r.folder, name);
            if (!file.isEmpty() && !SameDatabase(name, plan.main) &&
                !SameDatabase(name, QString::fromLatin1(kBaseContabilidad))) {
                r.leftAside = file;
                break;
            }
        }
    }

    if (!unshown.isEmpty()) {
        // Databases made now already hold the password; the others get it now.
        for (const QString& name : unshown) {
            if (r.made.contains(name))
                continue;
            if (!parts::SetAdminPassword(FileOf(r.folder, name), scrambled, key, &error))
                return fail(error);
        }
        r.adminPassword = password;
        if (options.showPassword)
            options.showPassword(r);
        // Shown: a rerun changes it no more.
        QFile::remove(notePath);
    }
    r.ok = true;
    return r;
}

}  // namespace starter
