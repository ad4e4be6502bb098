// Saving menu tree items: the name rules of an added row, what every save stores, the logical
// delete, and a second console's change since the item was shown.

#include "security/ClsPlanCuentas.h"
#include "tests/security/PlanCuentasDb.h"

#include "foundation/basConexiones.h"
#include "foundation/basError.h"

#include <QApplication>
#include <QCursor>

#include <functional>

using namespace plancuentastest;
using maintest::errorOf;

namespace {

class PlanCuentasGrabar : public PlanCuentasDb {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        PlanCuentasDb::TearDown();
    }

    static bool arrow()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::ArrowCursor;
    }

    int key() { return obj_.Campos(QStringLiteral("MenuId")).toLong(); }

    ClsPlanCuentas obj_;
};

}  // namespace

// An added item may not take a name another item has, in any case; the name is compared as
// it is, never as a pattern. Refused, nothing is stored and the row stays new with what was
// typed, so another name then saves it.
TEST_P(PlanCuentasGrabar, TheNameOfAnAddedItem)
{
    const QString existente = QStringLiteral("Menu Existente");
    struct Case {
        vb::Variant nombre;  // Empty: never written
        const char* source;  // nullptr: saved
    } cases[] = {
        {vb::Variant("abc"), "Menu Existente"},
        {vb::Variant(" Abc "), "Menu Existente"},
        {vb::Variant("abc!"), "Menu Existente"},
        {vb::Variant("a%b"), "Menu Existente"},
        {vb::Variant("A_B"), "Menu Existente"},
        {vb::Variant("[x]"), "Menu Existente"},
        {vb::Variant(""), "Nombre"},
        {vb::Variant("   "), "Nombre"},
        {vb::Variant::Null(), "Nombre"},
        {vb::Variant(), "Nombre"},
        {vb::Variant("A%"), nullptr},
        {vb::Variant("AXB"), nullptr},
        {vb::Variant("X"), nullptr},
        {vb::Variant("ABC "), "Menu Existente"},
    };
    for (const Case& c : cases) {
        const std::string what = c.nombre.debugText().toStdString();
        const QStringList before = rows();
        obj_.AGREGAR();
        if (!c.nombre.isEmpty())
            obj_.setCampos(QStringLiteral("Nombre"), c.nombre);
        obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant("Nuevo"));
        obj_.setCampos(QStringLiteral("Padre"), vb::Variant("ARCHIVO"));
        if (!c.source) {
            EXPECT_TRUE(obj_.Grabar()) << what;
            EXPECT_FALSE(obj_.isNewRow()) << what;
            EXPECT_EQ(rows().size(), before.size() + 1) << what;
            EXPECT_TRUE(arrow()) << what;
            continue;
        }
        const vb::ErrObject e = errorOf([&] { obj_.Grabar(); });
        EXPECT_EQ(e.Number, 1) << what;
        EXPECT_EQ(e.Source, QString::fromUtf8(c.source)) << what;
        EXPECT_EQ(e.Description, e.Source == existente ? QStringLiteral("El numero de cuenta ya existe")
                                                       : basError::Mensajes(7) + QStringLiteral(" Nombre"))
            << what;
        EXPECT_EQ(rows(), before) << what;
        EXPECT_TRUE(obj_.isNewRow()) << what;
        EXPECT_EQ(obj_.Campos(QStringLiteral("NombreReal")), vb::Variant("Nuevo")) << what;
        EXPECT_TRUE(arrow()) << what;
        EXPECT_FALSE(basConexiones::TransaccionAbierta()) << what;
        // the same row under a free name goes in
        obj_.setCampos(QStringLiteral("Nombre"), vb::Variant(QStringLiteral("libre %1").arg(before.size())));
        EXPECT_TRUE(obj_.Grabar()) << what;
        EXPECT_EQ(rows().size(), before.size() + 1) << what;
    }
}

