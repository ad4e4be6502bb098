// The profile save on a real SQLite database, with the editor's in-memory selections.

#include "tests/security/ProfileDbFixture.h"

#include "foundation/basConexiones.h"
#include "platform/ado/Enums.h"
#include "platform/vb/ErrObject.h"

namespace {

using namespace testsecurity;

// What Grabar adds to the end of an error's source as the error passes through it. Tests compare
// the end of the source, because the part before it depends on where the error arose.
const QString kTrail = QStringLiteral(" | clsSistemas | .Grabar");

// Works as the profile editor does: Cargar reads the selections, Marcar sets ticks in them, Grabar
// writes them, and the tables are then compared with the state before. The profiles, items and
// users come from ProfileDbFixture, where admin, consulta and otro are profile ids and menu and
// user map names to ids.
class GrabarTest : public ProfileDbFixture {
protected:
    // The editor's selections of a profile, as loaded.
    struct Seleccion {
        // Cargar fills these by position, so their order must match the order in its return
        // statement.
        ado::Recordset menu, funciones, usuarios;
    };
    // Menu and users go through the Copia functions, which give the recordsets that are ticked and
    // saved; the functions are passed on as read. Profile 0 gives the unticked lists that a new
    // profile starts from.
    Seleccion Cargar(std::int32_t perfil, int sistema)
    {
        ado::Recordset m = sis.GetMenu(perfil, sistema);
        ado::Recordset u = sis.GetUsuarios(perfil, sistema);
        return {CopiaMenu(m), sis.GetFunciones(perfil, sistema), CopiaUsuarios(u)};
    }

    // perfil goes in and comes out: 0 asks for a new profile and receives its id, any stored id
    // stays as it was.
    bool Grabar(Seleccion& s, std::int32_t& perfil, const QString& nombre, int sistema,
                const QString& strcat = QString())
    {
        return sis.Grabar(s.menu, s.funciones, s.usuarios, perfil, nombre, sistema, strcat);
    }

    // Runs a save that has to fail and hands back its error. If the save succeeds, the failure is
    // recorded with ADD_FAILURE, since FAIL cannot be used in a function that returns a value, and
    // the empty error is returned so the test can go on.
    vb::ErrObject ErrorDe(Seleccion& s, std::int32_t& perfil, const QString& nombre, int sistema,
                          const QString& strcat = QString())
    {
        try {
            Grabar(s, perfil, nombre, sistema, strcat);
        } catch (const vb::ErrObject& e) {
            return e;
        }
        ADD_FAILURE() << "the save succeeded";
        return {};
    }

