// The systems window offscreen on a real database, opened from the main window and driven
// through its handlers, keys and mouse: opening and reopening, add, edit, delete, the key
// box, the grid, the empty table, the order, the unload.

#include "tests/security/FrmSistemasFixture.h"

#include "platform/forms/Measures.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/vb/Runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QSignalSpy>

#include <functional>

using testsecurity::FrmSistemasTest;

namespace {

// Opens the systems window through the main window, acts on it by handler, key or mouse, then
// compares three views of the outcome: the boxes, the grid and the rows stored in the table. The
// fixture collects reported errors and message boxes, and takes queued answers for the boxes that
// ask. Closing is part of the contract, since it is refused during an edit and releases the
// controller. These starting rows read key, name, database and deleted mark, so system 5 begins as
// deleted; tests that save or delete are checked against them.
const QStringList kFilas = {"1|SEGURIDAD|NULL|0", "2|OTRO|NULL|0", "5|VENTAS|ventas|1"};

}  // namespace

TEST_F(FrmSistemasTest, OpensOnTheFirstSystemByNameWithEveryRowListed)
{
    FrmSistemas* w = Abrir();
    ASSERT_TRUE(w && w->Activated());
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
    EXPECT_EQ(w->windowTitle(), "Sistemas");
    // Sized to its frames at its load, before the main window framed it: 8345 x 6645 outer.
    EXPECT_NEAR(forms::PixelsToTwips(w->width()), 8345 - 90, 15);
    EXPECT_NEAR(forms::PixelsToTwips(w->height()), 6645 - 450, 15);
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    EXPECT_EQ(w->cmbOrden->List(0), "Nombre");
    EXPECT_EQ(w->cmbOrden->List(1), "SistemaId");
    EXPECT_EQ(w->Controller()->orden(), "Nombre");
    EXPECT_EQ(forms::DataField(w->TxtData(0)), "SistemaId");
    EXPECT_EQ(forms::DataField(w->TxtData(1)), "Nombre");
    EXPECT_EQ(forms::DataField(w->TxtData(2)), "BaseDatos");
    EXPECT_EQ(forms::BackColor(w->TxtData(0)), 0x80000018L);
    QStringList etiquetas;
    for (int i : {0, 1, 2, 3})
        etiquetas << w->lblData(i)->text();
    EXPECT_EQ(etiquetas, (QStringList{"Código", "Sistema", "Orden", "Base de Datos"}));
    EXPECT_EQ(Campos(w), "2|OTRO|");
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../1");
    EXPECT_TRUE(w->CmdABM(0)->hasFocus());
    EXPECT_EQ(w->CmdABM(7)->toolTip(), "Navegar al Ultimo Registro de  Sistemas");
    EXPECT_EQ(w->CmdABM(0)->toolTip(), "Agregar Sistemas / Guardar Cambios");
    EXPECT_FALSE(w->FraData(0)->isEnabled());
    EXPECT_TRUE(w->FraData(1)->isEnabled());

    const grid::FlexGrid* g = w->FgrData(0);
    EXPECT_EQ(g->Rows(), 4) << "the deleted system is listed";
    EXPECT_EQ(Columna(g, 1), (QStringList{"SEGURIDAD", "OTRO", "VENTAS"}));
    QStringList titulos, anchos;
    for (int c = 0; c < g->Cols(); ++c) {
        titulos << g->TextMatrix(0, c);
        anchos << QString::number(g->ColWidth(c));
    }
    EXPECT_EQ(titulos, (QStringList{"SistemaId", "Nombre", "BaseDatos", "Borrado"}));
    EXPECT_EQ(anchos, (QStringList{"1200", "6100", "1000", "0"}));
    EXPECT_EQ(g->Row(), 0);

    // Buttons 2 and 9 lie under the order bar, enabled all the same.
    for (int i : {2, 9}) {
        QPushButton* b = w->CmdABM(i);
        EXPECT_EQ(b->parentWidget(), w);
        EXPECT_TRUE(b->isEnabled()) << i;
        EXPECT_TRUE(w->fraOrden(2)->geometry().intersects(b->geometry())) << i;
        const QList<QObject*> hermanos = w->children();
        EXPECT_GT(hermanos.indexOf(w->fraOrden(2)), hermanos.indexOf(b)) << "the bar lies above " << i;
    }
    EXPECT_EQ(w->Twips().Left(w->CmdABM(8)), 6960);
    EXPECT_EQ(w->Twips().Top(w->TxtData(1)), 1740);
    EXPECT_EQ(w->Twips().Width(w->TxtData(2)), 6060);
    EXPECT_EQ(w->Twips().Width(w->SSTData), 8100);
    EXPECT_EQ(w->SSTData->TabCaption(1), "Selección");
    EXPECT_EQ(w->SSTData->TabCaption(2), "Datos");
}

