#pragma once

// The table the benchmarks read: customers with a name, an amount of money, a date and a
// flag, written once per run.

#include <QLatin1Char>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

inline void CreateClientes(QSqlDatabase& db, int rows)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE Clientes (ClienteId INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Nombre varchar(50) COLLATE NOCASE NULL, Monto money NULL, "
                          "Alta datetime NULL, Activo bit NOT NULL DEFAULT 0)"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO Clientes (Nombre, Monto, Alta, Activo) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        q.bindValue(0, QStringLiteral("CLIENTE %1").arg((i * 7919) % rows, 6, 10, QLatin1Char('0')));
        q.bindValue(1, double(i % 1000) + 0.25);
        q.bindValue(2, QStringLiteral("2024-%1-%2 10:00:00")
                           .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                           .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        q.bindValue(3, i % 3 == 0 ? 1 : 0);
        q.exec();
    }
    db.commit();
}
