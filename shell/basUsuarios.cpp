#include "shell/basUsuarios.h"

#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "shell/MenuModel.h"
#include "shell/basGeneral.h"

#include <QSet>
#include <QStringList>

namespace basUsuarios {

namespace {

MenuModel* g_mainMenu = nullptr;

const QString kVerifyOrigin = QStringLiteral("basUsuarios.VrificaUsuario");
const QString kAuditOrigin = QStringLiteral("basUsuarios.GrabarAuditoria");
const QString kChangeOrigin = QStringLiteral("basUsuarios.CambioPassword");

const QString kSystemSql = QStringLiteral("SELECT * FROM Sistemas WHERE Nombre = ?");
const QString kParametersSql = QStringLiteral("SELECT * FROM Parametros");
// A logically deleted user cannot sign in: only live rows are looked at, so a name that was
// deleted and given again to a new user finds the new one.
const QString kUserSql = QStringLiteral(
    "SELECT * FROM Usuarios WHERE UPPER(Nombre) = ? AND (Borrado IS NULL OR Borrado = 0)");
const QString kGrantsSql = QStringLiteral(
    "SELECT Menu.*, Usuarios.Deshabilitado FROM Menu"
    " INNER JOIN PerfilesMenu ON Menu.MenuId = PerfilesMenu.MenuId"
    " INNER JOIN PerfilesUsuarios ON PerfilesMenu.PerfilId = PerfilesUsuarios.PerfilId"
    " INNER JOIN Usuarios ON PerfilesUsuarios.UsuarioId = Usuarios.UsuarioId"
    " WHERE PerfilesUsuarios.SistemaId = ? AND PerfilesUsuarios.UsuarioId = ?");
// Read inside the change's transaction: on the server the hints hold the row to the commit,
// so a second change of the same password waits and then checks against the new one.
const QString kUserByIdSql = QStringLiteral(
    "SELECT * FROM Usuarios WITH (UPDLOCK, HOLDLOCK) WHERE UsuarioId = ?");
const QString kPasswordSql = QStringLiteral("UPDATE Usuarios SET Password = ?, Nro = ? WHERE UsuarioId = ?");
const QString kAuditSql = QStringLiteral(
    "INSERT INTO Auditoria (Sistemaid, UsuarioId, Terminal, Fecha, AccionId, Valor1, Valor2)"
    " VALUES (?, ?, ?, ?, ?, ?, ?)");

// An empty text is written as "", never as Null.
vb::Variant textValue(const QString& s)
{
    return vb::Variant(s.isNull() ? QString(QLatin1String("")) : s);
}

// Characters of Auditoria.Valor1 and Valor2 (db/schema-*.sql). No user can have a longer
// name, since a refused one could not be recorded.
constexpr int kAuditTextLength = 255;

// What no typed name holds: controls (NUL, tab ...), format characters (U+202E turns what
// follows around on screen, U+200B hides), line and paragraph separators, and half of a
// surrogate pair.
bool isHiddenCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

// A text as an audit row keeps it: every hidden character shown as "?", cut to the column
// (never inside a surrogate pair). *clean: the text had neither a hidden character nor more
// characters than the column holds.
QString auditText(const QString& s, bool* clean = nullptr)
{
    QString out;
    int characters = 0;
    bool limpio = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        char32_t c = ch.unicode();
        qsizetype units = 1;
        if (ch.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, s.at(i + 1));
            units = 2;
        }
        if (++characters > kAuditTextLength) {
            limpio = false;
            break;
        }
        if (isHiddenCharacter(c)) {
            limpio = false;
            out += QLatin1Char('?');
        } else {
            out += s.mid(i, units);
        }
        i += units - 1;
    }
    if (clean)
        *clean = limpio;
    return out;
}

// A text column: Null reads as "".
QString textOf(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString(QLatin1String("")) : v.toString();
}

clsSistema& currentContext()
{
    if (!objSistema)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    return *objSistema;
}

