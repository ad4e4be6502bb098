// In-memory recordsets built from appended fields: moving, Find, Filter, Sort, editing.

#include "platform/ado/Ado.h"
#include "tests/support/Errors.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace ado;
using testsupport::errorOf;

namespace {

// The tab-order work list of the control helpers and the harvest's working list, in one shape.
Recordset controls()
{
    // Fields can be appended only while the recordset is closed, so the whole layout comes before
    // Open. Open is given no query and no connection, and yields an empty recordset in memory.
    Recordset rs;
    rs.Fields().Append(QStringLiteral("Frame"), adInteger);
    rs.Fields().Append(QStringLiteral("Control"), adVarChar, 100);
    rs.Fields().Append(QStringLiteral("Index"), adInteger);
    rs.Fields().Append(QStringLiteral("Top"), adBigInt);
    rs.Fields().Append(QStringLiteral("Left"), adBigInt);
    rs.Open();
    // Many expectations depend on these seven rows and their order: they are entered unsorted,
    // txtdata differs from TxtData only in case, and the two CmdOk rows share a Top and differ in
    // Left.
    struct R {
        int frame;
        const char* name;
        int index;
        long long top, left;
    } rows[] = {
        {1, "TxtData", 3, 1845, 100}, {1, "TxtData", 0, 315, 100}, {2, "CmbData", 0, 315, 50},
        {1, "CmdOk", 0, 2460, 3690},  {1, "CmdOk", 1, 2460, 2265}, {1, "txtdata", 2, 1350, 100},
        {6, "Grilla", 0, 0, 0},
    };
    for (const auto& r : rows) {
        rs.AddNew();
        rs("Frame").setValue(r.frame);
        rs("Control").setValue(QString::fromUtf8(r.name));
        rs("Index").setValue(r.index);
        rs("Top").setValue(vb::Variant::LongLong(r.top));
        rs("Left").setValue(vb::Variant::LongLong(r.left));
        rs.Update();
    }
    return rs;
}

// Lists the visible rows as "Control:Index" in the current sort and filter. If there are any, the
// cursor ends at EOF, so a caller has to place it again before reading a field.
QStringList walk(Recordset& rs)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveFirst();
    while (!rs.EOF()) {
        out << rs("Control").Value().toString() + QLatin1Char(':') + rs("Index").Value().toString();
        rs.MoveNext();
    }
    return out;
}

}  // namespace

TEST(MemoryRecordsetTest, NothingUntilFirstUseThenSharedLikeAReference)
{
    Recordset a;
    EXPECT_TRUE(a.isNothing());
    EXPECT_EQ(a.State(), adStateClosed);
    // Asking for Fields() is what brings the object into being; asking for State() above left it
    // as Nothing.
    a.Fields().Append(QStringLiteral("Nombre"), adVarChar, 10);
    EXPECT_FALSE(a.isNothing());
    a.Open();
    Recordset b = a;  // Set b = a
    b.AddNew();
    b("Nombre").setValue("x");
    b.Update();
    EXPECT_EQ(a.RecordCount(), 1);
    EXPECT_TRUE(a.sameObject(b));
    // reset lets go of this one handle only. The object lives on through b, together with its row.
    a.reset();  // Set a = Nothing
    EXPECT_TRUE(a.isNothing());
    EXPECT_EQ(b("Nombre").Value().toString(), QStringLiteral("x"));
}

TEST(MemoryRecordsetTest, EmptyRecordsetIsAtBothEnds)
{
    Recordset rs;
    rs.Fields().Append(QStringLiteral("Nombre"), adVarChar, 100);
    rs.Open();
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), adPosUnknown);
    rs.MoveFirst();  // no error on an empty recordset
    rs.Find(QStringLiteral("Nombre = 'x'"));
    EXPECT_TRUE(rs.EOF());
    // On an empty recordset MoveFirst and Find pass quietly, but MoveNext at EOF is an error, so a
    // loop has to test EOF before it moves.
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }).Number, vb::ErrNumber::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs("Nombre").Value(); }).Number, vb::ErrNumber::NoCurrentRecord);
    // The set of fields is fixed once the recordset is open, even while it has no rows.
    EXPECT_EQ(errorOf([&] { rs.Fields().Append(QStringLiteral("X"), adInteger); }).Number,
              ErrNumber::ObjectOpen);
}

