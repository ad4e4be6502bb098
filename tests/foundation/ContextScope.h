#pragma once

// The application context the data layer reads (objSistema) and the connection it builds
// from it (basConexiones), pointed at a test's database.

#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"

#include <QString>

namespace testfoundation {

// objSistema's server, user and database set, and basConexiones connecting there with the
// password.
inline void ConnectContext(const QString& server, const QString& user, const QString& base,
                           const QString& password = QString())
{
    objSistema->StrServer = server;
    objSistema->StrUser = user;
    objSistema->strBase = base;
    basConexiones::SetServerPassword(password);
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(server, user, password, base);
}

// A context of the scope's own in objSistema, connected as ConnectContext does, while the
// scope lives; then the connection layer is left as found (the transaction rolled back, the
// shared connection dropped, the string and the password cleared) and objSistema points
// where it pointed before.
class ContextScope {
public:
    ContextScope(const QString& server, const QString& user, const QString& base, const QString& password)
        : previous_(objSistema)
    {
        objSistema = &context_;
        ConnectContext(server, user, base, password);
    }
    ~ContextScope()
    {
        basConexiones::RoolbackT();
        basConexiones::Conexion.reset();
        basConexiones::CadenaConexion.clear();
        basConexiones::SetServerPassword(QString());
        objSistema = previous_;
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    clsSistema context_;
    clsSistema* previous_;
};

}  // namespace testfoundation
