// The company parameters through clsSistema's data-object half, on a real main database
// reached by both back ends, with every box answered here.

#include "foundation/FrmMsg.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "foundation/clsSistema.h"

#include "db/Schema.h"
#include "platform/ado/Ado.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextBox.h"
#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/skin/Skn.h"
#include "tests/foundation/OwnBoxAnswers.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"
#include "tests/support/QtTestApp.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

namespace {

const QString kBase = QStringLiteral("Principal");
// Message 7 followed by the field name is the text of the required-field box. Tests add the button
// part, " [&Aceptar]", when they compare it with a recorded box.
const QString kTitular = basError::Mensajes(7) + QStringLiteral(" NombreTitular");

// Two clsSistema objects are in play: contexto_ is the global context and datos is the instance
// under test. Keeping them apart lets a test see whether a save through datos refreshes the
// context. Both kinds of message box are answered without a user and recorded, in estandar and
// propias.
class DatosSistema : public ::testing::TestWithParam<Backend> {
protected:
    DatosSistema() : db_(GetParam())
    {
        testsupport::EnsureQtApp();
        EXPECT_TRUE(db_.createSchema(kBase, db::Database::Main));
        // NombreTitular starts as NULL, so Aceptar refuses the row until a test fills it in.
        // nombre is stored in lower case to make the conversion on reading visible. The 'Usuarios'
        // row in sis_tablascampos is there to be filtered out by GetStructure.
        db_.create(kBase,
                   {QStringLiteral("INSERT INTO Sistema (nombre, NombreTitular, EmpresaNombre, Direccion, "
                                   "Telefono, CodigoPostal, CuitNumero, LocalidadId, ProvinciaId, "
                                   "CondicionIvaId) VALUES ('la empresa', NULL, 'Empresa SA', 'Calle 1', "
                                   "'555', '1000', '20-1', 3, 4, 1)"),
                    QStringLiteral("INSERT INTO sis_tablascampos VALUES ('Sistema', 'nombre', 'C(50)'), "
                                   "('Sistema', 'Direccion', 'C(100)'), ('Usuarios', 'Nombre', 'C(50)')")});
        // Each test creates a database with the same name, Principal, so column information kept
        // from an earlier one is dropped before this one is opened.
        ado::Connection::clearCatalogueCache();
        previousCwd_ = QDir::currentPath();
        // The error log of the central handler lands beside the databases.
        QDir::setCurrent(db_.folder());
        os::SetDataFolderForTests(db_.folder() + QStringLiteral("/datos"));

        previous_ = objSistema;
        objSistema = &contexto_;
        contexto_.StrServer = db_.server();
        contexto_.StrUser = QStringLiteral("sa");
        contexto_.strBase = kBase;
        // Empresa and Direccion differ from the values in the Sistema row. If a save reloaded them
        // from the table, the comparison with these texts would fail.
        contexto_.Empresa = QStringLiteral("La Empresa SA");
        contexto_.Direccion = QStringLiteral("Av. Siempre Viva 1");
        contexto_.Terminal = QStringLiteral("antes");
        basConexiones::SetServerPassword(QStringLiteral("clave"));
        basConexiones::CadenaConexion = basConexiones::ArmarCadena(db_.server(), QStringLiteral("sa"),
                                                                   QStringLiteral("clave"), kBase);
        os::SetHostNameSourceForTests([](QString* host) {
            *host = QStringLiteral("caja7.sucursal.local");
            return true;
        });

        forms::ResetSeams();
        forms::Seams& s = forms::seams();
        // Standard boxes are stored as "prompt {buttons}", so a test can check the icon and button
        // flags by looking at the end of the text, as with "{16}".
        s.msgBox = [this](const QString& prompt, int buttons, const QString&) {
            estandar.append(prompt + QStringLiteral(" {") + QString::number(buttons) + u'}');
            return forms::MsgBoxResult::OK;
        };
        // The program's own message box is recorded with its buttons. A dialog that AnswerOwnBox
        // does not recognise fails the test and is closed with 0, so an unexpected window cannot
        // leave the run waiting for a user.
        s.showModal = [this](QDialog* d) -> int {
            const auto caja = testfoundation::AnswerOwnBox(d, testfoundation::BoxText::WithButtons);
            if (!caja) {
                ADD_FAILURE() << "unexpected dialog " << d->metaObject()->className();
                return 0;
            }
            propias.append(*caja);
            return 1;
        };
    }
    ~DatosSistema() override
    {
        // The two box handlers capture this, so they are removed before the fixture goes away. Any
        // transaction a failed test left open is rolled back while the connection string and
        // password are still set.
        forms::ResetSeams();
        os::SetHostNameSourceForTests({});
        os::SetDataFolderForTests(QString());
        basConexiones::RoolbackT();
        basConexiones::CadenaConexion.clear();
        basConexiones::SetServerPassword(QString());
        objSistema = previous_;
        QDir::setCurrent(previousCwd_);
    }

