// The maintenance controller's two states, one table of transitions, over a data object of
// the test's own and a window of real widgets.

#include "tests/maintenance/ControllerFixture.h"

#include "platform/forms/BoundControls.h"
#include "platform/forms/Measures.h"

#include <QSignalSpy>

using abmtest::ControllerTest;
using abmtest::FakeDatos;
using abmtest::Ventana;

namespace {

// How the window reached the state the click starts from.
enum class Desde {
    Consulta,     // browsing a record
    Edita,        // "&Editar" on a record
    Agrega,       // "&Agregar" on a record
    AgregaVacia,  // the display found the table empty and started the add itself
};

// The rows of kPasos are brace lists without field names, so the order of these fields is part of
// the table: inserting or moving one shifts the values of the rows below. The fields down to
// registro set up the run, the rest are compared after one click.
struct Paso {
    const char* caso;
    Desde desde;
    // Index into CmdABM, handed to cmdABMClick. Buttons 0 and 1 change role with the state:
    // Agregar and Editar while browsing, Grabar and Cancelar while adding or editing.
    int boton;
    // 6 answers "&Si" and 7 answers "&No". A box that offers only "&Aceptar" is listed with 0 too,
    // as in "salir editando". The value -1 is no answer to a box: it makes the data object refuse
    // the save.
    long respuesta;  // the answer to the box it asks, 0 for none
    bool vacia;      // rsEOF at the click
    // Handed to the window's constructor. It changes the expected tab and frames: agregar ends on
    // tab 2 with frames "10" when there is a grid, on tab 1 with "11" when there is none.
    bool grilla;
    bool registro;  // a reload finds its record
    // afterwards
    const char* boton0;
    const char* estado;
    // One digit per button, index 0 first, 1 for enabled. While editing, "1100000010" leaves
    // Grabar, Cancelar and Salir usable, at indexes 0, 1 and 8.
    const char* botones;
    const char* marcos;
    int tab;  // 0: the tab was not touched
    // The calls made on the data object by the click alone, in order and joined with "|". Entries
    // that begin with Campos are filtered out before the comparison, so a row need not list field
    // access.
    const char* llamadas;
    // The value of the button argument after the click, since cmdABMClick can write to it. Agregar
    // turns 0 into 1; in the other rows the index comes back as it went in.
    int indice;
    // The text of the box followed by its buttons in brackets. Two boxes in one click would be
    // joined with "/", so a second, unexpected one fails the row as well.
    const char* caja;  // the box shown, "" for none
    bool cerrada;
};

// Caption of button 0 while browsing. The test also uses it to tell the states apart: the caption
// of button 1 and the order combo are derived from whether a row expects kCon or kSin.
constexpr const char* kCon = "&Agregar";
constexpr const char* kSin = "&Grabar";
constexpr const char* kTodos = "1111111111";
constexpr const char* kEdicion = "1100000010";

// The cancel rows cover the ways back to a record. "cancelar si" starts from an edit, answers 6
// and reloads with GetByKey(5,5,Id). In "cancelar si, borrado" registro is false, so that reload
// finds nothing and MoveFirst(Nombre) follows. "cancelar sin valor" began on an empty table, so
// there is no earlier record to return to: no box is asked and MovePrevious is tried first. If the
// table is still empty, the add cannot be cancelled, yet button 8 closes the window without
// asking. "navegar editando" shows that MoveNext is still called during an edit and that the state
// stays.
const Paso kPasos[] = {
    {"agregar", Desde::Consulta, 0, 0, false, true, true, kSin, "Agregando...", kEdicion, "10", 2, "AGREGAR",
     1, "", false},
    {"agregar sin grilla", Desde::Consulta, 0, 0, false, false, true, kSin, "Agregando...", kEdicion, "11", 1,
     "AGREGAR", 1, "", false},
    {"agregar en vacia", Desde::Consulta, 0, 0, true, true, true, kSin, "Agregando...", kEdicion, "10", 2,
     "AGREGAR", 1, "", false},
    {"editar", Desde::Consulta, 1, 0, false, true, true, kSin, "Editando...", kEdicion, "10", 2, "", 1, "",
     false},
    {"editar sin grilla", Desde::Consulta, 1, 0, false, false, true, kSin, "Editando...", kEdicion, "11", 1,
     "", 1, "", false},
    {"borrar si", Desde::Consulta, 2, 6, false, true, true, kCon, "Consultando...", kTodos, "01", 0,
     "BORRAR(Empty)", 2, "Esta por Eliminar el Registro, Seguro de Continuar? [&Si,&No]", false},
    {"borrar no", Desde::Consulta, 2, 7, false, true, true, kCon, "Consultando...", kTodos, "01", 0, "", 2,
     "Esta por Eliminar el Registro, Seguro de Continuar? [&Si,&No]", false},
    {"buscar", Desde::Consulta, 3, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 2, "Find", 3,
     "", false},
    {"buscar sin grilla", Desde::Consulta, 3, 0, false, false, true, kCon, "Consultando...", kTodos, "01", 1,
     "Find", 3, "", false},
    {"primero", Desde::Consulta, 4, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 0,
     "MoveFirst(Nombre)", 4, "", false},
    {"anterior", Desde::Consulta, 5, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 0,
     "MovePrevious(Nombre)", 5, "", false},
    {"siguiente", Desde::Consulta, 6, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 0,
     "MoveNext(Nombre)", 6, "", false},
    {"ultimo", Desde::Consulta, 7, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 0,
     "MoveLast(Nombre)", 7, "", false},
    {"salir", Desde::Consulta, 8, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 0, "", 8, "",
     true},
    {"consultar", Desde::Consulta, 9, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 0, "", 9,
     "", false},
    {"grabar", Desde::Edita, 0, 0, false, true, true, kCon, "Consultando...", kTodos, "01", 1, "Grabar", 0,
     "", false},
    {"grabar sin grilla", Desde::Agrega, 0, 0, false, false, true, kCon, "Consultando...", kTodos, "01", 1,
     "Grabar", 0, "", false},
    {"grabar rechazado", Desde::Edita, 0, -1, false, true, true, kSin, "Editando...", kEdicion, "10", 0,
     "Grabar", 0, "", false},
    {"cancelar si", Desde::Edita, 1, 6, false, true, true, kCon, "Consultando...", kTodos, "01", 2,
     "GetByKey(5,5,Id)", 1, "Seguro de Cancelar? [&Si,&No]", false},
    {"cancelar si sin grilla", Desde::Agrega, 1, 6, false, false, true, kCon, "Consultando...", kTodos, "00",
     1, "GetByKey(5,5,Id)", 1, "Seguro de Cancelar? [&Si,&No]", false},
    {"cancelar si, borrado", Desde::Agrega, 1, 6, false, true, false, kCon, "Consultando...", kTodos, "01", 2,
     "GetByKey(5,5,Id)|MoveFirst(Nombre)", 1, "Seguro de Cancelar? [&Si,&No]", false},
    {"cancelar no", Desde::Edita, 1, 7, false, true, true, kSin, "Editando...", kEdicion, "10", 0, "", 1,
     "Seguro de Cancelar? [&Si,&No]", false},
    {"cancelar en vacia", Desde::AgregaVacia, 1, 0, true, true, true, kSin, "Agregando...", kEdicion, "10", 0,
     "", 1, "Imposible Cancelar, Ingrese algún registro [&Aceptar]", false},
    {"cancelar sin valor", Desde::AgregaVacia, 1, 0, false, true, true, kCon, "Consultando...", kTodos, "01",
     2, "MovePrevious(Nombre)", 1, "", false},
    {"cancelar sin valor ni fila", Desde::AgregaVacia, 1, 0, false, true, false, kCon, "Consultando...",
     kTodos, "01", 2, "MovePrevious(Nombre)|MoveFirst(Nombre)", 1, "", false},
    {"salir editando", Desde::Edita, 8, 0, false, true, true, kSin, "Editando...", kEdicion, "10", 0, "", 8,
     "Debe Grabar o Cancelar los Cambios Antes de Salir [&Aceptar]", false},
    {"salir agregando en vacia", Desde::AgregaVacia, 8, 0, true, true, true, kSin, "Agregando...", kEdicion,
     "10", 0, "", 8, "", true},
    {"navegar editando", Desde::Edita, 6, 0, false, true, true, kSin, "Editando...", kEdicion, "10", 0,
     "MoveNext(Nombre)", 6, "", false},
};

}  // namespace

