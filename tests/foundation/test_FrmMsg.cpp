/*
 * Shows FrmMsg mostly through basUsuarios::MostrarMensaje and checks what appears, what is
 * answered and how the dialog sizes itself. Mostrar stores an action and calls MostrarMensaje; the
 * showModal seam then shows the dialog, records it in vista_ and runs the action, which must close
 * it so that the answer can return. Errors take another path: they reach the msgBox seam and
 * collect in cajas_. The geometry test fills a FrmMsg directly and never shows it. Seams, folders
 * and objSistema outlive a test, so the fixture prepares them anew each time.
 */
#include "tests/support/QtTestApp.h"
#include "foundation/FrmMsg.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"
#include "platform/skin/Skn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// What the dialog looked like when it was shown.
struct Vista {
    QString titulo;
    QString tituloPantalla;  // what the window system is given as title
    Qt::WindowType tipo = Qt::Widget;
    QString texto;
    QStringList botones;       // "index:caption:tag" of the visible buttons
    QList<double> izquierdas;  // their lefts in twips
    QStringList casillas;      // captions of the visible check boxes
    QWidget* foco = nullptr;
    int indiceFoco = -1;  // button index with the focus, 10 + index for a check box
    // Empty when no skin was applied.
    QString estilo;
};

// Tests look at the dialog either inside the action, while it is up, or afterwards through the
// copy in vista_; they hold no pointer to it once MostrarMensaje has returned.
class FrmMsgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        os::SetDataFolderForTests(tmp_.path());
        os::SettingsStore::SetRootsForTests(tmp_.filePath(QStringLiteral("usuario")),
                                            tmp_.filePath(QStringLiteral("sistema")));
        if (!objSistema)
            objSistema = new clsSistema;
        // objSistema is made once and kept for later tests, so a company name set by one test must
        // not reach the caption in the next.
        objSistema->Empresa.clear();
        forms::ResetSeams();
        forms::seams().msgBox = [this](const QString& p, int, const QString&) {
            // Tests that expect no error check that this list stayed empty.
            cajas_.append(p);
            return 1;
        };
        forms::seams().showModal = [this](QDialog* d) {
            auto* frm = qobject_cast<FrmMsg*>(d);
            EXPECT_NE(frm, nullptr);
            // Any other dialog fails the test and is answered 0 without being shown.
            if (!frm)
                return 0;
            // Counts real showings, so a message refused beforehand can be told from one that was
            // shown and closed.
            ++mostrados_;
            // Shown before it is read: the native window behind windowHandle() and its title exist
            // only from then on.
            d->show();
            // Emptied because one test may show many dialogs and the lists below are appended to.
            vista_ = Vista();
            vista_.titulo = frm->windowTitle();
            vista_.tituloPantalla = frm->windowHandle() ? frm->windowHandle()->title() : QString();
            vista_.tipo = frm->windowType();
            vista_.texto = frm->lbl->text();
            for (int i = 0; i < 3; ++i) {
                QPushButton* b = frm->CmdDatos(i);
                if (!b->isHidden()) {
                    vista_.botones << QStringLiteral("%1:%2:%3").arg(i).arg(b->text(), forms::Tag(b));
                    // Read in twips, not from the pixel geometry: a left of 1282.5 twips is 85.5
                    // pixels, which whole pixels could not give back.
                    vista_.izquierdas << frm->Twips(b).left();
                }
                if (frm->focusWidget() == b)
                    vista_.indiceFoco = i;
            }
            for (int i = 0; i < 2; ++i) {
                if (!frm->Chk(i)->isHidden())
                    vista_.casillas << frm->Chk(i)->text();
                if (frm->focusWidget() == frm->Chk(i))
                    vista_.indiceFoco = 10 + i;
            }
            // Everything is recorded before the action runs, since the action closes the dialog.
            vista_.estilo = frm->styleSheet();
            if (accion_)
                accion_(frm);
            // A real modal loop would not return while the dialog is open, so an action that
            // leaves it open is a failure.
            EXPECT_TRUE(frm->isHidden());
            return 0;
        };
    }

    void TearDown() override
    {
        // The seams capture this fixture, so they must be dropped before it is destroyed.
        forms::ResetSeams();
        os::SetDataFolderForTests(QString());
        os::SettingsStore::SetRootsForTests(QString(), QString());
    }

    long Mostrar(const QString& mensaje, long codigo, const QString& tercero,
                 std::function<void(FrmMsg*)> accion)
    {
        // The action stays stored after the call, so a test that calls MostrarMensaje directly has
        // to set accion_ itself.
        accion_ = std::move(accion);
        return basUsuarios::MostrarMensaje(mensaje, codigo, tercero);
    }

    // The index is the one in CmdDatos, not the position on screen: a lone button has index 1. It
    // is captured by value because the action runs after this function has returned.
    static std::function<void(FrmMsg*)> Clic(int indice)
    {
        return [indice](FrmMsg* f) { QTest::mouseClick(f->CmdDatos(indice), Qt::LeftButton); };
    }
    // Closing answers 0, which no button does; theirs run from 1 to 7.
    static std::function<void(FrmMsg*)> Cerrar()
    {
        return [](FrmMsg* f) { f->close(); };
    }

    QTemporaryDir tmp_;
    QStringList cajas_;
    Vista vista_;
    int mostrados_ = 0;
    std::function<void(FrmMsg*)> accion_;
};