    // Builds a selection that has its columns but no rows. Both kinds share the field list apart
    // from the key's name, and the matching Copia function then shapes it like a loaded one.
    static ado::Recordset Vacia(bool menu)
    {
        // Fields can be appended just while the recordset is closed, so Open comes last.
        ado::Recordset src = ado::Recordset::New();
        src.Fields().Append(menu ? QStringLiteral("menuid") : QStringLiteral("UsuarioId"), ado::adInteger);
        src.Fields().Append(QStringLiteral("nombre"), ado::adVarChar, 100);
        src.Fields().Append(QStringLiteral("nombrereal"), ado::adVarChar, 100);
        src.Fields().Append(QStringLiteral("padre"), ado::adVarChar, 100);
        src.Fields().Append(QStringLiteral("nro"), ado::adInteger);
        src.Fields().Append(QStringLiteral("Seleccion"), ado::adInteger);
        src.Open();
        return menu ? CopiaMenu(src) : CopiaUsuarios(src);
    }
};

// One save of a stored profile meets every pair (stored grant?, ticked?).
TEST_F(GrabarTest, StoredProfileGrantsFollowTheSelection)
{
    Seleccion s = Cargar(admin, kSis);
    // Each item states whether it is granted before, how it is ticked, and the name its grant
    // carries afterwards. mnuArchivo starts with an outdated name and ends with the current one;
    // mnuBaja is no longer a live item, so its grant must survive with the outdated name.
    struct Case {
        const char* item;
        bool stored, ticked;
        const char* after;  // NombreMenu after the save, nullptr: no grant
    } cases[] = {
        {"mnuArchivo", true, true, "mnuArchivo"},  // kept, its name refreshed
        {"mnuUsuarios", false, false, nullptr},    // an ungranted item before ...
        {"mnuAlta", true, false, nullptr},         // ... a granted one that is dropped
        {"mnuSalir", false, true, "mnuSalir"},     // added
        {"mnuAyuda", false, false, nullptr},
        {"mnuBaja", true, false, "viejo mnuBaja"},  // deleted item: not listed, kept as it was
    };
    for (const Case& c : cases) {
        // Checks the starting state first, so that a change in the fixture's data shows up here
        // and not as a puzzling result after the save.
        ASSERT_EQ(Grants(admin).contains(QString::fromUtf8(c.item)), c.stored) << c.item;
        // mnuBaja is absent from the selection, so there is no row to tick.
        if (QString::fromUtf8(c.item) != QLatin1String("mnuBaja")) {
            ASSERT_TRUE(Marcar(s.menu, "menuid", menu[QString::fromUtf8(c.item)], c.ticked));
        }
    }
    const Snapshot before = Snap();
    std::int32_t perfil = admin;
    // The name passed here must have no effect on a stored profile; the comparison of the profile
    // rows below would show it.
    EXPECT_TRUE(Grabar(s, perfil, QStringLiteral("ignorado"), kSis));
    EXPECT_EQ(perfil, admin);
    const auto grants = Grants(admin);
    for (const Case& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(grants.contains(item), c.after != nullptr) << c.item;
        if (c.after) {
            EXPECT_EQ(grants.value(item), QString::fromUtf8(c.after)) << c.item;
        }
    }
    // The three are mnuArchivo, mnuSalir and the kept mnuBaja. Filtering by system as well shows
    // that the added grant was stored under system 1.
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM PerfilesMenu WHERE PerfilId = ? AND SistemaId = 1", {admin}).toInt(), 3);
    // Nothing else moved: the profile rows, its functions, its members, the other profiles.
    const Snapshot after = Snap();
    EXPECT_EQ(after.perfiles, before.perfiles);
    EXPECT_EQ(after.funciones, before.funciones);
    EXPECT_EQ(after.usuarios, before.usuarios);
    // Consulta's grant keeps its outdated name, so the refresh is limited to the profile being
    // saved.
    EXPECT_EQ(Grants(consulta), (QMap<QString, QString>{{"mnuAyuda", "viejo mnuAyuda"}}));
}

TEST_F(GrabarTest, StoredProfileMembersFollowTheSelection)
{
    // DIEGO is a deleted user who still has a membership row. He is not in the selection, so no
    // case can untick him and he stays a member in all three.
    struct Case {
        const char* what;
        QMap<QString, bool> ticks;  // users whose flag changes
        QStringList members;        // members after the save
    } cases[] = {
        {"no change", {}, {"ANA", "DIEGO"}},
        {"a member dropped, a user added", {{"ANA", false}, {"CARLA", true}}, {"CARLA", "DIEGO"}},
        {"every user unticked: the deleted user's row stays", {{"ANA", false}}, {"DIEGO"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the stored profile as the fixture left it.
        Exec("DELETE FROM PerfilesUsuarios WHERE PerfilId = ?", {admin});
        for (const char* u : {"ANA", "DIEGO"})
            Exec("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) VALUES (1, ?, ?)",
                 {admin, user[QString::fromUtf8(u)]});
        // Load after the rows are reset, because the save works from what was read here.
        Seleccion s = Cargar(admin, kSis);
        // Just the named users are changed; the others keep the tick they were loaded with.
        for (auto it = c.ticks.cbegin(); it != c.ticks.cend(); ++it)
            ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user[it.key()], it.value()));
        std::int32_t perfil = admin;
        ASSERT_TRUE(Grabar(s, perfil, QString(), kSis)) << c.what;
        EXPECT_EQ(Members(admin), c.members) << c.what;
        // Counts members stored under a system other than 1, which a new row with a wrong system
        // id would add to.
        EXPECT_EQ(Scalar("SELECT count(*) FROM PerfilesUsuarios WHERE PerfilId = ? AND SistemaId <> 1",
                         {admin})
                      .toInt(),
                  0)
            << c.what;
    }
    // ANA belongs to this profile too, so taking her out of admin must not reach it.
    EXPECT_EQ(Members(otro), QStringList{"ANA"});
}

// A user selection of exactly one row is still a selection: ticked makes a member, unticked
// takes the member out, for stored and new profiles alike.
TEST_F(GrabarTest, WithOneLiveUserMembershipFollowsTheTick)
{
    // DIEGO is deleted already, so after this ANA is the one user left in the list.
    Exec("UPDATE Usuarios SET Borrado = 1 WHERE Nombre IN ('CARLA', 'BRUNO')");
    // Members who are deleted are not listed and so keep their rows: DIEGO in admin, BRUNO in
    // consulta. That is why ticking ANA in consulta gives ANA and BRUNO, while a new profile gets
    // ANA alone.
    struct Case {
        const char* what;
        int perfil;  // 0: a new profile
        bool tick;
        QStringList members;
    } cases[] = {
        {"a member unticked", admin, false, {"DIEGO"}},
        {"a user ticked", consulta, true, {"ANA", "BRUNO"}},
        {"ticked in a new profile", 0, true, {"ANA"}},
    };
    for (const Case& c : cases) {
        Seleccion s = Cargar(c.perfil, kSis);
        // The case depends on a single row, so stop if the load gives another number.
        ASSERT_EQ(s.usuarios.RecordCount(), 1) << c.what;
        ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user["ANA"], c.tick)) << c.what;
        std::int32_t perfil = c.perfil;
        ASSERT_TRUE(Grabar(s, perfil, QStringLiteral("UNO"), kSis)) << c.what;
        QStringList members = Members(perfil);
        // Sorted so that the comparison does not hang on the order in which rows were inserted.
        members.sort();
        EXPECT_EQ(members, c.members) << c.what;
    }
}

