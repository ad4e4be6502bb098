// The generic table data object on real tables: field writes per column type, the save, the
// keys it numbers itself, the logical delete and the finders.

#include "foundation/basError.h"
#include "maintenance/clsTablas.h"
#include "tests/maintenance/MaintenanceDb.h"

using namespace maintest;

namespace {

// Drives clsTablas against real tables through its working record: a test points an object at a
// table and key, loads a row with GetByKey or starts one with AGREGAR, writes fields with
// setCampos and saves with Grabar. Outcomes are read from the record through Campos and from the
// database through plain SQL, so a value that is right only in memory is caught. Transaction state
// is shared through basConexiones, which is why refused and failed saves are followed by a check
// that none stays open.
class ClsTablasTest : public MaintenanceDb {
protected:
    // A Tipos row with a value in every column; returns its key.
    int tiposRow()
    {
        // Texts start as 'antes' and numbers as 5, so a later check can tell a kept value from a
        // written one. TipoId is left out because the server assigns it.
        exec(QStringLiteral(
            "INSERT INTO Tipos (Nombre, Texto, TextoN, Fijo, Largo, Entero, Corto, Grande, Importe, "
            "Real, Exacto, Fecha, Activo) VALUES ('ANTES', 'antes', 'antes', 'antes', 'antes', 5, 5, 5, "
            "5, 5, 5, '2024-01-02 00:00:00', 1)"));
        // Rows of earlier calls stay in the table; the highest key is the one just inserted
        // because the server numbers upwards.
        return scalar(QStringLiteral("SELECT max(TipoId) FROM Tipos")).toInt();
    }

    // The object comes back knowing its table and key but holding no record. The caller has to go
    // through GetByKey, AGREGAR or another finder before it touches fields.
    clsTablas on(const char* table, const char* key)
    {
        clsTablas obj;
        obj.Parametro(QString::fromUtf8(table), QString::fromUtf8(key));
        return obj;
    }
};

// Initialised at namespace scope, outside any test, so Mensajes(7) must not depend on anything
// that SetUp prepares.
const QString kObligatorio = basError::Mensajes(7) + QStringLiteral(" Nombre");

}  // namespace

