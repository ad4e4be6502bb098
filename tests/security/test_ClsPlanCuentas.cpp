// The menu tree data object's fields, finders and table facts on a real main database, reached
// embedded and through unixODBC.

#include "security/ClsPlanCuentas.h"
#include "tests/security/PlanCuentasDb.h"

#include <algorithm>

using namespace plancuentastest;
using maintest::errorOf;

namespace {

// GoogleTest builds a new fixture for each test and each backend, so obj_ starts without a working
// record every time and nothing read or typed in one test reaches another.
class PlanCuentas : public PlanCuentasDb {
protected:
    // Campos gives Null while no row is current, so the tests ask for the key only after a find
    // that is expected to succeed.
    int key() { return obj_.Campos(QStringLiteral("MenuId")).toLong(); }

    ClsPlanCuentas obj_;
};

}  // namespace

// Order matters here: the closed recordset and the Null field can only be seen before the first
// GetByKey, and the rows are deleted last because the first rsEOF check needs them.
TEST_P(PlanCuentas, TableFactsAndMembersItDoesNotOffer)
{
    EXPECT_EQ(obj_.ModuloName(), "clsPlanCuentas");
    EXPECT_EQ(obj_.TablaName(), "Menu1");
    // Offers another table and key column; neither TablaName nor campoid below may follow it.
    obj_.Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"), vb::Variant(3));
    EXPECT_EQ(obj_.TablaName(), "Menu1") << "the table is the class's own";
    EXPECT_EQ(obj_.CampoNombre(), "Nombre");
    EXPECT_EQ(obj_.campoid(), "MenuId");
    EXPECT_FALSE(obj_.rsEOF());
    EXPECT_EQ(obj_.GetStructure().State(), ado::adStateClosed) << "no working recordset yet";
    EXPECT_TRUE(obj_.Campos(QStringLiteral("Nombre")).isNull());

    // 438 is Visual Basic's number for a member the object does not support. The source is the
    // bare class name, without the trail a failed save adds.
    const vb::ErrObject e = errorOf([&] { obj_.GetAllDatos(); });
    EXPECT_EQ(e.Number, 438);
    EXPECT_EQ(e.Source, "clsPlanCuentas");
    EXPECT_TRUE(e.Description.endsWith(QStringLiteral("clsPlanCuentas.GetAllDatos")))
        << e.Description.toStdString();

    // rsEOF tells whether the table has rows, not where a working recordset stands: it was false
    // above with none open and turns true once Menu1 is empty.
    exec(QStringLiteral("DELETE FROM Menu1"));
    EXPECT_TRUE(obj_.rsEOF());
    EXPECT_EQ(obj_.CampoNombre(), "Nombre") << "the columns are there without rows";
    EXPECT_EQ(obj_.campoid(), "MenuId");
}

// What a write leaves in the working record, and what a save then stores.
TEST_P(PlanCuentas, CamposWritesByColumnKind)
{
    // One character more than the 100 the text columns keep, so a cut value differs from the typed
    // one by exactly its last character.
    const QString largo(101, QLatin1Char('x'));
    // Text is trimmed, Nombre is also put in capitals, and Null becomes an empty text. SistemaId
    // takes the leading number: "12abc" gives 12, " 7 " gives 7, and "abc" or "" gives 0.
    struct Case {
        const char* campo;
        vb::Variant valor;
        vb::Variant leido;     // Campos afterwards
        const char* guardado;  // stored by the save; nullptr: not saved (SistemaId is set to 4)
    } cases[] = {
        {"Nombre", vb::Variant(" abc "), vb::Variant("ABC"), "ABC"},
        {"nombre", vb::Variant("  mixto Caso "), vb::Variant("MIXTO CASO"), "MIXTO CASO"},
        {"NombreReal", vb::Variant(" x "), vb::Variant("x"), "x"},
        {"Padre", vb::Variant("  Archivo "), vb::Variant("Archivo"), "Archivo"},
        {"Padre", vb::Variant(""), vb::Variant(""), ""},
        {"NombreReal", vb::Variant::Null(), vb::Variant(""), ""},
        {"NombreReal", vb::Variant(largo), vb::Variant(largo.left(100)), nullptr},
        {"Nombre", vb::Variant(largo), vb::Variant(largo.left(100).toUpper()), nullptr},
        {"SistemaId", vb::Variant("12abc"), vb::Variant(12), nullptr},
        {"SistemaId", vb::Variant(""), vb::Variant(0), nullptr},
        {"SistemaId", vb::Variant(" 7 "), vb::Variant(7), nullptr},
        {"SistemaId", vb::Variant("abc"), vb::Variant(0), nullptr},
    };
    for (const Case& c : cases) {
        const QString campo = QString::fromUtf8(c.campo);
        // Reading the row again drops what an unsaved case left pending, so each case starts from
        // what is stored. Saved cases do change row 2, which is why only the case's own column is
        // compared.
        ASSERT_TRUE(obj_.GetByKey(kAbc));
        obj_.setCampos(campo, c.valor);
        EXPECT_EQ(obj_.Campos(campo), c.leido) << c.campo << " <- " << c.valor.debugText().toStdString();
        if (!c.guardado)
            continue;
        ASSERT_TRUE(obj_.Grabar());
        // Read with plain SQL, so that the stored value is checked and not the copy in the working
        // record.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Menu1 WHERE MenuId = 2").arg(campo)).toString(),
                  QString::fromUtf8(c.guardado))
            << c.campo;
    }
    // Stored cut, without an error.
    ASSERT_TRUE(obj_.GetByKey(kArchivo));
    obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant(largo));
    ASSERT_TRUE(obj_.Grabar());
    EXPECT_EQ(scalar(QStringLiteral("SELECT NombreReal FROM Menu1 WHERE MenuId = 1")).toString(),
              largo.left(100));
}