// Each row gets its own data object, window and controller, so rows can be added or reordered
// without one inheriting the state of another. The run has three stages: reach the start state,
// set the conditions of the click and clear the logs, then click once and compare.
TEST_F(ControllerTest, TransitionsByStateButtonAnswerTableAndGrid)
{
    for (const Paso& p : kPasos) {
        SCOPED_TRACE(p.caso);
        auto datos = std::make_shared<FakeDatos>();
        Ventana v(p.grilla);
        v.SSTData->AddTab(QStringLiteral("Otra"));  // a tab no step selects
        v.show();
        clsABM abm;
        abm.Parameters(v.argumentos(datos));
        abm.setKeyFieldsName({QStringLiteral("Nombre")});
        // Must be set before DisplayFields, because that call looks for an empty table and starts
        // the add itself. The table's state at the click is a separate setting, made further down.
        datos->vacia = p.desde == Desde::AgregaVacia;
        abm.DisplayFields();
        // A variable and not a literal, because cmdABMClick takes its index by reference and may
        // change it. 1 presses Editar, 0 presses Agregar; the other two start states need no
        // click.
        int i = p.desde == Desde::Edita ? 1 : 0;
        if (p.desde == Desde::Edita || p.desde == Desde::Agrega)
            abm.cmdABMClick(i);
        // Set only now, so that a row can start on an empty table and click on a filled one.
        // "cancelar sin valor" does this: vacia is true for the display and false for the click.
        datos->vacia = p.vacia;
        // Only -1 makes the save fail. The combo check at the end has the same exception: after a
        // refused save the row still expects "&Grabar" on button 0, but the order combo is
        // enabled.
        datos->grabado = p.respuesta != -1;
        datos->hallado = p.registro;
        datos->conRegistro = p.registro;
        // Drops the calls made while reaching the start state. Without this, the navigation or
        // field access of the first display would be counted as part of the click.
        datos->llamadas.clear();
        cajas.clear();
        if (p.respuesta > 0)
            respuestas = {p.respuesta};
        // Comes after the set-up, which may itself select a tab. Since the rows expect only tabs 1
        // and 2, finding 3 afterwards means that the click left the tab alone, which the table
        // writes as 0.
        v.SSTData->SetTab(3);

        int indice = p.boton;
        // True is expected in every row, also when the save is refused, the user answers no or the
        // window closes. What happened is read from the window and the call log, not from the
        // result.
        EXPECT_TRUE(abm.cmdABMClick(indice));

        EXPECT_EQ(v.CmdABM(0)->text(), p.boton0);
        EXPECT_EQ(v.CmdABM(1)->text(), QString(p.boton0) == kCon ? "&Editar" : "&Cancelar");
        EXPECT_EQ(v.lblEstado->text(), p.estado);
        EXPECT_EQ(Ventana::habilitados(v.CmdABM), p.botones);
        EXPECT_EQ(Ventana::habilitados(v.FraData), p.marcos);
        EXPECT_EQ(v.SSTData->Tab(), p.tab == 0 ? 3 : p.tab);
        // The negative lookahead keeps an entry only if it does not start with Campos:
        // "Campos(Nombre)=Null" is dropped and "MoveNext(Nombre)" stays.
        const QStringList llamadas = datos->llamadas.filter(
            QRegularExpression(QStringLiteral("^(?!Campos)")));
        EXPECT_EQ(llamadas.join(u'|'), p.llamadas);
        EXPECT_EQ(indice, p.indice);
        EXPECT_EQ(cajas.join(u'/'), p.caja);
        EXPECT_EQ(!v.isVisible(), p.cerrada);
        // The order combo is off while editing, on while browsing.
        EXPECT_EQ(v.cmbOrden->isEnabled(), QString(p.boton0) == kCon || p.respuesta == -1);
        EXPECT_TRUE(reportados.isEmpty()) << reportados.join(u'\n').toStdString();
    }
}

