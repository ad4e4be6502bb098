// The real FreeTDS driver, registered as "SQL Server" under a private ODBCSYSINI, against a
// stand-in server on 127.0.0.1: what reaches the driver is what was typed, what it could not
// receive intact never reaches it, and no login or statement waits for ever.

#include "tests/odbc/TdsListener.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/QtTestApp.h"

#include "app/basMain.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Ado.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/vb/ErrObject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using odbctest::TdsListener;

class FreeTdsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::EnsureQtApp();
        static QTemporaryDir dir;
        const QString driver = testsupport::odbcDriverLibrary(QStringLiteral("libtdsodbc.so"));
        if (driver.isEmpty())
            return;
        QFile inst(dir.filePath("odbcinst.ini"));
        inst.open(QIODevice::WriteOnly);
        inst.write(QStringLiteral("[SQL Server]\nDescription=FreeTDS\nDriver=%1\n").arg(driver).toUtf8());
        inst.close();
        QFile(dir.filePath("odbc.ini")).open(QIODevice::WriteOnly);
        QFile conf(dir.filePath("freetds.conf"));
        conf.open(QIODevice::WriteOnly);
        conf.write("[global]\n");
        conf.close();
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
        qputenv("ODBCINI", dir.filePath("odbc.ini").toLocal8Bit());
        qputenv("FREETDSCONF", dir.filePath("freetds.conf").toLocal8Bit());
        qputenv("TDSVER", "7.4");
        // FreeTDS opens its log once per process: one log for all, each test reads its part.
        dump = dir.filePath("tds.log");
        qputenv("TDSDUMP", dump.toLocal8Bit());
        available = true;
    }

    void SetUp() override
    {
        if (!available)
            GTEST_SKIP() << "FreeTDS (package tdsodbc) is not installed";
        ASSERT_TRUE(tmp.isValid());
        dumpStart = QFileInfo(dump).size();
        os::SetDataFolderForTests(tmp.filePath("datos"));
        previous = objSistema;
        objSistema = new clsSistema;
        objSistema->StrServer = QStringLiteral("127.0.0.1");
        objSistema->StrUser = QStringLiteral("sa");
        objSistema->strBase = QStringLiteral("principal");
        objSistema->strBaseSistema = QStringLiteral("seguridad");
        forms::ResetSeams();
        forms::seams().msgBox = [this](const QString& text, int, const QString&) {
            boxes << text;
            return 1;
        };
    }

    void TearDown() override
    {
        qunsetenv("TDSPORT");
        forms::ResetSeams();
        os::SetDataFolderForTests(QString());
        ado::Connection::setDefaultTimeouts(30, 15);
        delete objSistema;
        objSistema = previous;
    }

    static void pointAt(const TdsListener& server) { qputenv("TDSPORT", QByteArray::number(server.port())); }

    // Opens the connection string through the data layer; the error it ended with.
    static vb::ErrObject open(const QString& cs, long loginSeconds = 5)
    {
        ado::Connection cn = ado::Connection::New();
        cn.setConnectionTimeout(loginSeconds);
        try {
            cn.Open(cs);
        } catch (const vb::ErrObject& e) {
            return e;
        }
        return vb::ErrObject();
    }

    // What FreeTDS logged during this test.
    QString dumpText() const
    {
        QFile f(dump);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        f.seek(dumpStart);
        return QString::fromUtf8(f.readAll());
    }

    static inline bool available = false;
    static inline QString dump;
    QTemporaryDir tmp;
    qint64 dumpStart = 0;
    QStringList boxes;
    clsSistema* previous = nullptr;
};

// The password goes braced when it needs it, and FreeTDS hands the server exactly what was
// typed; user and database arrive as they are.
TEST_F(FreeTdsTest, WhatWasTypedReachesTheServer)
{
    for (const char* password :
         {"simple", "a;b{c=d", "Clave;Con;PuntoYComa", " blancos ", "Contraseña ñandú", "x=y"}) {
        SCOPED_TRACE(password);
        TdsListener server(TdsListener::Mode::CloseAfterLogin);
        pointAt(server);
        const QString cs = basConexiones::ArmarCadena(QStringLiteral("127.0.0.1"), QStringLiteral("sa"),
                                                      QString::fromUtf8(password),
                                                      QStringLiteral("principal"));
        const vb::ErrObject e = open(cs);
        EXPECT_NE(e.Number, 0) << "the stand-in never lets anyone in";
        EXPECT_FALSE(e.Description.contains(QString::fromUtf8(password).trimmed()))
            << e.Description.toStdString();
        EXPECT_EQ(server.connections(), 1);
        EXPECT_EQ(server.user(), QStringLiteral("sa"));
        EXPECT_EQ(server.password(), QString::fromUtf8(password));
        EXPECT_EQ(server.database(), QStringLiteral("principal"));
    }
}

