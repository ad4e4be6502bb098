// Sign-in finds a user by name, so the user window never saves a second live user of a name:
// typed with the keyboard in any case, added or given by an edit, the save is refused with
// the catalogue's text, the focus goes back to the name and nothing is stored. A logically
// deleted user's name may be given again, and a row that keeps its name still saves.

#include "tests/shell/UsuariosFixture.h"

#include "foundation/basError.h"
#include "platform/forms/MsgBox.h"
#include "shell/basUsuarios.h"

#include <functional>

namespace {

class NombresUsuario : public testshell::UsuariosFixture {
protected:
    int Vivos(const char* nombre)
    {
        return Scalar("SELECT COUNT(*) FROM Usuarios WHERE UPPER(Nombre) = ? AND Borrado = 0", {nombre})
            .toInt();
    }

    // The name box emptied and typed again, as the user replaces its text.
    static void Renombrar(FrmUsuarios* u, const QString& nombre)
    {
        forms::SetFocus(u->TxtData(1));
        u->TxtData(1)->selectAll();
        QTest::keyClick(u->TxtData(1), Qt::Key_Delete);
        Teclear(u->TxtData(1), nombre);
    }

    // The user of that name shown and an edit begun.
    static void Editar(FrmUsuarios* u, const char* nombre)
    {
        Boton(u, 4);
        for (int i = 0; i < 5 && u->TxtData(1)->Text() != QLatin1String(nombre); ++i)
            Boton(u, 6);
        ASSERT_EQ(u->TxtData(1)->Text(), QLatin1String(nombre));
        Boton(u, 1);
    }
};

const QString kRepetido = basError::Mensajes(12) + QStringLiteral(" ADMIN");

TEST_F(NombresUsuario, AnotherLiveUsersNameIsRefusedWhateverItsCase)
{
    struct Caso {
        const char* caso;
        std::function<void(FrmUsuarios*)> empezar;  // from browsing to the add or edit
        const char* tecleado;
    } casos[] = {
        {"added, in lower case", [](FrmUsuarios* u) { Boton(u, 0); }, "admin"},
        {"added, with blanks", [](FrmUsuarios* u) { Boton(u, 0); }, "  Admin "},
        {"JUAN renamed", [](FrmUsuarios* u) { Editar(u, "JUAN"); }, "aDmIn"},
    };
    FrmUsuarios* u = Usuarios();
    ASSERT_TRUE(u);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        cajas.clear();
        c.empezar(u);
        ASSERT_TRUE(u->IsEditing());
        Renombrar(u, QString::fromUtf8(c.tecleado));
        Teclear(u->TxtData(3), QStringLiteral("Otra persona"));
        QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
        ASSERT_EQ(cajas.size(), 1) << Textos(false).join(u'|').toStdString();
        EXPECT_EQ(cajas[0].texto, kRepetido);
        EXPECT_EQ(cajas[0].estilo, forms::MsgBoxStyle::Critical);
        EXPECT_TRUE(u->IsEditing()) << "the add or edit goes on with what was typed";
        EXPECT_EQ(u->TxtData(3)->Text(), "OTRA PERSONA");
        EXPECT_TRUE(u->TxtData(1)->hasFocus()) << "the name is the field to change";
        EXPECT_EQ(Vivos("ADMIN"), 1);
        EXPECT_EQ(Scalar("SELECT Nombre FROM Usuarios WHERE UsuarioId = ?", {juan}).toString(), "JUAN");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Usuarios").toInt(), 2);
        // Another name then saves.
        Renombrar(u, QStringLiteral("admin ") + QString::fromUtf8(c.caso).left(5));
        QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
        EXPECT_FALSE(u->IsEditing()) << Textos(false).join(u'|').toStdString();
        // As it was, for the next case.
        Exec("DELETE FROM Usuarios WHERE UsuarioId NOT IN (?, ?)", {adminId, juan});
        Exec("UPDATE Usuarios SET Nombre = 'JUAN' WHERE UsuarioId = ?", {juan});
    }
    // Sign-in still finds the one administrator.
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("admin"), QStringLiteral("Adm1n")),
              basUsuarios::IngresoOk);
}

TEST_F(NombresUsuario, ADeletedUsersNameIsFreeAndARowThatKeepsItsNameSaves)
{
    const int baja = AddUser(QStringLiteral("BAJA"), QStringLiteral("Vieja"), false, true);
    // Two live rows of one name, as an earlier version could leave them.
    const int doble1 = AddUser(QStringLiteral("DOBLE"), QStringLiteral("Uno"));
    AddUser(QStringLiteral("DOBLE"), QStringLiteral("Dos"));
    FrmUsuarios* u = Usuarios();
    ASSERT_TRUE(u);

    Boton(u, 0);
    Teclear(u->TxtData(1), QStringLiteral("baja"));
    Teclear(u->TxtData(2), QStringLiteral("Nueva"));
    Teclear(u->TxtPassword(0), QStringLiteral("Nueva"));
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(cajas.isEmpty()) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(Vivos("BAJA"), 1);
    Grant(Scalar("SELECT UsuarioId FROM Usuarios WHERE Nombre = 'BAJA' AND Borrado = 0").toInt(),
          {QStringLiteral("mnuSistema")});
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("baja"), QStringLiteral("Nueva")),
              basUsuarios::IngresoOk);

    // The deleted row itself, and one of the two DOBLE, edited without a new name.
    for (int id : {baja, doble1}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(u->DataObject()->GetByKey(id));
        u->Controller()->DisplayFields();
        Boton(u, 1);
        Teclear(u->TxtData(3), QStringLiteral(" otra"));
        QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
        EXPECT_TRUE(cajas.isEmpty()) << Textos(false).join(u'|').toStdString();
        EXPECT_FALSE(u->IsEditing());
        EXPECT_TRUE(Scalar("SELECT ApellidoNombre FROM Usuarios WHERE UsuarioId = ?", {id})
                        .toString()
                        .endsWith(QStringLiteral(" OTRA")));
    }
    EXPECT_EQ(Vivos("DOBLE"), 2);
}

}  // namespace
