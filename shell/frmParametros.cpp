#include "shell/frmParametros.h"

#include "foundation/ButtonPicture.h"
#include "foundation/clsSistema.h"
#include "maintenance/basFunciones.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Measures.h"

#include <QFrame>

namespace {

// The outer window size in twips, 1440 to the inch, so the window is about 4.96 by 4 inches.
// construir takes the frame off before converting to pixels.
constexpr double kAncho = 7140;
constexpr double kAlto = 5760;
// 0xFFFFFF, which is white whatever the order of the colour bytes.
constexpr long kBlanco = 16777215;

// The rows of the field frame, top to bottom: the label, the control and its column.
struct Fila {
    const char* etiqueta;
    const char* control;  // "TxtData_N" or "CmbData_N"
    const char* columna;
    // In twips; it also places the "..." button, which starts at 1740 + 3615 + 60 = 5415 for the
    // locality.
    double ancho;
    int agregar;  // the "..." button beside it, or -1
    const char* ayuda;
};
// The name's prefix picks the widget class in construir and its suffix is the index in the array,
// so indices do not follow the rows: the first row is TxtData 3. Rows are 450 twips apart, and the
// last list ends at 300 + 7 * 450 - 15 + 315 = 3750 inside a frame 3945 high, so one more row
// would need a taller frame.
constexpr Fila kFilas[] = {
    {"Empresa:", "TxtData_3", "EmpresaNombre", 4935, -1, nullptr},
    {"Dirección:", "TxtData_1", "Direccion", 4935, -1, nullptr},
    {"Teléfono:", "TxtData_2", "Telefono", 2535, -1, nullptr},
    {"Localidad:", "CmbData_0", "LocalidadId", 3615, 0, "Localidades"},
    {"Provincia:", "CmbData_1", "ProvinciaId", 3615, 1, "ABM Provincias"},
    {"Codigo Postal:", "TxtData_4", "CodigoPostal", 1215, -1, nullptr},
    {"Cuit:", "TxtData_5", "CuitNumero", 2055, -1, nullptr},
    {"Condicion Iva:", "CmbData_2", "CondicionIvaId", 3615, -1, nullptr},
};

struct Boton {
    // Goes unchanged to the data object's cmdBoton, except 2, which cmdAbm_Click keeps for
    // closing; renumbering a button changes what it does.
    int indice;
    const char* texto;
    const char* dibujo;
    // Twips within the bar. Buttons are 1050 wide, so the first ends at 1140 and the second starts
    // 90 further on.
    double left;
};
constexpr Boton kBotones[] = {
    {0, "&Aceptar", "\\ACEPTAR1.ico", 90},
    {1, "&Aplicar", "\\POSTS.ico", 1230},
    {2, "&Salir", "\\SALIR2.ico", 5865},
};

}  // namespace

frmParametros::frmParametros(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("frmParametros"), QStringLiteral("Parametros"), parent,
                        QStringLiteral("frmParametros"))
{
    makeControls();
}

