// The user data object on a real main database: where it differs from the generic table
// object (writes of empty values and numbers, no current row, the move that falls back to
// the first row, the lookup over the users, the Null guard, its save's trail) and what it
// leaves out.

#include "shell/clsUsuarios.h"

#include "foundation/basConexiones.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "tests/maintenance/MaintenanceFixture.h"
#include "platform/vb/Runtime.h"
#include "tests/support/Errors.h"

#include <memory>

namespace {

using testsupport::errorNumberOf;
using testsupport::errorOf;

class UsuariosDatos : public maintest::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        Exec(QStringLiteral(
            "INSERT INTO Usuarios (UsuarioId, Nombre, ApellidoNombre, Password, Nro, Deshabilitado)"
            " VALUES (3, 'PEDRO', 'Pedro Paz', '1.', '0.5', 0), (5, 'ANA', NULL, '2.', '0.5', 0),"
            " (9, 'LUIS', 'Luis Lago', '3.', '0.5', 1)"));
        owner = std::make_unique<QWidget>();
        for (auto*& t : cajas)
            t = new forms::TextBox(owner.get());
    }

    // The lookup accepts its row r (from 1), or is cancelled with r = 0.
    void Elegir(int r, QStringList* encabezados = nullptr)
    {
        drive = [=](Ayudas_Gral& d) {
            if (encabezados)
                for (int c = 0; c < d.Grilla->Cols(); ++c)
                    *encabezados << d.Grilla->TextMatrix(0, c);
            if (r == 0) {
                d.close();
                return;
            }
            d.Grilla->SetRow(r);
            QTest::mouseClick(d.Aceptar, Qt::LeftButton);
        };
    }

    std::unique_ptr<QWidget> owner;
    forms::TextBox* cajas[3] = {};
    clsUsuarios usuarios;
};

TEST_F(UsuariosDatos, CreatingItReadsNothingAndItNamesItself)
{
    // A database that is not there is found out only by the first member that reads.
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder_ + QStringLiteral("/no-existe"),
                                                               QStringLiteral("sa"), QString(),
                                                               QStringLiteral("x"));
    auto otro = std::make_unique<clsUsuarios>();
    EXPECT_EQ(otro->ModuloName(), "clsUsuarios");
    EXPECT_EQ(otro->TablaName(), "Usuarios");
    otro->Parametro(QStringLiteral("Otra"), QStringLiteral("OtraId"));
    EXPECT_EQ(otro->TablaName(), "Usuarios") << "the table stays Usuarios";
    EXPECT_NE(errorNumberOf([&] { otro->MoveFirst(QStringLiteral("Nombre")); }), 0);
}

TEST_F(UsuariosDatos, WithoutACurrentRowReadsAreNullAndWritesDoNothing)
{
    // No user has key 77: GetByKey answers false and leaves the object without a current row.
    EXPECT_FALSE(usuarios.GetByKey(77));
    EXPECT_TRUE(usuarios.Campos(QStringLiteral("Nombre")).isNull());
    EXPECT_TRUE(usuarios.Campos(QStringLiteral("NoHay")).isNull());
    // These writes pass by raising nothing. The Null into UsuarioId raises 94 when there is a row,
    // as the next test shows, so the missing row must be noticed before the value is converted.
    usuarios.setCampos(QStringLiteral("ApellidoNombre"), vb::Variant("x"));
    usuarios.setCampos(QStringLiteral("UsuarioId"), vb::Variant::Null());
    // before any positioning, too
    clsUsuarios nuevo;
    EXPECT_TRUE(nuevo.Campos(QStringLiteral("Nombre")).isNull());
    nuevo.setCampos(QStringLiteral("Nombre"), vb::Variant("x"));
}

