// The embedded default compares and upper-cases names as the server does: without regard to
// case beyond ASCII ("Muñoz" = "MUÑOZ"), in NOCASE columns, upper() and indexes alike.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Backend;
using testsupport::DatabaseFolder;

class UnicodeCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows written by another program with SQLite's own rules, before the console opens it.
        db_.create(
            QStringLiteral("Nombres"),
            {QStringLiteral(
                 "CREATE TABLE Usuarios (UsuarioId INTEGER PRIMARY KEY, Nombre varchar(50) COLLATE NOCASE)"),
             QStringLiteral("CREATE TABLE Cuentas (codigo varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY)"),
             QStringLiteral(
                 "INSERT INTO Usuarios (Nombre) VALUES ('Muñoz'), ('ÁLVAREZ'), ('peña'), ('Zoe'), ('abel')"),
             QStringLiteral("INSERT INTO Cuentas VALUES ('Éa'), ('áb'), ('Ñu'), ('ña'), ('B'), ('a')")});
        cn_ = ado::Connection::New();
        cn_.Open(db_.connectionString(QStringLiteral("Nombres")));
    }

    QVariant scalar(const QString& sql, const QList<vb::Variant>& params = {})
    {
        ado::Recordset rs = cn_.Execute(sql, params);
        if (rs.EOF())
            return QVariant(QString());
        const vb::Variant v = rs(0).Value();
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }

    DatabaseFolder db_{Backend::Embedded};
    ado::Connection cn_;
};

TEST_F(UnicodeCaseTest, NamesMatchAsOnTheServer)
{
    struct Case {
        const char* sql;
        const char* param;
        const char* found;  // "" : no row
    } cases[] = {
        {"select Nombre from Usuarios where Nombre = ?", "MUÑOZ", "Muñoz"},
        {"select Nombre from Usuarios where Nombre = ?", "muñoz", "Muñoz"},
        {"select Nombre from Usuarios where Nombre = ?", "álvarez", "ÁLVAREZ"},
        {"select Nombre from Usuarios where upper(Nombre) = ?", "PEÑA", "peña"},
        {"select Nombre from Usuarios where lower(Nombre) = ?", "álvarez", "ÁLVAREZ"},
        {"select Nombre from Usuarios where Nombre = ?", "MUNOZ", ""},  // an accent still counts
        {"select codigo from Cuentas where codigo = ?", "éA", "Éa"},    // through the key's index
        {"select codigo from Cuentas where codigo = ?", "ÑU", "Ñu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql), {vb::Variant(QString::fromUtf8(c.param))}).toString(),
                  QString::fromUtf8(c.found))
            << c.sql << " " << c.param;
    EXPECT_EQ(scalar(QStringLiteral("select upper('ñandú ÿ')")).toString(), QStringLiteral("ÑANDÚ Ÿ"));
    EXPECT_FALSE(scalar(QStringLiteral("select upper(null)")).isValid());
}

TEST_F(UnicodeCaseTest, OrderAndKeysFollowTheSameRule)
{
    QStringList order;
    for (ado::Recordset rs = cn_.Execute(QStringLiteral("select Nombre from Usuarios order by Nombre"));
         !rs.EOF(); rs.MoveNext())
        order << rs(0).Value().toString();
    EXPECT_EQ(order, (QStringList{"abel", "Muñoz", "peña", "Zoe", "ÁLVAREZ"}));

    // A key that differs from a stored one only in case is the same key.
    const vb::ErrObject e = testsupport::errorOf(
        [&] { cn_.Execute(QStringLiteral("insert into Cuentas values ('ÑA')")); });
    EXPECT_EQ(e.Number, ado::ErrNumber::IntegrityViolation);
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));

    // The indexes were rebuilt once; the file says so, and other programs still read it.
    EXPECT_EQ(db_.scalar(QStringLiteral("Nombres"), QStringLiteral("pragma application_id")).toLongLong(),
              0x53454731);
    EXPECT_EQ(db_.scalar(QStringLiteral("Nombres"), QStringLiteral("select count(*) from Cuentas")).toInt(),
              6);
}

}  // namespace
