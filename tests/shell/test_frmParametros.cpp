// The company-parameters window offscreen on a real main database, opened through the window
// registry into a real MDI area and driven through its keys, its mouse and its handlers.

#include "app/ChildWindows.h"
#include "foundation/basConexiones.h"
#include "foundation/basError.h"
#include "shell/MainMenuItems.h"
#include "shell/frmParametros.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/os/Machine.h"
#include "tests/maintenance/FrmTablasFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>


namespace {

// The text that refuses a blank NombreTitular: the program's message 7 followed by the column's
// name.
const QString kTitular = basError::Mensajes(7) + QStringLiteral(" NombreTitular");

// The console's main window and its MDI area from the maintenance windows' fixture.
class ParametrosTest : public tablastest::FrmTablasTest {
protected:
    void SetUp() override
    {
        FrmTablasTest::SetUp();
        if (HasFatalFailure())
            return;
        app::RegisterChildWindows();
        Exec(QStringLiteral("INSERT INTO Sistema (nombre, NombreTitular, EmpresaNombre, Direccion, Telefono,"
                            " CodigoPostal, CuitNumero, LocalidadId, ProvinciaId, CondicionIvaId)"
                            " VALUES ('la empresa', NULL, 'Empresa SA', 'Calle 1', '555', '1000', '20-1',"
                            " 3, 4, 1)"));
        // Edit texts the window must not take for its masks.
        Exec(QStringLiteral("INSERT INTO sis_tablascampos VALUES ('Sistema', 'Direccion', 'C(5)'),"
                            " ('Sistema', 'nombre', 'C(5)')"));
        objSistema->Terminal = QStringLiteral("antes");
        objSistema->Direccion = QStringLiteral("Av. Siempre Viva 1");
        os::SetHostNameSourceForTests([](QString* host) {
            *host = QStringLiteral("caja7.sucursal.local");
            return true;
        });
        forms::seams().msgBox = [this](const QString& prompt, int buttons, const QString&) {
            estandar.append(prompt + QStringLiteral(" {") + QString::number(buttons) + u'}');
            return forms::MsgBoxResult::OK;
        };
    }

    void TearDown() override
    {
        // The host name source is set for the whole process, so it is cleared before the base
        // fixture goes.
        os::SetHostNameSourceForTests({});
        FrmTablasTest::TearDown();
    }

    // As the main window opens a child: from the registry, in a sub-window, shown, active.
    frmParametros* Abrir()
    {
        auto* w = qobject_cast<frmParametros*>(forms::CreateWindow(QStringLiteral("frmParametros")));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        Mostrar(area->addSubWindow(w));
        return w;
    }

    void Mostrar(QMdiSubWindow* sub)
    {
        sub->widget()->show();
        sub->show();
        area->setActiveSubWindow(sub);
        // Runs the pending events, so the window has been through its activation before the test
        // looks at it.
        QCoreApplication::processEvents();
    }

    // Gives null for a widget that does not sit directly in a sub-window.
    static QMdiSubWindow* Marco(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

    // Typed over what the box holds, the focus left in it.
    static void Escribir(forms::TextBox* t, const QString& texto)
    {
        t->setFocus();
        // With everything selected, the first key replaces the old text. An empty texto types
        // nothing and leaves the old text selected, ready for a Delete or a paste.
        t->selectAll();
        QTest::keyClicks(t, texto);
    }

    QString Guardado(const char* columna)
    {
        return Read(QStringLiteral("SELECT %1 FROM Sistema").arg(QLatin1String(columna)));
    }

    // The server fails the update with an error of its own, as a full disk would.
    void FallarAlActualizar()
    {
        // The smallest 64-bit integer has no positive counterpart, so abs fails with an integer
        // overflow. It is written as a subtraction because its digits alone do not fit the type.
        // The trigger stays until it is dropped, and each update of the table fails until then.
        Exec(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON Sistema "
                            "BEGIN SELECT abs(-9223372036854775807 - 1); END"));
    }

