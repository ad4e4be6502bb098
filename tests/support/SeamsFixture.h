#pragma once

// The console's window tests: a security database (SecurityDbFixture), the central error
// handler behind the event guards, the child windows registered, and every seam answered
// from the test: the standard and the program's own message boxes are recorded (the own box
// answers from a queue), the sign-in dialog is driven by a function of the test, the open
// box returns a chosen path, program starts (waited for or not) are recorded, and the program's end throws
// forms::ProgramEnded.

#include "platform/os/Process.h"
#include "tests/support/SecurityDbFixture.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FrmCambioClave;
class MDIMenu;
class frmSplash;

namespace testsupport {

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

class SeamsFixture : public SecurityDbFixture {
protected:
    SeamsFixture();
    ~SeamsFixture() override;

    void SetUp() override;
    void TearDown() override;

    static void Ingresar(frmSplash& d, const QString& usuario, const QString& clave);

    // The main window of a normal run, signed in through the dialog.
    MDIMenu& Abrir();
    // The same, shown and active: opened (at `size`, when given) on the first call.
    MDIMenu& Activa(const QSize& size = QSize());

    // Texts of the boxes shown: the program's own (true) or the standard one (false).
    QStringList Textos(bool propia) const;

    std::unique_ptr<MDIMenu> ventana;
    QList<Caja> cajas;
    QList<long> respuestas;
    std::function<void(frmSplash&)> ingreso;
    int ingresosMostrados = 0;
    // Drives the password dialog when set; else it is cancelled at once.
    std::function<void(FrmCambioClave&)> cambioClave;
    int cambiosClaveMostrados = 0;
    int finesPrograma = 0;
    int impresorasMostradas = 0;
    QString archivoElegido;
    QStringList filtrosAbiertos;
    QStringList carpetasAbiertas;  // the folder each open box opened in
    QList<Inicio> inicios;
    bool programaArranca = true;
    // How a program that is waited for ends (when it starts): by default with success.
    os::ProgramRun finPrograma{os::ProgramRun::Finished, 0, {}};
    int adminId = 0;
};

}  // namespace testsupport