// ---- buttons and answers of each code -----------------------------------------------------

TEST_F(FrmMsgTest, BotonesYRespuestasPorCodigo)
{
    struct Boton {
        int indice;
        const char* caption;
        // Expected twice: as the button's tag while shown, and as the result of MostrarMensaje
        // once it is clicked.
        long respuesta;
        double izquierda;
    };
    const QList<Boton> ok{{1, "&Aceptar", 1, 2205}};
    const QList<Boton> okCancel{{0, "&Aceptar", 1, 1282.5}, {1, "&Cancelar", 2, 2902.5}};
    const QList<Boton> ari{{0, "&Abortar", 3, 585}, {1, "&Reintentar", 4, 2205}, {2, "&Ignorar", 5, 3840}};
    const QList<Boton> ync{{0, "&Si", 6, 585}, {1, "&No", 7, 2205}, {2, "&Cancelar", 2, 3840}};
    const QList<Boton> yn{{0, "&Si", 6, 1282.5}, {1, "&No", 7, 2902.5}};
    const QList<Boton> rc{{0, "&Reintentar", 4, 1282.5}, {1, "&Cancelar", 2, 2902.5}};
    // The place in this array is what the code adds to the icon value: 36 is 32 + 4, which gives
    // yn, and 19 is 16 + 3, which gives ync. Reordering it changes which buttons each code
    // expects.
    const QList<Boton>* conjuntos[] = {&ok, &okCancel, &ari, &ync, &yn, &rc};

    // Four icon values by six button sets cover the codes 16 to 21, 32 to 37, 48 to 53 and 64 to
    // 69.
    for (long icono : {16L, 32L, 48L, 64L}) {
        for (int conjunto = 0; conjunto < 6; ++conjunto) {
            const long codigo = icono + conjunto;
            SCOPED_TRACE(codigo);
            const QList<Boton>& esperados = *conjuntos[conjunto];
            QStringList botones;
            QList<double> izquierdas;
            for (const Boton& b : esperados) {
                botones << QStringLiteral("%1:%2:%3")
                               .arg(b.indice)
                               .arg(QString::fromUtf8(b.caption))
                               .arg(b.respuesta);
                izquierdas << b.izquierda;
            }
            // The message is shown again for each button, because a click ends the dialog.
            for (const Boton& b : esperados) {
                EXPECT_EQ(Mostrar(QStringLiteral("Mensaje"), codigo, QString(), Clic(b.indice)), b.respuesta);
                EXPECT_EQ(vista_.botones, botones);
                EXPECT_EQ(vista_.izquierdas, izquierdas);
                EXPECT_TRUE(vista_.casillas.isEmpty());
                // The focus: the first button when it is shown, else the only one.
                EXPECT_EQ(vista_.indiceFoco, esperados.first().indice);
            }
            // Closing must answer 0 for each code, even where a Cancelar button would answer 2.
            EXPECT_EQ(Mostrar(QStringLiteral("Mensaje"), codigo, QString(), Cerrar()), 0);
        }
    }
    EXPECT_TRUE(cajas_.isEmpty());
}

