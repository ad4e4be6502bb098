/*
 * Runs the basGeneral settings functions and the form centring code against a real settings store
 * kept in a temporary folder. The fixture replaces modal display with a hook, so a prompt raised
 * deep inside a call is recorded, shown, answered by the test's own responder and closed before
 * that call returns. Tests of the settings load then compare several results: the return value,
 * the fields of the global objSistema, the recorded prompts or messages, and what the store holds
 * on disk. Since objSistema and the settings root are globals, they are reset before each test,
 * and the last group works on real windows with positions reckoned in twips.
 */
#include "tests/support/QtTestApp.h"
#include "foundation/FRM_NoBase.h"
#include "foundation/FrmMsg.h"
#include "platform/skin/Skn.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The last part must equal the StrSistema value set in LimpiarSistema, because the load rebuilds
// this root from that field. The user's file for it is PRUEBA.ini, one folder below the user root.
const QString kRaiz = QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\PRUEBA");

// What a prompt was and how the test answered it.
struct Pregunta {
    QString texto;
    // Taken from the form's Tag; the prompts of the settings load carry "SQL" here.
    QString modo;
    bool buscarVisible;
};

class BasGeneralTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is built, so this runs once ahead of
    // all tests in the suite.
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // temporary folder.
        ASSERT_TRUE(tmp_.isValid());
        // Both scopes are redirected before anything is read or written; otherwise a test would
        // touch the settings of the account running it.
        os::SettingsStore::SetRootsForTests(tmp_.filePath(QStringLiteral("usuario")),
                                            tmp_.filePath(QStringLiteral("sistema")));
        os::SetDataFolderForTests(
            tmp_.filePath(QStringLiteral("datos")));  // where a stray error would be logged
        LimpiarSistema();
        // Tests that call FG_BuscarOpcion or FG_GrabarOpcion directly never go through the load,
        // so the root has to be in place beforehand.
        basGeneral::RaizConfiguracion = kRaiz;
        // Must come before the two assignments below, since a reset after them would drop the
        // hooks.
        forms::ResetSeams();
        forms::seams().msgBox = [](const QString&, int, const QString&) { return 1; };
        // Stands in for the modal loop: it does not block, and the whole answer happens inside
        // this call. It captures the fixture, so it must not outlive it.
        forms::seams().showModal = [this](QDialog* d) {
            // Message forms are only noted by their text and never shown; they do not count as
            // questions.
            if (auto* m = qobject_cast<FrmMsg*>(d)) {
                mensajes_ << m->lbl->text();
                return 0;
            }
            auto* frm = qobject_cast<FRM_NoBase*>(d);
            EXPECT_NE(frm, nullptr);
            if (!frm)
                return 0;
            // Recorded before the responder runs, because answering changes and hides the form.
            // isHidden is used rather than isVisible, as a child of a form not yet shown is never
            // visible, whether or not it was hidden on purpose.
            preguntas_.append({frm->LBL_Msg->toPlainText(), forms::Tag(frm), !frm->CMD_Buscar->isHidden()});
            // The simulated clicks, keys and focus changes need a form that is on screen.
            frm->show();
            // Zero-based index of this question since preguntas_ was last cleared, so responders
            // can tell the first prompt from later ones.
            const int n = int(preguntas_.size()) - 1;
            if (responder_)
                responder_(n, frm);
            // Whatever the answer, the form must have closed itself. With no responder set it
            // stays open and this fails, so an unexpected prompt cannot pass unnoticed.
            EXPECT_TRUE(frm->isHidden());
            return 0;
        };
    }

    void TearDown() override
    {
        // Drops the hook that points to this fixture before the fixture is destroyed.
        forms::ResetSeams();
        os::SettingsStore::SetRootsForTests(QString(), QString());
        os::SetDataFolderForTests(QString());
    }

    static void LimpiarSistema()
    {
        // The object is created once and then shared by the tests, so its fields must be cleared
        // each time or one test's answers would leak into the next.
        if (!objSistema)
            objSistema = new clsSistema;
        objSistema->StrSistema = QStringLiteral("PRUEBA");
        for (QString* campo :
             {&objSistema->StrServer, &objSistema->strBase, &objSistema->StrUser,
              &objSistema->strBaseContabilidad, &objSistema->strBaseCtaCte, &objSistema->strBaseSistema})
            campo->clear();
    }
    // Asks the store directly, not through basGeneral, so a check on what was saved does not lean
    // on the functions under test.
    static QString Leer(const QString& clave)
    {
        return os::SettingsStore::Read(kRaiz, QStringLiteral("Rutas"), clave);
    }
    static void Escribir(const QString& clave, const QString& valor)
    {
        // ASSERT leaves only this helper: the test is marked as failed, but its body carries on.
        ASSERT_TRUE(os::SettingsStore::Write(kRaiz, QStringLiteral("Rutas"), clave, valor));
    }
    // Puts the text straight into the field, bypassing keyboard, clipboard and input method, then
    // accepts with a real click.
    static void Aceptar(FRM_NoBase* frm, const QString& texto)
    {
        frm->TXT_Path->setText(texto);
        QTest::mouseClick(frm->CMD_Aceptar, Qt::LeftButton);
    }

    // Deletes the folder and the settings files in it when the fixture goes away.
    QTemporaryDir tmp_;
    QList<Pregunta> preguntas_;
    QStringList mensajes_;
    // Called with the question's index and the open form; it must leave the form closed.
    std::function<void(int, FRM_NoBase*)> responder_;
};

