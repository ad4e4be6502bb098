// ClsSistemas' record members on a real Sistemas table, through both back ends: field writes,
// the records without a current row, the steps, the finders, the logical delete and the
// recordsets of the profile save.

#include "foundation/basConexiones.h"
#include "maintenance/clsTablas.h"
#include "platform/vb/ErrObject.h"
#include "security/ClsSistemas.h"
#include "tests/maintenance/MaintenanceDb.h"

#include <QSqlQuery>

#include <functional>

using namespace maintest;

namespace {

class SistemasRegistro : public MaintenanceDb {
protected:
    SistemasRegistro()
    {
        exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) VALUES "
                            "(1, 'ANTES', 'base', 0), (2, 'OTRO', 'otra', 0)"));
    }

    // A stored column of a row as text ("<NULL>" for Null, "<none>" without the row).
    std::string stored(int id, const char* column)
    {
        const QString sql = QStringLiteral("SELECT %1 FROM Sistemas WHERE SistemaId = %2")
                                .arg(QString::fromUtf8(column))
                                .arg(id);
        if (count(QStringLiteral("Sistemas WHERE SistemaId = %1").arg(id)) == 0)
            return "<none>";
        const QVariant v = scalar(sql);
        return v.isNull() ? "<NULL>" : v.toString().toStdString();
    }

    int key() { return sis_.Campos(QStringLiteral("SistemaId")).toLong(); }

    ClsSistemas sis_;
};

}  // namespace

