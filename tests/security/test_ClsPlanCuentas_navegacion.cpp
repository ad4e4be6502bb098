// Stepping the menu tree table: every row once in each direction in the order of a column,
// ties by MenuId, names that look like patterns taken as names, and an empty table.

#include "security/ClsPlanCuentas.h"
#include "tests/security/PlanCuentasDb.h"

using namespace plancuentastest;
using maintest::errorOf;

namespace {

// Runs each test once per backend. The expected order is read from the database by plain SQL, past
// the object under test, so that the stepping is compared with an independent answer.
class PlanCuentasNavegacion : public PlanCuentasDb {
protected:
    // The keys in the order the database gives for (column, key).
    QList<int> expectedOrder(const QString& column)
    {
        // The column is put into the text because a column name cannot be a bound parameter, so
        // pass just names known to exist. MenuId as second key makes the order total: rows with
        // equal names still have one right place.
        QList<int> keys;
        db_.withRaw(maintest::kBase, [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            q.exec(QStringLiteral("SELECT MenuId FROM Menu1 ORDER BY %1, MenuId").arg(column));
            while (q.next())
                keys << q.value(0).toInt();
        });
        return keys;
    }

    // Identifies the current row by its key, since names can repeat.
    int key() { return obj_.Campos(QStringLiteral("MenuId")).toLong(); }

    ClsPlanCuentas obj_;
};

}  // namespace

TEST_P(PlanCuentasNavegacion, EveryRowOnceInEachDirectionAndTheEndsStay)
{
    // Padre holds repeated values and so exercises the tie rule; nombrereal in lower case shows
    // that column names match without regard to case.
    for (const QString& column : {QStringLiteral("Nombre"), QStringLiteral("MenuId"), QStringLiteral("Padre"),
                                  QStringLiteral("nombrereal")}) {
        const QList<int> expected = expectedOrder(column);
        ASSERT_EQ(expected.size(), 10);
        QList<int> forward;
        obj_.MoveFirst(column);
        // Ten reads and ten steps: the step after the tenth read is already past the last row,
        // which is what the check on expected.last() relies on.
        for (int i = 0; i < 10; ++i) {
            forward << key();
            obj_.MoveNext(column);
        }
        EXPECT_EQ(forward, expected) << column.toStdString();
        EXPECT_EQ(key(), expected.last()) << "next at the end stays, " << column.toStdString();

        QList<int> backward;
        obj_.MoveLast(column);
        for (int i = 0; i < 10; ++i) {
            // Prepending turns the backward walk into forward order, so both walks compare with
            // the same list.
            backward.prepend(key());
            obj_.MovePrevious(column);
        }
        EXPECT_EQ(backward, expected) << column.toStdString();
        EXPECT_EQ(key(), expected.first()) << "previous at the start stays, " << column.toStdString();
    }
}

TEST_P(PlanCuentasNavegacion, MoveFindsTheValueAsItIsElseTheFirstRow)
{
    // The fallback row depends on the column: a miss on Nombre gives kSinNombre, a miss on MenuId
    // gives kArchivo.
    const int first = expectedOrder(QStringLiteral("Nombre")).first();
    ASSERT_EQ(first, kSinNombre);
    // Taken as a pattern, A% would find the row named A%B; taken as a name it matches nothing and
    // falls back to the first row. Letter case is ignored, so a%b does find A%B.
    struct Case {
        const char* column;
        vb::Variant value;
        int key;
    } cases[] = {
        {"Nombre", vb::Variant("a%b"), kPorcentaje},
        {"Nombre", vb::Variant("A_B"), kGuion},
        {"Nombre", vb::Variant("A_"), first},  // no pattern
        {"Nombre", vb::Variant("A%"), first},
        {"Nombre", vb::Variant("abc   "), kAbc},  // trailing blanks dropped; the first of two
        {"Nombre", vb::Variant("[x]"), kCorchetes},
        {"Nombre", vb::Variant("NOEXISTE"), first},
        {"MenuId", vb::Variant(kHuerfano), kHuerfano},
        {"MenuId", vb::Variant(99), kArchivo},
        {"Padre", vb::Variant("NOEXISTE"), kHuerfano},
    };
    for (const Case& c : cases) {
        // Each case leaves from the same row, so its result does not depend on where the one
        // before it ended.
        obj_.MoveLast(QStringLiteral("MenuId"));
        obj_.Move(vb::Variant(c.column), c.value);
        EXPECT_EQ(key(), c.key) << c.column << " = " << c.value.debugText().toStdString();
    }
}