TEST(MemoryRecordsetTest, FieldsByNameIgnoreCaseAndUnknownNamesRaise)
{
    Recordset rs = controls();
    EXPECT_EQ(rs.Fields().Count(), 5);
    EXPECT_EQ(rs.Fields(QStringLiteral("control")).Name(), QStringLiteral("Control"));
    // Ordinals count from 0, so 1 is Control, and the five fields end at 4; 9 is refused with the
    // same error as an unknown name.
    EXPECT_EQ(rs.Fields(1).Type(), adVarChar);
    EXPECT_EQ(rs.Fields(1).DefinedSize(), 100);
    EXPECT_EQ(rs.Fields(3).Type(), adBigInt);
    const vb::ErrObject e = errorOf([&] { rs.Fields(QStringLiteral("Nope")); });
    EXPECT_EQ(e.Number, vb::ErrNumber::ItemNotFound);
    EXPECT_EQ(e.Description, QString::fromUtf8("No se encontró el elemento en la colección que "
                                               "corresponde con el nombre o el ordinal pedido."));
    EXPECT_EQ(errorOf([&] { rs.Fields(9); }).Number, vb::ErrNumber::ItemNotFound);
}

TEST(MemoryRecordsetTest, ValuesTakeTheFieldsTypeAndOverlongTextIsRefused)
{
    Recordset rs;
    rs.Fields().Append(QStringLiteral("Nombre"), adVarChar, 5);
    rs.Fields().Append(QStringLiteral("N"), adInteger);
    rs.Fields().Append(QStringLiteral("B"), adBoolean);
    rs.Fields().Append(QStringLiteral("Memo"), adLongVarChar);
    rs.Open();
    rs.AddNew();
    // A value is converted to the field's type when it is written, so the text "12" reads back as
    // the number 12.
    rs("N").setValue(QStringLiteral("12"));
    EXPECT_EQ(rs("N").Value(), vb::Variant(12));
    rs("N").setValue(2.5);
    EXPECT_EQ(rs("N").Value(), vb::Variant(2));  // rounds half to even
    // True is -1 in Visual Basic, and a number written to a Boolean field becomes True or False.
    rs("B").setValue(-1);
    EXPECT_EQ(rs("B").Value(), vb::Variant(true));
    // Five characters fill the field exactly; the six-character text in the list below is the
    // first length to be refused.
    rs("Nombre").setValue("12345");
    EXPECT_EQ(rs("Nombre").Value(), vb::Variant("12345"));
    rs("Memo").setValue(QString(500, QLatin1Char('m')));

    // One text is too long, one is not a number, and 1e12 lies beyond the 2147483647 that an
    // adInteger can hold. All three raise the same error.
    struct Bad {
        const char* field;
        vb::Variant value;
    } bad[] = {{"Nombre", vb::Variant("123456")}, {"N", vb::Variant("abc")}, {"N", vb::Variant(1e12)}};
    for (const auto& b : bad) {
        const vb::ErrObject e = errorOf([&] { rs(b.field).setValue(b.value); });
        EXPECT_EQ(e.Number, ErrNumber::MultipleStep) << b.field;
    }
    EXPECT_EQ(rs("Nombre").Value(), vb::Variant("12345"));  // unchanged by the refused write
    rs("Nombre").setValue(vb::Variant::Null());
    EXPECT_TRUE(rs("Nombre").Value().isNull());
}

