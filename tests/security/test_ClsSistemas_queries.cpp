// The profile queries on a real SQLite database.

#include "tests/security/ProfileDbFixture.h"

#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"

namespace {

using namespace testsecurity;

// Reduces a recordset to short texts such as mnuAlta=-1, so that rows, order and flags are
// compared in one go. A flag of -1 means granted or member, 0 means not.
class QueriesTest : public ProfileDbFixture {
protected:
    // (name, flag) per row, in the recordset's order.
    QStringList Flags(ado::Recordset rs, const char* nameField, const char* flagField)
    {
        QStringList out;
        // Starts from the first row wherever the recordset stands. Some cases pass one without
        // rows, which must give an empty list and no error.
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
            out << rs(nameField).Value().toString() + QLatin1Char('=') +
                       QString::number(rs(flagField).Value().toLong());
        return out;
    }

    // Column names compare without regard to case, as the server compares them.
    static QStringList FieldNames(ado::Recordset& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            out << rs(i).Name().toLower();
        return out;
    }
    // Folds the expected names in the same way as FieldNames does, so the tables can keep their
    // mixed case.
    static QStringList Lower(QStringList names)
    {
        for (QString& n : names)
            n = n.toLower();
        return names;
    }
};

TEST_F(QueriesTest, GetMenuFlagsTheProfilesGrantsInNroOrder)
{
    // The ids of the stored profiles are known at run time, so the table uses negative markers for
    // them. The unknown id 999 must behave like profile 0: every live item, none granted.
    struct Case {
        const char* what;
        int perfil;  // -1 admin, -2 consulta, -3 otro, else the id as given
        int sistema;
        QStringList expected;
    } cases[] = {
        {"stored profile; deleted items absent though granted",
         -1,
         kSis,
         {"mnuArchivo=-1", "mnuUsuarios=0", "mnuAlta=-1", "mnuSalir=0", "mnuAyuda=0"}},
        {"profile 0: every live item, none granted",
         0,
         kSis,
         {"mnuArchivo=0", "mnuUsuarios=0", "mnuAlta=0", "mnuSalir=0", "mnuAyuda=0"}},
        {"another profile of the system",
         -2,
         kSis,
         {"mnuArchivo=0", "mnuUsuarios=0", "mnuAlta=0", "mnuSalir=0", "mnuAyuda=-1"}},
        {"a profile of another system grants nothing here",
         -3,
         kSis,
         {"mnuArchivo=0", "mnuUsuarios=0", "mnuAlta=0", "mnuSalir=0", "mnuAyuda=0"}},
        {"the other system", -3, kOtro, {"mnuOtro=-1"}},
        {"a system without items", 0, kVacio, {}},
        {"a profile id nobody has",
         999,
         kSis,
         {"mnuArchivo=0", "mnuUsuarios=0", "mnuAlta=0", "mnuSalir=0", "mnuAyuda=0"}},
    };
    for (const Case& c : cases) {
        // Turns the markers into ids; 0 and 999 pass through as they are.
        const int perfil = c.perfil == -1   ? admin
                           : c.perfil == -2 ? consulta
                           : c.perfil == -3 ? otro
                                            : c.perfil;
        ado::Recordset rs = sis.GetMenu(perfil, c.sistema);
        EXPECT_EQ(Flags(rs, "nombre", "Seleccion"), c.expected) << c.what;
        EXPECT_EQ(FieldNames(rs), Lower({"menuid", "nombre", "nombrereal", "padre", "nro", "Seleccion"}))
            << c.what;
        // Batch locking without a connection: the ticks are changed in memory and reach the
        // database when they are sent as a batch.
        EXPECT_EQ(rs.LockType(), ado::adLockBatchOptimistic) << c.what;
        EXPECT_TRUE(rs.ActiveConnection().isNothing()) << c.what;
    }
    // The other columns come through as stored.
    ado::Recordset rs = sis.GetMenu(admin, kSis);
    // Find searches from the current row onwards, which works here because a new recordset stands
    // on its first row.
    rs.Find(QStringLiteral("menuid=") + QString::number(menu["mnuAlta"]));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs("nombrereal").Value().toString(), QStringLiteral("Alta de usuario"));
    EXPECT_EQ(rs("padre").Value().toString(), QStringLiteral("mnuUsuarios"));
    // 3 agrees with the third place the item takes in the lists above.
    EXPECT_EQ(rs("nro").Value().toLong(), 3);
}

TEST_F(QueriesTest, GetUsuariosGoesByTheProfileAloneAndByName)
{
    // The same profile is asked for under three systems and must give the same list. DIEGO is a
    // member of admin but deleted, so he does not appear.
    struct Case {
        const char* what;
        int perfil;
        int sistema;
        QStringList expected;
    } cases[] = {
        {"members flagged, the deleted member absent", admin, kSis, {"ANA=-1", "BRUNO=0", "CARLA=0"}},
        {"the system id changes nothing", admin, kOtro, {"ANA=-1", "BRUNO=0", "CARLA=0"}},
        {"not even one without profiles", admin, kVacio, {"ANA=-1", "BRUNO=0", "CARLA=0"}},
        {"profile 0", 0, kSis, {"ANA=0", "BRUNO=0", "CARLA=0"}},
        {"another profile", consulta, kSis, {"ANA=0", "BRUNO=-1", "CARLA=0"}},
    };
    for (const Case& c : cases) {
        ado::Recordset rs = sis.GetUsuarios(c.perfil, c.sistema);
        EXPECT_EQ(Flags(rs, "Nombre", "seleccion"), c.expected) << c.what;
        EXPECT_EQ(FieldNames(rs), Lower({"Usuarioid", "Nombre", "seleccion"})) << c.what;
        EXPECT_EQ(rs.LockType(), ado::adLockBatchOptimistic) << c.what;
    }
}

