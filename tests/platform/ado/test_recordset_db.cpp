// Recordsets on real SQLite files, through the embedded back end and through unixODBC.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

// The seed rows take UsuarioId 1 to 3, so the next insert gets 4, a number several tests expect.
// MenuId 100 occurs under profiles 10 and 11, so a write that used only half of the composite key
// would touch two rows. SinClave has no key at all, and its second row holds a Null.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE Usuarios (UsuarioId INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "Nombre varchar(50) COLLATE NOCASE NULL, Alta datetime NULL, Saldo money NULL, "
                   "Activo bit NOT NULL DEFAULT 0, Nro smallint NULL)"),
    QStringLiteral("CREATE TABLE PerfilesMenu (SistemaId int NOT NULL, PerfilId int NOT NULL, "
                   "MenuId int NOT NULL, NombreMenu varchar(100) COLLATE NOCASE NULL, "
                   "CONSTRAINT PK_PerfilesMenu PRIMARY KEY (PerfilId, MenuId))"),
    QStringLiteral("CREATE TABLE SinClave (A int NULL, B varchar(10) NULL)"),
    QStringLiteral("INSERT INTO Usuarios (Nombre, Alta, Saldo, Activo, Nro) VALUES "
                   "('ANA', '2024-03-01 10:30:00', 12.5, 1, 3), ('bruno', NULL, NULL, 0, NULL), "
                   "('CARLA', '2023-12-31 00:00:00', 0, 1, 7)"),
    QStringLiteral("INSERT INTO PerfilesMenu VALUES (1, 10, 100, 'mnuA'), (1, 10, 101, 'mnuB'), "
                   "(1, 11, 100, 'mnuA')"),
    QStringLiteral("INSERT INTO SinClave VALUES (1, 'uno'), (2, NULL)"),
};

// Every test gets its own fixture and so its own freshly seeded database; what one test writes
// cannot change the counts or ids expected by another.
class DbTest : public ::testing::TestWithParam<Backend> {
protected:
    DbTest() : db_(GetParam()) { db_.create(QStringLiteral("Prueba"), kSchema); }

    Connection open(const QString& name = QStringLiteral("Prueba"))
    {
        Connection cn;
        cn.setCursorLocation(adUseClient);
        cn.Open(db_.connectionString(name));
        return cn;
    }

    // With adLockBatchOptimistic, edits stay in the recordset until UpdateBatch sends them. The
    // params fill the ? marks in order.
    Recordset editable(Connection& cn, const QString& sql, const QList<vb::Variant>& params = {})
    {
        Recordset rs;
        rs.Open(sql, cn, adOpenDynamic, adLockBatchOptimistic, params);
        return rs;
    }

    // The argument is whatever follows FROM: a table name, with or without a where clause. The
    // query goes through db_ and not through the test's Connection, so it checks what reached the
    // database rather than what a recordset holds.
    int count(const QString& where)
    {
        return db_.scalar(QStringLiteral("Prueba"), QStringLiteral("SELECT count(*) FROM ") + where).toInt();
    }

    DatabaseFolder db_;
};

}  // namespace

TEST_P(DbTest, DialectFollowsTheDatabase)
{
    Connection cn = open();
    EXPECT_EQ(cn.dialect(), Dialect::Sqlite);
    EXPECT_EQ(cn.State(), adStateOpen);
    EXPECT_EQ(cn.DefaultDatabase(), QStringLiteral("Prueba"));
    EXPECT_FALSE(cn.ConnectionString().contains(QStringLiteral("clave-Secreta")));
    // TOP is not part of SQLite's grammar, so the statement has to be translated before it can
    // run. The expected CARLA also depends on the NOCASE column: compared byte by byte, the
    // lower-case bruno would come first in descending order.
    Recordset rs = cn.Execute(QStringLiteral("Select TOP 1 Nombre from Usuarios order by Nombre DESC"));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs("Nombre").Value(), vb::Variant("CARLA"));
    cn.Close();
    EXPECT_EQ(cn.State(), adStateClosed);
}

