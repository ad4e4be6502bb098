// The new administrator's road on the installation the real seguridad-initdb makes: the
// console's own windows, offscreen, driven by mouse and keyboard, from adding a user to what
// that user's sign-in shows; and an installation of the earlier set-up, with its two
// databases, told apart and pointed at one.

#include "tests/app/StartUpFixture.h"

#include "foundation/FrmMsg.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TreeView.h"
#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"
#include "shell/FrmCambioClave.h"
#include "shell/FrmUsuarios.h"
#include "tests/foundation/OwnBoxAnswers.h"
#include "tests/shell/SignInDialog.h"
#include "tests/shell/ConsoleMenuFixture.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFileInfo>
#include <QMdiArea>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

using startup::countRows;
using startup::kApp;

// What the mouse sends for a double-click: a click, then the double-click.
void DobleClic(QWidget* viewport, const QPoint& pos)
{
    // pos is in viewport coordinates, as visualItemRect and visualRect give them, because an item
    // view receives its mouse events on the viewport and not on the view itself.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
}

// A button pressed with the mouse, as the user sees it: shown and enabled.
void Pulsar(QAbstractButton* b)
{
    // A fatal assertion returns from this helper only: a hidden or disabled button gets no click,
    // but the caller's next lines still run. The step loop finds the failure afterwards through
    // HasFatalFailure.
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Typed with the keyboard into a box that first takes the focus.
void Teclear(QWidget* box, const QString& text)
{
    // Qt hands over the focus at once only inside the active window, which is why Ventana waits
    // for the console to become active before a test types into one of its windows.
    box->setFocus();
    QTest::keyClicks(box, text);
}

// The node whose tag (the item's control name) is `name`, anywhere in the tree.
forms::TreeNode* NodoDe(forms::TreeView* tree, const QString& name)
{
    // Depth first: the loop walks the siblings and the recursion goes down into the children, so
    // the first match in display order wins. It is a std::function because a plain lambda cannot
    // call itself by name.
    std::function<forms::TreeNode*(forms::TreeNode*)> find = [&](forms::TreeNode* n) -> forms::TreeNode* {
        for (; n; n = n->Next()) {
            if (n->Tag() == name)
                return n;
            if (forms::TreeNode* hit = find(n->Child()))
                return hit;
        }
        return nullptr;
    };
    // Starting at the first top-level item is enough, as Next() leads on to its siblings. An empty
    // tree has no item 0 and gives null, so callers assert on the result before using it.
    return tree->topLevelItemCount() ? find(static_cast<forms::TreeNode*>(tree->topLevelItem(0))) : nullptr;
}

// Hashing the whole file shows that not one byte changed, which a row count could not. A file that
// cannot be opened gives an empty array, distinct from the 32 bytes that even an empty file hashes
// to.
QByteArray Huella(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Runs the console in this process and the installed programs as child processes, both on one
// temporary installation. Dialogs never wait for a person: the seams set in SetUp answer them at
// once from ingreso, cambio and nombrePerfil, so a test must set the right one before the action
// that opens the dialog. Message box prompts gather in boxes and the program's own message dialogs
// in messages, which lets a test tell which kind appeared and that nothing else did.
class AdministratorRoad : public startup::StartUp {
protected:
    // The base set-up goes first because tmp is needed here, and because the seams assigned below
    // must be the ones left in force.
    void SetUp() override
    {
        StartUp::SetUp();
        folder = tmp.path() + "/datos";
        // The regional settings the program requires, so a child run shows no box.
        QDir().mkpath(tmp.path() + "/config/Brantolesca");
        // The seams exist only in this process, so a child needs its settings on disk. This path
        // lies under the config directory that Programa passes as XDG_CONFIG_HOME.
        QFile regional(tmp.path() + "/config/Brantolesca/Regional.ini");
        ASSERT_TRUE(regional.open(QIODevice::WriteOnly));
        regional.write(
            "[International]\nsShortDate=dd/MM/yyyy\nsDecimal=.\nsThousand=,\nsMonDecimalSep=.\nsMonThousandSep=,\n");
        regional.close();
        forms::seams().msgBox = [this](const QString& prompt, int, const QString&) {
            boxes << prompt;
            return forms::MsgBoxResult::OK;
        };
        // nombrePerfil is read when the box is asked for, not when the seam is set, so a step can
        // choose the name just before it presses the button.
        forms::seams().inputBox = [this](const QString&, const QString&, const QString&) {
            return nombrePerfil;
        };
        // Stands in for the modal loop: the dialog is shown, its script runs straight away, and
        // the result goes back to the code that opened it. Own message boxes are taken out first,
        // before the dialog is shown, and count as accepted with 1.
        forms::seams().showModal = [this](QDialog* d) -> int {
            if (const auto message = testfoundation::AnswerOwnBox(d)) {
                messages << *message;
                return 1;
            }
            d->show();
            if (auto* s = qobject_cast<frmSplash*>(d))
                return testshell::DriveSignIn(*s, signIns, ingreso);
            // The result is whatever the script's clicks left in the dialog. With no script set it
            // stays at 0, QDialog's starting value, which reads as a cancel.
            if (auto* c = qobject_cast<FrmCambioClave*>(d)) {
                if (cambio)
                    cambio(*c);
                return c->result();
            }
            // A dialog nobody planned for fails the test and is answered with 0, so the run goes
            // on instead of waiting for input.
            ADD_FAILURE() << "unexpected dialog " << d->metaObject()->className();
            return 0;
        };
    }

    // One of the installed programs, run as the README says, on this test's settings.
    QProcess* Programa(const char* path, const QStringList& args)
    {
        // The caller owns the process and has to delete it; Initdb and the harvest step hold it in
        // a unique_ptr.
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home, settings, data and runtime directories all move under the temporary folder, so the
        // child sees this test's installation and leaves the real user's files alone.
        env.insert("HOME", tmp.path());
        env.insert("XDG_CONFIG_HOME", tmp.path() + "/config");
        env.insert("XDG_DATA_HOME", tmp.path() + "/xdg-data");
        env.insert("XDG_RUNTIME_DIR", tmp.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(tmp.path());
        p->start(QString::fromUtf8(path), args);
        // The output is read only after the child ends, or after 60 seconds, when the failure is
        // recorded and the process is still returned. Only standard output is drained into salida;
        // standard error stays in the process for a caller that wants to show it.
        EXPECT_TRUE(p->waitForFinished(60000));
        salida = QString::fromUtf8(p->readAllStandardOutput());
        return p;
    }
    int Initdb(const QStringList& args)
    {
        std::unique_ptr<QProcess> p(Programa(SEG_INITDB_PATH, args));
        // The capture stops at the first white space, so it holds the password without the line
        // end. The parentheses are escaped because they belong to the printed text.
        static const QRegularExpression clave(
            QStringLiteral("Contraseña \\(se muestra una sola vez\\): (\\S+)"));
        const auto m = clave.match(salida);
        // adminPassword changes only when a password was printed. A later run that prints none
        // keeps the old value, and the second test uses this to show that no new password was
        // made.
        if (m.hasMatch())
            adminPassword = m.captured(1);
        return p->exitCode();
    }

    // The sign-in typed in the dialog: the user, Enter, the password, Enter.
    static void Ingresar(frmSplash& d, const QString& usuario, const QString& clave)
    {
        // Both boxes are emptied first because one dialog may be driven twice, as in the step that
        // tries the old password and then the new one. Without it the second name would be added
        // to the first.
        d.txtUserName->clear();
        Teclear(d.txtUserName, usuario);
        QTest::keyClick(d.txtUserName, Qt::Key_Return);
        d.txtPassword->clear();
        Teclear(d.txtPassword, clave);
        QTest::keyClick(d.txtPassword, Qt::Key_Return);
    }
    void IngresaComo(const QString& usuario, const QString& clave)
    {
        // The two strings are captured by value because the script runs later, when this call and
        // its arguments are gone. It stays in force for each sign-in until another script replaces
        // it.
        ingreso = [usuario, clave](frmSplash& d) { Ingresar(d, usuario, clave); };
    }

    MDIMenu& Consola()
    {
        // Asked for afresh on each call, since a test may close the console and build another; a
        // reference kept across CerrarConsola would dangle. A console must be open.
        MDIMenu* w = MDIMenu::Instance();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // A menu item chosen as the user chooses it: it must be shown and enabled.
    void Elegir(const char* item)
    {
        QAction* a = Consola().Menu().Find(QString::fromLatin1(item))->Action();
        // QAction ignores a trigger while it is disabled, so without this check a forbidden item
        // would look like one that was chosen and did nothing.
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << item;
        a->trigger();
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletions, so they are sent by name. Windows
        // that were closed with deleteLater are then really gone before OpenChild is asked about
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window a menu item opens, in the console as the user has it: in front.
    template <class W>
    W* Ventana(const char* item, const char* clase)
    {
        Consola().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Consola()));
        Elegir(item);
        // The window is looked up by class name among the console's children, and the cast gives
        // null if it has another type. The check below is not fatal, so callers assert on the
        // pointer themselves.
        auto* w = qobject_cast<W*>(Consola().OpenChild(QString::fromLatin1(clase)));
        EXPECT_TRUE(w && w->isVisible()) << clase;
        return w;
    }
    void CerrarConsola()
    {
        if (auto* w = MDIMenu::Instance()) {
            // The window is deleted by hand on the next line; with the attribute still set, a
            // close on the way could delete it a second time.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Shutdown runs even when no console was open, and after the window is gone, so that
        // basMain::Main can be called again in the same process.
        basMain::Shutdown();
    }

    static QString Sql(const QString& file, const QString& sql)
    {
        QString error;
        // Statements that return no row pass through here too, such as the INSERT and DELETE in
        // the tests; they give an empty string, and an SQL error fails the test with the
        // statement's text.
        const QVariant v = startup::firstValue(file, sql, &error);
        EXPECT_TRUE(error.isEmpty()) << sql.toStdString() << ": " << error.toStdString();
        return v.toString();
    }
    QString Seguridad(const QString& sql) { return Sql(folder + "/seguridad.db", sql); }
    QString Ajuste(const char* key) const { return os::SettingsStore::Read(kApp, "Rutas", key); }
    QString Log() const
    {
        QFile f(tmp.path() + "/data/ErroresOnLine.log");
        // A log that does not exist yet reads as empty text, so a test can ask that a note be
        // absent without first checking for the file.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString folder, salida, nombrePerfil;
    std::function<void(frmSplash&)> ingreso;
    std::function<void(FrmCambioClave&)> cambio;
};

// These are the same five names that the profile step ticks, parents included. The menu is
// compared with the whole set, so both a granted item that is missing and an extra one that is
// shown fail. A change here needs the same change in that step's list and in its expected count of
// 5.
const QSet<QString> kConcedidos = {"mnuTablas", "mnuSistemas", "mnuSistema", "mnuSegLogin",
                                   "mnuSegCambiarClave"};

// One long story told in steps that share the installation, the console and the signed-in user;
// each step starts from what the one before it left, so their order cannot be changed.
TEST_F(AdministratorRoad, AUserAddedAndGrantedInTheWindowsSignsInAndSeesExactlyTheGrant)
{
    const QString clave = QStringLiteral("Opera-2024"), nueva = QStringLiteral("Nueva.77");
    // hacer returns nothing because the ASSERT macros work only in functions returning void; que
    // names the step in a failure's trace.
    struct Paso {
        const char* que;
        std::function<void()> hacer;
    };
    const Paso pasos[] = {
        {"seguridad-initdb makes one database for both roles",
         [&] {
             ASSERT_EQ(Initdb({folder}), 0) << salida.toStdString();
             // Also proves that the password line was found at all: with no match adminPassword
             // would still hold its earlier value.
             ASSERT_EQ(adminPassword.size(), 12);
             EXPECT_EQ(Ajuste("DataBase"), "seguridad");
             EXPECT_EQ(Ajuste("DataBaseSistema"), "seguridad");
             EXPECT_EQ(Ajuste("DataBaseContabilidad"), "contabilidad");
             // entryList sorts by name, so the expected list is in that order. Comparing the full
             // list also catches a third file left in the folder.
             EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"contabilidad.db", "seguridad.db"}));
         }},
        {"ADMIN signs in at start-up with the printed password",
         [&] {
             IngresaComo("ADMIN", adminPassword);
             ASSERT_TRUE(basMain::Main(QStringList{}));
             ASSERT_EQ(objSistema->Usuario, "ADMIN");
             EXPECT_TRUE(messages.isEmpty() && boxes.isEmpty()) << (messages + boxes).join('|').toStdString();
             EXPECT_FALSE(Log().contains("DataBaseSistema")) << "one database: nothing to note";
         }},
        {"Tablas > Usuarios: OPERADOR added with a password",
         [&] {
             auto* u = Ventana<FrmUsuarios>("mnuUsuarios", "FrmUsuarios");
             ASSERT_TRUE(u);
             // Button 0 has two roles, and its caption tells which: it starts a new record while
             // it reads Agregar and saves it while it reads Grabar. The caption going back to
             // Agregar after the second press shows that the record was accepted.
             Pulsar(u->CmdABM(0));
             ASSERT_EQ(u->CmdABM(0)->text(), "&Grabar");
             Teclear(u->TxtData(1), "OPERADOR");
             Teclear(u->TxtData(3), "Operador de Turno");
             Teclear(u->TxtData(2), clave);
             Teclear(u->TxtPassword(0), clave);
             Pulsar(u->CmdABM(0));
             EXPECT_EQ(u->CmdABM(0)->text(), "&Agregar");
             EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
             // Read from the database file and not from the window, so a record that only appears
             // on screen does not count.
             EXPECT_EQ(Seguridad("SELECT COUNT(*) FROM Usuarios WHERE Nombre = 'OPERADOR'"), "1");
         }},
        {"Accesos > Configuracion de Permisos: a profile grants a few items and OPERADOR",
         [&] {
             auto* p = Ventana<FrmPermisos>("mnuPermisos", "FrmPermisos");
             ASSERT_TRUE(p);
             ASSERT_EQ(p->CmbData(0)->Text(), "SEGURIDAD");
             // Set before the first press, because the input box seam may be asked for the name at
             // any moment from then on.
             nombrePerfil = QStringLiteral("OPERACIONES");
             Pulsar(p->CmdABM(0));
             ASSERT_TRUE(p->blnEditando);
             // Each parent is clicked open before its items are ticked.
             for (const char* item :
                  {"mnuTablas", "mnuSistemas", "mnuSistema", "mnuSegLogin", "mnuSegCambiarClave"}) {
                 forms::TreeNode* n = NodoDe(p->Tree, QString::fromLatin1(item));
                 ASSERT_NE(n, nullptr) << item;
                 // visualItemRect is useful for a click only when the item lies in the visible
                 // part of the tree, so it is scrolled there first. The double-click both opens a
                 // branch and ticks it, and the changed image confirms the tick.
                 p->Tree->scrollToItem(n);
                 DobleClic(p->Tree->viewport(), p->Tree->visualItemRect(n).center());
                 EXPECT_EQ(n->Image(), "CarpetaOk") << item;
             }
             // The user is found through the list's model, with an exact match so that a longer
             // name beginning the same way is not taken. The search stops at one hit, so the size
             // is either 0 or 1.
             QAbstractItemView* lista = p->LstUser->CurrentView();
             const QModelIndexList operador = lista->model()->match(lista->model()->index(0, 0),
                                                                    Qt::DisplayRole, "OPERADOR", 1,
                                                                    Qt::MatchExactly);
             ASSERT_EQ(operador.size(), 1);
             DobleClic(lista->viewport(), lista->visualRect(operador[0]).center());
             Pulsar(p->CmdABM(0));
             EXPECT_FALSE(p->blnEditando);
             EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
             // One row per ticked item, parents counted: five double-clicks, five rows.
             EXPECT_EQ(Seguridad(
                           "SELECT COUNT(*) FROM PerfilesMenu m JOIN Perfiles p ON p.PerfilId = m.PerfilId "
                           "WHERE p.Nombre = 'OPERACIONES'"),
                       "5");
         }},
        {"Sistema > Login as OPERADOR: the menu shows exactly the granted items",
         [&] {
             // The script must be in place before the menu item is chosen, as the sign-in dialog
             // opens and is answered inside Elegir.
             IngresaComo("OPERADOR", clave);
             Elegir("mnuSegLogin");
             ASSERT_EQ(objSistema->Usuario, "OPERADOR");
             EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
             EXPECT_EQ(testshell::VisibleItems(Consola().Menu()), kConcedidos);
             // ADMIN opened both windows in earlier steps and no step closed them, so their
             // absence is the work of the new sign-in.
             EXPECT_EQ(Consola().OpenChild("FrmUsuarios"), nullptr) << "not hers: closed";
             EXPECT_EQ(Consola().OpenChild("FrmPermisos"), nullptr);
         }},
        {"Cambiar Clave as OPERADOR",
         [&] {
             // clave and nueva are captured by reference, so this script may run only while the
             // test body does. Box 1 takes the current password, boxes 2 and 3 the new one twice.
             cambio = [&](FrmCambioClave& c) {
                 Teclear(c.TxtData(1), clave);
                 Teclear(c.TxtData(2), nueva);
                 Teclear(c.TxtData(3), nueva);
                 Pulsar(c.CmdData(0));
             };
             Elegir("mnuSegCambiarClave");
             // The confirmation arrives through showModal as one of the program's own boxes, hence
             // in messages, while boxes must stay empty. Comparing the list also shows that it
             // came once.
             EXPECT_EQ(messages, QStringList{"Su contraseña ha sido cambiada"});
             EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
         }},
        {"Login again: the old password refused, the new one taken",
         [&] {
             // Both attempts happen in one dialog: the refusal has to leave it open and not signed
             // in, or the second attempt would prove nothing.
             ingreso = [&](frmSplash& d) {
                 Ingresar(d, "OPERADOR", clave);
                 EXPECT_EQ(boxes, QStringList{"Contraseña incorrecta"});
                 ASSERT_FALSE(d.SignedIn());
                 Ingresar(d, "OPERADOR", nueva);
             };
             const QString ingresos =
                 "SELECT COUNT(*) FROM Auditoria a JOIN Usuarios u ON u.UsuarioId = a.UsuarioId "
                 "WHERE a.AccionId = 1 AND u.Nombre = 'OPERADOR'";
             // Counted before and after, so OPERADOR's earlier sign-in does not matter. Two
             // attempts with one accepted must add exactly one row.
             const int antes = Seguridad(ingresos).toInt();
             Elegir("mnuSegLogin");
             EXPECT_EQ(objSistema->Usuario, "OPERADOR");
             EXPECT_EQ(Seguridad(ingresos).toInt(), antes + 1);
         }},
        {"ADMIN disables OPERADOR in Tablas > Usuarios",
         [&] {
             boxes.clear();
             IngresaComo("ADMIN", adminPassword);
             Elegir("mnuSegLogin");
             ASSERT_EQ(objSistema->Usuario, "ADMIN");
             auto* u = Ventana<FrmUsuarios>("mnuUsuarios", "FrmUsuarios");
             ASSERT_TRUE(u);
             Pulsar(u->CmdABM(6));
             // Guards the edit that follows: if another record were showing, the next three clicks
             // would disable the wrong user.
             ASSERT_EQ(u->TxtData(1)->Text(), "OPERADOR");
             Pulsar(u->CmdABM(1));
             Pulsar(u->ChkData(0));
             Pulsar(u->CmdABM(0));
             EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
             EXPECT_EQ(Seguridad("SELECT Deshabilitado FROM Usuarios WHERE Nombre = 'OPERADOR'"), "1");
         }},
        {"Login as OPERADOR: refused with \"Usuario Deshabilitado\"",
         [&] {
             ingreso = [&](frmSplash& d) {
                 Ingresar(d, "OPERADOR", nueva);
                 EXPECT_FALSE(d.SignedIn());
                 QTest::keyClick(&d, Qt::Key_Escape);  // over a session: a cancel
             };
             Elegir("mnuSegLogin");
             EXPECT_EQ(boxes, QStringList{"Usuario Deshabilitado"});
             // The refused attempt and the Escape leave the session that was open before, so the
             // user is still ADMIN and not nobody.
             EXPECT_EQ(objSistema->Usuario, "ADMIN");
         }},
        {"seguridad Menu brings back a deleted item where the function browser reads it",
         [&] {
             // The console is closed before its menu table is altered and another process works on
             // the same installation; it also lets Main be called again below.
             CerrarConsola();
             Seguridad("DELETE FROM Menu WHERE Nombre = 'mnuArbol'");
             std::unique_ptr<QProcess> harvest(Programa(SEG_SEGURIDAD_EXE, {"Menu"}));
             EXPECT_EQ(harvest->exitCode(), 0)
                 << QString::fromUtf8(harvest->readAllStandardError()).toStdString();
             // Checks the parent as well as the name, since an item put back under no branch would
             // not be found where the browser shows it.
             EXPECT_EQ(Seguridad(
                           "SELECT COUNT(*) FROM Menu WHERE Nombre = 'mnuArbol' AND Padre = 'mnuTablas'"),
                       "1");
             IngresaComo("ADMIN", adminPassword);
             ASSERT_TRUE(basMain::Main(QStringList{}));
             auto* f = Ventana<FrmFunciones>("mnuFunciones", "FrmFunciones");
             ASSERT_TRUE(f);
             forms::TreeNode* tablas = NodoDe(f->Tree, "mnuTablas");
             ASSERT_NE(tablas, nullptr);
             QTest::mouseClick(f->Tree->viewport(), Qt::LeftButton, {},
                               f->Tree->visualItemRect(tablas).center());
             forms::TreeNode* arbol = NodoDe(f->Tree, "mnuArbol");
             ASSERT_NE(arbol, nullptr);
             // Compared by pointer with the node just clicked, so an item of the same name under
             // another branch fails.
             EXPECT_EQ(arbol->Parent(), tablas);
         }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        // Both lists are emptied for each step, so a check that no box appeared speaks of that
        // step alone.
        boxes.clear();
        messages.clear();
        p.hacer();
        // An ASSERT inside a step leaves only its lambda. The test stops here because later steps
        // depend on what the failed one should have left; a failed EXPECT lets them go on.
        if (HasFatalFailure())
            return;
    }
}

// The earlier set-up's two databases: start-up notes the split in the log, the tool says it
// plainly, and --apuntar-configuracion points both settings at the security database, which
// gets the tables the windows use; principal.db stays as it was, nothing merged.
TEST_F(AdministratorRoad, AnEarlierInstallationIsToldApartThenPointedAtItsSecurityDatabase)
{
    ASSERT_EQ(Initdb({folder}), 0) << salida.toStdString();
    const QString password = adminPassword;
    startup::MakeEarlierShape(folder);
    // Assertions inside the helper return only from the helper, so a failure there has to be
    // looked for here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(os::SettingsStore::Write(kApp, "Rutas", "DataBase", "principal"));
    const QString principal = folder + "/principal.db";
    // A marker: this user exists only in principal.db, so finding it later in seguridad.db would
    // mean that rows had been copied across.
    Sql(principal, "INSERT INTO Usuarios (Nombre, Deshabilitado) VALUES ('SOLOVENTANAS', 0)");
    const QString settings = os::SettingsStore::UserFilePath(kApp);
    // Read after DataBase was set to principal, so these are the very bytes that the tool's backup
    // must reproduce.
    const QByteArray settingsBefore = [&] {
        QFile f(settings);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString nota = "DataBase (principal) y DataBaseSistema (seguridad) nombran bases distintas";

    // Start-up on it: one record in the log, no box, ADMIN signs in.
    IngresaComo("ADMIN", password);
    ASSERT_TRUE(basMain::Main(QStringList{}));
    EXPECT_EQ(objSistema->Usuario, "ADMIN");
    EXPECT_TRUE(boxes.isEmpty() && messages.isEmpty()) << (boxes + messages).join('|').toStdString();
    // Counted, not merely looked for, so a note written twice in one start fails.
    EXPECT_EQ(Log().count(nota), 1) << Log().toStdString();
    CerrarConsola();

    // Taken once the console is closed, so nothing in this process alters the files between the
    // two readings.
    const QByteArray principalBefore = Huella(principal), seguridadBefore = Huella(folder + "/seguridad.db");
    // Without arguments the tool only reports: the checks below want the explanation in its
    // output, the setting still at principal and both databases the same byte for byte.
    ASSERT_EQ(Initdb({}), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("DataBase=principal y DataBaseSistema=seguridad nombran bases distintas"))
        << salida.toStdString();
    EXPECT_TRUE(salida.contains("no llegan al inicio de sesión"));
    EXPECT_TRUE(salida.contains("seguridad-initdb --apuntar-configuracion"));
    EXPECT_TRUE(salida.contains(principal + " queda aparte, sin cambios")) << salida.toStdString();
    EXPECT_FALSE(salida.contains("se conservó")) << "said once, not again in the generic line";
    EXPECT_EQ(adminPassword, password) << "no new password";
    EXPECT_EQ(Ajuste("DataBase"), "principal");
    EXPECT_EQ(Huella(principal), principalBefore);
    EXPECT_EQ(Huella(folder + "/seguridad.db"), seguridadBefore);

    ASSERT_EQ(Initdb({"--apuntar-configuracion"}), 0) << salida.toStdString();
    EXPECT_EQ(Ajuste("DataBase"), "seguridad");
    EXPECT_EQ(Ajuste("DataBaseSistema"), "seguridad");
    const QDir config = QFileInfo(settings).absoluteDir();
    // The backup's name ends in a part that the test does not know, so a wildcard stands for it,
    // and exactly one file must match.
    const QStringList backups =
        config.entryList({"SEGURIDAD.ini.anterior-" + QDate::currentDate().toString("yyyyMMdd") + "-*"},
                         QDir::Files);
    ASSERT_EQ(backups.size(), 1) << config.entryList().join(' ').toStdString();
    QFile backup(config.filePath(backups[0]));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), settingsBefore);
    EXPECT_TRUE(salida.contains(config.filePath(backups[0]))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(principal + " quedó aparte, sin cambios")) << salida.toStdString();
    EXPECT_EQ(Huella(principal), principalBefore);
    // The security database now has a table that the windows read, with its content, although it
    // is principal.db that played that role until now.
    EXPECT_EQ(Seguridad("SELECT COUNT(*) FROM Reportes WHERE ReporteId = 60"), "1");
    EXPECT_EQ(Seguridad("SELECT COUNT(*) FROM Usuarios WHERE Nombre = 'SOLOVENTANAS'"), "0")
        << "nothing merged";
    EXPECT_EQ(adminPassword, password);

    // ADMIN still signs in, and the windows find their tables in the security database.
    const QString log = Log();
    // ingreso still holds ADMIN's sign-in from the first start, so it need not be set again.
    ASSERT_TRUE(basMain::Main(QStringList{}));
    EXPECT_EQ(objSistema->Usuario, "ADMIN");
    // The first start's note is still in the log, so the whole text is compared: equal means that
    // this start added nothing.
    EXPECT_EQ(Log(), log) << "nothing more to note";
    // Each pair is a menu item and the class of the window it must open. Both windows read tables
    // through DataBase, the setting that has just been moved.
    for (const auto& [item, clase] :
         {std::pair{"mnuArbol", "FrmPlanCuentas"}, std::pair{"mnuUsuarios", "FrmUsuarios"}}) {
        Consola().activateWindow();
        Elegir(item);
        EXPECT_NE(Consola().OpenChild(QString::fromLatin1(clase)), nullptr) << clase;
    }
    EXPECT_TRUE(boxes.isEmpty() && messages.isEmpty()) << (boxes + messages).join('|').toStdString();
}

}  // namespace
