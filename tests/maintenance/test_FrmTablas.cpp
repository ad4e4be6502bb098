// The template maintenance window offscreen on a real table, driven through its handlers,
// its keys and its mouse as a user reaches them.

#include "tests/maintenance/FrmTablasFixture.h"

#include "foundation/basError.h"
#include "platform/forms/BoundControls.h"

#include <QSignalSpy>

using tablastest::FrmTablasTest;

namespace {

// Typed key by key, as a keyboard sends characters QTest has no key for.
void Teclear(QWidget* w, const QString& texto)
{
    // Each character goes as its own press and release carrying the text with an unknown key code,
    // so the widget has to react to the text of the event. sendEvent delivers straight to w before
    // returning, whichever widget has the focus.
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

const QString kRubros = QStringLiteral("Rubros");
const QString kRubroId = QStringLiteral("RubroId");

// Packs the mode of the window into one string: the captions of buttons 0 and 1, the state label
// and the tab number. While browsing after opening it reads "&Agregar/&Editar/Consultando.../1";
// in an add the two buttons become "&Grabar" and "&Cancelar" and the tab is 2. The ampersands stay
// because text() returns the caption with its access key mark.
QString estado(FrmTablas* w)
{
    return w->CmdABM(0)->text() + u'/' + w->CmdABM(1)->text() + u'/' + w->lblEstado->text() + u'/' +
           QString::number(w->SSTData->Tab());
}

}  // namespace

TEST_F(FrmTablasTest, ActivationBindsTheTableAndShowsItsFirstRecordByName)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    ASSERT_TRUE(w->Activated());
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(w->windowTitle(), "Rubros");
    EXPECT_EQ(w->cmbOrden->List(0), "Nombre");
    EXPECT_EQ(w->cmbOrden->List(1), "RubroId");
    // Entry 0, Nombre, is the order in force, so the first record is the first by name: ALMACEN
    // with key 2, not FERRETERIA with key 1.
    EXPECT_EQ(w->cmbOrden->ListIndex(), 0);
    EXPECT_EQ(w->Controller()->orden(), "Nombre");
    EXPECT_EQ(forms::DataField(w->TxtData(0)), "RubroId");
    EXPECT_EQ(forms::DataField(w->TxtData(1)), "Nombre");
    EXPECT_EQ(forms::DataField(w->TxtData(2)), "RubroId") << "bound to the key, hidden";
    EXPECT_TRUE(w->TxtData(2)->isHidden());
    EXPECT_TRUE(w->lblData(3)->isHidden());
    EXPECT_EQ(w->TxtData(0)->Text(), "2");
    EXPECT_EQ(w->TxtData(1)->Text(), "ALMACEN");
    EXPECT_EQ(forms::Tag(w->TxtData(1)), "C(50)");
    EXPECT_EQ(estado(w), "&Agregar/&Editar/Consultando.../1");
    // isEnabledTo looks at the box and its parents below the frame, so a disabled frame cannot
    // pass for a disabled key box.
    EXPECT_FALSE(w->TxtData(0)->isEnabledTo(w->FraData(0))) << "the server assigns the key";
    const grid::FlexGrid* g = w->FgrData(0);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(Columna(g, 1), (QStringList{"FERRETERIA", "ALMACEN", "BAZAR"}));
    EXPECT_EQ(g->TextMatrix(0, 0), "RubroId");
    EXPECT_EQ(g->ColWidth(0), 1200);
    EXPECT_EQ(g->ColWidth(1), 6100);
    EXPECT_EQ(g->ColWidth(2), 0);
    EXPECT_EQ(g->Row(), 0) << "the fill leaves the header row current";
    EXPECT_EQ(w->CmdABM(6)->toolTip(), "Navegar al Registro Siguiente de  Rubros");
    EXPECT_EQ(w->cmbOrden->toolTip(), "Seleccione Tipo de Orden de Navegación");
    EXPECT_TRUE(w->CmdABM(0)->hasFocus());
    // A fixed border with close only, and the template's controls as the runtime lists them.
    EXPECT_FALSE(Marco(w)->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    QStringList frames;
    for (QWidget* c : forms::Controls(w))
        if (c->objectName().startsWith("FraData"))
            frames << c->objectName();
    EXPECT_EQ(frames, (QStringList{"FraData_1", "FraData_0"}));
}

TEST_F(FrmTablasTest, AnAddTypedAndSavedWithAClickReloadsTheGrid)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    Boton(w, 0);
    EXPECT_EQ(estado(w), "&Grabar/&Cancelar/Agregando.../2");
    EXPECT_TRUE(w->TxtData(1)->hasFocus());
    EXPECT_EQ(w->TxtData(1)->Text(), "");
    QTest::keyClicks(w->TxtData(1), QStringLiteral("cristaleria"));
    EXPECT_EQ(w->TxtData(1)->Text(), "CRISTALERIA") << "the mask upper-cases as it is typed";
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Read("SELECT Nombre FROM Rubros WHERE RubroId = 4"), "CRISTALERIA");
    EXPECT_EQ(estado(w), "&Agregar/&Editar/Consultando.../1");
    EXPECT_EQ(w->TxtData(0)->Text(), "4") << "the new key is shown";
    EXPECT_EQ(w->FgrData(0)->Rows(), 5);
    EXPECT_EQ(w->FgrData(0)->ColWidth(2), 1550);
    EXPECT_TRUE(w->cmbOrden->isEnabled());
}