TEST_P(PlanCuentasNavegacion, AnUnsavedRowGivesWayToTheNearestEnd)
{
    const QList<int> order = expectedOrder(QStringLiteral("Nombre"));
    // A new row has no place in the order yet. MoveNext therefore lands on the last row and
    // MovePrevious on the first, whatever name was typed.
    obj_.AGREGAR();
    obj_.setCampos(QStringLiteral("Nombre"), vb::Variant("zzz"));
    obj_.MoveNext(QStringLiteral("Nombre"));
    EXPECT_EQ(key(), order.last());
    EXPECT_FALSE(obj_.isNewRow());
    obj_.AGREGAR();
    obj_.MovePrevious(QStringLiteral("Nombre"));
    EXPECT_EQ(key(), order.first());
    // The row with zzz was dropped by the move and not written.
    EXPECT_EQ(count(QStringLiteral("Menu1")), 10);
}

TEST_P(PlanCuentasNavegacion, OrderColumnsAreCheckedAgainstTheTable)
{
    obj_.MoveFirst(QStringLiteral("NOMBRE"));
    const int shown = key();
    // None of these is a column name, though SQL would accept 1 as a column position and the
    // subquery as an expression in an ORDER BY.
    for (const char* column : {"NoExiste", "Nombre; DROP TABLE Menu1", "1", "(SELECT 1)"}) {
        const QString c = QString::fromUtf8(column);
        // All five moves must refuse the name before they touch the record, so the row shown stays
        // the same after each one.
        for (const auto& step : std::initializer_list<std::function<void()>>{
                 [&] { obj_.MoveFirst(c); }, [&] { obj_.MoveLast(c); }, [&] { obj_.MoveNext(c); },
                 [&] { obj_.MovePrevious(c); }, [&] { obj_.Move(vb::Variant(c), vb::Variant(1)); }}) {
            EXPECT_EQ(errorOf(step).Number, vb::ErrNumber::InvalidArgument) << column;
            EXPECT_EQ(key(), shown) << column;
        }
    }
    // Before any read the table's own columns decide.
    ClsPlanCuentas nuevo;
    EXPECT_EQ(errorOf([&] { nuevo.MoveFirst(QStringLiteral("NoExiste")); }).Number,
              vb::ErrNumber::InvalidArgument);
    EXPECT_EQ(count(QStringLiteral("Menu1")), 10);
}

TEST_P(PlanCuentasNavegacion, AnEmptyTable)
{
    exec(QStringLiteral("DELETE FROM Menu1"));
    // Reads the state before any move, when the field names must already be known although there
    // is no row to take them from.
    EXPECT_TRUE(obj_.rsEOF());
    EXPECT_EQ(obj_.CampoNombre(), "Nombre");
    EXPECT_EQ(obj_.campoid(), "MenuId");
    for (const auto& step :
         std::initializer_list<std::function<void()>>{[&] { obj_.MoveFirst(QStringLiteral("Nombre")); },
                                                      [&] { obj_.MoveLast(QStringLiteral("Nombre")); },
                                                      [&] { obj_.MoveNext(QStringLiteral("Nombre")); },
                                                      [&] { obj_.MovePrevious(QStringLiteral("Nombre")); },
                                                      [&] {
                                                          obj_.Move(vb::Variant("Nombre"), vb::Variant("X"));
                                                      }}) {
        step();
        EXPECT_TRUE(obj_.GetStructure().EOF());
        EXPECT_TRUE(obj_.Campos(QStringLiteral("Nombre")).isNull());
        // With no current row the assignment is dropped without an error, and the field still
        // reads as null afterwards.
        obj_.setCampos(QStringLiteral("Nombre"), vb::Variant("X"));
        EXPECT_TRUE(obj_.Campos(QStringLiteral("Nombre")).isNull());
    }
}

// Names each run after its backend, so a failure tells which of the two gave it.
INSTANTIATE_TEST_SUITE_P(Backends, PlanCuentasNavegacion,
                         ::testing::Values(maintest::Backend::Embedded, maintest::Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
