// The user window in the console, offscreen on a real database, driven through its handlers,
// its keys and its mouse: the password typed twice becomes the stored pair only at a save,
// an empty box keeps the stored pair, and the grid never holds it.

#include "tests/shell/UsuariosFixture.h"

#include "foundation/basError.h"
#include "platform/forms/BoundControls.h"
#include "shell/basUsuarios.h"

#include <QSignalSpy>

namespace {

using testshell::UsuariosFixture;

// The tests lean on two pieces of fixture state: cajas collects the message boxes that were shown,
// and respuestas holds the answers for the ones that ask. Both outlast a single click, so a test
// that loops over cases has to clear or refill them itself.
class UsuariosVentana : public UsuariosFixture {};

// These are the captions of buttons 0 and 1 followed by the state text. The same two buttons
// change meaning with the state: 0 adds while browsing and saves while adding or editing, 1 edits
// while browsing and cancels otherwise. A test that presses one in the wrong state does something
// else entirely, which is why the state is checked so often.
const QString kGrabando = QStringLiteral("&Grabar/&Cancelar/Editando...");
const QString kAgregando = QStringLiteral("&Grabar/&Cancelar/Agregando...");
const QString kConsultando = QStringLiteral("&Agregar/&Editar/Consultando...");
const QString kNoIguales = QStringLiteral("Los campos de la contraseña no son iguales");

TEST_F(UsuariosVentana, ActivationShowsTheFirstUserByNameWithAnEmptyPasswordBox)
{
    FrmUsuarios* u = Usuarios();
    ASSERT_TRUE(u);
    EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(u->windowTitle(), "Usuarios");
    EXPECT_EQ(Estado(u), kConsultando);
    EXPECT_EQ(u->TxtData(0)->Text(), QString::number(adminId));
    EXPECT_EQ(u->TxtData(1)->Text(), "ADMIN");
    EXPECT_EQ(u->TxtData(3)->Text(), "ADMIN Apellido");
    EXPECT_EQ(u->TxtData(2)->Text(), "");
    EXPECT_TRUE(u->TxtPassword(0)->isHidden());
    EXPECT_TRUE(u->lblData(6)->isHidden());
    const std::pair<int, const char*> etiquetas[] = {
        {0, "Código"},     {1, "Nombre Usuario"},     {4, "Apellido y Nombre"},
        {3, "Contraseña"}, {6, "Repetir Contraseña"}, {7, "Usuario Deshabilitado"}};
    for (const auto& [i, texto] : etiquetas) {
        EXPECT_EQ(u->lblData(i)->text(), QString::fromUtf8(texto));
    }
    EXPECT_EQ(forms::DataField(u->TxtData(0)), "UsuarioId");
    EXPECT_EQ(forms::DataField(u->TxtData(1)), "Nombre");
    EXPECT_EQ(forms::DataField(u->TxtData(3)), "ApellidoNombre");
    // An empty DataField means the box gets no value from the row, so neither half of the stored
    // pair can reach the screen through binding.
    EXPECT_EQ(forms::DataField(u->TxtData(2)), "") << "the password box is bound to nothing";
    EXPECT_EQ(forms::DataField(u->ChkData(0)), "Deshabilitado");
    EXPECT_EQ(forms::Tag(u->TxtData(2)), "") << "no mask";
    EXPECT_TRUE(u->TxtData(0)->isEnabledTo(u->FraData(0))) << "the key box stays enabled";
    for (forms::TextBox* t : {u->TxtData(2), u->TxtPassword(0)}) {
        EXPECT_EQ(t->echoMode(), QLineEdit::Password);
        EXPECT_EQ(t->MaxLength(), 25) << "a quarter of Password's 100";
    }
    EXPECT_EQ(u->CmdABM(0)->toolTip(), "Agregar Usuarios / Guardar Cambios");
    EXPECT_EQ(u->CmdABM(2)->parentWidget(), u);
    EXPECT_EQ(u->Twips().Left(u->CmdABM(9)), 5610);
    EXPECT_EQ(u->Twips().Left(u->CmdABM(8)), 7965);

    // The grid: every column but the pair, which its model never holds.
    const grid::FlexGrid* g = u->FgrData(0);
    QStringList columnas;
    for (int c = 0; c < g->Cols(); ++c)
        columnas << g->TextMatrix(0, c);
    EXPECT_EQ(columnas, (QStringList{"UsuarioId", "Nombre", "ApellidoNombre", "Deshabilitado", "Borrado"}));
    // The title row counts as a row: titles, ADMIN and JUAN make 3.
    EXPECT_EQ(g->Rows(), 3);
    // The halves of the stored pair are looked for among the cell texts of the whole grid, for
    // both users, so a column added to the model later would be caught here too.
    for (int id : {adminId, juan}) {
        for (const QString& v : Par(id)) {
            EXPECT_FALSE(Celdas(u).contains(v)) << v.toStdString();
        }
    }
    // Borrado stays in the model as column 4 but has width 0, so it takes no room on screen.
    // Column 3 is missing from this list because its width is not set to a fixed figure.
    const std::pair<int, int> anchos[] = {{0, 1200}, {1, 3000}, {2, 3100}, {4, 0}};
    for (const auto& [c, ancho] : anchos) {
        EXPECT_EQ(g->ColWidth(c), ancho) << c;
    }
    EXPECT_GT(g->ColWidth(3), 0) << "Deshabilitado keeps the loader's width";
}

TEST_F(UsuariosVentana, AUserAddedWithAPasswordSignsInWithIt)
{
    FrmUsuarios* u = Usuarios();
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    EXPECT_EQ(Estado(u), kAgregando);
    EXPECT_TRUE(u->TxtData(1)->hasFocus());
    EXPECT_TRUE(u->TxtPassword(0)->isVisible());
    EXPECT_EQ(u->TxtPassword(0)->Text(), "");
    // The key box takes a key, which the server's own replaces.
    Teclear(u->TxtData(0), QStringLiteral("77"));
    Teclear(u->TxtData(1), QStringLiteral("maria"));
    EXPECT_EQ(u->TxtData(1)->Text(), "MARIA") << "the name's mask upper-cases";
    Teclear(u->TxtData(3), QStringLiteral("Maria Mora"));
    // The password box takes any case and any symbol.
    const QString clave = QStringLiteral("s3cr%t-ñ Ok");
    // The text mixes cases and has a symbol, an ñ and a space. The space is accepted because it
    // sits inside the password; at either end it would be refused.
    Teclear(u->TxtData(2), clave);
    EXPECT_EQ(u->TxtData(2)->Text(), clave);
    Teclear(u->TxtPassword(0), clave);
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
    EXPECT_EQ(Estado(u), kConsultando);
    const int maria = Scalar("SELECT UsuarioId FROM Usuarios WHERE Nombre = 'MARIA'").toInt();
    // A missing row gives a null value, which toInt turns into 0, so this stops the test before
    // the later queries use a key that belongs to nobody.
    ASSERT_GT(maria, 0);
    EXPECT_NE(maria, 77);
    EXPECT_EQ(u->TxtData(0)->Text(), QString::number(maria));
    EXPECT_EQ(Clave(maria), clave);
    EXPECT_EQ(Scalar("SELECT ApellidoNombre FROM Usuarios WHERE UsuarioId = ?", {maria}).toString(),
              "MARIA MORA");
    // Back to browsing: the box is empty, the repeat box hidden, the grid reloaded without the pair.
    EXPECT_EQ(u->TxtData(2)->Text(), "");
    EXPECT_TRUE(u->TxtPassword(0)->isHidden());
    // Titles plus ADMIN, JUAN and MARIA: the grid picked up the new row without the window being
    // opened again.
    EXPECT_EQ(u->FgrData(0)->Rows(), 4);
    for (const QString& v : Par(maria)) {
        EXPECT_FALSE(Celdas(u).contains(v));
    }

    // The grant is in place before both sign-ins, so the two answers differ by the password alone.
    // The name is accepted in lower case although it was stored as MARIA, while the password in
    // upper case counts as wrong.
    Grant(maria, {QStringLiteral("mnuTablas"), QStringLiteral("mnuUsuarios")});
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("maria"), clave), basUsuarios::IngresoOk);
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("maria"), clave.toUpper()),
              basUsuarios::IngresoClaveErronea);
}