TEST_F(QueriesTest, ProfilesFunctionsAndTheBrowsersQueries)
{
    ado::Recordset perfiles = sis.GetPerfiles(kSis);
    // Flags is used here with the id as the second value, so a row reads as the name and the
    // profile's id.
    EXPECT_EQ(Flags(perfiles, "Nombre", "PerfilId"),
              (QStringList{QStringLiteral("ADMINISTRACION=%1").arg(admin),
                           QStringLiteral("CONSULTA=%1").arg(consulta)}));
    EXPECT_EQ(FieldNames(perfiles), Lower({"PerfilId", "Nombre"}));
    // This list is for reading, unlike the selections, which are opened for batch updates.
    EXPECT_EQ(perfiles.LockType(), ado::adLockReadOnly);
    EXPECT_EQ(sis.GetPerfiles(kVacio).RecordCount(), 0);

    ado::Recordset funciones = sis.GetFunciones(admin, kSis);
    ASSERT_EQ(funciones.RecordCount(), 1);
    EXPECT_EQ(FieldNames(funciones), Lower({"SistemaId", "PerfilId", "FuncionId", "categorias"}));
    EXPECT_EQ(funciones("categorias").Value().toString(), QStringLiteral("1,2"));
    EXPECT_EQ(funciones.LockType(), ado::adLockReadOnly);
    // Here profile and system both count: a profile without a row and the right profile under the
    // wrong system each give nothing, whereas GetUsuarios ignores the system.
    EXPECT_EQ(sis.GetFunciones(0, kSis).RecordCount(), 0);
    EXPECT_EQ(sis.GetFunciones(admin, kOtro).RecordCount(), 0);

    ado::Recordset items = sis.GetMenuFunciones(kSis);
    // No profile is passed, so each item comes with a flag of 0 ready to be ticked.
    EXPECT_EQ(Flags(items, "nombre", "seleccion"),
              (QStringList{"mnuArchivo=0", "mnuUsuarios=0", "mnuAlta=0", "mnuSalir=0", "mnuAyuda=0"}));
    EXPECT_EQ(FieldNames(items), Lower({"menuid", "nombre", "nombrereal", "padre", "nro", "seleccion"}));
    EXPECT_EQ(items.LockType(), ado::adLockBatchOptimistic);
    EXPECT_EQ(sis.GetMenuFunciones(kVacio).RecordCount(), 0);

    // By menu item, then by function: Abrir sits under mnuArchivo, inserted after mnuAlta's.
    ado::Recordset abm = sis.GetFuncionesABM(kSis);
    // Sorting by name or by item comes out the same for these two rows, but by order of insertion
    // Grabar alta would come first.
    EXPECT_EQ(Flags(abm, "Nombre", "seleccion"), (QStringList{"Abrir=0", "Grabar alta=0"}));
    EXPECT_EQ(FieldNames(abm),
              Lower({"Funcionid", "Nombre", "MenuId", "Control", "Restriccion", "seleccion"}));
    EXPECT_EQ(abm.LockType(), ado::adLockBatchOptimistic);
    EXPECT_EQ(sis.GetFuncionesABM(kVacio).RecordCount(), 0);
}

// A profile id past 16 bits reads like any other.
TEST_F(QueriesTest, IdsAbove32767AreCarriedWhole)
{
    // Cut to 16 bits, 40000 would become -25536 and every flag below would read 0. One grant and
    // one member are enough to show that the id arrives whole.
    Exec("INSERT INTO Perfiles (PerfilId, Nombre, SistemaId) VALUES (40000, 'GRANDE', 1)");
    Exec("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu) VALUES (1, 40000, ?, 'x')",
         {menu["mnuSalir"]});
    Exec("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) VALUES (1, 40000, ?)",
         {user["CARLA"]});
    EXPECT_EQ(Flags(sis.GetMenu(40000, kSis), "nombre", "Seleccion"),
              (QStringList{"mnuArchivo=0", "mnuUsuarios=0", "mnuAlta=0", "mnuSalir=-1", "mnuAyuda=0"}));
    EXPECT_EQ(Flags(sis.GetUsuarios(40000, kSis), "Nombre", "seleccion"),
              (QStringList{"ANA=0", "BRUNO=0", "CARLA=-1"}));
}

// What GetRs raises reaches the caller unchanged: number, source and description.
TEST_F(QueriesTest, ErrorsPassUnchanged)
{
    // Points the connection at a database that does not exist, so that each query fails on opening
    // and before its SQL matters.
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(tmp_.path(), QStringLiteral("sa"), QString(),
                                                               QStringLiteral("noexiste"));
    // Takes the error straight from GetRs as the model that the six queries are compared with.
    vb::ErrObject direct;
    try {
        basConexiones::GetRs(QStringLiteral("Select PerfilId,Nombre  FROM  Perfiles where sistemaid = ?"),
                             false, QString(), {vb::Variant(1)});
        // FAIL leaves the test at once, because without a model error there is nothing to compare.
        FAIL() << "GetRs opened a missing database";
    } catch (const vb::ErrObject& e) {
        direct = e;
    }
    const std::function<void()> calls[] = {
        [&] { sis.GetMenu(admin, kSis); },     [&] { sis.GetFunciones(admin, kSis); },
        [&] { sis.GetUsuarios(admin, kSis); }, [&] { sis.GetPerfiles(kSis); },
        [&] { sis.GetMenuFunciones(kSis); },   [&] { sis.GetFuncionesABM(kSis); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, direct.Number);
            // An equal source means that these queries add no trail of their own, unlike Grabar.
            EXPECT_EQ(e.Source, direct.Source);
            EXPECT_EQ(e.Description, direct.Description);
        }
    }
}

}  // namespace
