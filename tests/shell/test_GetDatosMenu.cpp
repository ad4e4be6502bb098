/*
 * Checks the harvest that copies the menu items of the main window into the Menu table, one row
 * per item under a system. Most tests build a list of items, turn it into a registered MenuModel
 * with Ventana, run GetDatosMenu and read the table back through Filas. What they protect is the
 * identity and order of the stored rows: an item found again keeps its MenuId, the numbering is
 * closed up from 1, and a failure changes nothing. The registered model is global to basUsuarios,
 * so a window must be registered before the harvest that should see it, and released at the end of
 * the test. Several tests harvest twice, because the outcome of a run depends on what the previous
 * one stored.
 */
#include "shell/GetDatosMenu.h"

#include "foundation/basConexiones.h"
#include "platform/ado/Connection.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/vb/ErrObject.h"
#include "shell/MDIMenu.h"
#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"
#include "tests/shell/ConsoleMenuFixture.h"
#include "tests/support/SeamsFixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <vector>

namespace {

using testsupport::kSistemaId;

// One stored row as the tests compare it. padre stays a QVariant so that NULL and the empty string
// can be told apart. The defaulted equality includes menuId, so comparing two whole lists also
// shows that no row was replaced by another with the same content.
struct Fila {
    int menuId;
    QString nombre, nombreReal;
    QVariant padre;
    int nro, borrado;
    bool operator==(const Fila&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Fila. It prints a NULL parent as NULL and an empty one as nothing between the label and nro,
// since failures here often turn on that difference.
void PrintTo(const Fila& f, std::ostream* os)
{
    *os << f.menuId << " " << f.nombre.toStdString() << " '" << f.nombreReal.toStdString()
        << "' padre=" << (f.padre.isNull() ? std::string("NULL") : f.padre.toString().toStdString())
        << " nro=" << f.nro << " borrado=" << f.borrado;
}

// A menu item of a window built by a test.
struct Item {
    QString nombre, titulo;
    int nivel;
    QString padre;  // the menu it sits in (for the model; the harvest works parents out itself)
};

// Gives the console's items in window order, which is the order the first harvest numbers them in.
// The copy ends at the item named MenuCierre, so neither that item nor anything after it in the
// list is included.
std::vector<Item> ConsoleItems()
{
    std::vector<Item> out;
    for (const MainMenuItem& it : MainMenuItems) {
        if (QString::fromUtf8(it.name) == QLatin1String(basUsuarios::MenuCierre))
            break;
        out.push_back({QString::fromUtf8(it.name), QString::fromUtf8(it.caption), it.level,
                       QString::fromUtf8(it.parent)});
    }
    return out;
}

// The name must be in the list in this exact case, because callers use the result at once. An
// insert or erase on the vector invalidates the iterator, so callers search again after each
// change and never keep one.
std::vector<Item>::iterator Buscar(std::vector<Item>& items, const char* nombre)
{
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const Item& i) { return i.nombre == QLatin1String(nombre); });
    EXPECT_NE(it, items.end()) << nombre;
    return it;
}

class HarvestTest : public testsupport::SeamsFixture {
protected:
    void TearDown() override
    {
        // basUsuarios holds a plain pointer to the model, so it is released before the model is
        // destroyed.
        basUsuarios::SetMenuPrincipal(nullptr);
        modelo.reset();
        SeamsFixture::TearDown();
    }

    // Registers a window of these items as the main window's menus.
    void Ventana(const std::vector<Item>& items)
    {
        // A later call in the same test replaces the model, which is how a changed window is
        // simulated. The new one is registered once it is complete.
        modelo = std::make_unique<MenuModel>();
        // These controls are not menu items. The tests compare exact row counts, so a row made
        // from one of them would show.
        modelo->AddControl(QStringLiteral("dlg"));
        modelo->AddControl(QStringLiteral("StatusBar"));
        modelo->AddControl(QStringLiteral("Skn"));
        for (const Item& i : items)
            modelo->AddMenuItem(i.nombre, i.titulo, i.nivel, i.padre);
        // These two follow the real items and must leave no row either.
        modelo->AddMenuItem(QStringLiteral("mnuopcion"), QString(), basUsuarios::NivelMenu);
        modelo->AddMenuItem(QStringLiteral("mnuopciones"), QString(), 0, QStringLiteral("mnuopcion"), 0);
        basUsuarios::SetMenuPrincipal(modelo.get());
    }