TEST_F(UsuariosVentana, AnEditThatLeavesTheBoxesAloneKeepsTheStoredPair)
{
    FrmUsuarios* u = Usuarios();
    Boton(u, 6);  // JUAN, after ADMIN by name
    ASSERT_EQ(u->TxtData(1)->Text(), "JUAN");
    // The pair itself is kept for comparison, not the password it stands for, so a save that wrote
    // the same password again as a different pair would fail the test.
    const QStringList antes = Par(juan);
    Boton(u, 1);
    EXPECT_EQ(Estado(u), kGrabando);
    EXPECT_TRUE(u->TxtPassword(0)->isVisible());
    // Selecting the old text makes the typing replace it; otherwise the new name would be mixed
    // with the stored one.
    u->TxtData(3)->selectAll();
    Teclear(u->TxtData(3), QStringLiteral("Juan Perez"));
    // Tabbing through the password boxes writes nothing.
    forms::SetFocus(u->TxtData(2));
    forms::SetFocus(u->TxtPassword(0));
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    EXPECT_EQ(Estado(u), kConsultando);
    EXPECT_EQ(Par(juan), antes);
    EXPECT_EQ(Scalar("SELECT ApellidoNombre FROM Usuarios WHERE UsuarioId = ?", {juan}).toString(),
              "JUAN PEREZ");
    // A user saved without a password keeps none, and sign-in refuses it as a wrong one.
    Exec("UPDATE Usuarios SET Password = NULL, Nro = NULL WHERE UsuarioId = ?", {juan});
    Boton(u, 1);
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    EXPECT_TRUE(Scalar("SELECT Password FROM Usuarios WHERE UsuarioId = ?", {juan}).isNull());
    Grant(juan, {QStringLiteral("mnuTablas")});
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QString()),
              basUsuarios::IngresoClaveErronea);
}