TEST_P(DbTest, DisconnectedRecordsetKeepsRowsAndCatalogueMetadata)
{
    Recordset rs;
    {
        // The connection lives only in this block while rs is declared outside it, so everything
        // checked afterwards must come from the rows and metadata that the recordset holds itself.
        Connection cn = open();
        rs.Open(QStringLiteral("Select UsuarioId, Nombre, Alta, Saldo, Activo, Nro, "
                               "Activo as Seleccion, -1 as Marca from Usuarios order by 1"),
                cn, adOpenStatic, adLockReadOnly);
        // The recordset is detached before the connection closes, because in ADO closing a
        // connection also closes the recordsets still attached to it.
        rs.setActiveConnection(nullptr);
        cn.Close();
    }
    EXPECT_TRUE(rs.ActiveConnection().isNothing());
    ASSERT_EQ(rs.RecordCount(), 3);
    // An alias keeps the type and base column of its source, so Seleccion reports Activo. The
    // computed Marca belongs to no table column: its base name is empty and it counts as nullable.
    struct Col {
        const char* name;
        DataTypeEnum type;
        long size;
        bool key, identity, nullable;
        const char* baseColumn;
    } cols[] = {
        {"UsuarioId", adInteger, 4, true, true, false, "UsuarioId"},
        {"Nombre", adVarChar, 50, false, false, true, "Nombre"},
        {"Alta", adDBTimeStamp, 16, false, false, true, "Alta"},
        {"Saldo", adCurrency, 8, false, false, true, "Saldo"},
        {"Activo", adBoolean, 2, false, false, false, "Activo"},
        {"Nro", adSmallInt, 2, false, false, true, "Nro"},
        {"Seleccion", adBoolean, 2, false, false, false, "Activo"},
        {"Marca", adInteger, 4, false, false, true, ""},
    };
    for (const auto& c : cols) {
        Field& f = rs(c.name);
        EXPECT_EQ(f.Type(), c.type) << c.name;
        EXPECT_EQ(f.DefinedSize(), c.size) << c.name;
        // Attributes is a set of bits; the mask picks one flag and bool() reduces it to a value
        // that can be compared with the expected one.
        EXPECT_EQ(bool(f.Attributes() & adFldKeyColumn), c.key) << c.name;
        EXPECT_EQ(f.IsAutoIncrement(), c.identity) << c.name;
        EXPECT_EQ(bool(f.Attributes() & adFldIsNullable), c.nullable) << c.name;
        EXPECT_EQ(f.BaseColumnName(), QString::fromUtf8(c.baseColumn)) << c.name;
    }
    rs.MoveFirst();
    EXPECT_EQ(rs("Nombre").Value(), vb::Variant("ANA"));
    EXPECT_EQ(rs("Alta").Value(), vb::Variant(QDateTime(QDate(2024, 3, 1), QTime(10, 30))));
    // Currency counts in ten-thousandths, so 12.5 is stored as 12.5 * 10000 = 125000.
    EXPECT_EQ(rs("Saldo").Value(), vb::Variant(vb::Currency::fromScaled(125000)));
    EXPECT_EQ(rs("Activo").Value(), vb::Variant(true));
    EXPECT_EQ(rs("Nro").Value(), vb::Variant(std::int16_t(3)));
    EXPECT_EQ(rs("Marca").Value(), vb::Variant(-1));
    // The second row is bruno, seeded with Null in both columns; Null must come back as Null and
    // not as a zero date or amount.
    rs.MoveNext();
    EXPECT_TRUE(rs("Alta").Value().isNull());
    EXPECT_TRUE(rs("Saldo").Value().isNull());
    // The adLockReadOnly given at Open still holds after the recordset has been detached.
    EXPECT_EQ(errorOf([&] { rs("Nombre").setValue("x"); }).Number, ErrNumber::NotUpdatable);
}

TEST_P(DbTest, ParametersKeepNullAndDates)
{
    Connection cn = open();
    const QDateTime when(QDate(2025, 1, 31), QTime(23, 59, 58));
    long affected = 0;
    cn.Execute(QStringLiteral("insert into Usuarios (Nombre, Alta, Saldo, Nro) values (?, ?, ?, ?)"),
               {vb::Variant("O'Brien"), vb::Variant(when), vb::Variant::Null(), vb::Variant::Null()},
               &affected);
    EXPECT_EQ(affected, 1);
    // SQLite has no @@Identity, so this SQL Server form must be translated as well. With three
    // seeded rows the new one is number 4, and the query and lastIdentity() have to agree.
    Recordset id = cn.Execute(QStringLiteral("SELECT @@Identity FROM Usuarios"));
    EXPECT_EQ(id(0).Value(), vb::Variant(4));
    EXPECT_EQ(cn.lastIdentity(), vb::Variant(4));
    // The row is found only if the date parameter takes the same form in the comparison as it did
    // in the insert. The lower-case name matches because Nombre compares without case.
    Recordset rs = cn.Execute(QStringLiteral("select * from Usuarios where Alta = ? and Nombre = ?"),
                              {vb::Variant(when), vb::Variant("o'brien")});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs("Alta").Value(), vb::Variant(when));
    EXPECT_TRUE(rs("Saldo").Value().isNull());
    EXPECT_TRUE(rs("Nro").Value().isNull());
    // In literal SQL the apostrophe must be doubled, while the parameter above took it as it was.
    // The "is null" test shows that a Null parameter was stored as NULL and not as zero.
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"),
                         QStringLiteral(
                             "select count(*) from Usuarios where Saldo is null and Nombre = 'O''Brien'"))
                  .toInt(),
              1);
}

