#pragma once

// The database file of the reliability tests: built from the schema in db/ in the folder base_
// of a temporary folder, then copied afresh for each child process, which works on a copy of
// its own.

#include "tests/support/DatabaseFolder.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class DbCopiesFixture : public ::testing::Test {
protected:
    // The file `fileName` of each folder, a database of the kind `which`.
    DbCopiesFixture(QString fileName, db::Database which);

    // Builds the base file, then fills it.
    void SetUp() override;
    // The rows the base database starts with.
    virtual void FillBase(QSqlDatabase& db) = 0;

    // The file of a folder (base_ or a copy's) open on a connection of its own while f runs.
    void withDb(const QString& folder, const std::function<void(QSqlDatabase&)>& f) const;
    // The same after checking that the file is whole, as a child killed part-way must leave it.
    void withWholeDb(const QString& folder, const std::function<void(QSqlDatabase&)>& f) const;
    // A fresh copy of the base database; returns its folder.
    QString Copy();

    QTemporaryDir tmp_;
    QString base_;

private:
    QString fileName_;
    db::Database which_;
    int copies_ = 0;
};

}  // namespace testsupport
