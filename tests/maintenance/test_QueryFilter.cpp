// The filter row's condition as pure functions: where it goes in a query, how each operator
// compares, what the typed value becomes, and what is refused.

#include "maintenance/QueryFilter.h"

#include "foundation/basError.h"
#include "platform/ado/Enums.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

using maintenance::addCondition;
using maintenance::comparisonFor;
using maintenance::filterQuery;
using maintenance::searchValue;
using testsupport::errorOf;

namespace {

// It holds one mark, so the placement cases pass one value with it and expect that value alone
// back.
const QString kCond = QStringLiteral("Nombre LIKE ?");

// An existing condition must be wrapped before the new one is joined to it. AND binds tighter than
// OR, so without the parentheses "a = 1 OR b = 2 AND Nombre LIKE ?" would let through the rows
// with a = 1 whatever their name.
TEST(QueryFilter, TheConditionGoesInAtTheOuterLevel)
{
    // The texts are compared character by character, so the line breaks and the case of the base's
    // keywords must survive. Comments need care: a condition written after "-- fin" on the same
    // line would become part of the comment, so the expected text drops that comment, while in the
    // "-- order by b" case the condition goes in before it.
    const struct {
        const char* base;
        const char* filtrada;
    } casos[] = {
        {"SELECT Codigo, Nombre FROM Clientes", "SELECT Codigo, Nombre FROM Clientes WHERE Nombre LIKE ?"},
        {"SELECT * FROM C WHERE Borrado = 0", "SELECT * FROM C WHERE (Borrado = 0) AND Nombre LIKE ?"},
        {"select * from C where a = 1 OR b = 2", "select * from C where (a = 1 OR b = 2) AND Nombre LIKE ?"},
        {"SELECT * FROM C ORDER BY Nombre", "SELECT * FROM C WHERE Nombre LIKE ? ORDER BY Nombre"},
        {"SELECT * FROM C WHERE a = 1\nORDER BY Nombre DESC",
         "SELECT * FROM C WHERE (a = 1) AND Nombre LIKE ?\nORDER BY Nombre DESC"},
        {"SELECT L, count(*) FROM C GROUP BY L HAVING count(*) > 1",
         "SELECT L, count(*) FROM C WHERE Nombre LIKE ? GROUP BY L HAVING count(*) > 1"},
        {"SELECT L FROM C WHERE x = 1 GROUP BY L ORDER BY L",
         "SELECT L FROM C WHERE (x = 1) AND Nombre LIKE ? GROUP BY L ORDER BY L"},
        {"SELECT * FROM C OPTION (MAXDOP 1)", "SELECT * FROM C WHERE Nombre LIKE ? OPTION (MAXDOP 1)"},
        // Keywords in strings, quoted names and comments are not clauses.
        {"SELECT 'where x order by' AS w, [order by], \"where\" FROM C",
         "SELECT 'where x order by' AS w, [order by], \"where\" FROM C WHERE Nombre LIKE ?"},
        {"/* where */ SELECT * FROM C", "/* where */ SELECT * FROM C WHERE Nombre LIKE ?"},
        {"SELECT * FROM C WHERE a = 1 -- order by b\nORDER BY a",
         "SELECT * FROM C WHERE (a = 1) AND Nombre LIKE ? -- order by b\nORDER BY a"},
        {"SELECT * FROM C -- fin", "SELECT * FROM C WHERE Nombre LIKE ?"},
        // Nor are those of a subquery, a derived table or a common table expression.
        {"SELECT * FROM C WHERE Id IN (SELECT TOP 5 Id FROM D WHERE x = 1 ORDER BY Id)",
         "SELECT * FROM C WHERE (Id IN (SELECT TOP 5 Id FROM D WHERE x = 1 ORDER BY Id)) AND Nombre LIKE ?"},
        {"SELECT * FROM (SELECT a FROM b WHERE c = 1) t ORDER BY a",
         "SELECT * FROM (SELECT a FROM b WHERE c = 1) t WHERE Nombre LIKE ? ORDER BY a"},
        {"SELECT * FROM (SELECT a FROM b UNION SELECT a FROM c) u",
         "SELECT * FROM (SELECT a FROM b UNION SELECT a FROM c) u WHERE Nombre LIKE ?"},
        {"WITH t AS (SELECT * FROM C WHERE x = 1) SELECT * FROM t",
         "WITH t AS (SELECT * FROM C WHERE x = 1) SELECT * FROM t WHERE Nombre LIKE ?"},
        // A closing ";" is dropped.
        {"SELECT * FROM C;", "SELECT * FROM C WHERE Nombre LIKE ?"},
        {"SELECT * FROM C ORDER BY 1 ; ;  ", "SELECT * FROM C WHERE Nombre LIKE ? ORDER BY 1"},
    };
    for (const auto& c : casos) {
        // These bases have no marks of their own, so their parameter list is empty.
        const maintenance::FilteredQuery q = addCondition(QString::fromUtf8(c.base), {}, kCond,
                                                          {vb::Variant("%x%")});
        EXPECT_EQ(q.sql, QString::fromUtf8(c.filtrada)) << c.base;
        EXPECT_EQ(q.params, QList<vb::Variant>{vb::Variant("%x%")}) << c.base;
    }
}

// Parameters bind by position, so the new value must enter the list at the point its mark has in
// the finished text, not at the end.
TEST(QueryFilter, TheValueTakesThePlaceOfItsMarkAmongTheBaseParameters)
{
    // One base mark, Tipo = ?, stands before the insertion point and one, in HAVING, after it. The
    // value therefore goes in at index 1, giving 1, "x", 2. Appended instead, 2 would be compared
    // with L and "x" with the count.
    const maintenance::FilteredQuery q =
        addCondition(QStringLiteral("SELECT L FROM C WHERE Tipo = ? GROUP BY L HAVING count(*) > ?"),
                     {vb::Variant(1), vb::Variant(2)}, QStringLiteral("L = ?"), {vb::Variant("x")});
    EXPECT_EQ(q.sql, "SELECT L FROM C WHERE (Tipo = ?) AND L = ? GROUP BY L HAVING count(*) > ?");
    EXPECT_EQ(q.params, (QList<vb::Variant>{vb::Variant(1), vb::Variant("x"), vb::Variant(2)}));
    // "?" inside a literal is no mark.
    const maintenance::FilteredQuery literal =
        addCondition(QStringLiteral("SELECT '?' AS p FROM C ORDER BY ?"), {vb::Variant(1)},
                     QStringLiteral("L = ?"), {vb::Variant("x")});
    // The one real base mark is in ORDER BY, after the new WHERE, so "x" comes first. Counting the
    // quoted "?" would have put it second.
    EXPECT_EQ(literal.params, (QList<vb::Variant>{vb::Variant("x"), vb::Variant(1)}));
}

// A set operation is refused at the outer level, where a WHERE would reach just one of the
// SELECTs; the UNION inside a derived table above is accepted. A second statement, a text that is
// no SELECT, an empty text and unbalanced parentheses, open or closed, are refused too.
TEST(QueryFilter, BasesItCannotPlaceAConditionInAreRefusedClearly)
{
    for (const char* base :
         {"SELECT a FROM b UNION SELECT a FROM c", "select a from b union all select a from c order by 1",
          "SELECT 1 EXCEPT SELECT 2", "SELECT a FROM b INTERSECT SELECT a FROM c",
          "SELECT * FROM C; DELETE FROM C", "EXEC sp_clientes", "", "SELECT * FROM (C", "SELECT * FROM C)"}) {
        const vb::ErrObject e = errorOf([&] { addCondition(QString::fromLatin1(base), {}, kCond, {}); });
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument) << base;
        EXPECT_TRUE(e.Description.contains(QStringLiteral("no admite un filtro")))
            << e.Description.toStdString();
    }
}