TEST_P(DbTest, UpdateBatchInsertsUpdatesAndDeletesByKey)
{
    Connection cn = open();
    Recordset rs = editable(cn, QStringLiteral("Select * from Usuarios order by UsuarioId"));
    rs.MoveFirst();
    rs("Nombre").setValue("ANA MARIA");
    rs.MoveNext();
    rs.Delete();
    rs.AddNew();
    rs("Nombre").setValue("DIEGO");
    rs("Alta").setValue(vb::Variant(QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9))));
    rs("Activo").setValue(true);
    rs.Update();
    // Update only finishes the edit inside the recordset. The database hands out the identity, so
    // the field stays Null until the batch has run.
    EXPECT_TRUE(rs("UsuarioId").Value().isNull());
    rs.UpdateBatch();
    EXPECT_EQ(rs("UsuarioId").Value(), vb::Variant(4));  // the identity comes back
    EXPECT_EQ(rs.Status(), adRecUnmodified);
    // Three rows, less the deleted bruno, plus DIEGO, make three again.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'ANA MARIA' and UsuarioId = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("Usuarios where UsuarioId = 2")), 0);
    // SQLite keeps the date as text, so comparing it with a literal also fixes the stored form:
    // year first, a space before the time, and seconds included.
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'DIEGO' and Activo = 1 and "
                                   "Alta = '2025-05-06 07:08:09'")),
              1);
    // A successful batch leaves nothing pending, neither the changed row, nor the added one, nor
    // the deleted one.
    rs.setFilter(adFilterPendingRecords);
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.setFilter(adFilterNone);
    // the inserted row can be changed and saved again by its new key
    rs.MoveLast();
    rs("Nro").setValue(9);
    rs.UpdateBatch();
    EXPECT_EQ(count(QStringLiteral("Usuarios where UsuarioId = 4 and Nro = 9")), 1);
}