// Binds controllers to one window in turn, so the second binding also has to undo what the first
// one did, such as the disabled key box. Only Parameters is called here; no record is displayed.
TEST_F(ControllerTest, BindingSetsTipsLabelFramesAndTheKeyBox)
{
    auto datos = std::make_shared<FakeDatos>();
    Ventana v(true);
    v.lblEstado->setText(QStringLiteral("diseño"));
    clsABM::Arguments a = v.argumentos(datos);
    a.CargarIcons = false;
    a.blnTxtIdDisabled = true;
    clsABM sinIconos;
    sinIconos.Parameters(a);
    EXPECT_EQ(Ventana::habilitados(v.FraData), "00");
    EXPECT_EQ(v.lblEstado->text(), "diseño");
    EXPECT_TRUE(v.CmdABM(0)->toolTip().isEmpty());
    // isEnabledTo asks for the box's own state relative to its frame. isEnabled would not do:
    // FraData(0) is disabled after both bindings, so it would be false with or without
    // blnTxtIdDisabled.
    EXPECT_FALSE(v.TxtData(0)->isEnabledTo(v.FraData(0)));

    clsABM abm;
    abm.Parameters(v.argumentos(datos));
    EXPECT_EQ(Ventana::habilitados(v.FraData), "01");
    EXPECT_EQ(v.lblEstado->text(), "Consultando...");
    EXPECT_TRUE(v.TxtData(0)->isEnabledTo(v.FraData(0)));
    // Compared character by character, including the two spaces before Rubros in the tips of
    // buttons 6 and 7. Buttons 2 and 9 get no tip.
    const QStringList tips = {"Agregar Rubros / Guardar Cambios",
                              "Editar Rubros / Cancelar",
                              "",
                              "Buscar Rubros",
                              "Navegar al Primer Registro de Rubros",
                              "Navegar al Registro Anterior de Rubros",
                              "Navegar al Registro Siguiente de  Rubros",
                              "Navegar al Ultimo Registro de  Rubros",
                              "Salir de Rubros",
                              ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(v.CmdABM(i)->toolTip(), tips[i]) << i;

    // A window without a key box binds all the same.
    clsABM::Arguments sinClave = v.argumentos(datos);
    // Nothing is asserted after this binding. The test passes if Parameters returns without
    // throwing when element 0 is absent.
    sinClave.TxtData.Remove(0);
    clsABM otro;
    otro.Parameters(sinClave);
}

// Checks that for this module name the window's combo is neither switched off by an add nor asked
// for the order. In the transitions table the same click on Agregar disables it.
TEST_F(ControllerTest, ADataObjectNamedClsSistemaHasNoOrderCombo)
{
    auto datos = std::make_shared<FakeDatos>();
    datos->modulo = QStringLiteral("clsSistema");
    datos->registro["Codigo"] = vb::Variant("C1");
    Ventana v(false);
    clsABM::Arguments a = v.argumentos(datos);
    clsABM abm;
    abm.Parameters(a);
    abm.setOrden(QStringLiteral("Codigo"));
    int i = 0;
    abm.cmdABMClick(i);  // Agregar
    EXPECT_TRUE(v.cmbOrden->isEnabled()) << "the combo is not the controller's";
    // A fresh variable, since the click on Agregar wrote 1 into i. The click on button 4 happens
    // during the add, and MoveFirst is called all the same.
    int j = 4;
    abm.cmdABMClick(j);
    EXPECT_EQ(datos->llamadas.last(), "MoveFirst(Codigo)") << "the order comes from orden, not the combo";

    // With this module name Parameters must accept a null combo. As above, returning without an
    // exception is the whole check.
    a.cmbOrden = nullptr;  // missing altogether
    clsABM sinCombo;
    sinCombo.Parameters(a);
}

// Masks are derived from the column's type and size: adInteger gives "N(8,0)", adVarChar of 50
// gives "C(50)" and adCurrency gives "N(7,3)". They are filled in although the table is empty, so
// that an add on an empty table already has them.
TEST_F(ControllerTest, FirstDisplayGivesMasksFromTheStructureEvenWithoutARow)
{
    auto datos = std::make_shared<FakeDatos>();
    datos->conRegistro = false;
    datos->vacia = true;
    datos->estructura = {{"Id", ado::adInteger, 4},
                         {"Nombre", ado::adVarChar, 50},
                         {"Importe", ado::adCurrency, 8}};
    Ventana v(true);
    auto* importe = new forms::TextBox(v.FraData(0));
    forms::SetDataField(importe, QStringLiteral("Importe"));
    // Two boxes that must keep the Tag they came with, for different reasons: ajena names a column
    // that is not in the structure, propia names one that is but already has a mask.
    auto* ajena = new forms::TextBox(v.FraData(0));
    forms::SetDataField(ajena, QStringLiteral("NoEsta"));
    forms::SetTag(ajena, QStringLiteral("F()"));
    auto* propia = new forms::TextBox(v.FraData(0));
    forms::SetDataField(propia, QStringLiteral("Nombre"));
    forms::SetTag(propia, QStringLiteral("C(5)"));
    clsABM::Arguments a = v.argumentos(datos);
    a.TxtData.Add(2, importe);
    a.TxtData.Add(3, ajena);
    a.TxtData.Add(4, propia);
    clsABM abm;
    // Created before the first display so that it would catch any emission. The count of 0 further
    // down depends on that.
    QSignalSpy display(&abm, &clsABM::Display);
    abm.Parameters(a);
    abm.DisplayFields();
    EXPECT_EQ(forms::Tag(v.TxtData(0)), "N(8,0)");
    EXPECT_EQ(forms::Tag(v.TxtData(1)), "C(50)");
    EXPECT_EQ(forms::Tag(importe), "N(7,3)");
    EXPECT_EQ(forms::Tag(ajena), "F()") << "a column the structure lacks keeps its Tag";
    EXPECT_EQ(forms::Tag(propia), "C(5)") << "a Tag the window set stays";
    // The empty table started an add: no record shown, no Display.
    EXPECT_EQ(v.CmdABM(0)->text(), "&Grabar");
    EXPECT_EQ(v.lblEstado->text(), "Agregando...");
    EXPECT_EQ(display.count(), 0);

    // Still empty at the next display, now from inside the add: the fields are emptied and
    // "&Grabar" is not pressed by the display.
    v.TxtData(1)->SetText(QStringLiteral("a medias"));
    datos->llamadas.clear();
    abm.DisplayFields();
    EXPECT_EQ(v.TxtData(1)->Text(), "");
    EXPECT_FALSE(datos->llamadas.contains("Grabar"));
    EXPECT_EQ(v.CmdABM(0)->text(), "&Grabar");
}

// One record holds a value for each case, and each control is bound to its column by DataField or,
// for the option button, by its Tag. The controls are added to the arguments before Parameters is
// called.
TEST_F(ControllerTest, DisplayShowsEachFamilyAsItsColumnSays)
{
    auto datos = std::make_shared<FakeDatos>();
    datos->registro = {{"Id", vb::Variant(7)},
                       {"Nombre", vb::Variant("  ana  ")},
                       {"Importe", vb::Variant(vb::Currency::fromScaled(12345000))},
                       {"Exacto", vb::Variant("1234.5")},
                       {"Vacio", vb::Variant::Null()},
                       {"Activo", vb::Variant(1)},
                       {"Baja", vb::Variant(true)},
                       {"Nunca", vb::Variant(0)},
                       {"Alta", vb::Variant(QDate(2024, 2, 29))},
                       {"SinFecha", vb::Variant::Null()},
                       {"TIPO", vb::Variant(-2)},
                       {"Cliente", vb::Variant::Null()}};
    Ventana v(true);
    clsABM::Arguments a = v.argumentos(datos);
    // Builds a box in the first frame, which owns it as its Qt parent, and registers it under
    // index i. Indexes 0 and 1 are the window's own boxes, so new ones start at 2.
    auto caja = [&](int i, const char* campo, const char* tag) {
        auto* t = new forms::TextBox(v.FraData(0));
        forms::SetDataField(t, QString::fromUtf8(campo));
        forms::SetTag(t, QString::fromUtf8(tag));
        a.TxtData.Add(i, t);
        return t;
    };
    // The mask is written in lower case with blanks around it to show that it is read regardless
    // of both, while the Tag itself is not rewritten.
    forms::TextBox* importe = caja(2, "Importe", " n(7,3) ");
    forms::TextBox* exacto = caja(3, "Exacto", "N(7,3)");
    forms::TextBox* vacio = caja(4, "Vacio", "N(8,0)");
    auto check = [&](int i, const char* campo) {
        auto* c = new QCheckBox(v.FraData(0));
        forms::SetDataField(c, QString::fromUtf8(campo));
        a.ChkData.Add(i, c);
        return c;
    };
    QCheckBox* activo = check(0, "Activo");
    QCheckBox* baja = check(1, "Baja");
    QCheckBox* nunca = check(2, "Nunca");
    auto* alta = new QDateEdit(v.FraData(0));
    forms::SetDataField(alta, QStringLiteral("Alta"));
    auto* sinFecha = new QDateEdit(v.FraData(0));
    forms::SetDataField(sinFecha, QStringLiteral("SinFecha"));
    a.DTPData.Add(0, alta);
    a.DTPData.Add(1, sinFecha);
    auto* opcion = new QRadioButton(v.FraData(0));
    // The Tag holds a column name, a comma and the digit this button stands for. The record has -2
    // in TIPO; its absolute value is 2, so the button is checked.
    forms::SetTag(opcion, QStringLiteral("TIPO,2"));
    a.OptData.Add(0, opcion);
    auto* cliente = new forms::TextBox(v.FraData(0));
    forms::SetDataField(cliente, QStringLiteral("Cliente"));
    // The dynamic property names the table in which the key is looked up. The box shows the name
    // found and keeps the key in its Tag: here key 0 and the text "NOMBRE DE 0".
    cliente->setProperty(clsABM::LookupTable, QStringLiteral("Clientes"));
    a.TxtBuscar.Add(0, cliente);

    clsABM abm;
    QSignalSpy display(&abm, &clsABM::Display);
    abm.Parameters(a);
    abm.DisplayFields();
    EXPECT_EQ(v.TxtData(0)->Text(), "7");
    EXPECT_EQ(v.TxtData(0)->Alignment(), 1) << "a numeric mask aligns right";
    EXPECT_EQ(v.TxtData(1)->Text(), "ana") << "trimmed";
    EXPECT_EQ(v.TxtData(1)->Alignment(), 0);
    EXPECT_EQ(importe->Text(), "1,234.50");
    EXPECT_EQ(exacto->Text(), "1,234.50");
    EXPECT_EQ(vacio->Text(), "");
    EXPECT_TRUE(activo->isChecked()) << "any value other than 0 shows checked";
    EXPECT_TRUE(baja->isChecked());
    EXPECT_FALSE(nunca->isChecked());
    EXPECT_EQ(alta->date(), QDate(2024, 2, 29));
    EXPECT_EQ(sinFecha->date(), QDate(1900, 1, 1));
    EXPECT_EQ(alta->displayFormat(), "dd/MM/yyyy");
    EXPECT_TRUE(opcion->isChecked()) << "the column's absolute value matches the Tag's digit";
    EXPECT_EQ(datos->registro.value("Cliente"), vb::Variant(0)) << "a Null lookup column becomes 0";
    EXPECT_EQ(cliente->Text(), "NOMBRE DE 0");
    EXPECT_EQ(forms::Tag(cliente), "0");
    EXPECT_EQ(display.count(), 1);
    // Filling a box must not leave it marked as changed. Otherwise, leaving the control would
    // write the displayed text back to the record though the user had typed nothing.
    for (forms::TextBox* t : a.TxtData.Elements())
        EXPECT_FALSE(forms::DataChanged(t));

    abm.ClearFields();
    EXPECT_EQ(importe->Text(), "");
    EXPECT_EQ(forms::Tag(importe), " n(7,3) ") << "masks stay";
    EXPECT_FALSE(activo->isChecked());
    EXPECT_FALSE(opcion->isChecked());
    EXPECT_EQ(alta->date(), QDate(1900, 1, 1));
    EXPECT_EQ(cliente->Text(), "");
}

// Each case sets a mask, a text and the changed flag, leaves the control and checks both the write
// and the text that remains. Without the flag nothing is written, except for the exact text
// "Null".
TEST_F(ControllerTest, LeavingAControlWritesItsValueAsItsFamilySays)
{
    struct Caso {
        const char* tag;
        const char* texto;
        bool cambiado;
        const char* escrito;  // the write made, "" for none
        const char* queda;    // the box's text afterwards
    };
    // The mask picks the type written: N(8,0) gives Long, N(10,0) LongLong, N(7,3) Currency and
    // N(7,7) Double. "Null" is matched with its case, so "NULL" is stored as ordinary text.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the case fails if the number
    // passes through one. An empty numeric box writes 0 but stays empty, and "12abc" writes 12
    // without the text being corrected.
    const Caso casos[] = {
        {"C(50)", "Null", false, "Campos(Nombre)=Null", "Null"},
        {"N(8,0)", "Null", false, "Campos(Nombre)=Null", "Null"},
        {"C(50)", "NULL", true, "Campos(Nombre)=String(\"NULL\")", "NULL"},
        {"C(50)", "Otro", false, "", "Otro"},
        {"C(50)", "Otro", true, "Campos(Nombre)=String(\"Otro\")", "Otro"},
        {"N(8,0)", "1,234,567", true, "Campos(Nombre)=Long(1234567)", "1234567"},
        {"N(8,0)", "", true, "Campos(Nombre)=Long(0)", ""},
        {"N(10,0)", "9007199254740993", true, "Campos(Nombre)=LongLong(9007199254740993)",
         "9007199254740993"},
        {"N(7,3)", "1,234.5", true, "Campos(Nombre)=Currency(1234.5)", "1,234.50"},
        {"N(7,7)", "0.000001", true, "Campos(Nombre)=Double(1E-06)", "0.000001"},
        {"n(4,0)", "12abc", true, "Campos(Nombre)=Long(12)", "12abc"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.texto);
        auto datos = std::make_shared<FakeDatos>();
        Ventana v(true);
        clsABM abm;
        abm.Parameters(v.argumentos(datos));
        forms::TextBox* t = v.TxtData(1);
        forms::SetTag(t, QString::fromUtf8(c.tag));
        t->SetText(QString::fromUtf8(c.texto));
        // Set after SetText, so the row's value of the flag is the one in force when the control
        // is left.
        forms::SetDataChanged(t, c.cambiado);
        // The highlight colour that DataGotFocus gives a box, put here by hand because this test
        // does not call it. It makes visible whether leaving the control reset the colour.
        forms::SetBackColor(t, 15855599);
        abm.DataLostFocus(QStringLiteral("TXT"), 1);
        EXPECT_EQ(datos->llamadas.join(u'|'), c.escrito);
        EXPECT_EQ(t->Text(), c.queda);
        // "Null" stops before the colour; everything else leaves the box white.
        EXPECT_EQ(forms::BackColor(t), QString(c.texto) == "Null" ? 15855599 : 16777215);
    }
}

// Check boxes and combos write only when marked as changed; option buttons and dates are written
// here without any mark. All writes go to one log, compared once at the end.
TEST_F(ControllerTest, OtherFamiliesWriteTheirOwnValues)
{
    auto datos = std::make_shared<FakeDatos>();
    Ventana v(true);
    clsABM::Arguments a = v.argumentos(datos);
    auto* chk = new QCheckBox(v.FraData(0));
    chk->setTristate(true);
    forms::SetDataField(chk, QStringLiteral("Activo"));
    a.ChkData.Add(0, chk);
    auto* cmb = new forms::ComboBox(v.FraData(0));
    cmb->AddItem(QStringLiteral("Uno"));
    // The combo writes the item data of the selected entry: 41, not the list position 0 and not
    // the text "Uno".
    cmb->SetItemData(0, 41);
    forms::SetDataField(cmb, QStringLiteral("Rubro"));
    a.CmbData.Add(0, cmb);
    auto* si = new QRadioButton(v.FraData(0));
    forms::SetTag(si, QStringLiteral("Tipo,3"));
    // Both buttons have the same parent, so Qt keeps them exclusive and checking si leaves this
    // one off. Each names its own column: the checked one writes its digit as text, the unchecked
    // one writes a numeric 0.
    auto* no = new QRadioButton(v.FraData(0));
    forms::SetTag(no, QStringLiteral("Otro,4"));
    a.OptData.Add(0, si);
    a.OptData.Add(1, no);
    auto* fecha = new QDateEdit(QDate(2023, 12, 31), v.FraData(0));
    forms::SetDataField(fecha, QStringLiteral("Alta"));
    a.DTPData.Add(0, fecha);
    auto* cliente = new forms::TextBox(v.FraData(0));
    forms::SetDataField(cliente, QStringLiteral("Cliente"));
    // For this family the key in the Tag is what gets written. The record receives "17", while
    // "ACME" is only what the user sees.
    forms::SetTag(cliente, QStringLiteral("17"));
    cliente->SetText(QStringLiteral("ACME"));
    a.TxtBuscar.Add(0, cliente);
    clsABM abm;
    abm.Parameters(a);

    abm.DataLostFocus(QStringLiteral("chk"), 0);  // unchanged: nothing
    chk->setCheckState(Qt::PartiallyChecked);
    forms::SetDataChanged(chk, true);
    abm.DataLostFocus(QStringLiteral("chk"), 0);
    EXPECT_EQ(chk->checkState(), Qt::Checked) << "a grey box becomes checked";
    chk->setCheckState(Qt::Unchecked);
    abm.DataLostFocus(QStringLiteral("chk"), 0);
    abm.DataLostFocus(QStringLiteral("cmb"), 0);  // unchanged: nothing
    cmb->SetListIndex(0);
    forms::SetDataChanged(cmb, true);
    abm.DataLostFocus(QStringLiteral("cmb"), 0);
    si->setChecked(true);
    abm.DataLostFocus(QStringLiteral("opt"), 0);
    abm.DataLostFocus(QStringLiteral("opt"), 1);
    abm.DataLostFocus(QStringLiteral("dtp"), 0);
    forms::SetDataChanged(cliente, true);
    abm.DataLostFocus(QStringLiteral("txb"), 0);
    // An unknown family code is ignored without an error.
    abm.DataLostFocus(QStringLiteral("xyz"), 0);
    // Ten calls, seven writes. Comparing the whole list also proves that the two unchanged
    // controls and the unknown family wrote nothing.
    EXPECT_EQ(datos->llamadas,
              (QStringList{"Campos(Activo)=Long(1)", "Campos(Activo)=Long(0)", "Campos(Rubro)=Long(41)",
                           "Campos(Tipo)=String(\"3\")", "Campos(Otro)=Long(0)",
                           "Campos(Alta)=String(\"31/12/2023\")", "Campos(Cliente)=String(\"17\")"}));
}

// A text of no or one character leaves the colour at -1 and selects nothing. From two characters
// on the box is highlighted and its text selected, up to 100 characters: of the 150 here, the
// first 100.
TEST_F(ControllerTest, GotFocusHighlightsBoxesOfMoreThanOneCharacter)
{
    auto datos = std::make_shared<FakeDatos>();
    Ventana v(true);
    clsABM abm;
    abm.Parameters(v.argumentos(datos));
    forms::TextBox* t = v.TxtData(1);
    for (const char* texto : {"", "a"}) {
        t->SetText(QString::fromUtf8(texto));
        abm.DataGotFocus(QStringLiteral("txt"), 1);
        EXPECT_EQ(forms::BackColor(t), -1) << texto;
        EXPECT_EQ(t->SelLength(), 0);
    }
    t->SetText(QString(150, QLatin1Char('x')));
    abm.DataGotFocus(QStringLiteral("Txt"), 1);
    EXPECT_EQ(forms::BackColor(t), 15855599);
    EXPECT_EQ(t->SelStart(), 0);
    EXPECT_EQ(t->SelLength(), 100);
    abm.DataGotFocus(QStringLiteral("chk"), 1);  // other families: nothing
}

// Errors are thrown from chosen members of the data object and caught here by hand, since the test
// needs their Number and Source. ADD_FAILURE after each call covers the case in which nothing is
// thrown.
TEST_F(ControllerTest, ErrorsCarryTheMembersOriginAndStopWhereTheyHappen)
{
    auto datos = std::make_shared<FakeDatos>();
    Ventana v(true);
    clsABM abm;
    abm.Parameters(v.argumentos(datos));
    abm.DisplayFields();
    int editar = 1;
    abm.cmdABMClick(editar);
    // Receives the member's name on a call and throws only for the two named, so the cancel
    // between the two failures still works with this function in place.
    datos->falla = [](const QString& miembro) {
        if (miembro == "Grabar")
            throw vb::ErrObject(vb::ErrNumber::Validation, QStringLiteral("Nombre"), QStringLiteral("falta"));
        if (miembro == "MoveNext")
            throw vb::ErrObject(-2147217900, QStringLiteral("ado"), QStringLiteral("mal"));
    };
    int grabar = 0;
    try {
        abm.cmdABMClick(grabar);
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 1);
        EXPECT_EQ(e.Source, "Nombre") << "the validation error keeps its source";
    }
    // The edit goes on with the combo enabled, as it was before the save was tried.
    EXPECT_EQ(v.CmdABM(0)->text(), "&Grabar");
    EXPECT_TRUE(v.cmbOrden->isEnabled());

    // Returns to browsing before the next failure is provoked. The answer 6 is needed because
    // cancelling an edit asks first.
    int cancelar = 1;
    respuestas = {6};
    abm.cmdABMClick(cancelar);
    int siguiente = 6;
    try {
        abm.cmdABMClick(siguiente);
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& e) {
        // Other errors get the controller's member appended after " | ", with the original source
        // in front. The validation error above passes through unchanged.
        EXPECT_EQ(e.Source, "ado | clsABM.cmdABMClick");
    }
    datos->falla = [](const QString& miembro) {
        if (miembro == "rsEOF")
            throw vb::ErrObject(5, QStringLiteral("x"), QStringLiteral("y"));
    };
    try {
        abm.DisplayFields();
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Source, "x | clsABM.DisplayFields");
    }
    // An option button without a comma in its Tag.
    datos->falla = nullptr;
    auto* o = new QRadioButton(v.FraData(0));
    forms::SetTag(o, QStringLiteral("sincoma"));
    clsABM::Arguments a = v.argumentos(datos);
    a.OptData.Add(0, o);
    // A new controller, because the option button is added to a new set of arguments.
    // DataLostFocus looks for the comma in the Tag and raises error 5 when there is none.
    clsABM otro;
    otro.Parameters(a);
    try {
        otro.DataLostFocus(QStringLiteral("opt"), 0);
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 5);
        // Only the end is checked: what stands in front comes from wherever the Tag was split, and
        // the test does not depend on it.
        EXPECT_TRUE(e.Source.endsWith(" | clsABM.DataLostFocus")) << e.Source.toStdString();
    }
}