void frmParametros::makeControls()
{
    // The skin leaves this window alone.
    SetSkinned(false);
    resize(forms::TwipsToPixels(kAncho - forms::TwipsLayout::DialogFrameWidth),
           forms::TwipsToPixels(kAlto - forms::TwipsLayout::DialogFrameHeight));

    QFrame* estado = NewFrame(this, QStringLiteral("fraOrden_2"));
    layout_.Place(estado, 60, -60, 6960, 525);
    auto* lbl = new QLabel(QStringLiteral("Consultando ..."), estado);
    lbl->setObjectName(QStringLiteral("lblEstado"));
    QFont negrita = lbl->font();
    negrita.setBold(true);
    lbl->setFont(negrita);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl->setAutoFillBackground(false);  // the frame shows through
    layout_.Place(lbl, 4560, 195, 2235, 270);
    lblEstado = lbl;

    QFrame* campos = NewFrame(this, QStringLiteral("FraData_0"));
    layout_.Place(campos, 60, 480, 6960, 3945);
    double top = 300;
    int n = 0;
    for (const Fila& f : kFilas) {
        auto* etiqueta = new QLabel(QString::fromUtf8(f.etiqueta), campos);
        etiqueta->setObjectName(QStringLiteral("lblData_%1").arg(n++));
        layout_.Place(etiqueta, 240, top + 30, 1425, 225);
        const QString nombre = QString::fromLatin1(f.control);
        QWidget* control = nullptr;
        if (nombre.startsWith(QLatin1String("TxtData"))) {
            auto* caja = new forms::TextBox(campos);
            forms::SetBackColor(caja, kBlanco);
            layout_.Place(caja, 1740, top, f.ancho, 285);
            control = caja;
        } else {
            auto* lista = new forms::ComboBox(campos);
            lista->setEditable(false);
            layout_.Place(lista, 1740, top - 15, f.ancho, 315);
            control = lista;
        }
        control->setObjectName(nombre);
        forms::SetDataField(control, QString::fromLatin1(f.columna));
        if (f.agregar >= 0) {
            auto* boton = new QPushButton(QStringLiteral("..."), campos);
            boton->setObjectName(QStringLiteral("cmdAgregar_%1").arg(f.agregar));
            boton->setToolTip(QString::fromUtf8(f.ayuda));
            layout_.Place(boton, 1740 + f.ancho + 60, top - 15, 330, 315);
        }
        top += 450;
    }

    QFrame* barra = NewFrame(this, QStringLiteral("fraBoton_3"));
    layout_.Place(barra, 60, 4485, 6960, 765);
    for (const Boton& b : kBotones) {
        auto* boton = new QPushButton(QString::fromUtf8(b.texto), barra);
        boton->setObjectName(QStringLiteral("CmdABM_%1").arg(b.indice));
        boton->setAutoDefault(true);
        layout_.Place(boton, b.left, 135, 1050, 555);
    }

    CmdABM = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdABM"));
    FraData = forms::ControlArray<QWidget>(this, QStringLiteral("FraData"));
    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    CmbData = forms::ControlArray<forms::ComboBox>(this, QStringLiteral("CmbData"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    cmdAgregar = forms::ControlArray<QPushButton>(this, QStringLiteral("cmdAgregar"));
    fraOrden = forms::ControlArray<QFrame>(this, QStringLiteral("fraOrden"));
    fraBoton = forms::ControlArray<QFrame>(this, QStringLiteral("fraBoton"));
    forms::ConnectArray(cmdAgregar, &QPushButton::clicked, this, [this](int i) { cmdAgregar_Click(i); });
    Wire();
}

clsSistema& frmParametros::Sistema()
{
    return static_cast<clsSistema&>(Data());
}

// ---- load and activation ------------------------------------------------------------------

void frmParametros::Form_Load()
{
    // A missing picture leaves the caption alone.
    const QString iconos = objSistema ? objSistema->StrPathIconos : QString();
    for (const Boton& b : kBotones)
        LoadButtonPicture(CmdABM(b.indice), iconos + QString::fromLatin1(b.dibujo));
}

void frmParametros::RunActivation(long& line)
{
    line = 1;
    forms::FrameWidget(this)->showMaximized();
    line = 2;
    dataObject_ = std::make_shared<clsSistema>();
    controller_ = new clsABM(this);
    line = 3;
    Sistema().abrirrs();
    line = 4;
    // The template's families; no state label and no tool tips.
    clsABM::Arguments argumentos = TemplateArguments(QStringLiteral("Parametros"));
    argumentos.lblEstado = nullptr;
    argumentos.CargarIcons = false;
    controller_->Parameters(argumentos);
    line = 5;
    // The structure of this data object does not describe Sistema's columns; the row's own
    // fields do, so the boxes never type more than their column holds.
    controller_->SetMasksFrom(Sistema().WorkingRecordset());
    line = 6;
    controller_->DisplayFields();
    line = 7;
    basFunciones::Sn_CtrlEnabled(FraData, QStringLiteral("111111111"));
}

// ---- handlers -----------------------------------------------------------------------------

void frmParametros::cmdAbm_Click(int Index)
{
    Guard(QStringLiteral("cmdABM_Click"), [&](long& line) {
        line = 1;
        // "&Salir" closes; the data object has nothing to do for it.
        if (Index == 2) {
            forms::FrameWidget(this)->close();
            return;
        }
        line = 2;
        // Every field changed since it was shown goes into the record first: Esc leaves the
        // focus in its field, and switching windows can move it on without a LostFocus.
        for (int i : TxtData.Indices())
            if (forms::DataChanged(TxtData(i)))
                ABM().DataLostFocus(QStringLiteral("txt"), i);
        for (int i : CmbData.Indices())
            if (forms::DataChanged(CmbData(i)))
                ABM().DataLostFocus(QStringLiteral("cmb"), i);
        line = 3;
        Sistema().cmdBoton(std::int16_t(Index));
    });
}

void frmParametros::cmdAgregar_Click(int) {}

void frmParametros::txtData_GotFocus(int Index)
{
    // Maximising the window at its activation moves the focus before a controller is made.
    if (Controller())
        MaintenanceWindow::txtData_GotFocus(Index);
}

void frmParametros::Form_KeyDown(int& KeyCode, int)
{
    QPushButton* aplicar = CmdABM(1);
    if (KeyCode == forms::KeyCodes::Escape && aplicar->isVisible() && aplicar->isEnabled()) {
        // Zero marks the key as used. With the button hidden or disabled the key keeps its value,
        // and the click below takes the same path as the mouse.
        KeyCode = 0;
        aplicar->click();
    }
}

void frmParametros::Form_KeyPress(int&) {}