TEST_F(GrabarTest, SavingWithoutChangesOnlyRefreshesNames)
{
    Seleccion s = Cargar(admin, kSis);
    // The state before the save is edited below into the state expected after it, so everything
    // not edited must come back identical.
    Snapshot expected = Snap();
    std::int32_t perfil = admin;
    ASSERT_TRUE(Grabar(s, perfil, QString(), kSis));
    // Grants of admin in system 1 lose the outdated prefix, except mnuBaja's, which the save does
    // not see.
    for (QString& row : expected.menu)
        if (row.startsWith(QStringLiteral("1|%1|").arg(admin)) && !row.endsWith(QLatin1String("mnuBaja")))
            row.replace(QStringLiteral("viejo "), QString());
    // Rows whose text has changed may sort elsewhere, and the snapshot is compared in order.
    expected.menu.sort();
    EXPECT_EQ(Snap(), expected);
}

TEST_F(GrabarTest, EmptySelectionsAddAndDeleteNothing)
{
    // A system without live items and a database without live users give empty selections.
    Seleccion s{Vacia(true), ado::Recordset::New(), Vacia(false)};
    const Snapshot before = Snap();
    std::int32_t perfil = admin;
    ASSERT_TRUE(Grabar(s, perfil, QString(), kSis));
    EXPECT_EQ(Snap(), before);
    // A save with nothing to write still has to close the transaction.
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
}