TEST_F(FrmTablasTest, ASaveByItsAccessKeyTakesWhatWasTypedWithoutLeavingTheField)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    Boton(w, 1);  // Editar
    ASSERT_TRUE(w->TxtData(1)->hasFocus());
    w->TxtData(1)->selectAll();
    QTest::keyClicks(w->TxtData(1), QStringLiteral("almacenes"));
    // Alt+G is the access key of "&Grabar", the caption button 0 has while editing. The key is
    // sent to the name box, which still has the focus, so the text has to reach the record without
    // the box being left first.
    QTest::keyClick(w->TxtData(1), Qt::Key_G, Qt::AltModifier);
    // QTRY_COMPARE keeps the event loop running and retries until the caption is back to Agregar,
    // so the database is read after the save has ended, even if the shortcut takes effect a moment
    // later.
    QTRY_COMPARE(w->CmdABM(0)->text(), clsABM::Agregar);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Read("SELECT Nombre FROM Rubros WHERE RubroId = 2"), "ALMACENES");
}

TEST_F(FrmTablasTest, AMissingNameIsRefusedAndTheTypedValuesStay)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    Boton(w, 0);
    QTest::keyClicks(w->TxtData(1), QStringLiteral("   "));
    // The first press of button 0 opened the add, so this one is the save. Three blanks count as a
    // missing name: the refusal arrives as a reported error with number 1 and the field name as
    // its source, and the window stays in the add.
    Boton(w, 0);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].origin, "frmTablas.cmdAbm_Click");
    EXPECT_EQ(reported[0].err.Number, 1);
    EXPECT_EQ(reported[0].err.Source, "Nombre");
    EXPECT_EQ(estado(w), "&Grabar/&Cancelar/Agregando.../2");
    EXPECT_EQ(w->TxtData(1)->Text(), "   ");
    EXPECT_TRUE(w->TxtData(1)->hasFocus()) << "back to the fields after a refused save";
    EXPECT_TRUE(w->cmbOrden->isEnabled()) << "enabled before the save was tried";
    EXPECT_EQ(Read("SELECT count(*) FROM Rubros"), "3");
}