// ---- reading and writing a setting --------------------------------------------------------

TEST_F(BasGeneralTest, BuscarYGrabarOpcion)
{
    // A setting that was never written reads as empty, with no error.
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server")), QString());
    EXPECT_EQ(basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server"),
                                          QStringLiteral("srv1")),
              QStringLiteral("srv1"));
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server")),
              QStringLiteral("srv1"));
    // An empty value writes nothing: a setting cannot be cleared this way.
    EXPECT_EQ(basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server"), QString()),
              QString());
    EXPECT_EQ(Leer(QStringLiteral("Server")), QStringLiteral("srv1"));
    // Returns empty even though srv1 is stored, and the next check shows that the stored value is
    // left alone.
    EXPECT_EQ(basGeneral::FG_VerificaEntrada(QStringLiteral("Rutas"), QStringLiteral("Server")), QString());
    EXPECT_EQ(Leer(QStringLiteral("Server")), QStringLiteral("srv1"));
    // The settings root names the file.
    EXPECT_TRUE(QFileInfo::exists(tmp_.filePath(QStringLiteral("usuario/Brantolesca/PRUEBA.ini"))));
}

TEST_F(BasGeneralTest, UnaEscrituraRechazadaDevuelveVacio)
{
    Escribir(QStringLiteral("Server"), QStringLiteral("srv1"));
    const QString archivo = os::SettingsStore::UserFilePath(kRaiz);
    ASSERT_TRUE(QFile::setPermissions(archivo, QFile::ReadOwner));
    // A refused write is told apart from a good one only by its result: success returns the value,
    // refusal returns empty. The old srv1 must survive.
    EXPECT_EQ(basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server"),
                                          QStringLiteral("srv2")),
              QString());
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server")),
              QStringLiteral("srv1"));
    QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);

    // An unusable settings root reads and writes nothing, without an error.
    basGeneral::RaizConfiguracion = QString();
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server")), QString());
    EXPECT_EQ(basGeneral::FG_GrabarOpcion(QStringLiteral("Rutas"), QStringLiteral("Server"),
                                          QStringLiteral("x")),
              QString());
}

TEST_F(BasGeneralTest, ElAdministradorSoloSeLeeDelAmbitoDelSistema)
{
    // The user's own file cannot make anyone the administrator.
    Escribir(QStringLiteral("UsuarioAdministrador"), QStringLiteral("intruso"));
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("UsuarioAdministrador")),
              QString());
    // The rule has to hold for any letter case of section and key, or another spelling would get
    // round it.
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("rutas"), QStringLiteral("usuarioadministrador")),
              QString());

    const QString sistema = os::SettingsStore::SystemFilePath(kRaiz);
    // Nothing has created the system scope's folder yet, and QFile does not create missing
    // folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sistema).absolutePath()));
    QFile f(sistema);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written by hand because the store's Write goes to the user's file.
    f.write("[Rutas]\nUsuarioAdministrador=admin\n");
    f.close();
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("UsuarioAdministrador")),
              QStringLiteral("admin"));
    // Other settings still come from the user's file.
    Escribir(QStringLiteral("Skin"), QStringLiteral("/tmp/a.skn"));
    EXPECT_EQ(basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("Skin")),
              QStringLiteral("/tmp/a.skn"));
}

