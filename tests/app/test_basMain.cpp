// Start-up end to end on real starter databases: the second copy, the prompts, the
// databases' existence check, the harvest run and the main window behind the sign-in.

#include "tests/app/StartUpFixture.h"

#include "platform/os/SingleInstance.h"
#include "shell/basUsuarios.h"
#include "reports/FamiliaNomina.h"
#include "reports/FamiliaResumenCuenta.h"
#include "reports/FamiliaSaldosClientes.h"

#include <QLibraryInfo>

namespace {

using startup::StartUp;
using startup::countRows;
using startup::kApp;

// Runs basMain::Main inside the test process and judges each start by its return value, the texts
// of messages and boxes, the prompts, the number of sign-ins and the state of the main window.
// Most tests call makeStarter first, spoil or change one setting or database, and then start. The
// recorded lists and counters belong to the fixture and add up over several starts, so a test that
// starts more than once resets those it compares. The last test stands outside the fixture and
// checks only Qt's own translation.
TEST_F(StartUp, SecondCopyShowsOnlyTheRunningMessage)
{
    makeStarter();
    // This object lives to the end of the test, so Main meets a copy already running under the
    // same name.
    os::SingleInstance first(QStringLiteral("seguridad"));
    ASSERT_FALSE(first.AnotherInstanceRunning());
    EXPECT_FALSE(basMain::Main(QStringList{}));
    // Comparing the whole list also proves that no second message followed.
    EXPECT_EQ(messages, QStringList{QStringLiteral("El Sistema ya se encuentra en Ejecucion!!!")});
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(signIns, 0);
}

TEST_F(StartUp, RefusedPromptEndsWithoutFurtherMessage)
{
    // No settings at all: all five prompts are shown though the first is refused.
    EXPECT_FALSE(basMain::Main(QStringList{}));
    ASSERT_EQ(prompts.size(), 5);
    EXPECT_EQ(prompts.first(), QStringLiteral("Ingrese el Nombre del Servidor SQL"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(MDIMenu::Instance(), nullptr);
}

TEST_F(StartUp, MissingDatabasesEndAfterTheirMessage)
{
    const struct {
        const char* key;
        const char* value;
        const char* message;
    } cases[] = {
        {"DataBase", "noexiste",
         "No se encuentra la base de datos principal del sistema. Consulte al Administrador."},
        {"DataBaseSistema", "tampoco",
         "No se encuentra la base de datos principal de Seguridad. Consulte al Administrador."},
    };
    makeStarter();
    for (const auto& c : cases) {
        // The good value is put back at the end of each turn. Otherwise the second case would
        // still have the wrong DataBase from the first, and two settings would be wrong at once.
        const QString saved = os::SettingsStore::Read(kApp, "Rutas", c.key);
        ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", c.key, c.value));
        // The list is compared whole below, so the message of the previous case must not remain in
        // it.
        messages.clear();
        EXPECT_FALSE(basMain::Main(QStringList{})) << c.key;
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.key;
        EXPECT_EQ(signIns, 0);
        EXPECT_EQ(MDIMenu::Instance(), nullptr);
        ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", c.key, saved));
    }
}

TEST_F(StartUp, UnreachableServerIsReportedAndLogged)
{
    makeStarter();
    // The path lies inside the temporary folder but is never created, so the failure does not
    // depend on the machine or the network.
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "Server", tmp.path() + "/no/such/folder"));
    EXPECT_FALSE(basMain::Main(QStringList{}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("basMain.Main")) << boxes.first().toStdString();
    EXPECT_TRUE(QFile::exists(tmp.path() + "/data/ErroresOnLine.log"));
}

TEST_F(StartUp, OtherCommandLinesOpenTheMainWindowBehindTheSignIn)
{
    makeStarter();
    // Only the single argument "Menu", spelled exactly so, starts the harvest. Lower case "menu"
    // and "Menu" followed by another argument both count as an ordinary start.
    for (const QStringList& args : {QStringList{}, QStringList{"menu"}, QStringList{"Menu", "x"}}) {
        signIns = 0;
        EXPECT_TRUE(basMain::Main(args)) << args.join(' ').toStdString();
        EXPECT_EQ(signIns, 1) << args.join(' ').toStdString();
        ASSERT_NE(MDIMenu::Instance(), nullptr);
        EXPECT_EQ(MDIMenu::Instance()->windowTitle(), QStringLiteral("Revizod er Uvozadoza"));
        EXPECT_TRUE(MDIMenu::Instance()->isVisible());
        auto* w = MDIMenu::Instance();
        // The window is deleted by hand here, so delete-on-close is turned off first to leave just
        // one deletion. The next turn then starts without the window of this one.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
}

// Layout families live in a static library: start-up registers them by their codes.
TEST_F(StartUp, TheLayoutFamiliesAreRegistered)
{
    // The cast works on the address, so a family of another type gives a null pointer and a failed
    // check instead of an exception.
    for (int codigo : {1, 4})
        EXPECT_NE(dynamic_cast<FamiliaNomina*>(&FamilyFor(codigo)), nullptr) << codigo;
    for (int codigo : {11, 12})
        EXPECT_NE(dynamic_cast<FamiliaResumenCuenta*>(&FamilyFor(codigo)), nullptr) << codigo;
    EXPECT_NE(dynamic_cast<FamiliaSaldosClientes*>(&FamilyFor(13)), nullptr);
}

TEST_F(StartUp, HarvestRunWritesTheMenuAndShowsNoWindow)
{
    const starter::Result r = makeStarter();
    const QString security = r.folder + "/seguridad.db";
    ASSERT_TRUE(QFile::remove(security));
    ASSERT_TRUE(starter::Create(QStringLiteral("SEGURIDAD"), r.folder).ok);
    // A fresh security database already holds the harvested menu; delete it and harvest again.
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "harvest");
        db.setDatabaseName(security);
        ASSERT_TRUE(db.open());
        // The query is a temporary that ends with this statement, and db ends with the block, so
        // the connection is free when it is removed below.
        QSqlQuery(db).exec("DELETE FROM Menu");
        db.close();
    }
    QSqlDatabase::removeDatabase("harvest");
    // False means that no main window is left to run, not that the harvest failed. A failed
    // harvest is told apart by CodigoSalida.
    EXPECT_FALSE(basMain::Main(QStringList{"Menu"}));
    EXPECT_EQ(countRows(security, "SELECT COUNT(*) FROM Menu"), 32);
    EXPECT_EQ(signIns, 0);
    // A window may have been built for its menu as long as it was never left visible, so both
    // outcomes are accepted.
    EXPECT_TRUE(MDIMenu::Instance() == nullptr || !MDIMenu::Instance()->isVisible());
}

TEST_F(StartUp, StarterDatabasesLetTheAdministratorSignIn)
{
    const starter::Result r = makeStarter();
    ASSERT_EQ(r.adminPassword.size(), 12);
    EXPECT_EQ(countRows(r.folder + "/seguridad.db", "SELECT COUNT(*) FROM Menu"), 32);
    EXPECT_EQ(countRows(r.folder + "/seguridad.db", "SELECT COUNT(*) FROM PerfilesMenu"), 32);
    EXPECT_TRUE(QFile::exists(r.folder + "/contabilidad.db"));
    EXPECT_FALSE(QFile::exists(r.folder + "/principal.db"));
    EXPECT_TRUE(starter::SettingsPresent(QStringLiteral("SEGURIDAD")));
    // Both settings name the same file: the main database and the security database are one, and
    // only the accounting database stands apart.
    EXPECT_EQ(os::SettingsStore::Read(kApp, "Rutas", "DataBase"), QStringLiteral("seguridad"));
    EXPECT_EQ(os::SettingsStore::Read(kApp, "Rutas", "DataBaseSistema"), QStringLiteral("seguridad"));
    // The file holds the users' passwords, so neither the group nor others may have the read bit.
    EXPECT_EQ(QFile::permissions(r.folder + "/seguridad.db") &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              0);

    // A second run changes nothing and prints no password.
    const starter::Result again = starter::Create(QStringLiteral("SEGURIDAD"), r.folder);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(again.adminPassword.isEmpty());

    // The console starts on them and the administrator signs in with the printed password.
    forms::seams().showModal = [&](QDialog* d) {
        // Replaces the fixture's handler to type the credentials in a harder form: the name in
        // lower case and the password between blanks. The sign-in must still succeed, and Usuario
        // must read "ADMIN".
        if (auto* s = qobject_cast<frmSplash*>(d)) {
            ++signIns;
            s->txtUserName->setText(QStringLiteral("admin"));
            s->txtPassword->setText(QStringLiteral(" ") + r.adminPassword + QStringLiteral(" "));
            s->cmdOK_Click();
        } else if (auto* m = qobject_cast<FrmMsg*>(d)) {
            messages << m->lbl->text();
        }
        return 0;
    };
    ASSERT_TRUE(basMain::Main(QStringList{}));
    EXPECT_EQ(signIns, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(objSistema->Usuario, QStringLiteral("ADMIN"));
    EXPECT_EQ(objSistema->Empresa, QStringLiteral("EMPRESA"));
    MenuModel* menu = basUsuarios::MenuPrincipal();
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"mnuPermisos", "mnuUsuarios", "mnuArbol", "mnuSegLogin", "mnuAcercaDe"})
        EXPECT_TRUE(menu->Find(name)->Visible()) << name;
    // One sign-in leaves exactly one such audit row, which also shows that the set-up itself did
    // not write any.
    EXPECT_EQ(countRows(r.folder + "/seguridad.db", "SELECT COUNT(*) FROM Auditoria WHERE AccionId = 1"), 1);
}

}  // namespace

