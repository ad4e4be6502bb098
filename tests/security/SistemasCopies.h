#pragma once

// A main database built from db/ with systems 1 "VENTAS" and 2 "COMPRAS", and fresh copies
// of its file for the child processes of the reliability tests, each run on a copy of its
// own; Rows reads a copy's Sistemas whole, after checking the file.

#include "db/Schema.h"
#include "tests/security/ChildProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace testsecurity {

class SistemasCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        base_ = tmp_.path() + QStringLiteral("/base");
        ASSERT_TRUE(QDir().mkpath(base_));
        withDb(base_, [](QSqlDatabase& db) {
            QString error;
            ASSERT_TRUE(db::applySqliteSchema(db, db::Database::Main, &error)) << error.toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) "
                                              "VALUES (1, 'VENTAS', 'ventas', 0), (2, 'COMPRAS', 'compras', 0)")));
        });
    }

    static void withDb(const QString& folder, const std::function<void(QSqlDatabase&)>& f)
    {
        testsecurity::WithDbFile(folder + QStringLiteral("/principal.db"), f);
    }

    QString Copy()
    {
        return testsecurity::CopyDbFile(base_ + QStringLiteral("/principal.db"),
                                        tmp_.path() + QStringLiteral("/c") + QString::number(++copies_));
    }

    // Every row of Sistemas as text, by key; the file checked whole.
    static QStringList Rows(const QString& folder)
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

    QTemporaryDir tmp_;
    QString base_;
    int copies_ = 0;
};

}  // namespace testsecurity
