// The console by keyboard, through real key events at the control that has the focus: in
// every window with buttons, Alt and each button's letter presses that button and no other,
// in each state, with the main window's menu bar there; the menu bar keeps F10 and the
// letters no button uses; after a save by its key the focus stays in the window.

#include "tests/app/ConsoleWindowsFixture.h"

#include "foundation/FrmMsg.h"
#include "foundation/basUsuarios.h"
#include "maintenance/Ayudas_Gral.h"
#include "maintenance/Ayudas_Gral2.h"
#include "maintenance/basUsuarios.h"
#include "platform/grid/FlexGrid.h"
#include "reports/frmReportesExportar.h"
#include "shell/FrmCambioClave.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "maintenance/MaintenanceWindow.h"
#include "platform/forms/TextBox.h"
#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// A child window and how to bring it to one of its states.
struct Ventana {
    const char* form;
    void (MDIMenu::*open)();  // null: the registry opens it (no menu item does)
    QList<const char*> states;
};
const Ventana kVentanas[] = {
    {"FrmUsuarios", &MDIMenu::mnuUsuarios_Click, {"consultando", "agregando", "editando"}},
    {"FrmSistemas", &MDIMenu::mnuSistemas_Click, {"consultando", "agregando", "editando"}},
    {"FrmPlanCuentas", &MDIMenu::mnuArbol_Click, {"consultando", "agregando", "editando"}},
    {"FrmTablas", nullptr, {"consultando", "agregando", "editando"}},
    {"frmParametros", nullptr, {"consultando"}},
    {"FrmPermisos", &MDIMenu::mnuPermisos_Click, {"consultando", "editando"}},
    {"FrmFunciones", &MDIMenu::mnuFunciones_Click, {"consultando", "editando"}},
};

QChar letterOf(const QAbstractButton* b)
{
    const QKeySequence k = QKeySequence::mnemonic(b->text());
    return k.isEmpty() ? QChar() : QChar(k[0].key());
}

class WindowKeys : public testapp::ConsoleWindows {
protected:
    void SetUp() override
    {
        ConsoleWindows::SetUp();
        if (HasFatalFailure())
            return;
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        // Every box says no, every lookup and dialog is closed as it opens.
        onDialog = [this](QDialog* d) {
            ++dialogos;
            if (auto* m = qobject_cast<FrmMsg*>(d)) {
                mensajes << m->lbl->text();
                m->Respuesta = respuestas.isEmpty() ? 7 : respuestas.takeFirst();
            }
        };
    }

    QWidget* OpenForm(const Ventana& v)
    {
        // A dialog had the activation; the window system gives it back to the main window.
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        const QString form = QString::fromLatin1(v.form);
        return v.open ? Open(v.open, form) : OpenUnlisted(form);
    }

    // The buttons a press of Alt and the letter can reach: shown and enabled.
    static QList<QAbstractButton*> Reachable(QWidget* w, QChar letter = QChar())
    {
        QList<QAbstractButton*> out;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && !letterOf(b).isNull() &&
                (letter.isNull() || letterOf(b) == letter))
                out.append(b);
        return out;
    }

    // A key at the control that has the focus (the window itself when none has it), and the
    // work it starts done.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // After a dialog the window system gives the activation back to the main window.
        if (!QApplication::activePopupWidget() && !ventana->isActiveWindow()) {
            ventana->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        }
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                          : QApplication::focusWidget()     ? QApplication::focusWidget()
                                                            : ventana.get();
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void ToState(QWidget* w, const QString& state)
    {
        QPushButton* agregar = w->findChild<QPushButton*>(QStringLiteral("CmdABM_0"));
        QPushButton* editar = w->findChild<QPushButton*>(QStringLiteral("CmdABM_1"));
        if (state == QLatin1String("agregando"))
            agregar->click();
        if (state == QLatin1String("editando"))
            editar->click();
        QCoreApplication::processEvents();
    }

    void CloseForm(QPointer<QWidget> w)
    {
        if (!w)
            return;
        if (auto* m = qobject_cast<MaintenanceWindow*>(w); m && m->IsEditing()) {
            respuestas = {6};
            m->CmdABM(1)->click();
        }
        Close(w);
    }

    // Each window that adds, opened and adding by Alt+A, handed to the body, then closed.
    void EachAdding(const std::function<void(const QString& form, MaintenanceWindow* m)>& body)
    {
        for (const Ventana& v : kVentanas) {
            if (!v.states.contains("agregando"))
                continue;
            SCOPED_TRACE(v.form);
            QPointer<QWidget> w = OpenForm(v);
            auto* m = qobject_cast<MaintenanceWindow*>(w.data());
            ASSERT_NE(m, nullptr);
            Key(Qt::Key_A, Qt::AltModifier);  // Agregar
            ASSERT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Grabar"));
            body(QString::fromLatin1(v.form), m);
            CloseForm(w);
        }
    }

    int dialogos = 0;
    QStringList mensajes;
};

