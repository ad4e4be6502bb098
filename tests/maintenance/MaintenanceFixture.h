#pragma once

// A fresh main database built from db/ in a temporary folder with objSistema pointing at
// it, the error guards recording what they report, and every box and dialog answered
// here: the program's own message box is recorded and answers OK, the lookup dialog is
// shown offscreen and handed to the test's `drive`.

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

namespace testmaint {

struct Reported {
    vb::ErrObject err;
    QString origin;
};

class MaintenanceDb : public ::testing::Test {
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
        objSistema->StrServer = folder_;
        objSistema->StrUser = QStringLiteral("sa");
        objSistema->strBase = QStringLiteral("principal");
        objSistema->Empresa = QStringLiteral("La Empresa SA");
        basConexiones::SetServerPassword(QString());
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(
            objSistema->StrServer, objSistema->StrUser, QString(), objSistema->strBase);
        os::SetDataFolderForTests(folder_ + QStringLiteral("/datos"));

        forms::ResetSeams();
        forms::RegisterMainWindow(nullptr);
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origin, long) {
            reported.append({e, origin});
        });
        forms::Seams& s = forms::seams();
        s.msgBox = [this](const QString& prompt, int, const QString&) {
            ADD_FAILURE() << "standard box: " << prompt.toStdString();
            return forms::MsgBoxResult::OK;
        };
        s.showModal = [this](QDialog* d) -> int {
            if (auto* msg = qobject_cast<FrmMsg*>(d)) {
                QStringList buttons;
                for (QPushButton* b : msg->CmdDatos.Elements())
                    if (!b->isHidden()) buttons << b->text();
                boxes.append(msg->lbl->text() + QStringLiteral(" [") + buttons.join(u',') + u']');
                msg->Respuesta = 1;
                return 1;
            }
            if (auto* lookup = qobject_cast<Ayudas_Gral*>(d)) {
                ++lookupsShown;
                lookup->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(lookup));
                if (drive)
                    drive(*lookup);
                stillOpen = lookup->isVisible();
                return 0;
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
        basUsuarios::rsAyuda.reset();
        basUsuarios::oAyudaObjetos.clear();
        QSqlDatabase::removeDatabase(conn_);
        ado::Connection::clearCatalogueCache();
    }

    void Exec(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q(QSqlDatabase::database(conn_));
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& p : params)
            q.addBindValue(p);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    // The first column of the first row as text: "<NULL>" for Null, "<nada>" without a row.
    QString Read(const QString& sql) const
    {
        QSqlQuery q(QSqlDatabase::database(conn_));
        if (!q.exec(sql)) return QStringLiteral("<error> ") + q.lastError().text();
        if (!q.next()) return QStringLiteral("<nada>");
        return q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString();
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
    QTemporaryDir tmp_;
    QString conn_;
};

}  // namespace testmaint