TEST_P(PlanCuentasGrabar, AnAddedItemSavedThenEditedIsOneRowOfSystemFour)
{
    obj_.AGREGAR();
    obj_.setCampos(QStringLiteral("Nombre"), vb::Variant(" nuevo "));
    obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant(" Nuevo item "));
    obj_.setCampos(QStringLiteral("Padre"), vb::Variant("ARCHIVO"));
    ASSERT_TRUE(obj_.Grabar());
    const int id = key();
    EXPECT_EQ(id, 11) << "the key the server gave";
    EXPECT_EQ(rows(QStringLiteral("WHERE MenuId = 11")), QStringList{"11|NUEVO|Nuevo item|ARCHIVO|4|0"});
    EXPECT_EQ(obj_.GetNombre(QStringLiteral("Nuevo")), "NUEVO");

    // edited in place: the saved row is no new row for the name check
    obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant("Otro texto"));
    ASSERT_TRUE(obj_.Grabar());
    EXPECT_EQ(rows(QStringLiteral("WHERE Nombre = 'NUEVO'")), QStringList{"11|NUEVO|Otro texto|ARCHIVO|4|0"});
    EXPECT_EQ(count(QStringLiteral("Menu1")), 11);

    // and it is a child of ARCHIVO in the rows the tree is built from
    ado::Recordset rs = obj_.GetPlanCuentas();
    rs.setFilter(QStringLiteral("padre = 'ARCHIVO'"));
    QList<int> hijos;
    for (; !rs.EOF(); rs.MoveNext())
        hijos << rs(QStringLiteral("MenuId")).Value().toLong();
    EXPECT_EQ(hijos, (QList<int>{kAbc, kAbcMinusculas, 11}));
}

TEST_P(PlanCuentasGrabar, AnEditMayTakeAnothersNameAndEverySaveSetsSystemFour)
{
    ASSERT_TRUE(obj_.GetByKey(kAbc));  // of system 2
    obj_.setCampos(QStringLiteral("Nombre"), vb::Variant("archivo"));
    ASSERT_TRUE(obj_.Grabar());
    EXPECT_EQ(rows(QStringLiteral("WHERE Nombre = 'ARCHIVO'")),
              (QStringList{"1|ARCHIVO|Archivo||4|0", "2|ARCHIVO|Abc|ARCHIVO|4|0"}));
    // a save that changes nothing else still sets the system
    exec(QStringLiteral("UPDATE Menu1 SET SistemaId = 7 WHERE MenuId = 9"));
    ASSERT_TRUE(obj_.GetByKey(kHuerfano));
    ASSERT_TRUE(obj_.Grabar());
    EXPECT_EQ(scalar(QStringLiteral("SELECT SistemaId FROM Menu1 WHERE MenuId = 9")).toInt(), 4);
}

// A step that fails leaves the working record as it was, new-row mark included: the next save
// still checks the added row's name.
TEST_P(PlanCuentasGrabar, AFailedStepKeepsTheAddedRowNew)
{
    obj_.AGREGAR();
    obj_.setCampos(QStringLiteral("Nombre"), vb::Variant("ARCHIVO"));
    EXPECT_NE(errorOf([&] { obj_.Move(vb::Variant("NoExiste"), vb::Variant("x")); }).Number, 0);
    EXPECT_NE(errorOf([&] { obj_.MoveNext(QStringLiteral("NoExiste")); }).Number, 0);
    EXPECT_TRUE(obj_.isNewRow());
    EXPECT_EQ(errorOf([&] { obj_.Grabar(); }).Source, "Menu Existente");
    EXPECT_EQ(count(QStringLiteral("Menu1 WHERE Nombre = 'ARCHIVO'")), 1);
}

TEST_P(PlanCuentasGrabar, ASaveWithoutARecordFailsWithTheTrail)
{
    const vb::ErrObject sinLeer = errorOf([&] { obj_.Grabar(); });
    EXPECT_NE(sinLeer.Number, 1);
    EXPECT_TRUE(sinLeer.Source.endsWith(QStringLiteral(" | clsPlanCuentas | .Grabar")))
        << sinLeer.Source.toStdString();
    EXPECT_FALSE(obj_.GetByKey(9999));
    EXPECT_TRUE(
        errorOf([&] { obj_.Grabar(); }).Source.endsWith(QStringLiteral(" | clsPlanCuentas | .Grabar")));
    EXPECT_TRUE(arrow());
    EXPECT_EQ(count(QStringLiteral("Menu1")), 10);
}