TEST_P(DbTest, RowsAddedAndDeletedBeforeTheBatchNeverReachTheDatabase)
{
    Connection cn = open();
    // ordered by two columns: still a single-table select that the batch can save
    Recordset rs = editable(cn, QStringLiteral("Select * from Usuarios order by Activo DESC, Nombre"));
    // This is a precondition of the rest: a batch needs to know the one table its columns come
    // from, as the joined select in TransactionAndStatementErrors shows by being refused.
    ASSERT_EQ(rs("Nombre").BaseTableName(), QStringLiteral("Usuarios"));
    // The three adds end in three different ways: FUGAZ is completed and stays pending, CANCELADO
    // is cancelled, and BORRADO is deleted before its Update. None of them has a row in the table,
    // so deleting one must simply drop it.
    rs.AddNew();
    rs("Nombre").setValue("FUGAZ");
    rs.Update();
    rs.AddNew();
    rs("Nombre").setValue("CANCELADO");
    rs.CancelUpdate();
    rs.AddNew();
    rs("Nombre").setValue("BORRADO");
    rs.Delete();  // deleted while being added
    // every row goes, the harvest's way
    rs.MoveFirst();
    while (!rs.EOF()) {
        rs.Delete();
        rs.MoveNext();
    }
    // Only the three seeded rows need a DELETE. The table sqlite_sequence keeps the highest id
    // handed out even after rows are deleted, so inserting FUGAZ and then deleting it would leave
    // 4 there instead of 3.
    rs.UpdateBatch();
    EXPECT_EQ(count(QStringLiteral("Usuarios")), 0);
    // no insert was ever made: the identity counter has not moved past the three rows
    EXPECT_EQ(db_.scalar(QStringLiteral("Prueba"),
                         QStringLiteral("select seq from sqlite_sequence where name = 'Usuarios'"))
                  .toInt(),
              3);
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.setFilter(adFilterPendingRecords);
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_P(DbTest, CompositeKeyAndTablesWithoutKey)
{
    Connection cn = open();
    Recordset rs =
        editable(cn,
                 QStringLiteral("Select distinct * From PerfilesMenu Where Sistemaid = ? and PerfilId =?"),
                 {vb::Variant(1), vb::Variant(10)});
    ASSERT_EQ(rs.RecordCount(), 2);
    // Find starts at the current row, which right after Open is the first one.
    rs.Find(QStringLiteral("MenuId=101"));
    ASSERT_FALSE(rs.EOF());
    rs.Delete();
    rs.MoveFirst();
    rs("NombreMenu").setValue("mnuAA");
    rs.AddNew();
    rs("SistemaId").setValue(1);
    rs("PerfilId").setValue(10);
    rs("MenuId").setValue(102);
    rs.UpdateBatch();
    // Profile 10 had menus 100 and 101; 101 was deleted and 102 added, which leaves two rows.
    EXPECT_EQ(count(QStringLiteral("PerfilesMenu where PerfilId = 10")), 2);
    // The row (11, 100) shares its MenuId with the one just renamed. Its unchanged name shows that
    // the update was keyed on PerfilId and MenuId together.
    EXPECT_EQ(count(QStringLiteral("PerfilesMenu where PerfilId = 11 and NombreMenu = 'mnuA'")), 1);
    EXPECT_EQ(count(QStringLiteral(
                  "PerfilesMenu where PerfilId = 10 and MenuId = 100 and NombreMenu = 'mnuAA'")),
              1);

    // an aliased single-table select still maps its columns to the table
    Recordset aliased = editable(cn, QStringLiteral("Select top 1 * from Usuarios p where p.UsuarioId = ?"),
                                 {vb::Variant(3)});
    EXPECT_EQ(aliased("Nombre").BaseTableName(), QStringLiteral("Usuarios"));
    aliased("Nro").setValue(70);
    aliased.UpdateBatch();
    EXPECT_EQ(count(QStringLiteral("Usuarios where UsuarioId = 3 and Nro = 70")), 1);

    Recordset nk = editable(cn, QStringLiteral("select * from SinClave"));
    // Row 2 has a Null in B. In SQL "B = NULL" is not true for any row, so comparing the old value
    // with an equals sign would miss it and report a conflict.
    nk.Find(QStringLiteral("A = 2"));
    nk("B").setValue("dos");  // matched on every column, Null as IS NULL
    nk.UpdateBatch();
    EXPECT_EQ(count(QStringLiteral("SinClave where A = 2 and B = 'dos'")), 1);
}

TEST_P(DbTest, ChangesByAnotherUserAreConflicts)
{
    Connection cn = open();
    Recordset rs = editable(cn, QStringLiteral("Select * from Usuarios order by UsuarioId"));
    // These statements run after the recordset has read its rows and go around it, so its original
    // values for all three users are now out of date.
    db_.exec(QStringLiteral("Prueba"),
             QStringLiteral("update Usuarios set Nombre = 'OTRA' where UsuarioId = 1"));
    db_.exec(QStringLiteral("Prueba"), QStringLiteral("delete from Usuarios where UsuarioId = 2"));
    // a change of case only, in a column that compares without case
    db_.exec(QStringLiteral("Prueba"),
             QStringLiteral("update Usuarios set Nombre = 'Carla' where UsuarioId = 3"));
    // User 1 was renamed, user 2 no longer exists, and user 3 differs only in case. 'CARLA' and
    // 'Carla' are equal in a NOCASE column, so the last conflict is noticed only if the old text
    // is compared exactly.
    struct Case {
        int id;
        bool del;
    } cases[] = {{1, false}, {2, false}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        // The change refused in the previous round is still pending. Unless it is dropped first,
        // the next batch would send it again and more than one row could show up as conflicting.
        rs.CancelBatch();
        rs.MoveFirst();
        // User 2 can still be found although its row has left the table, because the search runs
        // over the rows held by the recordset.
        rs.Find(QStringLiteral("UsuarioId = %1").arg(c.id));
        if (c.del)
            rs.Delete();
        else
            rs("Nombre").setValue("MIO");
        const vb::ErrObject e = errorOf([&] { rs.UpdateBatch(); });
        EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation) << c.id;
        EXPECT_EQ(e.Description, QString::fromUtf8("No se puede encontrar la fila para actualización. "
                                                   "Algunos valores pueden haber cambiado desde su "
                                                   "última lectura."));
        // This filter shows the rows that the last batch could not save, which here is just the
        // one edited in this round.
        rs.setFilter(adFilterConflictingRecords);
        EXPECT_EQ(rs.RecordCount(), 1) << c.id;
        EXPECT_TRUE(rs.Status() & adRecConcurrencyViolation);
        rs.setFilter(adFilterNone);
    }
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'MIO'")), 0);
    // a change to another column of the row changed by someone else still goes through
    rs.CancelBatch();
    rs.MoveFirst();
    // Here the criteria are at their default, so the update compares the key and the columns it
    // changes. Nro was not touched by anyone else, and since only Nro is written, the other user's
    // 'OTRA' survives.
    rs("Nro").setValue(5);
    rs.UpdateBatch();
    EXPECT_EQ(count(QStringLiteral("Usuarios where UsuarioId = 1 and Nro = 5 and Nombre = 'OTRA'")), 1);
    // The explicit binary collation is needed because the NOCASE column would let 'Carla' match
    // 'CARLA' as well.
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'Carla' collate binary")), 1);
}