TEST(MemoryRecordsetTest, SortByFieldNames)
{
    Recordset rs = controls();
    rs.setSort(QStringLiteral("Frame,Top,Left"));
    // Within Frame 1 the Tops run 315, 1350, 1845 and then 2460 twice. That tie is settled by
    // Left: 2265 puts CmdOk:1 ahead of CmdOk:0 with 3690.
    EXPECT_EQ(walk(rs), (QStringList{"TxtData:0", "txtdata:2", "TxtData:3", "CmdOk:1", "CmdOk:0", "CmbData:0",
                                     "Grilla:0"}));
    rs.setSort(QStringLiteral("Control DESC, [Index] ASC"));
    // Text is sorted without regard to case, so the three TxtData rows tie and Index orders them
    // 0, 2, 3. The brackets around Index are accepted as part of the syntax, not of the name.
    EXPECT_EQ(walk(rs), (QStringList{"TxtData:0", "txtdata:2", "TxtData:3", "Grilla:0", "CmdOk:0", "CmdOk:1",
                                     "CmbData:0"}));
    rs.setSort(QString());  // back to the order of entry
    EXPECT_EQ(walk(rs).first(), QStringLiteral("TxtData:3"));
    EXPECT_EQ(errorOf([&] { rs.setSort(QStringLiteral("Nope")); }).Number, -2146825287);
}

TEST(MemoryRecordsetTest, FilterCriteria)
{
    // Both * and % work as wildcards in LIKE, texts compare without case, and an empty filter
    // shows every row again. The expected rows stand in order of entry, since no sort is set.
    struct Case {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Frame = 1 AND Top > 1000", {"TxtData:3", "CmdOk:0", "CmdOk:1", "txtdata:2"}},
        {"Control = 'TXTDATA'", {"TxtData:3", "TxtData:0", "txtdata:2"}},
        {"Control LIKE 'cmd*'", {"CmdOk:0", "CmdOk:1"}},
        {"Control LIKE '%b%'", {"CmbData:0"}},
        {"(Frame = 2 OR Frame = 6) AND Index = 0", {"CmbData:0", "Grilla:0"}},
        {"Frame <> 1", {"CmbData:0", "Grilla:0"}},
        {"Left >= 2265", {"CmdOk:0", "CmdOk:1"}},
        {"Control = 'nadie'", {}},
        {"", {"TxtData:3", "TxtData:0", "CmbData:0", "CmdOk:0", "CmdOk:1", "txtdata:2", "Grilla:0"}},
    };
    Recordset rs = controls();
    for (const auto& c : cases) {
        rs.setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(walk(rs), c.expected) << c.filter;
        EXPECT_EQ(rs.RecordCount(), c.expected.size()) << c.filter;
    }
    rs.setFilter(QStringLiteral("Frame = 1"));
    rs.setSort(QStringLiteral("Top DESC"));  // sort and filter together
    // CmdOk:0 and CmdOk:1 share the highest Top, 2460. The one entered first comes first, so equal
    // rows must keep their order of entry.
    EXPECT_EQ(walk(rs).first(), QStringLiteral("CmdOk:0"));
    EXPECT_EQ(rs.RecordCount(), 5);
    rs.setFilter(adFilterNone);
    EXPECT_EQ(rs.RecordCount(), 7);
    // A missing value, an unknown field, a dangling AND and an unclosed parenthesis are all
    // refused with one error number.
    for (const char* bad : {"Frame =", "Nope = 1", "Frame = 1 AND", "(Frame = 1"})
        EXPECT_EQ(errorOf([&] { rs.setFilter(QString::fromUtf8(bad)); }).Number, -2146825287) << bad;
}

