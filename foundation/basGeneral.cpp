#include "foundation/basGeneral.h"

#include "foundation/FRM_NoBase.h"
#include "foundation/clsSistema.h"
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

bool isRightsSetting(const QString& strSeccion, const QString& strClave)
{
    return strSeccion.compare(QStringLiteral("Rutas"), Qt::CaseInsensitive) == 0 &&
           strClave.compare(QStringLiteral("UsuarioAdministrador"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString FG_BuscarOpcion(const QString& strSeccion, const QString& strClave)
{
    QString valor;
    try {
        if (isRightsSetting(strSeccion, strClave)) {
            valor = os::SettingsStore::ReadSystemWide(RaizConfiguracion, strSeccion, strClave);
        } else {
            bool ok = true;
            valor = os::SettingsStore::Read(RaizConfiguracion, strSeccion, strClave, &ok);
            if (!ok)
                valor.clear();
        }
    } catch (...) {
        valor.clear();
    }
    if (!valor.isEmpty())
        return valor;
    return FG_VerificaEntrada(strSeccion, strClave);
}

QString FG_GrabarOpcion(const QString& strSeccion, const QString& strClave, const QString& strValor)
{
    try {
        if (strValor.isEmpty())
            return QString();
        bool escrito = false;
        try {
            escrito = os::SettingsStore::Write(RaizConfiguracion, strSeccion, strClave, strValor);
        } catch (...) {
            escrito = false;
        }
        return escrito ? strValor : QString();
    }
    VB_RERAISE(QStringLiteral("basGeneral.FG_GrabarOpcion"))
}

QString FG_VerificaEntrada(const QString& strSeccion, const QString& strClave)
{
    try {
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
            if (forms::Tag(dlg.get()) == QLatin1String("1"))
                *p.campo = FG_GrabarOpcion(rutas, QString::fromLatin1(p.clave), dlg->TXT_Path->text());
            else
                resultado = false;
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
    }
    VB_RERAISE(QStringLiteral("basGeneral.CentrarFormulario"))
}

}  // namespace basGeneral