TEST_F(UsuariosDatos, EveryValueIsWrittenAsGivenAndANullIsNoNumber)
{
    struct Caso {
        const char* columna;
        vb::Variant valor;
        vb::Variant leido;  // Empty: the write raises 94
    } casos[] = {
        {"ApellidoNombre", vb::Variant(""), vb::Variant("")},
        {"ApellidoNombre", vb::Variant::Null(), vb::Variant("")},
        {"Nombre", vb::Variant("  maria  "), vb::Variant("MARIA")},
        {"UsuarioId", vb::Variant(""), vb::Variant(0)},
        {"UsuarioId", vb::Variant("12abc"), vb::Variant(12)},
        {"UsuarioId", vb::Variant("abc"), vb::Variant(0)},
        {"UsuarioId", vb::Variant::Null(), vb::Variant()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " <- " + c.valor.debugText().toStdString());
        ASSERT_TRUE(usuarios.GetByKey(3));
        const QString columna = QString::fromLatin1(c.columna);
        if (c.leido.isEmpty()) {
            EXPECT_EQ(errorOf([&] { usuarios.setCampos(columna, c.valor); }).Number,
                      vb::ErrNumber::InvalidUseOfNull);
            continue;
        }
        usuarios.setCampos(columna, c.valor);
        EXPECT_EQ(vb::CStr(usuarios.Campos(columna)), vb::CStr(c.leido));
    }
    // The save never writes the key the server assigns; the empty full name is stored.
    ASSERT_TRUE(usuarios.GetByKey(3));
    usuarios.setCampos(QStringLiteral("UsuarioId"), vb::Variant("44"));
    usuarios.setCampos(QStringLiteral("ApellidoNombre"), vb::Variant(""));
    ASSERT_TRUE(usuarios.Grabar());
    EXPECT_EQ(Read(QStringLiteral("SELECT count(*) FROM Usuarios WHERE UsuarioId = 44")), "0");
    EXPECT_EQ(Read(QStringLiteral("SELECT ApellidoNombre FROM Usuarios WHERE UsuarioId = 3")), "");
}

TEST_F(UsuariosDatos, AMoveToAValueNoRowHoldsLandsOnTheFirstRow)
{
    usuarios.Move(vb::Variant("Nombre"), vb::Variant("LUIS"));
    EXPECT_EQ(usuarios.Campos(QStringLiteral("UsuarioId")), vb::Variant(9));
    // ZOE would sort after PEDRO, so landing on ANA shows a return to the first row and not to the
    // nearest one.
    usuarios.Move(vb::Variant("Nombre"), vb::Variant("ZOE"));
    EXPECT_EQ(usuarios.Campos(QStringLiteral("Nombre")), vb::Variant("ANA"));
    // Key 4 lies between 3 and 5. The first row is taken in the order of the column searched: by
    // key that is 3, by name it would be 5.
    usuarios.Move(vb::Variant("UsuarioId"), vb::Variant(4));
    EXPECT_EQ(usuarios.Campos(QStringLiteral("UsuarioId")), vb::Variant(3));
    // Stepping by name from the first: ANA, LUIS, PEDRO, and PEDRO stays.
    usuarios.MoveFirst(QStringLiteral("Nombre"));
    QStringList vistos;
    // Two rows follow ANA, so the third step is one past the end and must leave PEDRO current
    // without an error.
    for (int i = 0; i < 3; ++i) {
        usuarios.MoveNext(QStringLiteral("Nombre"));
        vistos << vb::CStr(usuarios.Campos(QStringLiteral("Nombre")));
    }
    EXPECT_EQ(vistos, (QStringList{"LUIS", "PEDRO", "PEDRO"}));

    // With no rows there is no first row to fall back to: both kinds of move must end at EOF
    // without raising.
    Exec(QStringLiteral("DELETE FROM Usuarios"));
    usuarios.MoveLast(QStringLiteral("Nombre"));
    EXPECT_TRUE(usuarios.rsEOF());
    EXPECT_TRUE(usuarios.Campos(QStringLiteral("Nombre")).isNull());
    usuarios.Move(vb::Variant("Nombre"), vb::Variant("ANA"));
    EXPECT_TRUE(usuarios.GetStructure().EOF());
}