TEST_P(PlanCuentasGrabar, TheLogicalDeleteMarksTheWorkingRecordOnly)
{
    ASSERT_TRUE(obj_.GetByKey(kCorchetes));
    obj_.BORRAR(vb::Variant(kArchivo));
    EXPECT_EQ(rows(QStringLiteral("WHERE Borrado = 1")),
              (QStringList{"4|abc|abc en minúsculas|ARCHIVO|4|1", "7|[X]|Corchetes||4|1"}));
    EXPECT_TRUE(obj_.GetByKey(kCorchetes)) << "still reachable";

    // someone else deleted and restored it meanwhile: refused, and nothing rides along later
    ASSERT_TRUE(obj_.GetByKey(kHuerfano));
    exec(QStringLiteral("UPDATE Menu1 SET Borrado = 1 WHERE MenuId = 9"));
    EXPECT_EQ(errorOf([&] { obj_.BORRAR(); }).Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_EQ(obj_.GetStructure().Status(), ado::adRecUnmodified);
    exec(QStringLiteral("UPDATE Menu1 SET Borrado = 0 WHERE MenuId = 9"));
    obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant("Huérfano 2"));
    ASSERT_TRUE(obj_.Grabar());
    EXPECT_EQ(rows(QStringLiteral("WHERE MenuId = 9")), QStringList{"9|HUERFANO|Huérfano 2|NOEXISTE|4|0"});
}

// Two consoles show one item; whatever the first changed in it (this console's column,
// another one, only the case of a text, the delete mark) or if it removed the row, the second
// one's save is refused with the data layer's conflict, keeps what was typed, and overwrites
// nothing.
TEST_P(PlanCuentasGrabar, ASecondConsoleChangedTheItemSinceItWasShown)
{
    const struct {
        const char* caso;
        std::function<void(ClsPlanCuentas&)> otra;
        QStringList fila;  // item 3 as the other console left it
    } casos[] = {
        {"the same column",
         [](ClsPlanCuentas& o) {
             o.setCampos(QStringLiteral("NombreReal"), vb::Variant("de la otra"));
             o.Grabar();
         },
         {"3|ABC!|de la otra|ABC|4|0"}},
        {"another column",
         [](ClsPlanCuentas& o) {
             o.setCampos(QStringLiteral("Padre"), vb::Variant("ARCHIVO"));
             o.Grabar();
         },
         {"3|ABC!|Abc con signo|ARCHIVO|4|0"}},
        {"the case of a text only",
         [](ClsPlanCuentas& o) {
             o.setCampos(QStringLiteral("NombreReal"), vb::Variant("ABC CON SIGNO"));
             o.Grabar();
         },
         {"3|ABC!|ABC CON SIGNO|ABC|4|0"}},
        {"deleted it", [](ClsPlanCuentas& o) { o.BORRAR(); }, {"3|ABC!|Abc con signo|ABC|4|1"}},
        {"removed it",
         [this](ClsPlanCuentas&) { exec(QStringLiteral("DELETE FROM Menu1 WHERE MenuId = 3")); },
         {}},
    };
    auto restaurar = [this] {
        exec(QStringLiteral("DELETE FROM Menu1 WHERE MenuId = 3"));
        exec(QStringLiteral("INSERT INTO Menu1 (MenuId, Nombre, NombreReal, Padre, SistemaId, Borrado) "
                            "VALUES (3, 'ABC!', 'Abc con signo', 'ABC', 4, 0)"));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        restaurar();
        ClsPlanCuentas otra;
        ASSERT_TRUE(obj_.GetByKey(kAbcSigno));
        ASSERT_TRUE(otra.GetByKey(kAbcSigno));
        c.otra(otra);

        obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant("de esta"));
        for (int vez = 0; vez < 2; ++vez) {
            const vb::ErrObject e = errorOf([&] { obj_.Grabar(); });
            EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation);
            EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsPlanCuentas | .Grabar")))
                << e.Source.toStdString();
            EXPECT_EQ(rows(QStringLiteral("WHERE MenuId = 3")), c.fila);
            EXPECT_EQ(obj_.Campos(QStringLiteral("NombreReal")), vb::Variant("de esta"));
            EXPECT_TRUE(arrow());
        }
    }
    // read again, the edit saves
    restaurar();
    ASSERT_TRUE(obj_.GetByKey(kAbcSigno));
    obj_.setCampos(QStringLiteral("NombreReal"), vb::Variant("de esta"));
    ASSERT_TRUE(obj_.Grabar());
    EXPECT_EQ(rows(QStringLiteral("WHERE MenuId = 3")), QStringList{"3|ABC!|de esta|ABC|4|0"});
}

INSTANTIATE_TEST_SUITE_P(Backends, PlanCuentasGrabar,
                         ::testing::Values(maintest::Backend::Embedded, maintest::Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