    QVariant scalar(const QString& sql) { return db_.scalar(kBase, sql); }
    QVariant guardado(const char* columna)
    {
        // There is no WHERE clause, so the answer is well defined while Sistema holds one row.
        // Tests that add a second row query by nombre instead. The value is read from the database
        // and not from the working record, which shows what was really written.
        return scalar(QStringLiteral("SELECT %1 FROM Sistema").arg(QLatin1String(columna)));
    }
    void exec(const QString& sql) { db_.exec(kBase, sql); }
    // The server fails the update with an error of its own (the provider's general failure
    // on both roads), as a full disk or a lost connection would.
    void fallarAlActualizar()
    {
        // The trigger asks for the absolute value of the smallest 64-bit integer,
        // -9223372036854775808, which has no positive counterpart, so SQLite raises "integer
        // overflow" and the update fails. The number is written as a subtraction because its
        // digits without the sign do not fit in the type. Drop the trigger "falla" before
        // expecting any update to succeed.
        exec(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON Sistema "
                            "BEGIN SELECT abs(-9223372036854775807 - 1); END"));
    }

    DatabaseFolder db_;
    clsSistema contexto_;
    clsSistema datos;  // the window's own instance
    QStringList estandar;
    QStringList propias;

private:
    clsSistema* previous_ = nullptr;
    QString previousCwd_;
};

// Every TEST_P in this suite runs once for each back end, and the back end's name becomes part of
// the test name. Expectations therefore have to hold on both.
INSTANTIATE_TEST_SUITE_P(Backends, DatosSistema, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });

TEST_P(DatosSistema, OpensTheRowReadsNombreUpperCaseAndLooksAtTheTableApart)
{
    datos.abrirrs();
    EXPECT_EQ(datos.Campos(QStringLiteral("nombre")), vb::Variant("LA EMPRESA"));
    EXPECT_EQ(datos.Campos(QStringLiteral("NoMbRe")), vb::Variant("LA EMPRESA"));
    EXPECT_EQ(datos.Campos(QStringLiteral("EmpresaNombre")), vb::Variant("Empresa SA"));
    EXPECT_EQ(datos.Campos(QStringLiteral("LocalidadId")).toLong(), 3);
    EXPECT_TRUE(datos.Campos(QStringLiteral("NombreTitular")).isNull());

    // rsEOF reads on its own: the working record keeps its row and its pending edit.
    datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Otra 2"));
    // The edit to Direccion is still unsaved here. If rsEOF requeried the working record, the next
    // check would find "Calle 1" again.
    EXPECT_FALSE(datos.rsEOF());
    EXPECT_EQ(datos.Campos(QStringLiteral("Direccion")), vb::Variant("Otra 2"));

    // The window reads its masks from the working record's own columns.
    ado::Recordset trabajo = datos.WorkingRecordset();
    EXPECT_EQ(trabajo.Fields(QStringLiteral("CodigoPostal")).Type(), ado::adVarChar);
    EXPECT_EQ(trabajo.Fields(QStringLiteral("CodigoPostal")).DefinedSize(), 10);
    EXPECT_EQ(trabajo.Fields(QStringLiteral("LocalidadId")).Type(), ado::adInteger);

    ado::Recordset estructura = datos.GetStructure();
    ASSERT_EQ(estructura.RecordCount(), 2);
    EXPECT_EQ(estructura.Fields().Count(), 2);
    EXPECT_EQ(estructura.LockType(), ado::adLockReadOnly);
    QStringList campos;
    for (estructura.MoveFirst(); !estructura.EOF(); estructura.MoveNext())
        campos << estructura(QStringLiteral("camponombre")).Value().toString();
    // GetStructure promises no order that this test relies on, so the names are sorted before
    // comparing. Ignoring case puts "Direccion" before "nombre".
    campos.sort(Qt::CaseInsensitive);
    EXPECT_EQ(campos, (QStringList{"Direccion", "nombre"}));
    EXPECT_EQ(datos.ModuloName(), "clsSistema");
    EXPECT_EQ(datos.TablaName(), "Sistema");
}