// What the two boxes hold at "&Grabar" and what the window answers: a box, and no save.
TEST_F(UsuariosVentana, APasswordThatCannotSignInIsRefusedAndBothBoxesStayAsTyped)
{
    // The first four cases differ between the boxes: one side empty, the other side empty, another
    // letter, another case. The rest are typed alike twice, so they pass the comparison and reach
    // the checks on the text itself. Three spaces are therefore refused for their spaces and not
    // taken as a box left empty. The ā of the last case is U+0101, just past the 255 of Latin-1,
    // whereas the ñ accepted in an earlier test is 241.
    struct Caso {
        const char* clave;
        const char* repetida;
        QString aviso;
    } casos[] = {
        {"abc", "", kNoIguales},
        {"", "abc", kNoIguales},
        {"abc", "abd", kNoIguales},
        {"Abc", "abc", kNoIguales},
        {" abc", " abc", QStringLiteral("La contraseña no puede empezar ni terminar con espacios")},
        {"abc ", "abc ", QStringLiteral("La contraseña no puede empezar ni terminar con espacios")},
        {"   ", "   ", QStringLiteral("La contraseña no puede empezar ni terminar con espacios")},
        {"clave\u0101", "clave\u0101",
         QStringLiteral("La contraseña contiene un carácter que no se puede guardar")},
    };
    FrmUsuarios* u = Usuarios();
    Boton(u, 6);
    const QStringList antes = Par(juan);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave + std::string(" / ") + c.repetida);
        // One window serves every case, so the boxes of the previous round must go before this
        // round's single message is compared.
        cajas.clear();
        Boton(u, 1);
        ASSERT_EQ(Estado(u), kGrabando);
        u->TxtData(2)->SetText(QString::fromUtf8(c.clave));
        u->TxtPassword(0)->SetText(QString::fromUtf8(c.repetida));
        Boton(u, 0);
        // The whole list is compared, so a second message after the first would fail as well.
        EXPECT_EQ(Textos(true), QStringList{c.aviso});
        EXPECT_EQ(Estado(u), kGrabando);
        EXPECT_EQ(u->TxtData(2)->Text(), QString::fromUtf8(c.clave));
        EXPECT_EQ(u->TxtPassword(0)->Text(), QString::fromUtf8(c.repetida));
        EXPECT_TRUE(u->TxtPassword(0)->isVisible());
        EXPECT_EQ(Par(juan), antes);
        // The cancel asks for confirmation during the click, so the answer has to be queued before
        // it. Going back to browsing also matters for the next case, where button 1 must mean edit
        // again.
        respuestas = {6};  // yes, cancel
        Boton(u, 1);
        EXPECT_EQ(Estado(u), kConsultando);
        EXPECT_EQ(u->TxtData(2)->Text(), "");
        EXPECT_TRUE(u->TxtPassword(0)->isHidden());
    }
}