TEST_F(UsuariosDatos, TheLookupListsTheUsersByNameAndMovesOnlyWhenAKeyCameBack)
{
    // Starting on ANA, key 5, makes the 9 expected below come from the row chosen in the lookup.
    usuarios.MoveFirst(QStringLiteral("Nombre"));
    QStringList encabezados;
    Elegir(2, &encabezados);  // LUIS
    usuarios.Find(cajas[0], cajas[1]);
    EXPECT_EQ(encabezados, (QStringList{"ID", "Usuario"}));
    EXPECT_EQ(cajas[0]->Text(), "9");
    EXPECT_EQ(cajas[1]->Text(), "LUIS");
    EXPECT_EQ(usuarios.Campos(QStringLiteral("UsuarioId")), vb::Variant(9));

    // Cancelled with the first box empty: no move.
    cajas[0]->SetText(QString());
    Elegir(0);
    usuarios.Find(cajas[0], cajas[1]);
    EXPECT_EQ(usuarios.Campos(QStringLiteral("UsuarioId")), vb::Variant(9));

    // FindCod is the same lookup with a start text; its third box receives nothing.
    cajas[2]->SetText(QStringLiteral("antes"));
    // Row 1 is ANA, so the move away from LUIS shows that FindCod positions the object just as
    // Find does.
    Elegir(1);
    usuarios.FindCod(cajas[0], cajas[1], cajas[2], QStringLiteral("A"));
    EXPECT_EQ(cajas[0]->Text(), "5");
    EXPECT_EQ(cajas[2]->Text(), "antes");
    EXPECT_EQ(usuarios.Campos(QStringLiteral("Nombre")), vb::Variant("ANA"));
    // The cancelled lookup counts too: it was shown, and only the move was skipped.
    EXPECT_EQ(lookupsShown, 3);
}

TEST_F(UsuariosDatos, PosicionarTxtReadsNothingForANullColumn)
{
    ASSERT_TRUE(usuarios.GetByKey(5));
    // ApellidoNombre is Null: no statement, so not even a missing table fails.
    EXPECT_EQ(usuarios.PosicionarTxt(QStringLiteral("NoExiste"), QStringLiteral("ApellidoNombre")), "");
    EXPECT_EQ(usuarios.PosicionarTxt(QStringLiteral("Usuarios"), QStringLiteral("UsuarioId")), "ANA");
    ASSERT_TRUE(usuarios.GetByKey(3));
    EXPECT_NE(errorNumberOf(
                  [&] { usuarios.PosicionarTxt(QStringLiteral("NoExiste"), QStringLiteral("UsuarioId")); }),
              0);
}

TEST_F(UsuariosDatos, TheSaveAddsItsOwnNameToTheTrail)
{
    ASSERT_TRUE(usuarios.GetByKey(3));
    usuarios.setCampos(QStringLiteral("Nombre"), vb::Variant("   "));
    const vb::ErrObject vacio = errorOf([&] { usuarios.Grabar(); });
    EXPECT_EQ(vacio.Number, 1);
    EXPECT_EQ(vacio.Source, "Nombre");

    ASSERT_TRUE(usuarios.GetByKey(3));
    usuarios.setCampos(QStringLiteral("ApellidoNombre"), vb::Variant("otra"));
    Exec(QStringLiteral("UPDATE Usuarios SET ApellidoNombre = 'de otra consola' WHERE UsuarioId = 3"));
    const vb::ErrObject choque = errorOf([&] { usuarios.Grabar(); });
    EXPECT_EQ(choque.Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_TRUE(choque.Source.endsWith(QStringLiteral(" | clsUsuarios | .Grabar")))
        << choque.Source.toStdString();
    EXPECT_FALSE(basConexiones::TransaccionAbierta());

    usuarios.AGREGAR();
    usuarios.setCampos(QStringLiteral("Nombre"), vb::Variant("nuevo"));
    ASSERT_TRUE(usuarios.Grabar());
    EXPECT_EQ(Read(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Nombre = 'NUEVO'")), "1");
}

TEST_F(UsuariosDatos, TheMembersItLeavesOutSayWhich)
{
    const vb::ErrObject nom = errorOf([&] { usuarios.FindNom(cajas[0], cajas[1], cajas[2]); });
    EXPECT_EQ(nom.Number, 438);
    EXPECT_TRUE(nom.Description.endsWith(QStringLiteral("clsUsuarios.FindNom")))
        << nom.Description.toStdString();
    EXPECT_EQ(errorOf([&] { usuarios.GetAllDatos(); }).Number, 438);
}

TEST_F(UsuariosDatos, TheGridFillReadsTheTableNamedByParametro)
{
    grid::FlexGrid grilla;
    // TablaName answers Usuarios from the start, but the fill depends on Parametro and fails until
    // that has been called.
    EXPECT_NE(errorNumberOf([&] { usuarios.Cargar_Grilla(&grilla); }), 0);
    usuarios.Parametro(QStringLiteral("Usuarios"), QStringLiteral("UsuarioId"));
    usuarios.Cargar_Grilla(&grilla);
    // Three users and the heading row make 4.
    EXPECT_EQ(grilla.Rows(), 4);
    EXPECT_EQ(grilla.TextMatrix(0, 0), "UsuarioId");
}

}  // namespace
