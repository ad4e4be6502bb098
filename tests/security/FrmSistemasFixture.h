#pragma once

// The systems window opened from the console's main window on a real database: the main
// window signed in and active, the window shown by its menu item, every error recorded on
// its way to the real central handler, and the boxes answered from the fixture's queue.

#include "foundation/basError.h"
#include "maintenance/Ayudas_Gral.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Forms.h"
#include "platform/grid/FlexGrid.h"
#include "security/FrmSistemas.h"
#include "shell/MDIMenu.h"
#include "tests/platform/forms/OpenInArea.h"
#include "tests/support/SeamsFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace testsecurity {

struct Error {
    long numero;
    QString fuente;
    QString origen;
};

class FrmSistemasTest : public testsupport::SeamsFixture {
protected:
    void SetUp() override
    {
        SeamsFixture::SetUp();
        if (HasFatalFailure())
            return;
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origen, long linea) {
            errores.append({e.Number, e.Source, origen});
            basError::ManejoErrores(e, origen, linea);
        });
        // The lookup of "B&uscar" is shown offscreen and handed to `elegir`.
        forms::Seams& s = forms::seams();
        auto anterior = s.showModal;
        s.showModal = [this, anterior](QDialog* d) -> int {
            auto* ayuda = qobject_cast<Ayudas_Gral*>(d);
            if (!ayuda)
                return anterior(d);
            ayuda->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(ayuda));
            if (elegir)
                elegir(*ayuda);
            return 0;
        };
        // Beside the fixture's two systems: a deleted one, with a data base.
        Exec(
            "INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) VALUES (5, 'VENTAS', 'ventas', 1)");
    }

    void TearDown() override
    {
        basError::InstallErrorHandler();
        SeamsFixture::TearDown();
    }

    MDIMenu& Principal() { return Activa(QSize(1100, 800)); }

    // As the menu item "&Sistemas" opens it.
    FrmSistemas* Abrir()
    {
        MDIMenu& m = Principal();
        m.mnuSistemas_Click();
        QCoreApplication::processEvents();
        auto* w = qobject_cast<FrmSistemas*>(m.OpenChild(QStringLiteral("FrmSistemas")));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // A second systems window beside the one the menu opens, as a second console shows it.
    FrmSistemas* AbrirOtra() { return testforms::OpenInArea<FrmSistemas>(Principal().Workspace()); }

    void Activar(FrmSistemas* w)
    {
        Principal().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(forms::FrameWidget(w)));
    }

    // Closes as the close box does; true when the window went.
    static bool Cerrar(FrmSistemas* w)
    {
        QPointer<FrmSistemas> vivo(w);
        forms::FrameWidget(w)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return vivo.isNull();
    }

    // A click of button i through the window's handler, as the button's Click reaches it.
    static void Boton(FrmSistemas* w, int i) { emit w->CmdABM(i)->clicked(); }

    // An edit of one box, saved with a click.
    static void Editar(FrmSistemas* w, int caja, const QString& texto)
    {
        Boton(w, 1);
        Escribir(w->TxtData(caja), texto);
        QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    }

    // A delete, confirmed.
    void Borrar(FrmSistemas* w)
    {
        respuestas = {forms::MsgBoxResult::Yes};
        Boton(w, 2);
    }

    static QString Estado(const FrmSistemas* w)
    {
        return w->CmdABM(0)->text() + u'/' + w->CmdABM(1)->text() + u'/' + w->lblEstado->text() + u'/' +
               QString::number(w->SSTData->Tab());
    }

    static QString Campos(const FrmSistemas* w)
    {
        return w->TxtData(0)->Text() + u'|' + w->TxtData(1)->Text() + u'|' + w->TxtData(2)->Text();
    }

    static QStringList Columna(const grid::FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

    // Typed into a box that has the focus, key by key.
    static void Escribir(forms::TextBox* t, const QString& texto)
    {
        forms::SetFocus(t);
        t->selectAll();
        QTest::keyClicks(t, texto);
    }

    // Every row of Sistemas as text, by key.
    QStringList Filas()
    {
        QStringList out;
        QSqlQuery q(Db());
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT SistemaId, Nombre, BaseDatos, Borrado FROM Sistemas ORDER BY 1")));
        while (q.next()) {
            QStringList celdas;
            for (int i = 0; i < 4; ++i)
                celdas << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << celdas.join(u'|');
        }
        return out;
    }

    QStringList Origenes() const
    {
        QStringList out;
        for (const Error& e : errores)
            out << e.origen;
        return out;
    }

    QList<Error> errores;
    std::function<void(Ayudas_Gral&)> elegir;
};

}  // namespace testsecurity