TEST_F(GrabarTest, FunctionListIsStoredOnlyWhenNotEmpty)
{
    // perfilFijo is a marker, because the real ids are known at run time: -1 stands for admin, -2
    // for consulta, and 0 fills the place for new profiles. Admin has a functions row at the start
    // and consulta has none.
    struct Case {
        const char* what;
        bool nuevo;
        int perfilFijo;  // stored profile used when not new
        const char* strcat;
        QStringList rows;  // PerfilesFunciones of the profile after: FuncionId|categorias
    } cases[] = {
        {"empty list, stored row untouched", false, -1, "", {"0|1,2"}},
        {"stored row takes the list unchanged", false, -1, "7, 8,9", {"0|7, 8,9"}},
        {"a profile without a row gets one with FuncionId 0", false, -2, "3", {"0|3"}},
        {"empty list, no row made", false, -2, "", {}},
        {"new profile", true, 0, "4,5", {"0|4,5"}},
        {"new profile, empty list", true, 0, "", {}},
    };
    for (const Case& c : cases) {
        // A new profile wins over the marker; after that -1 gives admin and anything else gives
        // consulta.
        std::int32_t perfil = c.nuevo ? 0 : c.perfilFijo == -1 ? admin : consulta;
        Seleccion s = Cargar(perfil, kSis);
        ASSERT_TRUE(Grabar(s, perfil, QStringLiteral("F"), kSis, QString::fromUtf8(c.strcat))) << c.what;
        QStringList rows;
        QSqlQuery q(Db());
        q.prepare(QStringLiteral(
            "SELECT FuncionId, categorias, SistemaId FROM PerfilesFunciones WHERE PerfilId = ?"));
        q.addBindValue(perfil);
        ASSERT_TRUE(q.exec());
        // The query selects by profile without the system, so that a row stored under a wrong
        // system is found and fails here. The spaces in 7, 8,9 must come back as they were given.
        while (q.next()) {
            rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
            EXPECT_EQ(q.value(2).toInt(), kSis) << c.what;
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        // Each case undoes its own list on the stored rows.
        Exec("UPDATE PerfilesFunciones SET categorias = '1,2' WHERE PerfilId = ?", {admin});
        Exec("DELETE FROM PerfilesFunciones WHERE PerfilId = ?", {consulta});
    }
}

TEST_F(GrabarTest, NewProfileIsStoredAsTypedAndItsIdHandedBack)
{
    // Names are kept to the letter: the quote, the double blank and the outer blanks all have to
    // survive, and a name of one blank is accepted. An expected user list follows the order in
    // which Members returns the names.
    struct Case {
        const char* what;
        const char* nombre;
        QStringList items, users;
    } cases[] = {
        {"quote and blanks, nothing ticked", "  O'Brien  y cía ", {}, {}},
        {"grants and members", "VENTAS", {"mnuArchivo", "mnuAlta"}, {"BRUNO", "CARLA"}},
        {"a blank name", " ", {"mnuAyuda"}, {}},
    };
    for (const Case& c : cases) {
        Seleccion s = Cargar(0, kSis);
        for (const QString& it : c.items)
            ASSERT_TRUE(Marcar(s.menu, "menuid", menu[it], true));
        for (const QString& u : c.users)
            ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user[u], true));
        // Taken before the save, so that an id above it must belong to a newly inserted row.
        const int maxAntes = Scalar("SELECT max(PerfilId) FROM Perfiles").toInt();
        std::int32_t perfil = 0;
        ASSERT_TRUE(Grabar(s, perfil, QString::fromUtf8(c.nombre), kSis)) << c.what;
        EXPECT_GT(perfil, maxAntes) << c.what;
        EXPECT_EQ(
            Scalar("SELECT Nombre FROM Perfiles WHERE PerfilId = ? AND SistemaId = 1", {perfil}).toString(),
            QString::fromUtf8(c.nombre))
            << c.what;
        QMap<QString, QString> expected;
        // A new grant carries the item's current name, so name and key are the same text.
        for (const QString& it : c.items)
            expected[it] = it;
        EXPECT_EQ(Grants(perfil), expected) << c.what;
        EXPECT_EQ(Members(perfil), c.users) << c.what;
        EXPECT_EQ(Scalar("SELECT count(*) FROM PerfilesUsuarios WHERE PerfilId = ? AND SistemaId <> 1",
                         {perfil})
                      .toInt(),
                  0)
            << c.what;
        // The list shows it; a second save of the same selection is a stored-profile save.
        ado::Recordset perfiles = sis.GetPerfiles(kSis);
        // Find leaves the recordset at EOF when no row matches, which is what the next check looks
        // for.
        perfiles.Find(QStringLiteral("PerfilId=") + QString::number(perfil));
        EXPECT_FALSE(perfiles.EOF()) << c.what;
        // With the id now set, the second save must update and not insert: the number of profiles
        // stays the same even though another name is passed.
        const int count = Scalar("SELECT count(*) FROM Perfiles").toInt();
        Seleccion again = Cargar(perfil, kSis);
        std::int32_t same = perfil;
        ASSERT_TRUE(Grabar(again, same, QStringLiteral("otro nombre"), kSis)) << c.what;
        EXPECT_EQ(same, perfil);
        EXPECT_EQ(Scalar("SELECT count(*) FROM Perfiles").toInt(), count) << c.what;
        EXPECT_EQ(Grants(perfil), expected) << c.what;
    }
}