// Doubled braces, which the string's own rule allows, are not read back by FreeTDS: what
// follows leaks out as attributes of their own. This is why such values are refused.
TEST_F(FreeTdsTest, DoubledBracesLeakAttributesOutOfAValue)
{
    TdsListener server(TdsListener::Mode::CloseAfterLogin);
    pointAt(server);
    const QString hostile = QStringLiteral("principal};Port=%1;UID=intruso;X={").arg(server.port());
    QString braced = hostile;
    braced.replace(QLatin1Char('}'), QLatin1String("}}"));
    open(QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1;UID=sa;PWD=x;DATABASE={") + braced +
         QLatin1Char('}'));
    EXPECT_EQ(server.user(), QStringLiteral("intruso"));
}

// Every value the driver could not receive intact is refused before anything is built: the
// server sees no connection and FreeTDS writes no line of its log.
TEST_F(FreeTdsTest, RefusedValuesNeverReachTheDriver)
{
    TdsListener server(TdsListener::Mode::CloseAfterLogin);
    pointAt(server);
    const QString injected = QStringLiteral("principal};Port=%1;UID=intruso;X={").arg(server.port());
    struct Case {
        const char* key;
        QString* field;
        QString value;
    };
    QString password = QStringLiteral("x");
    const Case cases[] = {
        {"DataBase", &objSistema->strBase, injected},
        {"DataBase", &objSistema->strBase, QStringLiteral("principal;UID=intruso")},
        {"DataBaseSistema", &objSistema->strBaseSistema, QStringLiteral("seguridad};UID=intruso;X={")},
        {"User", &objSistema->StrUser, QStringLiteral("intruso;PWD=otra")},
        {"Server", &objSistema->StrServer, QStringLiteral("127.0.0.1;Port=1")},
        {"ServerPassword", &password, QStringLiteral("clave};UID=intruso;X={")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString saved = *c.field;
        *c.field = c.value;
        const QString message = basMain::ValidarAjustesConexion(password);
        EXPECT_TRUE(message.contains(QStringLiteral("ajuste %1 ").arg(c.key))) << message.toStdString();
        // The string of either database, as the database switch builds it.
        EXPECT_THROW(
            {
                for (const QString& db : {objSistema->strBase, objSistema->strBaseSistema})
                    basConexiones::ArmarCadena(objSistema->StrServer, objSistema->StrUser, password, db);
            },
            vb::ErrObject);
        *c.field = saved;
        password = QStringLiteral("x");
    }
    EXPECT_EQ(server.connections(), 0);
    EXPECT_FALSE(dumpText().contains(QStringLiteral("Connecting to"))) << dumpText().left(300).toStdString();

    // With no server there, the log names where FreeTDS goes: the port it was told, never one
    // a value could have slipped in.
    qputenv("TDSPORT", "1");
    open(basConexiones::ArmarCadena(QStringLiteral("127.0.0.1"), QStringLiteral("sa"), QStringLiteral("x"),
                                    QStringLiteral("principal")));
    EXPECT_TRUE(dumpText().contains(QStringLiteral("Connecting to 127.0.0.1 port 1\n")))
        << dumpText().left(300).toStdString();
    EXPECT_FALSE(dumpText().contains(QStringLiteral("port %1").arg(server.port())));
}

TEST_F(FreeTdsTest, LoginToAServerThatNeverAnswersEndsAfterItsTimeout)
{
    TdsListener server(TdsListener::Mode::Silent);
    pointAt(server);
    QElapsedTimer t;
    t.start();
    const vb::ErrObject e = open(basConexiones::ArmarCadena(QStringLiteral("127.0.0.1"), QStringLiteral("sa"),
                                                            QStringLiteral("x"), QStringLiteral("principal")),
                                 1);
    EXPECT_EQ(e.Number, vb::ErrNumber::Timeout) << e.Description.toStdString();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(server.connections(), 1);
}

// A statement the server never answers ends with &H80040E31, which the error handler shows as
// "El servidor está ocupado!!".
TEST_F(FreeTdsTest, StatementThatNeverEndsFailsAfterTheCommandTimeout)
{
    TdsListener server(TdsListener::Mode::AcceptLoginThenStall);
    pointAt(server);
    ado::Connection::setDefaultTimeouts(1, 5);
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(objSistema->StrServer, objSistema->StrUser,
                                                               QStringLiteral("x"), objSistema->strBase);
    QElapsedTimer t;
    t.start();
    vb::ErrObject e;
    try {
        basConexiones::GetRs(QStringLiteral("select Nombre from Usuarios"));
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& err) {
        e = err;
    }
    basConexiones::CadenaConexion.clear();
    EXPECT_EQ(e.Number, vb::ErrNumber::Timeout) << e.Description.toStdString();
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(server.user(), QStringLiteral("sa"));
    basError::ManejoErrores(e, QStringLiteral("frmX.Y"), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8("El servidor está ocupado!!")))
        << boxes[0].toStdString();
}

}  // namespace
