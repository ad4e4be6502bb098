// A batch of many rows of one shape: after its first row each statement runs straight on the
// embedded back end; the values saved, the conflicts counted and the errors raised are the
// same on both roads.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

// The row number also serves as a day of March and as a minute in changeAll, so this cannot go
// above 31. The tests below also rely on 20 itself: row 20 keeps its name in one, and new rows
// start at Id 21 in another.
constexpr int kRows = 20;

// Opens a table of kRows rows in a batch recordset before each test body runs. Edits wait in the
// recordset until UpdateBatch, so a test can alter the table behind it through db_ and make the
// fetched values out of date.
class ManyRows : public ::testing::TestWithParam<Backend> {
protected:
    ManyRows() : db_(GetParam())
    {
        // The unique index on Nombre is what makes a repeated name fail in the middle of a batch.
        QStringList sql{QStringLiteral(
                            "CREATE TABLE Cuentas (Id INTEGER PRIMARY KEY, Nombre varchar(40) NULL, "
                            "Saldo money NULL, Alta datetime NULL, Nota varchar(20) NULL)"),
                        QStringLiteral("CREATE UNIQUE INDEX UQ_Nombre ON Cuentas (Nombre)")};
        for (int i = 1; i <= kRows; ++i)
            sql << QStringLiteral(
                       "INSERT INTO Cuentas VALUES (%1, 'cuenta %1', %1, '2024-01-01 00:00:00', 'x')")
                       .arg(i);
        db_.create(QStringLiteral("Prueba"), sql);
        cn_.Open(db_.connectionString(QStringLiteral("Prueba")));
        rs_.Open(QStringLiteral("Select * from Cuentas order by Id"), cn_, adOpenDynamic,
                 adLockBatchOptimistic);
    }

    // Every row but the skipped one takes new values of each kind: texts, money, dates, Nulls.
    void changeAll(int skip = 0)
    {
        // Moving to the next row keeps the edit without a call to Update. The loop ends at EOF, so
        // a caller must move before touching a field.
        for (rs_.MoveFirst(); !rs_.EOF(); rs_.MoveNext()) {
            const int i = rs_("Id").Value().toLong();
            if (i == skip)
                continue;
            rs_("Nombre").setValue(QString::fromUtf8("Núñez %1").arg(i));
            rs_("Saldo").setValue(vb::Variant(vb::Currency::fromDouble(i * 1.25)));
            rs_("Alta").setValue(vb::Variant(QDateTime(QDate(2024, 3, i), QTime(10, i))));
            // Rows take Null, an empty text and "ñ" in turn by i % 3: row 3 gets Null, row 1 the
            // empty text and row 2 "ñ". Null and empty must stay apart in the database.
            rs_("Nota").setValue(i % 3 == 0 ? vb::Variant::Null()
                                            : vb::Variant(i % 3 == 1 ? QString() : QStringLiteral("ñ")));
        }
    }

    QString saved()
    {
        // Reads the table, not the recordset. In SQL, joining a NULL gives NULL and group_concat
        // skips it, so without ifnull every row with a Null note would vanish from the list.
        return db_
            .scalar(QStringLiteral("Prueba"),
                    QStringLiteral("SELECT group_concat(Id || ':' || Nombre || ':' || Saldo || ':' || "
                                   "ifnull(Nota, 'NULL'), ',') FROM (SELECT * FROM Cuentas ORDER BY Id)"))
            .toString();
    }

    // Members are destroyed in reverse order, so the recordset and the connection go before the
    // database folder they use.
    DatabaseFolder db_;
    Connection cn_;
    Recordset rs_;
};

}  // namespace

