// Stepping a table in the order of a column through clsTablas, on Sistemas: every row is
// reached once in each direction, ties broken by the key, rows without an order value first,
// and the ends stay put.

#include "maintenance/clsTablas.h"
#include "tests/maintenance/MaintenanceDb.h"

#include <QSqlQuery>

#include <functional>

using namespace maintest;

namespace {

class Navegacion : public MaintenanceDb {
protected:
    Navegacion()
    {
        // Shared names (in two cases), a prefix of another name, LIKE wildcards, a Null name,
        // shared and missing databases.
        exec(QStringLiteral(
            "INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) VALUES "
            "(1, 'ANA', 'B', 0), (2, 'ANA MARIA', NULL, 0), (3, 'ana', 'A', 1), (4, 'A%B', 'B', 0), "
            "(5, 'A_B', NULL, 0), (6, NULL, 'A', 0), (7, 'ANA', 'B', 0), (8, 'Z', 'C', 1), "
            "(9, 'ANA%', 'B', 0)"));
        obj_.Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    }

    // The keys in the order the database itself gives for (column, key).
    QList<int> expectedOrder(const QString& column)
    {
        QList<int> keys;
        db_.withRaw(kBase, [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            q.exec(QStringLiteral("SELECT SistemaId FROM Sistemas ORDER BY %1, SistemaId").arg(column));
            while (q.next())
                keys << q.value(0).toInt();
        });
        return keys;
    }

    int key() { return obj_.Campos(QStringLiteral("SistemaId")).toLong(); }

    clsTablas obj_;
};

}  // namespace

TEST_P(Navegacion, EveryRowOnceInEachDirectionAndTheEndsStay)
{
    for (const QString& column :
         {QStringLiteral("Nombre"), QStringLiteral("SistemaId"), QStringLiteral("BaseDatos")}) {
        const QList<int> expected = expectedOrder(column);
        ASSERT_EQ(expected.size(), 9);
        QList<int> forward;
        obj_.MoveFirst(column);
        for (int i = 0; i < 9; ++i) {
            forward << key();
            obj_.MoveNext(column);
        }
        EXPECT_EQ(forward, expected) << column.toStdString();
        EXPECT_EQ(key(), expected.last()) << "next at the end stays, " << column.toStdString();

        QList<int> backward;
        obj_.MoveLast(column);
        for (int i = 0; i < 9; ++i) {
            backward.prepend(key());
            obj_.MovePrevious(column);
        }
        EXPECT_EQ(backward, expected) << column.toStdString();
        EXPECT_EQ(key(), expected.first()) << "previous at the start stays, " << column.toStdString();
    }
}

TEST_P(Navegacion, NamesThatLookLikePatternsAreJustNames)
{
    // From ANA (the last of the three) the next row is ANA MARIA or ANA%, whatever the
    // collation puts after it: never ANA again, never a LIKE match.
    struct Case {
        int from;
        const char* step;
        int to;
    } cases[] = {
        {7, "next", 0},  // 0: the row that follows 7 in the database's own order
        {1, "next", 3}, {3, "next", 7}, {7, "previous", 3}, {4, "next", 0}, {5, "previous", 0},
    };
    const QList<int> order = expectedOrder(QStringLiteral("Nombre"));
    for (const auto& c : cases) {
        ASSERT_TRUE(obj_.GetByKey(c.from));
        const bool next = QByteArray(c.step) == "next";
        next ? obj_.MoveNext(QStringLiteral("Nombre")) : obj_.MovePrevious(QStringLiteral("Nombre"));
        const int i = int(order.indexOf(c.from));
        const int want = c.to ? c.to : order.value(next ? i + 1 : i - 1);
        EXPECT_EQ(key(), want) << c.from << " " << c.step;
    }
}

