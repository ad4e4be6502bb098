#pragma once

// A transaction of basConexiones as a scope: BeginT when it is made, RoolbackT when it is
// left without Commit, whether by an error, an early return or the end of the block. A
// failing rollback on the way out is logged and never replaces the error that is leaving
// the scope.
//
//     TransactionScope transaccion(base);
//     rs.setActiveConnection(basConexiones::Conexion);
//     rs.UpdateBatch();
//     transaccion.Commit();

#include <QString>

class TransactionScope {
public:
    // WriteFromStart: the transaction holds the right to write from its start, so rows read
    // inside it stay as read until it ends (two copies reading and then writing the same
    // rows take turns instead of both writing what they read).
    enum Start { OnFirstWrite, WriteFromStart };

    // BeginT on the database ("" the main one); raises as BeginT does, and then there is no
    // scope to roll back: a transaction someone else has open stays as it is.
    explicit TransactionScope(const QString& strBaseDatos = QString(), Start start = OnFirstWrite);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // CommitT. When it fails the scope still rolls back as it is left.
    void Commit();
    bool Committed() const { return committed_; }

private:
    bool committed_ = false;
};