TEST(MemoryRecordsetTest, FindSearchesFromTheCurrentRow)
{
    Recordset rs = controls();
    rs.MoveFirst();
    rs.Find(QStringLiteral("Control = 'cmdok'"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs("Index").Value(), vb::Variant(0));
    // The current row already matches, so without skipping one row Find would stay on CmdOk:0 and
    // a search loop would not advance.
    rs.Find(QStringLiteral("Control = 'cmdok'"), 1);  // skip the current row
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs("Index").Value(), vb::Variant(1));
    rs.Find(QStringLiteral("Control = 'cmdok'"), 1);
    EXPECT_TRUE(rs.EOF());
    rs.MoveLast();
    // The search starts on Grilla, the last row, and moves back to the one before it, txtdata. A
    // failed backward search ends at BOF, where a forward one ends at EOF.
    rs.Find(QStringLiteral("Frame = 1"), 0, adSearchBackward);
    EXPECT_EQ(rs("Control").Value(), vb::Variant("txtdata"));
    rs.Find(QStringLiteral("Frame = 9"), 0, adSearchBackward);
    EXPECT_TRUE(rs.BOF());
    rs.MoveFirst();
    rs.Find(QStringLiteral("Top=1350"));
    EXPECT_EQ(rs("Index").Value(), vb::Variant(2));
    // Find takes one condition, as the provider does
    EXPECT_NE(errorOf([&] { rs.Find(QStringLiteral("Frame = 1 AND Index = 0")); }).Number, 0);
}

TEST(MemoryRecordsetTest, PositionsAndBookmarks)
{
    Recordset rs = controls();
    rs.MoveFirst();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.Move(3);
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    const vb::Variant mark = rs.Bookmark();
    const vb::Variant name = rs("Control").Value();
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 7);
    rs.setBookmark(mark);
    EXPECT_EQ(rs("Control").Value(), name);
    // Ten rows back from row 4 is far beyond the start. The cursor stops at BOF and no error is
    // raised.
    rs.Move(-10);
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), adPosBOF);
    // The offset counts from the first row and not from the cursor, so 2 leads to position 3.
    rs.Move(2, adBookmarkFirst);
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.setAbsolutePosition(7);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.AbsolutePosition(), adPosEOF);
    // a bookmark survives a new sort order
    rs.setSort(QStringLiteral("Top"));
    // The mark was taken on CmdOk:0 at position 4. Sorted by Top that row stands near the end, so
    // the bookmark must identify the row and not its position.
    rs.setBookmark(mark);
    EXPECT_EQ(rs("Control").Value(), name);
}

TEST(MemoryRecordsetTest, DeleteHidesTheRowAfterTheCursorMoves)
{
    Recordset rs = controls();
    rs.MoveFirst();
    rs.MoveNext();  // TxtData:0
    rs.Delete();
    EXPECT_EQ(rs.Status(), adRecDeleted);
    // The deleted row stays current until the cursor moves. Its status can be read but its fields
    // cannot, while RecordCount has already dropped to 6.
    EXPECT_EQ(errorOf([&] { rs("Control").Value(); }).Number, ErrNumber::DeletedRow);
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.MoveNext();
    EXPECT_EQ(rs("Control").Value(), vb::Variant("CmbData"));
    rs.MovePrevious();
    EXPECT_EQ(rs("Index").Value(), vb::Variant(3));  // the deleted row is stepped over
    QStringList all = walk(rs);
    EXPECT_EQ(all.size(), 6);
    EXPECT_FALSE(all.contains(QStringLiteral("TxtData:0")));
    // Rows added in memory and deleted before any batch are gone, even from the pending rows.
    rs.setFilter(adFilterPendingRecords);
    // No batch has run yet, so the six remaining rows all still count as new and therefore as
    // pending.
    EXPECT_EQ(rs.RecordCount(), 6);
}

TEST(MemoryRecordsetTest, CancelUpdateUndoesTheEditOrTheAdd)
{
    Recordset rs = controls();
    rs.MoveFirst();
    rs("Control").setValue("Cambiado");
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.CancelUpdate();
    EXPECT_EQ(rs("Control").Value(), vb::Variant("TxtData"));
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs("Control").setValue("Nuevo");
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 7);
    EXPECT_EQ(rs("Control").Value(), vb::Variant("TxtData"));  // the row current before the add
    // moving off an edited row keeps the edit
    rs.MoveFirst();
    rs("Control").setValue("Movido");
    rs.MoveNext();
    rs.MoveFirst();
    EXPECT_EQ(rs("Control").Value(), vb::Variant("Movido"));
    // The row was added in memory and has not been through a batch, so an edit leaves it new
    // instead of modified, and there is no original value to show.
    EXPECT_EQ(rs.Status(), adRecNew);
    EXPECT_TRUE(rs("Control").OriginalValue().isNull());
}

