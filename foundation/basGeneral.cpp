#include "foundation/basGeneral.h"

#include "foundation/FRM_NoBase.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "platform/forms/ChildWindow.h"
#include "platform/forms/Forms.h"
#include "platform/os/Machine.h"
#include "platform/os/SettingsStore.h"
#include "platform/vb/ErrObject.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace basGeneral {

QString RaizConfiguracion;

QString RaizConfiguracionDe(const QString& strSistema)
{
    return QStringLiteral("HKLM\\SOFTWARE\\Brantolesca\\") + strSistema;
}

namespace {

// Settings that every console of an installation must share, or that grant rights: the
// administrator's name, and the scramble's seed (consoles that differ cannot read each
// other's passwords).
bool isSystemWideSetting(const QString& strSeccion, const QString& strClave)
{
    // Both names are compared without regard to case, so "rutas" with "semillaencripta" takes the
    // system-wide path too. The same key in another section is an ordinary setting.
    return strSeccion.compare(QStringLiteral("Rutas"), Qt::CaseInsensitive) == 0 &&
           (strClave.compare(QStringLiteral("UsuarioAdministrador"), Qt::CaseInsensitive) == 0 ||
            strClave.compare(QStringLiteral("SemillaEncripta"), Qt::CaseInsensitive) == 0);
}

// FG_GrabarOpcion with the store's reason when it refuses.
QString writeSetting(const QString& strSeccion, const QString& strClave, const QString& strValor,
                     QString* motivo)
{
    if (strValor.isEmpty())
        return QString();
    bool escrito = false;
    try {
        escrito = os::SettingsStore::Write(RaizConfiguracion, strSeccion, strClave, strValor, motivo);
    } catch (...) {
        escrito = false;
    }
    return escrito ? strValor : QString();
}

void warn(const QString& texto)
{
    basUsuarios::MostrarMensaje(texto, 16L, QString());
}

}  // namespace

QString FG_BuscarOpcion(const QString& strSeccion, const QString& strClave)
{
    QString valor;
    try {
        // The system-wide keys have no fallback to the ordinary Read: when the shared scope lacks
        // them the result is empty, even if the user's own settings hold a value.
        if (isSystemWideSetting(strSeccion, strClave)) {
            valor = os::SettingsStore::ReadSystemWide(RaizConfiguracion, strSeccion, strClave);
        } else {
            bool ok = true;
            valor = os::SettingsStore::Read(RaizConfiguracion, strSeccion, strClave, &ok);
            if (!ok)
                valor.clear();
        }
    } catch (...) {
        // An exception, a read with ok false and a missing key all end as an empty value, so no
        // read error leaves through this block.
        valor.clear();
    }
    if (!valor.isEmpty())
        return valor;
    return FG_VerificaEntrada(strSeccion, strClave);
}

QString FG_GrabarOpcion(const QString& strSeccion, const QString& strClave, const QString& strValor)
{
    try {
        return writeSetting(strSeccion, strClave, strValor, nullptr);
    }
    // The macro supplies the handler that the try block above needs, and receives this function's
    // name.
    VB_RERAISE(QStringLiteral("basGeneral.FG_GrabarOpcion"))
}

QString FG_VerificaEntrada(const QString& strSeccion, const QString& strClave)
{
    try {
        // The empty value makes writeSetting return at its first test, so this call writes
        // nothing.
        FG_GrabarOpcion(strSeccion, strClave, QString());
        return QString();
    }
    VB_RERAISE(QStringLiteral("basGeneral.FG_VerificaEntrada"))
}

