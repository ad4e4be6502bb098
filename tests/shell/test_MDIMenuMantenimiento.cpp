// A maintenance window inside the console: the console's own close asks its children, and a
// window that is adding or editing keeps the console open; a runtime error in it reaches the
// user in the runtime's Spanish words.

#include "maintenance/FrmTablas.h"
#include "platform/forms/Forms.h"
#include "shell/MDIMenu.h"
#include "tests/support/SeamsFixture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

class ConsolaMantenimiento : public testsupport::SeamsFixture {
protected:
    FrmTablas* AbrirSistemas(MDIMenu& w, bool identity = true)
    {
        auto* tablas = new FrmTablas;
        tablas->Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"), QString(), identity);
        tablas->Load();
        QMdiSubWindow* sub = w.Workspace()->addSubWindow(tablas);
        tablas->show();
        sub->show();
        w.Workspace()->setActiveSubWindow(sub);
        return tablas;
    }
};

TEST_F(ConsolaMantenimiento, AnEditingWindowKeepsTheConsoleOpenUntilItIsDone)
{
    MDIMenu& w = Abrir();
    w.show();
    FrmTablas* tablas = AbrirSistemas(w);
    ASSERT_TRUE(tablas->Activated());
    ASSERT_TRUE(tablas->Controller());
    cajas.clear();
    emit tablas->CmdABM(1)->clicked();  // Editar
    ASSERT_EQ(tablas->CmdABM(0)->text(), "&Grabar");

    respuestas = {6};  // yes, leave the console
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Textos(true),
              (QStringList{"Desea Salir del Sistema?", "Debe Grabar o Cancelar los Cambios Antes de Salir"}));
    EXPECT_EQ(w.Workspace()->subWindowList().size(), 1);

    respuestas = {6};  // yes, cancel the edit
    emit tablas->CmdABM(1)->clicked();
    respuestas = {6};
    EXPECT_TRUE(w.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.Workspace()->subWindowList().isEmpty());
}

// A number pasted into the key box beyond any range is the runtime's overflow: the error box
// says so in Spanish, with the number and where it happened.
TEST_F(ConsolaMantenimiento, ARuntimeErrorReachesTheBoxInSpanish)
{
    MDIMenu& w = Abrir();
    w.show();
    FrmTablas* tablas = AbrirSistemas(w, false);
    ASSERT_TRUE(tablas->Activated());
    emit tablas->CmdABM(0)->clicked();  // Agregar
    ASSERT_EQ(tablas->CmdABM(0)->text(), "&Grabar");
    cajas.clear();
    tablas->TxtData(0)->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("1e400"));
    QTest::keyClick(tablas->TxtData(0), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Textos(false).size(), 1) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(Textos(false)[0],
              QString::fromUtf8(" Error: Desbordamiento\r Nº: 6\r"
                                "Origen:  | basFunciones.Sn_EdicionTxt / frmTablas.txtData_KeyPress\r"
                                "Linea: 0"));
    EXPECT_TRUE(Textos(true).isEmpty());
}

}  // namespace