TEST_F(BasGeneralTest, NombreDelEquipo)
{
    EXPECT_EQ(basGeneral::ComputerName(), os::ComputerName());
}

// ---- the settings load and its prompts ----------------------------------------------------

TEST_F(BasGeneralTest, ConTodoConfiguradoNoPregunta)
{
    Escribir(QStringLiteral("Server"), QStringLiteral("srv"));
    Escribir(QStringLiteral("DataBase"), QStringLiteral("Principal"));
    Escribir(QStringLiteral("User"), QStringLiteral("sa"));
    Escribir(QStringLiteral("DataBaseContabilidad"), QStringLiteral("Conta"));
    Escribir(QStringLiteral("DataBaseSistema"), QStringLiteral("Seg"));
    basGeneral::RaizConfiguracion = QString();  // the load sets it from StrSistema

    EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());
    EXPECT_TRUE(preguntas_.isEmpty());
    EXPECT_EQ(basGeneral::RaizConfiguracion, kRaiz);
    EXPECT_EQ(objSistema->StrServer, QStringLiteral("srv"));
    EXPECT_EQ(objSistema->strBase, QStringLiteral("Principal"));
    EXPECT_EQ(objSistema->StrUser, QStringLiteral("sa"));
    EXPECT_EQ(objSistema->strBaseContabilidad, QStringLiteral("Conta"));
    // The CtaCte database is optional: when missing it is neither asked for nor counted as a
    // failure, and the field just stays empty.
    EXPECT_EQ(objSistema->strBaseCtaCte, QString());
    EXPECT_EQ(objSistema->strBaseSistema, QStringLiteral("Seg"));

    Escribir(QStringLiteral("DataBaseCtaCte"), QStringLiteral("CtaCte"));
    EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());
    EXPECT_TRUE(preguntas_.isEmpty());
    EXPECT_EQ(objSistema->strBaseCtaCte, QStringLiteral("CtaCte"));
}

TEST_F(BasGeneralTest, SinAjustesPreguntaCincoVecesEnOrden)
{
    // Listed in the order of the prompts, where the user name comes last, after the security
    // database.
    const QStringList respuestas = {"srv", "Principal", "Conta", "Seg", "sa"};
    // value(n) gives an empty string past the end instead of failing, so a sixth prompt would
    // still be answered and then caught by the count below.
    responder_ = [&](int n, FRM_NoBase* frm) { Aceptar(frm, respuestas.value(n)); };

    EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());

    const QStringList textos = {
        "Ingrese el Nombre del Servidor SQL",
        "Ingrese el Nombre de la Base de Datos",
        "Ingrese el Nombre de la Base de Datos de Contabilidad",
        "Ingrese el Nombre de la Base de Datos de Seguridad del Sistema",
        "Ingrese el Nombre del Usuario del Servidor SQL",
    };
    // Fatal, because the loop indexes the list up to 4.
    ASSERT_EQ(preguntas_.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(preguntas_[i].texto, textos[i]);
        EXPECT_EQ(preguntas_[i].modo, QStringLiteral("SQL"));
        EXPECT_FALSE(preguntas_[i].buscarVisible);
    }
    EXPECT_EQ(objSistema->StrServer, QStringLiteral("srv"));
    EXPECT_EQ(objSistema->strBase, QStringLiteral("Principal"));
    EXPECT_EQ(objSistema->strBaseContabilidad, QStringLiteral("Conta"));
    EXPECT_EQ(objSistema->strBaseSistema, QStringLiteral("Seg"));
    EXPECT_EQ(objSistema->StrUser, QStringLiteral("sa"));
    EXPECT_EQ(Leer(QStringLiteral("Server")), QStringLiteral("srv"));
    EXPECT_EQ(Leer(QStringLiteral("DataBase")), QStringLiteral("Principal"));
    EXPECT_EQ(Leer(QStringLiteral("DataBaseContabilidad")), QStringLiteral("Conta"));
    EXPECT_EQ(Leer(QStringLiteral("DataBaseSistema")), QStringLiteral("Seg"));
    EXPECT_EQ(Leer(QStringLiteral("User")), QStringLiteral("sa"));
    // The optional database is not asked for, so no entry is written for it.
    EXPECT_EQ(Leer(QStringLiteral("DataBaseCtaCte")), QString());

    // The next start finds them and asks no more.
    preguntas_.clear();
    EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());
    EXPECT_TRUE(preguntas_.isEmpty());
}

