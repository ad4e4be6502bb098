#include "foundation/basError.h"

#include "foundation/basGeneral.h"
#include "platform/ado/ConnectionString.h"
#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "platform/os/Machine.h"
#include "platform/os/Paths.h"
#include "platform/os/PrivateFiles.h"
#include "platform/os/Process.h"
#include "platform/vb/Runtime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>

namespace basError {

namespace {

// ManejoErrores compares a description with this whole text to decide whether to end the program,
// so code that raises the error must use exactly the same wording.
const QString kInconsistentData = QStringLiteral(
    "Datos inconsistentes de Base de Datos, esta aplicacion no puede continuar; avisar a Sistemas");

// The one saved error of the program (used inside ManejoErrores only).
struct SavedError {
    long Number = 0;
    QString Description;
    QString Source;
};
SavedError& savedError()
{
    // Built on first use, so an error handled while other modules are still initialising their
    // globals finds it ready. There is one slot: a second save overwrites the first.
    static SavedError e;
    return e;
}

// Last resort when the log or the alert fails. The conversion allocates and may throw, and an
// exception leaving a noexcept function would end the program, so everything is caught and
// dropped.
void note(const QString& texto) noexcept
{
    try {
        std::fputs(texto.toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    } catch (...) {
    }
}

// Starts the media player of the alert terminal through the remote-command tool. Never
// throws: a missing tool or a bad setting must not turn the error being shown into another.
void remoteAlert(const QString& strSonido) noexcept
{
    try {
        const QString host = basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"),
                                                         QStringLiteral("TerminalAvisos"));
        if (host.isEmpty() || !os::IsPlainHostName(host))
            return;
        const QStringList args{QStringLiteral("\\\\") + host,
                               QStringLiteral("c:\\winnt\\system32\\mplay32 /open /play /close "
                                              "c:\\winnt\\media\\") +
                                   strSonido};
        QString error;
        if (!os::StartProgram(QStringLiteral("rcmd"), args, os::WindowStyle::Hide, &error))
            note(QStringLiteral("No se pudo iniciar el aviso remoto: ") + error);
    } catch (...) {
        note(QStringLiteral("No se pudo iniciar el aviso remoto."));
    }
}

// Read from the settings at each call. If that fails the result is an empty string instead of an
// exception, so looking up the password cannot raise a second error while the first is being
// masked; the PWD= pattern in MaskPassword does not depend on it.
QString serverPassword() noexcept
{
    try {
        return basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"), QStringLiteral("ServerPassword"));
    } catch (...) {
        return QString();
    }
}

bool sameFolder(const QString& a, const QString& b)
{
    // Canonical paths resolve links and "..", so two spellings of one folder compare equal. A path
    // that does not exist gives an empty string, and the test below keeps two missing folders from
    // counting as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

}  // namespace

// Works in two passes: first the configured password wherever it stands by itself, then any PWD
// attribute, which also covers a password other than the configured one.
QString MaskPassword(const QString& strTexto)
{
    // Where the password stands as itself, never inside other words.
    QString s = ado::ConnectionString::maskedValue(strTexto, serverPassword());
    // A driver message may echo the connection string: hide its password attribute,
    // brace-quoted ("{...}", "}}" inside) or up to the next ";".
    static const QRegularExpression pwd(QStringLiteral(R"(PWD\s*=\s*(\{(?:[^}]|\}\})*\}?|[^;]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    // For example, "pwd = {a;b};DATABASE=Ventas" becomes "PWD=****;DATABASE=Ventas": the braced
    // form is tried first, so the ";" inside the braces does not end the match early.
    s.replace(pwd, QStringLiteral("PWD=****"));
    return s;
}

// "G" or "g" saves the error; any other action restores it. Only number, description and source
// travel, so the remaining members of objErr keep their values. Restoring before any save writes
// zero and empty texts.
void GuardarRestaurarError(vb::ErrObject& objErr, const QString& strAccion)
{
    SavedError& g = savedError();
    if (strAccion.compare(QStringLiteral("G"), Qt::CaseInsensitive) == 0) {
        g.Number = objErr.Number;
        g.Description = objErr.Description;
        g.Source = objErr.Source;
    } else {
        objErr.Number = g.Number;
        objErr.Description = g.Description;
        objErr.Source = g.Source;
    }
}

void ManejoErrores(const vb::ErrObject& objErr, const QString& strOrigen, long lngLinea)
{
    // A local copy, because objErr is const and the restore below writes into its argument. The
    // save and restore bracket the pointer reset, so the branches that follow work on the error as
    // it arrived.
    vb::ErrObject err = objErr;
    GuardarRestaurarError(err, QStringLiteral("G"));
    forms::SetDefaultMousePointer();
    GuardarRestaurarError(err, QStringLiteral("R"));

    // Here Description is a message meant for the user, shown without number or line, and Source
    // is the Tag of the field to return to, not the place where the error arose.
    if (err.Number == vb::ErrNumber::Validation) {
        // The alerts are started before the message box, so they do not wait for somebody to
        // answer it.
        if (err.Description.contains(QStringLiteral("La Impresora no tiene hojas para imprimir")))
            remoteAlert(QStringLiteral("FaltanHojas.wav"));
        if (err.Description.toLower().contains(QStringLiteral("ha bloqueado")))
            remoteAlert(QStringLiteral("ImpresoraBloqueada.wav"));

        forms::MsgBox(MaskPassword(err.Description), forms::MsgBoxStyle::Critical);

        if (err.Description == kInconsistentData)
            forms::EndProgram(1);
        // Logged before the program ends, as this is the only validation error that leaves a
        // record. The raw texts are passed on because GrabarErrores masks them itself.
        if (err.Description.contains(QStringLiteral("Error Critico"))) {
            GrabarErrores(err.Description, err.Number, err.Source + QStringLiteral(" / ") + strOrigen,
                          lngLinea);
            forms::EndProgram(1);
        }
        // An empty Source means that no field is to blame, and the focus stays where it is. The
        // same happens when no form is active.
        if (!err.Source.isEmpty()) {
            if (QWidget* activo = forms::ActiveForm())
                PosicionarCampo(activo, err.Source);
        }
        return;
    }

    // A busy server is told to the user in plain words only; nothing is written to the log.
    if (err.Number == vb::ErrNumber::Timeout) {
        forms::MsgBox(QString::fromUtf8("El servidor está ocupado!!,") + QLatin1Char('\r') +
                          QString::fromUtf8("Por Favor, intentelo más tarde"),
                      forms::MsgBoxStyle::Information);
        return;
    }

    // Source "basConexiones | .BeginT" with origin "frmX" gives "basConexiones | .BeginT / frmX".
    // LogFileFor searches this joined text, so either half can decide which log is used.
    const QString origen = err.Source + QStringLiteral(" / ") + strOrigen;
    // Only the texts are masked: the labels, the number and the line always show as they are.
    forms::MsgBox(QStringLiteral(" Error: ") + MaskPassword(err.Description) + QLatin1Char('\r') +
                      QString::fromUtf8(" Nº: ") + QString::number(err.Number) + QLatin1Char('\r') +
                      QStringLiteral("Origen: ") + MaskPassword(origen) + QLatin1Char('\r') +
                      QStringLiteral("Linea: ") + QString::number(lngLinea),
                  forms::MsgBoxStyle::Information);
    GrabarErrores(err.Description, err.Number, origen, lngLinea);
}

// Tries the places in order and the first match wins: an origin containing "nocturno", then one
// containing "frmcomm", both in any case, then the working folder, the system log and the general
// file. "frmComm / Nocturno" therefore goes to Errores.log. GrabarErrores treats an empty result
// as having no place to log.
QString LogFileFor(const QString& strOrigen)
{
    const QString origen = strOrigen.toLower();
    if (origen.contains(QStringLiteral("nocturno")))
        return os::MapWindowsPath(QStringLiteral("c:\\Sistema\\Errores.log"));
    if (origen.contains(QStringLiteral("frmcomm")))
        return os::MapWindowsPath(QStringLiteral("c:\\Sistema\\ErroresComm.log"));
    // The working folder is used only when it is the user's own data folder: any other
    // folder may belong to someone else or be shared.
    const QString actual = QDir::currentPath();
    if (sameFolder(actual, os::UserDataFolder())) {
        const QDir dir(actual);
        // The folder must already hold at least one file, hidden and system files included;
        // subfolders do not count. Otherwise the search goes on below.
        if (!dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
            return dir.filePath(QStringLiteral("ErroresOnline.log"));
    }
    const QString sistema = os::MapWindowsPath(QStringLiteral("c:\\WinNt\\System32\\Errores.log"));
    // Used only if the file is already there; this path is not chosen for a new log.
    if (!sistema.isEmpty() && QFileInfo(sistema).isFile())
        return sistema;
    return os::MapWindowsPath(QStringLiteral("c:\\ErroresOnLine.log"));
}

void GrabarErrores(const QString& strDescripcion, long lngNumero, const QString& strOrigen, long lngLinea)
{
    // A failure to log must never turn the error being handled into a crash.
    QString archivo;
    try {
        archivo = LogFileFor(strOrigen);
        if (archivo.isEmpty()) {
            note(QStringLiteral("No se pudo elegir el archivo de errores."));
            return;
        }
        const QString crlf = QStringLiteral("\r\n");
        const QDateTime ahora = vb::Now();
        const QString fecha = ahora.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                              ahora.time().toString(QStringLiteral("H:mm:ss"));
        const QString sistema = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        QString registro;
        registro += QStringLiteral("Fecha:") + fecha + crlf;
        registro += QString::fromUtf8("Descripción: ") + MaskPassword(strDescripcion) + crlf;
        registro += QString::fromUtf8("Número: ") + QString::number(lngNumero) + crlf;
        registro += QStringLiteral("Origen: ") + MaskPassword(strOrigen) + QStringLiteral("\t\t") +
                    QStringLiteral("Linea: ") + QString::number(lngLinea) + crlf;
        registro += QStringLiteral("Terminal: ") + basGeneral::ComputerName() +
                    QStringLiteral("   UsuarioId: ") + QStringLiteral("   Suc: ") + crlf;
        registro += QStringLiteral("Usuario NT: ") + QStringLiteral("\t\t") + QStringLiteral("Sistema: ") +
                    sistema + crlf;
        registro += crlf;
        registro += crlf;

        os::detail::MakePrivateDir(QFileInfo(archivo).absolutePath());
        os::detail::CreatePrivateFile(archivo);
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            note(QStringLiteral("No se pudo abrir el archivo de errores ") + archivo + QStringLiteral(": ") +
                 f.errorString());
            return;
        }
        const QByteArray datos = registro.toUtf8();
        if (f.write(datos) != datos.size() || !f.flush())
            note(QStringLiteral("No se pudo grabar el archivo de errores ") + archivo + QStringLiteral(": ") +
                 f.errorString());
        f.close();
    } catch (...) {
        note(QStringLiteral("No se pudo grabar el archivo de errores ") + archivo);
    }
}

void PosicionarCampo(QWidget* frmFormulario, const QString& strNombreCampo)
{
    try {
        if (!frmFormulario || strNombreCampo.isEmpty())
            return;
        const QString buscado = strNombreCampo.toLower();
        const QList<QWidget*> controles = forms::Controls(frmFormulario);
        // A data object names the column it refuses, while a maintenance box's Tag holds its
        // edit mask: with no Tag of that name, the box bound to that column is the field.
        for (const auto& campo : {forms::Tag, forms::DataField}) {
            for (QWidget* control : controles) {
                if (campo(control).toLower() == buscado) {
                    if (control->isEnabled())
                        control->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
        }
    } catch (const vb::ErrObject& e) {
        ManejoErrores(e, QStringLiteral("bAs adodb.Error.PosicionarCampo"), 0);
    }
}

// The code is the position in the list, counted from 0: 1 gives "Seguro de Salir?" and 29 the last
// text. Add new texts at the end, since one inserted earlier would shift the codes after it.
QString Mensajes(int intCodigo)
{
    static const char* const textos[] = {
        "Esta por Eliminar el Registro, Seguro de Continuar?",
        "Seguro de Salir?",
        "Los Datos se Editaron Exitosamente",
        "Los Datos se Grabaron Exitosamente",
        "Los Datos se Borraron Exitosamente",
        "Debe Grabar o Cancelar los Cambios Antes de Salir",
        "Opcion No Disponible",
        "Ingrese Datos, es Obligatorio el Campo: ",
        "Seguro de Cancelar?",
        "Esta Seguro de los Datos Ingresados?",
        "Valor NO Encontrado!",
        "Introduzca Valores Numéricos",
        "Imposible Grabar, Ya existe un Registro con Esos Valores:",
        "El Registro ya está Borrado Lógicamente",
        "Imposible Cancelar, Ingrese algún registro",
        "El Sistema no Tiene los Parámetros Configurados",
        "Fecha Incorrecta :",
        "Imposible Cerrar la Caja, ya que es la Principal",
        "Imposible Continuar, no hay :",
        "Montos de transferencia Incorrectos ",
        "El usuario no tiene asignado ningún permiso para este sistema",
        "Contraseña incorrecta",
        "Usuario Inexistente",
        "Debe ingresar el nombre de usuario",
        "Usuario Deshabilitado",
        "No es coincidente la nueva clave",
        "La contraseña no puede estar vacia",
        "La contraseña anterior no es válida",
        "El numero de cuenta ya existe",
        "El numero de contrato ya existe",
    };
    constexpr int cantidad = int(sizeof(textos) / sizeof(textos[0]));
    // Negative codes and those past the end give an empty text instead of reading outside the
    // array.
    if (intCodigo < 0 || intCodigo >= cantidad)
        return QString();
    return QString::fromUtf8(textos[intCodigo]);
}

void MostrarErrorAdo(const vb::ErrObject& objErr)
{
    QString titulo = QStringLiteral("Error");
    QString texto;
    // The choice depends on HelpContext, not on Number. The title stays "Error" unless a case
    // replaces it, as the unique-key one does.
    switch (objErr.HelpContext) {
    case 5003000: texto = QStringLiteral("Cadena de Longitud Cero"); break;
    case 5003022:
        titulo = QStringLiteral("Error de Clave Unica Grabar");
        texto = QStringLiteral("El Valor Ingresado ya Existe, por favor Verifique");
        break;
    case 5003219: texto = QString::fromUtf8("Operación Invalida"); break;
    case 5003251: texto = QString::fromUtf8("Operación no Soportada"); break;
    case 5003265: texto = QStringLiteral("Campo no Encontrado"); break;
    case 5003421: texto = QStringLiteral("Error en Conversion de Tipo de Datos"); break;
    case 50003001: texto = QStringLiteral("Argumentos Invalidos"); break;
    case 50003021: texto = QStringLiteral("No hay registros den la Tabla"); break;
    default:
        // Not in the table: show what the provider said rather than nothing.
        texto = MaskPassword(objErr.Description);
        break;
    }
    forms::MsgBox(texto, forms::MsgBoxStyle::Critical, titulo);
}

void InstallErrorHandler()
{
    // An error inside the handler reaches the forms layer, which still shows the first one.
    forms::SetErrorHandler(
        [](const vb::ErrObject& err, const QString& origin, long line) { ManejoErrores(err, origin, line); });
}

namespace {
// Installed as soon as this module is part of the program; start-up installs it again.
const bool g_installed = (InstallErrorHandler(), true);
}  // namespace

}  // namespace basError