TEST_F(UsuariosVentana, APasswordTypedAndClearedIsNeverSaved)
{
    FrmUsuarios* u = Usuarios();
    Boton(u, 6);
    const QStringList antes = Par(juan);

    // Typed, left, cleared: leaving the box writes nothing.
    Boton(u, 1);
    Teclear(u->TxtData(2), QStringLiteral("nueva"));
    forms::SetFocus(u->TxtData(3));
    u->TxtData(2)->SetText(QString());
    // The repeat box was never filled, so both boxes are empty at this save and it takes the same
    // path as an edit that never touched them.
    Boton(u, 0);
    EXPECT_EQ(Estado(u), kConsultando);
    EXPECT_EQ(Par(juan), antes);

    // Typed twice, the save refused for the blank name, then cleared: the refused try's pair
    // does not ride along with the next save.
    Boton(u, 1);
    u->TxtData(1)->selectAll();
    Teclear(u->TxtData(1), QStringLiteral("   "));
    Teclear(u->TxtData(2), QStringLiteral("nueva"));
    Teclear(u->TxtPassword(0), QStringLiteral("nueva"));
    Boton(u, 0);
    // Three spaces count as no name. The text is catalogue message 7 followed by the name of the
    // field; the equal passwords raise no message of their own.
    EXPECT_EQ(Textos(false), QStringList{basError::Mensajes(7) + QStringLiteral(" Nombre")});
    EXPECT_EQ(Estado(u), kGrabando);
    EXPECT_EQ(u->TxtData(2)->Text(), "nueva");
    EXPECT_EQ(u->TxtPassword(0)->Text(), "nueva");
    u->TxtData(1)->selectAll();
    Teclear(u->TxtData(1), QStringLiteral("juancho"));
    u->TxtData(2)->SetText(QString());
    u->TxtPassword(0)->SetText(QString());
    Boton(u, 0);
    EXPECT_EQ(Estado(u), kConsultando);
    // The new name proves that this save did write the row, so the unchanged pair below means that
    // "nueva" from the refused attempt was really dropped and not that nothing was saved.
    EXPECT_EQ(Scalar("SELECT Nombre FROM Usuarios WHERE UsuarioId = ?", {juan}).toString(), "JUANCHO");
    EXPECT_EQ(Par(juan), antes);

    // Typed twice after a refused try: the new one is stored, once.
    Boton(u, 1);
    // The first try differs in the last letter and is refused; correcting the repeat box alone is
    // enough for the next one, because the first box kept its text.
    u->TxtData(2)->SetText(QStringLiteral("otra"));
    u->TxtPassword(0)->SetText(QStringLiteral("otro"));
    Boton(u, 0);
    u->TxtPassword(0)->SetText(QStringLiteral("otra"));
    Boton(u, 0);
    EXPECT_EQ(Estado(u), kConsultando);
    EXPECT_EQ(Clave(juan), "otra");
}

TEST_F(UsuariosVentana, ADisabledUserCannotSignIn)
{
    FrmUsuarios* u = Usuarios();
    Boton(u, 6);
    Boton(u, 1);
    QTest::mouseClick(u->ChkData(0), Qt::LeftButton);
    QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
    EXPECT_EQ(Estado(u), kConsultando);
    EXPECT_EQ(Scalar("SELECT Deshabilitado FROM Usuarios WHERE UsuarioId = ?", {juan}).toInt(), 1);
    EXPECT_EQ(u->ChkData(0)->checkState(), Qt::Checked);
    Grant(juan, {QStringLiteral("mnuTablas")});
    // JUAN has a grant by now, and the expected answer is the one for a disabled user, which is
    // distinct from the one for a wrong password.
    EXPECT_EQ(basUsuarios::VrificaUsuario(QStringLiteral("JUAN"), QStringLiteral("Clave")),
              basUsuarios::IngresoUsuarioDeshabilitado);
}

