#pragma once

// A fresh main database built from db/ in a temporary folder with objSistema pointing at
// it, the error guards recording what they report, and every box and dialog answered
// here: the program's own message box is recorded and answers from a queue (OK once it is
// empty), the lookup dialog is shown offscreen and handed to the test's `drive`. The tests
// that run on both back ends use MaintenanceDb.

#include "db/Schema.h"
#include "foundation/FrmMsg.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "maintenance/Ayudas_Gral.h"
#include "maintenance/basUsuarios.h"
#include "platform/ado/Connection.h"
#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/skin/Skn.h"
#include "tests/foundation/ContextScope.h"
#include "tests/foundation/OwnBoxAnswers.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <functional>

namespace maintest {

// One call of the error handler; the line number it is also given is dropped.
struct Reported {
    vb::ErrObject err;
    QString origin;
};

class MaintenanceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        ASSERT_TRUE(tmp_.isValid());
        folder_ = QDir(tmp_.path()).canonicalPath();
        conn_ = QStringLiteral("maint_fixture_%1").arg(++counter());
        const QString file = folder_ + QStringLiteral("/principal.db");
        ASSERT_TRUE(testsupport::createSchemaDb(file, db::Database::Main));
        ASSERT_TRUE(testsupport::openDbFile(file, conn_));
        ado::Connection::clearCatalogueCache();
        if (!objSistema)
            objSistema = new clsSistema;
        *objSistema = clsSistema();
        testfoundation::ConnectContext(folder_, QStringLiteral("sa"), QStringLiteral("principal"));
        objSistema->Empresa = QStringLiteral("La Empresa SA");
        os::SetDataFolderForTests(folder_ + QStringLiteral("/datos"));

        forms::ResetSeams();
        forms::RegisterMainWindow(nullptr);
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origin, long) {
            reported.append({e, origin});
        });
        forms::Seams& s = forms::seams();
        s.msgBox = [](const QString& prompt, int, const QString&) {
            ADD_FAILURE() << "standard box: " << prompt.toStdString();
            return forms::MsgBoxResult::OK;
        };
        s.showModal = [this](QDialog* d) -> int {
            if (const auto shown = testfoundation::AnswerOwnBox(d, respuestas, boxText)) {
                boxes.append(*shown);
                return 1;
            }
            if (auto* lookup = qobject_cast<Ayudas_Gral*>(d)) {
                ++lookupsShown;
                return ShowLookup(lookup, drive);
            }
            ADD_FAILURE() << "unexpected dialog " << d->metaObject()->className();
            return 0;
        };
    }

    void TearDown() override
    {
        forms::ResetSeams();
        forms::SetErrorHandler({});
        forms::RegisterMainWindow(nullptr);
        os::SetDataFolderForTests(QString());
        // These globals outlive a test, so the recordset and the receiver list are let go before
        // the connection is removed.
        basUsuarios::rsAyuda.reset();
        basUsuarios::oAyudaObjetos.clear();
        QSqlDatabase::removeDatabase(conn_);
        ado::Connection::clearCatalogueCache();
    }

    void Exec(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q(QSqlDatabase::database(conn_));
        // A failed ASSERT leaves only Exec; the calling test runs on with the failure recorded.
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& p : params)
            q.addBindValue(p);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    // The first column of the first row as text: "<NULL>" for Null, "<nada>" without a row.
    QString Read(const QString& sql) const
    {
        QSqlQuery q(QSqlDatabase::database(conn_));
        if (!q.exec(sql))
            return QStringLiteral("<error> ") + q.lastError().text();
        if (!q.next())
            return QStringLiteral("<nada>");
        return q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString();
    }

    // A lookup dialog shown offscreen and handed to `drive`; stillOpen says whether it stayed.
    template <class Lookup>
    int ShowLookup(Lookup* lookup, const std::function<void(Lookup&)>& drive)
    {
        lookup->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(lookup));
        if (drive)
            drive(*lookup);
        stillOpen = lookup->isVisible();
        return 0;
    }

    QStringList Origins() const
    {
        QStringList out;
        for (const Reported& r : reported)
            out << r.origin;
        return out;
    }

    QList<Reported> reported;
    QStringList boxes;
    testfoundation::BoxText boxText = testfoundation::BoxText::WithButtons;  // what `boxes` records
    QList<long> respuestas;
    int lookupsShown = 0;
    bool stillOpen = false;
    std::function<void(Ayudas_Gral&)> drive;
    QString folder_;

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    // Deletes the folder with the fixture, after TearDown has removed the connection to the file.
    QTemporaryDir tmp_;
    QString conn_;
};

}  // namespace maintest
