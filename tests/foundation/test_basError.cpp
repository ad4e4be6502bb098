/*
 * Checks how the error handler in basError picks a log file, writes the record, shows the message
 * box, sends printer alerts and hides the server password. The fixture replaces the message box,
 * the program end and the program starter with functions that record or throw, and moves data and
 * settings into a temporary folder. A test typically calls ManejoErrores and then reads the
 * recorded boxes, the recorded starts and the log file. The replacements are global to the
 * process, so SetUp installs them and TearDown removes them. Tests that loop over cases must empty
 * the recorded lists themselves.
 */
#include "tests/support/QtTestApp.h"
#include "foundation/basError.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/os/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <stdexcept>

namespace {

// One message box as the handler asked for it: text, style number and title. Nothing is shown on
// screen.
struct Caja {
    QString texto;
    int estilo;
    QString titulo;
};

// One program start as the handler asked for it. Nothing is run.
struct Arranque {
    QString programa;
    QStringList argumentos;
    os::WindowStyle estilo;
};

class BasErrorTest : public ::testing::Test {
protected:
    // Some tests build real widgets, and Qt needs an application object before the first of them.
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // Only a path so far: the fixture does not create this folder. Tests that need it
        // beforehand call mkpath, and the others rely on the handler to create it.
        datos_ = tmp_.filePath(QStringLiteral("datos"));
        os::SetDataFolderForTests(datos_);
        os::SettingsStore::SetRootsForTests(tmp_.filePath(QStringLiteral("usuario")),
                                            tmp_.filePath(QStringLiteral("sistema")));
        basGeneral::RaizConfiguracion = QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\PRUEBA");
        cwd_ = QDir::currentPath();
        QDir::setCurrent(tmp_.path());  // a folder with files that is not the data folder
        // This file makes the working folder non-empty. A rule that merely looked for files in the
        // working folder, without checking that it is the data folder, would pick it and fail the
        // tests.
        QFile f(tmp_.filePath(QStringLiteral("algo.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();

        // Comes before the replacements below, since a reset afterwards would throw them away.
        forms::ResetSeams();
        forms::seams().msgBox = [this](const QString& p, int b, const QString& t) {
            cajas_.append({p, b, t});
            return 1;
        };
        // Ending the program must not return to the caller. Throwing keeps that behaviour while
        // letting the test go on, which DescripcionesQueTerminanElPrograma relies on.
        forms::seams().endProgram = [](int code) { throw forms::ProgramEnded{code}; };
        // Returning true reports a successful start. UnAvisoQueNoArrancaNoImpideLaCaja puts
        // failing starters in its place.
        os::SetProgramStarterForTests(
            [this](const QString& p, const QStringList& a, os::WindowStyle s, QString*) {
                arranques_.append({p, a, s});
                return true;
            });
        forms::AppTitle() = QStringLiteral("Seguridad");
        // forms::Handle reaches ManejoErrores through this installation; the last test of the file
        // depends on it.
        basError::InstallErrorHandler();
    }

    void TearDown() override
    {
        // Leaves the temporary folder before tmp_ is destroyed and deletes it. The replaced
        // functions hold a pointer to this fixture, so they must be gone before it is.
        QDir::setCurrent(cwd_);
        forms::SetActiveFormForTests(nullptr);
        forms::ResetSeams();
        os::SetProgramStarterForTests({});
        os::SetDataFolderForTests(QString());
        os::SettingsStore::SetRootsForTests(QString(), QString());
    }

    // Writes one value in the section Rutas under the test's settings root. A failed ASSERT here
    // leaves this helper but not the test that called it.
    void Opcion(const QString& clave, const QString& valor)
    {
        ASSERT_TRUE(
            os::SettingsStore::Write(basGeneral::RaizConfiguracion, QStringLiteral("Rutas"), clave, valor));
    }

    // The expected general log. The name used in the working folder, "ErroresOnline.log", differs
    // from it in one letter's case.
    QString LogGeneral() const { return datos_ + QStringLiteral("/ErroresOnLine.log"); }

    // Returns an empty list for a missing file, so a test can read "no record" as size 0. Only one
    // empty piece is dropped at the end, which keeps the blank lines of a record: "a", CR LF and
    // two more CR LF split into four pieces and give three lines.
    static QStringList Lineas(const QString& archivo)
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();  // the text ends with the last line's CR LF
        return l;
    }

    QTemporaryDir tmp_;
    QString datos_;
    QString cwd_;
    QList<Caja> cajas_;
    QList<Arranque> arranques_;
};

// ---- the log file of each origin ------------------------------------------------------

TEST_F(BasErrorTest, ArchivoLogPorOrigen)
{
    // The origin is searched for a word anywhere in it and without regard to case. "nocturno" is
    // tried before "frmComm": the origin "frmComm nocturno" holds both and goes to
    // Sistema/Errores.log.
    const struct {
        const char* origen;
        const char* archivo;  // relative to the data folder
    } casos[] = {
        {"modNocturno.Proceso", "Sistema/Errores.log"},
        {"NOCTURNO", "Sistema/Errores.log"},
        {"FrmComm.Form_Load", "Sistema/ErroresComm.log"},
        {"xFRMCOMMx", "Sistema/ErroresComm.log"},
        {"frmComm nocturno", "Sistema/Errores.log"},
        {"frmUsuarios.Form_Load", "ErroresOnLine.log"},
        {"", "ErroresOnLine.log"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origen);
        EXPECT_EQ(basError::LogFileFor(QString::fromUtf8(c.origen)),
                  datos_ + QLatin1Char('/') + QString::fromUtf8(c.archivo));
    }
}

TEST_F(BasErrorTest, ArchivoLogCarpetaActualSoloSiEsLaDeDatos)
{
    const QString origen = QStringLiteral("frmUsuarios.Form_Load");
    // The working folder holds files but is not the user's data folder: never written there.
    EXPECT_EQ(basError::LogFileFor(origen), LogGeneral());

    // The data folder as working folder, still empty: the rule does not apply.
    QDir().mkpath(datos_);
    QDir::setCurrent(datos_);
    EXPECT_EQ(basError::LogFileFor(origen), LogGeneral());

    // Once it holds a file, the record goes to "ErroresOnline.log" there.
    QFile f(datos_ + QStringLiteral("/otro.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The string comparison minds case, so this tells the working folder's "ErroresOnline.log"
    // from the general "ErroresOnLine.log".
    EXPECT_EQ(basError::LogFileFor(origen), datos_ + QStringLiteral("/ErroresOnline.log"));
    // "nocturno" still wins.
    EXPECT_EQ(basError::LogFileFor(QStringLiteral("nocturno")),
              datos_ + QStringLiteral("/Sistema/Errores.log"));
}

TEST_F(BasErrorTest, ArchivoLogDelSistemaCuandoExiste)
{
    const QString sistema = datos_ + QStringLiteral("/WinNt/System32/Errores.log");
    // At first only the folder is created. The first expectation thus shows that the file itself
    // has to exist; after it is created, the same origin goes there.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sistema).absolutePath()));
    EXPECT_EQ(basError::LogFileFor(QStringLiteral("frmX.Y")), LogGeneral());
    QFile f(sistema);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(basError::LogFileFor(QStringLiteral("frmX.Y")), sistema);
}

// ---- the eight lines of a record --------------------------------------------------------

TEST_F(BasErrorTest, GrabarErroresEscribeOchoLineasConCrLf)
{
    // Two records are written to show that the second is appended. With eight lines each, the
    // second starts at index 8, so its description is at 9 and its origin at 11.
    basError::GrabarErrores(QStringLiteral("Falla de prueba"), -2147467259, QStringLiteral("frmX.Cmd_Click"),
                            12);
    basError::GrabarErrores(QStringLiteral("Otra"), 5, QStringLiteral("frmX.Cmd_Click"), 0);

    const QStringList l = Lineas(LogGeneral());
    ASSERT_EQ(l.size(), 16);
    // Day and month have two digits, while the hour may have one or two.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Fecha:\d\d/\d\d/\d{4} \d{1,2}:\d\d:\d\d$)"))
                    .match(l[0])
                    .hasMatch())
        << l[0].toStdString();
    EXPECT_EQ(l[1], QString::fromUtf8("Descripción: Falla de prueba"));
    EXPECT_EQ(l[2], QString::fromUtf8("Número: -2147467259"));
    EXPECT_EQ(l[3], QStringLiteral("Origen: frmX.Cmd_Click\t\tLinea: 12"));
    EXPECT_EQ(l[4],
              QStringLiteral("Terminal: ") + os::ComputerName() + QStringLiteral("   UsuarioId:    Suc: "));
    EXPECT_EQ(l[5], QStringLiteral("Usuario NT: \t\tSistema: test_foundation"));
    // Two blank lines close the record and bring it to eight lines.
    EXPECT_EQ(l[6], QString());
    EXPECT_EQ(l[7], QString());
    EXPECT_EQ(l[9], QString::fromUtf8("Descripción: Otra"));
    EXPECT_EQ(l[11], QStringLiteral("Origen: frmX.Cmd_Click\t\tLinea: 0"));

    const QFile::Permissions p = QFileInfo(LogGeneral()).permissions();
    // The test passes only if none of the four bits is set: the log may be read and written by its
    // owner alone.
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

TEST_F(BasErrorTest, GrabarErroresCreaLaCarpetaDelSistema)
{
    // Nothing in the test creates the folder Sistema, so the handler has to make it before opening
    // the file.
    basError::GrabarErrores(QStringLiteral("x"), 5, QStringLiteral("FrmComm.Recibir"), 1);
    const QString archivo = datos_ + QStringLiteral("/Sistema/ErroresComm.log");
    EXPECT_EQ(Lineas(archivo).size(), 8);
    const QFile::Permissions p = QFileInfo(QFileInfo(archivo).absolutePath()).permissions();
    // On a folder the read bit allows listing and the execute bit allows entering, hence the
    // different set of bits from the one checked on the file.
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther));
}

TEST_F(BasErrorTest, UnLogQueNoSePuedeEscribirNoLanzaNiCallaElError)
{
    // A folder where the log file should be: it cannot be opened.
    ASSERT_TRUE(QDir().mkpath(LogGeneral()));
    EXPECT_NO_THROW(basError::GrabarErrores(QStringLiteral("x"), 5, QStringLiteral("frmX.Y"), 1));
    EXPECT_NO_THROW(basError::ManejoErrores(vb::ErrObject(5, QStringLiteral("src"), QStringLiteral("falla")),
                                            QStringLiteral("frmX.Y"), 3));
    // One box for two calls: GrabarErrores swallows its failure silently, and ManejoErrores still
    // shows the error it was given even though it could not log it.
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_TRUE(cajas_[0].texto.contains(QStringLiteral("falla")));
}

// ---- ManejoErrores ----------------------------------------------------------------------

TEST_F(BasErrorTest, OtroErrorMuestraCuatroLineasYGrabaUnRegistro)
{
    // The origin joins the error's own Source and the procedure passed by the caller with " / ".
    // Box lines are parted by a bare CR, while the log uses CR LF.
    basError::ManejoErrores(vb::ErrObject(13, QStringLiteral("clsTablas | .Grabar"),
                                          QStringLiteral("No coinciden los tipos")),
                            QStringLiteral("frmUsuarios.CmdABM_Click"), 7);
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_EQ(cajas_[0].texto, QString::fromUtf8(" Error: No coinciden los tipos\r Nº: 13\r"
                                                 "Origen: clsTablas | .Grabar / frmUsuarios.CmdABM_Click\r"
                                                 "Linea: 7"));
    EXPECT_EQ(cajas_[0].estilo, 64);
    EXPECT_EQ(cajas_[0].titulo, QStringLiteral("Seguridad"));
    const QStringList l = Lineas(LogGeneral());
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[3], QStringLiteral("Origen: clsTablas | .Grabar / frmUsuarios.CmdABM_Click\t\tLinea: 7"));
}

TEST_F(BasErrorTest, ServidorOcupadoSinRegistro)
{
    // -2147217871 is &H80040E31 as a signed 32-bit number, the command timeout that the connection
    // layer raises for a blocked statement. It gets a fixed text in place of the driver's and
    // leaves no record.
    basError::ManejoErrores(vb::ErrObject(-2147217871, QStringLiteral("ODBC"),
                                          QStringLiteral("Timeout expired")),
                            QStringLiteral("frmX.Y"), 1);
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_EQ(cajas_[0].texto,
              QString::fromUtf8("El servidor está ocupado!!,\rPor Favor, intentelo más tarde"));
    EXPECT_EQ(cajas_[0].estilo, 64);
    EXPECT_FALSE(QFileInfo::exists(LogGeneral()));
}

// The control whose Tag names the field, else the one bound to that column (its DataField):
// the data objects name columns while the maintenance boxes keep their masks in the Tag.
TEST_F(BasErrorTest, ErrorDeValidacionEnfocaElControlPorTag)
{
    enum Esperado { Enfocado, SinFoco };
    enum Columna { SinColumna, Ligado, OtroLigado };  // which box DataField binds to "Nombre"
    // Each row sets up three boxes and says whether the focus must move to the middle one. The
    // column choice comes last and has a default, so rows that do not mention it bind no box to a
    // column.
    const struct {
        const char* nombre;
        const char* fuente;
        bool habilitado;
        bool conTag;
        bool formActivo;
        Esperado esperado;
        Columna columna = SinColumna;
    } casos[] = {
        {"habilitado, otra caja", "Nombre", true, true, true, Enfocado},
        {"mayusculas", "NOMBRE", true, true, true, Enfocado},
        {"deshabilitado termina la busqueda", "Nombre", false, true, true, SinFoco},
        {"ningun control con ese Tag", "Nombre", true, false, true, SinFoco},
        {"fuente vacia", "", true, true, true, SinFoco},
        {"sin ventana activa", "Nombre", true, true, false, SinFoco},
        {"sin Tag, la caja de la columna", "nombre", true, false, true, Enfocado, Ligado},
        {"la caja de la columna, deshabilitada", "Nombre", false, false, true, SinFoco, Ligado},
        {"el Tag antes que una columna anterior", "Nombre", true, true, true, Enfocado, OtroLigado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        cajas_.clear();
        QWidget form;
        // The boxes are created in the order otro, campo, segundo, and that is also the order in
        // which the handler is expected to meet them.
        auto* otro = new QLineEdit(&form);
        forms::SetTag(otro, QStringLiteral("C(30)"));
        auto* campo = new QLineEdit(&form);
        forms::SetTag(campo, c.conTag ? QStringLiteral("nombre") : QStringLiteral("C(10)"));
        campo->setEnabled(c.habilitado);
        auto* segundo = new QLineEdit(&form);  // same Tag, later: never reached
        forms::SetTag(segundo, QStringLiteral("Nombre"));
        // Without this, segundo would match by its Tag and take the focus in the rows that expect
        // no Tag to match.
        if (!c.conTag)
            forms::SetTag(segundo, QStringLiteral("x"));
        if (c.columna != SinColumna) {
            // With OtroLigado the earlier box is bound to the column while campo carries the Tag.
            // The focus must go to campo, so the Tags of all boxes are tried before the columns
            // are.
            forms::SetDataField(c.columna == Ligado ? campo : otro, QStringLiteral("Nombre"));
            forms::SetDataField(segundo, QStringLiteral("Nombre"));  // later: never reached
        }
        form.show();
        // Gives the focus a known starting place. Where no move is expected it must still be on
        // otro, including the disabled case: the search stops at the disabled box although
        // segundo, enabled, has the same Tag.
        otro->setFocus();
        forms::SetActiveFormForTests(c.formActivo ? &form : nullptr);

        // Number 1 marks a validation error. Its Source carries the field to look for and its
        // description is the text for the user, so the two are used separately.
        basError::ManejoErrores(vb::ErrObject(1, QString::fromUtf8(c.fuente),
                                              basError::Mensajes(7) + QStringLiteral("Nombre")),
                                QStringLiteral("frmUsuarios.CmdABM_Click"), 0);

        ASSERT_EQ(cajas_.size(), 1);
        EXPECT_EQ(cajas_[0].texto, QStringLiteral("Ingrese Datos, es Obligatorio el Campo: Nombre"));
        EXPECT_EQ(cajas_[0].estilo, 16);
        EXPECT_EQ(form.focusWidget(), c.esperado == Enfocado ? static_cast<QWidget*>(campo) : otro);
        // The form is destroyed at the end of this pass, and the active-form pointer must not
        // outlive it.
        forms::SetActiveFormForTests(nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(LogGeneral()));
}

TEST_F(BasErrorTest, DescripcionesQueTerminanElPrograma)
{
    // The first text ends the program without a record and the second ends it with one. The match
    // minds case and needs enough of the sentence: "error critico" in lower case and the shortened
    // first text show a box and the program goes on.
    const struct {
        const char* descripcion;
        bool termina;
        int lineasLog;
    } casos[] = {
        {"Datos inconsistentes de Base de Datos, esta aplicacion no puede continuar; avisar a Sistemas", true,
         0},
        {"Error Critico: falta la tabla", true, 8},
        {"error critico en minusculas", false, 0},
        {"Datos inconsistentes de Base de Datos", false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion);
        cajas_.clear();
        // Starts each case without a log. Lineas then gives 0 for a missing file, and lines of an
        // earlier case cannot be counted again.
        QFile::remove(LogGeneral());
        bool termino = false;
        try {
            basError::ManejoErrores(vb::ErrObject(1, QStringLiteral("Sistema"),
                                                  QString::fromUtf8(c.descripcion)),
                                    QStringLiteral("basMain.Main"), 4);
        } catch (const forms::ProgramEnded& e) {
            termino = true;
            // The program ends with code 1, which tells a failure from a normal exit.
            EXPECT_EQ(e.code, 1);
        }
        EXPECT_EQ(termino, c.termina);
        ASSERT_EQ(cajas_.size(), 1);  // the box comes first
        EXPECT_EQ(cajas_[0].estilo, 16);
        const QStringList l = Lineas(LogGeneral());
        EXPECT_EQ(l.size(), c.lineasLog);
        if (c.lineasLog) {
            EXPECT_EQ(l[3], QStringLiteral("Origen: Sistema / basMain.Main\t\tLinea: 4"));
        }
    }
}

// ---- the printer alert ------------------------------------------------------------------

TEST_F(BasErrorTest, AvisoRemotoDeImpresora)
{
    const QString comando = QStringLiteral(
        "c:\\winnt\\system32\\mplay32 /open /play /close c:\\winnt\\media\\");
    // The paper text must match in case: "la impresora" with a small l starts nothing. "HA
    // BLOQUEADO" matches in capitals as well. A description holding both texts starts two sounds,
    // paper first. The terminal must look like a machine name: inner hyphens and dots pass, while
    // a blank, an ampersand, a semicolon or a leading hyphen stops the alert.
    const struct {
        const char* descripcion;
        const char* terminal;
        QStringList sonidos;
    } casos[] = {
        {"La Impresora no tiene hojas para imprimir", "impresora-1", {"FaltanHojas.wav"}},
        {"la impresora no tiene hojas para imprimir", "impresora-1", {}},
        {"La impresora se HA BLOQUEADO", "impresora-1", {"ImpresoraBloqueada.wav"}},
        {"La Impresora no tiene hojas para imprimir y ha bloqueado",
         "pc.local",
         {"FaltanHojas.wav", "ImpresoraBloqueada.wav"}},
        {"La Impresora no tiene hojas para imprimir", "", {}},
        {"La Impresora no tiene hojas para imprimir", "pc & calc", {}},
        {"La Impresora no tiene hojas para imprimir", "-oProxyCommand=x", {}},
        {"La Impresora no tiene hojas para imprimir", "pc;rm -rf", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.descripcion) + " / " + c.terminal);
        arranques_.clear();
        cajas_.clear();
        // Deletes the settings file so that the terminal of the previous case does not carry over.
        // In the row with the empty terminal the option is then absent altogether.
        QFile::remove(os::SettingsStore::UserFilePath(basGeneral::RaizConfiguracion));
        if (*c.terminal)
            Opcion(QStringLiteral("TerminalAvisos"), QString::fromUtf8(c.terminal));
        basError::ManejoErrores(vb::ErrObject(1, QString(), QString::fromUtf8(c.descripcion)),
                                QStringLiteral("frmFactura.Imprimir"), 0);
        ASSERT_EQ(arranques_.size(), c.sonidos.size());
        for (int i = 0; i < c.sonidos.size(); ++i) {
            EXPECT_EQ(arranques_[i].programa, QStringLiteral("rcmd"));
            // The starter gets two arguments: the terminal with two backslashes before it, and the
            // whole remote command as a single string that includes its blanks.
            EXPECT_EQ(arranques_[i].argumentos,
                      QStringList(
                          {QStringLiteral("\\\\") + QString::fromUtf8(c.terminal), comando + c.sonidos[i]}));
            EXPECT_EQ(arranques_[i].estilo, os::WindowStyle::Hide);
        }
        // The box appears whether or not an alert was sent.
        EXPECT_EQ(cajas_.size(), 1);
    }
}

TEST_F(BasErrorTest, UnAvisoQueNoArrancaNoImpideLaCaja)
{
    Opcion(QStringLiteral("TerminalAvisos"), QStringLiteral("impresora-1"));
    // The three ways in which a start can fail: a false result with a text, a standard exception,
    // and a vb::ErrObject. The last is the type the handler itself deals with, so it must be
    // caught before it gets out in place of the original error.
    const os::ProgramStarter fallas[] = {
        [](const QString&, const QStringList&, os::WindowStyle, QString* e) {
            // The starter's error pointer may be null, so it is checked before the text is stored.
            if (e)
                *e = QStringLiteral("no existe rcmd");
            return false;
        },
        [](const QString&, const QStringList&, os::WindowStyle, QString*) -> bool {
            throw std::runtime_error("falla");
        },
        [](const QString&, const QStringList&, os::WindowStyle, QString*) -> bool {
            throw vb::ErrObject(53, QString(), QString::fromUtf8("No se encontró el archivo"));
        },
    };
    for (const auto& f : fallas) {
        cajas_.clear();
        os::SetProgramStarterForTests(f);
        EXPECT_NO_THROW(basError::ManejoErrores(
            vb::ErrObject(1, QString(), QStringLiteral("La Impresora no tiene hojas para imprimir")),
            QStringLiteral("frmX.Y"), 0));
        EXPECT_EQ(cajas_.size(), 1);
    }
}

// ---- the server password never shown nor logged -----------------------------------------

TEST_F(BasErrorTest, LaClaveDelServidorSeOculta)
{
    Opcion(QStringLiteral("ServerPassword"), QStringLiteral("S3cr3t!"));
    // The string goes into both Source and Description, because both end up in the box and in the
    // log and each has to be masked.
    const QString cadena = QStringLiteral("DRIVER={SQL Server};SERVER=srv;UID=sa;PWD=S3cr3t!;DATABASE=Seg");
    basError::ManejoErrores(vb::ErrObject(-2147467259, QStringLiteral("Microsoft OLE DB ") + cadena,
                                          QStringLiteral("Login failed: ") + cadena),
                            QStringLiteral("basMain.Main"), 0);
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_FALSE(cajas_[0].texto.contains(QStringLiteral("S3cr3t!")));
    // Only the value is replaced. The attribute name and the part after the semicolon stay, so the
    // message is still useful for finding the fault.
    EXPECT_TRUE(cajas_[0].texto.contains(QStringLiteral("PWD=****;DATABASE=Seg")));
    QFile f(LogGeneral());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(log.contains(QStringLiteral("S3cr3t!")));
    EXPECT_TRUE(log.contains(QStringLiteral("UID=sa;PWD=****;DATABASE=Seg")));

    // Validation boxes and database boxes too.
    cajas_.clear();
    // Here the password stands as a bare word with no PWD= before it, so it can be found only by
    // comparing with the ServerPassword setting.
    basError::ManejoErrores(vb::ErrObject(1, QString(), QStringLiteral("clave S3cr3t! rechazada")),
                            QStringLiteral("x"), 0);
    // MostrarErrorAdo shows its box without passing through ManejoErrores, so it has to mask the
    // text as well.
    basError::MostrarErrorAdo(vb::ErrObject(-2147467259, QString(), QStringLiteral("con S3cr3t!"), 0));
    ASSERT_EQ(cajas_.size(), 2);
    EXPECT_EQ(cajas_[0].texto, QStringLiteral("clave **** rechazada"));
    EXPECT_EQ(cajas_[1].texto, QStringLiteral("con ****"));
}

// A password that also occurs in the number, the line or a label of the box must not
// change them: only the description and the origin are masked.
TEST_F(BasErrorTest, LaClaveNoAlteraNumeroNiLinea)
{
    Opcion(QStringLiteral("ServerPassword"), QStringLiteral("21"));
    basError::ManejoErrores(vb::ErrObject(-2147467259, QStringLiteral("drv 21"),
                                          QStringLiteral("clave 21 mal")),
                            QStringLiteral("frmX.Y"), 2121);
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_EQ(cajas_[0].texto, QString::fromUtf8(" Error: clave **** mal\r Nº: -2147467259\r"
                                                 "Origen: drv **** / frmX.Y\rLinea: 2121"));
    const QStringList l = Lineas(LogGeneral());
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[2], QString::fromUtf8("Número: -2147467259"));
    EXPECT_TRUE(l[3].endsWith(QStringLiteral("Linea: 2121")));
}

// The password is hidden where it is echoed, never as a piece of other words: a password
// "e" once turned "Cannot open database" into "Cannot op****n databas****".
TEST_F(BasErrorTest, LaClaveSeOcultaSoloDondeAparece)
{
    // The password is replaced after PWD= and where it stands as a whole word. With "e", "Cannot
    // open" stays as it is but "clave e no" becomes "clave **** no". With "sa", the user name is
    // hidden too, being the same word, while "salida" is left alone.
    const struct {
        const char* clave;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"e", "Cannot open database \"principal\" requested by the login.",
         "Cannot open database \"principal\" requested by the login."},
        {"e", "Login failed; PWD=e;DATABASE=x", "Login failed; PWD=****;DATABASE=x"},
        {"e", "la clave e no sirve", "la clave **** no sirve"},
        {"sa", "usuario sa, clave sa; salida", "usuario ****, clave ****; salida"},
    };
    for (const auto& c : casos) {
        Opcion(QStringLiteral("ServerPassword"), QString::fromUtf8(c.clave));
        EXPECT_EQ(basError::MaskPassword(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado))
            << c.texto;
    }
}

