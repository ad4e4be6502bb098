// clsABM: binding, the buttons and the properties. The bound controls are in clsABMCampos.cpp.

#include "maintenance/clsABM.h"

#include "foundation/basError.h"
#include "foundation/basUsuarios.h"
#include "foundation/clsSistema.h"
#include "maintenance/basFunciones.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Measures.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>

namespace {

// Digit k is for button k, counted from 0. While editing, buttons 0 and 1 (then Grabar and
// Cancelar) and 8 (Salir) stay enabled, so no navigation, search or delete can start with a record
// half edited.
const QString kMascaraEdicion = QStringLiteral("1100000010");
const QString kMascaraConsulta = QStringLiteral("1111111111");

constexpr long kPregunta = 36;  // question, yes and no
constexpr long kCritico = 16;   // critical, OK
constexpr long kSi = 6;

// The tool tips of buttons 0, 1 and 3 to 8; two blanks before the table in 6 and 7.
struct Ayuda {
    int boton;
    // The tip is antes, the table name and despues joined: for a table named Clientes, button 0
    // reads "Agregar Clientes / Guardar Cambios". The blanks around the name must therefore be
    // part of these pieces.
    const char* antes;
    const char* despues;
};
constexpr Ayuda kAyudas[] = {
    {0, "Agregar ", " / Guardar Cambios"},
    {1, "Editar ", " / Cancelar"},
    {3, "Buscar ", ""},
    {4, "Navegar al Primer Registro de ", ""},
    {5, "Navegar al Registro Anterior de ", ""},
    {6, "Navegar al Registro Siguiente de  ", ""},
    {7, "Navegar al Ultimo Registro de  ", ""},
    {8, "Salir de ", ""},
};

// Fetches the text by its number from basError and returns the number of the button pressed.
// Callers that ask with kPregunta compare it with kSi; those that pass kCritico ignore it.
long preguntar(int intMensaje, long lngEstilo, const QString& strTercero)
{
    return basUsuarios::MostrarMensaje(basError::Mensajes(intMensaje), lngEstilo, strTercero);
}

}  // namespace

clsABM::clsABM(QObject* parent) : QObject(parent) {}

// ---- binding ------------------------------------------------------------------------------

void clsABM::Parameters(const Arguments& args)
{
    try {
        // The struct is copied whole. The copied shared_ptr keeps the data object alive as long as
        // this controller, while the controls stay owned by their window.
        m_ = args;
        if (!m_.objRecurso)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        // A data object named "clsSistema" serves a window without an order combo.
        if (m_.objRecurso->ModuloName() == QLatin1String("clsSistema"))
            m_.cmbOrden = nullptr;
        if (m_.TxtData.Exists(0))
            m_.TxtData(0)->setEnabled(!m_.blnTxtIdDisabled);
        // The controller reads the changed flag as "edited since shown".
        for (forms::TextBox* t : m_.TxtData.Elements())
            forms::TrackDataChanged(t);
        for (forms::TextBox* t : m_.TxtBuscar.Elements())
            forms::TrackDataChanged(t);
        for (forms::ComboBox* c : m_.CmbData.Elements())
            forms::TrackDataChanged(c);
        for (QCheckBox* c : m_.ChkData.Elements())
            forms::TrackDataChanged(c);
        // Runs before the mask "01" further down, which switches the grid's frame on again.
        // Without CargarIcons that mask is not reached and every frame stays disabled until an add
        // or an edit.
        EnableFrame(false);
        if (!m_.PicBuscar.IsEmpty()) {
            // No window of the console gives lookup pictures; a missing file leaves them empty.
            const QString ruta = (objSistema ? objSistema->StrPathIconos : QString()) +
                                 QStringLiteral("/binoculares_sobre.gif");
            const QPixmap imagen = QFileInfo::exists(ruta) ? QPixmap(ruta) : QPixmap();
            for (QLabel* p : m_.PicBuscar.Elements())
                p->setPixmap(imagen);
        }
        if (!m_.CargarIcons) {
            m_.BuscarNumero = false;
            return;
        }
        const QString tabla = m_.objRecurso->TablaName();
        for (const Ayuda& a : kAyudas)
            m_.CmdABM(a.boton)->setToolTip(QString::fromUtf8(a.antes) + tabla + QString::fromUtf8(a.despues));
        if (m_.lblEstado)
            m_.lblEstado->setText(Consultando);
        basFunciones::Sn_CtrlEnabled(m_.Fradata, QStringLiteral("01"));
    }
    VB_RERAISE(QStringLiteral("clsABM.Parameters"))
}

