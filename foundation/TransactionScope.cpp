/*
 * Ties a transaction on the shared connection to a block, undoing it in the destructor unless
 * Commit got through.
 */
#include "foundation/TransactionScope.h"

#include "foundation/basConexiones.h"
#include "platform/vb/ErrObject.h"

#include <QtGlobal>

#include <exception>

TransactionScope::TransactionScope(const QString& strBaseDatos, Start start)
{
    basConexiones::BeginT(strBaseDatos, start == WriteFromStart);
}

TransactionScope::~TransactionScope()
{
    if (committed_)
        return;
    // A destructor is noexcept by default, so an exception leaving this one would end the program;
    // hence the catch-all.
    try {
        basConexiones::RoolbackT();
    } catch (const vb::ErrObject& e) {
        qWarning("No se pudo deshacer la transaccion (%ld: %s)", e.Number, qPrintable(e.Description));
    } catch (const std::exception& e) {
        qWarning("No se pudo deshacer la transaccion (%s)", e.what());
    } catch (...) {
        qWarning("No se pudo deshacer la transaccion");
    }
}

void TransactionScope::Commit()
{
    basConexiones::CommitT();
    committed_ = true;
}
