// Connection strings and the SQLite rewrite of the system's T-SQL.

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/Internal.h"

#include <gtest/gtest.h>

using ado::ConnectionString::masked;
using ado::ConnectionString::parse;
using ado::ConnectionString::quote;

// Checks, as tables of input and expected text, two groups of string functions: those that quote,
// parse, mask and vet connection strings, and those that turn T-SQL into what SQLite runs. The
// first group feeds the output of quote back through parse and gives scrub a connection string to
// learn the password from. The second compares toDialect for both dialects through one shared
// helper, then looks at what parseSelect makes of a statement. No database is opened here, so a
// failure points at the text handling itself, and the streamed input names the failing row.
TEST(ConnectionStringTest, QuotedValuesCannotAddAttributes)
{
    struct Case {
        const char* value;
        // Exact text expected from quote. A closing brace is doubled inside the braces, so x}y
        // becomes {x}}y}, while an opening brace is only wrapped. A leading space also forces
        // braces, and an empty value stays empty without them.
        const char* quoted;
    } cases[] = {
        {"plain", "plain"},
        {"a;DATABASE=otra", "{a;DATABASE=otra}"},
        {"Clave;Con;PuntoYComa", "{Clave;Con;PuntoYComa}"},  // ";" alone needs the braces too
        {"x}y", "{x}}y}"},
        {"{x", "{{x}"},
        {" lead", "{ lead}"},
        {"a=b", "{a=b}"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString v = QString::fromUtf8(c.value);
        EXPECT_EQ(quote(v), QString::fromUtf8(c.quoted)) << c.value;
        // The value sits between other attributes on purpose. If a;DATABASE=otra went in without
        // braces, PWD would end at the first semicolon and the rest would be read as another
        // attribute.
        const QString cs = QStringLiteral("DRIVER={SQL Server};SERVER=s;PWD=") + quote(v) +
                           QStringLiteral(";DATABASE=Principal");
        const auto map = parse(cs);
        // Round trip: parse must undo the braces and the doubling, so {x}}y} comes back as x}y.
        EXPECT_EQ(map.value(QStringLiteral("PWD")), v) << c.value;
        EXPECT_EQ(map.value(QStringLiteral("DATABASE")), QStringLiteral("Principal")) << c.value;
        // Braces that quote did not write are stripped as well.
        EXPECT_EQ(map.value(QStringLiteral("DRIVER")), QStringLiteral("SQL Server"));
        // DRIVER, SERVER, PWD and DATABASE. A further entry would mean that part of the value was
        // read as an attribute; the count also shows that an empty PWD keeps its entry, which
        // comparing its value with "" alone would not prove.
        EXPECT_EQ(map.size(), 4) << c.value;
    }
}

TEST(ConnectionStringTest, MaskedHidesPasswordsOnly)
{
    struct Case {
        const char* in;
        // Only the secret changes; the key keeps its case and spacing, as in "pwd = ****". A
        // braced value runs to its single closing brace, so {a;b}}c} is hidden whole although it
        // holds a semicolon and a doubled brace. With no closing brace, everything to the end of
        // the text is hidden.
        const char* out;
    } cases[] = {
        {"DRIVER={SQL Server};SERVER=s;UID=u;PWD=abc;DATABASE=d",
         "DRIVER={SQL Server};SERVER=s;UID=u;PWD=****;DATABASE=d"},
        {"UID=u;pwd = {a;b}}c};DATABASE=d", "UID=u;pwd = ****;DATABASE=d"},
        {"PASSWORD=xyz", "PASSWORD=****"},
        {"[Driver] error with PWD=abc;DATABASE=x", "[Driver] error with PWD=****;DATABASE=x"},
        {"PWD={unterminated", "PWD=****"},
        {"no secret here", "no secret here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(masked(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ConnectionStringTest, ScrubRemovesAnEchoedPassword)
{
    // The password here reads as p;w}d1, since the doubled brace stands for one.
    const QString cs = QStringLiteral("SERVER=s;PWD={p;w}}d1};DATABASE=d");
    // The message echoes the password twice, once as its plain value and once in the braced form
    // used by the connection string.
    const QString text = QStringLiteral("login failed for p;w}d1 with PWD={p;w}}d1}");
    const QString out = ado::ConnectionString::scrub(text, cs);
    EXPECT_FALSE(out.contains(QStringLiteral("p;w}d1"))) << out.toStdString();
    // The plain value does not occur inside the doubled form, so the check above cannot notice a
    // leftover w}}d1; this one does.
    EXPECT_FALSE(out.contains(QStringLiteral("w}}d1"))) << out.toStdString();
}

// Neither FreeTDS nor the SQLite driver reads "}}" back inside braces, and a name is written
// without braces: what would reach them changed is refused.
TEST(ConnectionStringTest, RefusedCharactersByPosition)
{
    struct Case {
        const char* value;
        // Result for a value written without braces: the refused character between double quotes,
        // or empty when the value is accepted. One character is reported even when several are
        // present, as in the row holding }, ;, = and {, which yields only the closing brace.
        const char* unbraced;
        // Inside braces only the closing brace is refused, because it alone would need doubling;
        // ;, = and { pass.
        const char* braced;
    } cases[] = {
        {"principal", "", ""},
        {"PC\\INSTANCIA", "", ""},
        {"mi usuario", "", ""},
        {"principal};Port=14330;UID=intruso;X={", "\"}\"", "\"}\""},
        {"clave}", "\"}\"", "\"}\""},
        {"a;b", "\";\"", ""},
        {"a=b", "\"=\"", ""},
        {"{a", "\"{\"", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The flag says whether the value will be written inside braces: false here, true in the
        // next check.
        EXPECT_EQ(ado::ConnectionString::refusedCharacter(QString::fromUtf8(c.value), false), c.unbraced)
            << c.value;
        EXPECT_EQ(ado::ConnectionString::refusedCharacter(QString::fromUtf8(c.value), true), c.braced)
            << c.value;
    }
}

// A password is hidden where it is echoed as itself, never inside other words.
TEST(ConnectionStringTest, MaskedValueOnlyWhereTheValueStandsApart)
{
    struct Case {
        const char* value;
        const char* text;
        // A match counts only if no letter or digit continues it on a side where the value itself
        // has one. So 21 is hidden alone but not in 2121, and ñandú not in ñandúes, since accented
        // letters count too. S3cr3t! ends in a sign, so a second ! may follow it and S3cr3t!!
        // becomes ****!. An empty value leaves the text alone.
        const char* out;
    } cases[] = {
        {"e", "Cannot open database \"principal\" requested by the login.",
         "Cannot open database \"principal\" requested by the login."},
        {"e", "clave e rechazada", "clave **** rechazada"},
        {"e", "PWD=e;DATABASE=x", "PWD=****;DATABASE=x"},
        {"S3cr3t!", "clave S3cr3t! rechazada, S3cr3t!!", "clave **** rechazada, ****!"},
        {"S3cr3t!", "xS3cr3t!", "xS3cr3t!"},
        {"!x", "a!x b", "a**** b"},  // a value that begins with a sign joins no word
        {"21", "drv 21 a las 2121", "drv **** a las 2121"},
        {"ñandú", "clave ñandú y ñandúes", "clave **** y ñandúes"},
        {"", "sin clave", "sin clave"},
        {"aa", "aaa aa", "aaa ****"},
    };
    // The text goes first and the value second, the reverse of the struct's order.
    for (const auto& c : cases)
        EXPECT_EQ(ado::ConnectionString::maskedValue(QString::fromUtf8(c.text), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.out))
            << c.value << " / " << c.text;

    // A short password echoed in a driver message is hidden too, its words left alone.
    const QString out = ado::ConnectionString::scrub(QStringLiteral("Login failed for e: open e"),
                                                     QStringLiteral("SERVER=s;PWD=e;DATABASE=d"));
    // The colon and the end of the text both bound the value, so the two lone letters are hidden
    // while the e in "failed" and "open" stays.
    EXPECT_EQ(out, QStringLiteral("Login failed for ****: open ****"));
}

namespace {

// T-SQL and what the SQLite back end runs; the server gets the text unchanged.
struct Rewrite {
    const char* tsql;
    // Compared character by character, so spacing, letter case and comments matter as much as the
    // meaning.
    const char* sqlite;
};

// Taking the array by reference lets N be deduced and keeps its length for the loop; a plain
// pointer would lose it.
template <size_t N>
void expectRewrites(const Rewrite (&cases)[N])
{
    for (const Rewrite& c : cases) {
        EXPECT_EQ(ado::toDialect(QString::fromUtf8(c.tsql), ado::Dialect::Sqlite),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
        // Each row doubles as a check that the server's dialect returns its input untouched.
        EXPECT_EQ(ado::toDialect(QString::fromUtf8(c.tsql), ado::Dialect::SqlServer),
                  QString::fromUtf8(c.tsql));
    }
}

}  // namespace

TEST(DialectTest, SqliteRewrite)
{
    // TOP n becomes LIMIT n at the end of its own select, before a final semicolon or the closing
    // parenthesis of a subquery: (select top 2 id from u order by id) turns into (select id from u
    // order by id LIMIT 2). Words inside literals or longer names such as top_x are not keywords.
    // [a]]b] needs double quotes because SQLite ends a bracketed name at the first closing
    // bracket. A hint list that is malformed or has nested parentheses stays as written.
    const Rewrite cases[] = {
        {"Select TOP 1 * from Menu1 order by Nombre ASC", "Select * from Menu1 order by Nombre ASC LIMIT 1"},
        {"Select top 1 * from Menu1 p where p.MenuId = ?",
         "Select * from Menu1 p where p.MenuId = ? LIMIT 1"},
        {"select distinct top 5 a from t;", "select distinct a from t LIMIT 5;"},
        {"select x from t where id in (select top 2 id from u order by id)",
         "select x from t where id in (select id from u order by id LIMIT 2)"},
        {"SELECT @@Identity FROM Perfiles", "SELECT last_insert_rowid() FROM Perfiles"},
        {"insert into A (F) values (GETDATE())", "insert into A (F) values (datetime('now','localtime'))"},
        {"select isnull(a, 0), len(b) from t", "select ifnull(a, 0), length(b) from t"},
        {"select [Nombre Real] from [Tabla]", "select [Nombre Real] from [Tabla]"},
        {"select [a]]b] from t", "select \"a]b\" from t"},
        {"select 'TOP 1 @@identity GETDATE()' from t", "select 'TOP 1 @@identity GETDATE()' from t"},
        {"select top_x from t", "select top_x from t"},
        {"Select Id,Nombre from Sistemas order by 2", "Select Id,Nombre from Sistemas order by 2"},
        // Table hints are the server's locks; SQLite locks the whole database anyway.
        {"SELECT * FROM Menu WITH (UPDLOCK, HOLDLOCK) WHERE SistemaId = ?",
         "SELECT * FROM Menu WHERE SistemaId = ?"},
        {"select a from T x with(nolock) join U WITH ( ROWLOCK ) on x.i = U.i",
         "select a from T x join U on x.i = U.i"},
        {"select a from T with (updlock)", "select a from T"},
        {"with c as (select a from t) select * from c", "with c as (select a from t) select * from c"},
        {"select 'WITH (NOLOCK)' from t", "select 'WITH (NOLOCK)' from t"},
        {"select a from T with (updlock,)", "select a from T with (updlock,)"},
        {"select a from T with (index(ix))", "select a from T with (index(ix))"},
    };
    expectRewrites(cases);
}

// A + becomes || only where an operand is known to be text, so a + b stays, and so does f(a, 'x')
// + 1, whose literal is just an argument. Because || binds tighter than * in SQLite, 'n: ' + a * 2
// needs the parentheses in 'n: ' || (a * 2). RIGHT uses a negative substr start, which counts from
// the end; the parentheses in -(n + 1) negate the whole length. Line comments must keep their
// newline, or the closing parenthesis would fall inside them.
TEST(DialectTest, SqliteExpressions)
{
    // Select-list aliases first, "+" between texts, RIGHT(); everything else as written.
    const Rewrite cases[] = {
        {"Select Cod = Codigo + '-' + Nombre from PlanCuentas",
         "Select Codigo || '-' || Nombre AS Cod from PlanCuentas"},
        {"select a, x = 1, [Mi Col] = b from t where a = 2",
         "select a, 1 AS x, b AS [Mi Col] from t where a = 2"},
        {"select 'Total' = sum(a) from t", "select sum(a) AS 'Total' from t"},
        {"select n = count(*) from t", "select count(*) AS n from t"},
        {"select x = 1", "select 1 AS x"},
        {"select x = -a from t", "select -a AS x from t"},
        {"select TOP 1 x = a + 'b' from t order by a", "select a || 'b' AS x from t order by a LIMIT 1"},
        {"select a from t where id in (select top 2 k = id from u) and b = 1",
         "select a from t where id in (select id AS k from u LIMIT 2) and b = 1"},
        {"select Tipo = Case when x = 1 then 'A' ELSE '' END,y from t",
         "select Case when x = 1 then 'A' ELSE '' END AS Tipo,y from t"},
        {"select x = a -- note\n, b from t", "select a AS x -- note\n, b from t"},
        {"select a = 1 union select b = 2", "select 1 AS a union select 2 AS b"},
        {"update t set a = b + 'x' where c = 1", "update t set a = b || 'x' where c = 1"},
        {"select a from t where n LIKE ('%' + ? + '%')", "select a from t where n LIKE ('%' || ? || '%')"},
        {"select (a + '-') + b from t", "select (a || '-') || b from t"},
        {"select 'n: ' + a * 2, 'x' + -a from t", "select 'n: ' || (a * 2), 'x' || (-a) from t"},
        {"select a.b + 'x' + ltrim(c) from t a", "select a.b || 'x' || ltrim(c) from t a"},
        {"select CASE WHEN a = 1 THEN b + 'x' ELSE '' + c END from t",
         "select CASE WHEN a = 1 THEN b || 'x' ELSE '' || c END from t"},
        {"select right(codigo, 6) from t", "select substr(codigo, -(6)) from t"},
        {"select RIGHT (a + 'x', n + 1) from t", "select substr(a || 'x', -(n + 1)) from t"},
        {"select right(a /* c */ , 2 -- two\n) from t", "select substr(a /* c */, -(2 -- two\n)) from t"},
        // left as written
        {"select a + b, f(a, 'x') + 1, a + -1 from t", "select a + b, f(a, 'x') + 1, a + -1 from t"},
        {"select a from t where b = 'x' and c = d", "select a from t where b = 'x' and c = d"},
        {"select @v = a from t", "select @v = a from t"},
        {"select right(a) from t", "select right(a) from t"},
        {"select * from a right join b on a.i = b.i", "select * from a right join b on a.i = b.i"},
        {"select * from a RIGHT OUTER JOIN b on a.i = b.i",
         "select * from a RIGHT OUTER JOIN b on a.i = b.i"},
        {"select 'a = b + ''c''' from t where x = 'RIGHT(y, 2)'",
         "select 'a = b + ''c''' from t where x = 'RIGHT(y, 2)'"},
        {"select a -- x = 'y' + z\nfrom t", "select a -- x = 'y' + z\nfrom t"},
    };
    expectRewrites(cases);
}

TEST(DialectTest, Identifiers)
{
    for (const char* ok : {"Sistemas", "_x", "Tabla_2", "a"})
        EXPECT_TRUE(ado::isPlainIdentifier(QString::fromUtf8(ok))) << ok;
    // Only ASCII letters, digits and underscores pass, with no digit first. The newline rows
    // matter because a regular expression ending in $ can accept a trailing line break.
    for (const char* bad : {"", "2x", "a b", "x;drop", "a-b", "[x]", "Menu.Nombre", "ñandú", "Usuarios\n",
                            "Usuarios\r\n", "\nUsuarios", "Usua\nrios"})
        EXPECT_FALSE(ado::isPlainIdentifier(QString::fromUtf8(bad))) << bad;
    // The closing bracket is doubled, which is the form that the rewrite for SQLite reads back as
    // the name a]b.
    EXPECT_EQ(ado::quoteIdentifier(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
}

TEST(DialectTest, SelectShapeFindsTheSingleBaseTable)
{
    // A comma after WHERE, ORDER BY, GROUP BY or HAVING separates expressions; before them it
    // brings in another table.
    struct Case {
        const char* sql;
        const char* table;  // "" when not a single-table select
        // Items at the top level of the select list; * counts as one, and so does a call. It is
        // compared only for valid shapes.
        int items;
    } cases[] = {
        {"Select * from Usuarios order by Activo DESC, Nombre", "Usuarios", 1},
        {"select a, b from T where x in (1, 2) order by a, b", "T", 2},
        {"select a from T group by a, b having count(*) > 1", "T", 1},
        {"select a from T where a in (select b from U, V)", "T", 1},
        {"Select top 1 * from Usuarios p where p.UsuarioId = ?", "Usuarios", 1},
        {"select count(*), max(a) as m from T", "T", 2},
        {"select * from A, B", "", 0},
        {"select * from A x, B y where x.i = y.i order by 1, 2", "", 0},
        {"select * from A join B on A.i = B.i order by 1, 2", "", 0},
        {"select a from T where a = 1 union select b from U order by 1", "", 0},
        {"delete from T", "", 0},
        {"SELECT * FROM Menu WITH (UPDLOCK, HOLDLOCK) WHERE SistemaId = ? order by Nro", "Menu", 1},
        {"select m.* from Menu m with (nolock) where m.SistemaId = 1", "Menu", 1},
        {"select * from Menu with (nolock), Sistemas", "", 0},
    };
    for (const auto& c : cases) {
        const ado::detail::SelectShape shape = ado::detail::parseSelect(QString::fromUtf8(c.sql));
        // An empty table name starts with its terminator, so such a row expects an invalid shape.
        EXPECT_EQ(shape.valid, *c.table != 0) << c.sql;
        // Checked for invalid shapes too: a rejected statement must leave no table name behind.
        EXPECT_EQ(shape.table, QString::fromUtf8(c.table)) << c.sql;
        if (shape.valid) {
            EXPECT_EQ(int(shape.items.size()), c.items) << c.sql;
        }
    }
}

TEST(DialectTest, SelectShapeReadsTheAliasOnEitherSide)
{
    const auto shape = ado::detail::parseSelect(
        QStringLiteral("select Nombre2 = Nombre, Cod = a + 'x', b AS c, d from T"));
    ASSERT_TRUE(shape.valid);
    // Stops the test here on a wrong count, since the loop below indexes items 0 to 3.
    ASSERT_EQ(shape.items.size(), 4u);
    // The source column is filled only when the item is a bare column; a + 'x' is an expression,
    // so its entry is empty while its alias Cod is still read.
    const char* columns[] = {"Nombre", "", "b", "d"};
    // Nombre2 stands before an equals sign and c after AS, yet both end up in the same field; d
    // has no alias and gives an empty one.
    const char* aliases[] = {"Nombre2", "Cod", "c", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shape.items[i].column, QString::fromUtf8(columns[i])) << i;
        EXPECT_EQ(shape.items[i].alias, QString::fromUtf8(aliases[i])) << i;
    }
}