// A trigger on Perfiles that inserts elsewhere must not decide whose grants are written.
TEST_F(GrabarTest, NewIdIsTheInsertsOwnDespiteATriggerOnPerfiles)
{
    // Puts the numbering of Auditoria at 900, far above the profile ids. If the save took the id
    // of the trigger's row for the profile's, it would be 900 or more and easy to tell apart.
    Exec("INSERT INTO Auditoria (AuditoriaId, Valor1) VALUES (900, 'antes')");
    Exec("CREATE TRIGGER PerfilesAlta AFTER INSERT ON Perfiles BEGIN"
         " INSERT INTO Auditoria (Valor1) VALUES (new.Nombre); END");
    Seleccion s = Cargar(0, kSis);
    ASSERT_TRUE(Marcar(s.menu, "menuid", menu["mnuSalir"], true));
    ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user["CARLA"], true));
    std::int32_t perfil = 0;
    ASSERT_TRUE(Grabar(s, perfil, QStringLiteral("CON TRIGGER"), kSis));
    EXPECT_EQ(perfil, Scalar("SELECT PerfilId FROM Perfiles WHERE Nombre = 'CON TRIGGER'").toInt());
    EXPECT_LT(perfil, 900);
    EXPECT_EQ(Grants(perfil), (QMap<QString, QString>{{"mnuSalir", "mnuSalir"}}));
    EXPECT_EQ(Members(perfil), QStringList{"CARLA"});
    // Grants written under the wrong id would turn up here.
    EXPECT_EQ(Scalar("SELECT count(*) FROM PerfilesMenu WHERE PerfilId >= 900").toInt(), 0);
}

TEST_F(GrabarTest, OverLongNameFailsAndStoresNothing)
{
    Seleccion s = Cargar(0, kSis);
    ASSERT_TRUE(Marcar(s.menu, "menuid", menu["mnuArchivo"], true));
    const Snapshot before = Snap();
    std::int32_t perfil = 0;
    // The name is one character over the 50 that fit.
    const vb::ErrObject e = ErrorDe(s, perfil, QString(51, QLatin1Char('N')), kSis);
    EXPECT_EQ(e.Number, ado::ErrNumber::MultipleStep);
    EXPECT_TRUE(e.Source.endsWith(kTrail)) << e.Source.toStdString();
    // The id stays 0, so the same variable can ask for a new profile again in the second save
    // below.
    EXPECT_EQ(perfil, 0);
    EXPECT_EQ(Snap(), before);
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    // The longest name that fits is stored.
    ASSERT_TRUE(Grabar(s, perfil, QString(50, QLatin1Char('N')), kSis));
    // Counts characters in the table itself, so a name cut on the way in would show.
    EXPECT_EQ(Scalar("SELECT length(Nombre) FROM Perfiles WHERE PerfilId = ?", {perfil}).toInt(), 50);
}

