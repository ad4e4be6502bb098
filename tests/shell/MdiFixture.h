#pragma once

// The main window's tests: a security database (SecurityDbFixture), the central error
// handler behind the event guards, and every seam answered from the test: the standard and
// the program's own message boxes are recorded (the own box answers from a queue), the
// sign-in dialog is driven by a function of the test, the open box returns a chosen path,
// program starts are recorded, and the program's end throws forms::ProgramEnded.

#include "tests/support/QtTestApp.h"
#include "app/ChildWindows.h"
#include "foundation/FrmMsg.h"
#include "foundation/basError.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/skin/Skn.h"
#include "shell/FrmCambioClave.h"
#include "shell/MDIMenu.h"
#include "shell/frmSplash.h"
#include "tests/shell/SecurityDbFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <memory>

namespace testshell {

inline void EnsureApp()
{
    testsupport::EnsureQtApp();
}

struct Caja {
    QString texto;
    long estilo;
    bool propia;  // the program's own box (MostrarMensaje), else the standard one
};

struct Inicio {
    QString programa;
    QStringList argumentos;
    os::WindowStyle estilo;
};

class MdiFixture : public SecurityDbFixture {
protected:
    void SetUp() override
    {
        EnsureApp();
        app::RegisterChildWindows();
        SecurityDbFixture::SetUp();
        if (HasFatalFailure())
            return;
        os::SetDataFolderForTests(tmp_.path() + QStringLiteral("/datos"));
        MDIMenu::ModoCosecha = false;
        forms::ResetSeams();
        basError::InstalarManejoErrores();

        forms::Seams& s = forms::seams();
        s.msgBox = [this](const QString& prompt, int buttons, const QString&) {
            cajas.append({prompt, buttons, false});
            return forms::MsgBoxResult::OK;
        };
        s.showModal = [this](QDialog* d) -> int {
            if (auto* msg = qobject_cast<FrmMsg*>(d)) {
                cajas.append({msg->lbl ? msg->lbl->text() : QString(), 0, true});
                msg->Respuesta = respuestas.isEmpty() ? 1 : respuestas.takeFirst();
                return 1;
            }
            if (auto* splash = qobject_cast<frmSplash*>(d)) {
                ++ingresosMostrados;
                if (ingreso)
                    ingreso(*splash);
                return splash->IngresoCorrecto() ? QDialog::Accepted : QDialog::Rejected;
            }
            if (qobject_cast<FrmCambioClave*>(d)) {
                ++cambiosClaveMostrados;
                return QDialog::Rejected;
            }
            ADD_FAILURE() << "unexpected modal dialog " << d->metaObject()->className();
            return 0;
        };
        s.endProgram = [this](int code) {
            ++finesPrograma;
            throw forms::ProgramEnded{code};
        };
        s.openFile = [this](const QString&, const QString& filter) {
            filtrosAbiertos.append(filter);
            return archivoElegido;
        };
        s.printerSetup = [this] {
            ++impresorasMostradas;
            return true;
        };
        os::SetProgramStarterForTests(
            [this](const QString& p, const QStringList& a, os::WindowStyle st, QString* err) {
                inicios.append({p, a, st});
                if (!programaArranca && err)
                    *err = QStringLiteral("No se encuentra el programa \"%1\".").arg(p);
                return programaArranca;
            });

        adminId = AddUser(QStringLiteral("ADMIN"), QStringLiteral("Adm1n"));
        // By default the sign-in dialog signs the administrator in.
        ingreso = [](frmSplash& d) { Ingresar(d, QStringLiteral("admin"), QStringLiteral("Adm1n")); };
    }

    void TearDown() override
    {
        ventana.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::SetProgramStarterForTests({});
        forms::ResetSeams();
        os::SetDataFolderForTests(QString());
        MDIMenu::ModoCosecha = false;
        SecurityDbFixture::TearDown();
    }

    static void Ingresar(frmSplash& d, const QString& usuario, const QString& clave)
    {
        d.txtUserName->setText(usuario);
        d.txtPassword->setText(clave);
        d.cmdOK_Click();
    }

    // The main window of a normal run, signed in through the dialog.
    MDIMenu& Abrir()
    {
        ventana = std::make_unique<MDIMenu>(false);
        return *ventana;
    }

    QStringList Textos(bool propia) const
    {
        QStringList out;
        for (const Caja& c : cajas)
            if (c.propia == propia)
                out << c.texto;
        return out;
    }

    std::unique_ptr<MDIMenu> ventana;
    QList<Caja> cajas;
    QList<long> respuestas;
    std::function<void(frmSplash&)> ingreso;
    int ingresosMostrados = 0;
    int cambiosClaveMostrados = 0;
    int finesPrograma = 0;
    int impresorasMostradas = 0;
    QString archivoElegido;
    QStringList filtrosAbiertos;
    QList<Inicio> inicios;
    bool programaArranca = true;
    int adminId = 0;
};

}  // namespace testshell
