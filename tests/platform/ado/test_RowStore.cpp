// How a recordset keeps its rows: fields found by name from any text, the fetched rows'
// values shared until a row changes, and what a change, a delete and a save then do.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <QSqlQuery>

#include <cstring>

using namespace ado;
using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

// Expected fields are compared by address, so a lookup by name must return the very Field object
// that the lookup by index returns, not an equal copy. A missing name is tested both ways:
// Fields(name) raises ItemNotFound, while indexOf answers -1 without an error.
TEST(RowStore, FieldsAreFoundByNameFromAnyTextEvenAReusedOne)
{
    Recordset rs;
    rs.Fields().Append(QStringLiteral("ClienteId"), adInteger);
    rs.Fields().Append(QStringLiteral("Nombre"), adVarChar, 20);
    rs.Fields().Append(QString::fromUtf8("Año"), adInteger);
    rs.Fields().Append(QStringLiteral("UnNombreDeCampoDeMasDeVeinticuatroLetras"), adInteger);
    rs.Open();
    // One buffer, its text changed between the calls, as a caller's loop over names does.
    const struct {
        const char* name;
        int index;  // -1: none of that name
    } cases[] = {
        {"Nombre", 1},
        {"nombre", 1},
        {"NOMBRE", 1},
        {"ClienteId", 0},
        {"Nombres", -1},
        {"Nombr", -1},
        {"Año", 2},
        {"AÑO", 2},
        {"Ano", -1},
        {"unnombredecampodemasdeveinticuatroletras", 3},
        {"UnNombreDeCampoDeMasDeVeinticuatroLetra", -1},
        {"", -1},
        {"Nombre", 1},
    };
    // 64 bytes hold the longest name here, 40 letters and its terminator. strcpy checks no length,
    // so a longer case needs a larger buffer.
    char buffer[64];
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            std::strcpy(buffer, c.name);
            SCOPED_TRACE(c.name);
            // The second pass asks again with the same address and the same text; the next case
            // then changes the text under that address. An answer remembered by address alone
            // would be wrong there.
            for (int again = 0; again < 2; ++again) {
                if (c.index < 0) {
                    EXPECT_EQ(errorOf([&] { rs.Fields(buffer); }).Number, vb::ErrNumber::ItemNotFound);
                    EXPECT_EQ(rs.Fields().indexOf(QString::fromUtf8(buffer)), -1);
                } else {
                    EXPECT_EQ(&rs.Fields(buffer), &rs.Fields(c.index));
                    // The same text from another address, through the call operator, must reach
                    // the same field.
                    EXPECT_EQ(&rs(c.name), &rs.Fields(c.index));
                    EXPECT_EQ(rs.Fields().indexOf(QString::fromUtf8(buffer)), c.index);
                }
            }
        }
    }
    // A text changed in place keeps its address.
    QString name = QStringLiteral("Nombre");
    // detach() moves the literal's text into a buffer that this string alone owns, so the writes
    // below change it in place instead of moving it to a new address.
    name.detach();
    EXPECT_EQ(rs.Fields().indexOf(name), 1);
    // "Nombre" becomes "Numbre", which no field has; the next write makes it "NOmbre", which
    // matches again because case is ignored.
    name[1] = u'u';
    EXPECT_EQ(rs.Fields().indexOf(name), -1);
    name[1] = u'O';
    EXPECT_EQ(rs.Fields().indexOf(name), 1);
}

TEST(RowStore, AFetchedRowChangesAloneAndSavesAsBefore)
{
    DatabaseFolder db(Backend::Embedded);
    db.create(
        QStringLiteral("Prueba"),
        {QStringLiteral(
             "CREATE TABLE Zonas (ZonaId INTEGER PRIMARY KEY, Nombre varchar(20) NULL, Orden int NULL)"),
         QStringLiteral(
             "INSERT INTO Zonas VALUES (1, 'Norte', 3), (2, 'Sur', 1), (3, 'Este', 2), (4, 'Oeste', 4)")});
    Connection cn;
    cn.Open(db.connectionString(QStringLiteral("Prueba")));
    Recordset rs;
    rs.Open(QStringLiteral("Select * from Zonas order by ZonaId"), cn, adOpenDynamic, adLockBatchOptimistic);
    // The clone is taken before any edit, so what it shows later comes from rows shared with rs,
    // not from a copy of edited ones.
    Recordset other = rs.Clone();
    // Lists each visible row as name/status, where 8 is unmodified and 2 modified. It leaves the
    // recordset at EOF, so a caller must move before reading a field.
    auto names = [](Recordset& r) {
        QStringList out;
        for (r.MoveFirst(); !r.EOF(); r.MoveNext())
            out << r("Nombre").Value().toString() + QLatin1Char('/') + QString::number(r.Status());
        return out;
    };

    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs("Nombre").OriginalValue(), rs("Nombre").Value());
    rs("Nombre").setValue(QStringLiteral("Sud"));
    rs.Update();
    rs.MoveNext();
    // Este is edited and then cancelled: it must go back to Orden 2 and status 8, and the filter
    // on Orden = 2 further down depends on that.
    rs("Orden").setValue(9);
    rs.CancelUpdate();
    rs.MoveNext();
    rs.Delete();
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs("Nombre").Value(), vb::Variant("Sud"));
    EXPECT_EQ(rs("Nombre").OriginalValue(), vb::Variant("Sur"));
    EXPECT_EQ(rs("Orden").OriginalValue(), vb::Variant(1));
    // The other cursor sees the same rows; sort and filter read changed and unchanged rows alike.
    EXPECT_EQ(names(other), (QStringList{"Norte/8", "Sud/2", "Este/8"}));
    other.setSort(QStringLiteral("Nombre DESC"));
    EXPECT_EQ(names(other), (QStringList{"Sud/2", "Norte/8", "Este/8"}));
    // Sud passes by its new name and Este by its Orden of 2, while Norte, with 3, drops out. The
    // sort set before stays in force.
    other.setFilter(QStringLiteral("Nombre LIKE 'S*' OR Orden = 2"));
    EXPECT_EQ(names(other), (QStringList{"Sud/2", "Este/8"}));

    cn.BeginTrans();
    rs.UpdateBatch();
    cn.CommitTrans();
    EXPECT_EQ(names(rs), (QStringList{"Norte/8", "Sud/8", "Este/8"}));
    db.withRaw(QStringLiteral("Prueba"), [](QSqlDatabase& raw) {
        QSqlQuery q(raw);
        q.exec(QStringLiteral(
            "SELECT group_concat(Nombre || Orden, ',') FROM (SELECT * FROM Zonas ORDER BY ZonaId)"));
        // ASSERT_TRUE returns from the lambda alone; the test goes on after withRaw.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Norte3,Sud1,Este2"));
    });
    // A change cancelled before the save leaves the row as fetched.
    rs.MoveFirst();
    // No Update follows this edit, so CancelBatch has to drop a change still in progress.
    rs("Orden").setValue(7);
    rs.CancelBatch();
    rs.MoveFirst();
    EXPECT_EQ(rs("Orden").Value(), vb::Variant(3));
    EXPECT_EQ(rs.Status(), adRecUnmodified);
}