// Compared on every column, a row changed anywhere by someone else, or marked, is a
// conflict; Nulls, dates, money and the server's defaults of a row this recordset inserted
// compare as stored, so an unchanged row saves.
TEST_P(DbTest, AllColumnsCriteriaRefusesAChangeAnywhereInTheRow)
{
    Connection cn = open();
    Recordset rs = editable(cn, QStringLiteral("Select * from Usuarios order by UsuarioId"));
    rs.setUpdateCriteria(adCriteriaAllCols);
    EXPECT_EQ(rs.UpdateCriteria(), adCriteriaAllCols);
    // No statement here touches Nro, the column edited below, so under the default criteria all
    // these edits would go through. The conflicts come from comparing the remaining columns too.
    struct Case {
        const char* other;  // another user's statement, "" for none
        bool conflict;
    } cases[] = {
        {"", false},
        {"update Usuarios set Activo = 0 where UsuarioId = 1", true},
        {"update Usuarios set Saldo = 12.75 where UsuarioId = 1", true},
        {"update Usuarios set Alta = NULL where UsuarioId = 1", true},
        {"update Usuarios set Nombre = 'ana' where UsuarioId = 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        // The order of the steps matters: first row 1 is put back to its seeded values, then the
        // recordset reads it, and only then does the other user change it. Changed before the
        // read, the new value would become the original and no conflict would arise.
        db_.exec(QStringLiteral("Prueba"),
                 QStringLiteral("update Usuarios set Nombre = 'ANA', Alta = '2024-03-01 10:30:00', "
                                "Saldo = 12.5, Activo = 1, Nro = 3 where UsuarioId = 1"));
        rs = editable(cn, QStringLiteral("Select * from Usuarios order by UsuarioId"));
        // The assignment above replaced the recordset with a new one, so the criteria have to be
        // set again.
        rs.setUpdateCriteria(adCriteriaAllCols);
        if (*c.other)
            db_.exec(QStringLiteral("Prueba"), QString::fromUtf8(c.other));
        rs("Nro").setValue(9);
        if (c.conflict) {
            EXPECT_EQ(errorOf([&] { rs.UpdateBatch(); }).Number, vb::ErrNumber::ConcurrencyViolation);
            EXPECT_EQ(count(QStringLiteral("Usuarios where Nro = 9")), 0);
        } else {
            rs.UpdateBatch();
            EXPECT_EQ(count(QStringLiteral("Usuarios where UsuarioId = 1 and Nro = 9")), 1);
        }
    }
    // a row this recordset added, saved again without a new read: Activo took its default
    rs = editable(cn, QStringLiteral("Select * from Usuarios where 1 = 0"));
    rs.setUpdateCriteria(adCriteriaAllCols);
    rs.AddNew();
    rs("Nombre").setValue("EVA");
    rs.Update();
    rs.UpdateBatch();
    // Activo was not set by the caller; the value False comes from the table's default. If the
    // recordset went on holding Null as the original, the next save would look for a Null in
    // Activo, miss the stored 0 and fail on an unchanged row.
    EXPECT_EQ(rs("Activo").Value(), vb::Variant(false));
    rs("Nro").setValue(4);
    rs.UpdateBatch();
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'EVA' and Nro = 4 and Activo = 0")), 1);
    // and a delete of a row someone else changed is refused as well
    db_.exec(QStringLiteral("Prueba"), QStringLiteral("update Usuarios set Saldo = 1 where Nombre = 'EVA'"));
    // The recordset still has Null as the original Saldo while the table now holds 1, so the
    // delete finds no matching row and EVA stays.
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.UpdateBatch(); }).Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'EVA'")), 1);
}