bool FG_BuscarConfiguracion()
{
    try {
        if (!objSistema)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        clsSistema& sis = *objSistema;
        RaizConfiguracion = RaizConfiguracionDe(sis.StrSistema);
        bool resultado = true;

        // A file that cannot be read is not a missing one: asking for every value again
        // would hide it, and the answers could not be stored anyway.
        const QString problema = os::SettingsStore::ReadProblem(RaizConfiguracion);
        if (!problema.isEmpty()) {
            warn(QStringLiteral("No se puede leer el archivo de configuración %1: %2. Corríjalo y vuelva a "
                                "iniciar el sistema.")
                     .arg(os::SettingsStore::UserFilePath(RaizConfiguracion), problema));
            return false;
        }

        const QString rutas = QStringLiteral("Rutas");
        sis.StrServer = FG_BuscarOpcion(rutas, QStringLiteral("Server"));
        sis.strBase = FG_BuscarOpcion(rutas, QStringLiteral("DataBase"));
        sis.StrUser = FG_BuscarOpcion(rutas, QStringLiteral("User"));
        sis.strBaseContabilidad = FG_BuscarOpcion(rutas, QStringLiteral("DataBaseContabilidad"));
        sis.strBaseCtaCte = FG_BuscarOpcion(rutas, QStringLiteral("DataBaseCtaCte"));
        sis.strBaseSistema = FG_BuscarOpcion(rutas, QStringLiteral("DataBaseSistema"));

        struct Pregunta {
            QString* campo;
            const char* clave;
            const char* texto;
        };
        const Pregunta preguntas[] = {
            {&sis.StrServer, "Server", "Ingrese el Nombre del Servidor SQL"},
            {&sis.strBase, "DataBase", "Ingrese el Nombre de la Base de Datos"},
            {&sis.strBaseContabilidad, "DataBaseContabilidad",
             "Ingrese el Nombre de la Base de Datos de Contabilidad"},
            {&sis.strBaseSistema, "DataBaseSistema",
             "Ingrese el Nombre de la Base de Datos de Seguridad del Sistema"},
            {&sis.StrUser, "User", "Ingrese el Nombre del Usuario del Servidor SQL"},
        };
        for (const Pregunta& p : preguntas) {
            if (!p.campo->isEmpty())
                continue;
            auto dlg = std::make_unique<FRM_NoBase>();
            dlg->CMD_Buscar->setVisible(false);
            forms::SetTag(dlg.get(), QStringLiteral("SQL"));
            dlg->LBL_Msg->setPlainText(QString::fromUtf8(p.texto));
            forms::ShowModal(dlg.get());
            if (forms::Tag(dlg.get()) == QLatin1String("1")) {
                const QString respuesta = dlg->TXT_Path->text();
                QString motivo;
                *p.campo = writeSetting(rutas, QString::fromLatin1(p.clave), respuesta, &motivo);
                // An answer that cannot be stored still serves this run; the next one asks again.
                if (p.campo->isEmpty() && !respuesta.isEmpty()) {
                    warn(QStringLiteral("No se pudo grabar %1 en %2: %3. El valor ingresado se usará sólo en "
                                        "esta ejecución.")
                             .arg(QString::fromLatin1(p.clave),
                                  os::SettingsStore::UserFilePath(RaizConfiguracion), motivo));
                    *p.campo = respuesta;
                }
            } else {
                resultado = false;
            }
        }
        return resultado;
    }
    VB_RERAISE(QStringLiteral("basGeneral.FG_BuscarConfiguracion"))
}

QString ComputerName()
{
    try {
        return os::ComputerName();
    }
    VB_RERAISE(QStringLiteral("basGeneral.ComputerName"))
}

void CentrarFormulario(QWidget* frmFormulario, long lngAncho, long lngAlto)
{
    try {
        if (!frmFormulario)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        // The forms layer moves a child window of the main window as its frame.
        QWidget* w = frmFormulario;
        QWidget* marco = forms::FrameWidget(w);
        const bool agrandada = marco->isWindow() &&
                               (marco->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        const QSize normal = marco->normalGeometry().size();
        forms::SetWindowStateNormal(w);
        // The window system restores the normal size later; the centring needs it now.
        if (agrandada && normal.isValid())
            marco->resize(normal);
        if (lngAncho != 0 || lngAlto != 0) {
            forms::SetWidth(w, int(lngAncho));
            forms::SetHeight(w, int(lngAlto));
        }
        // Centred in the screen, or in the main window's child area for a child window; then
        // moved in as far as needed, so no window stands above its area's top.
        const QRect area = forms::ScreenArea(w);
        const int anchoArea = forms::PixelsToTwips(area.width());
        const int altoArea = forms::PixelsToTwips(area.height());
        forms::SetLeft(w, forms::PixelsToTwips(area.x()) + (anchoArea - forms::Width(w)) / 2);
        forms::SetTop(w, forms::PixelsToTwips(area.y()) + (altoArea - forms::Height(w)) / 2 - 1100);
        forms::KeepInsideArea(w);
        // A child window centred in its load, before the main window's area holds it, is
        // centred in that area when it first shows there.
        if (auto* hijo = qobject_cast<forms::ChildWindow*>(w); hijo && hijo->isWindow() && !hijo->isVisible())
            hijo->RepeatPlacementInFrame([hijo] {
                forms::Handle(QStringLiteral("basGeneral.CentrarFormulario"),
                              [hijo] { CentrarFormulario(hijo, 0, 0); });
            });
    }
    VB_RERAISE(QStringLiteral("basGeneral.CentrarFormulario"))
}

}  // namespace basGeneral