TEST_F(FrmTablasTest, CancelReloadsTheRecordShownBeforeTheEditByItsKey)
{
    // antes runs while the edit is open, and null leaves the row alone. nombre and clave are what
    // the window must show after the cancel, which proves that it reads the row again: a rename
    // shows ZAPATERIA, and a deleted row gives way to BAZAR, key 3.
    struct Caso {
        const char* caso;
        const char* antes;   // SQL run while editing
        const char* nombre;  // shown after the cancel
        const char* clave;
    } casos[] = {
        {"editado", nullptr, "ALMACEN", "2"},
        {"renombrado por otra consola", "UPDATE Rubros SET Nombre = 'ZAPATERIA' WHERE RubroId = 2",
         "ZAPATERIA", "2"},
        {"borrado por otra consola", "DELETE FROM Rubros WHERE RubroId = 2", "BAZAR", "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec(QStringLiteral("DELETE FROM Rubros"));
        // Clearing the table's entry in sqlite_sequence makes the automatic keys start at 1 again,
        // so ALMACEN is key 2 in each case. Without it the second case would get keys 4 to 6 and
        // its UPDATE of row 2 would change nothing.
        Exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'Rubros'"));
        for (const char* n : {"FERRETERIA", "ALMACEN", "BAZAR"})
            Exec(QStringLiteral("INSERT INTO Rubros (Nombre) VALUES (?)"), {QString::fromLatin1(n)});
        FrmTablas* w = Abrir(kRubros, kRubroId);
        Boton(w, 1);
        w->TxtData(1)->selectAll();
        QTest::keyClicks(w->TxtData(1), QStringLiteral("otro"));
        if (c.antes)
            Exec(QString::fromUtf8(c.antes));
        boxes.clear();
        // The answer has to be in place before the press that asks. 7 is taken as No and keeps the
        // edit; 6 is taken as Yes and drops it.
        respuestas = {7};
        Boton(w, 1);
        EXPECT_EQ(boxes, QStringList{"Seguro de Cancelar?"});
        EXPECT_EQ(estado(w), "&Grabar/&Cancelar/Editando.../2") << "a no keeps the edit";
        respuestas = {6};
        Boton(w, 1);
        EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
        // The window goes back to browsing but stays on tab 2, where a save returns to tab 1.
        EXPECT_EQ(estado(w), "&Agregar/&Editar/Consultando.../2");
        EXPECT_EQ(w->TxtData(1)->Text(), c.nombre);
        EXPECT_EQ(w->TxtData(0)->Text(), c.clave);
        EXPECT_EQ(Read("SELECT count(*) FROM Rubros WHERE Nombre = 'OTRO'"), "0");
        EXPECT_TRUE(Cerrar(w));
    }
}

TEST_F(FrmTablasTest, BorrarMarksTheRecordAndShowsItAgain)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    // A No leaves Borrado at 0; the Yes that follows sets it to 1. The row itself stays in the
    // table, which is why ALMACEN can still be shown afterwards.
    respuestas = {7};
    Boton(w, 2);
    EXPECT_EQ(Read("SELECT Borrado FROM Rubros WHERE RubroId = 2"), "0");
    respuestas = {6};
    Boton(w, 2);
    EXPECT_EQ(boxes, (QStringList{basError::Mensajes(0), basError::Mensajes(0)}));
    EXPECT_EQ(Read("SELECT Borrado FROM Rubros WHERE RubroId = 2"), "1");
    EXPECT_EQ(w->TxtData(1)->Text(), "ALMACEN");
    EXPECT_EQ(estado(w), "&Agregar/&Editar/Consultando.../1");
}