TEST_F(WindowKeys, EachButtonByItsLetterInEachState)
{
    for (const Ventana& v : kVentanas)
        for (const QString state : v.states) {
            const std::string where = std::string(v.form) + " " + state.toStdString();
            QWidget* w = OpenForm(v);
            ToState(w, state);
            QList<QChar> letters;
            for (QAbstractButton* b : Reachable(w))
                if (!letters.contains(letterOf(b)))
                    letters.append(letterOf(b));
            ASSERT_FALSE(letters.isEmpty()) << where;
            CloseForm(w);
            for (QChar letter : letters) {
                SCOPED_TRACE(where + " Alt+" + QString(letter).toStdString());
                QPointer<QWidget> f = OpenForm(v);
                ToState(f, state);
                const QList<QAbstractButton*> target = Reachable(f, letter);
                std::map<QString, std::unique_ptr<QSignalSpy>> spies;
                for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
                    spies[b->objectName()] = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
                const QString first = target.first()->objectName();
                dialogos = 0;
                Key(Qt::Key(letter.unicode()), Qt::AltModifier);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
                for (const auto& [name, spy] : spies)
                    EXPECT_EQ(spy->count(), target.size() == 1 && name == first ? 1 : 0)
                        << name.toStdString();
                if (target.size() > 1) {
                    EXPECT_EQ(QApplication::focusWidget(), target.first())
                        << "several: the first takes the focus";
                }
                // Whatever the button did, the window that stays keeps the keyboard.
                if (f && f->isVisible() && dialogos == 0) {
                    EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget()))
                        << (QApplication::focusWidget()
                                ? QApplication::focusWidget()->objectName().toStdString()
                                : "none");
                }
                CloseForm(f);
            }
        }
}

