#include "security/FrmSistemas.h"

#include "foundation/basGeneral.h"
#include "maintenance/basFunciones.h"
#include "maintenance/clsTablas.h"
#include "platform/ado/Enums.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/MainWindow.h"
#include "platform/forms/Measures.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"

#include <QFrame>

namespace {

const QString kTabla = QStringLiteral("Sistemas");
const QString kClave = QStringLiteral("SistemaId");

constexpr double kAncho = 8130;
constexpr double kAlto = 6045;
constexpr long kColorClave = 0x80000018;  // system colour 24, the tool-tip background
constexpr long kBlanco = 16777215;

// Key, name, data base, and the hidden fourth column (Borrado).
constexpr int kAnchos[] = {1200, 6100, 1000, 0};

struct Lugar {
    double left, top, width, height;
};

struct Boton {
    int indice;
    const char* texto;
    Lugar lugar;
    bool enBarra;  // inside fraABM, else on the window
};
// 2 and 9 come first: the order bar, made after them, lies over them.
constexpr Boton kBotones[] = {
    {2, "&Borrar", {1800, 45, 1050, 345}, false},  {9, "&Consultar", {6660, 75, 1050, 345}, false},
    {0, "&Agregar", {90, 135, 1050, 555}, true},   {1, "&Editar", {1173, 135, 1050, 555}, true},
    {3, "B&uscar", {2265, 135, 1050, 555}, true},  {8, "&Salir", {6960, 135, 1050, 555}, true},
    {5, "<", {4515, 120, 390, 300}, true},         {4, "|<", {4515, 420, 390, 300}, true},
    {6, ">", {4905, 120, 390, 300}, true},         {7, ">|", {4905, 420, 390, 300}, true},
};

// The fields of page "Datos": label, box, back colour. The key and the name are bound at the
// activation, by position; the third keeps its column.
struct Campo {
    int etiqueta;
    const char* texto;
    Lugar lugarEtiqueta;
    int caja;
    Lugar lugarCaja;
    long color;
    const char* columna;
};
constexpr Campo kCampos[] = {
    {0, "Código", {495, 1335, 705, 225}, 0, {1620, 1305, 1275, 285}, kColorClave, ""},
    {1, "Sistema", {465, 1785, 705, 225}, 1, {1620, 1740, 6060, 285}, kBlanco, ""},
    {3, "Base de Datos", {465, 2190, 1050, 225}, 2, {1620, 2175, 6060, 285}, kBlanco, "BaseDatos"},
};

// Both pages' frames, placed on the window.
constexpr Lugar kFraGrilla = {150, 960, 7815, 4035};
constexpr Lugar kFraCampos = {150, 960, 7830, 4035};

}  // namespace

