/*
 * Runs the main window and its dialogs without a person at the screen. SetUp prepares the database
 * first, then replaces the seams with lambdas that record what was asked and answer from the
 * fixture's fields. A test may change those fields at any time before the action, since the
 * lambdas read them when called. TearDown undoes this in an order that destroys the window while
 * the database still exists.
 */
#include "tests/support/SeamsFixture.h"

#include "app/ChildWindows.h"
#include "foundation/FrmMsg.h"
#include "foundation/basError.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/skin/Skn.h"
#include "shell/FrmCambioClave.h"
#include "shell/MDIMenu.h"
#include "shell/frmSplash.h"
#include "tests/foundation/OwnBoxAnswers.h"
#include "tests/shell/SignInDialog.h"
#include "tests/support/QtTestApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

SeamsFixture::SeamsFixture() = default;
SeamsFixture::~SeamsFixture() = default;

void SeamsFixture::SetUp()
{
    EnsureQtApp();
    app::RegisterChildWindows();
    SecurityDbFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked here before going on.
    if (HasFatalFailure())
        return;
    os::SetDataFolderForTests(tmp_.path() + QStringLiteral("/datos"));
    MDIMenu::DefaultHarvestMode = false;
    // Clears the seams before the new ones are set below; the other way round would drop them.
    forms::ResetSeams();
    basError::InstallErrorHandler();

    forms::Seams& s = forms::seams();
    s.msgBox = [this](const QString& prompt, int buttons, const QString&) {
        cajas.append({prompt, buttons, false});
        return forms::MsgBoxResult::OK;
    };
    s.showModal = [this](QDialog* d) -> int {
        // The program's own box is tried first; only a dialog it gives no text for is matched by
        // class below. Own boxes are recorded with style 0.
        if (const auto texto = testfoundation::AnswerOwnBox(d, respuestas)) {
            cajas.append({*texto, 0, true});
            return 1;
        }
        if (auto* splash = qobject_cast<frmSplash*>(d))
            return testshell::DriveSignIn(*splash, ingresosMostrados, ingreso);
        if (auto* cambio = qobject_cast<FrmCambioClave*>(d)) {
            ++cambiosClaveMostrados;
            if (!cambioClave)
                return QDialog::Rejected;
            // The test's function must close the dialog itself, because its result is read
            // straight afterwards.
            cambioClave(*cambio);
            return cambio->result();
        }
        ADD_FAILURE() << "unexpected modal dialog " << d->metaObject()->className();
        return 0;
    };
    s.endProgram = [this](int code) {
        ++finesPrograma;
        // Throwing unwinds the calling code, so nothing after the request to end the program is
        // carried out.
        throw forms::ProgramEnded{code};
    };
    s.openFile = [this](const QString&, const QString& filter, const QString& folder) {
        filtrosAbiertos.append(filter);
        carpetasAbiertas.append(folder);
        return archivoElegido;
    };
    s.printerSetup = [this] {
        ++impresorasMostradas;
        return true;
    };
    os::SetProgramStarterForTests(
        [this](const QString& p, const QStringList& a, os::WindowStyle st, QString* err) {
            inicios.append({p, a, st});
            // The attempt is recorded even when the start is set to fail, and err may be null.
            if (!programaArranca && err)
                *err = QStringLiteral("No se encuentra el programa \"%1\".").arg(p);
            return programaArranca;
        });
    os::SetProgramRunnerForTests([this](const QString& p, const QStringList& a, os::WindowStyle st) {
        inicios.append({p, a, st});
        if (programaArranca)
            return finPrograma;
        os::ProgramRun r;
        r.error = QStringLiteral("No se encuentra el programa \"%1\".").arg(p);
        return r;
    });

    // Needs the base SetUp's open connection. The default sign-in below types the name in lower
    // case against the stored "ADMIN".
    adminId = AddUser(QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
    // By default the sign-in dialog signs the administrator in.
    ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("admin"), QStringLiteral("Adm1n")); };
}

void SeamsFixture::TearDown()
{
    // The window goes first, while the seams and the database it may use are still in place. The
    // next line then carries out pending deleteLater calls, which would otherwise wait for an
    // event loop.
    ventana.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    os::SetProgramStarterForTests({});
    os::SetProgramRunnerForTests({});
    forms::ResetSeams();
    os::SetDataFolderForTests(QString());
    MDIMenu::DefaultHarvestMode = false;
    SecurityDbFixture::TearDown();
}

void SeamsFixture::Ingresar(frmSplash& d, const QString& usuario, const QString& clave)
{
    d.txtUserName->setText(usuario);
    d.txtPassword->setText(clave);
    d.cmdOK_Click();
}

MDIMenu& SeamsFixture::Abrir()
{
    // Assigning replaces an earlier window, so references returned by a previous call become
    // invalid.
    ventana = std::make_unique<MDIMenu>(false);
    return *ventana;
}

MDIMenu& SeamsFixture::Activa(const QSize& size)
{
    if (!ventana) {
        Abrir();
        // A default QSize is invalid and leaves the window's own size. A size passed once a window
        // exists has no effect.
        if (size.isValid())
            ventana->resize(size);
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }
    return *ventana;
}

QStringList SeamsFixture::Textos(bool propia) const
{
    QStringList out;
    for (const Caja& c : cajas)
        if (c.propia == propia)
            out << c.texto;
    return out;
}

}  // namespace testsupport