// Each case loads a new row, writes one column, compares the record, saves, and where a text is
// given compares the stored column too. Number parsing skips blanks, takes sign and exponent and
// stops at the first character that does not fit: " - 7.5e1x" gives -75.
TEST_P(ClsTablasTest, FieldWritesFollowTheColumnType)
{
    // The 64-bit case 9007199254740993 is 2^53 + 1, which a double cannot hold, so a conversion by
    // way of floating point would show. Currency counts ten-thousandths: 12.00035 is rounded to
    // 12.0004, which is fromScaled(120004).
    struct Case {
        const char* column;
        vb::Variant value;
        // Compared with its type, not just its text: Corto expects a 16-bit value and Grande a
        // LongLong. The TipoId case does not use this field, since its expected value is the id of
        // the row made in the loop.
        vb::Variant inRecord;  // Campos read after the write
        const char* stored;    // the column read back by SQL after Grabar ("<NULL>" for Null)
    } cases[] = {
        // an empty value keeps what is stored
        {"Texto", vb::Variant(""), vb::Variant("antes"), "antes"},
        {"Entero", vb::Variant(), vb::Variant(5), "5"},
        // Null: "" into text, Null into numbers
        {"Texto", vb::Variant::Null(), vb::Variant(""), ""},
        {"Entero", vb::Variant::Null(), vb::Variant::Null(), "<NULL>"},
        // the leading number of the text
        {"Entero", vb::Variant("12abc"), vb::Variant(12), "12"},
        {"Entero", vb::Variant("abc"), vb::Variant(0), "0"},
        {"Entero", vb::Variant(" - 7.5e1x"), vb::Variant(-75), "-75"},
        {"Real", vb::Variant("2.5 kg"), vb::Variant(2.5), "2.5"},
        {"Corto", vb::Variant(true), vb::Variant(std::int16_t(0)), "0"},
        // the key the server assigns is never written
        {"TipoId", vb::Variant("99"), vb::Variant(), ""},
        // too long for varchar / nvarchar: cut to the size, no error
        {"Texto", vb::Variant("12345678901234"), vb::Variant("1234567890"), "1234567890"},
        {"TextoN", vb::Variant(QStringLiteral("ñandú ñandú ñandú")),
         vb::Variant(QStringLiteral("ñandú ñand")), "ñandú ñand"},
        {"Largo", vb::Variant(QString(300, QLatin1Char('x'))), vb::Variant(QString(300, QLatin1Char('x'))),
         ""},
        // Nombre trimmed and upper-cased, whatever its type
        {"nombre", vb::Variant("  ana maría "), vb::Variant(QStringLiteral("ANA MARÍA")), "ANA MARÍA"},
        // 64-bit values and money keep every digit
        {"Grande", vb::Variant("9007199254740993"), vb::Variant::LongLong(9007199254740993LL),
         "9007199254740993"},
        {"Grande", vb::Variant("-9223372036854775808"), vb::Variant::LongLong(INT64_MIN),
         "-9223372036854775808"},
        {"Importe", vb::Variant("12.00035"), vb::Variant(vb::Currency::fromScaled(120004)), "12.0004"},
        {"Importe", vb::Variant("922337203685477.5807"), vb::Variant(vb::Currency::fromScaled(INT64_MAX)),
         ""},
        {"Exacto", vb::Variant("12345678901234.5678"),
         vb::Variant(vb::Currency::fromScaled(123456789012345678LL)), ""},
        // other types take the value as it is
        {"Fecha", vb::Variant(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7))),
         vb::Variant(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7))), "2025-03-04 05:06:07"},
        {"Activo", vb::Variant(false), vb::Variant(false), "0"},
    };
    // The row is made inside the loop so that every case starts from 'antes' and 5 whatever the
    // case before it saved.
    for (const auto& c : cases) {
        const int id = tiposRow();
        clsTablas obj = on("Tipos", "TipoId");
        ASSERT_TRUE(obj.GetByKey(id));
        const QString column = QString::fromUtf8(c.column);
        // setCampos is given this copy, so the table entry stays as the reference for the next
        // check. With Nombre the record turns into "ANA MARÍA" while the caller must still hold "
        // ana maría ".
        vb::Variant value = c.value;
        obj.setCampos(column, value);
        EXPECT_TRUE(value == c.value) << "the caller's value is a copy";
        const vb::Variant read = obj.Campos(column);
        // The write of "99" to the key is dropped without an error, so Campos must still answer
        // with the id that was loaded.
        if (QByteArray(c.column) == "TipoId")
            EXPECT_EQ(read, vb::Variant(id));
        else
            EXPECT_EQ(read, c.inRecord) << c.column << " <- " << text(c.value) << ": " << text(read);
        // Also run for the dropped key write: ignoring it must leave a record that can be saved.
        ASSERT_TRUE(obj.Grabar()) << c.column;
        // An empty stored text with a non-null inRecord skips the SQL comparison. Largo is such a
        // case and is checked in the record only, while Importe with "12.0004" goes on to be read
        // back.
        if (*c.stored || c.inRecord.isNull()) {
            const QVariant back = scalar(
                QStringLiteral("SELECT %1 FROM Tipos WHERE TipoId = %2").arg(column).arg(id));
            // toString gives "" for a database NULL as it does for an empty text; the marker keeps
            // the two apart.
            const QString got = back.isNull() ? QStringLiteral("<NULL>") : back.toString();
            EXPECT_EQ(got.toStdString(), std::string(c.stored)) << c.column << " <- " << text(c.value);
        }
    }
    // Looks at the whole table after the loop, in case the typed key 99 reached the server
    // although the record showed the old id.
    EXPECT_EQ(count(QStringLiteral("Tipos WHERE TipoId = 99")), 0);
}

// Unlike the varchar cut or the "abc" that becomes 0, these writes raise an error in setCampos
// itself, before any save. The record has to stay usable afterwards with its old values.
TEST_P(ClsTablasTest, FieldWritesThatTheColumnRefuses)
{
    // 40000 is past 32767, the top of a 16-bit column, and 99999999999999999999 is past
    // 9223372036854775807, the top of a 64-bit one. NoExiste fails earlier, on finding the column.
    struct Case {
        const char* column;
        vb::Variant value;
    } cases[] = {
        {"Fijo", vb::Variant("demasiado")},  // char: no cut
        {"Corto", vb::Variant("40000")},     // beyond 16 bits
        {"Grande", vb::Variant("99999999999999999999")},
        {"Activo", vb::Variant("quizás")},
        {"NoExiste", vb::Variant("x")},
    };
    for (const auto& c : cases) {
        const int id = tiposRow();
        clsTablas obj = on("Tipos", "TipoId");
        ASSERT_TRUE(obj.GetByKey(id));
        const vb::ErrObject e = errorOf([&] { obj.setCampos(QString::fromUtf8(c.column), c.value); });
        // Either error is accepted for each case: MultipleStep is the column refusing the value,
        // ItemNotFound the record having no such column.
        EXPECT_TRUE(e.Number == ado::ErrNumber::MultipleStep || e.Number == vb::ErrNumber::ItemNotFound)
            << c.column << ": " << e.Number;
        // The refused write must not leave the record half edited, so saving straight after it
        // succeeds.
        EXPECT_TRUE(obj.Grabar());
        // Fijo, Corto and Grande still at their starting values show that the save sent nothing of
        // a refused value, not even a cut or wrapped form of it.
        EXPECT_EQ(count(QStringLiteral(
                            "Tipos WHERE TipoId = %1 AND Fijo = 'antes' AND Corto = 5 AND Grande = 5")
                            .arg(id)),
                  1)
            << c.column;
    }
}