FrmSistemas::FrmSistemas(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmSistemas"), kTabla, parent, QStringLiteral("frmSistemas")),
      layout_(this)
{
    // The statements of this window carry no line numbers: its errors report line 0.
    SetLinesReported(false);
    construir();
    Wire();
}

void FrmSistemas::construir()
{
    resize(forms::TwipsToPixels(kAncho - forms::TwipsLayout::DialogFrameWidth),
           forms::TwipsToPixels(kAlto - forms::TwipsLayout::DialogFrameHeight));
    auto colocar = [this](QWidget* w, const Lugar& l) { layout_.Place(w, l.left, l.top, l.width, l.height); };
    auto nombrar = [](auto* w, const QString& nombre) {
        w->setObjectName(nombre);
        return w;
    };
    auto nuevaEtiqueta = [&](QWidget* dentro, const QString& nombre, const QString& texto, const Lugar& l) {
        auto* e = nombrar(new skin::SkinLabel(texto, dentro), nombre);
        colocar(e, l);
        return e;
    };

    fraABM = NuevoMarco(this, QStringLiteral("fraABM"));
    colocar(fraABM, {15, 5130, 8100, 765});
    for (const Boton& b : kBotones) {
        QWidget* dentro = b.enBarra ? static_cast<QWidget*>(fraABM) : this;
        auto* boton = nombrar(new QPushButton(QString::fromUtf8(b.texto), dentro),
                              QStringLiteral("CmdABM_%1").arg(b.indice));
        // Enter on a focused button presses it, as the runtime's buttons do.
        boton->setAutoDefault(true);
        colocar(boton, b.lugar);
    }

    TxtAux1 = nombrar(new forms::TextBox(this), QStringLiteral("TxtAux1"));
    TxtAux2 = nombrar(new forms::TextBox(this), QStringLiteral("TxtAux2"));
    colocar(TxtAux1, {3810, -15, 705, 285});
    colocar(TxtAux2, {4500, -15, 705, 285});
    TxtAux1->hide();
    TxtAux2->hide();

    QFrame* orden = NuevoMarco(this, QStringLiteral("fraOrden_2"));
    colocar(orden, {60, -60, 8085, 525});
    nuevaEtiqueta(orden, QStringLiteral("lblData_2"), QStringLiteral("Orden"), {105, 210, 705, 225});
    cmbOrden = nombrar(new forms::ComboBox(orden), QStringLiteral("cmbOrden"));
    cmbOrden->setToolTip(QStringLiteral("Seleccione Tipo de Orden de Navegación"));
    colocar(cmbOrden, {720, 150, 2145, 315});
    lblEstado = nuevaEtiqueta(orden, QStringLiteral("lblEstado"), clsABM::Consultando, {6480, 195, 1245, 270});

    SSTData = nombrar(new forms::TabPages(this), QStringLiteral("SSTData"));
    SSTData->AddTab(QStringLiteral("Selección"));
    SSTData->AddTab(QStringLiteral("Datos"));
    colocar(SSTData, {0, 480, 8100, 4710});

    QFrame* grilla = NuevoMarco(SSTData->Page(1), QStringLiteral("FraData_1"));
    colocar(nombrar(new grid::FlexGrid(grilla), QStringLiteral("FgrData_0")), {90, 180, 7605, 3720});
    QFrame* campos = NuevoMarco(SSTData->Page(2), QStringLiteral("FraData_0"));
    for (const Campo& c : kCampos) {
        nuevaEtiqueta(campos, QStringLiteral("lblData_%1").arg(c.etiqueta), QString::fromUtf8(c.texto),
                      c.lugarEtiqueta);
        auto* caja = nombrar(new forms::TextBox(campos), QStringLiteral("TxtData_%1").arg(c.caja));
        colocar(caja, c.lugarCaja);
        forms::SetBackColor(caja, c.color);
        if (*c.columna) forms::SetDataField(caja, QString::fromUtf8(c.columna));
    }

    CmdABM = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdABM"));
    FraData = forms::ControlArray<QWidget>(this, QStringLiteral("FraData"));
    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    FgrData = forms::ControlArray<grid::FlexGrid>(this, QStringLiteral("FgrData"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    fraOrden = forms::ControlArray<QFrame>(this, QStringLiteral("fraOrden"));
    colocarEnPaginas();
    forms::RememberCreationOrder(this);
}

void FrmSistemas::colocarEnPaginas()
{
    // The frames' places are the window's; the pages begin inside the tab strip.
    const QPoint pagina = SSTData->pos() + SSTData->PageArea().topLeft();
    const double dx = forms::PixelsToTwips(pagina.x());
    const double dy = forms::PixelsToTwips(pagina.y());
    const std::pair<int, Lugar> marcos[] = {{0, kFraCampos}, {1, kFraGrilla}};
    for (const auto& [i, l] : marcos) layout_.Place(FraData(i), l.left - dx, l.top - dy, l.width, l.height);
}

void FrmSistemas::anchosGrilla()
{
    for (int col = 0; col < 3; ++col) FgrData(0)->SetColWidth(col, kAnchos[col]);
}

void FrmSistemas::claveSegunEstado()
{
    TxtData(0)->setReadOnly(lblEstado->text() == clsABM::Editando);
}

// ---- load, activation, unload -------------------------------------------------------------

void FrmSistemas::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                            const QString& strPosicion)
{
    Guard(QStringLiteral("Parametro"), [&] {
        mstrTabla = strNombreTabla;
        mstrId = strNombreId;
        mstrPosicion = strPosicion;
    });
}

void FrmSistemas::Form_Load()
{
    OrdenarMarcos();
    // The skin has been applied by now, which may have changed the tabs' height.
    colocarEnPaginas();
    basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
}

void FrmSistemas::Activar(long& line)
{
    line = 1;
    mstrTabla = kTabla;
    mstrId = kClave;
    auto tablas = std::make_shared<clsTablas>();
    mobjDatos = tablas;
    tablas->Parametro(mstrTabla, mstrId);
    line = 2;
    LlenarOrden(*tablas);
    line = 3;
    setWindowTitle(mstrTabla);
    line = 4;
    forms::SetDataField(TxtData(0), tablas->campoid());
    forms::SetDataField(TxtData(1), tablas->CampoNombre());
    line = 5;
    mobjABM = new clsABM(this);
    mobjABM->Parameters(ArgumentosPlantilla(kTabla));
    line = 6;
    mobjABM->setKeyFieldsName({cmbOrden->Text()});
    line = 7;
    tablas->MoveFirst(cmbOrden->Text());
    mobjABM->DisplayFields();
    claveSegunEstado();
    line = 8;
    tablas->Cargar_Grilla(FgrData(0));
    anchosGrilla();
    FgrData(0)->SetColWidth(3, kAnchos[3]);
    line = 9;
    cmbOrden_LostFocus();
    line = 10;
    basGeneral::CentrarFormulario(this, 0, 0);
    line = 11;
    CmdABM(0)->setFocus();
}

void FrmSistemas::RecargarGrilla()
{
    // The hidden fourth column keeps its width.
    Objeto().Cargar_Grilla(FgrData(0));
    anchosGrilla();
}

void FrmSistemas::AlDescargar()
{
    DataClass& datos = Objeto();
    if (datos.rsEOF()) return;
    // Only a stored record has a key to tell: not one being added, nor an empty position.
    ado::Recordset rs = datos.GetStructure();
    if (rs.State() != ado::adStateOpen || rs.EOF() || rs.BOF() || (rs.Status() & ado::adRecNew)) return;
    const vb::Variant clave = datos.Campos(datos.campoid());
    if (clave.isNull() || vb::CStr(clave).isEmpty()) return;
    emit Terminado(mstrTabla, vb::CLng(clave));
}

// ---- handlers that differ from the template -----------------------------------------------

void FrmSistemas::cmdAbm_Click(int Index)
{
    MaintenanceWindow::cmdAbm_Click(Index);
    claveSegunEstado();
}

// A read-only box refuses edits itself; its mask would write past that, so it gets no keys.
bool FrmSistemas::soloLectura(int Index) const
{
    return TxtData.Exists(Index) && TxtData(Index)->isReadOnly();
}

void FrmSistemas::txtData_KeyPress(int Index, int& KeyAscii)
{
    if (!soloLectura(Index)) MaintenanceWindow::txtData_KeyPress(Index, KeyAscii);
}

void FrmSistemas::txtData_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (!soloLectura(Index)) MaintenanceWindow::txtData_KeyDown(Index, KeyCode, Shift);
}

void FrmSistemas::FgrData_MouseDown(int, int, double, double) {}