// One value goes through each operator to show that the wildcards belong to Como alone. The
// apostrophe arrives undoubled because the value travels as a parameter and never becomes part of
// the SQL text.
TEST(QueryFilter, EachOperatorComparesAsItSays)
{
    const struct {
        int op;
        const char* comparacion;
        vb::Variant parametro;
    } casos[] = {
        {maintenance::Como, "Nombre LIKE ?", vb::Variant("%o'Brien%")},
        {maintenance::MayorQue, "Nombre > ?", vb::Variant("o'Brien")},
        {maintenance::MenorQue, "Nombre < ?", vb::Variant("o'Brien")},
        {maintenance::IgualA, "Nombre = ?", vb::Variant("o'Brien")},
        {maintenance::DistintoDe, "Nombre <> ?", vb::Variant("o'Brien")},
    };
    for (const auto& c : casos) {
        const maintenance::FilteredQuery q = filterQuery(QStringLiteral("SELECT * FROM C"), {},
                                                         QStringLiteral("Nombre"), c.op,
                                                         vb::Variant("o'Brien"));
        EXPECT_EQ(q.sql, QStringLiteral("SELECT * FROM C WHERE ") + QLatin1String(c.comparacion)) << c.op;
        EXPECT_EQ(q.params, QList<vb::Variant>{c.parametro}) << c.op;
    }
    // "como" on a number compares its text.
    EXPECT_EQ(maintenance::parameterFor(maintenance::Como, vb::Variant(12.0)), vb::Variant("%12%"));
    // A number that stands for no operator raises an error instead of falling back to some
    // comparison.
    for (int op : {-1, 5})
        EXPECT_EQ(errorOf([&] { comparisonFor(QStringLiteral("Nombre"), op); }).Number,
                  vb::ErrNumber::InvalidArgument);
}