TEST_P(DatosSistema, FieldWritesStoreNombreTrimmedUpperCaseAndEverythingElseAsGiven)
{
    struct Caso {
        const char* campo;
        vb::Variant valor;
        const char* columna;
        QVariant esperado;
    };
    // Only nombre is changed on the way in: "  mi empresa  " becomes "MI EMPRESA", while Telefono
    // keeps its outer blanks. Direccion and CuitNumero separate an empty text from NULL.
    const Caso casos[] = {
        {"Nombre", vb::Variant("  mi empresa  "), "nombre", QStringLiteral("MI EMPRESA")},
        {"Telefono", vb::Variant("  555-1 "), "Telefono", QStringLiteral("  555-1 ")},
        {"Direccion", vb::Variant(""), "Direccion", QStringLiteral("")},
        {"CuitNumero", vb::Variant::Null(), "CuitNumero", QVariant()},
        {"LocalidadId", vb::Variant(7), "LocalidadId", 7},
    };
    datos.abrirrs();
    for (const Caso& c : casos)
        datos.setCampos(QString::fromLatin1(c.campo), c.valor);
    // All five edits are gathered in the working record and go out in one save. Button 1 is used
    // because NombreTitular is still NULL, which button 0 would refuse.
    datos.cmdBoton(1);
    for (const Caso& c : casos) {
        const QVariant v = guardado(c.columna);
        // Null is compared first because both NULL and "" turn into an empty string, so comparing
        // the texts alone could not tell them apart.
        EXPECT_EQ(v.isNull(), c.esperado.isNull()) << c.campo;
        if (!c.esperado.isNull()) {
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.campo;
        }
    }
    EXPECT_TRUE(estandar.isEmpty());
    EXPECT_TRUE(propias.isEmpty());
}

TEST_P(DatosSistema, ATextTooLongForItsColumnIsRefusedWithTheTrailAndTheRecordKeepsItsValue)
{
    datos.abrirrs();
    // CodigoPostal holds 10 characters and this text has 11. The refusal comes when the field is
    // assigned and not at the save, so the earlier "1000" is still in the record.
    const vb::ErrObject e = errorOf(
        [&] { datos.setCampos(QStringLiteral("CodigoPostal"), vb::Variant("12345678901")); });
    EXPECT_EQ(e.Number, ado::ErrNumber::MultipleStep);
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsSistema | .Let Campos"))) << e.Source.toStdString();
    EXPECT_EQ(datos.Campos(QStringLiteral("CodigoPostal")), vb::Variant("1000"));
}

TEST_P(DatosSistema, AceptarRefusesABlankTitularShowsWhyAndWritesNothing)
{
    for (const vb::Variant& titular : {vb::Variant::Null(), vb::Variant(""), vb::Variant("   ")}) {
        propias.clear();
        // Reopening discards the edits left by the previous round, so each kind of blank (NULL,
        // empty and spaces) starts from the stored row.
        datos.abrirrs();
        datos.setCampos(QStringLiteral("NombreTitular"), titular);
        datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));
        datos.cmdBoton(0);
        EXPECT_EQ(propias, QStringList{kTitular + QStringLiteral(" [&Aceptar]")})
            << titular.debugText().toStdString();
        EXPECT_EQ(guardado("Direccion").toString(), "Calle 1");
        EXPECT_EQ(contexto_.Terminal, "antes") << "nothing was written, so nothing is read again";
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        // The refused save leaves the working record alone: the database still has "Calle 1" while
        // the pending edit survives, so the user can fill in the missing name and press the button
        // again.
        EXPECT_EQ(datos.Campos(QStringLiteral("Direccion")), vb::Variant("Nueva 9"));
    }
    EXPECT_TRUE(estandar.isEmpty());
}