TEST_F(ControllerTest, PropertiesAndTheKeyValues)
{
    auto datos = std::make_shared<FakeDatos>();
    Ventana v(true);
    clsABM abm;
    abm.Parameters(v.argumentos(datos));
    abm.setOrden(QStringLiteral("Id"));
    EXPECT_EQ(abm.orden(), "Id");
    abm.setValorCampo(QStringLiteral("ANA"));
    EXPECT_EQ(abm.ValorCampo(), "ANA");
    // Without key names the delete still gets an empty value.
    respuestas = {6};
    int borrar = 2;
    abm.cmdABMClick(borrar);
    EXPECT_EQ(datos->llamadas.first(), "BORRAR(Empty)");
    // A saved order value of Null becomes 0 at a cancel, and Move is asked for 0.
    abm.setKeyFieldsName({QStringLiteral("Nombre"), QStringLiteral("Id")});
    // The record must hold Null before Editar is clicked, because the value to return to is saved
    // when the edit starts. It replaces the "ANA" set above, and the cancel then shows it as "0".
    datos->registro["Nombre"] = vb::Variant::Null();
    datos->registro["Id"] = vb::Variant::Null();
    int editar = 1;
    abm.cmdABMClick(editar);
    // Leaves only the calls of the cancel in the log. The reload goes through Move with the column
    // and the value, and the Null saved earlier arrives there as Long(0).
    datos->llamadas.clear();
    respuestas = {6};
    int cancelar = 1;
    abm.cmdABMClick(cancelar);
    EXPECT_EQ(abm.ValorCampo(), "0");
    EXPECT_EQ(datos->llamadas.filter(QRegularExpression(QStringLiteral("^(?!Campos)"))).join(u'|'),
              "Move(Nombre,Long(0))");
}