TEST_F(FrmSistemasTest, ReopeningWiresTheWindowAfresh)
{
    FrmSistemas* w = Abrir();
    Boton(w, 7);
    ASSERT_EQ(w->TxtData(1)->Text(), "VENTAS");
    // Switching to another child window and back runs nothing again.
    Principal().mnuFunciones_Click();
    Principal().mnuSistemas_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->TxtData(1)->Text(), "VENTAS");
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    EXPECT_TRUE(Cerrar(w));
    FrmSistemas* otra = Abrir();
    ASSERT_TRUE(otra && otra->Activated());
    EXPECT_EQ(otra->cmbOrden->ListCount(), 2);
    EXPECT_EQ(otra->FgrData(0)->Rows(), 4);
    EXPECT_EQ(otra->TxtData(1)->Text(), "OTRO");
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}

TEST_F(FrmSistemasTest, AnAddSavedReloadsTheGridWithTheLastColumnStillHidden)
{
    FrmSistemas* w = Abrir();
    // Button 0 has two roles: it starts an add while consulting and saves while adding or editing.
    // The same index is therefore pressed again below to store the record.
    Boton(w, 0);
    EXPECT_EQ(Estado(w), "&Grabar/&Cancelar/Agregando.../2");
    EXPECT_TRUE(w->TxtData(1)->hasFocus());
    EXPECT_FALSE(w->TxtData(0)->isReadOnly()) << "a new system's key is typed";
    EXPECT_FALSE(w->cmbOrden->isEnabled());
    Escribir(w->TxtData(0), QStringLiteral("12"));
    Escribir(w->TxtData(1), QStringLiteral("compras"));
    Escribir(w->TxtData(2), QStringLiteral("BaseCompras"));
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
    // Typed text is stored in capitals, so compras becomes COMPRAS. The seeded ventas keeps its
    // small letters because it never passed through the boxes.
    EXPECT_EQ(Filas(), kFilas + QStringList{"12|COMPRAS|BASECOMPRAS|0"});
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../1");
    EXPECT_EQ(Campos(w), "12|COMPRAS|BASECOMPRAS");
    const grid::FlexGrid* g = w->FgrData(0);
    // Four systems and the heading. The widths are checked again because the save refills the
    // grid, and a refill that lost the zero width would expose the deleted mark.
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_TRUE(Columna(g, 1).contains("COMPRAS"));
    EXPECT_EQ(g->ColWidth(2), 1000);
    EXPECT_EQ(g->ColWidth(3), 0);
    EXPECT_TRUE(w->cmbOrden->isEnabled());
}

TEST_F(FrmSistemasTest, ADeleteStoresTheMarkAndLeavesTheRowListed)
{
    FrmSistemas* w = Abrir();
    // The answer must be queued before the button is pressed, because the question is asked inside
    // the handler. No leaves the table untouched; Yes, queued next, changes only the mark of
    // system 2 from 0 to 1.
    respuestas = {forms::MsgBoxResult::No};
    Boton(w, 2);
    EXPECT_EQ(Filas(), kFilas);
    respuestas = {forms::MsgBoxResult::Yes};
    Boton(w, 2);
    // Two presses, two questions with the same text: the refused delete asked as well.
    EXPECT_EQ(Textos(true), (QStringList{basError::Mensajes(0), basError::Mensajes(0)}));
    EXPECT_EQ(Filas(), (QStringList{"1|SEGURIDAD|NULL|0", "2|OTRO|NULL|1", "5|VENTAS|ventas|1"}));
    EXPECT_EQ(Campos(w), "2|OTRO|");
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../1");
    // The grid is not reloaded: the row stays as it was listed.
    const grid::FlexGrid* g = w->FgrData(0);
    EXPECT_EQ(g->Rows(), 4);
    // Grid row 2 is system 2, the second by key. It still shows 0 here while the table already
    // holds 1.
    EXPECT_EQ(g->TextMatrix(2, 1), "OTRO");
    EXPECT_EQ(g->TextMatrix(2, 3), "0");
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}