TEST_P(DatosSistema, AceptarAndAplicarWriteTheRowAndReadTheTerminalAgainLeavingTheCompanyFields)
{
    struct Caso {
        std::int16_t boton;
        const char* titular;
    };
    // Button 0 needs NombreTitular, so its case supplies one. Button 1 does not check it, and the
    // null pointer leaves the column as NULL to prove that.
    for (const Caso& c : {Caso{0, "Juan Perez"}, Caso{1, nullptr}}) {
        contexto_.Terminal = QStringLiteral("antes");
        datos.abrirrs();
        if (c.titular)
            datos.setCampos(QStringLiteral("NombreTitular"), vb::Variant(c.titular));
        datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));
        datos.cmdBoton(c.boton);
        EXPECT_EQ(guardado("Direccion").toString(), "Nueva 9") << c.boton;
        EXPECT_EQ(contexto_.Terminal, "CAJA7") << c.boton;
        // A second save from the same record writes on top of the first.
        datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Otra vez"));
        // There is no abrirrs between the two saves. The first save must leave the record
        // comparing against "Nueva 9"; if it still expected "Calle 1", this update would look like
        // a change made by someone else and be refused.
        datos.cmdBoton(c.boton);
        EXPECT_EQ(guardado("Direccion").toString(), "Otra vez") << c.boton;
        // The row goes back to its starting values for the other button. The abrirrs at the top of
        // the loop then picks them up.
        exec(QStringLiteral("UPDATE Sistema SET Direccion = 'Calle 1', NombreTitular = NULL"));
    }
    // The table now holds other values for these fields, so the unchanged context shows that the
    // save refreshed Terminal and left the company data alone.
    EXPECT_EQ(contexto_.Empresa, "La Empresa SA");
    EXPECT_EQ(contexto_.Direccion, "Av. Siempre Viva 1");
    EXPECT_TRUE(estandar.isEmpty());
    EXPECT_TRUE(propias.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Sistema")).toInt(), 1);
}

TEST_P(DatosSistema, OtherButtonIndexesDoNothing)
{
    datos.abrirrs();
    datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));
    // The indexes cover the values just past the two saving buttons, a negative one and one far
    // out of range. Each must leave the row, the context and the pending edit as they were,
    // without a box.
    for (std::int16_t i : {2, 3, -1, 9})
        datos.cmdBoton(i);
    EXPECT_EQ(guardado("Direccion").toString(), "Calle 1");
    EXPECT_EQ(contexto_.Terminal, "antes");
    EXPECT_EQ(datos.Campos(QStringLiteral("Direccion")), vb::Variant("Nueva 9"));
    EXPECT_TRUE(estandar.isEmpty());
    EXPECT_TRUE(propias.isEmpty());
}

TEST_P(DatosSistema, AProviderFailureRollsBackShowsTheDatabaseBoxAndKeepsTheEdits)
{
    struct Caso {
        const char* nombre;
        std::function<bool(clsSistema&)> grabar;
    };
    // Both ways of saving run through the same steps. cmdBoton gives no result, so its wrapper
    // returns a constant true, and its failure is judged by the box and the stored row.
    const Caso casos[] = {
        {"Aplicar",
         [](clsSistema& d) {
             d.cmdBoton(1);
             return true;
         }},
        {"Grabar", [](clsSistema& d) { return d.Grabar(); }},
    };
    for (const Caso& c : casos) {
        estandar.clear();
        contexto_.Terminal = QStringLiteral("antes");
        fallarAlActualizar();
        datos.abrirrs();
        datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));
        // The update fails in both cases, so Grabar must answer false. The comparison expects true
        // for "Aplicar" only because of its constant result.
        EXPECT_EQ(c.grabar(datos), c.nombre == std::string("Aplicar")) << c.nombre;
        ASSERT_EQ(estandar.size(), 1) << c.nombre;
        EXPECT_TRUE(estandar[0].contains(QStringLiteral("integer overflow"))) << estandar[0].toStdString();
        EXPECT_TRUE(estandar[0].endsWith(QStringLiteral("{16}"))) << "critical";
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        EXPECT_EQ(contexto_.Terminal, "antes");
        EXPECT_EQ(guardado("Direccion").toString(), "Calle 1");
        EXPECT_EQ(datos.Campos(QStringLiteral("Direccion")), vb::Variant("Nueva 9"));

        // Once the server takes it again, the kept edit is what gets written.
        exec(QStringLiteral("DROP TRIGGER falla"));
        // The save is repeated without setting Direccion again, so "Nueva 9" can reach the table
        // only if the failed attempt left the edit pending.
        EXPECT_TRUE(c.grabar(datos)) << c.nombre;
        EXPECT_EQ(guardado("Direccion").toString(), "Nueva 9") << c.nombre;
        exec(QStringLiteral("UPDATE Sistema SET Direccion = 'Calle 1'"));
    }
    EXPECT_TRUE(propias.isEmpty());
}

