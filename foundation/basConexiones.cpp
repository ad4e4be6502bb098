#include "foundation/basConexiones.h"

#include "foundation/clsSistema.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/ErrorTexts.h"
#include "platform/vb/ErrObject.h"

namespace basConexiones {

QString CadenaConexion;
ado::Connection Conexion;

namespace {

// CadenaBaseDatos reads this at each call, so a new password reaches the next connection to a
// named database, while CadenaConexion stays as it was set.
QString g_password;

const QString kGetConexion = QStringLiteral("basConexiones | .GetConexion");

// A new connection with client cursors; a failure carries GetConexion's source.
ado::Connection abrir(const QString& strConexion)
{
    try {
        ado::Connection cn = ado::Connection::New();
        // Must precede Open; only a client-side cursor lets abrirRs detach the recordset and keep
        // its rows.
        cn.setCursorLocation(ado::adUseClient);
        cn.Open(strConexion, QString(), QString());
        return cn;
    } catch (const vb::ErrObject& e) {
        throw e.withSource(kGetConexion);
    }
}

[[noreturn]] void sinObjeto()
{
    vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
}

}  // namespace

QString ArmarCadena(const QString& strServer, const QString& strUser, const QString& strPassword,
                    const QString& strBaseDatos)
{
    using ado::ConnectionString::quote;
    using ado::ConnectionString::refusedCharacter;
    // Names go unbraced and the password braced when it needs it; what a driver could not
    // receive intact never reaches it. An unquoted value is trimmed by the driver anyway;
    // the names are trimmed here so that blanks around them cannot change what is reached.
    const struct {
        const char* clave;
        QString valor;
        bool entreLlaves;
    } partes[] = {
        {"SERVER", strServer.trimmed(), false},
        {"UID", strUser.trimmed(), false},
        {"PWD", strPassword, true},
        {"DATABASE", strBaseDatos.trimmed(), false},
    };
    QString cadena = QStringLiteral("DRIVER={SQL Server}");
    for (const auto& p : partes) {
        const QString caracter = refusedCharacter(p.valor, p.entreLlaves);
        if (!caracter.isEmpty())
            throw vb::ErrObject(vb::ErrNumber::GeneralFailure, QString(),
                                QStringLiteral(
                                    "El valor de %1 tiene el carácter %2, que el controlador de la base "
                                    "de datos no puede recibir.")
                                    .arg(QString::fromLatin1(p.clave), caracter));
        cadena += QLatin1Char(';') + QString::fromLatin1(p.clave) + QLatin1Char('=') +
                  (p.entreLlaves ? quote(p.valor) : p.valor);
    }
    return cadena;
}

void SetServerPassword(const QString& strPassword)
{
    g_password = strPassword;
}

QString CadenaBaseDatos(const QString& strBaseDatos)
{
    // Decided before objSistema is looked at, so the main database can be reached while that
    // object does not exist yet.
    if (strBaseDatos.isEmpty())
        return CadenaConexion;
    if (!objSistema)
        sinObjeto();
    return ArmarCadena(objSistema->StrServer, objSistema->StrUser, g_password, strBaseDatos);
}

void GetConexion(const QString& strConexion)
{
    try {
        Conexion = ado::Connection::New();
        Conexion.setCursorLocation(ado::adUseClient);
        Conexion.Open(strConexion, QString(), QString());
    } catch (const vb::ErrObject& e) {
        throw e.withSource(kGetConexion);
    }
}

namespace {

ado::Recordset abrirRs(const QString& strSQL, bool blnEditable, const QString& strBaseDatos,
                       const QList<vb::Variant>& params, long maxRecords)
{
    try {
        // A connection of its own: an open transaction on Conexion is left alone.
        ado::Connection cn = abrir(CadenaBaseDatos(strBaseDatos));
        ado::Recordset rs = ado::Recordset::New();
        rs.setMaxRecords(maxRecords);
        rs.Open(strSQL, cn, blnEditable ? ado::adOpenDynamic : ado::adOpenStatic,
                blnEditable ? ado::adLockBatchOptimistic : ado::adLockReadOnly, params, -1);
        // Detach before closing: closing a connection also closes the recordsets still attached to
        // it, and the caller would get one without rows.
        rs.setActiveConnection(nullptr);
        cn.Close();
        return rs;
    } catch (const vb::ErrObject& e) {
        // Clears the source that abrir puts on a failed opening; GetRsDatos then sets its own
        // name.
        throw e.withSource(QString());
    }
}

}  // namespace

ado::Recordset GetRs(const QString& strSQL, bool blnEditable, const QString& strBaseDatos,
                     const QList<vb::Variant>& params)
{
    return abrirRs(strSQL, blnEditable, strBaseDatos, params, 0);
}

ado::Recordset GetRsLimited(const QString& strSQL, long maxRecords, const QList<vb::Variant>& params)
{
    return abrirRs(strSQL, false, QString(), params, maxRecords);
}

void BeginT(const QString& strBaseDatos, bool writeFromStart)
{
    try {
        if (TransaccionAbierta())
            throw vb::ErrObject(ado::ErrNumber::TransactionExists, QString(),
                                ado::ErrorDescription(ado::ErrorText::TransactionExists));
        GetConexion(CadenaBaseDatos(strBaseDatos));
        if (writeFromStart)
            Conexion.BeginWriteTrans();
        else
            Conexion.BeginTrans();
    } catch (const vb::ErrObject& e) {
        throw e.withSource(QStringLiteral("basConexiones | .BeginT"));
    }
}

ado::Recordset GetRsT(const QString& strSQL, const QList<vb::Variant>& params)
{
    try {
        ado::Recordset rs = ado::Recordset::New();
        // Stays attached to Conexion, unlike the result of GetRs, so its UpdateBatch is part of
        // the transaction; call BeginT first.
        rs.Open(strSQL, Conexion, ado::adOpenDynamic, ado::adLockBatchOptimistic, params, -1);
        return rs;
    } catch (const vb::ErrObject& e) {
        throw e.withSource(QStringLiteral("basConexiones | .GetRsT"));
    }
}

void CommitT()
{
    try {
        if (Conexion.isNothing())
            sinObjeto();
        // Conexion is released only after the commit succeeds. If CommitTrans raises, it is still
        // set and RoolbackT can undo the work.
        Conexion.CommitTrans();
        Conexion.reset();
    } catch (const vb::ErrObject& e) {
        throw e.withSource(QStringLiteral("basConexiones | .CommitT"));
    }
}

void RoolbackT()
{
    try {
        if (Conexion.isNothing())
            return;
        // Without an open transaction there is nothing to undo: the connection is released
        // quietly, so the error that brought the caller here is the one reported.
        ado::Connection cn = Conexion;
        // Released before the rollback, so Conexion is Nothing even when RollbackTrans raises; cn
        // keeps the connection alive until then.
        Conexion.reset();
        if (cn.inTransaction())
            cn.RollbackTrans();
    } catch (const vb::ErrObject& e) {
        throw e.withSource(QStringLiteral("basConexiones | .RoolbackT"));
    }
}

ado::Recordset GetRsDatos(const QString& strTabla, const QString& strCampoId)
{
    try {
        if (!ado::isPlainIdentifier(strTabla) || !ado::isPlainIdentifier(strCampoId))
            vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
        return GetRs(QStringLiteral("Select ") + strCampoId + QStringLiteral(",Nombre from ") + strTabla +
                     QStringLiteral(" order by 2"));
    } catch (const vb::ErrObject& e) {
        throw e.withSource(QStringLiteral("basConexiones | .GetRsDatos"));
    }
}

bool TransaccionAbierta()
{
    // The order matters: a Conexion that is Nothing is not asked. One opened by GetConexion alone
    // gives false.
    return !Conexion.isNothing() && Conexion.inTransaction();
}

}  // namespace basConexiones
