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

    void FillBase(QSqlDatabase& db) override
    {
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) "
                                  "VALUES (1, 'VENTAS', 'ventas', 0), (2, 'COMPRAS', 'compras', 0)")));
    }

    // Every row of Sistemas as text, by key; the file checked whole.
    QStringList Rows(const QString& folder) const
    {
        QStringList out;
        withWholeDb(folder, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(
                QStringLiteral("SELECT SistemaId, Nombre, BaseDatos, Borrado FROM Sistemas ORDER BY 1")));
            out = testsupport::rowTexts(q);
        });
        return out;
    }
};

}  // namespace testsecurity