TEST_F(BasErrorTest, OcultarClaveSinAjuste)
{
    // With no ServerPassword set, only the PWD attribute can be recognised. Its name is matched
    // without case and with blanks around the equals sign, and is written back as "PWD=". In
    // {a;b}}c} the semicolon and the doubled brace belong to the value, which ends at the single
    // closing brace.
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"UID=sa;PWD=abc;DATABASE=x", "UID=sa;PWD=****;DATABASE=x"},
        {"UID=sa;pwd = abc", "UID=sa;PWD=****"},
        {"PWD={a;b}}c};DATABASE=x", "PWD=****;DATABASE=x"},
        {"sin clave", "sin clave"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(basError::MaskPassword(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado))
            << c.texto;
}

// ---- the other procedures ---------------------------------------------------------------

TEST_F(BasErrorTest, GuardarRestaurarError)
{
    vb::ErrObject e(13, QStringLiteral("fuente"), QStringLiteral("desc"), 77);
    // The letter gives the direction: "g" stores the error inside basError and "R" copies the
    // stored one into the object passed. Small and capital letters are both used here.
    basError::GuardarRestaurarError(e, QStringLiteral("g"));
    vb::ErrObject otro(0, QString(), QString(), 5);
    basError::GuardarRestaurarError(otro, QStringLiteral("R"));
    EXPECT_EQ(otro.Number, 13);
    EXPECT_EQ(otro.Source, QStringLiteral("fuente"));
    EXPECT_EQ(otro.Description, QStringLiteral("desc"));
    EXPECT_EQ(otro.HelpContext, 5);  // only number, description and source are saved
}

