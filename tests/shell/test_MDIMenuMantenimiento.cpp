// A maintenance window inside the console: the console's own close asks its children, and a
// window that is adding or editing keeps the console open.

#include "maintenance/FrmTablas.h"
#include "platform/forms/Forms.h"
#include "shell/MDIMenu.h"
#include "tests/support/SeamsFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class ConsolaMantenimiento : public testsupport::SeamsFixture {};

TEST_F(ConsolaMantenimiento, AnEditingWindowKeepsTheConsoleOpenUntilItIsDone)
{
    MDIMenu& w = Abrir();
    w.show();
    auto* tablas = new FrmTablas;
    tablas->Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    tablas->Load();
    QMdiSubWindow* sub = w.Workspace()->addSubWindow(tablas);
    tablas->show();
    sub->show();
    w.Workspace()->setActiveSubWindow(sub);
    ASSERT_TRUE(tablas->Activado());
    ASSERT_TRUE(tablas->Controlador());
    cajas.clear();
    emit tablas->CmdABM(1)->clicked();  // Editar
    ASSERT_EQ(tablas->CmdABM(0)->text(), "&Grabar");

    respuestas = {6};  // yes, leave the console
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Textos(true), (QStringList{"Desea Salir del Sistema?",
                                         "Debe Grabar o Cancelar los Cambios Antes de Salir"}));
    EXPECT_EQ(w.Workspace()->subWindowList().size(), 1);

    respuestas = {6};  // yes, cancel the edit
    emit tablas->CmdABM(1)->clicked();
    respuestas = {6};
    EXPECT_TRUE(w.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.Workspace()->subWindowList().isEmpty());
}

}  // namespace