namespace {

// Re-creating a lost security database, which holds the administrator sign-in reads: a new
// password is printed and opens the console. A running context is left as it was.
TEST_F(StartUp, RecreatedSecurityDatabaseGivesANewPasswordAndKeepsTheContext)
{
    const starter::Result r = makeStarter();
    ASSERT_FALSE(r.adminPassword.isEmpty());
    ASSERT_TRUE(QFile::remove(r.folder + "/seguridad.db"));

    objSistema = new clsSistema();
    objSistema->StrServer = QStringLiteral("otro-servidor");
    objSistema->strBaseSistema = QStringLiteral("otra");
    const starter::Result again = starter::Create(QStringLiteral("SEGURIDAD"), r.folder);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    // The accounting database is still there, so only the removed one is listed as made.
    EXPECT_EQ(again.made, QStringList{"seguridad"});
    EXPECT_EQ(again.adminPassword.size(), 12);
    EXPECT_NE(again.adminPassword, r.adminPassword);
    EXPECT_EQ(objSistema->StrServer, QStringLiteral("otro-servidor"));
    EXPECT_EQ(objSistema->strBaseSistema, QStringLiteral("otra"));
    // The context was allocated by this test, so the test frees it. Clearing the pointer keeps
    // Main from finding a dangling one, and the check on Usuario below reads the context Main
    // leaves.
    delete objSistema;
    objSistema = nullptr;

    // Hands the new password to the fixture's sign-in, which would otherwise go on using the one
    // from the first set-up.
    adminPassword = again.adminPassword;
    ASSERT_TRUE(basMain::Main(QStringList{}));
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(objSistema->Usuario, QStringLiteral("ADMIN"));
}

}  // namespace

// The open box and the printer set-up are Qt's own dialogs: with the system's Spanish
// translation they speak Spanish like every other window.
TEST(StartUpQt, QtDialogsSpeakSpanishWhenTheTranslationIsInstalled)
{
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(carpeta + QStringLiteral("/qtbase_es.qm")))
        GTEST_SKIP() << "qtbase_es.qm not installed (package qt6-translations-l10n)";
    basMain::InstalarTraduccionQt();
    basMain::InstalarTraduccionQt();  // once is enough; a second call changes nothing
    // translate returns the source text when no translation is found, so a different text proves
    // that the catalogue is loaded.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
