#pragma once

// The security database of the sign-in tests, filled with what profiles work on: three
// systems (the third with no items and no profiles), three menu levels with live and deleted
// items, a deleted user, functions, and three profiles.

#include "platform/ado/Recordset.h"
#include "security/ClsSistemas.h"
#include "tests/security/Selecciones.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/SecurityDbFixture.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdint>

namespace testsecurity {

inline constexpr int kSis = testsupport::kSistemaId;       // SEGURIDAD
inline constexpr int kOtro = testsupport::kOtroSistemaId;  // OTRO
inline constexpr int kVacio = 3;                           // no items, no profiles

// Rows of the four tables a save writes, one text per row, sorted: what "nothing changed"
// and "exactly this changed" are checked against.
struct Snapshot {
    QStringList perfiles, menu, funciones, usuarios;
    // Compares the four lists element by element, so a duplicated row counts as a difference; row
    // order does not matter because Rows sorts.
    bool operator==(const Snapshot&) const = default;
};

class ProfileDbFixture : public testsupport::SecurityDbFixture {
protected:
    void SetUp() override
    {
        SecurityDbFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (3, 'VACIO')");
        // Inserted out of Nro order, so that id order and menu order differ.
        const testsupport::MenuRow items[] = {
            {"mnuAyuda", "Ayuda", "", kSis, 7, 0},
            {"mnuArchivo", "Archivo", "", kSis, 1, 0},
            {"mnuUsuarios", "Usuarios", "mnuArchivo", kSis, 2, 0},
            {"mnuAlta", "Alta de usuario", "mnuUsuarios", kSis, 3, 0},
            {"mnuBaja", "Baja de usuario", "mnuUsuarios", kSis, 4, 1},
            {"mnuSalir", "Salir", "mnuArchivo", kSis, 5, 0},
            {"mnuViejo", "Viejo", "", kSis, 6, 1},
            {"mnuOtro", "Otro", "", kOtro, 1, 0},
        };
        for (const testsupport::MenuRow& it : items)
            menu[QString::fromUtf8(it.nombre)] = AddMenuRow(it);
        for (const char* u : {"CARLA", "ANA", "BRUNO"})
            user[QString::fromUtf8(u)] = AddUser(QString::fromUtf8(u), QStringLiteral("x"));
        user[QStringLiteral("DIEGO")] = AddUser(QStringLiteral("DIEGO"), QStringLiteral("x"), false, true);

        Exec("INSERT INTO Funciones (Nombre, SistemaId, MenuId, Control, Restriccion, Borrado)"
             " VALUES ('Grabar alta', 1, ?, 'cmdGrabar', '', 0), ('Abrir', 1, ?, 'cmdAbrir', 'r', 0),"
             " ('Borrada', 1, ?, 'cmdX', '', 1), ('Otra', 2, ?, 'cmdOtra', '', 0)",
             {menu["mnuAlta"], menu["mnuArchivo"], menu["mnuAlta"], menu["mnuOtro"]});

        admin = AddPerfil("ADMINISTRACION", kSis, {"mnuArchivo", "mnuAlta", "mnuBaja"}, {"ANA", "DIEGO"});
        consulta = AddPerfil("CONSULTA", kSis, {"mnuAyuda"}, {"BRUNO"});
        otro = AddPerfil("OTRO", kOtro, {"mnuOtro"}, {"ANA"});
        Exec("INSERT INTO PerfilesFunciones (SistemaId, PerfilId, FuncionId, categorias)"
             " VALUES (1, ?, 0, '1,2')",
             {admin});
    }

    // A stored profile; each grant's NombreMenu starts as "viejo " + the name, so that a
    // refresh shows.
    int AddPerfil(const char* nombre, int sistema, const QStringList& items, const QStringList& users)
    {
        Exec("INSERT INTO Perfiles (Nombre, SistemaId) VALUES (?, ?)", {nombre, sistema});
        const int id = Scalar("SELECT max(PerfilId) FROM Perfiles").toInt();
        // menu[it] yields 0 for a name that SetUp did not record, so a misspelt name raises no
        // error here.
        for (const QString& it : items)
            Exec("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu) VALUES (?, ?, ?, ?)",
                 {sistema, id, menu[it], QStringLiteral("viejo ") + it});
        for (const QString& u : users)
            Exec("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) VALUES (?, ?, ?)",
                 {sistema, id, user[u]});
        return id;
    }

    static QStringList Rows(QSqlDatabase db, const char* sql)
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
        QStringList out = testsupport::rowTexts(q);
        out.sort();
        return out;
    }

    static Snapshot Snap(QSqlDatabase db)
    {
        // The order must follow the fields of Snapshot, since all four have the same type and a
        // swap would compile.
        return {Rows(db, "SELECT PerfilId, Nombre, SistemaId FROM Perfiles"),
                Rows(db, "SELECT SistemaId, PerfilId, MenuId, NombreMenu FROM PerfilesMenu"),
                Rows(db, "SELECT SistemaId, PerfilId, FuncionId, categorias FROM PerfilesFunciones"),
                Rows(db, "SELECT SistemaId, PerfilId, UsuarioId FROM PerfilesUsuarios")};
    }
    Snapshot Snap() { return Snap(Db()); }

    // "menu name" -> NombreMenu of the profile's grants.
    QMap<QString, QString> Grants(int perfilId)
    {
        QMap<QString, QString> out;
        QSqlQuery q = Query("SELECT m.Nombre, pm.NombreMenu, pm.SistemaId FROM PerfilesMenu pm"
                            " JOIN Menu m ON m.MenuId = pm.MenuId WHERE pm.PerfilId = ?",
                            {perfilId});
        while (q.next())
            out[q.value(0).toString()] = q.value(1).toString();
        return out;
    }

    QStringList Members(int perfilId)
    {
        QStringList out;
        QSqlQuery q = Query("SELECT u.Nombre FROM PerfilesUsuarios pu JOIN Usuarios u"
                            " ON u.UsuarioId = pu.UsuarioId WHERE pu.PerfilId = ?",
                            {perfilId});
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    }

    QMap<QString, int> menu;
    QMap<QString, int> user;
    int admin = 0, consulta = 0, otro = 0;
    ClsSistemas sis;
};

}  // namespace testsecurity