// ---- the buttons ----------------------------------------------------------------------------

QString clsABM::texto(int boton) const
{
    // A button the window lacks gives an empty text, which equals none of the state captions:
    // IsEditing is then false, and a click on 0 or 1 does nothing.
    return m_.CmdABM.Exists(boton) ? m_.CmdABM(boton)->text() : QString();
}

bool clsABM::IsEditing() const
{
    // The state has no variable of its own. Whoever changes the caption of button 0 changes the
    // state, so captions must be set through estadoEdicion and botonesConsulta.
    return texto(0) == Grabar;
}

bool clsABM::cmdABMClick(int& Index)
{
    // Salir closes the window while this runs; its unload lets go of the controller with
    // deleteLater, so nothing here is gone before the click is over.
    try {
        // Has to come before the switch: Grabar saves the working record, not the text in the
        // controls.
        escribirCampoConFoco();
        if (m_.cmbOrden)
            mstrOrden = m_.cmbOrden->Text();
        // Buttons 0 and 1 have two meanings each, chosen by their caption; a caption that is
        // neither does nothing. An Index outside 0 to 8, such as 9, is accepted without effect.
        switch (Index) {
        case 0:
            if (texto(0) == Agregar)
                agregar(Index);
            else if (texto(0) == Grabar)
                grabar();
            break;
        case 1:
            if (texto(1) == Editar)
                editar();
            else if (texto(1) == Cancelar)
                cancelar();
            break;
        case 2: borrar(); break;
        case 3: buscar(); break;
        case 4:
            // The four navigation buttons move by the order column and then redraw. On an empty
            // table the redraw itself starts an add, so a move can end in the edit state.
            m_.objRecurso->MoveFirst(mstrOrden);
            DisplayFields();
            break;
        case 5:
            m_.objRecurso->MovePrevious(mstrOrden);
            DisplayFields();
            break;
        case 6:
            m_.objRecurso->MoveNext(mstrOrden);
            DisplayFields();
            break;
        case 7:
            m_.objRecurso->MoveLast(mstrOrden);
            DisplayFields();
            break;
        case 8: salir(); break;
        default: break;
        }
        return true;
    }
    VB_RERAISE(QStringLiteral("clsABM.cmdABMClick"))
}

void clsABM::escribirCampoConFoco()
{
    // A click moves the focus and writes the field on its way out; an access key or a
    // default button does not, so the field is written here.
    QWidget* foco = QApplication::focusWidget();
    // Focus may be nowhere or in another window of the application; then no field of this window
    // is pending.
    if (!foco || !m_.frmTemp || !m_.frmTemp->isAncestorOf(foco))
        return;
    // IndexOf gives the element number that DataLostFocus expects, or a negative number when the
    // widget is not of that family, which passes the test on to the next family.
    if (const int i = m_.TxtData.IndexOf(foco); i >= 0)
        DataLostFocus(QStringLiteral("txt"), i);
    else if (const int j = m_.TxtBuscar.IndexOf(foco); j >= 0)
        DataLostFocus(QStringLiteral("txb"), j);
    else if (const int k = m_.CmbData.IndexOf(foco); k >= 0)
        DataLostFocus(QStringLiteral("cmb"), k);
    else if (const int l = m_.ChkData.IndexOf(foco); l >= 0)
        DataLostFocus(QStringLiteral("chk"), l);
}

// Must run while the data object still stands on the record shown, and with mstrOrden already
// refreshed. The callers check rsEOF first, as there must be a record to read.
void clsABM::recordarRegistro()
{
    mvntValorCampo = m_.objRecurso->Campos(mstrOrden);
    // The name from setReloadKey wins over the column of TxtData(0). With neither, the key stays
    // Empty and recargarRegistro goes by the order value instead.
    mstrCampoClave = !mstrCampoRecarga.isEmpty() ? mstrCampoRecarga
                     : m_.TxtData.Exists(0)      ? forms::DataField(m_.TxtData(0))
                                                 : QString();
    mvntClave = mstrCampoClave.isEmpty() ? vb::Variant() : m_.objRecurso->Campos(mstrCampoClave);
}

