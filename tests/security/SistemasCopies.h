#pragma once

// A main database built from db/ with systems 1 "VENTAS" and 2 "COMPRAS", and fresh copies
// of its file for the child processes of the reliability tests, each run on a copy of its
// own; Rows reads a copy's Sistemas whole, after checking the file.

#include "db/Schema.h"
#include "tests/support/DbCopiesFixture.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace testsecurity {

class SistemasCopies : public testsupport::DbCopiesFixture {
protected:
    SistemasCopies() : DbCopiesFixture(QStringLiteral("principal.db"), db::Database::Main) {}

    void SetUp() override
    {
        DbCopiesFixture::SetUp();
        if (HasFatalFailure())
            return;
        withDb(base_, [](QSqlDatabase& db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) "
                                              "VALUES (1, 'VENTAS', 'ventas', 0), (2, 'COMPRAS', 'compras', 0)")));
        });
    }

    // Every row of Sistemas as text, by key; the file checked whole.
    QStringList Rows(const QString& folder) const
    {
        QStringList out;
        withDb(folder, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                        q.value(0).toString() == QLatin1String("ok"));
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT SistemaId, Nombre, BaseDatos, Borrado FROM Sistemas ORDER BY 1")));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < 4; ++i)
                    cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
                out << cells.join(QLatin1Char('|'));
            }
        });
        return out;
    }
};

}  // namespace testsecurity