// Half of a surrogate pair has no UTF-8 form: however it comes into the prompt, it never
// reaches the settings file, and a whole pair does.
TEST_F(BasGeneralTest, LaRespuestaNoLlevaMitadesDeUnParAlArchivo)
{
    // Together the two halves make U+1F600: 0x10000 + (0x3D << 10) + 0x200. Either one alone
    // cannot be encoded.
    const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00));
    // The three ways text enters the field: clipboard paste, input method commit and key event.
    // Each needs its own case, as setText would skip them all.
    enum class Via { Pegado, Metodo, Tecla };
    const struct {
        const char* caso;
        Via via;
        // What is delivered by that route. In the key case it is only the stray half, because srv
        // is typed first.
        QString entra;
        // What must remain in the field's answer, in objSistema and in the file.
        QString queda;
    } casos[] = {
        {"pegado, una mitad alta al final", Via::Pegado, QStringLiteral("srv") + alto, QStringLiteral("srv")},
        {"pegado, una mitad baja en medio", Via::Pegado, QStringLiteral("s") + bajo + QStringLiteral("rv"),
         QStringLiteral("srv")},
        {"pegado, un par entero", Via::Pegado, QStringLiteral("srv") + alto + bajo,
         QStringLiteral("srv") + alto + bajo},
        {"metodo de entrada, una mitad alta", Via::Metodo, QStringLiteral("srv") + alto,
         QStringLiteral("srv")},
        {"tecleado, y una tecla con una mitad baja", Via::Tecla, QString(bajo), QStringLiteral("srv")},
    };
    int vez = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A settings file of its own each time, so every prompt is asked again.
        const QString raiz = tmp_.filePath(QStringLiteral("caso%1").arg(++vez));
        // Replaces the roots chosen in SetUp for this round; TearDown resets them as usual.
        os::SettingsStore::SetRootsForTests(raiz + QStringLiteral("/usuario"),
                                            raiz + QStringLiteral("/sistema"));
        LimpiarSistema();
        preguntas_.clear();
        responder_ = [&](int n, FRM_NoBase* frm) {
            // Only the server prompt carries the case; the other four get a plain answer so that
            // the load can finish and return true.
            if (n != 0) {
                Aceptar(frm, QStringLiteral("x"));
                return;
            }
            frm->TXT_Path->setFocus();
            if (c.via == Via::Pegado) {
                QGuiApplication::clipboard()->setText(c.entra);
                QTest::keyClick(frm->TXT_Path, Qt::Key_V, Qt::ControlModifier);
            } else if (c.via == Via::Metodo) {
                QInputMethodEvent ime;
                ime.setCommitString(c.entra);
                QCoreApplication::sendEvent(frm->TXT_Path, &ime);
            } else {
                QTest::keyClicks(frm->TXT_Path, QStringLiteral("srv"));
                // Built by hand because the event's text must be exactly one unpaired half, which
                // ordinary simulated typing does not offer.
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.entra);
                QCoreApplication::sendEvent(frm->TXT_Path, &tecla);
            }
            QTest::mouseClick(frm->CMD_Aceptar, Qt::LeftButton);
        };
        EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());
        ASSERT_EQ(preguntas_.size(), 5);
        EXPECT_EQ(objSistema->StrServer, c.queda);
        EXPECT_EQ(Leer(QStringLiteral("Server")), c.queda);
        QFile archivo(os::SettingsStore::UserFilePath(kRaiz));
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << archivo.fileName().toStdString();
        const QByteArray bytes = archivo.readAll();
        // fromUtf8 replaces malformed bytes, so bytes that were not valid UTF-8 would come back
        // different from the round trip.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "the file is valid UTF-8";
        EXPECT_TRUE(bytes.contains(c.queda.toUtf8()));
    }
}