// A bit column: Null counts as false.
bool isTrueBit(const vb::Variant& v)
{
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// A stored password or key that is Null or empty matches no typed password.
bool isBlank(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() || v.toString().isEmpty();
}

// The audit insert on Conexion, inside whatever transaction is open there.
void insertAudit(std::int32_t sistemaId, std::int32_t usuarioId, const QString& terminal, int intAccionId,
                 const QString& strValor1, const QString& strValor2)
{
    basConexiones::Conexion.Execute(kAuditSql,
                                    {vb::Variant(static_cast<int>(sistemaId)),
                                     vb::Variant(static_cast<int>(usuarioId)), textValue(terminal),
                                     vb::Variant(vb::Now()), vb::Variant(intAccionId),
                                     textValue(auditText(strValor1)), textValue(auditText(strValor2))});
}

void writeAudit(std::int32_t sistemaId, std::int32_t usuarioId, const QString& terminal, int intAccionId,
                const QString& strValor1, const QString& strValor2)
{
    try {
        // A transaction someone else has open makes BeginT refuse, and stays alone.
        TransactionScope transaccion(currentContext().strBaseSistema);
        insertAudit(sistemaId, usuarioId, terminal, intAccionId, strValor1, strValor2);
        transaccion.Commit();
    }
    VB_RERAISE(kAuditOrigin)
}

// Every menu item up to the closing mark becomes visible.
void showAll(MenuModel& menu)
{
    for (WindowControl* c : menu.Controls()) {
        if (c->Name() == QLatin1String(MenuCierre))
            break;
        if (c->IsMenuItem())
            c->SetVisible(true);
    }
}

// Every menu item whose own name is not granted is hidden, to the last one; an item
// the window refuses to hide takes its header (the last menu or submenu met) down instead.
void hideNotGranted(MenuModel& menu, const QSet<QString>& permitidos)
{
    QString cabecera;
    for (WindowControl* c : menu.Controls()) {
        if (!c->IsMenuItem())
            continue;
        if (c->HelpContextID() == NivelMenu || c->HelpContextID() == NivelSubmenu)
            cabecera = c->Name();
        if (permitidos.contains(c->Name().toUpper()))
            continue;
        try {
            c->SetVisible(false);
        } catch (const std::exception&) {
            try {
                if (WindowControl* h = menu.Find(cabecera))
                    h->SetVisible(false);
            } catch (const std::exception&) {
                // Nothing more can be done for this item; the walk goes on.
            }
        }
    }
}

}  // namespace

void SetMenuPrincipal(MenuModel* model)
{
    g_mainMenu = model;
}

MenuModel* MenuPrincipal()
{
    return g_mainMenu;
}

int VrificaUsuario(const QString& strUsuario, const QString& strPassword)
{
    try {
        if (strUsuario.isEmpty())
            return IngresoSinUsuario;

        clsSistema& sis = currentContext();
        const QString base = sis.strBaseSistema;

        // Everything is worked out in locals; objSistema takes it only on success, so a
        // refused attempt leaves the signed-in user and company as they were.
        ado::Recordset rs = basConexiones::GetRs(kSystemSql, false, base, {vb::Variant(sis.StrSistema)});
        if (rs.EOF())
            throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Sistema"),
                                QStringLiteral("El sistema no esta dado de alta en la Base de Sistemas"));
        const std::int32_t sistemaId = rs("SistemaId").Value().toLong();
        const QString terminal = basGeneral::ComputerName();

        // A name no user can have (too long to record, or with characters that hide or turn
        // text around) is an unknown user; it never reaches a statement, and its audit row
        // shows it cut and with those characters as "?".
        bool nombreUsable = false;
        auditText(strUsuario, &nombreUsable);
        if (!nombreUsable) {
            rs.reset();
            writeAudit(sistemaId, sis.UsuarioId, terminal, AccionIngresoFallido, strUsuario, QString());
            return IngresoUsuarioInexistente;
        }

        // A company text left Null reads as "": one empty column must not stop every sign-in.
        rs = basConexiones::GetRs(kParametersSql, false, base);
        const QString empresa = textOf(rs("Empresa").Value());
        const std::int32_t empresaId = rs("EmpresaId").Value().toLong();
        const QString direccion = textOf(rs("Direccion").Value());
        const QString telefono = textOf(rs("Telefono").Value());
        const QString cuit = textOf(rs("cuit").Value());
        const QString ingBrutos = textOf(rs("IngBrutos").Value());
        const QString actividad = textOf(rs("Actividad").Value());

        // The user id an audit row carries: the signed-in one until this user's password matched.
        std::int32_t usuarioId = sis.UsuarioId;
        QString usuario = sis.Usuario;
        int resultado = IngresoOk;
        QSet<QString> permitidos;
        bool administrador = false;

        rs = basConexiones::GetRs(kUserSql, false, base, {vb::Variant(vb::UCase(strUsuario))});
        if (rs.EOF()) {
            resultado = IngresoUsuarioInexistente;
        } else {
            const vb::Variant clave = rs("Password").Value();
            const vb::Variant llave = rs("Nro").Value();
            if (isBlank(clave) || isBlank(llave) ||
                basGeneral::FG_Descencripta(clave.toString(), llave.toString()) != strPassword) {
                resultado = IngresoClaveErronea;
            } else {
                usuarioId = rs("UsuarioId").Value().toLong();
                usuario = rs("Nombre").Value().toString();
                const QString admin = basGeneral::FG_BuscarOpcion(QStringLiteral("Rutas"),
                                                                  QStringLiteral("UsuarioAdministrador"));
                if (!admin.isEmpty() && vb::UCase(strUsuario) == admin) {
                    if (isTrueBit(rs("Deshabilitado").Value()))
                        return IngresoUsuarioDeshabilitado;
                    administrador = true;
                } else {
                    rs = basConexiones::GetRs(kGrantsSql, false, base,
                                              {vb::Variant(static_cast<int>(sistemaId)),
                                               vb::Variant(static_cast<int>(usuarioId))});
                    if (rs.EOF()) {
                        resultado = IngresoSinPermiso;
                    } else if (isTrueBit(rs("Deshabilitado").Value())) {
                        return IngresoUsuarioDeshabilitado;
                    } else {
                        for (; !rs.EOF(); rs.MoveNext()) {
                            const vb::Variant nombre = rs("Nombre").Value();
                            if (!nombre.isNull())
                                permitidos.insert(nombre.toString().toUpper());
                        }
                    }
                }
            }
        }
        rs.reset();

        if (resultado != IngresoOk) {
            writeAudit(sistemaId, usuarioId, terminal, AccionIngresoFallido, strUsuario, QString());
            return resultado;
        }

        // The audit row first: a sign-in that cannot be recorded changes no menu right.
        writeAudit(sistemaId, usuarioId, terminal, AccionIngreso, QString(), QString());

        if (MenuModel* menu = g_mainMenu) {
            showAll(*menu);
            if (!administrador)
                hideNotGranted(*menu, permitidos);
        }

        sis.intSistemaId = sistemaId;
        sis.Terminal = terminal;
        sis.Empresa = empresa;
        sis.EmpresaId = empresaId;
        sis.Direccion = direccion;
        sis.Telefono = telefono;
        sis.cuit = cuit;
        sis.IngBrutos = ingBrutos;
        sis.Actividad = actividad;
        sis.UsuarioId = usuarioId;
        sis.Usuario = usuario;
        return IngresoOk;
    }
    VB_RERAISE(kVerifyOrigin)
}