TEST_F(WindowKeys, AfterASaveByItsKeyTheFocusStaysAndTheNextKeyWorks)
{
    EachAdding([this](const QString& form, MaintenanceWindow* m) {
        // A name typed in the name box, where the add leaves the focus.
        forms::TextBox* nombre = form == QLatin1String("FrmPlanCuentas") ? m->TxtData(0) : m->TxtData(1);
        EXPECT_TRUE(nombre->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        // The systems table (FrmTablas opens it too) takes its key as typed.
        if (form == QLatin1String("FrmSistemas") || form == QLatin1String("FrmTablas")) {
            m->TxtData(0)->setFocus();
            QTest::keyClicks(m->TxtData(0),
                             form == QLatin1String("FrmTablas") ? QStringLiteral("8") : QStringLiteral("9"));
        }
        nombre->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NUEVO"));
        mensajes.clear();
        Key(Qt::Key_G, Qt::AltModifier);  // Grabar, from the box
        ASSERT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Agregar"))
            << (mensajes + Textos(false)).join(u'|').toStdString();
        EXPECT_TRUE(m->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        Key(Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Grabar")) << "Alt+A adds again";
    });
}

// A box that Enter closes takes that Enter whole: the button under it is not pressed again,
// in the standard box (a refused save) and in the program's own (the cancel's question).
TEST_F(WindowKeys, AnEnterThatClosesABoxPressesNothingUnderIt)
{
    forms::seams().msgBox = nullptr;  // the standard box shown for real, as a user meets it
    int cajas = 0;
    onDialog = [&](QDialog* d) {
        ++cajas;
        QWidget* at = d->focusWidget();
        if (!at)
            if (auto* b = qobject_cast<QMessageBox*>(d))
                at = b->defaultButton();
        if (!at)
            if (auto* m = qobject_cast<FrmMsg*>(d))
                at = m->CmdDatos(0);
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->isVisible()) << "Enter closes the box";
    };
    EachAdding([&](const QString&, MaintenanceWindow* m) {
        // Nothing typed: the save is refused in a box.
        cajas = 0;
        m->CmdABM(0)->setFocus();
        Key(Qt::Key_Return);
        EXPECT_EQ(cajas, 1);
        EXPECT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Grabar")) << "still adding";
        // The question's "&Si" by Enter ends the add, once.
        cajas = 0;
        m->CmdABM(1)->setFocus();
        Key(Qt::Key_Return);
        EXPECT_EQ(cajas, 1);
        EXPECT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Agregar"));
    });
}

TEST_F(WindowKeys, TheMenuBarKeepsF10AndTheLettersNoButtonUses)
{
    QPointer<QWidget> u = Open(&MDIMenu::mnuUsuarios_Click, QStringLiteral("FrmUsuarios"));
    auto* m = qobject_cast<MaintenanceWindow*>(u.data());
    Key(Qt::Key_T, Qt::AltModifier);  // no button of the window uses it: "&Tablas"
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Tablas"));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    u->setFocus();
    m->CmdABM(0)->setFocus();
    Key(Qt::Key_F10);
    EXPECT_EQ(ventana->menuBar()->activeAction(), ventana->menuBar()->actions().first());
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
        Key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Key(Qt::Key_Escape);
    // "&Escritorio" and "&Sistema" give way to the window's "&Editar" and "&Salir".
    m->CmdABM(0)->setFocus();
    Key(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Grabar"));
    respuestas = {6};
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Agregar"));
    Key(Qt::Key_S, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(u.isNull() || !u->isVisible()) << "one press of Alt+S closes the window";
    // With no child window the menu bar has every letter.
    Key(Qt::Key_S, Qt::AltModifier);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Sistema"));
    Key(Qt::Key_Escape);
}

// Enter and Escape in each dialog, at the control a user would be in.
TEST_F(WindowKeys, EnterAndEscapeInEachDialog)
{
    auto press = [](QWidget* at, Qt::Key key) {
        QTest::keyClick(at, key);
        QCoreApplication::processEvents();
    };
    // The program's message box: Enter presses the focused button, Escape does nothing.
    onDialog = [&](QDialog* d) {
        auto* m = qobject_cast<FrmMsg*>(d);
        ASSERT_NE(m, nullptr);
        press(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(m->isVisible()) << "Escape leaves the box open";
        press(m->CmdDatos(0), Qt::Key_Return);
    };
    EXPECT_EQ(basUsuarios::MostrarMensaje(QStringLiteral("Seguro de Salir?"), 36, QString()), 6);

    // The lookup: Escape in the search box does nothing, Enter in the grid takes the row;
    // Escape in the grid cancels.
    auto* u = static_cast<MaintenanceWindow*>(
        Open(&MDIMenu::mnuUsuarios_Click, QStringLiteral("FrmUsuarios")));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        u->CmdABM(4)->click();  // back to the first user
        // The hidden boxes the lookup fills keep a row taken before; this one starts afresh.
        u->TxtAux1->SetText(QString());
        u->TxtAux2->SetText(QString());
        const QString antes = u->TxtData(1)->Text();
        bool abierta = false;
        onDialog = [&](QDialog* d) {
            auto* a = qobject_cast<Ayudas_Gral*>(d);
            ASSERT_NE(a, nullptr);
            press(a->Txt, Qt::Key_Escape);
            EXPECT_TRUE(a->isVisible());
            a->Grilla->setFocus();
            a->Grilla->SetRow(2);
            press(a->Grilla, key);
            abierta = a->isVisible();
        };
        u->CmdABM(3)->click();
        EXPECT_FALSE(abierta) << key;
        // Taken, the second row by name (the first user after the administrator) is shown;
        // cancelled, the user shown before stays.
        EXPECT_EQ(u->TxtData(1)->Text(), key == Qt::Key_Return ? QStringLiteral("USUARIO01") : antes);
    }
    Close(u);

    // The lookup with a filter row: Enter in the value box searches and Escape there does
    // nothing; in the grid Enter takes the row and Escape cancels.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        Ayudas_Gral2 filtro;
        auto* receptor = new forms::TextBox(ventana.get());
        basUsuarios::oAyudaObjetos = {QPointer<QWidget>(), receptor};
        onDialog = [&](QDialog*) {
            QTest::keyClicks(filtro.txtParametro, QStringLiteral("USUARIO02"));
            press(filtro.txtParametro, Qt::Key_Return);
            EXPECT_TRUE(filtro.isVisible());
            EXPECT_EQ(filtro.Grilla->Rows(), 2) << "one row found";
            press(filtro.txtParametro, Qt::Key_Escape);
            EXPECT_TRUE(filtro.isVisible());
            press(filtro.Grilla, key);
            EXPECT_FALSE(filtro.isVisible()) << key;
        };
        const bool tomada = filtro.Cargar(QStringLiteral("SELECT UsuarioId, Nombre FROM Usuarios"),
                                          QStringLiteral("Usuarios"), QStringLiteral("Codigo,Nombre*"),
                                          QStringLiteral("UsuarioId,Nombre"), false, 0);
        EXPECT_EQ(tomada, key == Qt::Key_Return);
        delete receptor;
    }

    // The password change, the export dialog and the About box close with Escape; the
    // About box with Enter too.
    int cambios = 0;
    onDialog = [&](QDialog* d) {
        auto* c = qobject_cast<FrmCambioClave*>(d);
        ASSERT_NE(c, nullptr);
        ++cambios;
        press(c->TxtData(1), Qt::Key_Escape);
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(c->result(), QDialog::Rejected);
    };
    ventana->mnuSegCambiarClave_Click();
    EXPECT_EQ(cambios, 1);
    onDialog = nullptr;
    frmReportesExportar exportar(ventana.get());
    exportar.show();
    press(exportar.cboExportFormat, Qt::Key_Escape);
    EXPECT_FALSE(exportar.isVisible());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about(ventana.get());
        about.show();
        press(about.cmdOK, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }

    // The sign-in over a session ("Login"): Escape cancels and the session goes on; Enter in
    // the password box signs in.
    ingreso = [&](frmSplash& d) {
        d.show();
        press(d.txtUserName, Qt::Key_Escape);
    };
    onDialog = nullptr;
    ventana->mnuSegLogin_Click();
    EXPECT_EQ(finesPrograma, 0);
    ingreso = [&](frmSplash& d) {
        d.show();
        QTest::keyClicks(d.txtUserName, QStringLiteral("ADMIN"));
        press(d.txtUserName, Qt::Key_Return);
        EXPECT_TRUE(d.txtPassword->hasFocus() || QApplication::focusWidget() == d.txtPassword);
        QTest::keyClicks(d.txtPassword, QStringLiteral("Adm1n"));
        press(d.txtPassword, Qt::Key_Return);
        EXPECT_TRUE(d.SignedIn());
    };
    const int ingresos = ingresosMostrados;
    ventana->mnuSegLogin_Click();
    EXPECT_EQ(ingresosMostrados, ingresos + 1);
}

}  // namespace