TEST_P(Navegacion, MoveFindsTheValueOrNothing)
{
    struct Case {
        const char* column;
        vb::Variant value;
        int key;  // 0: empty working recordset
    } cases[] = {
        {"Nombre", vb::Variant("ana   "), 1},  // trailing blanks of a varchar value dropped
        {"Nombre", vb::Variant("ANA MARIA"), 2}, {"Nombre", vb::Variant("A%"), 0},  // no pattern
        {"Nombre", vb::Variant::Null(), 6},      {"Nombre", vb::Variant("nadie"), 0},
        {"SistemaId", vb::Variant(5), 5},        {"BaseDatos", vb::Variant("b"), 1},
    };
    for (const auto& c : cases) {
        obj_.MoveFirst(QStringLiteral("SistemaId"));
        obj_.Move(vb::Variant(QString::fromUtf8(c.column)), c.value);
        if (c.key == 0)
            EXPECT_TRUE(obj_.GetStructure().EOF()) << c.column << " " << text(c.value);
        else
            EXPECT_EQ(key(), c.key) << c.column << " " << text(c.value);
    }
}

TEST_P(Navegacion, AnUnsavedRowGivesWayToTheNearestSavedOne)
{
    const QList<int> order = expectedOrder(QStringLiteral("Nombre"));
    obj_.AGREGAR();
    obj_.MovePrevious(QStringLiteral("Nombre"));
    EXPECT_EQ(key(), order.first());

    obj_.AGREGAR();
    obj_.setCampos(QStringLiteral("Nombre"), vb::Variant("ZZZ"));
    obj_.MoveNext(QStringLiteral("Nombre"));
    EXPECT_EQ(key(), order.last());
}

TEST_P(Navegacion, AnEmptyTableLeavesAnEmptyRecordAndStepsReadNothing)
{
    exec(QStringLiteral("DELETE FROM Sistemas"));
    EXPECT_TRUE(obj_.rsEOF());
    obj_.MoveFirst(QStringLiteral("Nombre"));
    EXPECT_TRUE(obj_.GetStructure().EOF());
    obj_.MoveLast(QStringLiteral("Nombre"));
    ado::Recordset before = obj_.GetStructure();
    EXPECT_TRUE(before.EOF());
    obj_.MoveNext(QStringLiteral("Nombre"));
    obj_.MovePrevious(QStringLiteral("Nombre"));
    EXPECT_TRUE(obj_.GetStructure().sameObject(before));
    // the column names still come from the table
    EXPECT_EQ(obj_.CampoNombre(), QStringLiteral("Nombre"));
    EXPECT_EQ(obj_.campoid(), QStringLiteral("SistemaId"));
}

TEST_P(Navegacion, BeforeAnyPositioningTheStepsDoNothing)
{
    clsTablas nuevo;
    nuevo.Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    nuevo.MoveNext(QStringLiteral("Nombre"));
    nuevo.MovePrevious(QStringLiteral("Nombre"));
    EXPECT_EQ(nuevo.GetStructure().State(), ado::adStateClosed);
}

TEST_P(Navegacion, HostileNamesReachNoOtherStatement)
{
    // Quoted, such a name is one identifier: the server refuses it as an unknown column (or
    // SQLite reads it as a text constant); either way no other statement runs.
    const QString hostile[] = {
        QStringLiteral("Nombre; DELETE FROM Sistemas"),
        QStringLiteral("Nombre] ; DELETE FROM Sistemas --"),
        QStringLiteral("(SELECT 1); DROP TABLE Usuarios"),
    };
    auto tryIt = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::ErrObject&) {
        }
    };
    for (const QString& name : hostile) {
        tryIt([&] { obj_.MoveFirst(name); });
        tryIt([&] { obj_.MoveNext(name); });
        tryIt([&] { obj_.Move(vb::Variant(name), vb::Variant("x")); });
        tryIt([&] { obj_.GetByKey(1, QStringLiteral("1"), name); });
        tryIt([&] { obj_.Buscar(vb::Variant("x"), name); });
        clsTablas otra;
        otra.Parametro(name, QStringLiteral("SistemaId"));
        tryIt([&] { otra.MoveFirst(QStringLiteral("Nombre")); });
        tryIt([&] { otra.rsEOF(); });
        tryIt([&] { otra.AGREGAR(); });
    }
    EXPECT_EQ(count(QStringLiteral("Sistemas")), 9);
    EXPECT_EQ(count(QStringLiteral("Usuarios")), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Navegacion, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