TEST_F(FrmMsgTest, MensajeVacioYCodigoCeroPorReferencia)
{
    QString mensaje;
    long codigo = 0;
    QString tercero;
    // Set here and not through Mostrar, which takes the code by value and the texts as const, so
    // the changes made to the caller's variables could not be seen.
    accion_ = Clic(1);
    EXPECT_EQ(basUsuarios::MostrarMensaje(mensaje, codigo, tercero), 1);
    EXPECT_EQ(mensaje, QStringLiteral(" "));
    // The code 0 is replaced by 32, that is 32 + 0, and so the lone Aceptar appears. The empty
    // message becomes one blank, both on screen and in the caller's variable.
    EXPECT_EQ(codigo, 32);
    EXPECT_EQ(vista_.texto, QStringLiteral(" "));
    EXPECT_EQ(vista_.botones, QStringList{QStringLiteral("1:&Aceptar:1")});
    EXPECT_EQ(vista_.izquierdas, QList<double>{2205});
}

TEST_F(FrmMsgTest, CodigoFueraDeLaTablaSoloSeCierra)
{
    // The gaps around the valid codes: 4 has no icon value, 22 and 70 are one past the last set of
    // 16 and 64, and 99 and 101 lie on either side of the check-box code 100. Nothing can be
    // clicked, so closing is the only way out.
    for (long codigo : {4L, 22L, 70L, 99L, 101L}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(Mostrar(QStringLiteral("x"), codigo, QString(), Cerrar()), 0);
        EXPECT_TRUE(vista_.botones.isEmpty());
        EXPECT_TRUE(vista_.casillas.isEmpty());
    }
}

TEST_F(FrmMsgTest, EscapeNoHaceNadaYEnterPulsaElBotonConFoco)
{
    EXPECT_EQ(Mostrar(QStringLiteral("Seguro de Salir?"), 36, QStringLiteral("Pregunta"),
                      [](FrmMsg* f) {
                          // A plain QDialog is rejected by Escape; this one has to stay open with
                          // no answer yet.
                          QTest::keyClick(f, Qt::Key_Escape);
                          EXPECT_TRUE(f->isVisible());
                          EXPECT_EQ(f->Respuesta, 0);
                          // With code 36 the focus starts on button 0, "&Si", so Return answers 6.
                          QTest::keyClick(f->focusWidget(), Qt::Key_Return);
                      }),
              6);
    // A fresh dialog each time: closing the next one answers 0, not the last answer.
    EXPECT_EQ(Mostrar(QStringLiteral("Seguro de Salir?"), 36, QString(), Cerrar()), 0);
}

// ---- the height follows the message -------------------------------------------------------

