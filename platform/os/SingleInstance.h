#pragma once

// Whether another copy of the program runs for this user on this computer: a QLockFile named
// after the program in the user's runtime folder (XDG_RUNTIME_DIR when it is private to the
// user, else the data folder). The lock is held for the life of the object. A lock is taken
// over when its holder's process is gone, when it was left by another computer (a home folder
// shared between computers), and when it names no owner (empty or damaged) once it is ten
// seconds old.

#include <QString>

#include <memory>

class QLockFile;

namespace os {

class SingleInstance {
public:
    // `name` is reduced to letters, digits, '-', '_' and '.' for the lock file's name.
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // true when another copy holds the lock.
    bool AnotherInstanceRunning() const;
    // Why the lock could not be taken or checked (a folder at the lock's path, a folder that
    // cannot be written or is not private), in Spanish; "" when it was taken or another copy
    // holds it.
    QString Problem() const;
    // The lock file's path.
    QString LockPath() const;

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
    QString problem_;
    bool another_ = false;
};

}  // namespace os
