// Text that can be read under every shipped skin: each kind of text the skins colour stands
// out from what is drawn behind it by 4.5:1 at least, as rendered, in the windows opened
// under the skin and in a window that was open when the skin changed.

#include "tests/app/ConsoleWindowsFixture.h"
#include "tests/support/WindowLook.h"

#include "foundation/FrmMsg.h"
#include "foundation/basUsuarios.h"
#include "maintenance/MaintenanceWindow.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "security/FrmPermisos.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>

namespace {

constexpr double kMinimo = 4.5;

class WindowContrast : public testapp::ConsoleWindows {
protected:
    // One kind of text of a control, as drawn (the control's own text, or an area of it).
    void Measure(const char* kind, QWidget* control, const QRect& area = QRect())
    {
        ASSERT_NE(control, nullptr) << kind;
        QCoreApplication::processEvents();
        const testsupport::DrawnText t = testsupport::TextAsDrawn(control, area);
        EXPECT_GE(t.contrast, kMinimo)
            << where_ << " / " << kind << " (" << control->objectName().toStdString()
            << "): " << t.text.name().toStdString() << " sobre " << t.background.name().toStdString();
    }

    // The user window's texts: labels on its frames, a box with text enabled and disabled,
    // the password box, a button, the tabs and the grid.
    void UserWindowTexts(MaintenanceWindow* u)
    {
        u->SSTData->SetTab(1);
        grid::FlexGrid* g = u->FgrData(0);
        Measure("celda de la grilla", g->viewport(), g->visualRect(g->model()->index(1, 1)));
        QHeaderView* h = g->horizontalHeader();
        Measure("título de la grilla", h,
                QRect(h->sectionViewportPosition(1), 0, h->sectionSize(1), h->height()));
        Measure("rótulo en la barra de orden", u->findChild<QLabel*>(QStringLiteral("lblData_2")));
        Measure("estado", u->lblEstado);
        u->SSTData->SetTab(2);
        Measure("caja deshabilitada", u->TxtData(1));
        Measure("rótulo deshabilitado", u->findChild<QLabel*>(QStringLiteral("lblData_1")));
        QTabBar* tabs = u->SSTData->tabBar();
        Measure("pestaña", tabs, tabs->tabRect(0));
        u->CmdABM(1)->click();  // Editar
        Measure("rótulo en un marco", u->findChild<QLabel*>(QStringLiteral("lblData_1")));
        // The boxes the focus is not in (the first one selects its text).
        Measure("caja habilitada", u->TxtData(3));
        auto* repetir = u->findChild<forms::TextBox*>(QStringLiteral("TxtPassword_0"));
        for (forms::TextBox* clave : {u->TxtData(2), repetir}) {
            clave->SetText(QStringLiteral("secreta"));
            Measure("contraseña", clave);
            EXPECT_EQ(clave->displayText(), QStringLiteral("*******"));
            // A box the user can type into looks like the others that can.
            EXPECT_EQ(testsupport::TextAsDrawn(clave).background,
                      testsupport::TextAsDrawn(u->TxtData(3)).background)
                << where_ << " " << clave->objectName().toStdString();
        }
        Measure("botón", u->CmdABM(0));
        respuestas = {6};
        u->CmdABM(1)->click();  // Cancelar
    }

    std::string where_;
};

TEST_F(WindowContrast, EveryKindOfTextUnderEachSkin)
{
    for (const QString& skin : {QStringLiteral("Clasico.skn"), QStringLiteral("Oscuro.skn")}) {
        where_ = skin.toStdString();
        Skin(skin);
        auto* u = static_cast<MaintenanceWindow*>(
            Open(&MDIMenu::mnuUsuarios_Click, QStringLiteral("FrmUsuarios")));
        UserWindowTexts(u);
        Close(u);
        auto* p = static_cast<FrmPermisos*>(Open(&MDIMenu::mnuPermisos_Click, QStringLiteral("FrmPermisos")));
        Measure("rótulo en un marco con título", p->LblData(0));
        Close(p);
        onDialog = [this](QDialog* d) {
            if (auto* m = qobject_cast<FrmMsg*>(d)) {
                Measure("mensaje", m->lbl);
                if (m->Chk(0)->isVisible())
                    Measure("casilla", m->Chk(0));
                else
                    Measure("botón del mensaje", m->CmdDatos(1));
            } else {
                Measure("rótulo de diálogo", d->findChild<QLabel*>(QStringLiteral("lblData_1")));
            }
        };
        basUsuarios::MostrarMensaje(QStringLiteral("Los Datos se Grabaron Exitosamente"), 64, QString());
        basUsuarios::MostrarMensaje(QStringLiteral("Elija"), 100, QStringLiteral("Uno, Dos"));
        ventana->mnuSegCambiarClave_Click();
        onDialog = nullptr;
    }
}

TEST_F(WindowContrast, AWindowOpenWhenTheSkinChanges)
{
    // The first change starts with no skin loaded at all.
    const std::pair<QString, QString> cambios[] = {
        {QString(), QStringLiteral("Oscuro.skn")},
        {QStringLiteral("Clasico.skn"), QStringLiteral("Oscuro.skn")},
        {QStringLiteral("Oscuro.skn"), QStringLiteral("Clasico.skn")},
    };
    for (const auto& [antes, despues] : cambios) {
        where_ = (antes.isEmpty() ? QStringLiteral("sin skin") : antes).toStdString() + " -> " +
                 despues.toStdString();
        Skin(antes);
        auto* u = static_cast<MaintenanceWindow*>(
            Open(&MDIMenu::mnuUsuarios_Click, QStringLiteral("FrmUsuarios")));
        Skin(despues);
        UserWindowTexts(u);
        Close(u);
    }
}

}  // namespace
