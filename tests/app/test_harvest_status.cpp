// The exit status of "seguridad Menu" as a script sees it: 0 when the menus were harvested,
// 1 when the console's own system is not registered in Sistemas, after the box that says so
// has been answered; nothing is written then.

#include "tests/app/StartUpFixture.h"
#include "tests/app/VncKeys.h"

#include <QElapsedTimer>
#include <QProcess>

#include <memory>

namespace {

using startup::countRows;

class HarvestStatus : public startup::StartUp {
protected:
    void SetUp() override
    {
        StartUp::SetUp();
        const starter::Result r = makeStarter();
        ASSERT_TRUE(r.ok);
        security = r.folder + "/seguridad.db";
        // The regional settings the program requires, so that no box comes before the harvest.
        QFile regional(tmp.path() + "/config/Brantolesca/Regional.ini");
        ASSERT_TRUE(regional.open(QIODevice::WriteOnly));
        regional.write("[International]\nsShortDate=dd/MM/yyyy\nsDecimal=.\nsThousand=,\n"
                       "sMonDecimalSep=.\nsMonThousandSep=,\n");
    }

    // The real program, on this test's settings and folders, on the given platform.
    std::unique_ptr<QProcess> Start(const QStringList& args, const QString& platform)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", tmp.path());
        env.insert("XDG_CONFIG_HOME", tmp.path() + "/config");
        env.insert("XDG_DATA_HOME", tmp.path() + "/xdg-data");
        env.insert("XDG_RUNTIME_DIR", tmp.path() + "/run");
        env.insert("QT_QPA_PLATFORM", platform);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(tmp.path());
        p->start(QStringLiteral(SEG_SEGURIDAD_EXE), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    void Sql(const QString& sql)
    {
        QString error;
        startup::firstValue(security, sql, &error);
        ASSERT_TRUE(error.isEmpty()) << sql.toStdString() << ": " << error.toStdString();
    }

    QString security;
    const QString kArbol = "SELECT COUNT(*) FROM Menu WHERE Nombre = 'mnuArbol'";
};

TEST_F(HarvestStatus, AnUnregisteredSystemEndsWithStatus1AfterItsBoxAndWritesNothing)
{
    // An item gone from Menu, which a harvest that ran would bring back.
    Sql("DELETE FROM Menu WHERE Nombre = 'mnuArbol'");
    Sql("UPDATE Sistemas SET Nombre = 'DADO DE BAJA' WHERE Nombre = 'SEGURIDAD'");
    const int filas = countRows(security, "SELECT COUNT(*) FROM Menu");

    const int port = testapp::FreePort();
    ASSERT_GT(port, 0);
    std::unique_ptr<QProcess> p = Start({"Menu"}, QStringLiteral("vnc:size=800x600:port=%1").arg(port));
    testapp::VncKeys keys;
    ASSERT_TRUE(keys.Connect(port)) << p->readAllStandardError().toStdString();
    // The box waits for its answer.
    EXPECT_FALSE(p->waitForFinished(1500));
    QElapsedTimer reloj;
    reloj.start();
    while (p->state() != QProcess::NotRunning && reloj.elapsed() < 30000) {
        keys.Press(testapp::VncKeys::Return);
        p->waitForFinished(200);
    }
    ASSERT_EQ(p->state(), QProcess::NotRunning) << "the box was never answered";
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 1) << p->readAllStandardError().toStdString();
    EXPECT_EQ(countRows(security, kArbol), 0);
    EXPECT_EQ(countRows(security, "SELECT COUNT(*) FROM Menu"), filas);

    // Registered again, the same run harvests, shows nothing and ends with 0.
    Sql("UPDATE Sistemas SET Nombre = 'SEGURIDAD' WHERE Nombre = 'DADO DE BAJA'");
    p = Start({"Menu"}, QStringLiteral("offscreen"));
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    EXPECT_EQ(countRows(security, kArbol), 1);
}

// The same through the start-up procedure in this process, whose box the test answers.
TEST_F(HarvestStatus, StartUpReportsTheUnregisteredSystemAsAFailedHarvest)
{
    Sql("UPDATE Sistemas SET Nombre = 'DADO DE BAJA' WHERE Nombre = 'SEGURIDAD'");
    EXPECT_FALSE(basMain::Main(QStringList{"Menu"}));
    EXPECT_EQ(basMain::CodigoSalida(), 1);
    EXPECT_EQ(boxes, QStringList{"El sistema no esta dado de alta en la Base de Sistemas"});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

}  // namespace