TEST_P(PlanCuentas, ANullIntoANumberFailsAndChangesNothing)
{
    ASSERT_TRUE(obj_.GetByKey(kAbc));
    EXPECT_EQ(errorOf([&] { obj_.setCampos(QStringLiteral("SistemaId"), vb::Variant::Null()); }).Number,
              vb::ErrNumber::InvalidUseOfNull);
    EXPECT_EQ(obj_.Campos(QStringLiteral("SistemaId")), vb::Variant(2));
    // The record must not count as edited after the failed write, or a later save would carry a
    // change nobody made.
    EXPECT_EQ(obj_.GetStructure().Status(), ado::adRecUnmodified);
}

TEST_P(PlanCuentas, WithoutACurrentRowReadsNullAndWritesNothing)
{
    EXPECT_FALSE(obj_.GetByKey(9999));
    EXPECT_TRUE(obj_.Campos(QStringLiteral("Nombre")).isNull());
    obj_.setCampos(QStringLiteral("Nombre"), vb::Variant("x"));
    // With a current row this same Null raises an error; without one the write is passed over
    // before the value is converted.
    obj_.setCampos(QStringLiteral("SistemaId"), vb::Variant::Null());
    EXPECT_TRUE(obj_.Campos(QStringLiteral("Nombre")).isNull());
    EXPECT_TRUE(obj_.Campos(QStringLiteral("NoExiste")).isNull());
}

TEST_P(PlanCuentas, GetByKeyAndBuscarCompareBoundValuesInCheckedColumns)
{
    EXPECT_TRUE(obj_.GetByKey(kGuion));
    EXPECT_EQ(obj_.Campos(QStringLiteral("Nombre")), vb::Variant("A_B"));
    // The third argument replaces MenuId as the column compared, and its case does not matter.
    EXPECT_TRUE(obj_.GetByKey(2, QString(), QStringLiteral("sistemaid")));
    EXPECT_EQ(key(), kAbc) << "the only row of system 2";
    EXPECT_FALSE(obj_.GetByKey(9999));

    ASSERT_TRUE(obj_.GetByKey(kCorchetes));
    // A column name cannot be bound like a value, so it has to be one of the table's columns
    // before it goes into the statement.
    for (const char* columna : {"NoExiste", "MenuId = MenuId OR 1", "MenuId; DROP TABLE Menu1"}) {
        const vb::ErrObject e = errorOf([&] { obj_.GetByKey(1, QString(), QString::fromUtf8(columna)); });
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument) << columna;
        EXPECT_EQ(key(), kCorchetes) << "a refused call keeps the working record, " << columna;
    }

    // Values compare whole and in any case, deleted rows included. Taken as patterns, "A%B" would
    // also find A_B, and "[X]" would look for a plain X.
    struct Case {
        const char* columna;
        vb::Variant valor;
        QList<int> keys;
    } cases[] = {
        {"Nombre", vb::Variant("abc"), {kAbc, kAbcMinusculas}},
        {"Nombre", vb::Variant("A%B"), {kPorcentaje}},
        {"Nombre", vb::Variant("A_"), {}},
        {"Nombre", vb::Variant("[X]"), {kCorchetes}},
        {"Padre", vb::Variant("ABC"), {kAbcSigno}},
        {"MenuId", vb::Variant(kHuerfano), {kHuerfano}},
    };
    for (const Case& c : cases) {
        ado::Recordset rs = obj_.Buscar(c.valor, QString::fromUtf8(c.columna));
        QList<int> keys;
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
            keys << rs(QStringLiteral("MenuId")).Value().toLong();
        // The test claims which rows are found, not their order.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys) << c.columna << " = " << c.valor.debugText().toStdString();
    }
    EXPECT_EQ(errorOf([&] { obj_.Buscar(vb::Variant("x")); }).Number, vb::ErrNumber::InvalidArgument)
        << "Menu1 has no Cod_Client";
    EXPECT_EQ(count(QStringLiteral("Menu1")), 10);
}