    // The order by Nro and then MenuId lets a test compare position i with number i + 1. Nro and
    // Borrado go through toInt, which turns a NULL into 0, so a test that cares about NULL there
    // has to ask the database itself.
    std::vector<Fila> Filas(int sistemaId = kSistemaId)
    {
        std::vector<Fila> out;
        QSqlQuery q = Query("SELECT MenuId, Nombre, NombreReal, Padre, Nro, Borrado FROM Menu"
                            " WHERE SistemaId = ? ORDER BY Nro, MenuId",
                            {sistemaId});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3),
                           q.value(4).toInt(), q.value(5).toInt()});
        return out;
    }

    static QStringList Nombres(const std::vector<Fila>& filas)
    {
        QStringList out;
        for (const Fila& f : filas)
            out << f.nombre;
        return out;
    }

    // The result points into the vector that was passed, so the vector must be a named one that
    // outlives the pointer. nullptr is the normal answer for an item that should have no row.
    static const Fila* De(const std::vector<Fila>& filas, const char* nombre)
    {
        for (const Fila& f : filas)
            if (f.nombre == QLatin1String(nombre))
                return &f;
        return nullptr;
    }

    // Owned here; basUsuarios is handed the raw pointer.
    std::unique_ptr<MenuModel> modelo;
};

// The console's own window, created for the run and gone after it.
TEST_F(HarvestTest, ConsoleWindowGivesItsThirtyTwoItemsInWindowOrder)
{
    // A row of system 2 whose number, 9, also falls within the 1 to 32 that the harvest hands out,
    // so a renumbering that forgot to filter by system would change it.
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES ('mnuOtro', 'Otro', '', 2, 9, 0)");
    // With nothing registered, the harvest has to make its own window. Afterwards both the
    // registered menu and the main window must be empty again, and no sign-in may have been shown
    // on the way.
    ASSERT_EQ(basUsuarios::MenuPrincipal(), nullptr);

    EXPECT_TRUE(basUsuarios::GetDatosMenu());

    EXPECT_EQ(basUsuarios::MenuPrincipal(), nullptr);
    EXPECT_EQ(forms::MainWindow(), nullptr);
    EXPECT_EQ(ingresosMostrados, 0);

    const std::vector<Fila> filas = Filas();
    // An assertion and not an expectation, because the loop below indexes the expected items by
    // the rows found.
    ASSERT_EQ(filas.size(), 32u);
    // Parents as the level marks give them: mnuAgenda, a level-0 item after the submenu,
    // goes back to mnuEscritorio; the submenu's items belong to mnuEscOficina.
    const std::vector<Item> esperado = ConsoleItems();
    for (size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(esperado[i].nombre.toStdString());
        EXPECT_EQ(filas[i].nombre, esperado[i].nombre);
        EXPECT_EQ(filas[i].nro, int(i) + 1);
        EXPECT_EQ(filas[i].padre.toString(), esperado[i].padre);
        // A top-level menu stores an empty string as its parent. toString gives the same for NULL,
        // so the line above could not tell the two apart.
        EXPECT_FALSE(filas[i].padre.isNull());
        // The caption is stored without its accelerator marks: "&Ayuda" becomes "Ayuda".
        EXPECT_EQ(filas[i].nombreReal, QString(esperado[i].titulo).remove(QLatin1Char('&')));
        EXPECT_EQ(filas[i].borrado, 0);
    }
    EXPECT_EQ(De(filas, "mnuPermisos")->nombreReal, QString::fromUtf8("Configuración de Permisos"));
    EXPECT_EQ(De(filas, "mnuAyuda")->nombreReal, QStringLiteral("Ayuda"));
    EXPECT_EQ(De(filas, "mnuopcion"), nullptr);
    EXPECT_EQ(De(filas, "mnuopciones"), nullptr);
    // Another system's rows are not touched.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Menu WHERE SistemaId = 2 AND Nro = 9").toInt(), 1);

    // Nothing changed in the window: nothing changes in the table.
    basUsuarios::GetDatosMenu();
    EXPECT_EQ(Filas(), filas);
}

