#pragma once

// Whether another copy of the program runs for this user: a QLockFile named after the program
// in the user's runtime folder (XDG_RUNTIME_DIR, else the data folder). The lock is held for
// the life of the object; a lock left by a copy that died is taken over, and so is a lock file that
// names no owner (empty or damaged) once it is ten seconds old.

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

    // true when another copy holds the lock. When the lock cannot be made at all (unwritable
    // folder) the answer is false, so that a broken folder never keeps the program from starting.
    bool AnotherInstanceRunning() const;
    // The lock file's path.
    QString LockPath() const;

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
    bool another_ = false;
};

} // namespace os
