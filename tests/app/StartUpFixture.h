#pragma once

// Start-up end to end on real starter databases: every run gets its own settings, data
// folder and runtime folder; the seams record what the user would have seen and answer the
// dialogs.

#include "app/StarterDatabases.h"
#include "db/Schema.h"
#include "tests/support/QtAppBeforeTests.h"
#include "app/basMain.h"
#include "foundation/FRM_NoBase.h"
#include "foundation/FrmMsg.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/Regional.h"
#include "platform/os/SettingsStore.h"
#include "platform/skin/Skn.h"
#include "shell/MDIMenu.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace startup {
inline const QString kApp = QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\SEGURIDAD");

// The first value a statement gives on a database file; invalid, with *error, when it fails.
inline QVariant firstValue(const QString& file, const QString& sql, QString* error = nullptr)
{
    const QString name = QUuid::createUuid().toString();
    QVariant value;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
            else if (error && q.lastError().isValid())
                *error = q.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

inline int countRows(const QString& file, const QString& sql)
{
    const QVariant n = firstValue(file, sql);
    return n.isValid() ? n.toInt() : -1;
}

// Turns a folder the set-up tool made into what the earlier set-up made: principal.db with
// every table and seguridad.db with the security tables only, each with its own copy of the
// rows. The settings' DataBase is the caller's to change.
inline void MakeEarlierShape(const QString& folder)
{
    const QString seguridad = folder + QStringLiteral("/seguridad.db");
    ASSERT_TRUE(QFile::copy(seguridad, folder + QStringLiteral("/principal.db")));
    QStringList mainOnly = db::tableNames(db::Database::Main);
    for (const QString& t : db::tableNames(db::Database::Security))
        mainOnly.removeAll(t);
    ASSERT_FALSE(mainOnly.isEmpty());
    const QString name = QUuid::createUuid().toString();
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(seguridad);
        ASSERT_TRUE(db.open());
        for (const QString& t : mainOnly)
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + t)) << t.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        qputenv("XDG_RUNTIME_DIR", (tmp.path() + "/run").toUtf8());
        QDir().mkpath(tmp.path() + "/run");
        // A runtime folder is the user's alone, or the lock is not kept there.
        QFile::setPermissions(tmp.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        os::SettingsStore::SetRootsForTests(tmp.path() + "/config", tmp.path() + "/system");
        os::SetDataFolderForTests(tmp.path() + "/data");
        os::SetUserLocaleForTests({{os::LocaleItem::ShortDate, "dd/MM/yyyy"},
                                   {os::LocaleItem::Decimal, "."},
                                   {os::LocaleItem::Thousand, ","},
                                   {os::LocaleItem::MonDecimal, "."},
                                   {os::LocaleItem::MonThousand, ","}});
        forms::ResetSeams();
        forms::seams().msgBox = [this](const QString& prompt, int, const QString&) {
            boxes << prompt;
            return 1;
        };
        forms::seams().endProgram = [](int code) { throw forms::ProgramEnded{code}; };
        forms::seams().showModal = [this](QDialog* d) {
            if (auto* m = qobject_cast<FrmMsg*>(d)) {
                messages << m->lbl->text();
                return 0;
            }
            if (auto* p = qobject_cast<FRM_NoBase*>(d)) {
                prompts << p->LBL_Msg->toPlainText();
                p->CMD_Cancelar_Click();
                return 0;
            }
            if (auto* s = qobject_cast<frmSplash*>(d)) {
                // The main window opens only behind a successful sign-in.
                ++signIns;
                s->txtUserName->setText(QString::fromLatin1(starter::kAdministrador));
                s->txtPassword->setText(adminPassword);
                s->cmdOK_Click();
            }
            return 0;
        };
        basMain::PrepareEnvironment();
    }
    void TearDown() override
    {
        if (auto* w = MDIMenu::Instance()) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
        basMain::Shutdown();
        forms::ResetSeams();
        os::SetUserLocaleForTests({});
        os::SettingsStore::SetRootsForTests(QString(), QString());
        os::SetDataFolderForTests(QString());
        delete objSistema;
        objSistema = nullptr;
    }

    starter::Result makeStarter()
    {
        starter::Result r = starter::Create(QStringLiteral("SEGURIDAD"), tmp.path() + "/datos");
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.adminPassword.isEmpty())
            adminPassword = r.adminPassword;
        return r;
    }

    QTemporaryDir tmp;
    QStringList boxes, messages, prompts;
    int signIns = 0;
    QString adminPassword;
};

}  // namespace startup