TEST_F(GrabarTest, IdsAbove32767AreCarriedWhole)
{
    // 40000 does not fit a signed 16-bit integer, where it would turn into 40000 - 65536 = -25536
    // and the grants would go to a profile that does not exist.
    Exec("INSERT INTO Perfiles (PerfilId, Nombre, SistemaId) VALUES (40000, 'GRANDE', 1)");
    Seleccion s = Cargar(40000, kSis);
    ASSERT_TRUE(Marcar(s.menu, "menuid", menu["mnuSalir"], true));
    ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user["ANA"], true));
    std::int32_t perfil = 40000;
    ASSERT_TRUE(Grabar(s, perfil, QString(), kSis));
    EXPECT_EQ(Grants(40000), (QMap<QString, QString>{{"mnuSalir", "mnuSalir"}}));
    EXPECT_EQ(Members(40000), QStringList{"ANA"});
    // A new profile numbered past 16 bits comes back whole.
    Seleccion nuevo = Cargar(0, kSis);
    std::int32_t id = 0;
    ASSERT_TRUE(Grabar(nuevo, id, QStringLiteral("SIGUIENTE"), kSis));
    // The next number after the highest id stored, 40000.
    EXPECT_EQ(id, 40001);
}

// A transaction that someone else holds is neither used nor rolled back.
TEST_F(GrabarTest, AnOpenTransactionIsLeftToItsOwner)
{
    // The test is the owner of this transaction. The save tries to begin its own, and that is
    // refused because one is already open.
    basConexiones::BeginT();
    Seleccion s = Cargar(0, kSis);
    std::int32_t perfil = 0;
    const vb::ErrObject e = ErrorDe(s, perfil, QStringLiteral("X"), kSis);
    EXPECT_EQ(e.Number, ado::ErrNumber::TransactionExists);
    // The source names the place that raised the error first and then Grabar, which it passed
    // through.
    EXPECT_EQ(e.Source, QStringLiteral("basConexiones | .BeginT") + kTrail);
    // The failing save must not run its own rollback here, since that would end a transaction it
    // did not begin.
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    // The owner ends it, so that nothing stays open for what follows.
    basConexiones::RoolbackT();
    EXPECT_EQ(Scalar("SELECT count(*) FROM Perfiles WHERE Nombre = 'X'").toInt(), 0);
}

