#pragma once

// The user window inside the real console (main window, sign-in, seams answered), on a
// security database that is also the main one, so that what the window stores is what
// sign-in reads. A second user JUAN with the password "Clave".

#include "shell/FrmUsuarios.h"
#include "shell/MDIMenu.h"
#include "platform/grid/FlexGrid.h"
#include "shell/basGeneral.h"
#include "tests/support/SeamsFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace testshell {

class UsuariosFixture : public testsupport::SeamsFixture {
protected:
    void SetUp() override
    {
        SeamsFixture::SetUp();
        if (HasFatalFailure())
            return;
        juan = AddUser(QStringLiteral("JUAN"), QStringLiteral("Clave"));
    }

    // The console, shown and active, signed in as the administrator.
    MDIMenu& Consola() { return Activa(); }

    // "&Usuarios" chosen in the console's menu.
    FrmUsuarios* Usuarios()
    {
        MDIMenu& w = Consola();
        w.mnuUsuarios_Click();
        QCoreApplication::processEvents();
        auto* u = qobject_cast<FrmUsuarios*>(w.OpenChild(QStringLiteral("FrmUsuarios")));
        EXPECT_TRUE(u && u->Activated());
        return u;
    }

    // A second user window beside the console's own, as another console shows it.
    FrmUsuarios* OtraVentana()
    {
        auto* u = new FrmUsuarios;
        u->Load();
        QMdiSubWindow* sub = Consola().Workspace()->addSubWindow(u);
        u->show();
        sub->show();
        Consola().Workspace()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        EXPECT_TRUE(u->Activated());
        return u;
    }

    void Activar(FrmUsuarios* u)
    {
        Consola().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(u->parentWidget()));
        QCoreApplication::processEvents();
    }

    static void Boton(FrmUsuarios* u, int i) { emit u->CmdABM(i)->clicked(); }

    // Typed into a box that first takes the focus, as the keyboard reaches it.
    static void Teclear(forms::TextBox* t, const QString& texto)
    {
        forms::SetFocus(t);
        for (const QChar c : texto) {
            if (c.unicode() < 128) {
                QTest::keyClick(t, char(c.unicode()));
                continue;
            }
            // A key QTest has no name for, as the keyboard sends it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(t, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(t, &release);
        }
    }

    static QString Estado(FrmUsuarios* u)
    {
        return u->CmdABM(0)->text() + u'/' + u->CmdABM(1)->text() + u'/' + u->lblEstado->text();
    }

    // The stored pair of a user, and the password it unscrambles to.
    QStringList Par(int id)
    {
        return {Scalar("SELECT Password FROM Usuarios WHERE UsuarioId = ?", {id}).toString(),
                Scalar("SELECT Nro FROM Usuarios WHERE UsuarioId = ?", {id}).toString()};
    }
    QString Clave(int id)
    {
        const QStringList p = Par(id);
        return basGeneral::FG_Descencripta(p[0], p[1]);
    }

    // The user window's grid as its model holds it, every cell.
    static QStringList Celdas(const FrmUsuarios* u)
    {
        QStringList out;
        const grid::FlexGrid* g = u->FgrData(0);
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                out << g->TextMatrix(r, c);
        return out;
    }

    int juan = 0;
};

}  // namespace testshell
