#pragma once

// A fresh SQLite security database built from db/ in a temporary folder, objSistema
// pointing at it, the settings in temporary scopes and the system-wide setting
// UsuarioAdministrador set to "ADMIN"; helpers to add users, grants and read audit rows.

#include <gtest/gtest.h>

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace testsupport {

inline constexpr const char* kSistema = "SEGURIDAD";
inline constexpr int kSistemaId = 1;
inline constexpr int kOtroSistemaId = 2;

// A row of the menu table, as a test writes the items of its tree.
struct MenuRow {
    const char* nombre;
    const char* real;
    const char* padre;
    int sistema, nro, borrado;
};

struct AuditRow {
    QVariant sistemaId, usuarioId, terminal, fecha, accionId, valor1, valor2;
    QString fechaTipo;  // SQLite's typeof(Fecha)
};

class SecurityDbFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the system-wide scope by hand: the program never writes it.
    void SetAdministrador(const QString& name);

    QSqlDatabase Db() const;
    void Exec(const char* sql, const QVariantList& params = {});
    QVariant Scalar(const char* sql, const QVariantList& params = {});
    // The statement run, its rows still to read.
    QSqlQuery Query(const char* sql, const QVariantList& params = {});

    // A user whose password is stored scrambled, as the user window stores it.
    int AddUser(const QString& nombre, const QString& password, bool deshabilitado = false,
                bool borrado = false);
    int AddUserRaw(const QString& nombre, const QVariant& password, const QVariant& nro,
                   const QVariant& deshabilitado = 0, bool borrado = false);
    // The id of the system's menu row of that name, added when missing.
    int MenuId(int sistemaId, const QString& nombre);
    // Adds the row; its MenuId.
    int AddMenuRow(const MenuRow& row);
    // A new profile of the system granting the named items to the user.
    void Grant(int usuarioId, const QStringList& items, int sistemaId = kSistemaId);
    QList<AuditRow> AuditRows();

    QTemporaryDir tmp_;
    QString dbPath_;
    QString conn_;
};

}  // namespace testsupport