TEST_P(DbTest, BatchInsideATransactionIsAcceptedOnlyByTheCommit)
{
    Connection cn = open();
    Recordset rs = editable(cn, QStringLiteral("Select * from Usuarios where 1 = 0"));
    rs.setActiveConnection(nullptr);
    rs.AddNew();
    rs("Nombre").setValue("EVA");
    rs.Update();
    // read from a database and detached, it has nowhere to send the row: it stays pending
    EXPECT_EQ(errorOf([&] { rs.UpdateBatch(); }).Number, -2146824579);
    EXPECT_EQ(rs.Status(), adRecNew);

    // rolled back: the row stays pending, without the identity it had been given
    cn.BeginTrans();
    rs.setActiveConnection(cn);
    // Inside the transaction the row already shows its identity 4, yet its status remains
    // adRecNew, because a rollback may still take the insert back.
    rs.UpdateBatch();
    EXPECT_EQ(rs("UsuarioId").Value(), vb::Variant(4));
    EXPECT_EQ(rs.Status(), adRecNew);
    rs.UpdateBatch();  // a second batch in the same transaction sends nothing again
    cn.RollbackTrans();
    // The rollback is asked of the connection, but the recordset must follow it: if the row kept
    // its 4 or counted as saved, the next batch would not insert it again.
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'EVA'")), 0);
    EXPECT_EQ(rs.Status(), adRecNew);
    EXPECT_TRUE(rs("UsuarioId").Value().isNull());

    // saved again: one row, accepted at the commit
    cn.BeginTrans();
    // The earlier insert was undone, so this batch has to send a complete INSERT once more.
    rs.UpdateBatch();
    rs("Nro").setValue(2);  // changed after the send: still pending after the commit
    rs.Update();
    // The row is already in the table within this transaction, so this batch must send an UPDATE
    // by the new key. A second INSERT would leave two rows named EVA, one of them without Nro = 2.
    rs.UpdateBatch();
    cn.CommitTrans();
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'EVA' and Nro = 2")), 1);
    EXPECT_EQ(rs.Status(), adRecUnmodified);
    // The id is read from the row instead of being written as a number, so the check asks only
    // that the recordset and the table agree on it.
    const vb::Variant id = rs("UsuarioId").Value();
    EXPECT_EQ(count(QStringLiteral("Usuarios where UsuarioId = %1").arg(id.toLong())), 1);

    // a delete rolled back comes back as pending; committed, the row is gone
    rs.Delete();
    cn.BeginTrans();
    rs.UpdateBatch();
    cn.RollbackTrans();
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'EVA'")), 1);
    // The deleted row is out of sight in the normal view, but the pending filter brings it up,
    // which shows that the rollback kept the delete to be sent again.
    rs.setFilter(adFilterPendingRecords);
    EXPECT_EQ(rs.RecordCount(), 1);
    cn.BeginTrans();
    rs.UpdateBatch();
    cn.CommitTrans();
    // The pending filter is still set, so zero means that the commit has also removed the row from
    // the pending ones.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'EVA'")), 0);
}

// A write transaction keeps every other writer out from its start, not from its first
// write, so what it reads cannot change under it (SQLite; through ODBC the driver begins
// the transaction itself, and it locks at its first write as a plain one does).
TEST_P(DbTest, WriteTransactionHoldsTheRightToWriteFromItsStart)
{
    // The probe uses a second handle on the same database. BEGIN IMMEDIATE asks for the write lock
    // at once, and the zero busy_timeout makes it fail instead of waiting for the lock. When it
    // succeeds it rolls back immediately, so the probe leaves no lock that could disturb the rest
    // of the test.
    auto anotherCanWrite = [&] {
        bool ok = false;
        db_.withRaw(QStringLiteral("Prueba"), [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
            ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (ok)
                q.exec(QStringLiteral("ROLLBACK"));
        });
        return ok;
    };
    Connection cn = open();
    cn.BeginTrans();
    // A plain SQLite transaction takes locks only as they are needed. After a select it holds at
    // most a read lock, so another handle can still obtain the right to write.
    cn.Execute(QStringLiteral("select * from Usuarios"));
    EXPECT_TRUE(anotherCanWrite());
    cn.RollbackTrans();

    cn.BeginWriteTrans();
    EXPECT_TRUE(cn.inTransaction());
    // Starting either kind of transaction inside this one is refused without ending it; the update
    // and the commit below still work.
    EXPECT_EQ(errorOf([&] { cn.BeginWriteTrans(); }).Number, ErrNumber::TransactionExists);
    EXPECT_EQ(errorOf([&] { cn.BeginTrans(); }).Number, ErrNumber::TransactionExists);
    if (GetParam() == Backend::Embedded) {
        EXPECT_FALSE(anotherCanWrite());
    }
    cn.Execute(QStringLiteral("update Usuarios set Nro = 9 where UsuarioId = 1"));
    cn.CommitTrans();
    EXPECT_TRUE(anotherCanWrite());
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nro = 9")), 1);

    cn.BeginWriteTrans();
    cn.Execute(QStringLiteral("update Usuarios set Nro = 10 where UsuarioId = 1"));
    // The update itself succeeded, so both the data and the lock have to be released by the
    // rollback: the value 10 is gone and another writer gets in at once.
    cn.RollbackTrans();
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nro = 10")), 0);
    EXPECT_TRUE(anotherCanWrite());
}