// The window in use is walked as it is and stays.
TEST_F(HarvestTest, OpenMainWindowIsWalkedAndKept)
{
    MDIMenu& w = Abrir();
    ASSERT_EQ(basUsuarios::MenuPrincipal(), &w.Menu());
    basUsuarios::GetDatosMenu();
    EXPECT_EQ(Filas().size(), 32u);
    EXPECT_EQ(basUsuarios::MenuPrincipal(), &w.Menu());
    EXPECT_EQ(forms::MainWindow(), &w);
}

TEST_F(HarvestTest, ChangedWindowUpdatesAddsDeletesAndRenumbers)
{
    std::vector<Item> items = ConsoleItems();
    Ventana(items);
    // The first harvest fills the table, and its rows are the baseline for the MenuIds and the
    // order checked after the second one.
    basUsuarios::GetDatosMenu();
    const std::vector<Fila> antes = Filas();
    ASSERT_EQ(antes.size(), 32u);

    Buscar(items, "mnuUsuarios")->titulo = QStringLiteral("&Usuarios del Sistema");
    // Moved from Tablas to Sistema.
    {
        // The item is copied before the erase, which would leave a reference to it pointing at its
        // neighbour. The place after mnuSalir is then searched for in the shortened list.
        Item arbol = *Buscar(items, "mnuArbol");
        items.erase(Buscar(items, "mnuArbol"));
        arbol.padre = QStringLiteral("mnuSistema");
        items.insert(Buscar(items, "mnuSalir") + 1, arbol);
    }
    // Moved to the top level: a menu of its own at the end.
    {
        Item acerca = *Buscar(items, "mnuAcercaDe");
        items.erase(Buscar(items, "mnuAcercaDe"));
        acerca.nivel = basUsuarios::NivelMenu;
        acerca.padre.clear();
        items.push_back(acerca);
    }
    items.erase(Buscar(items, "mnuIndice"));
    // The name is what identifies an item. Renaming one therefore counts as a removal and an
    // addition: mnuBusqueda loses its row, and mnuBuscar gets a new one with a higher MenuId.
    Buscar(items, "mnuBusqueda")->nombre = QStringLiteral("mnuBuscar");
    // mnuNotas goes into the middle of the window, yet its row is expected among the last, because
    // an item without a stored row is numbered after those that have one.
    items.insert(Buscar(items, "mnuAgenda"),
                 {QStringLiteral("mnuNotas"), QStringLiteral("&Notas"), 0, QStringLiteral("mnuEscritorio")});
    Ventana(items);

    basUsuarios::GetDatosMenu();
    const std::vector<Fila> despues = Filas();

    const Fila* usuarios = De(despues, "mnuUsuarios");
    ASSERT_TRUE(usuarios);
    EXPECT_EQ(usuarios->menuId, De(antes, "mnuUsuarios")->menuId);
    EXPECT_EQ(usuarios->nombreReal, QStringLiteral("Usuarios del Sistema"));
    EXPECT_EQ(De(despues, "mnuArbol")->padre.toString(), QStringLiteral("mnuSistema"));
    EXPECT_EQ(De(despues, "mnuArbol")->menuId, De(antes, "mnuArbol")->menuId);
    const Fila* acerca = De(despues, "mnuAcercaDe");
    ASSERT_TRUE(acerca);
    EXPECT_EQ(acerca->padre.toString(), QString());
    EXPECT_FALSE(acerca->padre.isNull());
    EXPECT_EQ(De(despues, "mnuIndice"), nullptr);
    EXPECT_EQ(De(despues, "mnuBusqueda"), nullptr);
    ASSERT_TRUE(De(despues, "mnuBuscar"));
    EXPECT_GT(De(despues, "mnuBuscar")->menuId, antes.back().menuId);
    EXPECT_EQ(De(despues, "mnuNotas")->padre.toString(), QStringLiteral("mnuEscritorio"));

    // Numbering: the stored rows in their stored order, then the new ones in window order.
    QStringList orden = Nombres(antes);
    orden.removeAll(QStringLiteral("mnuIndice"));
    orden.removeAll(QStringLiteral("mnuBusqueda"));
    // Of the 32 stored rows two are gone, so the other 30 take 1 to 30, mnuNotas takes 31 and
    // mnuBuscar 32. The moved items keep their old places in this order although their places in
    // the window changed.
    orden << QStringLiteral("mnuNotas") << QStringLiteral("mnuBuscar");
    EXPECT_EQ(Nombres(despues), orden);
    for (size_t i = 0; i < despues.size(); ++i) {
        EXPECT_EQ(despues[i].nro, int(i) + 1);
        EXPECT_EQ(despues[i].borrado, 0);
    }
}