// With no database behind it, a batch accepts the changes where they are: the rows become
// unmodified, deleted ones go, and a later edit shows against the accepted value.
TEST(MemoryRecordsetTest, BatchAcceptsTheChangesAsTheRowsOriginals)
{
    Recordset rs = controls();
    rs.MoveFirst();
    rs.Delete();
    // Until this call all rows are new. Only once they have been accepted can a later edit make a
    // row modified and give it an original value to compare with.
    rs.UpdateBatch();
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.setFilter(adFilterPendingRecords);
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.setFilter(adFilterNone);
    rs.MoveFirst();
    EXPECT_EQ(rs.Status(), adRecUnmodified);
    rs("Control").setValue("Cambiado");
    rs.Update();
    EXPECT_EQ(rs.Status(), adRecModified);
    EXPECT_EQ(rs("Control").OriginalValue(), vb::Variant("TxtData"));
    rs("Control").setValue("TxtData");  // set back: the value equals the original again
    EXPECT_EQ(rs("Control").OriginalValue(), rs("Control").Value());
}

TEST(MemoryRecordsetTest, CloneSharesRowsWithItsOwnCursor)
{
    Recordset rs = controls();
    Recordset c = rs.Clone();
    rs.MoveLast();
    c.MoveFirst();
    // The bookmarks differ because rs stands on the last row and its clone on the first: moving
    // one cursor does not move the other.
    EXPECT_NE(rs.Bookmark().toDouble(), c.Bookmark().toDouble());
    c("Control").setValue("Visto");
    rs.MoveFirst();
    EXPECT_EQ(rs("Control").Value(), vb::Variant("Visto"));
    rs.AddNew();
    rs("Control").setValue("Octavo");
    rs.Update();
    // The added row belongs to the shared rows, so the clone counts 7 + 1 = 8 without being
    // refreshed.
    EXPECT_EQ(c.RecordCount(), 8);
}

TEST(MemoryRecordsetTest, CancelledAddGoesBackToTheRowCurrentBeforeIt)
{
    // Where the cursor stood before AddNew: a row of a sorted view (by Top), or one end.
    struct Case {
        const char* sort;
        long position;  // AbsolutePosition before AddNew, or adPosBOF / adPosEOF
    } cases[] = {{"", 3}, {"Top DESC", 5}, {"Top", 1}, {"", adPosEOF}, {"Top", adPosBOF}};
    for (const auto& c : cases) {
        Recordset rs = controls();
        rs.setSort(QString::fromUtf8(c.sort));
        // walk moves the cursor, so the order is recorded before the starting position is set. For
        // the same reason the second walk comes after AbsolutePosition has been checked.
        const QStringList before = walk(rs);
        // The two ends are not row positions to jump to; they are reached by stepping past the
        // last row or before the first.
        if (c.position == adPosEOF) {
            rs.MoveLast();
            rs.MoveNext();
        } else if (c.position == adPosBOF) {
            rs.MoveFirst();
            rs.MovePrevious();
        } else {
            rs.setAbsolutePosition(c.position);
        }
        rs.AddNew();
        rs("Control").setValue("Nuevo");
        rs.CancelUpdate();
        EXPECT_EQ(rs.EditMode(), adEditNone) << c.sort;
        EXPECT_EQ(rs.RecordCount(), 7) << c.sort;
        EXPECT_EQ(rs.AbsolutePosition(), c.position) << c.sort << " " << c.position;
        EXPECT_EQ(walk(rs), before) << c.sort;
    }
    // on an empty recordset both ends stay true
    Recordset empty;
    // With no rows there is nothing to return to after the cancelled add, so BOF and EOF must both
    // be true again.
    empty.Fields().Append(QStringLiteral("Nombre"), adVarChar, 10);
    empty.Open();
    empty.AddNew();
    empty.CancelUpdate();
    EXPECT_TRUE(empty.BOF());
    EXPECT_TRUE(empty.EOF());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST(MemoryRecordsetTest, DeletingEveryRowInAWalkEndsAtEOF)
{
    // The harvest's loop: Delete, then MoveNext, until EOF; the last row deleted stays
    // current (neither BOF nor EOF) until the cursor moves.
    for (int rows : {1, 2, 7}) {
        Recordset rs = controls();
        // The list is cut down from its end until the wanted number of rows is left; with 7
        // nothing is removed.
        while (rs.RecordCount() > rows) {
            rs.MoveLast();
            rs.Delete();
        }
        rs.MoveFirst();
        int deleted = 0;
        while (!rs.EOF()) {
            rs.Delete();
            ++deleted;
            EXPECT_FALSE(rs.EOF()) << rows;
            EXPECT_FALSE(rs.BOF()) << rows;
            EXPECT_EQ(rs.Status(), adRecDeleted) << rows;
            rs.MoveNext();
        }
        EXPECT_EQ(deleted, rows);
        EXPECT_EQ(rs.RecordCount(), 0);
        EXPECT_TRUE(rs.BOF());
        EXPECT_TRUE(rs.EOF());
        // The last MoveNext left the deleted row for EOF. A further one has no row to leave and
        // raises, as on a recordset that was empty from the start.
        EXPECT_EQ(errorOf([&] { rs.MoveNext(); }).Number, vb::ErrNumber::NoCurrentRecord) << rows;
    }
    // the same backwards, from the last row
    Recordset rs = controls();
    // Deleting backwards finishes at BOF, and since no row is left EOF holds as well.
    rs.MoveLast();
    while (!rs.BOF()) {
        rs.Delete();
        rs.MovePrevious();
    }
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.RecordCount(), 0);
}