TEST_P(DbTest, ClosingWithAnOpenTransactionRollsBack)
{
    // Declared outside the block so that the state of its rows can be examined once the connection
    // is gone.
    Recordset rs;
    {
        Connection cn = open();
        rs = editable(cn, QStringLiteral("select * from Usuarios"));
        rs.MoveFirst();
        rs("Nombre").setValue("PERDIDO");
        cn.BeginTrans();
        rs.UpdateBatch();
        // An attached recordset would keep a hold on the connection, and the end of the block
        // would then not release the last handle. Detaching it leaves cn as the only one.
        rs.setActiveConnection(nullptr);
    }  // the last handle goes: rolled back
    EXPECT_EQ(count(QStringLiteral("Usuarios where Nombre = 'PERDIDO'")), 0);
    // The batch had sent the edit, but without a commit it is not accepted, so the row still
    // counts as modified.
    EXPECT_EQ(rs.Status(), adRecModified);
}

TEST_P(DbTest, TransactionAndStatementErrors)
{
    Connection cn = open();
    EXPECT_EQ(errorOf([&] { cn.CommitTrans(); }).Number, ErrNumber::NoTransaction);
    EXPECT_EQ(errorOf([&] { cn.RollbackTrans(); }).Number, ErrNumber::NoTransaction);
    cn.BeginTrans();
    EXPECT_EQ(errorOf([&] { cn.BeginTrans(); }).Number, ErrNumber::TransactionExists);
    EXPECT_TRUE(cn.inTransaction());
    cn.RollbackTrans();
    const vb::ErrObject e = errorOf([&] { cn.Execute(QStringLiteral("select * from NoExiste")); });
    EXPECT_EQ(e.Number, vb::ErrNumber::SyntaxError);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("NoExiste"))) << e.Description.toStdString();
    Recordset rs = editable(cn, QStringLiteral("select * from Usuarios"));
    rs.MoveFirst();
    // Nombre is a varchar(50), so 51 characters are one too many. The refusal comes at setValue,
    // before any batch is sent.
    EXPECT_EQ(errorOf([&] { rs("Nombre").setValue(QString(51, QLatin1Char('x'))); }).Number,
              ErrNumber::MultipleStep);
    // In a join the fields still know their type and size, and an edit in memory is accepted. Only
    // UpdateBatch fails, because there is no single table to write to.
    Recordset joined =
        editable(cn, QStringLiteral(
                         "select u.Nombre, p.MenuId from Usuarios u join PerfilesMenu p on p.PerfilId = 10"));
    EXPECT_EQ(joined("Nombre").Type(), adVarChar);
    EXPECT_EQ(joined("Nombre").DefinedSize(), 50);
    joined.MoveFirst();
    joined("Nombre").setValue("x");
    EXPECT_EQ(errorOf([&] { joined.UpdateBatch(); }).Number, vb::ErrNumber::GeneralFailure);
    // a flag computed by a union is a number (or a Boolean), never a text, and takes new values
    Recordset u = editable(cn, QStringLiteral(
                                   "Select UsuarioId, Activo as Seleccion from Usuarios where Activo = 0 "
                                   "UNION Select UsuarioId, -1 as Seleccion from Usuarios where Activo = 1 "
                                   "Order by 1"));
    ASSERT_EQ(u.RecordCount(), 3);
    for (u.MoveFirst(); !u.EOF(); u.MoveNext()) {
        const vb::Variant v = u("Seleccion").Value();
        EXPECT_TRUE(v.isNumeric() || v.type() == vb::VarType::Boolean) << v.debugText().toStdString();
        // Each flag is turned over: -1 reads as true and becomes 0, and 0 becomes 1. The granted
        // value is later compared only with "not 0", since a Boolean column may give it back in
        // another form than 1.
        u("Seleccion").setValue(v.toBool() ? 0 : 1);
    }
    u.MoveFirst();  // ANA was granted (-1), now 0; bruno was 0, now granted
    EXPECT_EQ(u("Seleccion").Value().toLong(), 0);
    u.MoveNext();
    EXPECT_NE(u("Seleccion").Value().toLong(), 0);
    cn.Close();
    EXPECT_EQ(errorOf([&] { cn.Execute(QStringLiteral("select 1")); }).Number,
              vb::ErrNumber::OperationNotAllowed);
}

