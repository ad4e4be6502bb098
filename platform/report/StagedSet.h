#pragma once

// A set of files replaced whole or not at all, even when the process is killed. The new files
// are written into a hidden folder beside the set's first file; only when every one is
// written are they moved into place, the old ones kept until then. A journal in that folder
// says, at every moment, whether what a killed export left is to be finished or undone, and
// the next export of the same name (or Recover) does it. Two exports of one name at a time
// wait for each other.

#include <QString>
#include <QStringList>

#include <memory>

namespace report {

class NameLock;

class StagedSet {
public:
    // folder: where the set's first file goes; name: that file's name. Finishes what a killed
    // export of the name left there. Raises ErrExportWrite when the folder cannot be used.
    StagedSet(const QString& folder, const QString& name);
    ~StagedSet();  // a set never committed leaves nothing behind
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    // The path to write the new file for target at; targets go into place in this order.
    QString Add(const QString& target);
    // Add, writing the bytes.
    void Write(const QString& target, const QByteArray& bytes);
    // The hidden folder the new files are written in.
    QString Folder() const { return dir_; }
    // Moves every new file into place. A move that fails puts the old set back and raises.
    void Commit();

    // What exports of the name, killed part-way, left in the folder: finished when every new
    // file had been written, else removed. Waits for an export of the name running now.
    static void Recover(const QString& folder, const QString& name);

    // Called with the name of each step as the set takes it ("staged", "journal", "moved"),
    // so that a test can stop the process there.
    static void (*StepHook)(const char* step);

private:
    QString folder_;
    QString dir_;
    QStringList targets_;
    std::unique_ptr<NameLock> lock_;
    bool finished_ = false;
};

}  // namespace report
