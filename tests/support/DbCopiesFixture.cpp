/*
 * Builds one filled database per test and hands out numbered copies of it. SetUp closes the base
 * file before the test body starts, so Copy duplicates a file with no connection of the fixture
 * open on it.
 */
#include "tests/support/DbCopiesFixture.h"

#include <QDir>
#include <QSqlQuery>

namespace testsupport {

DbCopiesFixture::DbCopiesFixture(QString fileName, db::Database which)
    : fileName_(std::move(fileName)), which_(which)
{
}

void DbCopiesFixture::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
    base_ = tmp_.path() + QStringLiteral("/base");
    ASSERT_TRUE(QDir().mkpath(base_));
    ASSERT_TRUE(createSchemaDb(base_ + QLatin1Char('/') + fileName_, which_));
    withDb(base_, [this](QSqlDatabase& db) { FillBase(db); });
}

void DbCopiesFixture::withDb(const QString& folder, const std::function<void(QSqlDatabase&)>& f) const
{
    withDbFile(folder + QLatin1Char('/') + fileName_, f);
}

void DbCopiesFixture::withWholeDb(const QString& folder, const std::function<void(QSqlDatabase&)>& f) const
{
    withDb(folder, [&](QSqlDatabase& db) {
        {
            // The inner scope ends the check's query before f gets the connection. A damaged file
            // is reported, but f still runs.
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                        q.value(0).toString() == QLatin1String("ok"))
                << folder.toStdString() << " is not whole";
        }
        f(db);
    });
}

QString DbCopiesFixture::Copy()
{
    // The counter rises first, so the folders are c1, c2 and so on.
    return copyDbFile(base_ + QLatin1Char('/') + fileName_,
                      tmp_.path() + QStringLiteral("/c") + QString::number(++copies_));
}

}  // namespace testsupport
