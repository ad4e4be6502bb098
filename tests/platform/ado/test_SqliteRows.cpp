// Rows read straight from the embedded back end's statements: the same values as the Qt
// driver's rows would give, a failed read an error, MaxRecords respected.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <QSqlQuery>

#include "platform/ado/Internal.h"

#include <QSqlRecord>

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

// Every declared type the catalogue knows, each row one kind of stored value in every column.
const QStringList kColumns = {
    QStringLiteral("i int"),
    QStringLiteral("si smallint"),
    QStringLiteral("ti tinyint"),
    QStringLiteral("bi bigint"),
    QStringLiteral("b bit"),
    QStringLiteral("m money"),
    QStringLiteral("d decimal(18,2)"),
    QStringLiteral("w decimal(19,0)"),
    QStringLiteral("wm decimal(20,4)"),
    QStringLiteral("f float"),
    QStringLiteral("r real"),
    QStringLiteral("vc varchar(20)"),
    QStringLiteral("c char(5)"),
    QStringLiteral("t text"),
    QStringLiteral("dt datetime"),
    QStringLiteral("da date"),
    QStringLiteral("vb varbinary(10)"),
    QStringLiteral("sin"),
};

// Each entry is SQL source, quotes included, and fills every column of one row: entry k goes in
// under Id k + 1, so '2147483648', one past the 32-bit range, is row 2 and NULL is row 15.
// SQLite's column affinity may convert a value as it is stored; the untyped column "sin" keeps it
// as written.
const QStringList kValues = {
    QStringLiteral("7"),
    QStringLiteral("2147483648"),
    QStringLiteral("-2.5"),
    QStringLiteral("123456.789"),
    QStringLiteral("'abc'"),
    QStringLiteral("'ñandú ÑANDÚ 😀'"),
    QStringLiteral("'2024-02-03 04:05:06'"),
    QStringLiteral("'2024-02-03T04:05:06.25'"),
    QStringLiteral("' 12 '"),
    QStringLiteral("''"),
    QStringLiteral("'True'"),
    QStringLiteral("CAST(x'41C328FF' AS TEXT)"),  // not UTF-8
    QStringLiteral("CAST(x'EDA080' AS TEXT)"),    // a surrogate written as UTF-8
    QStringLiteral("x'00ff41'"),
    QStringLiteral("NULL"),
};

QStringList schema()
{
    // The column name is the text before the first space: "d decimal(18,2)" gives "d", and "sin",
    // having no space, is taken whole.
    QStringList names;
    for (const QString& c : kColumns)
        names << c.section(u' ', 0, 0);
    QStringList sql{
        QStringLiteral("CREATE TABLE Todo (Id INTEGER PRIMARY KEY, %1)").arg(kColumns.join(u','))};
    for (int k = 0; k < kValues.size(); ++k) {
        QStringList same;
        for (int i = 0; i < kColumns.size(); ++i)
            same << kValues[k];
        // Each arg() call fills the lowest-numbered mark still left, so the column names, put in
        // first, must hold no % mark of their own.
        sql << QStringLiteral("INSERT INTO Todo (Id, %1) VALUES (%2, %3)")
                   .arg(names.join(u','))
                   .arg(k + 1)
                   .arg(same.join(u','));
    }
    // The middle row holds the lowest 64-bit integer, whose absolute value does not fit in 64
    // bits. With a good row on each side of it, a query using abs() fails after a row has already
    // been read.
    sql << QStringLiteral("CREATE TABLE Numeros (Id INTEGER PRIMARY KEY, V bigint)")
        << QStringLiteral("INSERT INTO Numeros VALUES (1, 5), (2, -9223372036854775807 - 1), (3, 6)");
    return sql;
}

}  // namespace