TEST_F(BasErrorTest, PosicionarCampoSinFormularioONombre)
{
    QWidget form;
    auto* campo = new QLineEdit(&form);
    forms::SetTag(campo, QString());
    EXPECT_NO_THROW(basError::PosicionarCampo(nullptr, QStringLiteral("x")));
    basError::PosicionarCampo(&form, QString());  // an empty Tag never matches an empty name
    // No box has been given the focus in this form, so a null result shows that PosicionarCampo
    // moved nothing.
    EXPECT_EQ(form.focusWidget(), nullptr);
}

TEST_F(BasErrorTest, MensajesDelCatalogo)
{
    EXPECT_EQ(basError::Mensajes(0), QStringLiteral("Esta por Eliminar el Registro, Seguro de Continuar?"));
    // The blank at the end is part of the text, since callers append the field name directly:
    // Mensajes(7) + "Nombre" gives "...el Campo: Nombre".
    EXPECT_EQ(basError::Mensajes(7), QStringLiteral("Ingrese Datos, es Obligatorio el Campo: "));
    EXPECT_EQ(basError::Mensajes(11), QString::fromUtf8("Introduzca Valores Numéricos"));
    EXPECT_EQ(basError::Mensajes(13), QString::fromUtf8("El Registro ya está Borrado Lógicamente"));
    EXPECT_EQ(basError::Mensajes(19), QStringLiteral("Montos de transferencia Incorrectos "));
    EXPECT_EQ(basError::Mensajes(21), QString::fromUtf8("Contraseña incorrecta"));
    EXPECT_EQ(basError::Mensajes(29), QStringLiteral("El numero de contrato ya existe"));
    for (int i = 0; i <= 29; ++i)
        EXPECT_FALSE(basError::Mensajes(i).isEmpty()) << i;
    // Numbers outside 0 to 29 give an empty string and no error. The last two are the ends of the
    // signed 16-bit range.
    for (int i : {30, -1, 32767, -32768})
        EXPECT_EQ(basError::Mensajes(i), QString()) << i;
}