TEST_F(BasGeneralTest, SoloPreguntaLoQueFalta)
{
    Escribir(QStringLiteral("Server"), QStringLiteral("srv"));
    Escribir(QStringLiteral("DataBase"), QStringLiteral("Principal"));
    Escribir(QStringLiteral("User"), QStringLiteral("sa"));
    // Accepting an empty field counts as an answer, not a refusal, so the load still returns true.
    responder_ = [&](int, FRM_NoBase* frm) { Aceptar(frm, QString()); };  // empty answers

    EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());
    // Server, DataBase and User are stored, which leaves two prompts, still in their usual
    // relative order.
    ASSERT_EQ(preguntas_.size(), 2);
    EXPECT_EQ(preguntas_[0].texto, QStringLiteral("Ingrese el Nombre de la Base de Datos de Contabilidad"));
    EXPECT_EQ(preguntas_[1].texto,
              QStringLiteral("Ingrese el Nombre de la Base de Datos de Seguridad del Sistema"));
    // An empty accepted answer stores "0".
    EXPECT_EQ(objSistema->strBaseContabilidad, QStringLiteral("0"));
    EXPECT_EQ(objSistema->strBaseSistema, QStringLiteral("0"));
    EXPECT_EQ(Leer(QStringLiteral("DataBaseContabilidad")), QStringLiteral("0"));
    EXPECT_EQ(objSistema->strBase, QStringLiteral("Principal"));
}

TEST_F(BasGeneralTest, UnaRespuestaRechazadaNoCortaLasDemas)
{
    // Four ways to leave the prompt without accepting. Each types x first, to prove that text in
    // the field is dropped unless it was accepted.
    const struct {
        const char* nombre;
        std::function<void(FRM_NoBase*)> rechazar;
    } formas[] = {
        {"Cancelar",
         [](FRM_NoBase* f) {
             f->TXT_Path->setText("x");
             QTest::mouseClick(f->CMD_Cancelar, Qt::LeftButton);
         }},
        {"Ignorar",
         [](FRM_NoBase* f) {
             f->TXT_Path->setText("x");
             QTest::mouseClick(f->CMD_Ignorar, Qt::LeftButton);
         }},
        {"cierre",
         [](FRM_NoBase* f) {
             f->TXT_Path->setText("x");
             f->close();
         }},
        {"Escape",
         [](FRM_NoBase* f) {
             f->TXT_Path->setText("x");
             QTest::keyClick(f, Qt::Key_Escape);
         }},
    };
    for (const auto& forma : formas) {
        SCOPED_TRACE(forma.nombre);
        // The previous round saved v1 to v4; without removing the file those four prompts would
        // not come up again.
        QFile::remove(os::SettingsStore::UserFilePath(kRaiz));
        LimpiarSistema();
        preguntas_.clear();
        // Refuses the first prompt and answers the rest by index, so prompt 1 (DataBase) stores v1
        // and prompt 4 (User) stores v4.
        responder_ = [&](int n, FRM_NoBase* frm) {
            if (n == 0)
                forma.rechazar(frm);
            else
                Aceptar(frm, QStringLiteral("v%1").arg(n));
        };
        // A single refusal makes the whole load return false, yet the later answers are still
        // asked for and kept.
        EXPECT_FALSE(basGeneral::FG_BuscarConfiguracion());
        EXPECT_EQ(preguntas_.size(), 5);
        EXPECT_EQ(objSistema->StrServer, QString());
        EXPECT_EQ(Leer(QStringLiteral("Server")), QString());
        EXPECT_EQ(objSistema->strBase, QStringLiteral("v1"));
        EXPECT_EQ(objSistema->strBaseContabilidad, QStringLiteral("v2"));
        EXPECT_EQ(objSistema->strBaseSistema, QStringLiteral("v3"));
        EXPECT_EQ(objSistema->StrUser, QStringLiteral("v4"));
    }
}