// A plain or bracketed name, qualified or not, is used as it is once trimmed; anything more
// complex gets parentheses. Without them "a OR b = ?" would compare b alone.
TEST(QueryFilter, SearchFieldsAreNamesOrColumnExpressions)
{
    const struct {
        const char* campo;
        const char* comparacion;
    } aceptados[] = {
        {"Nombre", "Nombre = ?"},
        {" c.Nombre ", "c.Nombre = ?"},
        {"[dbo].[Clientes].[Nombre Completo]", "[dbo].[Clientes].[Nombre Completo] = ?"},
        {"Apellido + ', ' + Nombre", "(Apellido + ', ' + Nombre) = ?"},
        {"isnull(Nombre, '')", "(isnull(Nombre, '')) = ?"},
        {"a OR b", "(a OR b) = ?"},
    };
    for (const auto& c : aceptados)
        EXPECT_EQ(comparisonFor(QString::fromLatin1(c.campo), maintenance::IgualA),
                  QString::fromLatin1(c.comparacion));
    // A field becomes SQL text, so what could end or change the statement is refused. A "--" would
    // swallow the comparison, and an extra "?" would shift the parameters. "f(a))(" has two
    // opening and two closing parentheses, so matching totals are not enough: the depth must not
    // fall below zero on the way.
    for (const char* campo : {"", "   ", "Nombre; DROP TABLE C", "Nombre -- x", "Nombre /* x */", "@v",
                              "Nombre = ?", "(Nombre", "Nombre)", "f(a))("}) {
        const vb::ErrObject e = errorOf(
            [&] { comparisonFor(QString::fromLatin1(campo), maintenance::IgualA); });
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument) << campo;
    }
}

TEST(QueryFilter, TheTypedValueByTheColumnsType)
{
    // Number columns give a value or nothing, and a minus sign on either side gives nothing. Dates
    // are read day first, so "1/2/24" is 2 February 2024, and a time after the date is dropped.
    // Currency is held in ten-thousandths, hence 125000 for 12.5.
    const struct {
        int tipo;
        const char* texto;
        std::optional<vb::Variant> valor;
    } casos[] = {
        {ado::adInteger, "10", vb::Variant(10.0)},
        {ado::adInteger, " 12 ", vb::Variant(12.0)},
        {ado::adInteger, "1e3", vb::Variant(1000.0)},
        {ado::adInteger, "-5", std::nullopt},
        {ado::adInteger, "5-", std::nullopt},
        {ado::adInteger, "abc", std::nullopt},
        {ado::adInteger, "", std::nullopt},
        {ado::adNumeric, "3.25", vb::Variant(3.25)},
        {ado::adCurrency, "12.5", vb::Variant(vb::Currency::fromScaled(125000))},
        {ado::adCurrency, "-1", std::nullopt},
        // Only those three are numbers here; the rest pass as typed.
        {ado::adSmallInt, "x", vb::Variant("x")},
        {ado::adVarChar, "-5", vb::Variant("-5")},
        {ado::adVarChar, "", vb::Variant("")},
        {ado::adVarWChar, "50% _a'", vb::Variant("50% _a'")},
        {ado::adDBTimeStamp, "15/01/2024", vb::Variant(QDate(2024, 1, 15))},
        {ado::adDBTimeStamp, "15/01/2024 10:30", vb::Variant(QDate(2024, 1, 15))},
        {ado::adDBDate, "2024-01-15", vb::Variant(QDate(2024, 1, 15))},
        {ado::adDate, "1/2/24", vb::Variant(QDate(2024, 2, 1))},
    };
    for (const auto& c : casos) {
        const std::optional<vb::Variant> v = searchValue(c.tipo, QString::fromUtf8(c.texto));
        // This has to be an ASSERT: it leaves the test on a mismatch, so the expected value below
        // is not read from an empty optional.
        ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.tipo << " " << c.texto;
        if (v) {
            EXPECT_EQ(*v, *c.valor) << c.tipo << " " << c.texto;
            // The type is checked apart from the value, so that a plain Double 12.5 in place of a
            // Currency would show even if the two compare equal.
            EXPECT_EQ(v->type(), c.valor->type()) << c.tipo << " " << c.texto;
        }
    }
    // A bad date raises an error, unlike a bad number, which gives an empty result. This includes
    // the empty text, which a varchar column takes as a value. The message ends with the text as
    // typed.
    for (const char* texto : {"31/02/2024", "ayer", ""}) {
        const vb::ErrObject e = errorOf([&] { searchValue(ado::adDBTimeStamp, QString::fromLatin1(texto)); });
        EXPECT_EQ(e.Number, vb::ErrNumber::TypeMismatch) << texto;
        EXPECT_EQ(e.Description, basError::Mensajes(16) + QLatin1String(texto));
    }
}

}  // namespace