TEST_F(HarvestTest, StoredNullsAreFilledAndMovedItemLosesItsParent)
{
    // Rows stored by older harvests or by hand: Null caption, Null parent.
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES ('mnuAccesos', NULL, 'mnuViejo', 1, 1, 0)");
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES ('mnuPermisos', 'Configuración de Permisos', NULL, 1, 2, 0)");
    Ventana({{QStringLiteral("mnuAccesos"), QStringLiteral("&Accesos"), basUsuarios::NivelMenu, {}},
             {QStringLiteral("mnuPermisos"), QString::fromUtf8("&Configuración de Permisos"), 0,
              QStringLiteral("mnuAccesos")}});

    basUsuarios::GetDatosMenu();

    const std::vector<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 2u);
    // The NULL caption was filled from the window, and the parent mnuViejo was replaced by an
    // empty string because mnuAccesos is now a top-level menu.
    EXPECT_EQ(filas[0].nombreReal, QStringLiteral("Accesos"));
    EXPECT_FALSE(filas[0].padre.isNull());
    EXPECT_EQ(filas[0].padre.toString(), QString());
    EXPECT_EQ(filas[1].padre.toString(), QStringLiteral("mnuAccesos"));
}

// A stored name in another case is the same item: its row stays, with its MenuId (and so
// its grants), and no second row is added.
TEST_F(HarvestTest, StoredNameInAnotherCaseKeepsItsRow)
{
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES ('MNUACCESOS', 'Accesos', '', 1, 1, 0)");
    const int id = Scalar("SELECT MenuId FROM Menu WHERE Nombre = 'MNUACCESOS'").toInt();
    Ventana({{QStringLiteral("mnuAccesos"), QStringLiteral("&Accesos"), basUsuarios::NivelMenu, {}}});

    basUsuarios::GetDatosMenu();

    const std::vector<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].menuId, id);
    // Compared in lower case, so the test accepts either spelling of the stored name; what it
    // fixes is the MenuId and the single row.
    EXPECT_EQ(filas[0].nombre.toLower(), QStringLiteral("mnuaccesos"));
    EXPECT_EQ(filas[0].nro, 1);
}

// A stored row that the server gives in another order still numbers by (Nro, MenuId).
TEST_F(HarvestTest, RenumberingFollowsStoredOrder)
{
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES ('mnuB', 'B', 'mnuA', 1, 5, 0)");
    Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
         " VALUES ('mnuA', 'A', '', 1, 3, 0)");
    Ventana({{QStringLiteral("mnuA"), QStringLiteral("A"), basUsuarios::NivelMenu, {}},
             {QStringLiteral("mnuB"), QStringLiteral("B"), 0, QStringLiteral("mnuA")},
             {QStringLiteral("mnuC"), QStringLiteral("C"), 0, QStringLiteral("mnuA")}});
    basUsuarios::GetDatosMenu();
    // mnuB was inserted first but carries the higher number, 5 against 3, so mnuA must come before
    // it. mnuC has no stored row and follows them.
    EXPECT_EQ(Nombres(Filas()), (QStringList{"mnuA", "mnuB", "mnuC"}));
}