// The check sits in Grabar and not in setCampos: all three names are accepted as writes and
// refused only at the save.
TEST_P(ClsTablasTest, GrabarRefusesAMissingNameAndSavesNothing)
{
    // Null becomes "" in a text column, "" leaves the new row's name unset, and "   " is blank
    // once trimmed. These three routes must end in the same refusal.
    for (const vb::Variant& name : {vb::Variant::Null(), vb::Variant(""), vb::Variant("   ")}) {
        clsTablas obj = on("Usuarios", "UsuarioId");
        obj.AGREGAR();
        obj.setCampos(QStringLiteral("Nombre"), name);
        obj.setCampos(QStringLiteral("ApellidoNombre"), vb::Variant("Pérez"));
        const vb::ErrObject e = errorOf([&] { obj.Grabar(); });
        // Number 1 with the bare column name as Source marks a refusal by the object's own rule. A
        // server error carries another number and a Source that ends in the save's trail.
        EXPECT_EQ(e.Number, 1) << text(name);
        EXPECT_EQ(e.Source, QStringLiteral("Nombre"));
        EXPECT_EQ(e.Description, kObligatorio);
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        // With no transaction open and the shared Conexion at Nothing, the refusal leaves nothing
        // behind for the next save to trip over.
        EXPECT_TRUE(basConexiones::Conexion.isNothing());
        EXPECT_EQ(count(QStringLiteral("Usuarios")), 0);
        // the typed values wait in the working record
        EXPECT_EQ(obj.Campos(QStringLiteral("ApellidoNombre")), vb::Variant("Pérez"));
    }
}

// A key the user types (the server assigns none) is asked for as a name is: the save is
// refused before any row is sent, and the typed values wait in the working record.
TEST_P(ClsTablasTest, GrabarRefusesAnEmptyKeyTheUserMustType)
{
    // Codigos gives a text key, where "   " can be typed and has to count as empty; Sistemas
    // covers the numeric key.
    exec(QStringLiteral("CREATE TABLE Codigos (Codigo varchar(10) NOT NULL PRIMARY KEY,"
                        " Nombre varchar(50) COLLATE NOCASE NULL, Borrado bit NOT NULL DEFAULT 0)"));
    // Column facts are cached by ado::Connection, so the cache is dropped after creating a table
    // in mid-run and before clsTablas asks about its columns.
    ado::Connection::clearCatalogueCache();
    struct Case {
        const char* table;
        const char* key;
        vb::Variant typed;  // written into the key; Empty: never written
    } cases[] = {
        {"Sistemas", "SistemaId", vb::Variant()},
        {"Sistemas", "SistemaId", vb::Variant::Null()},  // the text "Null" typed into its box
        {"Codigos", "Codigo", vb::Variant()},
        {"Codigos", "Codigo", vb::Variant("   ")},
        {"Codigos", "Codigo", vb::Variant::Null()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " <- " + text(c.typed));
        clsTablas obj = on(c.table, c.key);
        obj.AGREGAR();
        obj.setCampos(QStringLiteral("Nombre"), vb::Variant("nuevo"));
        // An Empty typed value stands for a box that was not touched, so the key column gets no
        // write at all and keeps what AGREGAR left in it.
        if (!c.typed.isEmpty())
            obj.setCampos(QString::fromUtf8(c.key), c.typed);
        const vb::ErrObject e = errorOf([&] { obj.Grabar(); });
        EXPECT_EQ(e.Number, 1);
        // The Source names the key column, as it names Nombre for a missing name, so the caller
        // can tell which field to ask for.
        EXPECT_EQ(e.Source, QString::fromUtf8(c.key));
        EXPECT_EQ(e.Description, basError::Mensajes(7) + QLatin1Char(' ') + QString::fromUtf8(c.key));
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        EXPECT_EQ(count(QString::fromUtf8(c.table)), 0);
        // The name comes back as "NUEVO", not "nuevo": its upper-casing happened at the write and
        // outlives the refused save.
        EXPECT_EQ(obj.Campos(QStringLiteral("Nombre")), vb::Variant("NUEVO"));
        // the key typed, the same record saves
        obj.setCampos(QString::fromUtf8(c.key), vb::Variant("7"));
        // The text "7" serves both tables, as a number in SistemaId and as text in Codigo. No
        // second AGREGAR is needed, since the refused record is still the new one.
        EXPECT_TRUE(obj.Grabar());
        EXPECT_EQ(count(QString::fromUtf8(c.table) + QStringLiteral(" WHERE Nombre = 'NUEVO'")), 1);
        // Several cases share a table and expect 0 rows after their refusal, so the row just saved
        // has to go.
        exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(c.table));
    }
    // Keys the server assigns, or that the object numbers itself, are not asked for.
    for (const auto& [table, key] :
         {std::pair{"Usuarios", "UsuarioId"}, std::pair{"ComprobantesTipos", "ComprobanteTipoId"}}) {
        // Both reach Grabar with no key typed: UsuarioId is filled by the server on insert,
        // ComprobanteTipoId was already numbered by AGREGAR.
        clsTablas obj = on(table, key);
        obj.AGREGAR();
        obj.setCampos(QStringLiteral("Nombre"), vb::Variant("sin clave"));
        EXPECT_TRUE(obj.Grabar()) << table;
        EXPECT_EQ(count(QString::fromUtf8(table)), 1) << table;
    }
}