TEST_F(UsuariosVentana, MovingToAnotherUserAlwaysShowsAnEmptyPasswordBox)
{
    FrmUsuarios* u = Usuarios();
    // A cancel, by navigation, by the grid: each shows the box empty.
    Boton(u, 1);
    Teclear(u->TxtData(2), QStringLiteral("algo"));
    Teclear(u->TxtPassword(0), QStringLiteral("otra"));
    // A declined cancel keeps both as typed: the repeat box never takes the first one's text.
    respuestas = {7};
    Boton(u, 1);
    EXPECT_EQ(Estado(u), kGrabando);
    EXPECT_EQ(u->TxtPassword(0)->Text(), "otra");
    respuestas = {6};
    Boton(u, 1);
    EXPECT_EQ(u->TxtData(2)->Text(), "");
    EXPECT_TRUE(u->TxtPassword(0)->isHidden());

    // The text is put in while browsing, with no edit open, so no cancel is involved in clearing
    // it: the move to JUAN has to do that.
    u->TxtData(2)->SetText(QStringLiteral("suelto"));
    Boton(u, 7);
    EXPECT_EQ(u->TxtData(1)->Text(), "JUAN");
    EXPECT_EQ(u->TxtData(2)->Text(), "");

    grid::FlexGrid* g = u->FgrData(0);
    // The cell texts are taken before any mouse action and compared again at the end of the test,
    // so both the order and the contents of the rows must survive.
    const QStringList orden = Celdas(u);
    // The grid's tab is brought to the front before the mouse is aimed at a cell of it. The double
    // click then both loads the row and moves the window on to tab 2.
    u->SSTData->SetTab(1);
    u->TxtData(2)->SetText(QStringLiteral("suelto"));
    // Row 1, ADMIN: the model's first row, below the titles.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    EXPECT_EQ(u->TxtData(1)->Text(), "ADMIN");
    EXPECT_EQ(u->TxtData(2)->Text(), "");
    EXPECT_EQ(u->SSTData->Tab(), 2);
    // The right button sorts nothing in this grid.
    u->SSTData->SetTab(1);
    // The name column is made current before the right button is pressed on JUAN's name, the
    // second row of the model.
    g->SetCol(1);
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, g->visualRect(g->model()->index(1, 1)).center());
    EXPECT_EQ(Celdas(u), orden);
    EXPECT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
}

TEST_F(UsuariosVentana, AnEmptyTableComesUpAddingWithTheRepeatBoxShown)
{
    // The console is brought up while the users still exist; the table is emptied after that and
    // before the user window opens, so the window itself meets the empty table.
    Consola();
    Exec("DELETE FROM Usuarios");
    FrmUsuarios* u = Usuarios();
    EXPECT_EQ(Estado(u), kAgregando);
    EXPECT_TRUE(u->TxtPassword(0)->isVisible());
    EXPECT_TRUE(u->lblData(6)->isVisible());
    // The title row alone, since there is no user to list.
    EXPECT_EQ(u->FgrData(0)->Rows(), 1);
    Teclear(u->TxtData(1), QStringLiteral("primero"));
    Teclear(u->TxtData(2), QStringLiteral("Uno1"));
    Teclear(u->TxtPassword(0), QStringLiteral("Uno1"));
    Boton(u, 0);
    EXPECT_EQ(Estado(u), kConsultando);
    EXPECT_EQ(Clave(Scalar("SELECT UsuarioId FROM Usuarios WHERE Nombre = 'PRIMERO'").toInt()), "Uno1");
}

TEST_F(UsuariosVentana, ClosingTellsTheUserShown)
{
    FrmUsuarios* u = Usuarios();
    // The spy must be listening before the close, because a signal sent earlier is not recorded.
    QSignalSpy terminado(u, &FrmUsuarios::Terminado);
    Boton(u, 6);
    Boton(u, 8);
    // Deferred deletion waits for an event loop, and the test runs none, so the pending deletions
    // are carried out here. From this point u must not be used: the checks below read the spy's
    // own records and ask the console whether the child is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(terminado.size(), 1);
    EXPECT_EQ(terminado[0][0].toString(), "Usuarios");
    EXPECT_EQ(terminado[0][1].toInt(), juan);
    EXPECT_EQ(Consola().OpenChild(QStringLiteral("FrmUsuarios")), nullptr);
}