// The layer's own errors speak as a Spanish installation of the platform did; their numbers
// and sources are the platform's.
TEST(MemoryRecordsetTest, OwnErrorsInSpanishWithTheirNumbers)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        long number;
        const char* description;
    };
    // Each call builds its own recordset, so the state left behind by one error cannot influence
    // the next case. The overlong text has 101 characters for a field of 100, and "A" and "a"
    // clash because field names ignore case.
    const Case cases[] = {
        {"a field read past the last row",
         [] {
             Recordset rs = controls();
             rs.MoveLast();
             rs.MoveNext();
             rs("Control").Value();
         },
         vb::ErrNumber::NoCurrentRecord,
         "BOF o EOF es True, o el actual registro se eliminó; la operación solicitada requiere un "
         "registro actual."},
        {"a text longer than its field",
         [] {
             Recordset rs = controls();
             rs.MoveFirst();
             rs("Control").setValue(QString(101, QLatin1Char('x')));
         },
         ErrNumber::MultipleStep,
         "La operación de varios pasos generó errores. Compruebe los valores de estado."},
        {"a closed recordset",
         [] {
             Recordset rs;
             rs.Fields().Append(QStringLiteral("A"), adInteger);
             rs.MoveFirst();
         },
         vb::ErrNumber::OperationNotAllowed, "La operación no está permitida si el objeto está cerrado."},
        {"a field appended twice",
         [] {
             Recordset rs;
             rs.Fields().Append(QStringLiteral("A"), adInteger);
             rs.Fields().Append(QStringLiteral("a"), adInteger);
         },
         -2146825011, "El objeto ya está en la colección. No se puede anexar."},
        {"a filter that does not parse", [] { controls().setFilter(QStringLiteral("Control = = 'x'")); },
         -2146825287,
         "Los argumentos son incorrectos, están fuera del intervalo aceptable o están en conflicto "
         "con otros."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vb::ErrObject e = errorOf(c.call);
        EXPECT_EQ(e.Number, c.number);
        EXPECT_EQ(e.Description, QString::fromUtf8(c.description));
        // Only the start of the source is compared, so the name after the dot may differ from one
        // error to another.
        EXPECT_TRUE(e.Source.startsWith(QStringLiteral("ADODB."))) << e.Source.toStdString();
    }
}