TEST_P(DbTest, MasterIsTheCatalogueOfTheFolder)
{
    db_.create(QStringLiteral("Seguridad"), {QStringLiteral("create table X (a int)")});
    Connection cn = open(QStringLiteral("Master"));
    // upper() on both sides lets SEGURIDAD find the database created as Seguridad. Master,
    // although it can be opened, is not listed among the databases.
    struct Case {
        const char* name;
        int rows;
    } cases[] = {{"Prueba", 1}, {"SEGURIDAD", 1}, {"Otra", 0}, {"Master", 0}};
    for (const auto& c : cases) {
        Recordset rs;
        rs.Open(QStringLiteral("select Name from sysDataBases where upper(name) = upper(?)"), cn,
                adOpenStatic, adLockReadOnly, {vb::Variant(QString::fromUtf8(c.name))});
        EXPECT_EQ(rs.RecordCount(), c.rows) << c.name;
    }
    // The catalogue has to be answered without leaving a database of that name in the folder.
    EXPECT_FALSE(QFileInfo::exists(db_.folder() + QStringLiteral("/Master")));
}

TEST_P(DbTest, OpenFailuresCreateNothingAndHideThePassword)
{
    // The folder's parent is shared with other runs: a name of this process's own.
    const QString fuera = QStringLiteral("../fuera%1").arg(QCoreApplication::applicationPid());
    const QString outside = db_.folder() + QLatin1Char('/') + fuera;
    // The second password needs brace quoting; a driver may then fail before it looks at the
    // database, so only the first is checked for the message.
    for (const QString& password : {QStringLiteral("Pw-Muy-Secreta"), QStringLiteral("Pw;{d}Muy-Secreta")}) {
        const bool plain = !password.contains(QLatin1Char('{'));
        // Four ways to fail: a database that does not exist, a name that climbs out of the folder,
        // a name that begins with a digit, and a driver that is not installed.
        struct Case {
            QString cs;
            const char* shouldSay;
        } cases[] = {
            {db_.connectionString(QStringLiteral("NoExiste"), password),
             "No se puede abrir la base de datos \"NoExiste\" solicitada por el inicio de sesión."},
            {db_.connectionString(fuera, password), "Nombre de base de datos no válido"},
            {db_.connectionString(QStringLiteral("2mal"), password), "Nombre de base de datos no válido"},
            {QStringLiteral("DRIVER={No Such Driver};SERVER=x;UID=u;PWD=") +
                 ConnectionString::quote(password) + QStringLiteral(";DATABASE=Prueba"),
             ""},
        };
        for (const auto& c : cases) {
            Connection cn;
            const vb::ErrObject e = errorOf([&] { cn.Open(c.cs); });
            EXPECT_EQ(e.Number, vb::ErrNumber::GeneralFailure) << c.cs.toStdString();
            if (plain) {
                EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.shouldSay)))
                    << e.Description.toStdString();
            }
            // The second text is the ending shared by both passwords. It catches a message that
            // shows only the rest of a password after cutting it at the semicolon or the brace.
            for (const QString& secret : {password, QStringLiteral("Muy-Secreta")}) {
                EXPECT_FALSE(e.Description.contains(secret)) << e.Description.toStdString();
                EXPECT_FALSE(e.Source.contains(secret));
                EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
            }
            EXPECT_EQ(cn.State(), adStateClosed);
        }
    }
    // SQLite normally creates a missing file when it opens one, so the folder must still hold the
    // file of Prueba and nothing else.
    const QStringList left = QDir(db_.folder()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QFileInfo(db_.fileOf(QStringLiteral("Prueba"))).fileName()});
    // The listing above covers only the folder itself, so the path that climbs out of it needs a
    // check of its own.
    EXPECT_FALSE(QFileInfo::exists(outside));
}

// Each test runs once per back end. An expectation that holds on only one of them has to ask
// GetParam(), as the write transaction test does.
INSTANTIATE_TEST_SUITE_P(Backends, DbTest, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