// A stored row marked seen (true) or never marked (Null, as a table of an older installation
// allows) whose item is gone is numbered once more, and goes with the next harvest.
TEST_F(HarvestTest, RowMarkedSeenOrNullSurvivesOneRun)
{
    Exec("CREATE TABLE MenuAntiguo (MenuId INTEGER PRIMARY KEY AUTOINCREMENT,"
         " Nombre varchar(100) COLLATE NOCASE NULL, NombreReal varchar(100) COLLATE NOCASE NULL,"
         " Padre varchar(100) COLLATE NOCASE NULL, SistemaId int NOT NULL, Nro smallint NULL,"
         " Borrado bit NULL)");
    Exec("DROP TABLE Menu");
    Exec("ALTER TABLE MenuAntiguo RENAME TO Menu");
    // The catalogue cached for the dropped table does not describe the new one, whose Borrado
    // accepts NULL. It is cleared again at the end of the test so that this layout is not carried
    // over to another one.
    ado::Connection::clearCatalogueCache();
    const struct {
        const char* nombre;
        QVariant borrado;
    } guardadas[] = {
        {"mnuA", 0},
        {"mnuVisto", 1},
        {"mnuNulo", QVariant()},
        {"mnuIdo", 0},
    };
    int nro = 0;
    for (const auto& g : guardadas)
        Exec("INSERT INTO Menu (Nombre, NombreReal, Padre, SistemaId, Nro, Borrado)"
             " VALUES (?, 'x', '', 1, ?, ?)",
             {QString::fromUtf8(g.nombre), ++nro, g.borrado});
    Ventana({{QStringLiteral("mnuA"), QStringLiteral("A"), basUsuarios::NivelMenu, {}},
             {QStringLiteral("mnuB"), QStringLiteral("B"), 0, QStringLiteral("mnuA")}});

    basUsuarios::GetDatosMenu();
    std::vector<Fila> filas = Filas();
    // mnuIdo, stored with 0 and not found, goes at once. mnuVisto and mnuNulo stay for this run as
    // numbers 2 and 3, and the new mnuB becomes 4.
    EXPECT_EQ(Nombres(filas), (QStringList{"mnuA", "mnuVisto", "mnuNulo", "mnuB"}));
    for (size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i].nro, int(i) + 1);
        EXPECT_EQ(filas[i].borrado, 0);
    }
    // Counted in SQL because Filas shows a NULL mark as 0, which would satisfy the loop above.
    EXPECT_FALSE(Scalar("SELECT COUNT(*) FROM Menu WHERE Borrado IS NULL").toBool());

    // The first run left every mark at 0, so the two rows with no item behind them no longer have
    // anything to keep them and are removed now.
    basUsuarios::GetDatosMenu();
    EXPECT_EQ(Nombres(Filas()), (QStringList{"mnuA", "mnuB"}));
    ado::Connection::clearCatalogueCache();
}

// A submenu header right after the items of another submenu, with no level-0 item between,
// takes that submenu's header as its parent; the level-0 item after it goes back to the one
// the first submenu ended in.
TEST_F(HarvestTest, SubmenuRightAfterAnotherSubmenusItems)
{
    Ventana(
        {{QStringLiteral("mnuA"), QStringLiteral("A"), basUsuarios::NivelMenu, {}},
         {QStringLiteral("mnuS1"), QStringLiteral("S1"), basUsuarios::NivelSubmenu, QStringLiteral("mnuA")},
         {QStringLiteral("mnuS1a"), QStringLiteral("S1a"), basUsuarios::NivelItemSubmenu,
          QStringLiteral("mnuS1")},
         {QStringLiteral("mnuS2"), QStringLiteral("S2"), basUsuarios::NivelSubmenu, QStringLiteral("mnuA")},
         {QStringLiteral("mnuS2a"), QStringLiteral("S2a"), basUsuarios::NivelItemSubmenu,
          QStringLiteral("mnuS2")},
         {QStringLiteral("mnuB"), QStringLiteral("B"), 0, QStringLiteral("mnuA")},
         {QStringLiteral("mnuC"), QStringLiteral("C"), basUsuarios::NivelMenu, {}}});
    basUsuarios::GetDatosMenu();
    const std::vector<Fila> filas = Filas();
    // The parents come from the levels and not from those given to the model, which names mnuA for
    // both mnuS2 and mnuB. mnuS2 comes while mnuS1 is still the current submenu and takes it as
    // parent; mnuB, back at level 0 after the items of mnuS2, returns to mnuS1 as well. mnuC opens
    // a new top-level menu and has none.
    const std::pair<const char*, const char*> padres[] = {
        {"mnuA", ""},        {"mnuS1", "mnuA"}, {"mnuS1a", "mnuS1"}, {"mnuS2", "mnuS1"},
        {"mnuS2a", "mnuS2"}, {"mnuB", "mnuS1"}, {"mnuC", ""},
    };
    ASSERT_EQ(filas.size(), std::size(padres));
    for (size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i].nombre, QString::fromUtf8(padres[i].first));
        EXPECT_EQ(filas[i].padre.toString(), QString::fromUtf8(padres[i].second)) << padres[i].first;
    }
}

