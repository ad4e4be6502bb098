// Every window and dialog of the console as a person sees it, in each of its states and
// under each shipped skin: controls inside the window, buttons that can be clicked, label
// texts not hidden and texts that fit; dialogs with a fixed frame; windows where the design
// puts them.

#include "tests/app/ConsoleWindowsFixture.h"
#include "tests/support/WindowLook.h"

#include "foundation/FRM_NoBase.h"
#include "foundation/basUsuarios.h"
#include "maintenance/Ayudas_Gral2.h"
#include "maintenance/MaintenanceWindow.h"
#include "maintenance/basUsuarios.h"
#include "platform/forms/TextBox.h"
#include "reports/frmReportesExportar.h"
#include "security/FrmPermisos.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace {

using testsupport::LookExceptions;

// The order frames stand at a designed top of -60 twips, their top edge hidden; the
// systems window's "&Borrar" and "&Consultar" lie under its order frame, reached by keys.
const LookExceptions kOrden{{QStringLiteral("fraOrden_2")}, {}};
const LookExceptions kSistemas{{QStringLiteral("fraOrden_2")},
                               {QStringLiteral("CmdABM_2"), QStringLiteral("CmdABM_9")}};
const LookExceptions kArbol{{QStringLiteral("FraData_1")}, {}};

struct Ventana {
    const char* form;
    void (MDIMenu::*open)();  // null: no menu item opens it, the registry does
    const LookExceptions* exceptions;
};
const Ventana kVentanas[] = {
    {"FrmUsuarios", &MDIMenu::mnuUsuarios_Click, &kOrden},
    {"FrmSistemas", &MDIMenu::mnuSistemas_Click, &kSistemas},
    {"FrmPlanCuentas", &MDIMenu::mnuArbol_Click, &kArbol},
    {"FrmPermisos", &MDIMenu::mnuPermisos_Click, nullptr},
    {"FrmFunciones", &MDIMenu::mnuFunciones_Click, nullptr},
    {"FrmTablas", nullptr, &kOrden},
    {"frmParametros", nullptr, &kOrden},
};

class WindowLook : public testapp::ConsoleWindows {
protected:
    void Check(QWidget* w, const QString& what, const LookExceptions& ex = {})
    {
        ASSERT_NE(w, nullptr) << what.toStdString();
        QCoreApplication::processEvents();
        const QStringList faults = testsupport::LookFaults(w, ex);
        EXPECT_TRUE(faults.isEmpty()) << where_ << " / " << what.toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // A dialog of ours: its look, and a fixed frame without minimise or maximise.
    void CheckDialog(QDialog* d)
    {
        const QString name = QString::fromLatin1(d->metaObject()->className());
        Check(d, name);
        const Qt::WindowFlags f = d->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint) << name.toStdString();
        EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << name.toStdString();
        // The sign-in dialog has no close box; the others one.
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), !qobject_cast<frmSplash*>(d)) << name.toStdString();
        EXPECT_EQ(d->minimumSize(), d->maximumSize()) << name.toStdString() << ": a fixed size";
        // Minimised anyway by a window manager that offers it, it comes back.
        d->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->windowState() & Qt::WindowMinimized) << name.toStdString();
        ++dialogs_;
    }

    QWidget* OpenForm(const Ventana& v)
    {
        const QString form = QString::fromLatin1(v.form);
        QWidget* w = v.open ? Open(v.open, form) : OpenUnlisted(form);
        // The profile editor on the system that has a profile: its tree and users shown.
        if (auto* p = qobject_cast<FrmPermisos*>(w))
            for (int i = 0; i < p->CmbData(0)->ListCount(); ++i)
                if (p->CmbData(0)->List(i) == QLatin1String(testsupport::kSistema))
                    p->CmbData(0)->SetListIndex(i);
        return w;
    }

    // Browsing, on each page, adding and editing, as far as the window has them.
    void EachState(QWidget* w, const LookExceptions& ex)
    {
        Check(w, QStringLiteral("consultando"), ex);
        auto* m = qobject_cast<MaintenanceWindow*>(w);
        if (m && m->SSTData && m->SSTData->isVisible()) {
            m->SSTData->SetTab(2);
            Check(w, QStringLiteral("pestaña Datos"), ex);
            m->SSTData->SetTab(1);
        }
        auto* agregar = w->findChild<QPushButton*>(QStringLiteral("CmdABM_0"));
        auto* editar = w->findChild<QPushButton*>(QStringLiteral("CmdABM_1"));
        if (!agregar || agregar->text() != QLatin1String("&Agregar"))
            return;
        for (QPushButton* b : {agregar, editar}) {
            b->click();
            Check(w, b == agregar ? QStringLiteral("agregando") : QStringLiteral("editando"), ex);
            respuestas = {6};
            editar->click();  // Cancelar
        }
    }

    std::string where_;
    int dialogs_ = 0;
};