// Each statement runs twice, once through a Recordset and once through a plain QSqlQuery on the
// same database. The driver's values pass through detail::fromDb and must then be identical to the
// recordset's, row by row and column by column. The second statement brings in computed columns,
// which have no declared type.
TEST(SqliteRows, HoldWhatTheDriversRowsGive)
{
    DatabaseFolder db(Backend::Embedded);
    db.create(QStringLiteral("Prueba"), schema());
    Connection cn;
    cn.Open(db.connectionString(QStringLiteral("Prueba")));
    for (const QString& sql :
         {QStringLiteral("Select * from Todo order by Id"),
          QStringLiteral("Select Id, i + 0 as suma, vc || '' as texto, sin from Todo order by Id")}) {
        Recordset rs;
        rs.Open(sql, cn, adOpenStatic, adLockReadOnly);
        ASSERT_EQ(rs.RecordCount(), kValues.size());
        // The description of each column comes from the recordset's own fields, so both sides
        // convert by the same type, size, precision and scale, and a difference points to how the
        // value was read.
        std::vector<detail::FieldMeta> meta;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            Field& f = rs.Fields(i);
            detail::FieldMeta m;
            m.type = f.Type();
            m.definedSize = f.DefinedSize();
            m.precision = f.Precision();
            m.scale = f.NumericScale();
            meta.push_back(m);
        }
        // Counted outside the lambda, because an ASSERT in there ends only the lambda and an empty
        // result would compare nothing. The first statement must reach 15 rows by 19 fields, 285
        // comparisons; the second 15 by 4, 60.
        int compared = 0;
        db.withRaw(QStringLiteral("Prueba"), [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec(sql));
            rs.MoveFirst();
            while (q.next()) {
                ASSERT_FALSE(rs.EOF());
                for (int i = 0; i < q.record().count(); ++i) {
                    const vb::Variant want = detail::fromDb(q.value(i), meta[size_t(i)]);
                    const vb::Variant got = rs(i).Value();
                    EXPECT_TRUE(got.identical(want))
                        << sql.toStdString() << " row " << rs("Id").Value().debugText().toStdString() << " "
                        << rs(i).Name().toStdString() << ": " << got.debugText().toStdString() << " against "
                        << want.debugText().toStdString();
                    ++compared;
                }
                rs.MoveNext();
            }
        });
        EXPECT_EQ(compared, kValues.size() * rs.Fields().Count());
    }
}

// Adds nothing to the fixture but a name of its own, so that these tests run once per back end
// while the comparison above stays on the embedded one.
class SqliteRowsBackends : public ::testing::TestWithParam<Backend> {};

TEST_P(SqliteRowsBackends, AReadThatFailsHalfWayIsAnErrorAndMaxRecordsHolds)
{
    DatabaseFolder db(GetParam());
    db.create(QStringLiteral("Prueba"), schema());
    Connection cn;
    cn.Open(db.connectionString(QStringLiteral("Prueba")));
    // abs() of the lowest integer overflows on the second row, after the first was read.
    Recordset rs;
    // Open has to raise the error itself: a recordset holding just the first row would pass for a
    // complete result. The closed state checked below shows that nothing half-read stays open.
    const vb::ErrObject e = errorOf([&] {
        rs.Open(QStringLiteral("Select abs(V) as a from Numeros order by Id"), cn, adOpenStatic,
                adLockReadOnly);
    });
    EXPECT_NE(e.Number, 0);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("overflow"), Qt::CaseInsensitive))
        << e.Description.toStdString();
    EXPECT_EQ(rs.State(), adStateClosed);

    // Limits of 1, 2 and 3 cut the 15 rows short; 20 is above the row count and must give all 15.
    for (long max : {1L, 2L, 3L, 20L}) {
        Recordset some;
        some.setMaxRecords(max);
        some.Open(QStringLiteral("Select Id from Todo order by Id"), cn, adOpenStatic, adLockReadOnly);
        EXPECT_EQ(some.RecordCount(), std::min<long>(max, kValues.size()));
        some.MoveLast();
        // Ids run from 1 without gaps, so the last Id equals the count only if the rows kept are
        // the first ones in order.
        EXPECT_EQ(some("Id").Value().toLong(), std::min<long>(max, kValues.size()));
    }
}

// The lambda names each instance after its back end; GoogleTest needs these names to be unique and
// made of plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SqliteRowsBackends, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return std::string(testsupport::backendName(info.param)); });