// Refused saves: the window stays adding with what was typed and nothing is stored. A field
// the window refuses takes the focus (the box bound to the column the error names); the
// server's refusal leaves it where it was.
TEST_F(FrmSistemasTest, ARefusedAddKeepsTheTypedValues)
{
    struct Caso {
        const char* caso;
        const char* clave;
        const char* nombre;
        long numero;
        const char* fuente;  // the start of the error's source
        const char* caja;    // the box shown, start of its text
        int foco;            // the box with the focus afterwards
    } casos[] = {
        {"sin nombre", "12", "   ", 1, "Nombre", "Ingrese Datos, es Obligatorio el Campo:  Nombre", 1},
        {"clave repetida", "1", "otro seguridad", ado::ErrNumber::IntegrityViolation, "", " Error: ", 2},
        // The key is typed here, not assigned by the server: an empty one is the user's to fill.
        {"sin clave", "", "sin clave", 1, "SistemaId", "Ingrese Datos, es Obligatorio el Campo:  SistemaId",
         0},
        {"sin clave ni nombre", "", "", 1, "Nombre", "Ingrese Datos, es Obligatorio el Campo:  Nombre", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        errores.clear();
        cajas.clear();
        FrmSistemas* w = Abrir();
        Boton(w, 0);
        Escribir(w->TxtData(0), QString::fromUtf8(c.clave));
        Escribir(w->TxtData(1), QString::fromUtf8(c.nombre));
        Escribir(w->TxtData(2), QStringLiteral("base"));
        Boton(w, 0);  // from the last box, which has the focus
        ASSERT_EQ(Origenes(), QStringList{"frmSistemas.cmdAbm_Click"});
        EXPECT_EQ(errores[0].numero, c.numero);
        EXPECT_TRUE(errores[0].fuente.startsWith(QString::fromUtf8(c.fuente)))
            << errores[0].fuente.toStdString();
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].texto.startsWith(QString::fromUtf8(c.caja))) << cajas[0].texto.toStdString();
        EXPECT_EQ(Estado(w), "&Grabar/&Cancelar/Agregando.../2");
        EXPECT_EQ(Campos(w), QString::fromUtf8(c.clave) + u'|' + vb::UCase(QString::fromUtf8(c.nombre)) +
                                 QStringLiteral("|BASE"));
        EXPECT_TRUE(w->TxtData(c.foco)->hasFocus()) << c.foco;
        EXPECT_EQ(Filas(), kFilas);
        respuestas = {forms::MsgBoxResult::Yes};
        Boton(w, 1);
        EXPECT_TRUE(Cerrar(w));
    }
}

// While editing, the key box shows the key and takes no edit by any way in; the save changes
// the rest and leaves the stored key as it was.
TEST_F(FrmSistemasTest, AnEditCannotChangeTheStoredKey)
{
    FrmSistemas* w = Abrir();
    Boton(w, 1);
    EXPECT_EQ(Estado(w), "&Grabar/&Cancelar/Editando.../2");
    forms::TextBox* clave = w->TxtData(0);
    EXPECT_TRUE(clave->isReadOnly());
    EXPECT_TRUE(clave->isEnabledTo(w)) << "it still shows and copies";
    forms::SetFocus(clave);
    ASSERT_TRUE(clave->hasFocus());
    // Each way of changing text is tried in turn: typing, both delete keys, the paste shortcut and
    // a paste from code. End and Home place the caret so that Backspace and Delete each have the
    // character 2 next to them to remove.
    QTest::keyClicks(clave, QStringLiteral("79"));
    QTest::keyClick(clave, Qt::Key_End);
    QTest::keyClick(clave, Qt::Key_Backspace);
    QTest::keyClick(clave, Qt::Key_Home);
    QTest::keyClick(clave, Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("44"));
    QTest::keyClick(clave, Qt::Key_V, Qt::ControlModifier);
    clave->PasteText(QStringLiteral("45"));
    EXPECT_EQ(clave->Text(), "2");
    // An unchanged text is not enough: the box must not be flagged as changed either, as nothing
    // was edited.
    EXPECT_FALSE(forms::DataChanged(clave));
    Escribir(w->TxtData(1), QStringLiteral("otro nombre"));
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
    EXPECT_EQ(Filas(), (QStringList{"1|SEGURIDAD|NULL|0", "2|OTRO NOMBRE|NULL|0", "5|VENTAS|ventas|1"}));
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../1");
    // An add after the edit types its key again.
    Boton(w, 0);
    EXPECT_FALSE(w->TxtData(0)->isReadOnly());
    Escribir(w->TxtData(0), QStringLiteral("8"));
    EXPECT_EQ(w->TxtData(0)->Text(), "8");
    // Confirms the cancel of the add. The typed 8 is dropped and the window returns to system 2,
    // with the name saved above.
    respuestas = {forms::MsgBoxResult::Yes};
    Boton(w, 1);
    EXPECT_EQ(Campos(w), "2|OTRO NOMBRE|");
}