TEST_F(WindowLook, EveryWindowInEachStateUnderEachSkin)
{
    for (const QString& skin : {QString(), QStringLiteral("Clasico.skn"), QStringLiteral("Oscuro.skn")}) {
        where_ = skin.isEmpty() ? "sin skin" : skin.toStdString();
        Skin(skin);
        for (const Ventana& v : kVentanas) {
            QWidget* w = OpenForm(v);
            EachState(w, v.exceptions ? *v.exceptions : LookExceptions{});
            Close(w);
        }

        dialogs_ = 0;
        onDialog = [this](QDialog* d) { CheckDialog(d); };
        ventana->mnuSegLogin_Click();
        ventana->mnuSegCambiarClave_Click();
        for (long code : {16L, 17L, 18L, 19L, 36L})
            basUsuarios::MostrarMensaje(QStringLiteral("Los Datos se Grabaron Exitosamente"), code,
                                        QString());
        QString largo;
        for (int i = 0; i < 40; ++i)
            largo += QStringLiteral("palabra ");
        basUsuarios::MostrarMensaje(largo, 36, QString());
        basUsuarios::MostrarMensaje(QStringLiteral("Elija uno"), 100,
                                    QStringLiteral("Primera opción, Segunda opción"));
        QWidget* u = Open(&MDIMenu::mnuUsuarios_Click, QStringLiteral("FrmUsuarios"));
        u->findChild<QPushButton*>(QStringLiteral("CmdABM_3"))->click();  // the lookup, with rows
        Close(u);
        {
            Ayudas_Gral2 filtro;
            basUsuarios::oAyudaObjetos = {QPointer<QWidget>()};
            filtro.Cargar(QStringLiteral("SELECT UsuarioId, Nombre, ApellidoNombre FROM Usuarios"),
                          QStringLiteral("Usuarios"), QStringLiteral("Codigo#,Nombre*,Apellido"),
                          QStringLiteral("UsuarioId,Nombre,ApellidoNombre"), false, 10);
        }
        EXPECT_EQ(dialogs_, 11) << where_;
        onDialog = nullptr;

        frmAbout about(ventana.get());
        about.show();
        CheckDialog(&about);
        FRM_NoBase ubicacion;  // the start-up prompt
        ubicacion.show();
        CheckDialog(&ubicacion);
        frmReportesExportar exportar(ventana.get());
        exportar.show();
        for (int i = 0; i < 6; ++i) {
            exportar.cboExportFormat->setCurrentIndex(i);
            CheckDialog(&exportar);
        }
    }
}

// A window open when the skin changes keeps the skin it loaded with, whole: the window and
// its frame look as they did before the change (only the main window takes the new one). A
// window that takes no skin (the company window) has no sheet of its own, nor has its
// frame: both follow the main window's, together.
TEST_F(WindowLook, AWindowOpenWhenTheSkinChangesKeepsItsSkinWhole)
{
    // The frame as drawn once the window's lists have laid themselves out.
    auto visto = [](QWidget* marco) {
        QImage antes;
        QImage ahora = marco->grab().toImage();
        for (int i = 0; i < 20 && ahora != antes; ++i) {
            QTest::qWait(5);
            antes = std::exchange(ahora, marco->grab().toImage());
        }
        return ahora;
    };
    for (const auto& [antes, despues] :
         {std::pair{"Clasico.skn", "Oscuro.skn"}, {"Oscuro.skn", "Clasico.skn"}})
        for (const Ventana& v : kVentanas) {
            where_ = std::string(antes) + " -> " + despues + " / " + v.form;
            Skin(QString::fromLatin1(antes));
            QWidget* w = OpenForm(v);
            QWidget* marco = forms::FrameWidget(w);
            ASSERT_NE(marco, w) << where_;
            if (w->styleSheet().isEmpty()) {
                EXPECT_TRUE(marco->styleSheet().isEmpty()) << where_;
                Close(w);
                continue;
            }
            const QImage abierta = visto(marco);
            Skin(QString::fromLatin1(despues));
            EXPECT_TRUE(visto(marco) == abierta) << where_;
            Close(w);
        }
}

TEST_F(WindowLook, WindowsStandWhereTheirLoadPutsThem)
{
    // Centred in the main window's area at their load, before the area held them.
    for (auto [open, form] : {std::pair{&MDIMenu::mnuPermisos_Click, "FrmPermisos"},
                              {&MDIMenu::mnuFunciones_Click, "FrmFunciones"}}) {
        QWidget* w = Open(open, QString::fromLatin1(form));
        QWidget* sub = forms::FrameWidget(w);
        const QRect area = ventana->Workspace()->viewport()->rect();
        EXPECT_NEAR(sub->x(), (area.width() - sub->width()) / 2, 1) << form;
        const int arriba = (area.height() - sub->height()) / 2 - forms::TwipsToPixels(1100);
        EXPECT_NEAR(sub->y(), std::max(0, arriba), 1) << form;
        Close(w);
    }
    // Maximised, the company window keeps its frames where the design puts them, from the
    // top left of its client area.
    QWidget* p = OpenForm({"frmParametros", nullptr, nullptr});
    auto* sub = qobject_cast<QMdiSubWindow*>(forms::FrameWidget(p));
    ASSERT_TRUE(sub->isMaximized());
    EXPECT_EQ(p->pos(), sub->contentsRect().topLeft());
    EXPECT_EQ(p->findChild<QFrame*>(QStringLiteral("FraData_0"))->pos(),
              QPoint(forms::TwipsToPixels(60), forms::TwipsToPixels(480)));
    Close(p);
}

TEST_F(WindowLook, AValueShownInABoxStartsAtItsFirstCharacter)
{
    const QString largo = QStringLiteral(
        "De la Fuente Echeverría Montenegro, María de los Ángeles Guadalupe Concepción del Carmen");
    Exec("UPDATE Usuarios SET ApellidoNombre = ? WHERE Nombre = 'ADMIN'", {largo});
    auto* u = static_cast<MaintenanceWindow*>(
        Open(&MDIMenu::mnuUsuarios_Click, QStringLiteral("FrmUsuarios")));
    u->SSTData->SetTab(2);
    forms::TextBox* apellido = u->TxtData(3);
    ASSERT_EQ(apellido->Text(), largo);
    ASSERT_GT(apellido->fontMetrics().horizontalAdvance(largo), apellido->width());
    EXPECT_EQ(apellido->cursorPosition(), 0);
    // The next record shows from its start too.
    u->CmdABM(6)->click();
    EXPECT_EQ(u->TxtData(1)->cursorPosition(), 0);
    Close(u);
}

}  // namespace