TEST_P(DatosSistema, ARowChangedByAnotherConsoleIsShownByTheButtonsAndAnsweredFalseByGrabar)
{
    datos.abrirrs();
    // The change is made after abrirrs has read "Calle 1". The update from the working record then
    // no longer finds the values it read, and it must fail without overwriting the other console's
    // text.
    exec(QStringLiteral("UPDATE Sistema SET Direccion = 'Desde otra consola'"));
    datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));

    EXPECT_FALSE(datos.Grabar());
    EXPECT_TRUE(estandar.isEmpty()) << "Grabar shows only its two kinds of failure";

    // The same conflict is tried again through the button. The edit is still pending after Grabar,
    // and this time the error number and the origin clsSistema.cmdBoton appear in a box.
    datos.cmdBoton(1);
    ASSERT_EQ(estandar.size(), 1);
    EXPECT_TRUE(estandar[0].contains(QString::number(vb::ErrNumber::ConcurrencyViolation)))
        << estandar[0].toStdString();
    EXPECT_TRUE(estandar[0].contains(QStringLiteral("clsSistema.cmdBoton"))) << estandar[0].toStdString();
    EXPECT_EQ(guardado("Direccion").toString(), "Desde otra consola");
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(contexto_.Terminal, "antes");
    EXPECT_TRUE(propias.isEmpty());
}

TEST_P(DatosSistema, GrabarRequiresNombre)
{
    for (const vb::Variant& nombre : {vb::Variant::Null(), vb::Variant("   ")}) {
        propias.clear();
        datos.abrirrs();
        datos.setCampos(QStringLiteral("nombre"), nombre);
        datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));
        EXPECT_FALSE(datos.Grabar());
        EXPECT_EQ(propias, QStringList{basError::Mensajes(7) + QStringLiteral(" Nombre [&Aceptar]")});
        EXPECT_EQ(guardado("Direccion").toString(), "Calle 1");
    }
    // After the last refusal the record still carries Direccion = "Nueva 9". Correcting the name
    // is enough for the next Grabar to write both fields.
    datos.setCampos(QStringLiteral("nombre"), vb::Variant("otra"));
    EXPECT_TRUE(datos.Grabar());
    EXPECT_EQ(guardado("nombre").toString(), "OTRA");
    EXPECT_EQ(guardado("Direccion").toString(), "Nueva 9");
    EXPECT_EQ(contexto_.Terminal, "antes") << "only the buttons read the terminal again";
    EXPECT_TRUE(estandar.isEmpty());
}