// An answer the store refuses is reported with the store's reason and still serves this
// run; the next start asks again.
TEST_F(BasGeneralTest, UnaRespuestaQueNoSePuedeGrabarSeAvisaYSeUsaEstaVez)
{
    // Four of the five values are present, so the server is the only question in each round.
    Escribir(QStringLiteral("DataBase"), QStringLiteral("Principal"));
    Escribir(QStringLiteral("User"), QStringLiteral("sa"));
    Escribir(QStringLiteral("DataBaseContabilidad"), QStringLiteral("Conta"));
    Escribir(QStringLiteral("DataBaseSistema"), QStringLiteral("Seg"));
    const QString archivo = os::SettingsStore::UserFilePath(kRaiz);
    const struct {
        const char* como;
        const char* respuesta;
        // A piece of the store's reason that must show up in the message.
        const char* motivo;
    } casos[] = {
        {"archivo de solo lectura", "srv", "solo lectura"},
        {"valor con blancos al final", "srv ", "blancos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        preguntas_.clear();
        mensajes_.clear();
        objSistema->StrServer.clear();
        // Chosen by the start of the label, so rewording the first case's label would stop the
        // file from being made read-only.
        const bool soloLectura = QByteArray(c.como).startsWith("archivo");
        if (soloLectura) {
            ASSERT_TRUE(QFile::setPermissions(archivo, QFile::ReadOwner));
        }
        responder_ = [&](int, FRM_NoBase* frm) { Aceptar(frm, QString::fromUtf8(c.respuesta)); };
        EXPECT_TRUE(basGeneral::FG_BuscarConfiguracion());
        // Done in both cases, so the next round starts with a writable file and its refusal comes
        // from the value alone.
        QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(preguntas_.size(), 1);
        // The answer is used exactly as typed: in the second case the trailing blank is kept,
        // although the store would not take it.
        EXPECT_EQ(objSistema->StrServer, QString::fromUtf8(c.respuesta));
        ASSERT_EQ(mensajes_.size(), 1);
        EXPECT_TRUE(mensajes_[0].contains(QStringLiteral("Server"))) << mensajes_[0].toStdString();
        EXPECT_TRUE(mensajes_[0].contains(archivo)) << mensajes_[0].toStdString();
        EXPECT_TRUE(mensajes_[0].contains(QString::fromUtf8(c.motivo))) << mensajes_[0].toStdString();
        // Nothing was stored, which is what makes the next start ask again.
        EXPECT_EQ(Leer(QStringLiteral("Server")), QString());
    }
}

// A settings file that exists but cannot be read ends start-up with a message naming it;
// it is never taken for a missing one, which would ask for all five values again.
TEST_F(BasGeneralTest, UnArchivoIlegibleTerminaSinPreguntar)
{
    const QString archivo = os::SettingsStore::UserFilePath(kRaiz);
    const struct {
        const char* como;
        // Puts the settings path into the state under test; it runs after the cleanup at the top
        // of the round.
        std::function<void()> preparar;
        const char* motivo;
    } casos[] = {
        {"modo 0000",
         [&] {
             Escribir(QStringLiteral("Server"), QStringLiteral("srv"));
             // An empty set removes every permission, so the file exists but cannot be opened for
             // reading.
             QFile::setPermissions(archivo, {});
         },
         "permiso de lectura"},
        {"una carpeta", [&] { QDir().mkpath(archivo); }, "carpeta"},
        {"encabezado roto",
         [&] {
             QFile f(archivo);
             // Opening does not create the parent folder; it is there because the earlier cases
             // made it, so this case depends on running after them.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The section header lacks its closing bracket, hence the expected reason naming the
             // first line.
             f.write("[Rutas\nServer=srv\n");
         },
         "línea 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // Undoes whatever the previous round left. remove deals with a file and rmdir with an
        // empty folder, and the one that does not apply simply fails without effect.
        QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(archivo);
        QDir().rmdir(archivo);
        LimpiarSistema();
        preguntas_.clear();
        mensajes_.clear();
        c.preparar();
        EXPECT_FALSE(basGeneral::FG_BuscarConfiguracion());
        EXPECT_TRUE(preguntas_.isEmpty());
        // Exactly one message, and no prompts: the load gives up before asking for anything.
        ASSERT_EQ(mensajes_.size(), 1);
        EXPECT_TRUE(mensajes_[0].contains(archivo)) << mensajes_[0].toStdString();
        EXPECT_TRUE(mensajes_[0].contains(QString::fromUtf8(c.motivo))) << mensajes_[0].toStdString();
    }
    QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
    QDir().rmdir(archivo);
}

// ---- centring -----------------------------------------------------------------------------

TEST_F(BasGeneralTest, CentrarFormularioMaximizado)
{
    QWidget w;
    w.resize(400, 300);
    // Shown at normal size first, so that there is a 400 by 300 geometry to return to when the
    // maximized state is lifted.
    w.show();
    w.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isMaximized());

    basGeneral::CentrarFormulario(&w);
    QCoreApplication::processEvents();

    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), QSize(400, 300));
    // At 15 twips per pixel, 400 pixels are 6000 twips. On a screen 1920 pixels wide, 28800 twips,
    // the left edge is (28800 - 6000) / 2 = 11400 twips, or 760 pixels.
    EXPECT_EQ(forms::Left(&w), forms::TwipsToPixels((forms::ScreenWidthTwips() - 6000) / 2) * 15);
    // The form stands 1100 twips above the true centre. The trip to pixels and back is needed
    // because windows sit on whole pixels: on 1080 rows the formula gives 4750 twips, which is not
    // a multiple of 15.
    EXPECT_EQ(forms::Top(&w), forms::TwipsToPixels((forms::ScreenHeightTwips() - 4500) / 2 - 1100) * 15);
}