// Only with the rule on, a live row is refused another live row's name, compared upper-cased
// and trimmed as sign-in compares it; deleted rows name nobody, a saved row that keeps its
// name saves, and the refusal leaves no transaction and what was typed.
TEST_P(ClsTablasTest, GrabarRefusesAnotherLiveRowsNameWhenAsked)
{
    // Two live DOBLE rows are put in by SQL, past the rule, to show that a row already sharing its
    // name can still be saved. BAJA is the deleted row.
    exec(QStringLiteral("INSERT INTO Usuarios (Nombre, Borrado) VALUES ('ANA', 0), ('JOSÉ', 0), ('BAJA', 1),"
                        " ('DOBLE', 0), ('DOBLE', 0)"));
    // min settles which row is meant when the condition matches more than one, as it does for
    // DOBLE.
    const auto id = [&](const char* where) {
        return scalar(QStringLiteral("SELECT min(UsuarioId) FROM Usuarios WHERE ") + QString::fromUtf8(where))
            .toInt();
    };
    const int ana = id("Nombre = 'ANA'");
    const int baja = id("Nombre = 'BAJA'");
    const int doble = id("Nombre = 'DOBLE'");
    // Cases run in order on the same rows, and accepted ones stay saved. After "a deleted row's
    // name", for example, there is a live BAJA beside the deleted one.
    struct Case {
        const char* what;
        int row;  // 0: a new one
        const char* name;
        bool refused;
    } cases[] = {
        {"new, another case", 0, "ana", true},
        {"new, blanks around", 0, "  Ana ", true},
        {"new, beyond ASCII", 0, "josé", true},
        {"new, a deleted row's name", 0, "baja", false},
        {"new, a free name", 0, "anabel", false},
        {"renamed to a live name", ana, "José", true},
        {"the deleted row, to a live name", baja, "ana", false},
        {"keeps its name, another row has it too", doble, "doble", false},
        {"keeps its name, in another case", ana, "Ana", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsTablas obj = on("Usuarios", "UsuarioId");
        // The rule belongs to the object and is off until asked for, so each new object has to
        // switch it on before its save.
        obj.RefuseRepeatedLiveName();
        if (c.row)
            ASSERT_TRUE(obj.GetByKey(c.row));
        else
            obj.AGREGAR();
        obj.setCampos(QStringLiteral("Nombre"), vb::Variant(c.name));
        // The case's label is stored in a second column, which lets the SQL below look for traces
        // of this very save.
        obj.setCampos(QStringLiteral("ApellidoNombre"), vb::Variant(c.what));
        // Taken inside the loop because accepted new rows raise the count from case to case.
        const int before = count(QStringLiteral("Usuarios"));
        if (!c.refused) {
            EXPECT_TRUE(obj.Grabar());
            continue;
        }
        const vb::ErrObject e = errorOf([&] { obj.Grabar(); });
        EXPECT_EQ(e.Number, 1);
        EXPECT_EQ(e.Source, QStringLiteral("Nombre"));
        // The message quotes the name in the form that was compared: "  Ana " is reported as
        // "ANA".
        EXPECT_EQ(e.Description,
                  basError::Mensajes(12) + QLatin1Char(' ') + QString::fromUtf8(c.name).trimmed().toUpper());
        EXPECT_FALSE(basConexiones::TransaccionAbierta());
        EXPECT_EQ(count(QStringLiteral("Usuarios")), before);
        // Covers refused renames, which would not change the row count. The label goes into the
        // SQL literal as it stands, so the label of a refused case must hold no apostrophe; the
        // one label that has one is accepted and has already left the loop body.
        EXPECT_EQ(count(
                      QStringLiteral("Usuarios WHERE ApellidoNombre = '%1'").arg(QString::fromUtf8(c.what))),
                  0);
        EXPECT_EQ(obj.Campos(QStringLiteral("ApellidoNombre")), vb::Variant(c.what));
    }
    // The deleted row was renamed to ANA as well, but only live rows count, so the single match is
    // the original and both new ANA rows stayed out.
    EXPECT_EQ(count(QStringLiteral("Usuarios WHERE Nombre = 'ANA' AND Borrado = 0")), 1);
    // The generic object without the rule saves as it always has.
    clsTablas libre = on("Usuarios", "UsuarioId");
    libre.AGREGAR();
    libre.setCampos(QStringLiteral("Nombre"), vb::Variant("ana"));
    EXPECT_TRUE(libre.Grabar());
}

// After an insert the record must hold the key the server gave; without it a second Grabar could
// not find its row. The other half checks that a save refused by the server is undone and can be
// corrected and repeated.
TEST_P(ClsTablasTest, GrabarReadsTheNewKeyBackAndAFailingSaveLeavesItsTrail)
{
    clsTablas obj = on("Usuarios", "UsuarioId");
    obj.AGREGAR();
    obj.setCampos(QStringLiteral("Nombre"), vb::Variant("carla"));
    ASSERT_TRUE(obj.Grabar());
    const int id = scalar(QStringLiteral("SELECT UsuarioId FROM Usuarios WHERE Nombre = 'CARLA'")).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(obj.Campos(QStringLiteral("UsuarioId")), vb::Variant(id));
    // editing the saved row without moving saves the same row again
    obj.setCampos(QStringLiteral("Nombre"), vb::Variant("carla b"));
    ASSERT_TRUE(obj.Grabar());
    // One row after two saves: the first inserted CARLA and the second updated it to CARLA B.
    EXPECT_EQ(count(QStringLiteral("Usuarios")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Usuarios")).toString(), QStringLiteral("CARLA B"));

    // a key that is already there: the server's error with the save's trail
    exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (3, 'Ventas')"));
    // SistemaId is typed by the user, so a duplicate is possible here, and only the server notices
    // it.
    clsTablas sis = on("Sistemas", "SistemaId");
    sis.AGREGAR();
    sis.setCampos(QStringLiteral("SistemaId"), vb::Variant("3"));
    sis.setCampos(QStringLiteral("Nombre"), vb::Variant("Otro"));
    const vb::ErrObject e = errorOf([&] { sis.Grabar(); });
    // Number 1 is kept for the object's own refusals, so any other number shows that this one came
    // from the insert.
    EXPECT_NE(e.Number, 1);
    // The trail is added behind the original source, which is why only the end of the text is
    // compared.
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsTablas | .Grabar"))) << e.Source.toStdString();
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(count(QStringLiteral("Sistemas")), 1);
    EXPECT_EQ(sis.Campos(QStringLiteral("Nombre")), vb::Variant("OTRO"));
    // the same record with a free key then saves
    sis.setCampos(QStringLiteral("SistemaId"), vb::Variant("4"));
    // The record is still an unsaved new one after the failure. Changing its key from 3 to 4 is
    // enough for the insert to go through.
    EXPECT_TRUE(sis.Grabar());
    EXPECT_EQ(count(QStringLiteral("Sistemas WHERE SistemaId = 4 AND Nombre = 'OTRO'")), 1);
}

// Grabar and BORRAR each open their own transaction and cannot nest. When one is already open they
// must fail without rolling back or closing it, because it belongs to the caller.
TEST_P(ClsTablasTest, ASaveWhileAnotherTransactionIsOpenLeavesThatOneAlone)
{
    exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (1, 'A')"));
    clsTablas obj = on("Sistemas", "SistemaId");
    ASSERT_TRUE(obj.GetByKey(1));
    // Edited before the outer transaction begins; this pending name has to survive both failures
    // and the rollback below.
    obj.setCampos(QStringLiteral("Nombre"), vb::Variant("b"));
    basConexiones::BeginT();
    const vb::ErrObject e = errorOf([&] { obj.Grabar(); });
    EXPECT_EQ(e.Number, ado::ErrNumber::TransactionExists);
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsTablas | .Grabar"))) << e.Source.toStdString();
    // Checked after each failed call, since an error path that ended "the" transaction would end
    // the caller's.
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(errorOf([&] { obj.BORRAR(); }).Number, ado::ErrNumber::TransactionExists);
    EXPECT_TRUE(basConexiones::TransaccionAbierta());
    basConexiones::RoolbackT();
    // BORRAR sets its mark in the working record, so on failure the mark has to be gone again.
    // Otherwise the Grabar that follows would save the row as deleted.
    EXPECT_EQ(obj.Campos(QStringLiteral("Borrado")), vb::Variant(false));
    EXPECT_TRUE(obj.Grabar());
    EXPECT_EQ(count(QStringLiteral("Sistemas WHERE Nombre = 'B' AND Borrado = 0")), 1);
}

// For these tables AGREGAR puts the highest key plus one into the record. Gaps are not filled:
// with 7 and 3 present the next key is 8. The key is a 16-bit integer, so 32766 still gives 32767
// and the step after that overflows.
TEST_P(ClsTablasTest, TablesOfTheSuiteNumberTheirOwnKeys)
{
    struct Case {
        const char* table;
        const char* key;
        const char* existing;  // rows already there
        int next;              // 0: overflow
    } cases[] = {
        {"ComprobantesTipos", "ComprobanteTipoId", "", 1},
        {"ComprobantesTipos", "ComprobanteTipoId", "(7, 'B'), (3, 'A')", 8},
        {"ComprobantesTipos", "ComprobanteTipoId", "(32766, 'A')", 32767},
        {"ComprobantesTipos", "ComprobanteTipoId", "(32767, 'A')", 0},
        {"AccionesFarmacologicas", "AccionId", "(41, 'A')", 42},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        // The first four cases share a table, and the next key depends on the rows found there.
        exec(QStringLiteral("DELETE FROM ") + table);
        // With no rows at all the numbering starts at 1. Otherwise each tuple gets a third value,
        // 0, before the insert: "(7, 'B'), (3, 'A')" becomes "(7, 'B', 0), (3, 'A', 0)".
        if (*c.existing)
            exec(QStringLiteral("INSERT INTO %1 VALUES %2")
                     .arg(table, QString::fromUtf8(c.existing)
                                     .replace(QStringLiteral("')"), QStringLiteral("', 0)"))));
        clsTablas obj = on(c.table, c.key);
        if (c.next == 0) {
            // The overflow comes from AGREGAR, where the number is worked out, so there is no
            // record to fill or save in this case.
            EXPECT_EQ(errorOf([&] { obj.AGREGAR(); }).Number, vb::ErrNumber::Overflow);
            continue;
        }
        obj.AGREGAR();
        // The key can be read before the save, and it has the column's 16-bit type.
        EXPECT_EQ(obj.Campos(QString::fromUtf8(c.key)), vb::Variant(std::int16_t(c.next))) << c.existing;
        obj.setCampos(QStringLiteral("Nombre"), vb::Variant("nuevo"));
        ASSERT_TRUE(obj.Grabar());
        EXPECT_EQ(count(table + QStringLiteral(" WHERE Nombre = 'NUEVO' AND %1 = %2")
                                    .arg(QString::fromUtf8(c.key))
                                    .arg(c.next)),
                  1);
    }
    // the names are matched with their case: any other spelling gets no key
    clsTablas otra = on("comprobantestipos", "ComprobanteTipoId");
    // AGREGAR itself succeeds, since the table is found whatever the case of its name; only the
    // numbering is left out, and the key stays Null.
    otra.AGREGAR();
    EXPECT_TRUE(otra.Campos(QStringLiteral("ComprobanteTipoId")).isNull());
}

// The id passed to BORRAR does not choose the row. The object marks the record it stands on, and
// the row stays in the table with Borrado set.
TEST_P(ClsTablasTest, BorrarMarksTheWorkingRecordWhicheverIdIsGiven)
{
    exec(QStringLiteral("INSERT INTO Sistemas (SistemaId, Nombre) VALUES (1, 'A'), (5, 'B')"));
    clsTablas obj = on("Sistemas", "SistemaId");
    ASSERT_TRUE(obj.GetByKey(1));
    // The record is on row 1 while the call names row 5; the two counts below show one marked row,
    // and that it is row 1.
    obj.BORRAR(vb::Variant(5));
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    EXPECT_EQ(count(QStringLiteral("Sistemas WHERE Borrado = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("Sistemas WHERE SistemaId = 1 AND Borrado = 1")), 1);
    // still reached by every member
    obj.MoveFirst(QStringLiteral("Nombre"));
    EXPECT_EQ(obj.Campos(QStringLiteral("SistemaId")), vb::Variant(1));
    EXPECT_TRUE(obj.GetByKey(1));
    EXPECT_EQ(obj.Buscar(vb::Variant(true), QStringLiteral("Borrado")).RecordCount(), 1);
    // Neither the finders nor the full list filter on Borrado, so a caller that wants live rows
    // has to do so itself.
    EXPECT_EQ(obj.GetAllDatos().RecordCount(), 2);
}

TEST_P(ClsTablasTest, FindersAndTableFacts)
{
    exec(QStringLiteral(
        "INSERT INTO Sistemas (SistemaId, Nombre) VALUES (3, 'Ventas'), (1, 'Compras'), (2, 'ventas')"));
    // Function 10 points to an existing system, 11 to number 9, which is not there; PosicionarTxt
    // is tried on both.
    exec(QStringLiteral(
        "INSERT INTO Funciones (FuncionId, Nombre, SistemaId) VALUES (10, 'Alta', 3), (11, 'Baja', 9)"));
    clsTablas obj = on("Sistemas", "SistemaId");
    EXPECT_EQ(obj.ModuloName(), QStringLiteral("clsTablas"));
    EXPECT_EQ(obj.TablaName(), QStringLiteral("Sistemas"));
    EXPECT_EQ(obj.CampoNombre(), QStringLiteral("Nombre"));
    EXPECT_EQ(obj.campoid(), QStringLiteral("SistemaId"));
    // No record has been loaded yet, and the object does not report an end of file for that.
    EXPECT_FALSE(obj.rsEOF());

    // A non-zero id is looked up as it is, and with id 0 the text is used instead. An empty column
    // means the key column. {0, "VENTAS", "Nombre"} finds 2 rows, Ventas and ventas, as the
    // comparison ignores case.
    struct Key {
        int id;
        const char* idString;
        const char* column;
        int rows;
    } keys[] = {
        {3, "", "", 1},
        {0, "2", "", 1},
        {0, "", "Nombre", 0},
        {7, "", "", 0},
        {0, "VENTAS", "Nombre", 2},
        {1, "", "SistemaId", 1},
    };
    for (const auto& k : keys) {
        // The result only says whether anything matched; the rows themselves are in the working
        // recordset, which is empty after a miss.
        EXPECT_EQ(obj.GetByKey(k.id, QString::fromUtf8(k.idString), QString::fromUtf8(k.column)), k.rows > 0)
            << k.id << k.idString << k.column;
        EXPECT_EQ(obj.GetStructure().RecordCount(), k.rows) << k.id << k.idString << k.column;
    }

    // The rows went in as 3, 1, 2 and come out as 1, 2, 3: the full list is ordered by key.
    QList<vb::Variant> ids;
    ado::Recordset all = obj.GetAllDatos();
    for (all.MoveFirst(); !all.EOF(); all.MoveNext())
        ids << all.Fields(0).Value();
    EXPECT_EQ(ids, (QList<vb::Variant>{vb::Variant(1), vb::Variant(2), vb::Variant(3)}));
    // The apostrophe has to reach the server as part of the value; if it closed the literal, the
    // search would end in an error and not in zero rows.
    ado::Recordset found = obj.Buscar(vb::Variant("o'brien"), QStringLiteral("Nombre"));
    EXPECT_TRUE(found.EOF());
    // Buscar hands out the working recordset itself, not a copy, so moving in the result also
    // moves the object's current record.
    EXPECT_TRUE(found.sameObject(obj.GetStructure()));

    clsTablas fun = on("Funciones", "FuncionId");
    ASSERT_TRUE(fun.GetByKey(10));
    // The value of SistemaId in the current record, 3, is looked up in Sistemas and the Nombre
    // found there is returned.
    EXPECT_EQ(fun.PosicionarTxt(QStringLiteral("Sistemas"), QStringLiteral("SistemaId")),
              QStringLiteral("Ventas"));
    ASSERT_TRUE(fun.GetByKey(11));
    // A reference without a match gives an empty text and no error.
    EXPECT_EQ(fun.PosicionarTxt(QStringLiteral("Sistemas"), QStringLiteral("SistemaId")), QString());
}

// requireColumn accepts a name in any case and returns the table's own spelling, so the text that
// goes into a statement comes from the catalogue and not from the caller.
TEST_P(ClsTablasTest, ColumnsCheckedAgainstTheTable)
{
    const maintenance::TableNavigator nav(QStringLiteral("Sistemas"), QStringLiteral("SistemaId"));
    EXPECT_EQ(nav.requireColumn(QStringLiteral("basedatos")), QStringLiteral("BaseDatos"));
    // An unknown column, a name with a second statement attached and an empty name are turned down
    // alike, since none equals a column of the table.
    for (const QString& name :
         {QStringLiteral("Cod_Client"), QStringLiteral("Nombre; DELETE FROM Sistemas"), QString()}) {
        const vb::ErrObject e = errorOf([&] { nav.requireColumn(name); });
        EXPECT_EQ(e.Number, vb::ErrNumber::InvalidArgument);
        EXPECT_EQ(e.Source, QStringLiteral("Sistemas"));
        // Every text contains the empty one, so for the empty name it is the number and the source
        // that decide.
        EXPECT_TRUE(e.Description.contains(name)) << e.Description.toStdString();
    }
}

// Neither GetByKey nor AGREGAR has been called, so there is no record to read, write, mark or
// save.
TEST_P(ClsTablasTest, MembersThatNeedARecordFailWithoutOne)
{
    clsTablas obj = on("Sistemas", "SistemaId");
    EXPECT_NE(errorOf([&] { obj.Campos(QStringLiteral("Nombre")); }).Number, 0);
    EXPECT_NE(errorOf([&] { obj.setCampos(QStringLiteral("Nombre"), vb::Variant("x")); }).Number, 0);
    EXPECT_NE(errorOf([&] { obj.BORRAR(); }).Number, 0);
    // BORRAR fails here too, and must not leave behind a transaction it may have begun.
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    const vb::ErrObject e = errorOf([&] { obj.Grabar(); });
    EXPECT_TRUE(e.Source.endsWith(QStringLiteral(" | clsTablas | .Grabar")));
    EXPECT_FALSE(basConexiones::TransaccionAbierta());
    obj.MoveFirst(QStringLiteral("Nombre"));  // empty table
    // Moving in an empty table is no error in itself; the first read afterwards is what fails,
    // with NoCurrentRecord.
    EXPECT_EQ(errorOf([&] { obj.Campos(QStringLiteral("Nombre")); }).Number, vb::ErrNumber::NoCurrentRecord);
}

namespace {

// A data class that offers only its name.
class SoloNombre : public DataClass {
public:
    // This name is what the errors report as Source and put before the member's name.
    QString ModuloName() const override { return QStringLiteral("clsPrueba"); }
};

}  // namespace

// DataClass answers for each member a class leaves out with an error naming class and member, so a
// forgotten override shows up when it is called.
TEST(DataClassProtocol, AMemberLeftOutSaysWhichOne)
{
    SoloNombre obj;
    // The calls go through the base type, which declares the whole protocol and holds the answers
    // for members left out.
    DataClass& protocolo = obj;
    // The member text is the name in the message, which for setCampos is "Campos": the property is
    // named, not the setter.
    struct Case {
        const char* member;
        std::function<void()> call;
    } cases[] = {
        {"Find", [&] { protocolo.Find(nullptr, nullptr); }},
        {"Grabar", [&] { protocolo.Grabar(); }},
        {"Campos", [&] { protocolo.setCampos(QStringLiteral("Nombre"), vb::Variant(1)); }},
        {"MoveNext", [&] { protocolo.MoveNext(QStringLiteral("Nombre")); }},
        {"TablaName", [&] { protocolo.TablaName(); }},
    };
    for (const auto& c : cases) {
        const vb::ErrObject e = errorOf(c.call);
        EXPECT_EQ(e.Number, 438);
        EXPECT_EQ(e.Source, QStringLiteral("clsPrueba"));
        EXPECT_TRUE(e.Description.endsWith(QStringLiteral("clsPrueba.") + QString::fromUtf8(c.member)))
            << e.Description.toStdString();
    }
}

// Without this line the TEST_P bodies would not run. Each runs once per backend, so an expectation
// has to hold on both; DataClassProtocol is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, ClsTablasTest, ::testing::Values(Backend::Embedded, Backend::Odbc),
                         [](const auto& info) { return testsupport::backendName(info.param); });