// Insert n of a save fails (n = 1 is the new profile's own row): nothing is stored, the id
// stays 0, the error carries the trail, and once the fault is gone the same save works.
TEST_F(GrabarTest, FailureOnTheNthInsertStoresNothing)
{
    const QStringList items = {"mnuArchivo", "mnuUsuarios", "mnuSalir"};
    const QStringList users = {"ANA", "CARLA"};
    // 1 profile + 3 grants + 1 functions row + 2 members = 7 inserts. In that order n = 3 fails on
    // the second grant and n = 5 on the functions row.
    const int inserts = 1 + int(items.size()) + 1 +
                        int(users.size());  // Perfiles, grants, functions, members
    // One row that counts the inserts across all four tables, since a trigger has no variables to
    // keep a count in.
    Exec("CREATE TABLE Cuenta (n int)");
    // Taken once, so every round has to leave the tables as it found them.
    const Snapshot before = Snap();
    for (int n = 1; n <= inserts; ++n) {
        Exec("DELETE FROM Cuenta");
        Exec("INSERT INTO Cuenta VALUES (0)");
        // Each trigger adds one to the shared count and aborts when it reaches n. RAISE is
        // evaluated just when the WHERE holds, so the other inserts go through.
        for (const char* t : {"Perfiles", "PerfilesMenu", "PerfilesFunciones", "PerfilesUsuarios"})
            Exec(QStringLiteral("CREATE TRIGGER Falla%1 BEFORE INSERT ON %1 BEGIN"
                                " UPDATE Cuenta SET n = n + 1;"
                                " SELECT RAISE(ABORT, 'falla inyectada') WHERE (SELECT n FROM Cuenta) = %2;"
                                " END")
                     .arg(QString::fromUtf8(t))
                     .arg(n)
                     .toUtf8()
                     .constData());
        Seleccion s = Cargar(0, kSis);
        for (const QString& it : items)
            ASSERT_TRUE(Marcar(s.menu, "menuid", menu[it], true));
        for (const QString& u : users)
            ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user[u], true));
        std::int32_t perfil = 0;
        // The list must not be empty: without it no functions row is inserted and the last n would
        // not fail.
        const vb::ErrObject e = ErrorDe(s, perfil, QStringLiteral("NUEVO"), kSis, QStringLiteral("1"));
        EXPECT_TRUE(e.Description.contains(QLatin1String("falla inyectada"))) << n;
        EXPECT_TRUE(e.Source.endsWith(kTrail)) << n << " " << e.Source.toStdString();
        // The id must not be handed out for a profile that was rolled back, even when its own
        // insert had succeeded.
        EXPECT_EQ(perfil, 0) << n;
        EXPECT_FALSE(basConexiones::TransaccionAbierta()) << n;
        Exec("DELETE FROM Cuenta");
        EXPECT_EQ(Snap(), before) << "insert " << n;

        for (const char* t : {"Perfiles", "PerfilesMenu", "PerfilesFunciones", "PerfilesUsuarios"})
            Exec(QStringLiteral("DROP TRIGGER Falla%1").arg(QString::fromUtf8(t)).toUtf8().constData());
        // Saves the very same selection again, so a failed save must leave its ticks and pending
        // rows fit for another try.
        ASSERT_TRUE(Grabar(s, perfil, QStringLiteral("NUEVO"), kSis, QStringLiteral("1"))) << n;
        // The keys of a QMap come out sorted, hence the order that differs from items.
        EXPECT_EQ(Grants(perfil).keys(), (QStringList{"mnuArchivo", "mnuSalir", "mnuUsuarios"})) << n;
        EXPECT_EQ(Members(perfil), users) << n;
        // Removes what the successful save stored, so that the next round can compare with the
        // same snapshot.
        Exec("DELETE FROM PerfilesMenu WHERE PerfilId = ?", {perfil});
        Exec("DELETE FROM PerfilesUsuarios WHERE PerfilId = ?", {perfil});
        Exec("DELETE FROM PerfilesFunciones WHERE PerfilId = ?", {perfil});
        Exec("DELETE FROM Perfiles WHERE PerfilId = ?", {perfil});
    }
}

// A batch that meets a row another console removed after this save read it is a conflict:
// the whole save is rolled back, what the earlier batches sent included.
TEST_F(GrabarTest, BatchConflictRollsTheWholeSaveBack)
{
    // Stands in for the other console: it removes ANA's membership while the grants are sent.
    Exec(QStringLiteral("CREATE TRIGGER OtraConsola AFTER UPDATE ON PerfilesMenu BEGIN"
                        " DELETE FROM PerfilesUsuarios WHERE PerfilId = new.PerfilId AND UsuarioId = %1; END")
             .arg(user["ANA"])
             .toUtf8()
             .constData());
    // The refresh of an outdated grant name is the update that fires the trigger. It runs in the
    // middle of the save, after ANA's membership has been loaded.
    Seleccion s = Cargar(admin, kSis);
    ASSERT_TRUE(Marcar(s.menu, "menuid", menu["mnuSalir"], true));
    // Unticking ANA makes the save delete a row that is already gone by then, and that is the
    // conflict.
    ASSERT_TRUE(Marcar(s.usuarios, "Usuarioid", user["ANA"], false));
    const Snapshot before = Snap();
    std::int32_t perfil = admin;
    const vb::ErrObject e = ErrorDe(s, perfil, QString(), kSis);
    EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_TRUE(e.Source.endsWith(kTrail)) << e.Source.toStdString();
    EXPECT_EQ(perfil, admin);
    // The trigger's own delete belongs to the same transaction, so the rollback brings ANA's row
    // back too.
    EXPECT_EQ(Snap(), before);
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
}

}  // namespace
