#pragma once

// The menu tree table of the menu tree tests: three levels, names that differ only in case or
// hold LIKE wildcards and brackets, a Null name, a Null and an unknown Padre, a logically
// deleted item, and one item of another system id.

#include "tests/maintenance/MaintenanceDb.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/QtTestApp.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace plancuentastest {

struct Item {
    const char* nombre;  // nullptr: Null
    const char* real;
    const char* padre;  // nullptr: Null
    int sistemaId;
    int borrado;
};

// MenuId 1 to 10 in this order.
inline const Item kItems[] = {
    {"ARCHIVO", "Archivo", "", 4, 0},
    {"ABC", "Abc", "ARCHIVO", 2, 0},
    {"ABC!", "Abc con signo", "ABC", 4, 0},
    {"abc", "abc en minúsculas", "ARCHIVO", 4, 1},
    {"A%B", "Porcentaje", "", 4, 0},
    {"A_B", "Guion bajo", "A%B", 4, 0},
    {"[X]", "Corchetes", "", 4, 0},
    {"SINPADRE", "Sin padre", nullptr, 4, 0},
    {"HUERFANO", "Huérfano", "NOEXISTE", 4, 0},
    {nullptr, "Sin nombre", "", 4, 0},
};
inline constexpr int kArchivo = 1, kAbc = 2, kAbcSigno = 3, kAbcMinusculas = 4, kPorcentaje = 5, kGuion = 6,
                     kCorchetes = 7, kSinPadre = 8, kHuerfano = 9, kSinNombre = 10;

inline QVariant orNull(const char* s)
{
    return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType::fromType<QString>());
}

// Inserts the items through the caller's statement runner.
inline void fillMenu1(const std::function<void(const QString&, const QVariantList&)>& exec)
{
    for (const Item& it : kItems)
        exec(QStringLiteral("INSERT INTO Menu1 (Nombre, NombreReal, Padre, SistemaId, Borrado)"
                            " VALUES (?, ?, ?, ?, ?)"),
             {orNull(it.nombre), QString::fromUtf8(it.real), orNull(it.padre), it.sistemaId, it.borrado});
}

inline void fillMenu1(QSqlDatabase& db)
{
    fillMenu1([&](const QString& sql, const QVariantList& params) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& p : params)
            q.addBindValue(p);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    });
}

// One row of Menu1 as text: "id|Nombre|NombreReal|Padre|SistemaId|Borrado", Null as "<null>".
inline QStringList menuRows(QSqlDatabase& db, const QString& where = QString())
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT MenuId, Nombre, NombreReal, Padre, SistemaId, Borrado FROM Menu1 ") +
           where + QStringLiteral(" ORDER BY MenuId"));
    return testsupport::rowTexts(q, QStringLiteral("<null>"));
}

// The main database on both back ends, with the items above.
class PlanCuentasDb : public maintest::MaintenanceDb {
protected:
    PlanCuentasDb()
    {
        testsupport::EnsureQtApp();  // the save shows the hourglass
        db_.withRaw(maintest::kBase, [](QSqlDatabase& raw) { fillMenu1(raw); });
    }

    QStringList rows(const QString& where = QString())
    {
        QStringList out;
        db_.withRaw(maintest::kBase, [&](QSqlDatabase& raw) { out = menuRows(raw, where); });
        return out;
    }
};

}  // namespace plancuentastest
