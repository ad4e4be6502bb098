#pragma once

// FrmTablas on a real main database: tables of a few rows, a main window with its MDI area
// as the console's, the window opened the way the main window opens a child (load, a
// sub-window, shown, activated), and the program's box answered from a queue.

#include "maintenance/FrmTablas.h"
#include "maintenance/clsABM.h"
#include "platform/forms/Measures.h"
#include "platform/grid/FlexGrid.h"
#include "tests/maintenance/MaintenanceFixture.h"
#include "tests/platform/forms/OpenInArea.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace tablastest {

class FrmTablasTest : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        boxText = testfoundation::BoxText::Text;
        Exec(QStringLiteral("CREATE TABLE Rubros (RubroId INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " Nombre varchar(50) COLLATE NOCASE NULL, Codigo varchar(10) COLLATE NOCASE NULL,"
                            " Borrado bit NOT NULL DEFAULT 0)"));
        for (const char* n : {"FERRETERIA", "ALMACEN", "BAZAR"})
            Exec(QStringLiteral("INSERT INTO Rubros (Nombre, Codigo) VALUES (?, ?)"),
                 {QString::fromLatin1(n), QString::fromLatin1(n).left(3)});
        Exec(QStringLiteral("CREATE TABLE Categorias (CategoriaId INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " Nombre varchar(50) COLLATE NOCASE NULL, Basico money NULL,"
                            " Borrado bit NOT NULL DEFAULT 0)"));
        Exec(QStringLiteral("INSERT INTO Categorias (Nombre, Basico) VALUES ('PEON', 1234.5)"));
        Exec(QStringLiteral("CREATE TABLE Vacia (VaciaId INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " Nombre varchar(50) COLLATE NOCASE NULL, Borrado bit NOT NULL DEFAULT 0)"));
        Exec(QStringLiteral("CREATE TABLE Monedas (MonedaId int NOT NULL PRIMARY KEY,"
                            " Nombre varchar(30) COLLATE NOCASE NULL, Borrado bit NOT NULL DEFAULT 0)"));
        Exec(QStringLiteral("INSERT INTO Monedas (MonedaId, Nombre) VALUES (1, 'PESO')"));

        principal = std::make_unique<QMainWindow>();
        area = new QMdiArea(principal.get());
        principal->setCentralWidget(area);
        principal->resize(1000, 760);
        forms::RegisterMainWindow(principal.get());
        principal->show();
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    }

    void TearDown() override
    {
        area = nullptr;
        principal.reset();
        MaintenanceFixture::TearDown();
    }

    // As the main window opens a child: made and loaded, in a sub-window, shown, active.
    FrmTablas* Abrir(const QString& tabla, const QString& clave, bool identity = true)
    {
        auto* w = new FrmTablas;
        w->Parametro(tabla, clave, QString(), identity);
        return Mostrar(w);
    }
    // A window made by the caller, loaded, in a sub-window, shown, active.
    template <class Ventana>
    Ventana* Mostrar(Ventana* w)
    {
        return testforms::ShowInArea(area, w);
    }

    static QMdiSubWindow* Marco(MaintenanceWindow* w)
    {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget());
    }

    // Closes as the close box does; true when the window went.
    static bool Cerrar(MaintenanceWindow* w)
    {
        QPointer<MaintenanceWindow> vivo(w);
        Marco(w)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return vivo.isNull();
    }

    // A click of button i through the window's handler, as the button's Click reaches it.
    static void Boton(MaintenanceWindow* w, int i) { emit w->CmdABM(i)->clicked(); }

    static QStringList Columna(const grid::FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

    std::unique_ptr<QMainWindow> principal;
    QMdiArea* area = nullptr;
};

}  // namespace tablastest