TEST_P(DatosSistema, WithoutARowNoButtonAddsOneAndTheFieldsReportTheMissingRow)
{
    // The table is emptied before the record is first opened, so the test passes through both
    // states: no recordset at all, and a recordset without a current row.
    exec(QStringLiteral("DELETE FROM Sistema"));
    // Never opened, then opened on an empty table: both report through the trail.
    EXPECT_TRUE(errorOf([&] {
                    datos.Campos(QStringLiteral("Direccion"));
                }).Source.endsWith(QStringLiteral("clsSistema | .Get Campos")));
    datos.abrirrs();
    EXPECT_TRUE(datos.rsEOF());
    const vb::ErrObject lectura = errorOf([&] { datos.Campos(QStringLiteral("Direccion")); });
    EXPECT_EQ(lectura.Number, vb::ErrNumber::NoCurrentRecord);
    EXPECT_TRUE(lectura.Source.endsWith(QStringLiteral(" | clsSistema | .Get Campos")))
        << lectura.Source.toStdString();
    const vb::ErrObject escritura = errorOf(
        [&] { datos.setCampos(QStringLiteral("Direccion"), vb::Variant("x")); });
    EXPECT_EQ(escritura.Number, vb::ErrNumber::NoCurrentRecord);
    EXPECT_TRUE(escritura.Source.endsWith(QStringLiteral(" | clsSistema | .Let Campos")));

    datos.cmdBoton(1);
    EXPECT_TRUE(estandar.isEmpty()) << "nothing to write is no failure";
    // Aceptar has to look at NombreTitular before it saves, and without a row that read fails, so
    // a box appears. Aplicar makes no such check, which is why it stayed silent on the same empty
    // table.
    datos.cmdBoton(0);
    ASSERT_EQ(estandar.size(), 1) << "the missing row is said, not swallowed";
    EXPECT_TRUE(estandar[0].contains(QString::number(vb::ErrNumber::NoCurrentRecord)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Sistema")).toInt(), 0);
}

TEST_P(DatosSistema, AgregarSavesANewRowAndBorrarMarksTheRowOnlyWhenItIsWritten)
{
    ado::Recordset nuevo = datos.AGREGAR();
    EXPECT_EQ(nuevo.EditMode(), ado::adEditAdd);
    EXPECT_TRUE(datos.Campos(QStringLiteral("Direccion")).isNull());
    // The new row follows the same rule as an edited one: " segunda " is stored as "SEGUNDA", the
    // exact text the count below looks for.
    datos.setCampos(QStringLiteral("nombre"), vb::Variant(" segunda "));
    ASSERT_TRUE(datos.Grabar());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Sistema WHERE nombre = 'SEGUNDA'")).toInt(), 1);

    datos.abrirrs();
    fallarAlActualizar();
    // BORRAR marks the row through an UPDATE that sets borrado, so the trigger on updates makes it
    // fail. The error must come out with its origin and leave no transaction open.
    const vb::ErrObject e = errorOf([&] { datos.BORRAR(); });
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsSistema | .Borrar"))) << e.Source.toStdString();
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    exec(QStringLiteral("DROP TRIGGER falla"));
    // The delete that failed does not ride along with the next save.
    datos.setCampos(QStringLiteral("Direccion"), vb::Variant("Nueva 9"));
    datos.cmdBoton(1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Sistema WHERE borrado = 1")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Direccion FROM Sistema WHERE nombre = 'la empresa'")).toString(),
              "Nueva 9");

    // The argument does not choose the row. The working record is on 'la empresa', and that is the
    // row marked although 99 is passed. The count stays at 2 because borrado is set and nothing is
    // removed from the table.
    datos.BORRAR(vb::Variant(99));
    EXPECT_EQ(scalar(QStringLiteral("SELECT borrado FROM Sistema WHERE nombre = 'la empresa'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Sistema")).toInt(), 2);
}

// Error 438 is the Visual Basic runtime's "object doesn't support this property or method". The
// members exist because the shared interface asks for them, but this class must refuse them and
// name the one called.
TEST(clsSistemaDatos, OffersNoNavigationSearchOrGrid)
{
    clsSistema datos;
    struct Caso {
        const char* miembro;
        std::function<void()> llamar;
    };
    const Caso casos[] = {
        {"MoveFirst", [&] { datos.MoveFirst(QStringLiteral("Nombre")); }},
        {"GetByKey", [&] { datos.GetByKey(1); }},
        {"Find", [&] { datos.Find(nullptr, nullptr); }},
        {"Cargar_Grilla", [&] { datos.Cargar_Grilla(nullptr); }},
        {"Parametro", [&] { datos.Parametro(QStringLiteral("Sistema"), QStringLiteral("SistemaId")); }},
    };
    for (const Caso& c : casos) {
        const vb::ErrObject e = errorOf(c.llamar);
        EXPECT_EQ(e.Number, 438) << c.miembro;
        EXPECT_TRUE(e.Description.endsWith(QStringLiteral("clsSistema.") + QLatin1String(c.miembro)))
            << e.Description.toStdString();
    }
}

// The window's controls as the company-parameters window has them: three picture buttons,
// the field frame, text boxes 1 to 5 and three lists.
class ControlesSistema : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        ASSERT_TRUE(tmp_.isValid());
        os::SetDataFolderForTests(tmp_.path());
        // The window owns every control created below through Qt's parent mechanism, so releasing
        // this one pointer destroys them all.
        ventana_ = std::make_unique<QWidget>();
        QWidget& ventana = *ventana_;
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(QStringLiteral("Boton %1").arg(i), &ventana);
            b->setObjectName(QStringLiteral("CmdABM_%1").arg(i));
        }
        auto* marco = new QGroupBox(&ventana);
        marco->setObjectName(QStringLiteral("FraData_0"));
        // The text boxes start at 1, so the array has no element 0. Code that walks it has to use
        // its real indexes and not count from zero.
        for (int i = 1; i <= 5; ++i)
            (new forms::TextBox(marco))->setObjectName(QStringLiteral("TxtData_%1").arg(i));
        for (int i = 0; i < 3; ++i)
            (new forms::ComboBox(marco))->setObjectName(QStringLiteral("CmbData_%1").arg(i));
    }
    void TearDown() override { os::SetDataFolderForTests(QString()); }

    void dibujo(const QString& nombre)
    {
        // The picture goes under the temporary data folder set in SetUp. mkpath also succeeds when
        // the folder already exists, so a test can call this several times.
        QDir().mkpath(tmp_.path() + QStringLiteral("/Iconos"));
        QImage imagen(16, 16, QImage::Format_ARGB32);
        imagen.fill(Qt::red);
        ASSERT_TRUE(imagen.save(tmp_.path() + QStringLiteral("/Iconos/") + nombre, "ICO"));
    }

    std::unique_ptr<QWidget> ventana_;
    QTemporaryDir tmp_;
};