// Each value is written as the column takes it and goes out with the delete's batch, the
// only write these members make.
TEST_P(SistemasRegistro, FieldWritesFollowTheColumnAndGoOutWithTheDelete)
{
    const QString largo(70, QLatin1Char('x'));
    struct Case {
        bool nuevo;  // on a row of AGREGAR (key 9), else on row 1
        const char* column;
        vb::Variant value;
        vb::Variant inRecord;
        int storedKey;       // the row to read back
        const char* stored;  // the column read back after BORRAR
    } cases[] = {
        {false, "Nombre", vb::Variant("  ventas sa "), vb::Variant("VENTAS SA"), 1, "VENTAS SA"},
        {false, "nombre", vb::Variant(largo), vb::Variant(largo.left(50).toUpper()), 1,
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
        {false, "Nombre", vb::Variant::Null(), vb::Variant::Null(), 1, "<NULL>"},
        // text as it is: an empty text clears, blanks stay, Null is ""
        {false, "BaseDatos", vb::Variant(""), vb::Variant(""), 1, ""},
        {false, "BaseDatos", vb::Variant("  ventas "), vb::Variant("  ventas "), 1, "  ventas "},
        {false, "BaseDatos", vb::Variant::Null(), vb::Variant(""), 1, ""},
        {false, "BaseDatos", vb::Variant(QString(200, QLatin1Char('b'))),
         vb::Variant(QString(128, QLatin1Char('b'))), 1, ""},
        // numbers: the leading number of the text, "" and Empty as 0, the key included
        {true, "SistemaId", vb::Variant("12abc"), vb::Variant(12), 12, "12"},
        {true, "SistemaId", vb::Variant(""), vb::Variant(0), 0, "0"},
        {true, "SistemaId", vb::Variant(), vb::Variant(0), 0, "0"},
        {true, "SistemaId", vb::Variant("abc"), vb::Variant(0), 0, "0"},
        // other types take the value as it is
        {false, "Borrado", vb::Variant(true), vb::Variant(true), 1, "1"},
    };
    for (const auto& c : cases) {
        exec(QStringLiteral("DELETE FROM Sistemas WHERE SistemaId NOT IN (1, 2)"));
        exec(QStringLiteral("UPDATE Sistemas SET Nombre = 'ANTES', BaseDatos = 'base', Borrado = 0"));
        ClsSistemas sis;
        if (c.nuevo) {
            sis.AGREGAR();
            sis.setCampos(QStringLiteral("Nombre"), vb::Variant("nuevo"));
        } else {
            ASSERT_TRUE(sis.GetByKey(1));
        }
        const QString column = QString::fromUtf8(c.column);
        sis.setCampos(column, c.value);
        EXPECT_EQ(sis.Campos(column), c.inRecord) << c.column << " <- " << text(c.value);
        sis.BORRAR();
        if (*c.stored) {
            EXPECT_EQ(stored(c.storedKey, c.column), c.stored) << c.column << " <- " << text(c.value);
        } else {
            EXPECT_EQ(scalar(
                          QStringLiteral("SELECT length(%1) FROM Sistemas WHERE SistemaId = 1").arg(column)),
                      QVariant(c.inRecord.toString().size()))
                << c.column;
        }
        EXPECT_EQ(stored(c.storedKey, "Borrado"), "1") << c.column;
        EXPECT_EQ(count(QStringLiteral("Sistemas")), c.nuevo ? 3 : 2) << c.column;
    }
}

TEST_P(SistemasRegistro, WritesTheColumnRefuses)
{
    struct Case {
        const char* column;
        vb::Variant value;
        long number;
    } cases[] = {
        {"SistemaId", vb::Variant::Null(), vb::ErrNumber::InvalidUseOfNull},
        {"NoExiste", vb::Variant("x"), vb::ErrNumber::ItemNotFound},
    };
    for (const auto& c : cases) {
        ClsSistemas sis;
        ASSERT_TRUE(sis.GetByKey(1));
        EXPECT_EQ(errorOf([&] { sis.setCampos(QString::fromUtf8(c.column), c.value); }).Number, c.number)
            << c.column;
        EXPECT_EQ(sis.Campos(QStringLiteral("SistemaId")), vb::Variant(1));
        EXPECT_EQ(sis.GetStructure().Status(), ado::adRecUnmodified) << c.column;
    }
}

// Before any positioning, after a key that no row has and on an empty table the members read
// Null and write nothing; only the delete needs a row and says so.
TEST_P(SistemasRegistro, WithoutACurrentRowReadsAreNullAndWritesNothing)
{
    const std::function<void(ClsSistemas&)> places[] = {
        [](ClsSistemas&) {},
        [](ClsSistemas& s) { EXPECT_FALSE(s.GetByKey(99)); },
        [this](ClsSistemas& s) {
            exec(QStringLiteral("DELETE FROM Sistemas"));
            s.MoveFirst(QStringLiteral("Nombre"));
            s.MoveNext(QStringLiteral("Nombre"));
            s.MovePrevious(QStringLiteral("Nombre"));
            s.MoveLast(QStringLiteral("Nombre"));
        },
    };
    int i = 0;
    for (const auto& place : places) {
        ClsSistemas sis;
        place(sis);
        EXPECT_TRUE(sis.Campos(QStringLiteral("Nombre")).isNull()) << i;
        sis.setCampos(QStringLiteral("Nombre"), vb::Variant("x"));
        sis.setCampos(QStringLiteral("SistemaId"), vb::Variant::Null());
        EXPECT_TRUE(sis.Campos(QStringLiteral("SistemaId")).isNull()) << i;
        EXPECT_NE(errorOf([&] { sis.BORRAR(); }).Number, 0) << i;
        EXPECT_FALSE(basConexiones::TransaccionAbierta()) << i;
        ++i;
    }
    EXPECT_TRUE(sis_.rsEOF());
    EXPECT_EQ(sis_.CampoNombre(), QStringLiteral("Nombre"));
    EXPECT_EQ(sis_.campoid(), QStringLiteral("SistemaId"));
}

// Shared names, a name that begins another, LIKE wildcards and a Null: every row once in each
// direction, ties by the key, and the ends stay.
TEST_P(SistemasRegistro, StepsReachEveryRowOnceAndTheEndsStay)
{
    exec(QStringLiteral("DELETE FROM Sistemas"));
    exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos, Borrado) VALUES "
                        "(1, 'ANA', 'B', 0), (2, 'ANA MARIA', NULL, 0), (3, 'ana', 'A', 1), "
                        "(4, 'A%B', 'B', 0), (5, 'A_B', NULL, 0), (6, NULL, 'A', 0), (7, 'ANA', 'B', 0), "
                        "(8, 'ANA%', 'C', 1), (9, '%', 'C', 0), (10, '_', 'C', 0)"));
    for (const QString& column :
         {QStringLiteral("Nombre"), QStringLiteral("SistemaId"), QStringLiteral("BaseDatos")}) {
        QList<int> expected;
        db_.withRaw(kBase, [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            q.exec(QStringLiteral("SELECT SistemaId FROM Sistemas ORDER BY %1, SistemaId").arg(column));
            while (q.next())
                expected << q.value(0).toInt();
        });
        ASSERT_EQ(expected.size(), 10);
        QList<int> forward, backward;
        sis_.MoveFirst(column);
        for (int i = 0; i < 10; ++i, sis_.MoveNext(column))
            forward << key();
        EXPECT_EQ(key(), expected.last()) << column.toStdString();
        sis_.MoveLast(column);
        for (int i = 0; i < 10; ++i, sis_.MovePrevious(column))
            backward.prepend(key());
        EXPECT_EQ(key(), expected.first()) << column.toStdString();
        EXPECT_EQ(forward, expected) << column.toStdString();
        EXPECT_EQ(backward, expected) << column.toStdString();
    }
}