TEST_F(FrmTablasTest, NavigationStopsAtBothEnds)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    // Each pair is a button and the name shown after it: 4 first, 5 previous, 6 next, 7 last. By
    // name the order is ALMACEN, BAZAR, FERRETERIA, so the opening 5 stays on ALMACEN and the
    // third 6 stays on FERRETERIA.
    const std::pair<int, const char*> pasos[] = {{5, "ALMACEN"},    {6, "BAZAR"},   {6, "FERRETERIA"},
                                                 {6, "FERRETERIA"}, {4, "ALMACEN"}, {7, "FERRETERIA"},
                                                 {5, "BAZAR"}};
    for (const auto& [boton, nombre] : pasos) {
        Boton(w, boton);
        EXPECT_EQ(w->TxtData(1)->Text(), nombre) << boton;
    }
    // By the key when the order combo says so.
    w->cmbOrden->SetListIndex(1);
    // FERRETERIA has key 1 but comes last by name, so the first record tells the two orders apart.
    Boton(w, 4);
    EXPECT_EQ(w->TxtData(1)->Text(), "FERRETERIA");
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FrmTablasTest, BuscarOpensTheLookupAndShowsTheChosenRow)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    drive = [](Ayudas_Gral& d) {
        EXPECT_EQ(d.windowTitle(), "Rubros");
        EXPECT_EQ(d.Grilla->TextMatrix(0, 0), "Código");
        d.Grilla->SetRow(2);  // by name: ALMACEN, BAZAR, FERRETERIA
        QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    };
    Boton(w, 3);
    EXPECT_EQ(lookupsShown, 1);
    // Row 2 of the lookup is BAZAR with key 3. Key and name land in the two auxiliary boxes, and
    // the window then moves to that record on tab 2.
    EXPECT_EQ(w->TxtAux1->Text(), "3");
    EXPECT_EQ(w->TxtAux2->Text(), "BAZAR");
    EXPECT_EQ(w->TxtData(1)->Text(), "BAZAR");
    EXPECT_EQ(w->SSTData->Tab(), 2);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FrmTablasTest, AnEmptyTableOpensIntoAnAddWithItsMasks)
{
    FrmTablas* w = Abrir(QStringLiteral("Vacia"), QStringLiteral("VaciaId"));
    QSignalSpy terminado(w, &FrmTablas::Terminado);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(estado(w), "&Grabar/&Cancelar/Agregando.../2");
    EXPECT_EQ(forms::Tag(w->TxtData(0)), "N(8,0)");
    EXPECT_EQ(forms::Tag(w->TxtData(1)), "C(50)");
    EXPECT_EQ(w->FgrData(0)->Rows(), 1);
    respuestas = {1};
    // Button 1 is Cancelar here. With no record to go back to, the cancel is refused with a
    // message and the add stays open.
    Boton(w, 1);
    EXPECT_EQ(boxes, QStringList{"Imposible Cancelar, Ingrese algún registro"});
    EXPECT_EQ(estado(w), "&Grabar/&Cancelar/Agregando.../2");
    // Closing an add on an empty table asks nothing and raises no event.
    EXPECT_TRUE(Cerrar(w));
    EXPECT_EQ(terminado.count(), 0);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(FrmTablasTest, TheCloseBoxRefusesWhileEditingAndOtherwiseTellsTheKey)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    QSignalSpy terminado(w, &FrmTablas::Terminado);
    Boton(w, 1);
    EXPECT_FALSE(Cerrar(w));
    EXPECT_EQ(boxes, QStringList{basError::Mensajes(5)});
    EXPECT_TRUE(w->Activated());
    Boton(w, 8);  // Salir refuses the same way
    EXPECT_EQ(boxes.size(), 2);
    // The edit is cancelled with a Yes, then button 6 moves from ALMACEN to BAZAR, so the key told
    // on closing is 3, the record shown last, and not the 2 the window opened with.
    respuestas = {6};
    Boton(w, 1);
    Boton(w, 6);
    EXPECT_TRUE(Cerrar(w));
    ASSERT_EQ(terminado.count(), 1);
    EXPECT_EQ(terminado[0][0].toString(), "Rubros");
    EXPECT_EQ(terminado[0][1].value<std::int32_t>(), 3);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FrmTablasTest, SalirClosesTheWindowAndTheControllerGoesAfterTheClick)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    QPointer<clsABM> abm(w->Controller());
    QPointer<FrmTablas> vivo(w);
    Boton(w, 8);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    // Objects given to deleteLater live until their DeferredDelete event is delivered, so
    // controller and window can outlast the click that closed them. This call delivers those
    // events at once; the checks below depend on it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(abm.isNull());
    EXPECT_TRUE(vivo.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(FrmTablasTest, CategoriasShowsItsThirdField)
{
    FrmTablas* w = Abrir(QStringLiteral("Categorias"), QStringLiteral("CategoriaId"));
    EXPECT_FALSE(w->TxtData(2)->isHidden());
    EXPECT_FALSE(w->lblData(3)->isHidden());
    EXPECT_EQ(w->lblData(3)->text(), "Basico");
    EXPECT_EQ(forms::DataField(w->TxtData(2)), "Basico");
    EXPECT_EQ(forms::Tag(w->TxtData(2)), "N(7,3)");
    EXPECT_EQ(w->TxtData(2)->Text(), "1,234.50");
    EXPECT_EQ(w->TxtData(2)->Alignment(), 1);
    // Tabbing through writes nothing: the shown two decimals never replace the stored value.
    Exec(QStringLiteral("UPDATE Categorias SET Basico = 1234.5678"));
    Boton(w, 4);
    Boton(w, 1);
    // The stored 1234.5678 is shown with two decimals. Had leaving the box written the shown text
    // back, the read after the save would give 1234.57.
    w->TxtData(2)->setFocus();
    QTest::keyClick(w->TxtData(2), Qt::Key_Tab);
    Boton(w, 0);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Read("SELECT Basico FROM Categorias"), "1234.5678");
    // A typed value is written as a number.
    Boton(w, 1);
    w->TxtData(2)->setFocus();
    w->TxtData(2)->selectAll();
    QTest::keyClicks(w->TxtData(2), QStringLiteral("2,500.25"));
    EXPECT_EQ(w->TxtData(2)->Text(), "2500.25") << "the mask refuses the comma";
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    EXPECT_EQ(Read("SELECT Basico FROM Categorias"), "2500.25");
    EXPECT_EQ(w->TxtData(2)->Text(), "2,500.25");
}