void GrabarAuditoria(int intAccionId, const QString& strValor1, const QString& strValor2)
{
    const clsSistema* sis = objSistema;
    if (!sis) {
        try {
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        }
        VB_RERAISE(kAuditOrigin)
    }
    writeAudit(sis->intSistemaId, sis->UsuarioId, sis->Terminal, intAccionId, strValor1, strValor2);
}

void AuditInOpenTransaction(int intAccionId, const QString& strValor1, const QString& strValor2)
{
    try {
        const clsSistema& sis = currentContext();
        if (!basConexiones::TransaccionAbierta())
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        insertAudit(sis.intSistemaId, sis.UsuarioId, sis.Terminal, intAccionId, strValor1, strValor2);
    }
    VB_RERAISE(kAuditOrigin)
}

QString ClaveNoAdmitida(const QString& strPassword)
{
    if (vb::Trim(strPassword) != strPassword)
        return QStringLiteral("La contraseña no puede empezar ni terminar con espacios");
    for (const QChar c : strPassword)
        if (vb::ToAnsiCode(c) < 0)
            return QStringLiteral("La contraseña contiene un carácter que no se puede guardar");
    return QString();
}

int LargoMaximoClave()
{
    QStringList bases{QString()};
    if (objSistema && !objSistema->strBaseSistema.isEmpty() &&
        objSistema->strBaseSistema.compare(objSistema->strBase, Qt::CaseInsensitive) != 0)
        bases << objSistema->strBaseSistema;
    int menor = 0;
    for (const QString& base : bases) {
        ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT * FROM Usuarios WHERE 1 = 0"), false,
                                                 base);
        const long largo = rs.Fields(QStringLiteral("Password")).DefinedSize();
        // A text without a stated length reports none, or more than a box can hold.
        if (largo <= 0 || largo > 65535)
            continue;
        const int clave = int(largo / 4);
        if (menor == 0 || clave < menor)
            menor = clave;
    }
    return menor;
}

int CambioPassword(const QString& strPasswordNueva, const vb::Variant& vntPasswordActual)
{
    try {
        if (strPasswordNueva.isEmpty())
            return CambioClaveVacia;
        if (const QString motivo = ClaveNoAdmitida(strPasswordNueva); !motivo.isEmpty())
            throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Contraseña erronea"), motivo);
        const clsSistema& sis = currentContext();
        const vb::Variant id(static_cast<int>(sis.UsuarioId));

        // The check and the change hold together: a second console changing this password
        // meanwhile waits, then checks against what the first one stored. The audit row goes
        // in the same transaction, so the new pair is there exactly when its row is.
        TransactionScope transaccion(sis.strBaseSistema, TransactionScope::WriteFromStart);
        ado::Recordset rs = basConexiones::GetRsT(kUserByIdSql, {id});
        const vb::Variant clave = rs("Password").Value();
        const vb::Variant llave = rs("Nro").Value();
        if (clave.isNull() || llave.isNull())
            vb::RaiseRuntime(vb::ErrNumber::InvalidUseOfNull);
        if (basGeneral::FG_Descencripta(clave.toString(), llave.toString()) != vb::CStr(vntPasswordActual))
            return CambioClaveActualErronea;
        rs.reset();

        const QString nueva = basGeneral::FG_Encripta(strPasswordNueva);
        long cambiadas = 0;
        basConexiones::Conexion.Execute(kPasswordSql,
                                        {vb::Variant(nueva), vb::Variant(basGeneral::LlaveEncripta), id},
                                        &cambiadas);
        if (cambiadas != 1)
            throw vb::ErrObject(vb::ErrNumber::ConcurrencyViolation, QString(),
                                QStringLiteral("El usuario ya no existe"));
        AuditInOpenTransaction(AccionCambioClave, QString(), QString());
        transaccion.Commit();
        return CambioOk;
    }
    VB_RERAISE(kChangeOrigin)
}

}  // namespace basUsuarios