TEST_P(SistemasRegistro, MoveFindsTheValueOrElseTheFirstRow)
{
    exec(QStringLiteral(
        "INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES (3, 'ABACO', 'z'), (4, 'ZETA', 'a')"));
    struct Case {
        const char* column;
        vb::Variant value;
        int key;
    } cases[] = {
        {"Nombre", vb::Variant("otro   "), 2},  // trailing blanks of a varchar value dropped
        {"Nombre", vb::Variant("nadie"), 3},    // missing: the first by name
        {"Nombre", vb::Variant("A%"), 3},       // no pattern: missing too
        {"SistemaId", vb::Variant(4), 4},      {"SistemaId", vb::Variant(77), 1},
        {"BaseDatos", vb::Variant("nada"), 4},
    };
    for (const auto& c : cases) {
        sis_.MoveLast(QStringLiteral("SistemaId"));
        sis_.Move(vb::Variant(QString::fromUtf8(c.column)), c.value);
        EXPECT_EQ(key(), c.key) << c.column << " " << text(c.value);
    }
}

TEST_P(SistemasRegistro, GetByKeyFindsTheKeyOrLeavesAnEmptyRecord)
{
    EXPECT_TRUE(sis_.GetByKey(2));
    EXPECT_EQ(sis_.Campos(QStringLiteral("nombre")), vb::Variant("OTRO"));
    EXPECT_EQ(sis_.GetStructure().RecordCount(), 1);
    EXPECT_FALSE(sis_.GetByKey(99));
    EXPECT_TRUE(sis_.GetStructure().EOF());
    EXPECT_EQ(sis_.GetStructure().State(), ado::adStateOpen);
    // the text key and column of the protocol are not read
    EXPECT_TRUE(sis_.GetByKey(1, QStringLiteral("2"), QStringLiteral("Nombre")));
    EXPECT_EQ(key(), 1);
}

TEST_P(SistemasRegistro, BuscarTakesTheValueAsAParameterOnAColumnOfTheTable)
{
    exec(
        QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre, BaseDatos) VALUES (3, 'O''BRIEN', 'base')"));
    struct Case {
        const char* column;
        vb::Variant value;
        int rows;
    } cases[] = {
        {"Nombre", vb::Variant("o'brien"), 1},
        {"basedatos", vb::Variant("base"), 2},
        {"Nombre", vb::Variant("' OR 1=1 --"), 0},
        {"SistemaId", vb::Variant(2), 1},
    };
    for (const auto& c : cases) {
        vb::Variant value = c.value;
        ado::Recordset rs = sis_.Buscar(value, QString::fromUtf8(c.column));
        EXPECT_EQ(rs.RecordCount(), c.rows) << c.column << " " << text(c.value);
        EXPECT_TRUE(rs.sameObject(sis_.GetStructure()));
        EXPECT_EQ(value, c.value) << "the caller's value stays";
    }
    // a column Sistemas lacks, the default one among them, is refused before any statement
    // and leaves the working record where it was
    ASSERT_TRUE(sis_.GetByKey(2));
    for (const QString& column :
         {QStringLiteral("Cod_Client"), QStringLiteral("Nombre = Nombre OR 1"), QString()}) {
        const vb::ErrObject e = errorOf([&] {
            column == QLatin1String("Cod_Client") ? sis_.Buscar(vb::Variant(1))
                                                  : sis_.Buscar(vb::Variant(1), column);
        });
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument) << column.toStdString();
        EXPECT_TRUE(e.Description.contains(column)) << e.Description.toStdString();
        EXPECT_EQ(key(), 2);
    }
    EXPECT_EQ(count(QStringLiteral("Sistemas")), 3);
}

