// The transaction scope on a real SQLite database: what it leaves behind for each way out.

#include "foundation/TransactionScope.h"

#include "foundation/basConexiones.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Enums.h"
#include "platform/vb/ErrObject.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

namespace {

using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

// The scope and Insert both work on the shared basConexiones connection, while Rows counts through
// db_, so the tests look at what was stored and not at what the scope says of itself.
class TransactionScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_.create(QStringLiteral("Datos"),
                   {QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Nombre TEXT)")});
        // Must be set before a scope or BeginT runs; the tests never open the connection
        // themselves.
        basConexiones::CadenaConexion = db_.connectionString(QStringLiteral("Datos"));
    }
    void TearDown() override
    {
        // Ends a transaction that a failed test may have left open, which would otherwise stop the
        // next scope from beginning.
        basConexiones::RoolbackT();
        basConexiones::CadenaConexion.clear();
    }

    static void Insert(const char* nombre)
    {
        // Runs on the connection that holds the scope's transaction; on another one the row would
        // not be undone with it.
        basConexiones::Conexion.Execute(QStringLiteral("INSERT INTO T (Nombre) VALUES (?)"),
                                        {vb::Variant(QString::fromUtf8(nombre))});
    }
    int Rows() const
    {
        return db_.scalar(QStringLiteral("Datos"), QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
    }

    DatabaseFolder db_{Backend::Embedded};
};

TEST_F(TransactionScopeTest, OnlyACommitKeepsTheRows)
{
    const struct {
        const char* way;
        // A function, so that the scope inside it has been destroyed before the rows are counted.
        std::function<void()> body;
        int rows;
        long error;  // what leaves the scope, 0 for nothing
    } cases[] = {
        {"committed",
         [] {
             TransactionScope t;
             Insert("a");
             t.Commit();
             EXPECT_TRUE(t.Committed());
         },
         1, 0},
        {"left without a commit",
         [] {
             TransactionScope t;
             Insert("a");
         },
         0, 0},
        {"left by an error, which comes out unchanged",
         [] {
             TransactionScope t;
             Insert("a");
             // The scope is left by unwinding: the row has to go, while number, source and
             // description must arrive as raised.
             vb::Raise(1, QStringLiteral("Nombre"), QStringLiteral("Ingrese Datos"));
         },
         0, 1},
        {"a failing statement",
         [] {
             TransactionScope t;
             Insert("a");
             // The table does not exist, so this throws, the commit below is not reached and the
             // row inserted before is undone.
             basConexiones::Conexion.Execute(QStringLiteral("INSERT INTO NoExiste VALUES (1)"));
             t.Commit();
         },
         0, vb::ErrNumber::SyntaxError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        db_.exec(QStringLiteral("Datos"), QStringLiteral("DELETE FROM T"));
        if (c.error) {
            const vb::ErrObject e = errorOf(c.body);
            EXPECT_EQ(e.Number, c.error);
            if (c.error == 1) {
                EXPECT_EQ(e.Source, QStringLiteral("Nombre"));
                EXPECT_EQ(e.Description, QStringLiteral("Ingrese Datos"));
            }
        } else {
            c.body();
        }
        EXPECT_EQ(Rows(), c.rows);
        // Whatever the way out, the shared connection must be free for the next transaction.
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
    }
}

// The commit itself refused: another connection holds a read lock on the file, so the write
// cannot finish within the short wait. The error comes out, nothing is stored, no transaction
// is left open, and once the reader is gone the next save goes through.
TEST_F(TransactionScopeTest, ACommitThatFailsIsReportedAndLeavesNothingOpen)
{
    ado::Connection::setDefaultTimeouts(1, 15);
    // A destructor puts the timeouts back even when a failed ASSERT leaves the test early.
    struct Restore {
        ~Restore() { ado::Connection::setDefaultTimeouts(30, 15); }
    } restore;
    db_.withRaw(QStringLiteral("Datos"), [&](QSqlDatabase& lector) {
        QSqlQuery q(lector);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        // In SQLite a plain BEGIN takes no lock yet; the first read takes the shared one, and the
        // open transaction keeps it until ROLLBACK.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM T")));
        ASSERT_TRUE(q.next());
        const vb::ErrObject e = errorOf([] {
            TransactionScope t;
            Insert("a");
            t.Commit();
            // Reached only if Commit returned without an error.
            ADD_FAILURE() << "the commit went through";
        });
        EXPECT_EQ(e.Number, vb::ErrNumber::Timeout);
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        // Finishes the pending SELECT before its transaction is ended.
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
    });
    EXPECT_EQ(Rows(), 0);
    TransactionScope t;
    Insert("b");
    t.Commit();
    EXPECT_TRUE(t.Committed());
    EXPECT_EQ(Rows(), 1);
}

// A scope that cannot begin (another transaction is open) leaves that transaction alone.
TEST_F(TransactionScopeTest, AScopeThatCannotBeginTouchesNoOtherTransaction)
{
    basConexiones::BeginT();
    Insert("fuera");
    // The constructor throws, and C++ runs no destructor for an object that was never completed,
    // so nothing rolls back the outer transaction.
    const vb::ErrObject e = errorOf([] { TransactionScope t; });
    EXPECT_EQ(e.Number, ado::ErrNumber::TransactionExists);
    ASSERT_TRUE(basConexiones::TransaccionAbierta());
    basConexiones::CommitT();
    // The row inserted before the failed scope is stored, so the outer transaction survived whole.
    EXPECT_EQ(Rows(), 1);
}

}  // namespace