TEST_F(FrmTablasTest, ActivationRunsOncePerOpening)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    // Button 7 moves to the last record, away from the ALMACEN that activation shows, so a second
    // activation could not go unnoticed.
    Boton(w, 7);
    ASSERT_EQ(w->TxtData(1)->Text(), "FERRETERIA");
    FrmTablas* otra = Abrir(QStringLiteral("Monedas"), QStringLiteral("MonedaId"), false);
    EXPECT_EQ(area->activeSubWindow(), Marco(otra));
    area->setActiveSubWindow(Marco(w));
    area->setActiveSubWindow(Marco(otra));
    area->setActiveSubWindow(Marco(w));
    EXPECT_EQ(w->TxtData(1)->Text(), "FERRETERIA") << "switching back ran no step";
    EXPECT_EQ(w->FgrData(0)->Rows(), 4);
    EXPECT_TRUE(Cerrar(w));
    FrmTablas* otraVez = Abrir(kRubros, kRubroId);
    EXPECT_TRUE(otraVez->Activated());
    EXPECT_EQ(otraVez->TxtData(1)->Text(), "ALMACEN") << "a new opening runs every step";
    EXPECT_TRUE(otra->TxtData(0)->isEnabledTo(otra->FraData(0))) << "a key typed by the user";
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
}

TEST_F(FrmTablasTest, AFailedActivationLeavesHandlersReportingInsteadOfCrashing)
{
    FrmTablas* w = Abrir(QStringLiteral("NoExiste"), QStringLiteral("NoExisteId"));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported[0].origin, "frmTablas.Form_Activate");
    EXPECT_TRUE(w->Activated()) << "the mark stays for this opening";
    // With no controller the handlers below have nothing to work on; each one must report an error
    // and return.
    EXPECT_EQ(w->Controller(), nullptr);
    reported.clear();
    Boton(w, 0);
    // The grid is given one data row by hand with a numeric key in it. The header row opens
    // nothing and a key that is not a number stops at a type mismatch, so without this the double
    // click would not get as far as the missing table.
    w->FgrData(0)->SetCols(1);
    w->FgrData(0)->SetRows(2);
    w->FgrData(0)->SetTextMatrix(1, 0, QStringLiteral("1"));
    w->FgrData(0)->SetRow(1);
    w->fgrData_DblClick();
    w->txtData_GotFocus(1);
    w->cmbOrden_LostFocus();
    w->TxtData_LostFocus(0);
    EXPECT_EQ(Origins(), (QStringList{"frmTablas.cmdAbm_Click", "frmTablas.fgrData_DblClick",
                                      "frmTablas.txtData_GotFocus", "frmTablas.cmbOrden_LostFocus",
                                      "frmTablas.txtData_Validate"}));
    // The data object was made before the failing step: the grid reaches the missing table.
    for (const auto& r : reported)
        if (!r.origin.endsWith("fgrData_DblClick")) {
            EXPECT_EQ(r.err.Number, vb::ErrNumber::ObjectNotSet) << r.origin.toStdString();
        }
    EXPECT_TRUE(Cerrar(w));
}

TEST_F(FrmTablasTest, TheGridOpensARowBySelfOrByEnterAndSortsOnTheRightButton)
{
    FrmTablas* w = Abrir(kRubros, kRubroId);
    grid::FlexGrid* g = w->FgrData(0);
    // The fill left row 0 current, so the double click brings tab 2 forward but keeps ALMACEN;
    // opening row 1 would have shown FERRETERIA.
    w->fgrData_DblClick();  // the title row opens nothing
    EXPECT_EQ(w->SSTData->Tab(), 2);
    EXPECT_EQ(w->TxtData(1)->Text(), "ALMACEN");
    w->SSTData->SetTab(1);
    g->setFocus();
    g->SetRow(3);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(w->TxtData(1)->Text(), "BAZAR");
    EXPECT_EQ(w->SSTData->Tab(), 2);
    // isVisibleTo asks whether the frame would show if its page did, so the answer does not depend
    // on the page being in front. The frame is hidden with tab 2 and shown again with tab 1.
    EXPECT_FALSE(w->FraData(1)->isVisibleTo(w->SSTData->Page(1)));
    w->SSTData->SetTab(1);
    EXPECT_TRUE(w->FraData(1)->isVisibleTo(w->SSTData->Page(1)));
    g->SetRow(1);
    g->SetCol(1);
    // Pressed over column 0 the first time: the current column (1) sorts, not the one below.
    QPoint celda = g->visualRect(g->model()->index(0, 0)).center();
    // The second round presses on column 1 itself. The names come out ascending both times, so
    // sorting a sorted column does not turn it round.
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mousePress(g->viewport(), Qt::RightButton, {}, celda);
        QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, celda);
        EXPECT_EQ(Columna(g, 1), (QStringList{"ALMACEN", "BAZAR", "FERRETERIA"})) << vez;
        g->SetCol(1);
        celda = g->visualRect(g->model()->index(0, 1)).center();
    }
    // A key cell that is not a number opens nothing.
    g->SetTextMatrix(1, 0, QStringLiteral("dos"));
    // Row 1 is the ALMACEN row after the sort; its key text "dos" fails as a type mismatch before
    // the record changes, and BAZAR stays shown.
    g->SetRow(1);
    w->fgrData_DblClick();
    ASSERT_EQ(Origins(), QStringList{"frmTablas.fgrData_DblClick"});
    EXPECT_EQ(reported[0].err.Number, vb::ErrNumber::TypeMismatch);
    EXPECT_EQ(w->TxtData(1)->Text(), "BAZAR");
}