TEST_F(FrmMsgTest, GeometriaSegunElLargo)
{
    // The label heights fit 260 twips for each started run of 32 characters plus 260 more: 33
    // characters give (2 + 1) x 260 = 780, and 4000 give (125 + 1) x 260 = 32760. Line breaks do
    // not count, as the 10-character row shows. From 33 characters on, the buttons stand 250 below
    // the label height (780 + 250 = 1030) and the dialog is 1115 taller than that (2145). Up to 32
    // the designed 2165 stays.
    const struct {
        const char* nombre;
        QString mensaje;
        double alto;     // label
        double arriba;   // every button and check box; 0: designed tops
        double dialogo;  // dialog height
    } casos[] = {
        {"vacio", QString(), 260, 0, 2165},
        {"1", QStringLiteral("a"), 520, 0, 2165},
        {"10 con salto", QStringLiteral("abcd\nefghi"), 520, 0, 2165},
        {"32", QString(32, QLatin1Char('a')), 520, 0, 2165},
        {"33", QString(33, QLatin1Char('a')), 780, 1030, 2145},
        {"65", QString(65, QLatin1Char('a')), 1040, 1290, 2405},
        {"4000", QString(4000, QLatin1Char('a')), 32760, 33010, 34125},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMsg frm;
        // Replaces the fixture's seam, which would demand an action that closes the dialog.
        // Nothing is shown, so the measures are those mostrar() left.
        forms::seams().showModal = [](QDialog*) { return 0; };
        frm.mostrar(c.mensaje, 36, QString());
        EXPECT_EQ(frm.Twips(frm.lbl), QRectF(975, 150, 3945, c.alto));
        // The label keeps its full height even where the dialog is cut to the screen: 32760 twips
        // are 2184 pixels.
        EXPECT_EQ(frm.lbl->height(), forms::TwipsToPixels(c.alto));
        EXPECT_EQ(frm.lbl->font().pointSize(), 10);
        EXPECT_TRUE(frm.lbl->font().bold());
        // On screen a dialog taller than the screen's free area gives up the difference
        // (the 4000 characters here); the twips stay as designed.
        const int recorte = std::max(0,
                                     forms::TwipsToPixels(c.dialogo) - forms::PlacementArea(&frm).height());
        // The first button is designed 15 twips, one pixel, lower than the other two. Once the
        // message pushes them down, all three share one top.
        const double designados[] = {1050, 1035, 1035};
        for (int i = 0; i < 3; ++i) {
            const double top = c.arriba ? c.arriba : designados[i];
            EXPECT_EQ(frm.Twips(frm.CmdDatos(i)).top(), top) << i;
            // The cut moves the buttons up in pixels only, so Twips() and y() disagree for a
            // dialog taller than the screen.
            EXPECT_EQ(frm.CmdDatos(i)->y(), forms::TwipsToPixels(top) - recorte) << i;
            EXPECT_EQ(frm.Twips(frm.CmdDatos(i)).size(), QSizeF(1395, 315));
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(frm.Twips(frm.Chk(i)).top(), c.arriba ? c.arriba : 1515) << i;
        EXPECT_EQ(frm.Twips(&frm).width(), 5775);
        EXPECT_EQ(frm.Twips(&frm).height(), c.dialogo);
        // The height in twips includes the window frame but QWidget::height() does not, so the
        // frame is taken off before converting.
        EXPECT_EQ(frm.height(), forms::TwipsToPixels(c.dialogo - FrmMsg::MarcoAlto) - recorte);
        EXPECT_EQ(frm.width(), forms::TwipsToPixels(5775 - FrmMsg::MarcoAncho));
    }
}

TEST_F(FrmMsgTest, MasDeCuatroMilCaracteresNoSeMuestra)
{
    // One character more starts another run of 32 and would need 127 x 260 = 33020 twips, against
    // 32760 for 4000; the largest 16-bit integer, 32767, lies between them. The call answers 0,
    // reports an overflow and shows no dialog, so the click never runs.
    EXPECT_EQ(Mostrar(QString(4001, QLatin1Char('a')), 64, QString(), Clic(1)), 0);
    EXPECT_EQ(mostrados_, 0);
    // ASSERT, because the lines below read the first element.
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_TRUE(cajas_[0].contains(QStringLiteral(" Error: Desbordamiento\r")));
    EXPECT_TRUE(cajas_[0].contains(QStringLiteral("/ frmMsg.mostrar"))) << cajas_[0].toStdString();
    // The error is also written to the log in the data folder, which is this test's temporary
    // folder.
    EXPECT_TRUE(QFile::exists(tmp_.filePath(QStringLiteral("ErroresOnLine.log"))));

    EXPECT_EQ(Mostrar(QString(4000, QLatin1Char('a')), 64, QString(), Clic(1)), 1);
    EXPECT_EQ(mostrados_, 1);
}

// A message of any length is shown whole within the screen: what does not fit scrolls in the
// label's place, and the buttons stay in the dialog and answer.
TEST_F(FrmMsgTest, MensajeLargoSeDesplazaYLosBotonesSeAlcanzan)
{
    QString palabras;
    // Adds 8 characters at a time and stops at 3904, below the 4000 past which nothing is shown.
    while (palabras.size() < 3900)
        palabras += QStringLiteral("palabra ");
    QString renglones;
    // Forty lines in only 350 characters: counted by length the label would get 12 x 260 = 3120
    // twips, 208 pixels, or about five pixels a line.
    for (int i = 0; i < 40; ++i)
        renglones += QStringLiteral("linea %1\n").arg(i);
    const struct {
        const char* nombre;
        QString mensaje;
        // The code decides which buttons exist and so which index may be clicked: 36 has Si and
        // No, and button 1 answers 7; 64 has only button 1; 19 has three, and button 2 answers 2.
        long codigo;
        int boton;  // clicked
        long respuesta;
    } casos[] = {
        {"many words", palabras, 36, 1, 7},
        {"one long word", QStringLiteral("/ruta/") + QString(300, QLatin1Char('x')), 64, 1, 1},
        {"line breaks past the count", renglones, 19, 2, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Mostrar(c.mensaje, c.codigo, QString(),
                          [&](FrmMsg* f) {
                              const QRect libre = forms::PlacementArea(f);
                              // The frame is included, so the title bar has to fit on the screen
                              // as well.
                              EXPECT_TRUE(libre.contains(f->frameGeometry()))
                                  << libre.height() << " " << f->height();
                              // The whole text is there to scroll to.
                              EXPECT_GE(f->lbl->height(), f->lbl->heightForWidth(f->lbl->width()));
                              // A word without blanks cannot wrap, so the label must grow to its
                              // width and scroll sideways.
                              EXPECT_GE(f->lbl->width(), f->lbl->minimumSizeHint().width());
                              QScrollArea* area = f->TextArea();
                              EXPECT_TRUE(area->verticalScrollBar()->maximum() > 0 ||
                                          area->horizontalScrollBar()->maximum() > 0);
                              // The area takes the focus only when there is something to scroll,
                              // so that the keyboard can reach the rest. With a short message it
                              // stays out of the tab order.
                              EXPECT_EQ(area->focusPolicy(), Qt::StrongFocus);
                              // Inside the dialog, below the text, not over it.
                              for (QPushButton* b : f->CmdDatos.Elements()) {
                                  if (b->isHidden())
                                      continue;
                                  EXPECT_TRUE(f->rect().contains(b->geometry()))
                                      << b->objectName().toStdString();
                                  EXPECT_GE(b->y(), area->geometry().bottom());
                              }
                              QTest::mouseClick(f->CmdDatos(c.boton), Qt::LeftButton);
                          }),
                  c.respuesta);
    }
    // A short message does not scroll.
    Mostrar(QStringLiteral("Los Datos se Grabaron Exitosamente"), 64, QString(), [](FrmMsg* f) {
        EXPECT_EQ(f->TextArea()->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(f->TextArea()->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(f->CmdDatos(1), Qt::LeftButton);
    });
}

// ---- the check-box mode -------------------------------------------------------------------

TEST_F(FrmMsgTest, ModoCasillas)
{
    // In this mode the answer is the index of the box clicked. The first box therefore answers 0,
    // the same value as closing the dialog.
    for (int indice : {0, 1}) {
        EXPECT_EQ(Mostrar(QStringLiteral("Elija"), 100, QStringLiteral("Primero1, Segundo2"),
                          [indice](FrmMsg* f) {
                              // 100 twips a letter and 150, or wider where the caption needs
                              // more and the room beside the box allows it.
                              for (int i : {0, 1}) {
                                  const QRectF r = f->Twips(f->Chk(i));
                                  EXPECT_EQ(r.topLeft(), QPointF(i == 0 ? 690 : 3225, 1515));
                                  EXPECT_EQ(r.height(), 270);
                                  // Both captions have 8 letters: 8 x 100 + 150 = 950.
                                  EXPECT_GE(r.width(), 950);
                                  EXPECT_EQ(f->Chk(i)->width(), forms::TwipsToPixels(r.width()));
                                  EXPECT_GE(f->Chk(i)->width(), f->Chk(i)->sizeHint().width());
                                  EXPECT_TRUE(f->rect().contains(f->Chk(i)->geometry()));
                              }
                              // A wider first box may not run into the second: between their lefts
                              // there are 3225 - 690 = 2535 twips.
                              EXPECT_LE(f->Chk(0)->geometry().right(), f->Chk(1)->x());
                              QTest::mouseClick(f->Chk(indice), Qt::LeftButton);
                          }),
                  indice);
        // The text is split at the comma and the blank after it is dropped from the second
        // caption.
        EXPECT_EQ(vista_.casillas, QStringList({QStringLiteral("Primero1"), QStringLiteral("Segundo2")}));
        EXPECT_TRUE(vista_.botones.isEmpty());
        EXPECT_EQ(vista_.indiceFoco, 10);
    }
    // The second caption takes at most 30 characters after the comma, then loses its blanks.
    EXPECT_EQ(Mostrar(QStringLiteral("x"), 100, QStringLiteral(" A ,") + QString(40, QLatin1Char('b')),
                      Cerrar()),
              0);
    EXPECT_EQ(vista_.casillas, QStringList({QStringLiteral("A"), QString(30, QLatin1Char('b'))}));
    EXPECT_TRUE(cajas_.isEmpty());
}

TEST_F(FrmMsgTest, ModoCasillasSinComaNoSeMuestra)
{
    // Without a comma there is no second caption: the call ends as an error, with one box
    // reported, no dialog and the answer 0.
    EXPECT_EQ(Mostrar(QStringLiteral("Elija"), 100, QStringLiteral("SinComa"), Cerrar()), 0);
    EXPECT_EQ(mostrados_, 0);
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_TRUE(cajas_[0].contains(QStringLiteral("/ frmMsg.mostrar"))) << cajas_[0].toStdString();
}

// ---- caption and skin -----------------------------------------------------------------------

// An empty caption reaches the window system as a blank, which it shows as it is: given an
// empty title it would put the program's name there.
TEST_F(FrmMsgTest, TituloEsLaEmpresa)
{
    Mostrar(QStringLiteral("x"), 64, QString(), Clic(1));
    EXPECT_EQ(vista_.titulo, QString());
    EXPECT_EQ(vista_.tituloPantalla, QStringLiteral(" "));
    objSistema->Empresa = QStringLiteral("Brantolesca S.A.");
    Mostrar(QStringLiteral("x"), 64, QString(), Clic(1));
    EXPECT_EQ(vista_.titulo, QStringLiteral("Brantolesca S.A."));
    EXPECT_EQ(vista_.tituloPantalla, QStringLiteral("Brantolesca S.A."));
    objSistema->Empresa.clear();

    // Before the context exists (the very first messages of start-up).
    clsSistema* sis = objSistema;
    // With no context the message must still appear and answer, only with an empty caption.
    objSistema = nullptr;
    EXPECT_EQ(Mostrar(QStringLiteral("x"), 16, QString(), Clic(1)), 1);
    EXPECT_EQ(vista_.titulo, QString());
    EXPECT_EQ(vista_.tituloPantalla, QStringLiteral(" "));
    // Put back, or the next SetUp would find a null pointer and make a second clsSistema.
    objSistema = sis;
    // A tool window: off the task bar, with a close box and nothing else.
    EXPECT_EQ(vista_.tipo, Qt::Tool);
}

TEST_F(FrmMsgTest, PielSoloConVentanaPrincipal)
{
    // Without the main window: no skin, and the main window is not created.
    Mostrar(QStringLiteral("x"), 64, QString(), Clic(1));
    EXPECT_EQ(vista_.estilo, QString());
    // Asking for the main window in order to skin a message must not bring one into being.
    EXPECT_EQ(forms::MainWindow(), nullptr);
    EXPECT_EQ(skin::MainSkin(), nullptr);

    const QString archivo = tmp_.filePath(QStringLiteral("prueba.skn"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SegSkin 1\nNombre: Prueba\nQDialog { background-color: #123456; }\n");
    // Closed first, so that the text is on disk when CargarSkin reads it.
    f.close();
    {
        QMainWindow principal;
        // Owned by the window, which deletes it at the end of this block.
        auto* skn = new skin::Skn(&principal);
        skn->CargarSkin(archivo);
        forms::RegisterMainWindow(&principal);
        EXPECT_EQ(skin::MainSkin(), skn);
        Mostrar(QStringLiteral("x"), 64, QString(), Clic(1));
        EXPECT_TRUE(vista_.estilo.contains(QStringLiteral("#123456")));
        // Unregistered while the window still exists; otherwise the registration would outlive it
        // and point at a destroyed object.
        forms::RegisterMainWindow(nullptr);
    }
    EXPECT_EQ(skin::MainSkin(), nullptr);
}

}  // namespace
