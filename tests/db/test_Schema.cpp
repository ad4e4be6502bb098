/*
 * Checks the SQL Server and SQLite schema scripts against each other, and the SQLite one against
 * databases really built from it. parseTables turns a script into Table and Column records,
 * working on the statements and sections that db::scriptStatements yields. The plain tests look at
 * those results without a database, while the SchemaDb tests apply the schema to a new file in a
 * temporary directory and query what came of it. Several of them read the same records to learn
 * which columns to expect, fill or probe. Tests that need several databases call TearDown and
 * SetUp themselves, in that order, before each one.
 */
#include "db/Schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace {

// Driver plugins want an application object.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // One process may hold a single application object, so one that exists already is left
        // alone; app_ then stays null and TearDown's reset does nothing.
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    // Before exit: Qt's own globals are gone by the time statics die.
    void TearDown() override { app_.reset(); }

private:
    // QCoreApplication takes argc by reference and keeps using argv, so both must outlive it.
    // Being members declared before app_, they are destroyed after it.
    int argc_ = 1;
    // A writable array, since argv wants char* and not a literal; seven letters and the terminator
    // fill it exactly.
    char name_[8] = "test_db";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may.
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// ---- A small reader of the CREATE TABLE statements of the two scripts ----

struct Column {
    QString name;
    QString type;  // declared type, lower case, e.g. "varchar(50)"
    bool identity = false;
    // Also true for a primary key column whose definition doesn't say NOT NULL.
    bool notNull = false;
    // Set from PRIMARY KEY in the column's own definition or from a key list at the end of the
    // table.
    bool key = false;
    // Upper-cased, and read up to the next white space; empty means no default.
    QString defaultValue;
    QString collate;
};

// Columns stay in script order: the tests compare them by index and look for the key and the name
// at fixed positions.
struct Table {
    QString name;
    QString section;
    QList<Column> columns;
};

