#include "shell/FrmUsuarios.h"

#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "maintenance/basFunciones.h"
#include "maintenance/clsTablas.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Measures.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"
#include "shell/basGeneral.h"
#include "shell/basUsuarios.h"

#include <QFrame>

namespace {

constexpr double kAncho = 9390;
constexpr double kAlto = 6060;
constexpr long kColorClave = 0x80000018;  // system colour 24, the tool-tip background
constexpr long kCritico = 16;
constexpr int kClave = 2;  // TxtData(2), the password box

const QString kTabla = QStringLiteral("Usuarios");
const QString kId = QStringLiteral("UsuarioId");

constexpr MaintenanceWindow::BotonABM kBotones[] = {
    {0, "&Agregar", 90, 135, 1050, 555, true},   {1, "&Editar", 1173, 135, 1050, 555, true},
    {3, "B&uscar", 2265, 135, 1050, 555, true},  {8, "&Salir", 7965, 135, 1050, 555, true},
    {4, "|<", 4515, 420, 390, 300, true},        {5, "<", 4515, 120, 390, 300, true},
    {6, ">", 4905, 120, 390, 300, true},         {7, ">|", 4905, 420, 390, 300, true},
    // On the window, in the top band over the order bar.
    {2, "&Borrar", 4410, 45, 1050, 405, false},  {9, "&Consultar", 5610, 45, 1050, 390, false},
};

// The fields, in FraData(0): a label and its control.
struct Campo {
    int etiqueta;
    const char* texto;
    const char* control;
    double cl, ct, cw, ch;  // the control
    double el, et, ew, eh;  // its label
};
constexpr Campo kCampos[] = {
    {0, "Código", "TxtData_0", 1620, 660, 1275, 285, 300, 705, 660, 225},
    {1, "Nombre Usuario", "TxtData_1", 1620, 1125, 6060, 285, 270, 1170, 1215, 225},
    {4, "Apellido y Nombre", "TxtData_3", 1620, 1590, 6060, 285, 270, 1635, 1350, 285},
    {3, "Contraseña", "TxtData_2", 1620, 2070, 2355, 285, 225, 2115, 1080, 225},
    {6, "Repetir Contraseña", "TxtPassword_0", 1620, 2520, 2355, 285, 225, 2550, 1365, 225},
    {7, "Usuario Deshabilitado", "ChkData_0", 1845, 2985, 255, 240, 225, 2985, 1545, 225},
};

// Grid widths by column; Deshabilitado keeps the loader's.
struct Ancho {
    const char* columna;
    int twips;
};
constexpr Ancho kAnchos[] = {{"UsuarioId", 1200}, {"Nombre", 3000}, {"ApellidoNombre", 3100}, {"Borrado", 0}};

QLabel* nuevaEtiqueta(QWidget* parent, int indice, const QString& texto)
{
    auto* l = new skin::SkinLabel(texto, parent);
    l->setObjectName(QStringLiteral("lblData_%1").arg(indice));
    return l;
}

}  // namespace

FrmUsuarios::FrmUsuarios(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmUsuarios"), QStringLiteral("Usuarios"), parent,
                        QStringLiteral("frmUsuarios")),
      layout_(this)
{
    construir();
    Wire();
}