TEST_P(SistemasRegistro, BorrarMarksTheWorkingRecordInItsOwnTransaction)
{
    ASSERT_TRUE(sis_.GetByKey(1));
    sis_.BORRAR(vb::Variant(2));
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_TRUE(basConexiones::Conexion.isNothing());
    EXPECT_EQ(stored(1, "Borrado"), "1");
    EXPECT_EQ(stored(2, "Borrado"), "0");
    EXPECT_EQ(sis_.Campos(QStringLiteral("Borrado")), vb::Variant(true));
    // still reached by every member, and deleting it again changes nothing
    sis_.MoveFirst(QStringLiteral("Nombre"));
    EXPECT_EQ(key(), 1);
    sis_.BORRAR();
    EXPECT_EQ(count(QStringLiteral("Sistemas WHERE Borrado = 1")), 1);

    // a transaction someone else holds is left alone, and the mark does not stay
    ASSERT_TRUE(sis_.GetByKey(2));
    basConexiones::BeginT();
    EXPECT_EQ(errorOf([&] { sis_.BORRAR(); }).Number, ado::ErrNumber::TransactionExists);
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    basConexiones::RoolbackT();
    EXPECT_EQ(sis_.Campos(QStringLiteral("Borrado")), vb::Variant(false));
    EXPECT_EQ(stored(2, "Borrado"), "0");
}