TEST_F(ControlesSistema, ParametersKeepsTheArraysDisablesTheFramesAndDressesTheThreeButtons)
{
    QWidget& ventana = *ventana_;
    // Pictures are made for buttons 0 and 2 and not for button 1, so one run covers both a found
    // and an absent file.
    dibujo(QStringLiteral("ACEPTAR1.ico"));
    dibujo(QStringLiteral("Salir2.ICO"));
    clsSistema datos;
    // This Windows-style path has to resolve to the Iconos folder under the test's data folder,
    // since the icons checked below exist nowhere else.
    datos.StrPathIconos = QStringLiteral("c:\\iconos");
    const forms::ControlArray<QPushButton> botones(&ventana, QStringLiteral("CmdABM"));
    const forms::ControlArray<QGroupBox> marcos(&ventana, QStringLiteral("FraData"));
    const forms::ControlArray<forms::TextBox> textos(&ventana, QStringLiteral("TxtData"));
    const forms::ControlArray<forms::ComboBox> listas(&ventana, QStringLiteral("CmbData"));
    // The arrays not named in the braces keep their defaults. OptionButtons is one of them and
    // must come out empty instead of causing an error.
    datos.Parameters(&ventana, &datos, QStringLiteral("Parametros"), botones, marcos,
                     {.TxtData = textos, .CmbData = listas});

    EXPECT_EQ(datos.BoundWindow(), &ventana);
    EXPECT_FALSE(marcos(0)->isEnabled());
    EXPECT_EQ(datos.Frames().Elements(), QList<QWidget*>{marcos(0)});
    EXPECT_EQ(datos.TextBoxes().Indices(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(datos.ComboBoxes().Count(), 3);
    EXPECT_TRUE(datos.OptionButtons().IsEmpty());
    EXPECT_EQ(datos.Buttons().Count(), 3);
    // The tooltips are compared letter by letter, with their trailing blanks, so any change to
    // these texts in Parameters has to be made here too.
    EXPECT_EQ(botones(0)->toolTip(), "Aceptar ");
    EXPECT_EQ(botones(1)->toolTip(), "Apliacar Cambios");
    EXPECT_EQ(botones(2)->toolTip(), "Salir ");
    EXPECT_FALSE(botones(0)->icon().isNull());
    EXPECT_TRUE(botones(1)->icon().isNull()) << "no picture file: the caption alone";
    EXPECT_FALSE(botones(2)->icon().isNull());
    EXPECT_EQ(botones(1)->text(), "Boton 1");
}

TEST_F(ControlesSistema, ParametersWithoutAButtonItDressesFailsWithItsOrigin)
{
    QWidget& ventana = *ventana_;
    // The button is deleted before the arrays are built, which leaves indexes 0 and 2 with a gap.
    // Dressing button 1 then raises error 340, Visual Basic's error for a control array element
    // that does not exist.
    delete ventana.findChild<QPushButton*>(QStringLiteral("CmdABM_1"));
    clsSistema datos;
    const vb::ErrObject e = errorOf([&] {
        datos.Parameters(&ventana, &datos, QStringLiteral("Parametros"),
                         forms::ControlArray<QPushButton>(&ventana, QStringLiteral("CmdABM")),
                         forms::ControlArray<QGroupBox>(&ventana, QStringLiteral("FraData")));
    });
    EXPECT_EQ(e.Number, 340);
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral("clsSistema.Parameters"))) << e.Source.toStdString();
}

}  // namespace