    QStringList estandar;  // the standard box: its text and {style}
};

TEST_F(ParametrosTest, OpensMaximisedWithTheRowInItsFieldsReadyToEdit)
{
    // A loaded skin on the main window, and one of the three pictures on disk.
    QFile skin(folder_ + QStringLiteral("/prueba.skn"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    skin.write("SegSkin 1\nNombre: Prueba\nQWidget { color: #123456; }\n");
    skin.close();
    (new skin::Skn(principal.get()))->CargarSkin(skin.fileName());
    QDir().mkpath(folder_ + QStringLiteral("/datos/Iconos"));
    QImage dibujo(16, 16, QImage::Format_ARGB32);
    dibujo.fill(Qt::red);
    ASSERT_TRUE(dibujo.save(folder_ + QStringLiteral("/datos/Iconos/aceptar1.ico"), "ICO"));
    objSistema->StrPathIconos = QStringLiteral("c:\\iconos");

    frmParametros* w = Abrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Activated());
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(estandar.isEmpty());
    EXPECT_EQ(w->windowTitle(), "Parametros");
    EXPECT_TRUE(Marco(w)->isMaximized());
    EXPECT_TRUE(w->styleSheet().isEmpty()) << "the window applies no skin";

    struct Campo {
        int etiqueta;
        const char* texto;
        QWidget* control;
        const char* columna;
        const char* valor;  // a text box's text, or "" for a list
        const char* mascara;
    };
    const Campo campos[] = {
        {0, "Empresa:", w->TxtData(3), "EmpresaNombre", "Empresa SA", "C(100)"},
        {1, "Dirección:", w->TxtData(1), "Direccion", "Calle 1", "C(100)"},
        {2, "Teléfono:", w->TxtData(2), "Telefono", "555", "C(50)"},
        {3, "Localidad:", w->CmbData(0), "LocalidadId", "", ""},
        {4, "Provincia:", w->CmbData(1), "ProvinciaId", "", ""},
        {5, "Codigo Postal:", w->TxtData(4), "CodigoPostal", "1000", "C(10)"},
        {6, "Cuit:", w->TxtData(5), "CuitNumero", "20-1", "C(20)"},
        {7, "Condicion Iva:", w->CmbData(2), "CondicionIvaId", "", ""},
    };
    int arriba = -1;
    for (const Campo& c : campos) {
        EXPECT_EQ(w->lblData(c.etiqueta)->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(forms::DataField(c.control), QLatin1String(c.columna));
        EXPECT_TRUE(c.control->isEnabledTo(w)) << c.columna;
        EXPECT_GT(c.control->y(), arriba) << c.columna << " lies below the row before";
        arriba = c.control->y();
        if (auto* t = qobject_cast<forms::TextBox*>(c.control)) {
            EXPECT_EQ(t->Text(), QLatin1String(c.valor));
            EXPECT_EQ(forms::Tag(t), QLatin1String(c.mascara)) << "from the row's own column";
        } else {
            auto* l = qobject_cast<forms::ComboBox*>(c.control);
            ASSERT_TRUE(l);
            EXPECT_EQ(l->ListCount(), 0) << "nothing names a source for the lists";
            EXPECT_EQ(l->ListIndex(), -1);
        }
    }
    EXPECT_FALSE(w->TxtData.Exists(0));
    EXPECT_EQ(w->TxtData.Count(), 5);
    EXPECT_TRUE(w->FraData(0)->isEnabled());

    EXPECT_EQ(w->lblEstado->text(), "Consultando ...");
    EXPECT_TRUE(w->lblEstado->font().bold());
    EXPECT_TRUE(w->lblEstado->alignment() & Qt::AlignRight);
    EXPECT_EQ(w->lblEstado->parentWidget(), w->fraOrden(2));
    EXPECT_EQ(w->CmdABM(0)->parentWidget(), w->fraBoton(3));
    EXPECT_LT(w->fraOrden(2)->y(), w->FraData(0)->y());
    EXPECT_LT(w->FraData(0)->y(), w->fraBoton(3)->y());

    const char* botones[] = {"&Aceptar", "&Aplicar", "&Salir"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->CmdABM(i)->text(), QLatin1String(botones[i]));
        EXPECT_EQ(w->CmdABM(i)->toolTip(), "") << "the controller dresses no button here";
        EXPECT_EQ(w->CmdABM(i)->icon().isNull(), i != 0) << "a missing picture leaves the caption";
    }
    EXPECT_LT(w->CmdABM(0)->x(), w->CmdABM(1)->x());
    EXPECT_LT(w->CmdABM(1)->x(), w->CmdABM(2)->x());

    EXPECT_EQ(w->cmdAgregar(0)->toolTip(), "Localidades");
    EXPECT_EQ(w->cmdAgregar(1)->toolTip(), "ABM Provincias");
    for (int i : {0, 1}) {
        EXPECT_EQ(w->cmdAgregar(i)->text(), "...");
        QTest::mouseClick(w->cmdAgregar(i), Qt::LeftButton);
    }
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << "the \"...\" buttons open nothing";
    EXPECT_EQ(area->subWindowList().size(), 1);

    // Reachable through the registry only: the menu item shows no window.
    for (const MainMenuItem& item : MainMenuItems)
        if (QLatin1String(item.name) == QLatin1String("mnuSegParametrosGenerales")) {
            EXPECT_EQ(item.window, nullptr);
        }
}

TEST_F(ParametrosTest, EditsStayInTheRecordWithinTheirMasksUntilAButtonWrites)
{
    frmParametros* w = Abrir();
    ASSERT_TRUE(w);
    struct Caso {
        int caja;
        const char* tecleado;
        const char* enCaja;
        vb::Variant enRegistro;
    };
    // Text masks upper-case what is typed.
    const Caso casos[] = {
        {3, "O'Brien \"y\"; drop table Sistema; --", "O'BRIEN \"Y\"; DROP TABLE SISTEMA; --",
         vb::Variant("O'BRIEN \"Y\"; DROP TABLE SISTEMA; --")},
        {4, "123456789012", "1234567890", vb::Variant("1234567890")},  // C(10)
        {5, "", "", vb::Variant("")},                                  // the empty text is kept
    };
    for (const Caso& c : casos) {
        forms::TextBox* t = w->TxtData(c.caja);
        Escribir(t, QString::fromUtf8(c.tecleado));
        if (!*c.tecleado)
            QTest::keyClick(t, Qt::Key_Delete);
        EXPECT_EQ(t->Text(), QString::fromUtf8(c.enCaja));
        QTest::keyClick(t, Qt::Key_Tab);
        EXPECT_FALSE(t->hasFocus());
        EXPECT_EQ(w->DataObject()->Campos(forms::DataField(t)), c.enRegistro) << c.caja;
    }
    // A paste meets the mask too: a character the column's code page lacks never arrives.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("calle \xe2\x82\xac 1 \xf0\x9f\x98\x80"));
    Escribir(w->TxtData(1), QString());
    QTest::keyClick(w->TxtData(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->TxtData(1)->Text(), QString::fromUtf8("CALLE \xe2\x82\xac 1 "));
    // Enter does not move on in this window.
    QTest::keyClick(w->TxtData(1), Qt::Key_Return);
    EXPECT_TRUE(w->TxtData(1)->hasFocus());

    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Guardado("EmpresaNombre"), "Empresa SA");
    EXPECT_EQ(Guardado("CuitNumero"), "20-1");
    EXPECT_EQ(objSistema->Terminal, "antes");

    QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_TRUE(estandar.isEmpty()) << estandar.join(u'|').toStdString();
    EXPECT_EQ(Guardado("EmpresaNombre"), "O'BRIEN \"Y\"; DROP TABLE SISTEMA; --");
    EXPECT_EQ(Guardado("CodigoPostal"), "1234567890");
    EXPECT_EQ(Guardado("CuitNumero"), "");
    EXPECT_EQ(Guardado("Direccion"), QString::fromUtf8("CALLE \xe2\x82\xac 1 "));
    EXPECT_EQ(Read("SELECT count(*) FROM Sistema"), "1");
}

TEST_F(ParametrosTest, AceptarRefusesABlankTitularKeepsTheEditsAndWritesNothing)
{
    frmParametros* w = Abrir();
    ASSERT_TRUE(w);
    Escribir(w->TxtData(1), QStringLiteral("NUEVA 9"));
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    EXPECT_EQ(boxes, QStringList{kTitular});
    EXPECT_TRUE(reported.isEmpty()) << "the data object shows it, the handler has nothing left";
    EXPECT_TRUE(estandar.isEmpty());
    EXPECT_EQ(Guardado("Direccion"), "Calle 1");
    EXPECT_EQ(objSistema->Terminal, "antes");
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TxtData(1)->Text(), "NUEVA 9");
    EXPECT_EQ(w->DataObject()->Campos(QStringLiteral("Direccion")), vb::Variant("NUEVA 9"));
}

TEST_F(ParametrosTest, AceptarAndAplicarWriteTheRowAndReadTheTerminalAgain)
{
    struct Caso {
        const char* caso;
        int boton;
        const char* titular;  // in the row before the window opens
        bool conEsc;          // Esc with the focus still in the field, else a click
    };
    const Caso casos[] = {
        {"Aplicar, clic", 1, nullptr, false},
        {"Aplicar, Esc", 1, nullptr, true},
        {"Aceptar con titular", 0, "Juan Perez", false},
    };
    for (const Caso& c : casos) {
        Exec(QStringLiteral("UPDATE Sistema SET Direccion = 'Calle 1', NombreTitular = ?"),
             {c.titular ? QVariant(QString::fromLatin1(c.titular)) : QVariant()});
        objSistema->Terminal = QStringLiteral("antes");
        frmParametros* w = Abrir();
        ASSERT_TRUE(w);
        Escribir(w->TxtData(1), QStringLiteral("NUEVA 9"));
        if (c.conEsc)
            QTest::keyClick(w->TxtData(1), Qt::Key_Escape);
        else
            QTest::mouseClick(w->CmdABM(c.boton), Qt::LeftButton);
        EXPECT_TRUE(reported.isEmpty()) << c.caso << ": " << Origins().join(u',').toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << c.caso;
        EXPECT_TRUE(estandar.isEmpty()) << c.caso;
        EXPECT_EQ(Guardado("Direccion"), "NUEVA 9") << c.caso;
        EXPECT_EQ(objSistema->Terminal, "CAJA7") << c.caso;
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        EXPECT_TRUE(w->isVisible()) << c.caso << ": the window stays";
        // A second write from the same record goes on top of the first.
        Escribir(w->TxtData(1), QStringLiteral("OTRA VEZ"));
        QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
        EXPECT_EQ(Guardado("Direccion"), "OTRA VEZ") << c.caso;
        Marco(w)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(objSistema->Empresa, "La Empresa SA") << "sign-in's company fields stay";
    EXPECT_EQ(objSistema->Direccion, "Av. Siempre Viva 1");
    EXPECT_EQ(Guardado("NombreTitular"), "Juan Perez");
    EXPECT_EQ(Read("SELECT count(*) FROM Sistema"), "1");
}

TEST_F(ParametrosTest, AProviderFailureLeavesNoTransactionShowsTheDatabaseBoxAndKeepsTheEdits)
{
    frmParametros* w = Abrir();
    ASSERT_TRUE(w);
    FallarAlActualizar();
    Escribir(w->TxtData(1), QStringLiteral("NUEVA 9"));
    QTest::keyClick(w->TxtData(1), Qt::Key_Escape);
    ASSERT_EQ(estandar.size(), 1);
    EXPECT_TRUE(estandar[0].contains(QStringLiteral("integer overflow"))) << estandar[0].toStdString();
    EXPECT_TRUE(estandar[0].endsWith(QStringLiteral("{16}"))) << "critical";
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(Guardado("Direccion"), "Calle 1");
    EXPECT_EQ(objSistema->Terminal, "antes");
    EXPECT_EQ(w->TxtData(1)->Text(), "NUEVA 9");
    EXPECT_EQ(w->DataObject()->Campos(QStringLiteral("Direccion")), vb::Variant("NUEVA 9"));

    // Once the server takes it again, the kept edit is what is written.
    Exec(QStringLiteral("DROP TRIGGER falla"));
    QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
    EXPECT_EQ(estandar.size(), 1);
    EXPECT_EQ(Guardado("Direccion"), "NUEVA 9");
    EXPECT_EQ(objSistema->Terminal, "CAJA7");
}

TEST_F(ParametrosTest, TwoWindowsOnTheRowTheSecondWriteIsShownAndKeepsWhatWasTyped)
{
    frmParametros* a = Abrir();
    frmParametros* b = Abrir();
    ASSERT_TRUE(a && b);
    area->setActiveSubWindow(Marco(a));
    Escribir(a->TxtData(1), QStringLiteral("PRIMERA"));
    QTest::mouseClick(a->CmdABM(1), Qt::LeftButton);
    ASSERT_TRUE(estandar.isEmpty()) << estandar.join(u'|').toStdString();
    ASSERT_EQ(Guardado("Direccion"), "PRIMERA");

    area->setActiveSubWindow(Marco(b));
    Escribir(b->TxtData(1), QStringLiteral("SEGUNDA"));
    objSistema->Terminal = QStringLiteral("antes");
    QTest::mouseClick(b->CmdABM(1), Qt::LeftButton);
    ASSERT_EQ(estandar.size(), 1) << "a failure that is neither the provider's nor a refusal";
    EXPECT_TRUE(estandar[0].contains(QString::number(vb::ErrNumber::ConcurrencyViolation)))
        << estandar[0].toStdString();
    EXPECT_TRUE(estandar[0].contains(QStringLiteral("clsSistema.cmdBoton"))) << estandar[0].toStdString();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(Guardado("Direccion"), "PRIMERA");
    EXPECT_EQ(objSistema->Terminal, "antes");
    EXPECT_EQ(b->TxtData(1)->Text(), "SEGUNDA");
    EXPECT_EQ(b->DataObject()->Campos(QStringLiteral("Direccion")), vb::Variant("SEGUNDA"));
}

TEST_F(ParametrosTest, SwitchingWindowsKeepsTheEditsAndReopeningReadsTheRowAgain)
{
    frmParametros* w = Abrir();
    ASSERT_TRUE(w);
    clsABM* controlador = w->Controller();
    Escribir(w->TxtData(1), QStringLiteral("SIN GRABAR"));
    Escribir(w->TxtData(2), QStringLiteral("4444"));  // the focus stays in the field

    auto* otra = new QLineEdit;
    QMdiSubWindow* marcoOtra = area->addSubWindow(otra);
    Mostrar(marcoOtra);
    otra->setFocus();
    ASSERT_EQ(area->activeSubWindow(), marcoOtra);
    Exec(QStringLiteral("UPDATE Sistema SET CuitNumero = '99-9'"));  // not this window's column
    area->setActiveSubWindow(Marco(w));
    QCoreApplication::processEvents();

    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(w->Controller(), controlador) << "the activation ran once";
    EXPECT_EQ(w->TxtData(1)->Text(), "SIN GRABAR");
    EXPECT_EQ(w->TxtData(2)->Text(), "4444");
    EXPECT_EQ(w->TxtData(5)->Text(), "20-1");
    EXPECT_EQ(w->DataObject()->Campos(QStringLiteral("Direccion")), vb::Variant("SIN GRABAR"));
    EXPECT_EQ(Guardado("Direccion"), "Calle 1");

    QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
    EXPECT_TRUE(estandar.isEmpty()) << estandar.join(u'|').toStdString();
    EXPECT_EQ(Guardado("Direccion"), "SIN GRABAR");
    EXPECT_EQ(Guardado("Telefono"), "4444");
    EXPECT_EQ(Guardado("CuitNumero"), "99-9") << "a column left alone is not written back";

    // "&Salir" closes; what was not written goes with the window, the next opening reads.
    Escribir(w->TxtData(1), QStringLiteral("DESCARTADA"));
    QPointer<frmParametros> vivo(w);
    QTest::mouseClick(w->CmdABM(2), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Guardado("Direccion"), "SIN GRABAR");
    frmParametros* otraVez = Abrir();
    ASSERT_TRUE(otraVez);
    EXPECT_EQ(otraVez->TxtData(1)->Text(), "SIN GRABAR");
    EXPECT_EQ(otraVez->TxtData(5)->Text(), "99-9");
}

TEST_F(ParametrosTest, WithoutARowTheFieldsAreEmptyNoButtonAddsOneAndAnEditReportsTheMissingRow)
{
    Exec(QStringLiteral("DELETE FROM Sistema"));
    frmParametros* w = Abrir();
    ASSERT_TRUE(w);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_TRUE(boxes.isEmpty());
    for (forms::TextBox* t : w->TxtData.Elements()) {
        EXPECT_EQ(t->Text(), "") << forms::DataField(t).toStdString();
    }
    EXPECT_EQ(forms::Tag(w->TxtData(3)), "C(100)") << "the masks come from the columns, not the row";
    EXPECT_EQ(w->CmdABM(0)->text(), "&Aceptar") << "the display's add answers to no button here";

    QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
    EXPECT_TRUE(estandar.isEmpty()) << "nothing to write is no failure";
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    ASSERT_EQ(estandar.size(), 1) << "the missing row is said";
    EXPECT_TRUE(estandar[0].contains(QString::number(vb::ErrNumber::NoCurrentRecord)));

    // A field changed and left, and again at the button that would write it.
    Escribir(w->TxtData(1), QStringLiteral("calle 2"));
    QTest::keyClick(w->TxtData(1), Qt::Key_Tab);
    QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
    ASSERT_EQ(Origins(), (QStringList{"frmParametros.txtData_Validate", "frmParametros.cmdABM_Click"}));
    for (const maintest::Reported& r : reported) {
        EXPECT_EQ(r.err.Number, vb::ErrNumber::NoCurrentRecord);
        EXPECT_TRUE(r.err.Source.contains(QStringLiteral("clsSistema | .Let Campos")))
            << r.err.Source.toStdString();
    }
    EXPECT_EQ(w->TxtData(1)->Text(), "CALLE 2");
    EXPECT_EQ(Read("SELECT count(*) FROM Sistema"), "0");
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