void FrmUsuarios::construir()
{
    resize(forms::TwipsToPixels(kAncho - forms::TwipsLayout::DialogFrameWidth),
           forms::TwipsToPixels(kAlto - forms::TwipsLayout::DialogFrameHeight));

    fraABM = CrearEsqueleto(layout_, {.aux1 = {4395, -15, 705, 285},
                                      .aux2 = {5085, -15, 705, 285},
                                      .orden = {60, -60, 9240, 525},
                                      .estado = {7905, 210, 1245, 270},
                                      .paginas = {45, 495, 9240, 4710},
                                      .grilla = {120, 180, 8730, 3720},
                                      .barra = {15, 5130, 9300, 765},
                                      .botones = kBotones});
    QWidget* campos = FraData(0);
    for (const Campo& c : kCampos) {
        const QString nombre = QString::fromLatin1(c.control);
        QWidget* control = nullptr;
        if (nombre.startsWith(QLatin1String("ChkData")))
            control = new QCheckBox(campos);
        else
            control = new forms::TextBox(campos);
        control->setObjectName(nombre);
        layout_.Place(control, c.cl, c.ct, c.cw, c.ch);
        layout_.Place(nuevaEtiqueta(campos, c.etiqueta, QString::fromUtf8(c.texto)), c.el, c.et, c.ew, c.eh);
    }

    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    ChkData = forms::ControlArray<QCheckBox>(this, QStringLiteral("ChkData"));
    TxtPassword = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtPassword"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    fraOrden = forms::ControlArray<QFrame>(this, QStringLiteral("fraOrden"));
    // The top band's two buttons stand over the order bar.
    CmdABM(2)->raise();
    CmdABM(9)->raise();

    forms::SetBackColor(TxtData(0), kColorClave);
    for (int i : {1, 2, 3}) forms::SetBackColor(TxtData(i), 16777215);
    forms::SetBackColor(TxtPassword(0), 16777215);
    forms::SetDataField(TxtData(3), QStringLiteral("ApellidoNombre"));
    forms::SetDataField(ChkData(0), QStringLiteral("Deshabilitado"));
    // The password box is nobody's column: the controller neither shows nor writes it.
    forms::SetPasswordChar(TxtData(kClave), u'*');
    forms::SetPasswordChar(TxtPassword(0), u'*');
    colocarEnPaginas();
    forms::RememberCreationOrder(this);
}

void FrmUsuarios::colocarEnPaginas()
{
    ColocarEnPaginas(layout_, 150, 960, 8970, 4035);
}

// ---- load, activation, unload -------------------------------------------------------------

void FrmUsuarios::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                            const QString& strPosicion)
{
    Guard(QStringLiteral("Parametro"), [&] {
        mstrTabla = strNombreTabla;
        mstrId = strNombreId;
        mstrPosicion = strPosicion;
    });
}

void FrmUsuarios::Form_Load()
{
    OrdenarMarcos();
    colocarEnPaginas();
    basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
}

void FrmUsuarios::Activar(long& line)
{
    line = 2;
    mstrTabla = kTabla;
    mstrId = kId;
    auto tablas = std::make_shared<clsTablas>();
    mobjDatos = tablas;
    tablas->Parametro(mstrTabla, mstrId);
    line = 3;
    LlenarOrden(*tablas);
    setWindowTitle(mstrTabla);
    forms::SetDataField(TxtData(0), tablas->campoid());
    forms::SetDataField(TxtData(1), tablas->CampoNombre());
    line = 4;
    mobjABM = new clsABM(this);
    mobjABM->Parameters(ArgumentosPlantilla(QStringLiteral("Usuarios")));
    line = 5;
    mobjABM->setKeyFieldsName({cmbOrden->Text()});
    tablas->MoveFirst(cmbOrden->Text());
    mobjABM->DisplayFields();
    line = 6;
    TxtData(kClave)->SetText(QString());
    // It never shows a stored value, so the box may limit what is typed: each character
    // takes up to four of the column.
    const int largo = basUsuarios::LargoMaximoClave(QString());
    TxtData(kClave)->SetMaxLength(largo);
    TxtPassword(0)->SetMaxLength(largo);
    line = 7;
    cargarGrilla();
    line = 8;
    cmbOrden_LostFocus();
    line = 9;
    mostrarRepeticion(false);
    line = 10;
    basGeneral::CentrarFormulario(this, 0, 0);
    line = 11;
    CmdABM(0)->setFocus();
    line = 12;
    // An empty table comes up adding.
    if (CmdABM(0)->text() == clsABM::Grabar) mostrarRepeticion(true);
}

void FrmUsuarios::cargarGrilla()
{
    ado::Recordset rs = basConexiones::GetRs(QStringLiteral("SELECT * FROM Usuarios"), false);
    basFunciones::Sn_CargarGrilla(FgrData(0), rs, QString(), QStringLiteral("Password,Nro"), 0, true, false);
    grid::FlexGrid* g = FgrData(0);
    for (int c = 0; c < g->Cols(); ++c)
        for (const Ancho& a : kAnchos)
            if (g->TextMatrix(0, c).compare(QLatin1String(a.columna), Qt::CaseInsensitive) == 0)
                g->SetColWidth(c, a.twips);
}