// Two consoles edit one user's full name and password: the first save is stored; the second
// is refused by the row and stays editing with what it typed.
TEST_F(UsuariosVentana, TwoConsolesOnOneUserTheSecondSaveIsRefusedAndKeepsWhatWasTyped)
{
    FrmUsuarios* a = Usuarios();
    FrmUsuarios* b = OtraVentana();
    // Both windows load JUAN and start editing before either one saves. That order makes the
    // conflict: b still holds the row as it was before a's save.
    for (FrmUsuarios* u : {a, b}) {
        Activar(u);
        Boton(u, 6);
        ASSERT_EQ(u->TxtData(1)->Text(), "JUAN");
        Boton(u, 1);
        u->TxtData(3)->selectAll();
    }
    Activar(a);
    Teclear(a->TxtData(3), QStringLiteral("Primero"));
    Teclear(a->TxtData(2), QStringLiteral("uno"));
    Teclear(a->TxtPassword(0), QStringLiteral("uno"));
    QTest::mouseClick(a->CmdABM(0), Qt::LeftButton);
    ASSERT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();

    Activar(b);
    b->TxtData(3)->selectAll();
    Teclear(b->TxtData(3), QStringLiteral("Segundo"));
    Teclear(b->TxtData(2), QStringLiteral("dos"));
    Teclear(b->TxtPassword(0), QStringLiteral("dos"));
    QTest::mouseClick(b->CmdABM(0), Qt::LeftButton);
    // The count is asserted first because the lines below index the list. The text must carry both
    // the number of the concurrency error and the name of the handler it came through.
    ASSERT_EQ(Textos(false).size(), 1);
    EXPECT_TRUE(Textos(false)[0].contains(QString::number(vb::ErrNumber::ConcurrencyViolation)));
    EXPECT_TRUE(Textos(false)[0].contains(QStringLiteral("frmUsuarios.cmdAbm_Click")))
        << Textos(false)[0].toStdString();
    EXPECT_EQ(Estado(b), kGrabando);
    EXPECT_EQ(b->TxtData(3)->Text(), "SEGUNDO");
    EXPECT_EQ(b->TxtData(2)->Text(), "dos");
    EXPECT_EQ(b->TxtPassword(0)->Text(), "dos");
    EXPECT_EQ(Scalar("SELECT ApellidoNombre FROM Usuarios WHERE UsuarioId = ?", {juan}).toString(),
              "PRIMERO");
    // Name and password both come from the first window, so the refused save did not write even
    // one of its two changes.
    EXPECT_EQ(Clave(juan), "uno");
}

// Two consoles show one user: an edit over the other's delete, or a delete over the other's
// edit, is refused by the row; the other's change stays and the refused window keeps its
// state and what it typed.
TEST_F(UsuariosVentana, AnEditOrADeleteOverTheOtherConsolesIsRefused)
{
    // The first round deletes in a and edits in b, the second edits in a and deletes in b.
    for (const bool primeroBorra : {true, false}) {
        SCOPED_TRACE(primeroBorra ? "delete, then edit" : "edit, then delete");
        // The first round leaves the row marked as deleted, so it is brought back before the new
        // windows read it. Setting the full name too gives both rounds the same known text, which
        // the refused window is later expected to show.
        Exec("UPDATE Usuarios SET ApellidoNombre = 'JUAN', Borrado = 0 WHERE UsuarioId = ?", {juan});
        FrmUsuarios* a = OtraVentana();
        FrmUsuarios* b = OtraVentana();
        for (FrmUsuarios* u : {a, b}) {
            Activar(u);
            Boton(u, 6);
            ASSERT_EQ(u->TxtData(1)->Text(), "JUAN");
        }
        // A delete asks first, so its yes is queued before button 2 is pressed. An edit asks
        // nothing, which is why the other lambda captures nothing.
        auto borrar = [this](FrmUsuarios* u) {
            respuestas = {6};
            Boton(u, 2);
        };
        auto editar = [](FrmUsuarios* u, const QString& texto) {
            Boton(u, 1);
            u->TxtData(3)->selectAll();
            Teclear(u->TxtData(3), texto);
            QTest::mouseClick(u->CmdABM(0), Qt::LeftButton);
        };
        Activar(a);
        if (primeroBorra)
            borrar(a);
        else
            editar(a, QStringLiteral("Primero"));
        ASSERT_TRUE(Textos(false).isEmpty()) << Textos(false).join(u'|').toStdString();
        Activar(b);
        if (primeroBorra)
            editar(b, QStringLiteral("Segundo"));
        else
            borrar(b);
        ASSERT_EQ(Textos(false).size(), 1);
        EXPECT_TRUE(Textos(false)[0].contains(QString::number(vb::ErrNumber::ConcurrencyViolation)));
        // Each refusal leaves b where it was: the edit stays open with SEGUNDO typed, while the
        // delete never left browsing and still shows the JUAN it had loaded.
        EXPECT_EQ(Estado(b), primeroBorra ? kGrabando : kConsultando);
        EXPECT_EQ(b->TxtData(3)->Text(), primeroBorra ? "SEGUNDO" : "JUAN");
        // Joining the two columns checks them in one go. JUAN|1 is the row deleted by a with its
        // name untouched, for the delete is a mark and the row remains; PRIMERO|0 is the row
        // renamed by a and still live.
        EXPECT_EQ(Scalar("SELECT ApellidoNombre || '|' || Borrado FROM Usuarios WHERE UsuarioId = ?", {juan})
                      .toString(),
                  primeroBorra ? "JUAN|1" : "PRIMERO|0");
        // The next round starts by asserting that no message was shown, so this round's refusal
        // has to be cleared.
        cajas.clear();
    }
}

}  // namespace