TEST_F(FrmTablasTest, EnterMovesToTheNextControlAndTheKeyBoxTakesDigitsOnly)
{
    FrmTablas* w = Abrir(QStringLiteral("Monedas"), QStringLiteral("MonedaId"), false);
    Boton(w, 0);
    w->TxtData(0)->setFocus();
    QTest::keyClicks(w->TxtData(0), QStringLiteral("1a2-3"));
    EXPECT_EQ(w->TxtData(0)->Text(), "123");
    EXPECT_EQ(w->TxtData(0)->Alignment(), 1);
    QTest::keyClick(w->TxtData(0), Qt::Key_Return);
    EXPECT_TRUE(w->TxtData(1)->hasFocus()) << "Enter, refused by the numeric box, still moves on";
    EXPECT_EQ(forms::BackColor(w->TxtData(0)), 16777215) << "left, so written and white";
    Teclear(w->TxtData(1), QStringLiteral("dólar"));
    QTest::keyClick(w->TxtData(1), Qt::Key_Return);
    EXPECT_FALSE(w->TxtData(1)->hasFocus());
    Boton(w, 0);
    EXPECT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    EXPECT_EQ(Read("SELECT Nombre FROM Monedas WHERE MonedaId = 123"), "DÓLAR");
}

TEST_F(FrmTablasTest, TwoWindowsOnOneRowTheSecondSaveIsRefusedAndKeepsWhatWasTyped)
{
    FrmTablas* a = Abrir(kRubros, kRubroId);
    FrmTablas* b = Abrir(kRubros, kRubroId);
    // Brings a window forward before editing, since the focus check needs it to be the active one.
    // The whole name is left selected, so what is typed later replaces it.
    auto editar = [&](FrmTablas* w) {
        area->setActiveSubWindow(Marco(w));
        Boton(w, 1);
        EXPECT_TRUE(w->TxtData(1)->hasFocus());
        w->TxtData(1)->selectAll();
    };
    // Both edits start before either save, so each window holds ALMACEN as the value it read.
    editar(a);
    editar(b);
    area->setActiveSubWindow(Marco(a));
    QTest::keyClicks(a->TxtData(1), QStringLiteral("primero"));
    QTest::mouseClick(a->CmdABM(0), Qt::LeftButton);
    ASSERT_TRUE(reported.isEmpty()) << Origins().join(u',').toStdString();
    // Text that looks like a statement is only text.
    area->setActiveSubWindow(Marco(b));
    ASSERT_TRUE(b->TxtData(1)->hasFocus());
    QTest::keyClicks(b->TxtData(1), QStringLiteral("x'); drop table rubros; --"));
    QTest::mouseClick(b->CmdABM(0), Qt::LeftButton);
    ASSERT_EQ(Origins(), QStringList{"frmTablas.cmdAbm_Click"});
    // The row no longer holds what the second window read, since the first saved PRIMERO in
    // between. The save is refused, the edit stays open with its text, and the stored name is
    // still the first window's.
    EXPECT_EQ(reported[0].err.Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_EQ(estado(b), "&Grabar/&Cancelar/Editando.../2");
    EXPECT_EQ(b->TxtData(1)->Text(), "X'); DROP TABLE RUBROS; --");
    EXPECT_EQ(Read("SELECT Nombre FROM Rubros WHERE RubroId = 2"), "PRIMERO");
    // Cancelled, the second window shows what the first one saved.
    respuestas = {6};
    Boton(b, 1);
    EXPECT_EQ(b->TxtData(1)->Text(), "PRIMERO");
    EXPECT_EQ(Read("SELECT count(*) FROM Rubros"), "3");
}