void FrmUsuarios::RecargarGrilla()
{
    cargarGrilla();
    mostrarRepeticion(false);
}

void FrmUsuarios::AlDescargar()
{
    std::int32_t lngId = 0;
    if (ClaveMostrada(lngId)) emit Terminado(kTabla, lngId);
}

void FrmUsuarios::mostrarRepeticion(bool blnVisible)
{
    TxtPassword(0)->setVisible(blnVisible);
    lblData(6)->setVisible(blnVisible);
}

// ---- the buttons --------------------------------------------------------------------------

bool FrmUsuarios::prepararClave()
{
    const QString clave = TxtData(kClave)->Text();
    if (clave != TxtPassword(0)->Text()) {
        basUsuarios::MostrarMensaje(QStringLiteral("Los campos de la contraseña no son iguales"), kCritico, QString());
        return false;
    }
    DataClass& datos = Objeto();
    if (clave.isEmpty()) {
        // The stored pair, even after a refused save left a typed one pending.
        ado::Recordset rs = datos.GetStructure();
        for (const QString& columna : {QStringLiteral("Password"), QStringLiteral("Nro")}) {
            ado::Field& f = rs.Fields(columna);
            if (!(f.Value() == f.OriginalValue())) f.setValue(f.OriginalValue());
        }
        return true;
    }
    const QString motivo = basUsuarios::ClaveNoAdmitida(clave);
    if (!motivo.isEmpty()) {
        basUsuarios::MostrarMensaje(motivo, kCritico, QString());
        return false;
    }
    datos.setCampos(QStringLiteral("Password"), vb::Variant(basGeneral::FG_Encripta(clave)));
    datos.setCampos(QStringLiteral("Nro"), vb::Variant(basGeneral::LlaveEncripta));
    return true;
}

void FrmUsuarios::cmdAbm_Click(int Index)
{
    Guard(QStringLiteral("cmdAbm_Click"), [&](long& line) {
        line = 1;
        const bool comienza = !ABM().IsEditing();
        if (CmdABM(0)->text() == clsABM::Grabar && Index == 0 && !prepararClave()) return;
        line = 2;
        int intIndex = Index;
        ABM().cmdABMClick(intIndex);
        line = 3;
        if (intIndex == 8) return;
        line = 4;
        const bool consultando = CmdABM(0)->text() == clsABM::Agregar;
        if (consultando) TxtData(kClave)->SetText(QString());
        line = 5;
        if (consultando && intIndex == 0) RecargarGrilla();
        line = 6;
        if (CmdABM(0)->text() == clsABM::Grabar && intIndex == 0) {
            // A save that left the controller editing: back to the fields.
            Enfocar(TxtData(1));
            SSTData->SetTab(2);
            mostrarRepeticion(true);
        }
        line = 7;
        if (CmdABM(1)->text() == clsABM::Cancelar && intIndex == 1) {
            Enfocar(TxtData(1));
            SSTData->SetTab(2);
            mostrarRepeticion(true);
            // Emptied as the add or edit begins; a declined cancel keeps what was typed, so
            // the repeat box never takes the first box's text unseen.
            if (comienza) TxtPassword(0)->SetText(TxtData(kClave)->Text());
        } else if (CmdABM(1)->text() == clsABM::Editar && intIndex == 1) {
            mostrarRepeticion(false);
        }
    });
}

// ---- the grid and the password box --------------------------------------------------------

void FrmUsuarios::fgrData_DblClick()
{
    Guard(QStringLiteral("fgrData_DblClick"), [this] {
        AbrirFila();
        TxtData(kClave)->SetText(QString());
    });
}

void FrmUsuarios::fgrData_KeyDown(int& KeyCode, int)
{
    Guard(QStringLiteral("fgrData_KeyDown"), [&] {
        if (KeyCode != 13) return;
        AbrirFila();
        TxtData(kClave)->SetText(QString());
    });
}

void FrmUsuarios::FgrData_MouseDown(int, int, double, double) {}

void FrmUsuarios::txtData_KeyPress(int Index, int& KeyAscii)
{
    if (Index != kClave) MaintenanceWindow::txtData_KeyPress(Index, KeyAscii);
}

void FrmUsuarios::txtData_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (Index != kClave) MaintenanceWindow::txtData_KeyDown(Index, KeyCode, Shift);
}
