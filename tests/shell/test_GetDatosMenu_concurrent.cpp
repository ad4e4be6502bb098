// Harvests of many copies of the real program at once, on one security database: as when
// the menus of one program are registered from several machines at the same moment.

#include "app/StarterDatabases.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ConcurrentHarvest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        ASSERT_TRUE(tmp_.isValid());
        os::SettingsStore::SetRootsForTests(tmp_.filePath(QStringLiteral("config")),
                                            tmp_.filePath(QStringLiteral("system")));
        os::SetDataFolderForTests(tmp_.filePath(QStringLiteral("data")));
        const starter::Result r = starter::Create(QStringLiteral("SEGURIDAD"),
                                                  tmp_.filePath(QStringLiteral("datos")));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        seguridad_ = r.folder + QLatin1Char('/') + QString::fromLatin1(starter::kBaseSeguridad) +
                     QStringLiteral(".db");
        ASSERT_TRUE(QFile::exists(seguridad_)) << seguridad_.toStdString();
        // The regional settings the program requires, so that no copy reports changing them
        // in a box that nobody answers.
        const QString regional = tmp_.filePath(QStringLiteral("config/Brantolesca/Regional.ini"));
        QFile f(regional);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << regional.toStdString();
        f.write("[International]\nsShortDate=dd/MM/yyyy\nsDecimal=.\nsThousand=,\n"
                "sMonDecimalSep=.\nsMonThousandSep=,\n");
    }

    void TearDown() override
    {
        os::SettingsStore::SetRootsForTests(QString(), QString());
        os::SetDataFolderForTests(QString());
    }

    // Runs statements (the first one may return rows) on the security database.
    QList<QVariantList> Query(const QString& sql)
    {
        QList<QVariantList> rows;
        testsupport::withDbFile(seguridad_, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            while (q.isSelect() && q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                rows << row;
            }
        });
        return rows;
    }

    // A copy of the program run as "seguridad Menu", with its own runtime folder (each copy
    // is a console of its own machine) and the settings and databases of this test.
    std::unique_ptr<QProcess> Copy(int n)
    {
        const QString run = tmp_.filePath(QStringLiteral("run/%1").arg(n));
        EXPECT_TRUE(QDir().mkpath(run));
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setProgram(QStringLiteral(SEG_SEGURIDAD_EXE));
        p->setArguments({QStringLiteral("Menu")});
        return p;
    }

    QTemporaryDir tmp_;
    QString seguridad_;
};

TEST_F(ConcurrentHarvest, TwentyCopiesAtOnceNeverAddAnItemTwice)
{
    // The worst case: a system with no rows yet, which every copy finds empty.
    Query(QStringLiteral("DELETE FROM PerfilesMenu"));
    Query(QStringLiteral("DELETE FROM Menu"));

    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < 20; ++i)
        copies.push_back(Copy(i));
    for (auto& p : copies)
        p->start();
    // A copy whose harvest fails shows a box and waits for an answer nobody gives: it fails
    // here once the minute is out.
    QDeadlineTimer deadline(60000);
    for (size_t i = 0; i < copies.size(); ++i) {
        QProcess& p = *copies[i];
        SCOPED_TRACE(i);
        const bool ended = p.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
        if (!ended)
            p.kill();
        EXPECT_TRUE(ended);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }

    const QString sistema = QStringLiteral("(SELECT SistemaId FROM Sistemas WHERE Nombre = 'SEGURIDAD')");
    EXPECT_EQ(Query(QStringLiteral("SELECT group_concat(Nombre || ' x' || n) FROM (SELECT Nombre,"
                                   " COUNT(*) AS n FROM Menu WHERE SistemaId = %1 GROUP BY Nombre"
                                   " HAVING COUNT(*) > 1)")
                        .arg(sistema))[0][0]
                  .toString(),
              QString());
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(Nro) || '-' || MAX(Nro) || ' ' ||"
                                   " COUNT(DISTINCT Nro) || ' ' || SUM(Borrado) FROM Menu"
                                   " WHERE SistemaId = %1")
                        .arg(sistema))[0][0]
                  .toString(),
              QStringLiteral("32 1-32 32 0"));
}

}  // namespace