void clsABM::estadoEdicion(const QString& strEstado)
{
    // From this caption on IsEditing is true, which changes what DisplayFields does on an empty
    // table and what salir allows.
    m_.CmdABM(0)->setText(Grabar);
    m_.CmdABM(1)->setText(Cancelar);
    if (m_.lblEstado)
        m_.lblEstado->setText(strEstado);
    basFunciones::Sn_CtrlEnabled(m_.CmdABM, kMascaraEdicion);
    // With a grid, the fields are enabled and the grid is locked, so that no other row can be
    // picked during the edit. Without one, frames 0 and 1 are both enabled and tab 1 is shown.
    if (m_.FgrData) {
        basFunciones::Sn_CtrlEnabled(m_.Fradata, QStringLiteral("10"));
        seleccionarTab(2);
    } else {
        basFunciones::Sn_CtrlEnabled(m_.Fradata, QStringLiteral("11"));
        seleccionarTab(1);
    }
}

void clsABM::seleccionarTab(int tab)
{
    if (m_.SSTData)
        m_.SSTData->SetTab(tab);
}

void clsABM::agregar(int& Index)
{
    if (m_.cmbOrden) {
        m_.cmbOrden->setEnabled(false);
        mstrOrden = m_.cmbOrden->Text();
    }
    // Done before AGREGAR, so the values kept are those of the record on show. On an empty table
    // there is nothing to keep, and mvntValorCampo stays as it was.
    if (!m_.objRecurso->rsEOF())
        recordarRegistro();
    m_.objRecurso->AGREGAR();
    // Empties the controls and their changed flags but does not touch the record, so a box the
    // user never fills is not written on leaving.
    ClearFields();
    EnableFrame(true);
    Index = 1;
    estadoEdicion(Agregando);
}

void clsABM::editar()
{
    if (m_.cmbOrden) {
        mstrOrden = m_.cmbOrden->Text();
        m_.cmbOrden->setEnabled(false);
        if (!m_.objRecurso->rsEOF())
            recordarRegistro();
    }
    EnableFrame(true);
    estadoEdicion(Editando);
}

void clsABM::grabar()
{
    // Before the save is tried: a refused save leaves the combo enabled.
    if (m_.cmbOrden)
        m_.cmbOrden->setEnabled(true);
    // When the data object refuses the save, captions, frames and buttons stay in the edit state
    // and the user can correct the fields and press Grabar again.
    if (m_.objRecurso->Grabar()) {
        ReponerBoton();
        seleccionarTab(1);
    }
}

// Tells whether the last move ended on a record. The tests are in this order because EOF and BOF
// can be read only from a recordset that exists and is open.
bool clsABM::hayRegistro()
{
    ado::Recordset rs = m_.objRecurso->GetStructure();
    return !rs.isNothing() && rs.State() == ado::adStateOpen && !rs.EOF() && !rs.BOF();
}

void clsABM::recargarRegistro(bool porValor)
{
    bool hallado = false;
    // A kept key is tried first, as it names one record; an order value may be shared by several.
    if (!mvntClave.isEmpty() && !mvntClave.isNull() && !mstrCampoClave.isEmpty()) {
        // The key as text finds text keys too; the number is given where it fits.
        const QString clave = vb::CStr(mvntClave);
        const double numero = vb::IsNumeric(mvntClave) ? vb::CDbl(mvntClave) : 0;
        // A numeric key within 32 bits goes in both forms: 42 gives lngId 42 and clave "42". A key
        // "A7", or 5000000000, gives lngId 0 and has to be found by its text.
        const std::int32_t lngId = numero >= -2147483648.0 && numero <= 2147483647.0 ? std::int32_t(numero)
                                                                                     : 0;
        hallado = m_.objRecurso->GetByKey(lngId, clave, mstrCampoClave);
    } else {
        // Without a usable key the position comes from the order column: the record with the kept
        // value, or the previous record when no value was kept.
        if (porValor)
            m_.objRecurso->Move(vb::Variant(mstrOrden), mvntValorCampo);
        else
            m_.objRecurso->MovePrevious(mstrOrden);
        hallado = hayRegistro();
    }
    // Deleted meanwhile, or never found: the first record rather than an empty one.
    if (!hallado && !m_.objRecurso->rsEOF())
        m_.objRecurso->MoveFirst(mstrOrden);
}