TEST_P(ManyRows, SaveTheirValuesAndCountTheirConflicts)
{
    // Done after the fixture fetched its rows: row 7 no longer holds the Saldo that was read and
    // row 13 is gone, so the updates of both must count as conflicts.
    db_.exec(QStringLiteral("Prueba"), QStringLiteral("UPDATE Cuentas SET Saldo = 99 WHERE Id = 7"));
    db_.exec(QStringLiteral("Prueba"), QStringLiteral("DELETE FROM Cuentas WHERE Id = 13"));
    changeAll();
    // The error does not stop the batch: the rows after 7 and 13 are expected to be saved as well.
    const vb::ErrObject e = errorOf([&] { rs_.UpdateBatch(); });
    EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation);
    rs_.setFilter(adFilterConflictingRecords);
    QStringList conflicts;
    for (rs_.MoveFirst(); !rs_.EOF(); rs_.MoveNext())
        conflicts << rs_("Id").Value().toString();
    EXPECT_EQ(conflicts, (QStringList{"7", "13"}));
    QStringList want;
    for (int i = 1; i <= kRows; ++i) {
        if (i == 13)
            continue;
        if (i == 7) {
            want << QStringLiteral("7:cuenta 7:99:x");
            continue;
        }
        const QString nota = i % 3 == 0   ? QStringLiteral("NULL")
                             : i % 3 == 1 ? QString()
                                          : QStringLiteral("ñ");
        // Row 8, for example, reads "8:Núñez 8:10:ñ": 8 * 1.25 is 10, written without decimals on
        // both sides.
        want << QString::fromUtf8("%1:Núñez %1:%2:%3").arg(i).arg(i * 1.25).arg(nota);
    }
    EXPECT_EQ(saved(), want.join(u','));
    // Dates went through as the driver writes them.
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"),
                         QStringLiteral("SELECT count(*) FROM Cuentas WHERE Alta = '2024-03-20 10:20:00'"))
                  .toInt(),
              1);
}

TEST_P(ManyRows, AStatementFailingHalfWayRaisesTheDatabasesError)
{
    const QString before = saved();
    changeAll(20);
    rs_.MoveFirst();
    // Nine rows on from the first is Id 10, so other changed rows lie on both sides of the one
    // that fails.
    rs_.Move(9);
    rs_("Nombre").setValue(QStringLiteral("cuenta 20"));  // the name row 20 keeps
    // The transaction lets the rollback undo whatever the batch wrote before the failure; saved()
    // can then be compared with the text taken at the start.
    cn_.BeginTrans();
    const vb::ErrObject e = errorOf([&] { rs_.UpdateBatch(); });
    cn_.RollbackTrans();
    EXPECT_EQ(e.Number, ErrNumber::IntegrityViolation);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive))
        << e.Description.toStdString();
    EXPECT_EQ(saved(), before);
    // Put right, the same rows save.
    rs_.MoveFirst();
    rs_.Move(9);
    rs_("Nombre").setValue(QStringLiteral("otra 10"));
    // The rollback emptied the database of these changes but the recordset must still hold them as
    // pending, since only row 10's name was set again. The count of 18 leaves out row 10, now
    // "otra 10", and row 20, which was skipped.
    rs_.UpdateBatch();
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"),
                         QStringLiteral("SELECT count(*) FROM Cuentas WHERE Nombre LIKE 'Núñez %'"))
                  .toInt(),
              kRows - 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, ManyRows, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });

// The instantiation above covers this test too, as GoogleTest joins tests and parameters when the
// program starts. No Id is set on the new rows: SQLite gives each the highest Id plus one, 21 to
// 25, and after the save the recordset must show the same Ids as the table.
TEST_P(ManyRows, RowsAddedInOneBatchEachTakeTheirOwnIdentity)
{
    for (int i = 0; i < 5; ++i) {
        rs_.AddNew();
        rs_("Nombre").setValue(QStringLiteral("nueva %1").arg(i));
        rs_.Update();
    }
    rs_.UpdateBatch();
    QStringList got;
    for (rs_.MoveFirst(); !rs_.EOF(); rs_.MoveNext())
        if (rs_("Nombre").Value().toString().startsWith(u"nueva"))
            got << rs_("Id").Value().toString() + u'=' + rs_("Nombre").Value().toString();
    EXPECT_EQ(got, (QStringList{"21=nueva 0", "22=nueva 1", "23=nueva 2", "24=nueva 3", "25=nueva 4"}));
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"),
                         QStringLiteral(
                             "SELECT group_concat(Id || '=' || Nombre, ',') FROM Cuentas WHERE Id > 20"))
                  .toString(),
              got.join(u','));
}
