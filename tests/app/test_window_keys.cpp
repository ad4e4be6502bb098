// The console by keyboard, through real key events at the control that has the focus: in
// every window with buttons, Alt and each button's letter presses that button and no other,
// in each state, with the main window's menu bar there; the menu bar keeps F10 and the
// letters no button uses; after a save by its key the focus stays in the window.

#include "tests/app/ConsoleWindowsFixture.h"

#include "foundation/FrmMsg.h"
#include "maintenance/MaintenanceWindow.h"
#include "platform/forms/TextBox.h"
#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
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
        if (HasFatalFailure()) return;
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
            if (b->isVisible() && b->isEnabled() && !letterOf(b).isNull() && (letter.isNull() || letterOf(b) == letter))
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
        if (state == QLatin1String("agregando")) agregar->click();
        if (state == QLatin1String("editando")) editar->click();
        QCoreApplication::processEvents();
    }

    void CloseForm(QPointer<QWidget> w)
    {
        if (!w) return;
        if (auto* m = qobject_cast<MaintenanceWindow*>(w); m && m->IsEditing()) {
            respuestas = {6};
            m->CmdABM(1)->click();
        }
        Close(w);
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
                if (!letters.contains(letterOf(b))) letters.append(letterOf(b));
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
                    EXPECT_EQ(spy->count(), target.size() == 1 && name == first ? 1 : 0) << name.toStdString();
                if (target.size() > 1) {
                    EXPECT_EQ(QApplication::focusWidget(), target.first()) << "several: the first takes the focus";
                }
                // Whatever the button did, the window that stays keeps the keyboard.
                if (f && f->isVisible() && dialogos == 0) {
                    EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget()))
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
                }
                CloseForm(f);
            }
        }
}

TEST_F(WindowKeys, AfterASaveByItsKeyTheFocusStaysAndTheNextKeyWorks)
{
    for (const Ventana& v : kVentanas) {
        const QString form = QString::fromLatin1(v.form);
        if (!v.states.contains("agregando")) continue;
        SCOPED_TRACE(v.form);
        QPointer<QWidget> w = OpenForm(v);
        auto* m = qobject_cast<MaintenanceWindow*>(w.data());
        ASSERT_NE(m, nullptr);
        Key(Qt::Key_A, Qt::AltModifier);  // Agregar
        ASSERT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Grabar"));
        // A name typed in the name box, where the add leaves the focus.
        forms::TextBox* nombre = form == QLatin1String("FrmPlanCuentas") ? m->TxtData(0) : m->TxtData(1);
        nombre->setFocus();
        // The systems table (FrmTablas opens it too) takes its key as typed.
        if (form == QLatin1String("FrmSistemas") || form == QLatin1String("FrmTablas")) {
            m->TxtData(0)->setFocus();
            QTest::keyClicks(m->TxtData(0), form == QLatin1String("FrmTablas") ? QStringLiteral("8") : QStringLiteral("9"));
        }
        nombre->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NUEVO"));
        mensajes.clear();
        Key(Qt::Key_G, Qt::AltModifier);  // Grabar, from the box
        ASSERT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Agregar")) << (mensajes + Textos(false)).join(u'|').toStdString();
        EXPECT_TRUE(m->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        Key(Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(m->CmdABM(0)->text(), QStringLiteral("&Grabar")) << "Alt+A adds again";
        CloseForm(w);
    }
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
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) Key(Qt::Key_Escape);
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

}  // namespace