void clsABM::cancelar()
{
    // A Null order value becomes 0 so that it can be turned into text below. It then counts as a
    // value, and the question is asked.
    if (mvntValorCampo.isNull())
        mvntValorCampo = vb::Variant(0);
    // Decides two things: whether the user is asked to confirm, and how recargarRegistro searches
    // when it has no key. With no value kept, the cancel goes ahead without a question, or is
    // refused with message 14 if there is no record to return to.
    const bool porValor = !vb::CStr(mvntValorCampo).isEmpty();
    if (porValor) {
        if (preguntar(8, kPregunta, QStringLiteral("Pregunta Para Cancelar")) != kSi)
            return;
    } else if (m_.objRecurso->rsEOF()) {
        preguntar(14, kCritico, QStringLiteral("Atención"));
        return;
    }
    if (m_.lblEstado)
        m_.lblEstado->setText(Consultando);
    recargarRegistro(porValor);
    EnableFrame(false);
    if (m_.cmbOrden)
        m_.cmbOrden->setEnabled(true);
    // Must stay before botonesConsulta. The caption is still "&Grabar" here, so on an empty table
    // DisplayFields just empties the fields; with "&Agregar" back in place it would start a new
    // add at once.
    DisplayFields();
    botonesConsulta();
    if (m_.FgrData) {
        basFunciones::Sn_CtrlEnabled(m_.Fradata, QStringLiteral("01"));
        seleccionarTab(2);
    } else {
        // Without a grid the mask leaves frames 0 and 1 disabled and enables the third frame,
        // number 2.
        basFunciones::Sn_CtrlEnabled(m_.Fradata, QStringLiteral("001"));
        seleccionarTab(1);
    }
}

void clsABM::botonesConsulta()
{
    m_.CmdABM(0)->setText(Agregar);
    m_.CmdABM(1)->setText(Editar);
    basFunciones::Sn_CtrlEnabled(m_.CmdABM, kMascaraConsulta);
}

void clsABM::borrar()
{
    if (preguntar(0, kPregunta, QString()) != kSi)
        return;
    // QList::value gives an Empty Variant when setKeyFieldsName was not called, so there is no
    // index to go wrong. If the last record is deleted, the DisplayFields that follows opens an
    // add.
    m_.objRecurso->BORRAR(mvntKeyValues.value(0));
    DisplayFields();
}

void clsABM::buscar()
{
    m_.objRecurso->Find(m_.TxtAux1, m_.TxtAux2);
    DisplayFields();
    seleccionarTab(m_.FgrData ? 2 : 1);
}

void clsABM::salir()
{
    // An edit in progress blocks the exit with message 5. When the data object has no record the
    // window may close even in the edit state, so a user is not held in the add that an empty
    // table starts.
    if (!IsEditing() || m_.objRecurso->rsEOF()) {
        cerrarVentana();
        return;
    }
    preguntar(5, kCritico, QString());
}

void clsABM::cerrarVentana()
{
    // A child window closes through its sub-window, which asks the window itself.
    if (m_.frmTemp)
        forms::FrameWidget(m_.frmTemp)->close();
}

void clsABM::ReponerBoton()
{
    try {
        // As in cancelar, the redraw comes while the captions still say edit, and botonesConsulta
        // ends that state afterwards.
        DisplayFields();
        botonesConsulta();
        basFunciones::Sn_CtrlEnabled(m_.Fradata, QStringLiteral("01"));
        if (m_.lblEstado)
            m_.lblEstado->setText(Consultando);
        if (!m_.ChkData.IsEmpty())
            m_.ChkData(0)->setEnabled(true);
    }
    VB_RERAISE(QStringLiteral("clsABM.ReponerBoton"))
}

// ---- properties ---------------------------------------------------------------------------

QString clsABM::orden() const
{
    try {
        return mstrOrden;
    }
    VB_RERAISE(QStringLiteral("clsABM.Get Orden"))
}

void clsABM::setOrden(const QString& vNewValue)
{
    try {
        // With an order combo this lasts until the next click, when cmdABMClick reads the combo
        // again. Without one, this is where the order column comes from.
        mstrOrden = vNewValue;
    }
    VB_RERAISE(QStringLiteral("clsABM.Let Orden"))
}

QString clsABM::ValorCampo() const
{
    try {
        return vb::CStr(mvntValorCampo);
    }
    VB_RERAISE(QStringLiteral("clsABM.Get ValorCampo"))
}

void clsABM::setValorCampo(const QString& vNewValue)
{
    try {
        // An empty text makes cancelar treat the record as having no value: it does not ask for
        // confirmation.
        mvntValorCampo = vb::Variant(vNewValue);
    }
    VB_RERAISE(QStringLiteral("clsABM.Let ValorCampo"))
}

void clsABM::setKeyFieldsName(const QStringList& ArrayKeyFieldsName)
{
    try {
        mstrKeyFieldsName = ArrayKeyFieldsName;
        // A fresh list each time: values held under earlier names are dropped.
        mvntKeyValues = QList<vb::Variant>(ArrayKeyFieldsName.size());
    }
    VB_RERAISE(QStringLiteral("clsABM.Let KeyFieldsName"))
}