TEST_F(HarvestTest, UnregisteredSystemShowsItsMessageAndWritesNothing)
{
    objSistema->StrSistema = QStringLiteral("NOREGISTRADO");
    EXPECT_FALSE(basUsuarios::GetDatosMenu()) << "nothing was harvested";
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_FALSE(cajas[0].propia);
    EXPECT_EQ(cajas[0].texto, QStringLiteral("El sistema no esta dado de alta en la Base de Sistemas"));
    EXPECT_EQ(cajas[0].estilo, forms::MsgBoxStyle::Exclamation);
    // The count has no filter by system, so a row stored under any other number would show too.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Menu").toInt(), 0);
}

// Any failure leaves the table as it was and reaches the caller with the trail.
TEST_F(HarvestTest, FailedRunWritesNothing)
{
    std::vector<Item> items = ConsoleItems();
    Ventana(items);
    basUsuarios::GetDatosMenu();
    const std::vector<Fila> antes = Filas();

    struct Caso {
        const char* que;
        std::function<void(std::vector<Item>&)> cambio;
    };
    const Caso casos[] = {
        {"name over 100",
         [](std::vector<Item>& v) {
             // 101 characters, one past the limit. SQLite does not enforce the length of a
             // varchar, so the declared width of the column alone would not stop it.
             v.insert(v.begin() + 1, {QString(101, QLatin1Char('n')), QStringLiteral("Largo"), 0,
                                      QStringLiteral("mnuAccesos")});
         }},
        {"caption over 100",
         [](std::vector<Item>& v) { Buscar(v, "mnuArbol")->titulo = QString(101, QLatin1Char('t')); }},
        // Refused by the database after earlier rows of the batch were sent.
        {"refused insert",
         [this](std::vector<Item>& v) {
             // RAISE(ABORT) undoes the statement that failed but leaves the transaction open with
             // its earlier changes, so putting the table back is up to the harvest. The trigger
             // reacts to this one name and does not disturb other inserts.
             Exec("CREATE TRIGGER IF NOT EXISTS rechazo BEFORE INSERT ON Menu"
                  " WHEN NEW.Nombre = 'mnuFalla' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
             // A removal and a changed caption go along with the refused item, so the run has
             // changes to existing rows to take back and not just a missing insert.
             v.erase(Buscar(v, "mnuIndice"));
             Buscar(v, "mnuUsuarios")->titulo = QStringLiteral("Otro");
             v.push_back(
                 {QStringLiteral("mnuFalla"), QStringLiteral("Falla"), 0, QStringLiteral("mnuAyuda")});
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case changes a copy, so the alterations of one do not add up with those of the
        // next.
        std::vector<Item> cambiados = items;
        // The change runs before the window is built from the list; the last case also creates its
        // trigger here, ahead of the harvest.
        c.cambio(cambiados);
        Ventana(cambiados);
        try {
            basUsuarios::GetDatosMenu();
            ADD_FAILURE() << "no error";
        } catch (const vb::ErrObject& e) {
            // The procedure adds its own name to the end of the source while the error passes
            // through, so the trail must finish with it.
            EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basUsuarios.GetDatosMenu")))
                << e.Source.toStdString();
        }
        // A transaction left open would also swallow the harvest of the next case, and the rows
        // read below could be ones that were never committed.
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        EXPECT_EQ(Filas(), antes);
    }
}

}  // namespace