// PosicionarTxt takes the working record's value in the given column, looks it up in the given
// table and returns that row's Nombre: ARCHIVO has system 4, which gives "SEGURIDAD". A Null or
// unmatched value gives an empty text, not an error.
TEST_P(PlanCuentas, PosicionarTxtNamesTheReferencedRow)
{
    exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (4, 'SEGURIDAD')"));
    exec(QStringLiteral("UPDATE Menu1 SET SistemaId = NULL WHERE MenuId = 9"));
    struct Case {
        int menu;
        const char* tabla;
        const char* columna;
        const char* nombre;  // nullptr: an error
    } cases[] = {
        {kArchivo, "Sistemas", "SistemaId", "SEGURIDAD"},
        {kAbc, "Sistemas", "SistemaId", ""},       // system 2 has no row
        {kHuerfano, "Sistemas", "SistemaId", ""},  // Null
        {kAbcSigno, "Menu1", "Nombre", "ABC!"},
        {kArchivo, "Usuarios", "SistemaId", nullptr},
        {kArchivo, "Sistemas; DROP TABLE Menu1", "SistemaId", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(obj_.GetByKey(c.menu));
        const QString tabla = QString::fromUtf8(c.tabla);
        const QString columna = QString::fromUtf8(c.columna);
        if (c.nombre) {
            EXPECT_EQ(obj_.PosicionarTxt(tabla, columna), QString::fromUtf8(c.nombre)) << c.tabla;
        } else {
            EXPECT_NE(maintest::errorOf([&] { obj_.PosicionarTxt(tabla, columna); }).Number, 0) << c.tabla;
        }
    }
    EXPECT_EQ(count(QStringLiteral("Menu1")), 10);
}

// The result is the name as stored, not as typed: "archivo" gives "ARCHIVO". "A%" and "AXB" find
// nothing because neither side is read as a pattern.
TEST_P(PlanCuentas, GetNombreGivesTheStoredName)
{
    struct Case {
        const char* codigo;
        const char* nombre;
    } cases[] = {
        {"archivo", "ARCHIVO"}, {"ABC", "ABC"},   {"abc", "ABC"},  // the first of the two
        {"a%b", "A%B"},         {"A%", ""},       {"A_B", "A_B"}, {"AXB", ""},
        {"[x]", "[X]"},         {"NOEXISTE", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(obj_.GetNombre(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.nombre)) << c.codigo;
}

TEST_P(PlanCuentas, GetPlanCuentasReadsEveryRowByKey)
{
    // Row 1 must now come last; a list still in the old order would begin with it.
    exec(QStringLiteral("UPDATE Menu1 SET MenuId = 20 WHERE MenuId = 1"));
    ado::Recordset rs = obj_.GetPlanCuentas();
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
    EXPECT_EQ(rs.Fields().Count(), 6);
    QList<int> keys;
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
        keys << rs(QStringLiteral("MenuId")).Value().toLong();
    EXPECT_EQ(keys, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 20})) << "the deleted row 4 too";
}

// Runs every test above once per backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, PlanCuentas,
                         ::testing::Values(maintest::Backend::Embedded, maintest::Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
