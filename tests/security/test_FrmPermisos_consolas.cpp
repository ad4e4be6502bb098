// Two consoles editing one profile, each the real editor in a process of its own driven by the
// mouse: both load the profile, A saves its change, then B saves its own. What B did not touch
// stays as A stored it.

#include "tests/security/ChildProcess.h"
#include "tests/security/ProfileDbFixture.h"

#include <QProcess>

namespace {

using namespace testsecurity;

class FrmPermisosConsolas : public ProfileDbFixture {
protected:
    // ADMINISTRACION as the fixture stores it: Archivo, Alta and the deleted Baja; ANA and the
    // deleted DIEGO.
    void Restaurar()
    {
        Exec("DELETE FROM PerfilesMenu WHERE PerfilId = ?", {admin});
        Exec("DELETE FROM PerfilesUsuarios WHERE PerfilId = ?", {admin});
        for (const char* it : {"mnuArchivo", "mnuAlta", "mnuBaja"})
            Exec("INSERT INTO PerfilesMenu (SistemaId, PerfilId, MenuId, NombreMenu) VALUES (?, ?, ?, ?)",
                 {kSis, admin, menu[QString::fromUtf8(it)], it});
        for (const char* u : {"ANA", "DIEGO"})
            Exec("INSERT INTO PerfilesUsuarios (SistemaId, PerfilId, UsuarioId) VALUES (?, ?, ?)",
                 {kSis, admin, user[QString::fromUtf8(u)]});
    }

    // The ids of the names, joined as the child takes them.
    static QString Ids(const QStringList& nombres, const QMap<QString, int>& ids)
    {
        QStringList out;
        for (const QString& n : nombres)
            out << QString::number(ids.value(n));
        return out.isEmpty() ? QStringLiteral(".") : out.join(QLatin1Char(','));
    }

    void Iniciar(QProcess& p, const QStringList& menus, const QStringList& usuarios)
    {
        StartChild(p, QStringLiteral(SEG_FRMPERMISOS_CHILD),
                   {tmp_.path(), QStringLiteral("seguridad"), QString::number(kSis), QString::number(admin),
                    Ids(menus, menu), Ids(usuarios, user)});
    }
};

TEST_F(FrmPermisosConsolas, EachConsoleSavesOnlyWhatItChanged)
{
    struct Caso {
        const char* caso;
        QStringList menuA, usuariosA;  // double-clicked in A
        QStringList menuB, usuariosB;  // then in B
        QStringList grants, members;   // the profile at the end
    } casos[] = {
        {"A revokes an item, B grants another",
         {"mnuAlta"},
         {},
         {"mnuSalir"},
         {},
         {"mnuArchivo", "mnuBaja", "mnuSalir"},
         {"ANA", "DIEGO"}},
        {"A grants an item, B revokes another",
         {"mnuAyuda"},
         {},
         {"mnuArchivo"},
         {},
         {"mnuAlta", "mnuAyuda", "mnuBaja"},
         {"ANA", "DIEGO"}},
        {"A removes a member, B grants an item",
         {},
         {"ANA"},
         {"mnuUsuarios"},
         {},
         {"mnuAlta", "mnuArchivo", "mnuBaja", "mnuUsuarios"},
         {"DIEGO"}},
        {"A revokes an item, B saves with no change",
         {"mnuAlta"},
         {},
         {},
         {},
         {"mnuArchivo", "mnuBaja"},
         {"ANA", "DIEGO"}},
        {"A adds a member, B removes another",
         {},
         {"CARLA"},
         {},
         {"ANA"},
         {"mnuAlta", "mnuArchivo", "mnuBaja"},
         {"CARLA", "DIEGO"}},
        {"A revokes an item, B toggles it twice",
         {"mnuAlta"},
         {},
         {"mnuAlta", "mnuAlta"},
         {},
         {"mnuArchivo", "mnuBaja"},
         {"ANA", "DIEGO"}},
        {"both revoke one item",
         {"mnuAlta"},
         {},
         {"mnuAlta"},
         {},
         {"mnuArchivo", "mnuBaja"},
         {"ANA", "DIEGO"}},
        {"both grant one item and add one member",
         {"mnuSalir"},
         {"BRUNO"},
         {"mnuSalir"},
         {"BRUNO"},
         {"mnuAlta", "mnuArchivo", "mnuBaja", "mnuSalir"},
         {"ANA", "BRUNO", "DIEGO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Restaurar();
        QProcess a, b;
        QByteArray vistoA, vistoB;
        Iniciar(a, c.menuA, c.usuariosA);
        ASSERT_TRUE(WaitForLine(a, "editando", vistoA)) << vistoA.toStdString();
        Iniciar(b, c.menuB, c.usuariosB);
        ASSERT_TRUE(WaitForLine(b, "editando", vistoB)) << vistoB.toStdString();
        a.write("go\n");
        const Outcome oa = FinishChild(a, vistoA);
        ASSERT_TRUE(oa.ok()) << oa.out.toStdString() << a.readAllStandardError().toStdString();
        b.write("go\n");
        const Outcome ob = FinishChild(b, vistoB);
        ASSERT_TRUE(ob.ok()) << ob.out.toStdString() << b.readAllStandardError().toStdString();

        QStringList grants = Grants(admin).keys(), members = Members(admin);
        grants.sort();
        members.sort();
        QStringList esperadas = c.grants, miembros = c.members;
        esperadas.sort();
        miembros.sort();
        EXPECT_EQ(grants, esperadas);
        EXPECT_EQ(members, miembros);
        // One row per grant and per member, each of the profile's system.
        EXPECT_EQ(Scalar("SELECT count(*) FROM PerfilesMenu WHERE PerfilId = ? AND SistemaId = ?",
                         {admin, kSis})
                      .toInt(),
                  esperadas.size());
        EXPECT_EQ(Scalar("SELECT count(*) FROM PerfilesUsuarios WHERE PerfilId = ? AND SistemaId = ?",
                         {admin, kSis})
                      .toInt(),
                  miembros.size());
    }
}

}  // namespace