TEST_F(FrmSistemasTest, ASaveByItsAccessKeyTakesTheLastTypedValue)
{
    FrmSistemas* w = Abrir();
    Boton(w, 1);
    Escribir(w->TxtData(2), QStringLiteral("otra_base"));
    ASSERT_TRUE(w->TxtData(2)->hasFocus());
    // Alt+G is the access key of "&Grabar". It is sent to the box being edited, so its last value
    // has to be taken before the save runs.
    QTest::keyClick(w->TxtData(2), Qt::Key_G, Qt::AltModifier);
    // Qt presses a button by its access key with a short animation and clicks it when that ends,
    // so the handler runs after keyClick returned. The check keeps the event loop turning until
    // the caption shows that the save is over.
    QTRY_COMPARE(w->CmdABM(0)->text(), QStringLiteral("&Agregar"));
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
    EXPECT_EQ(Filas().value(1), "2|OTRO|OTRA_BASE|0");
}

// Double-click and Enter open the current row on tab "Datos"; on the header row they open
// nothing and still show the tab. Enter then goes on to the next control.
TEST_F(FrmSistemasTest, TheGridOpensItsCurrentRow)
{
    FrmSistemas* w = Abrir();
    grid::FlexGrid* g = w->FgrData(0);
    struct Caso {
        int fila;
        bool enter;
        const char* campos;
    } casos[] = {
        {0, false, "2|OTRO|"},
        {1, false, "1|SEGURIDAD|"},
        {3, true, "5|VENTAS|ventas"},
        {0, true, "5|VENTAS|ventas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        w->SSTData->SetTab(1);
        forms::SetFocus(g);
        ASSERT_TRUE(g->hasFocus());
        g->SetRow(c.fila);
        if (c.enter)
            QTest::keyClick(g, Qt::Key_Return);
        else
            w->fgrData_DblClick();
        EXPECT_EQ(Campos(w), c.campos);
        EXPECT_EQ(w->SSTData->Tab(), 2);
        EXPECT_FALSE(w->FraData(1)->isVisibleTo(w->SSTData->Page(1)));
        if (c.enter) {
            EXPECT_FALSE(g->hasFocus()) << "the Enter tabbed on";
        }
    }
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../2");
    // No mouse button sorts this grid.
    g->SetCol(1);
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    EXPECT_EQ(Columna(g, 1), (QStringList{"SEGURIDAD", "OTRO", "VENTAS"}));
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}

// "B&uscar" looks the table up by name, deleted systems included, and shows the chosen one on
// tab "Datos"; "&Consultar" does nothing.
TEST_F(FrmSistemasTest, BuscarShowsTheChosenSystemAndConsultarDoesNothing)
{
    FrmSistemas* w = Abrir();
    Boton(w, 9);
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../1");
    EXPECT_EQ(Campos(w), "2|OTRO|");
    QStringList filas;
    elegir = [&](Ayudas_Gral& d) {
        EXPECT_EQ(d.windowTitle(), "Sistemas");
        for (int r = 1; r < d.Grilla->Rows(); ++r)
            filas << d.Grilla->TextMatrix(r, 1);
        d.Grilla->SetRow(3);
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    };
    Boton(w, 3);
    EXPECT_EQ(filas, (QStringList{"OTRO", "SEGURIDAD", "VENTAS"}));
    EXPECT_EQ(w->TxtAux1->Text(), "5");
    EXPECT_EQ(w->TxtAux2->Text(), "VENTAS");
    EXPECT_TRUE(w->TxtAux1->isHidden());
    EXPECT_EQ(Campos(w), "5|VENTAS|ventas");
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../2");
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}

TEST_F(FrmSistemasTest, AnEmptyTableOpensAddingAndClosesWithoutATerminado)
{
    Principal();  // signed in first: sign-in reads the console's own system
    Exec("DELETE FROM Sistemas");
    FrmSistemas* w = Abrir();
    QSignalSpy terminado(w, &FrmSistemas::Terminado);
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
    EXPECT_EQ(Estado(w), "&Grabar/&Cancelar/Agregando.../2");
    EXPECT_EQ(w->cmbOrden->ListCount(), 2);
    // Only the heading is left in the grid.
    EXPECT_EQ(w->FgrData(0)->Rows(), 1);
    EXPECT_TRUE(w->CmdABM(0)->hasFocus());
    EXPECT_FALSE(w->TxtData(0)->isReadOnly());
    // With no record to go back to, the cancel is answered with a message and the window stays
    // adding.
    Boton(w, 1);
    EXPECT_EQ(Textos(true), QStringList{basError::Mensajes(14)});
    EXPECT_EQ(Estado(w), "&Grabar/&Cancelar/Agregando.../2");
    // Puts an unsaved value in the box, so that the close has something to discard.
    Escribir(w->TxtData(0), QStringLiteral("3"));
    Boton(w, 8);
    // Deletion by deleteLater waits for the event loop. Delivering those events now makes sure the
    // window is really gone before the main window is asked for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Principal().OpenChild(QStringLiteral("FrmSistemas")), nullptr);
    EXPECT_EQ(terminado.count(), 0);
    // The one box is still that of the cancel: the close asked nothing and, unlike one during an
    // edit, was not refused.
    EXPECT_EQ(Textos(true).size(), 1);
    EXPECT_TRUE(Filas().isEmpty());
}

// The order combo decides how the buttons step and where a cancel returns.
TEST_F(FrmSistemasTest, TheOrderDecidesTheSteps)
{
    Exec("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (3, 'OTRO'), (4, 'ANA')");
    FrmSistemas* w = Abrir();
    struct Paso {
        int orden;  // list index of cmbOrden
        int boton;
        const char* clave;
    } pasos[] = {
        {0, 4, "4"}, {0, 6, "2"}, {0, 6, "3"}, {0, 6, "1"}, {0, 6, "5"},
        {0, 6, "5"}, {0, 5, "1"}, {1, 4, "1"}, {1, 6, "2"}, {1, 6, "3"},
        {1, 6, "4"}, {1, 7, "5"}, {1, 5, "4"}, {1, 4, "1"}, {1, 5, "1"},
    };
    for (const Paso& p : pasos) {
        w->cmbOrden->SetListIndex(p.orden);
        Boton(w, p.boton);
        EXPECT_EQ(w->TxtData(0)->Text(), p.clave) << p.orden << " " << p.boton;
    }
    // By key, a cancel goes back to the record shown before the edit.
    Boton(w, 6);
    ASSERT_EQ(w->TxtData(0)->Text(), "2");
    Boton(w, 1);
    Escribir(w->TxtData(1), QStringLiteral("cambiado"));
    respuestas = {forms::MsgBoxResult::Yes};
    Boton(w, 1);
    EXPECT_EQ(Campos(w), "2|OTRO|");
    EXPECT_EQ(Estado(w), "&Agregar/&Editar/Consultando.../2");
    EXPECT_EQ(Filas().value(1), "2|OTRO|NULL|0");
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}

// Terminado tells the key of a stored record only; every unload lets the data object and the
// controller go and clears the mark.
TEST_F(FrmSistemasTest, TheUnloadTellsTheKeyOfAStoredRecordOnly)
{
    struct Caso {
        const char* caso;
        std::function<void(FrmSistemas*)> antes;
        int eventos;
    } casos[] = {
        {"mostrando", [](FrmSistemas* w) { Boton(w, 7); }, 1},
        {"fila quitada por otra consola",
         [this](FrmSistemas* w) {
             Exec("DELETE FROM Sistemas WHERE SistemaId = 1");
             w->FgrData(0)->SetRow(1);
             w->fgrData_DblClick();
             errores.clear();
         },
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        FrmSistemas* w = Abrir();
        QSignalSpy terminado(w, &FrmSistemas::Terminado);
        QPointer<clsABM> abm(w->Controller());
        c.antes(w);
        EXPECT_TRUE(Cerrar(w));
        EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
        EXPECT_TRUE(abm.isNull());
        ASSERT_EQ(terminado.count(), c.eventos);
        if (c.eventos) {
            EXPECT_EQ(terminado[0][0].toString(), "Sistemas");
            EXPECT_EQ(terminado[0][1].value<std::int32_t>(), 5);
        }
    }
}

TEST_F(FrmSistemasTest, TheCloseBoxRefusesWhileEditing)
{
    FrmSistemas* w = Abrir();
    Boton(w, 1);
    EXPECT_FALSE(Cerrar(w));
    EXPECT_EQ(Textos(true), QStringList{basError::Mensajes(5)});
    EXPECT_TRUE(w->Activated());
    EXPECT_EQ(Estado(w), "&Grabar/&Cancelar/Editando.../2");
    EXPECT_TRUE(w->TxtData(0)->isReadOnly());
}

TEST_F(FrmSistemasTest, EnterInATextBoxMovesOnAndLeavingItReportsItOnce)
{
    struct Contada : FrmSistemas {
        void txtData_Validate(int Index, bool& Cancel) override
        {
            ++validaciones[Index];
            FrmSistemas::txtData_Validate(Index, Cancel);
        }
        QMap<int, int> validaciones;
    };
    // Registered under the window's name, so the main window opens this one.
    forms::RegisterWindow<Contada>(QStringLiteral("FrmSistemas"));
    auto* w = static_cast<Contada*>(Abrir());
    ASSERT_TRUE(w->Activated());
    Boton(w, 1);
    ASSERT_TRUE(w->TxtData(1)->hasFocus());
    QTest::keyClicks(w->TxtData(1), QStringLiteral("x"));
    QTest::keyClick(w->TxtData(1), Qt::Key_Return);
    EXPECT_TRUE(w->TxtData(2)->hasFocus());
    EXPECT_EQ(w->validaciones.value(1), 1);
    QTest::keyClick(w->TxtData(2), Qt::Key_Tab);
    EXPECT_EQ(w->validaciones.value(2), 1);
    forms::RegisterWindow<FrmSistemas>(QStringLiteral("FrmSistemas"));
}

// An activation that cannot reach its table leaves the handlers reporting under the
// window's own names; closing still works and the next opening is wired again.
TEST_F(FrmSistemasTest, AFailedActivationReportsUnderTheWindowsNames)
{
    Principal();
    Exec("ALTER TABLE Sistemas RENAME TO SistemasAparte");
    FrmSistemas* w = Abrir();
    ASSERT_FALSE(errores.isEmpty());
    EXPECT_EQ(errores[0].origen, "frmSistemas.Form_Activate");
    EXPECT_EQ(w->Controller(), nullptr);
    errores.clear();
    bool cancelar = false;
    Boton(w, 0);
    w->txtData_GotFocus(1);
    w->TxtData_LostFocus(2);
    w->cmbOrden_LostFocus();
    w->cmbOrden_Validate(cancelar);
    w->Parametro(QStringLiteral("Otra"), QStringLiteral("OtraId"), QStringLiteral("1"));
    EXPECT_EQ(Origenes(), (QStringList{"frmSistemas.cmdAbm_Click", "frmSistemas.txtData_GotFocus",
                                       "frmSistemas.txtData_Validate", "frmSistemas.cmbOrden_LostFocus",
                                       "frmSistemas.cmbOrden_Validate"}));
    for (const auto& e : errores)
        EXPECT_EQ(e.numero, vb::ErrNumber::ObjectNotSet) << e.origen.toStdString();
    // The unload cannot read the table either; it says so and the window still goes.
    errores.clear();
    EXPECT_TRUE(Cerrar(w));
    EXPECT_EQ(Origenes(), QStringList{"frmSistemas.Form_Unload"});
    errores.clear();
    Exec("ALTER TABLE SistemasAparte RENAME TO Sistemas");
    FrmSistemas* otra = Abrir();
    EXPECT_EQ(Campos(otra), "2|OTRO|");
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}