// A second console changed the system since this one read it: the delete is refused with the
// data layer's conflict error and overwrites nothing, whichever column the other changed; the
// typed values stay and a delete after reading the row again goes through.
TEST_P(SistemasRegistro, ARowChangedByAnotherConsoleIsNotOverwritten)
{
    struct Case {
        const char* what;
        std::function<void(clsTablas&)> other;
        const char* baseDatos;  // stored after the attempt
    } cases[] = {
        {"changed the same column",
         [](clsTablas& t) {
             t.setCampos(QStringLiteral("BaseDatos"), vb::Variant("suya"));
             EXPECT_TRUE(t.Grabar());
         },
         "suya"},
        {"deleted it", [](clsTablas& t) { t.BORRAR(); }, "base"},
        {"renamed it",
         [](clsTablas& t) {
             t.setCampos(QStringLiteral("Nombre"), vb::Variant("nuevo"));
             EXPECT_TRUE(t.Grabar());
         },
         "base"},
    };
    for (const auto& c : cases) {
        exec(QStringLiteral(
            "UPDATE Sistemas SET Nombre = 'ANTES', BaseDatos = 'base', Borrado = 0 WHERE SistemaId = 1"));
        ClsSistemas sis;
        ASSERT_TRUE(sis.GetByKey(1));
        clsTablas otra;
        otra.Parametro(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
        ASSERT_TRUE(otra.GetByKey(1));
        c.other(otra);
        const std::string nombre = stored(1, "Nombre");
        sis.setCampos(QStringLiteral("BaseDatos"), vb::Variant("mia"));
        const vb::ErrObject e = errorOf([&] { sis.BORRAR(); });
        EXPECT_EQ(e.Number, vb::ErrNumber::ConcurrencyViolation) << c.what;
        EXPECT_EQ(stored(1, "BaseDatos"), c.baseDatos) << c.what;
        EXPECT_EQ(sis.Campos(QStringLiteral("BaseDatos")), vb::Variant("mia")) << c.what;
        EXPECT_EQ(sis.Campos(QStringLiteral("Borrado")), vb::Variant(false)) << c.what;
        // asked again it is refused again
        EXPECT_EQ(errorOf([&] { sis.BORRAR(); }).Number, vb::ErrNumber::ConcurrencyViolation) << c.what;
        ASSERT_TRUE(sis.GetByKey(1));
        sis.BORRAR();
        EXPECT_FALSE(basConexiones::TransaccionAbierta()) << c.what;
        EXPECT_EQ(stored(1, "Nombre"), nombre) << c.what;
        EXPECT_EQ(stored(1, "Borrado"), "1") << c.what;
    }
    // removed by the other console: refused, and nothing comes back
    exec(QStringLiteral("UPDATE Sistemas SET Borrado = 0"));
    ClsSistemas sis;
    ASSERT_TRUE(sis.GetByKey(2));
    exec(QStringLiteral("DELETE FROM Sistemas WHERE SistemaId = 2"));
    EXPECT_EQ(errorOf([&] { sis.BORRAR(); }).Number, vb::ErrNumber::ConcurrencyViolation);
    EXPECT_EQ(stored(2, "Nombre"), "<none>");
    EXPECT_EQ(sis.Campos(QStringLiteral("Borrado")), vb::Variant(false));
    EXPECT_EQ(sis.GetStructure().Status(), ado::adRecUnmodified);
}

// The second recordset opens on Menu with AGREGAR and holds no row; the profile save keeps its
// rows there and releases it, and nothing opens the third.
TEST_P(SistemasRegistro, TheRecordsetsOfTheProfileSaveAnswerWhenNotOpen)
{
    auto nadaEn = [](ClsSistemas& s, const char* where) {
        EXPECT_TRUE(s.CamposM(QStringLiteral("Nombre")).isNull()) << where;
        EXPECT_TRUE(s.CamposF(QStringLiteral("categorias")).isNull()) << where;
        s.setCamposM(QStringLiteral("Nombre"), vb::Variant("x"));
        s.setCamposM(QStringLiteral("Nro"), vb::Variant::Null());
        s.setCamposF(QStringLiteral("categorias"), vb::Variant("1,2"));
        EXPECT_TRUE(s.CamposM(QStringLiteral("Nombre")).isNull()) << where;
        EXPECT_FALSE(s.GetByKeyM(1)) << where;
        EXPECT_FALSE(s.GetByKeyF(1)) << where;
    };
    ClsSistemas sis;
    nadaEn(sis, "before AGREGAR");
    ado::Recordset rs = sis.AGREGAR();
    EXPECT_TRUE(rs.sameObject(sis.GetStructure()));
    EXPECT_EQ(rs.Status() & ado::adRecNew, ado::adRecNew);
    nadaEn(sis, "after AGREGAR");

    // a profile save fills both and lets them go
    exec(QStringLiteral("INSERT INTO Menu (Nombre, SistemaId, Nro, Borrado) VALUES ('mnuA', 1, 1, 0)"));
    ado::Recordset menu = sis.GetMenu(0, 1);
    ado::Recordset funciones = sis.GetFunciones(0, 1);
    ado::Recordset usuarios = sis.GetUsuarios(0, 1);
    std::int32_t perfil = 0;
    ASSERT_TRUE(sis.Grabar(menu, funciones, usuarios, perfil, QStringLiteral("P"), 1, QStringLiteral("4")));
    nadaEn(sis, "after a profile save");
    EXPECT_EQ(count(QStringLiteral("Menu")), 1);
}

TEST_P(SistemasRegistro, WhatTheObjectSaysOfItself)
{
    EXPECT_EQ(sis_.ModuloName(), QStringLiteral("clsSistemas"));
    EXPECT_EQ(sis_.TablaName(), QStringLiteral("Sistemas"));
    EXPECT_EQ(sis_.CampoNombre(), QStringLiteral("Nombre"));
    EXPECT_EQ(sis_.campoid(), QStringLiteral("SistemaId"));
    EXPECT_FALSE(sis_.rsEOF());
    // the texts are only kept: the members stay on Sistemas
    sis_.Parametro(QStringLiteral("Usuarios"), QStringLiteral("UsuarioId"), vb::Variant(3));
    EXPECT_EQ(sis_.TablaName(), QStringLiteral("Sistemas"));
    sis_.MoveFirst(QStringLiteral("SistemaId"));
    EXPECT_EQ(key(), 1);

    DataClass& protocolo = sis_;
    const std::pair<const char*, std::function<void()>> missing[] = {
        {"Grabar", [&] { protocolo.Grabar(); }},
        {"Find", [&] { protocolo.Find(nullptr, nullptr); }},
        {"Cargar_Grilla", [&] { protocolo.Cargar_Grilla(nullptr); }},
        {"PosicionarTxt",
         [&] { protocolo.PosicionarTxt(QStringLiteral("Sistemas"), QStringLiteral("SistemaId")); }},
    };
    for (const auto& [member, call] : missing) {
        const vb::ErrObject e = errorOf(call);
        EXPECT_EQ(e.Number, 438) << member;
        EXPECT_EQ(e.Source, QStringLiteral("clsSistemas"));
        EXPECT_TRUE(e.Description.endsWith(QStringLiteral("clsSistemas.") + QString::fromUtf8(member)))
            << e.Description.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SistemasRegistro, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
