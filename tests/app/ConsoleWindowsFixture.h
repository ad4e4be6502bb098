#pragma once

// The whole console on one database (main and security alike), signed in as the
// administrator, with rows in every table a window shows: enough users to scroll the user
// grid, systems with menu items and profiles, a menu tree, the company row. Windows open
// through the main window's menu handlers, as a user opens them; a modal dialog of ours is
// shown for real (not modal) to the test's `onDialog`, which closes it.

#include "db/Schema.h"
#include "maintenance/FrmTablas.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/forms/Measures.h"
#include "platform/forms/Seams.h"
#include "platform/skin/Skn.h"
#include "shell/MDIMenu.h"
#include "tests/support/SeamsFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>

#include <functional>

namespace testapp {

class ConsoleWindows : public testsupport::SeamsFixture {
protected:
    void SetUp() override
    {
        SeamsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The main database's own tables beside the security set.
        for (const db::ScriptStatement& st : db::scriptStatements(db::sqliteScript()))
            if (st.section == QLatin1String("main")) {
                QSqlQuery q(Db());
                ASSERT_TRUE(q.exec(st.sql)) << st.sql.toStdString();
            }
        for (int i = 1; i <= 24; ++i)
            AddUser(QStringLiteral("USUARIO%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("clave"),
                    i % 5 == 0);
        // A name wider than the first and the last, amid the lists that show users.
        AddUser(QStringLiteral("USUARIO10 DE GUARDIA"), QStringLiteral("clave"));
        Exec("UPDATE Sistemas SET BaseDatos = 'principal' WHERE SistemaId = 1");
        for (const char* item : {"mnuAccesos", "mnuPermisos", "mnuTablas", "mnuUsuarios"})
            MenuId(testsupport::kSistemaId, QString::fromLatin1(item));
        Exec("UPDATE Menu SET Padre = 'mnuAccesos' WHERE Nombre = 'mnuPermisos'");
        Exec("UPDATE Menu SET Padre = 'mnuTablas' WHERE Nombre = 'mnuUsuarios'");
        Exec(
            "INSERT INTO Funciones (Nombre, MenuId, SistemaId, Borrado) SELECT 'Alta de permisos', MenuId, SistemaId, 0"
            " FROM Menu WHERE Nombre = 'mnuPermisos'");
        Grant(adminId, {QStringLiteral("mnuPermisos")});
        for (const auto& r : {std::pair{"Accesos", ""},
                              {"Configuración de Permisos", "Accesos"},
                              {"Tablas", ""},
                              {"Usuarios", "Tablas"}})
            Exec("INSERT INTO Menu1 (Nombre, NombreReal, Padre, SistemaId) VALUES (?, ?, ?, 1)",
                 {QString::fromUtf8(r.first), QString::fromUtf8(r.first) + QStringLiteral(" del sistema"),
                  QString::fromUtf8(r.second)});
        Exec("INSERT INTO Sistema (nombre, NombreTitular, EmpresaNombre, Direccion, Telefono, CodigoPostal,"
             " CuitNumero) VALUES ('LA EMPRESA', 'Titular', 'La Empresa SA', 'Calle Larga 1234, Ciudad',"
             " '4444-5555', '1000', '30-11111111-9')");

        forms::Seams& s = forms::seams();
        // A name asked for (a new profile's) is not given.
        s.inputBox = [](const QString&, const QString&, const QString&) { return QString(); };
        auto previo = s.showModal;
        s.showModal = [this, previo](QDialog* d) -> int {
            if (!onDialog)
                return previo(d);
            d->show();
            QCoreApplication::processEvents();
            onDialog(d);
            const int r = d->result();
            if (d->isVisible())
                d->done(QDialog::Rejected);
            return r;
        };
        MDIMenu& w = Abrir();
        w.resize(1400, 950);
        w.show();
    }

    // "" for none, else a file of skins/ ("Clasico.skn").
    void Skin(const QString& file)
    {
        if (file.isEmpty())
            return;
        ventana->Skn()->CargarSkin(QStringLiteral(SEG_SOURCE_DIR "/skins/") + file);
        ventana->Skn()->AplicarSkin(ventana.get());
    }

    // The child window a menu handler opened, shown and active.
    QWidget* Open(void (MDIMenu::*handler)(), const QString& form)
    {
        (ventana.get()->*handler)();
        QCoreApplication::processEvents();
        return ventana->OpenChild(form);
    }

    // A window no menu item opens, as the main window opens one: from the registry, in a
    // sub-window of its area, shown and active. The template is given the systems table.
    QWidget* OpenUnlisted(const QString& form)
    {
        QWidget* w = forms::CreateWindow(form);
        if (auto* t = qobject_cast<FrmTablas*>(w))
            t->Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
        QMdiSubWindow* sub = ventana->Workspace()->addSubWindow(w);
        w->show();
        sub->show();
        ventana->Workspace()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        return w;
    }

    // As its close box closes it: the window and its frame go.
    static void Close(QWidget* w)
    {
        forms::FrameWidget(w)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::function<void(QDialog*)> onDialog;
};

}  // namespace testapp