// A child window is centred in the main window's child area, a window of its own on the
// screen; neither ever stands above its area's top (1100 twips above the centre would put a
// tall one there) nor left of it.
TEST_F(BasGeneralTest, CentrarFormularioDentroDeSuArea)
{
    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(700, 500);
    principal.show();
    QCoreApplication::processEvents();
    // Read only after the window is shown and its events are processed, since the layout gives the
    // area its size then.
    const QSize vista = area->viewport()->size();
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    // Keeps the small child clear of the top limit: in a 300 pixel area a 120 pixel window centres
    // at 90, and the 1100 twips take off about 73.
    ASSERT_GT(vista.height(), 300);

    const struct {
        const char* nombre;
        bool hija;
        QSize tamano;  // of the window, pixels
    } casos[] = {
        {"small child", true, QSize(300, 120)},
        {"tall child", true, QSize(300, vista.height() - 20)},
        {"child taller than the area", true, QSize(vista.width() + 50, vista.height() + 50)},
        {"window taller than the screen", false, QSize(300, pantalla.height() + 200)},
        {"window wider than the screen", false, QSize(pantalla.width() + 100, 200)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* w = new QWidget;
        // A window standing alone has no parent to delete it, so closing it at the end of the
        // round frees it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QWidget* marco = w;
        QSize contenedor = pantalla.size();
        if (c.hija) {
            // The area wraps the widget in a frame. The frame is what gets sized and moved here,
            // while CentrarFormulario is handed the inner widget.
            marco = area->addSubWindow(w);
            contenedor = vista;
        }
        marco->resize(c.tamano);
        marco->show();
        QCoreApplication::processEvents();
        basGeneral::CentrarFormulario(w);
        QCoreApplication::processEvents();

        // The unlimited position in twips, negative when the window is larger than its container.
        const int centroX = (forms::PixelsToTwips(contenedor.width()) - forms::Width(w)) / 2;
        const int centroY = (forms::PixelsToTwips(contenedor.height()) - forms::Height(w)) / 2 - 1100;
        // A child's position is relative to the area, so its origin is zero; a window of its own
        // starts where the usable screen does.
        const QPoint origen = c.hija ? QPoint(0, 0) : pantalla.topLeft();
        // For example, a window 100 pixels wider than the screen would come out 50 pixels too far
        // left, and the limit brings it back to the edge.
        EXPECT_EQ(marco->pos().x(), std::max(origen.x(), forms::TwipsToPixels(centroX)));
        EXPECT_EQ(marco->pos().y(), std::max(origen.y(), forms::TwipsToPixels(centroY)));
        // Only a window shorter than its container can be required to end inside it; a taller one
        // has to run past the bottom.
        if (c.tamano.height() < contenedor.height()) {
            EXPECT_LE(marco->pos().y() + marco->height(), origen.y() + contenedor.height());
        }
        marco->close();
    }
}

TEST_F(BasGeneralTest, CentrarFormularioConTamano)
{
    QWidget w;
    w.resize(100, 100);
    w.show();
    basGeneral::CentrarFormulario(&w, 6000, 3000);
    QCoreApplication::processEvents();
    // The size arguments are twips: 6000 by 3000 at 15 per pixel makes 400 by 200, replacing the
    // initial 100 by 100.
    EXPECT_EQ(w.size(), QSize(400, 200));
    EXPECT_EQ(forms::Left(&w), forms::TwipsToPixels((forms::ScreenWidthTwips() - 6000) / 2) * 15);
    EXPECT_EQ(forms::Top(&w), forms::TwipsToPixels((forms::ScreenHeightTwips() - 3000) / 2 - 1100) * 15);

    try {
        basGeneral::CentrarFormulario(nullptr);
        // Reached only if nothing was thrown; without it the test would pass in silence.
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& e) {
        // 91 is Visual Basic's number for an object variable that is not set.
        EXPECT_EQ(e.Number, 91);
        // Only the end is compared: the procedure adds its own name after whatever source text was
        // there before.
        EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | basGeneral.CentrarFormulario")));
    }
}

}  // namespace
