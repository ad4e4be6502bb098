#pragma once

// A main database built from db/ in a temporary folder, reached by basConexiones through the
// embedded back end or through unixODBC, with a few tables of other programs of the suite
// added for the cases the console's own tables do not have. The maintenance tests that need
// only the embedded back end, with the boxes and the lookup answered, use MaintenanceFixture.

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Ado.h"
#include "tests/foundation/ContextScope.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace maintest {

using testsupport::Backend;
using testsupport::DatabaseFolder;
using testsupport::errorOf;

// Names both the database created in db_ and the base in the connection string, so the two cannot
// drift apart.
inline const QString kBase = QStringLiteral("Principal");

// One column of every kind the data objects tell apart.
inline const QStringList kExtraTables = {
    QStringLiteral("CREATE TABLE Tipos ("
                   " TipoId INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " Nombre varchar(50) COLLATE NOCASE NULL,"
                   " Texto varchar(10) COLLATE NOCASE NULL,"
                   " TextoN nvarchar(10) COLLATE NOCASE NULL,"
                   " Fijo char(5) COLLATE NOCASE NULL,"
                   " Largo text NULL,"
                   " Entero int NULL,"
                   " Corto smallint NULL,"
                   " Grande bigint NULL,"
                   " Importe money NULL,"
                   " Real float NULL,"
                   " Exacto decimal(18,4) NULL,"
                   " Fecha datetime NULL,"
                   " Activo bit NULL,"
                   " Borrado bit NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE TABLE ComprobantesTipos ("
                   " ComprobanteTipoId smallint NOT NULL PRIMARY KEY,"
                   " Nombre varchar(50) COLLATE NOCASE NULL,"
                   " Borrado bit NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE TABLE AccionesFarmacologicas ("
                   " AccionId smallint NOT NULL PRIMARY KEY,"
                   " Nombre varchar(50) COLLATE NOCASE NULL,"
                   " Borrado bit NOT NULL DEFAULT 0)"),
};

class MaintenanceDb : public ::testing::TestWithParam<Backend> {
protected:
    MaintenanceDb()
        : db_(GetParam()), context_(db_.server(), QStringLiteral("sa"), kBase, QStringLiteral("clave"))
    {
        EXPECT_TRUE(db_.createSchema(kBase, db::Database::Main));
        db_.create(kBase, kExtraTables);
        ado::Connection::clearCatalogueCache();
    }

    void exec(const QString& sql) { db_.exec(kBase, sql); }
    QVariant scalar(const QString& sql) { return db_.scalar(kBase, sql); }
    // Takes whatever may follow FROM, a condition included: "Tipos WHERE Activo = 1".
    int count(const QString& from) { return scalar(QStringLiteral("SELECT count(*) FROM ") + from).toInt(); }

    DatabaseFolder db_;
    testfoundation::ContextScope context_;
};

inline std::string text(const vb::Variant& v)
{
    return v.debugText().toStdString();
}

}  // namespace maintest