TEST_F(BasErrorTest, MostrarErrorAdoPorContextoDeAyuda)
{
    // The help context picks the text, while the error number is the same in every row. Two of the
    // keys, 50003001 and 50003021, have eight digits and the others seven. Contexts not in the
    // table fall back to the provider's description, and 5003022 is the one with a title of its
    // own.
    const struct {
        long contexto;
        const char* titulo;
        const char* texto;
    } casos[] = {
        {5003000, "Error", "Cadena de Longitud Cero"},
        {5003022, "Error de Clave Unica Grabar", "El Valor Ingresado ya Existe, por favor Verifique"},
        {5003219, "Error", "Operación Invalida"},
        {5003251, "Error", "Operación no Soportada"},
        {5003265, "Error", "Campo no Encontrado"},
        {5003421, "Error", "Error en Conversion de Tipo de Datos"},
        {50003001, "Error", "Argumentos Invalidos"},
        {50003021, "Error", "No hay registros den la Tabla"},
        {5003001, "Error", "la descripcion del proveedor"},  // seven digits: not in the table
        {0, "Error", "la descripcion del proveedor"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contexto);
        cajas_.clear();
        basError::MostrarErrorAdo(vb::ErrObject(-2147467259, QStringLiteral("ODBC"),
                                                QStringLiteral("la descripcion del proveedor"), c.contexto));
        ASSERT_EQ(cajas_.size(), 1);
        EXPECT_EQ(cajas_[0].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(cajas_[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(cajas_[0].estilo, 16);
    }
    // None of these boxes leaves a record: MostrarErrorAdo shows but does not log.
    EXPECT_FALSE(QFileInfo::exists(LogGeneral()));
}

TEST_F(BasErrorTest, LosGuardasDeEventosUsanManejoErrores)
{
    // Handle runs the function, hands the error to the installed handler and reports false instead
    // of letting the exception through. The name given to Handle becomes the second half of the
    // origin.
    const bool ok = forms::Handle(QStringLiteral("frmUsuarios.CmdABM_Click"), [] {
        throw vb::ErrObject(5, QStringLiteral("clsABM.Boton"),
                            QString::fromUtf8("Llamada a procedimiento o argumento no válidos"));
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(cajas_.size(), 1);
    EXPECT_TRUE(cajas_[0].texto.contains(QStringLiteral("Origen: clsABM.Boton / frmUsuarios.CmdABM_Click")));
    EXPECT_EQ(Lineas(LogGeneral()).size(), 8);
}

}  // namespace