// Splits the body of a CREATE TABLE at the commas between its items. A comma within parentheses
// belongs to its item: "a decimal(10,2), b int" gives "a decimal(10,2)" and "b int". Only
// parentheses are counted, so quoted text in the body is expected to hold neither commas nor
// parentheses.
QStringList splitTopLevel(const QString& body)
{
    QStringList items;
    int depth = 0;
    QString cur;
    for (QChar c : body) {
        if (c == u'(')
            ++depth;
        if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            items << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last item has no comma after it. The test for blank text keeps an empty body from
    // yielding an empty item.
    if (!cur.trimmed().isEmpty())
        items << cur.trimmed();
    return items;
}

QList<Table> parseTables(const QString& script)
{
    // The name must be a bare word and CREATE must open the statement; anything else, such as an
    // index, is passed over without a failure.
    static const QRegularExpression head(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    // Group 1 is the name, 2 the type with its length, 4 all that follows; group 3 is just the
    // optional length inside 2. "Nombre varchar(50) NOT NULL" gives "Nombre", "varchar(50)" and "
    // NOT NULL". The dot matches line breaks too, so a definition may run over several lines.
    static const QRegularExpression colHead(QStringLiteral("^(\\w+)\\s+(\\w+(\\s*\\([^)]*\\))?)(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keyList(QStringLiteral("PRIMARY\\s+KEY\\s*\\(([^)]*)\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dflt(QStringLiteral("DEFAULT\\s+(\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coll(QStringLiteral("COLLATE\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);

    QList<Table> tables;
    for (const db::ScriptStatement& st : db::scriptStatements(script)) {
        const auto m = head.match(st.sql);
        if (!m.hasMatch())
            continue;
        Table t{m.captured(1), st.section, {}};
        // The head pattern ends with the opening parenthesis, so its last matched character is
        // where the body starts. The body ends at the last closing one, past those of lengths and
        // key lists.
        const qsizetype open = m.capturedEnd(0) - 1;
        const qsizetype close = st.sql.lastIndexOf(u')');
        for (const QString& item : splitTopLevel(st.sql.mid(open + 1, close - open - 1))) {
            const QString up = item.toUpper();
            // A table constraint is no column. Of these only a primary key list is used, and it
            // marks columns already read, so it has to come after them in the script; a list of
            // two names marks both as key and not null.
            if (up.startsWith(QLatin1String("CONSTRAINT")) || up.startsWith(QLatin1String("PRIMARY"))) {
                const auto k = keyList.match(item);
                if (k.hasMatch())
                    for (const QString& name : k.captured(1).split(u','))
                        for (Column& c : t.columns)
                            if (c.name == name.trimmed())
                                c.key = c.notNull = true;
                continue;
            }
            const auto c = colHead.match(item);
            if (!c.hasMatch()) {
                // The function returns a value, which rules out ASSERT. The failure is recorded,
                // reading goes on, and the column is missing from the result.
                ADD_FAILURE() << "unreadable column in " << t.name.toStdString() << ": "
                              << item.toStdString();
                continue;
            }
            Column col;
            col.name = c.captured(1);
            // Case and blanks are evened out so that "VARCHAR (50)" and "varchar(50)" compare
            // equal.
            col.type = c.captured(2).toLower().remove(u' ');
            // Upper case makes the plain searches below ignore case. Default and collation are cut
            // from this text as well, so two defaults that differ only in case count as equal.
            const QString rest = c.captured(4).toUpper();
            col.identity = rest.contains(QLatin1String("IDENTITY")) ||
                           rest.contains(QLatin1String("AUTOINCREMENT"));
            col.key = rest.contains(QLatin1String("PRIMARY KEY"));
            // Uses col.key, so it must follow the line that sets it.
            col.notNull = col.key || rest.contains(QLatin1String("NOT NULL"));
            if (const auto d = dflt.match(rest); d.hasMatch())
                col.defaultValue = d.captured(1);
            if (const auto k = coll.match(rest); k.hasMatch())
                col.collate = k.captured(1);
            t.columns << col;
        }
        tables << t;
    }
    return tables;
}

// Expects the lower-case type that parseTables stores. The answer decides which columns must be
// NOCASE and whether insertMinimal writes text or a number.
bool isText(const Column& c)
{
    return c.type.startsWith(QLatin1String("varchar")) || c.type.startsWith(QLatin1String("char")) ||
           c.type.startsWith(QLatin1String("text")) || c.type.startsWith(QLatin1String("nvarchar"));
}

// The result points into the caller's list, so the list must be a named variable that outlives it.
// Names are matched with their case; null when there is none.
const Table* findTable(const QList<Table>& tables, const QString& name)
{
    for (const Table& t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

// ---- A fresh database file per test ----

class SchemaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Connection names are global to the process and adding one twice replaces the first, so
        // the counter is shared by all tests. It names the file too, which gives a second SetUp
        // within one test an empty database.
        connection_ = QStringLiteral("schema_%1").arg(++counter_);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db_.setDatabaseName(dir_.filePath(connection_ + QStringLiteral(".db")));
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
    }
    void TearDown() override
    {
        db_.close();
        // The member is itself a reference to the connection; it must be let go before
        // removeDatabase, or Qt warns that the connection is still in use.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }

    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    void apply(db::Database which = db::Database::Main)
    {
        QString error;
        ASSERT_TRUE(db::applySqliteSchema(db_, which, &error)) << error.toStdString();
        ASSERT_TRUE(error.isEmpty());
    }

    // SQLite adds sqlite_sequence by itself for AUTOINCREMENT tables, so it is left out of the
    // comparison with the script's names.
    QSet<QString> liveTables()
    {
        QSet<QString> names;
        QSqlQuery q(db_);
        q.exec(QStringLiteral(
            "select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence'"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    // First column of the first row, with args bound to the question marks in order. No row at all
    // is a failure just as an SQL error is, and returns an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& args = {})
    {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant& a : args)
            q.addBindValue(a);
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

    // Inserts a row that fills only the columns with neither default nor
    // server-assigned value, each with a value unique to the row; returns its rowid.
    qint64 insertMinimal(const Table& t)
    {
        // Counts from 1 and is shared by all tables of the test: the first row gets "v1" in its
        // text columns and 1 in the others. It is never 0, so a filled column can't be mistaken
        // for one that took a default of 0.
        const int n = ++rowCounter_;
        QStringList names;
        QVariantList values;
        for (const Column& c : t.columns) {
            if (c.identity || !c.notNull || !c.defaultValue.isEmpty())
                continue;
            names << c.name;
            values << (isText(c) ? QVariant(QStringLiteral("v%1").arg(n)) : QVariant(n));
        }
        QSqlQuery q(db_);
        // SQLite accepts no empty column list, so a table with nothing to fill needs this other
        // form.
        if (names.isEmpty()) {
            q.prepare(QStringLiteral("insert into %1 default values").arg(t.name));
        } else {
            q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(t.name, names.join(u','),
                               QStringList(names.size(), QStringLiteral("?")).join(u',')));
            for (const QVariant& v : values)
                q.addBindValue(v);
        }
        if (!q.exec()) {
            ADD_FAILURE() << t.name.toStdString() << ": " << q.lastError().text().toStdString();
            return -1;
        }
        return q.lastInsertId().toLongLong();
    }

    // Deletes the database files when destroyed; declared before db_, it goes after it.
    QTemporaryDir dir_;
    QString connection_;
    QSqlDatabase db_;
    static inline int counter_ = 0;
    int rowCounter_ = 0;
};

// ---- Tests ----

TEST(SchemaScripts, AgreeColumnForColumn)
{
    const QList<Table> server = parseTables(db::sqlServerScript());
    const QList<Table> lite = parseTables(db::sqliteScript());
    ASSERT_FALSE(server.isEmpty());
    // Stops here on a difference, since the loop uses one index for both lists. The scripts must
    // therefore declare their tables in the same order.
    ASSERT_EQ(server.size(), lite.size());

    for (qsizetype i = 0; i < server.size(); ++i) {
        const Table& s = server[i];
        const Table& l = lite[i];
        SCOPED_TRACE(s.name.toStdString());
        ASSERT_EQ(s.name, l.name);
        EXPECT_EQ(s.section, l.section);
        EXPECT_TRUE(s.section == QLatin1String("security") || s.section == QLatin1String("main"));
        ASSERT_EQ(s.columns.size(), l.columns.size());
        for (qsizetype c = 0; c < s.columns.size(); ++c) {
            const Column& sc = s.columns[c];
            const Column& lc = l.columns[c];
            SCOPED_TRACE(sc.name.toStdString());
            EXPECT_EQ(sc.name, lc.name);
            EXPECT_EQ(sc.identity, lc.identity);
            // SQLite wants the literal INTEGER for a rowid key; the server says int.
            EXPECT_EQ(sc.type,
                      lc.identity && lc.type == QLatin1String("integer") ? QStringLiteral("int") : lc.type);
            EXPECT_EQ(sc.notNull, lc.notNull);
            EXPECT_EQ(sc.key, lc.key);
            EXPECT_EQ(sc.defaultValue, lc.defaultValue);
            EXPECT_TRUE(sc.collate.isEmpty()) << "the server's collation decides";
            // The SQLite side must ask for case-blind text column by column, where the server
            // leaves it to its own collation.
            if (isText(lc)) {
                EXPECT_EQ(lc.collate.toUpper(), QStringLiteral("NOCASE"));
            }
            // Only the server's column is looked at; the comparisons above already tie the SQLite
            // one to it.
            if (sc.name.compare(QLatin1String("Borrado"), Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(sc.type, QStringLiteral("bit"));
                EXPECT_TRUE(sc.notNull);
                EXPECT_EQ(sc.defaultValue, QStringLiteral("0"));
            }
        }
    }
    // The library's list must be as long as what the parser read, so a table that only one of them
    // passes over shows up here.
    EXPECT_EQ(db::tableNames().size(), lite.size());
}

TEST(SchemaScripts, StatementSplitHonoursQuotesAndComments)
{
    // Semicolons stand in a quoted default, a line comment, a block comment and a bracketed name,
    // and none of them may end a statement. The last statement has no semicolon and must still be
    // returned, and a section holds until the next marker.
    const auto st = db::scriptStatements(QStringLiteral("-- @tables security\n"
                                                        "create table a (x varchar(5) default ';'); -- c; d\n"
                                                        "/* e; f */ create table [b;c] (y int);\n"
                                                        "-- @tables main\n"
                                                        "create table d (z int)"));
    ASSERT_EQ(st.size(), 3);
    EXPECT_EQ(st[0].section, QStringLiteral("security"));
    EXPECT_EQ(st[0].sql, QStringLiteral("create table a (x varchar(5) default ';')"));
    EXPECT_EQ(st[1].section, QStringLiteral("security"));
    // Compares only the end, leaving open whether the comments before the statement stay in its
    // text.
    EXPECT_TRUE(st[1].sql.endsWith(QStringLiteral("create table [b;c] (y int)")));
    EXPECT_EQ(st[2].section, QStringLiteral("main"));
}

TEST_F(SchemaDb, EachStarterDatabaseGetsItsTables)
{
    const QStringList main = db::tableNames(db::Database::Main);
    const QStringList security = db::tableNames(db::Database::Security);
    EXPECT_TRUE(db::tableNames(db::Database::Accounting).isEmpty());
    for (const char* t : {"Usuarios", "Sistemas", "Menu", "Funciones", "Perfiles", "PerfilesMenu",
                          "PerfilesFunciones", "PerfilesUsuarios", "Parametros", "Auditoria"}) {
        EXPECT_TRUE(security.contains(QLatin1String(t))) << t;
        EXPECT_TRUE(main.contains(QLatin1String(t))) << t;
    }
    for (const char* t : {"Menu1", "PlanCuentas", "Reportes", "Sistema"})
        EXPECT_FALSE(security.contains(QLatin1String(t))) << t;

    const struct {
        db::Database which;
        QStringList expected;
    } cases[] = {{db::Database::Main, main},
                 {db::Database::Security, security},
                 {db::Database::Accounting, {}}};
    // Each case needs an empty database, so the fixture is torn down and set up by hand;
    // GoogleTest's own TearDown closes the last one.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        apply(c.which);
        EXPECT_EQ(liveTables(), QSet<QString>(c.expected.begin(), c.expected.end()));
    }
}

// A database made with part of the schema gets the rest, indexes with their tables, and
// keeps what it held; a complete one gets nothing.
TEST_F(SchemaDb, MissingTablesAreAddedAndExistingOnesKept)
{
    const QStringList main = db::tableNames(db::Database::Main);
    // What remains keeps the order of main, which matters because the added names are compared as
    // a list.
    QStringList mainOnly = main;
    for (const QString& t : db::tableNames(db::Database::Security))
        mainOnly.removeAll(t);
    // Names starting with sqlite_ belong to the indexes SQLite makes itself for keys and unique
    // columns. Sorting lets two results be compared as lists.
    const auto indexes = [this] {
        QStringList names;
        QSqlQuery q(db_);
        q.exec(QStringLiteral(
            "select name from sqlite_master where type = 'index' and name not like 'sqlite_%' order by name"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    };
    // A complete build supplies the index list that every case must end up with.
    apply();
    const QStringList allIndexes = indexes();
    ASSERT_TRUE(allIndexes.contains(QStringLiteral("IX_Menu_SistemaId")));

    const struct {
        const char* what;
        db::Database built;
        // Written in lower case for the Menu table: SQLite finds it anyway, while the added list
        // must give the script's spelling.
        QStringList dropped;
        QStringList added;
    } cases[] = {
        {"security set only", db::Database::Security, {}, mainOnly},
        {"a table and its index gone", db::Database::Main, {"menu"}, {"Menu"}},
        {"complete", db::Database::Main, {}, {}},
        {"empty", db::Database::Accounting, {}, main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        apply(c.built);
        for (const QString& t : c.dropped)
            ASSERT_TRUE(QSqlQuery(db_).exec(QStringLiteral("drop table %1").arg(t)));
        // The Accounting set has no tables, so there is no Usuarios to hold a row.
        const bool rows = c.built != db::Database::Accounting;
        if (rows) {
            ASSERT_TRUE(QSqlQuery(db_).exec(QStringLiteral("insert into Usuarios (Nombre) values ('KEPT')")));
        }
        ASSERT_TRUE(db_.transaction());
        // Starts with a leftover entry to show that the list is replaced, not appended to; the
        // complete case must leave it empty.
        QStringList added{QStringLiteral("stale")};
        QString error;
        ASSERT_TRUE(db::createMissingSqliteTables(db_, db::Database::Main, &added, &error))
            << error.toStdString();
        ASSERT_TRUE(db_.commit());
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(liveTables(), QSet<QString>(main.begin(), main.end()));
        EXPECT_EQ(indexes(), allIndexes);
        if (rows) {
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from Usuarios where Nombre = 'KEPT'")).toInt(),
                      1);
        }
    }
}

TEST_F(SchemaDb, LiveColumnsCarryTheDeclaredTypes)
{
    apply();
    const QList<Table> lite = parseTables(db::sqliteScript());
    for (const Table& t : lite) {
        SCOPED_TRACE(t.name.toStdString());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("pragma table_info(%1)").arg(t.name)));
        qsizetype i = 0;
        while (q.next()) {
            // Guards the indexing below against a live table with more columns than declared; the
            // check after the loop catches one with fewer.
            ASSERT_LT(i, t.columns.size());
            EXPECT_EQ(q.value(1).toString(), t.columns[i].name);
            // Field 2 of table_info is the declared type, evened out here the same way as in
            // parseTables.
            EXPECT_EQ(q.value(2).toString().toLower().remove(u' '), t.columns[i].type);
            ++i;
        }
        EXPECT_EQ(i, t.columns.size());
    }
    // The maintenance windows find the key and the name by position.
    for (const char* name : {"Usuarios", "Sistemas", "Menu1"}) {
        const Table* t = findTable(lite, QLatin1String(name));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->columns[0].key) << name;
        EXPECT_EQ(t->columns[1].name, QStringLiteral("Nombre")) << name;
    }
}

TEST_F(SchemaDb, FailedApplyLeavesNothingBehind)
{
    QSqlQuery q(db_);
    // Takes a name the schema also uses, so creating that table fails. Afterwards it must be the
    // only one there, with any table made before the clash undone.
    ASSERT_TRUE(q.exec(QStringLiteral("create table Reportes (x int)")));
    QString error;
    EXPECT_FALSE(db::applySqliteSchema(db_, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Reportes"))) << error.toStdString();
    EXPECT_EQ(liveTables(), QSet<QString>{QStringLiteral("Reportes")});
}

TEST_F(SchemaDb, BorradoDefaultsToZero)
{
    apply();
    int seen = 0;
    for (const Table& t : parseTables(db::sqliteScript())) {
        for (const Column& c : t.columns) {
            if (c.name.compare(QLatin1String("Borrado"), Qt::CaseInsensitive) != 0)
                continue;
            ++seen;
            SCOPED_TRACE(t.name.toStdString());
            // insertMinimal leaves out a column that has a default, so the value read back is the
            // database's own. Were the default missing, the column would be null or hold the row's
            // number, and one of the checks below would fail.
            const qint64 row = insertMinimal(t);
            const QVariant v = scalar(QStringLiteral("select %1 from %2 where rowid = ?").arg(c.name, t.name),
                                      {row});
            // A null also converts to 0, so toInt alone would not tell them apart.
            EXPECT_FALSE(v.isNull());
            EXPECT_EQ(v.toInt(), 0);
        }
    }
    // Without a lower limit the test would pass if no column of that name were found.
    EXPECT_GE(seen, 5);
}

TEST_F(SchemaDb, IdentityKeysAreNeverReused)
{
    apply();
    const QList<Table> lite = parseTables(db::sqliteScript());
    QSet<QString> identity;
    for (const Table& t : lite) {
        if (t.columns.isEmpty() || !t.columns[0].identity)
            continue;
        identity << t.name;
        SCOPED_TRACE(t.name.toStdString());
        const qint64 first = insertMinimal(t);
        const qint64 second = insertMinimal(t);
        ASSERT_GT(second, first);
        QSqlQuery del(db_);
        // The newest row is the one to delete: a plain rowid key takes the highest present plus
        // one and would hand out the same number again. With keys 1 and 2, deleting 2 must make
        // the next one 3.
        del.prepare(QStringLiteral("delete from %1 where %2 = ?").arg(t.name, t.columns[0].name));
        del.addBindValue(second);
        ASSERT_TRUE(del.exec());
        EXPECT_GT(insertMinimal(t), second);
    }
    // Keys the server assigns, and one that the administrator types.
    for (const char* t : {"Usuarios", "Perfiles", "Menu", "Menu1", "Auditoria"})
        EXPECT_TRUE(identity.contains(QLatin1String(t))) << t;
    EXPECT_FALSE(identity.contains(QStringLiteral("Sistemas")));
}

TEST_F(SchemaDb, TextComparesWithoutCase)
{
    apply();
    const struct {
        const char* table;
        const char* column;
        const char* stored;
        const char* probe;
    } cases[] = {
        {"Usuarios", "Nombre", "ADMIN", "admin"},
        {"Sistemas", "Nombre", "Seguridad", "SEGURIDAD"},
        {"Menu", "Nombre", "mnuUsuarios", "MNUUSUARIOS"},
        {"Menu1", "Nombre", "CAJA", "Caja"},
    };
    const QList<Table> lite = parseTables(db::sqliteScript());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const Table* t = findTable(lite, QLatin1String(c.table));
        ASSERT_NE(t, nullptr);
        // Fills the required columns first, so that the update has to set only the column under
        // test.
        const qint64 row = insertMinimal(*t);
        QSqlQuery up(db_);
        up.prepare(QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(c.table, c.column));
        up.addBindValue(QString::fromLatin1(c.stored));
        up.addBindValue(row);
        ASSERT_TRUE(up.exec());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(c.table, c.column),
                         {QString::fromLatin1(c.probe)})
                      .toInt(),
                  1);
        // The same search with the value written into the SQL, as the column's collation must rule
        // literals as well as bound values. The probes contain no quotes, so they can be inserted
        // as they are.
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from %1 where %2 = '%3'").arg(c.table, c.column, c.probe))
                .toInt(),
            1);
    }
    // A text key is one key whatever the case.
    QSqlQuery q(db_);
    // The two names differ, so what the second insert runs into is the code: '1A000000' and
    // '1a000000' are equal under NOCASE.
    ASSERT_TRUE(
        q.exec(QStringLiteral("insert into PlanCuentas (codigo, Nombre) values ('1A000000', 'ACTIVO')")));
    EXPECT_FALSE(
        q.exec(QStringLiteral("insert into PlanCuentas (codigo, Nombre) values ('1a000000', 'OTRO')")));
}

}  // namespace
