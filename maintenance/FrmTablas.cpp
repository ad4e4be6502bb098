#include "maintenance/FrmTablas.h"

#include "foundation/basGeneral.h"
#include "maintenance/basFunciones.h"
#include "maintenance/clsTablas.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/MainWindow.h"
#include "platform/forms/Measures.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"
#include "platform/vb/Runtime.h"

#include <QFrame>

namespace {

constexpr double kAncho = 8145;
constexpr double kAlto = 6060;
constexpr long kColorClave = 0x80000018;  // system colour 24, the tool-tip background

constexpr MaintenanceWindow::BotonABM kBotones[] = {
    {0, "&Agregar", 90, 135, 1050, 555, true},   {1, "&Editar", 1173, 135, 1050, 555, true},
    {3, "B&uscar", 2265, 135, 1050, 555, true},  {8, "&Salir", 6780, 135, 1050, 555, true},
    {4, "|<", 4515, 420, 390, 300, true},        {5, "<", 4515, 120, 390, 300, true},
    {6, ">", 4905, 120, 390, 300, true},         {7, ">|", 4905, 420, 390, 300, true},
    // On the window, in front of the bar: in its two free stretches, where they cover none of
    // its buttons (drawn at 1830 and 6690, they hid "B&uscar" and "&Salir").
    {2, "&Borrar", 3405, 5265, 1050, 555, false}, {9, "&Consultar", 5535, 5265, 1050, 555, false},
};

skin::SkinLabel* etiqueta(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new skin::SkinLabel(texto, parent);
    l->setObjectName(nombre);
    return l;
}

forms::TextBox* caja(QWidget* parent, const QString& nombre)
{
    auto* t = new forms::TextBox(parent);
    t->setObjectName(nombre);
    return t;
}

}  // namespace

FrmTablas::FrmTablas(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmTablas"), QStringLiteral("Tablas"), parent,
                        QStringLiteral("frmTablas")),
      layout_(this)
{
    construir();
    Wire();
}

void FrmTablas::construir()
{
    resize(forms::TwipsToPixels(kAncho - forms::TwipsLayout::DialogFrameWidth),
           forms::TwipsToPixels(kAlto - forms::TwipsLayout::DialogFrameHeight));

    fraABM = CrearEsqueleto(layout_, {.aux1 = {3660, 0, 705, 285},
                                      .aux2 = {4350, 0, 705, 285},
                                      .orden = {60, -60, 8085, 525},
                                      .estado = {6480, 195, 1245, 270},
                                      .paginas = {45, 480, 8055, 4710},
                                      .grilla = {90, 195, 7605, 3720},
                                      .barra = {15, 5130, 8100, 765},
                                      .botones = kBotones});
    QWidget* campos = FraData(0);
    layout_.Place(etiqueta(campos, QStringLiteral("lblData_0"), QStringLiteral("Código")), 885, 1305, 705, 225);
    layout_.Place(caja(campos, QStringLiteral("TxtData_0")), 1620, 1290, 1275, 285);
    layout_.Place(etiqueta(campos, QStringLiteral("lblData_1"), QStringLiteral("Nombre")), 900, 1785, 705, 225);
    layout_.Place(caja(campos, QStringLiteral("TxtData_1")), 1605, 1725, 6060, 285);
    layout_.Place(etiqueta(campos, QStringLiteral("lblData_3"), QStringLiteral("Basico")), 900, 2235, 705, 225);
    layout_.Place(caja(campos, QStringLiteral("TxtData_2")), 1605, 2160, 1335, 285);

    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    fraOrden = forms::ControlArray<QFrame>(this, QStringLiteral("fraOrden"));

    forms::SetBackColor(TxtData(0), kColorClave);
    forms::SetBackColor(TxtData(1), 16777215);
    forms::SetBackColor(TxtData(2), 16777215);
    colocarEnPaginas();
    forms::RememberCreationOrder(this);
}

void FrmTablas::colocarEnPaginas()
{
    ColocarEnPaginas(layout_, 150, 960, 7815, 4035);
}

// ---- load, activation, unload -------------------------------------------------------------

void FrmTablas::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                          const QString& strPosicion, bool blnIdentity)
{
    Guard(QStringLiteral("Parametro"), [&] {
        mstrTabla = strNombreTabla;
        mstrId = strNombreId;
        mstrPosicion = strPosicion;
        mblnIdentity = blnIdentity;
    });
}

void FrmTablas::Form_Load()
{
    OrdenarMarcos();
    // The skin has been applied by now, which may have changed the tabs' height.
    colocarEnPaginas();
    basFunciones::SetTabIndex(this, 0, 0, 0, 0, 0);
}

void FrmTablas::Activar(long& line)
{
    line = 2;
    auto tablas = std::make_shared<clsTablas>();
    mobjDatos = tablas;
    tablas->Parametro(mstrTabla, mstrId);
    line = 3;
    LlenarOrden(*tablas);
    line = 4;
    setWindowTitle(mstrTabla);
    line = 5;
    forms::SetDataField(TxtData(0), tablas->campoid());
    forms::SetDataField(TxtData(1), tablas->CampoNombre());
    line = 6;
    const bool categorias = mstrTabla == QLatin1String("Categorias");
    lblData(3)->setVisible(categorias);
    TxtData(2)->setVisible(categorias);
    forms::SetDataField(TxtData(2), categorias ? QStringLiteral("Basico") : tablas->campoid());
    line = 7;
    mobjABM = new clsABM(this);
    clsABM::Arguments argumentos = ArgumentosPlantilla(QStringLiteral("Tablas"));
    argumentos.blnTxtIdDisabled = mblnIdentity;
    mobjABM->Parameters(argumentos);
    line = 8;
    mobjABM->setKeyFieldsName({cmbOrden->Text()});
    line = 9;
    tablas->MoveFirst(cmbOrden->Text());
    line = 10;
    mobjABM->DisplayFields();
    line = 11;
    tablas->Cargar_Grilla(FgrData(0));
    line = 12;
    FgrData(0)->SetColWidth(0, 1200);
    FgrData(0)->SetColWidth(1, 6100);
    FgrData(0)->SetColWidth(2, 0);
    line = 13;
    cmbOrden_LostFocus();
    line = 14;
    basGeneral::CentrarFormulario(this, 0, 0);
    line = 15;
    TxtData(0)->setEnabled(!mblnIdentity);
    line = 16;
    CmdABM(0)->setFocus();
}

void FrmTablas::RecargarGrilla()
{
    Objeto().Cargar_Grilla(FgrData(0));
    // The third column, hidden at the activation, shows after a save.
    FgrData(0)->SetColWidth(0, 1200);
    FgrData(0)->SetColWidth(1, 6100);
    FgrData(0)->SetColWidth(2, 1550);
}

void FrmTablas::AlDescargar()
{
    std::int32_t lngId = 0;
    if (ClaveMostrada(lngId)) emit Terminado(mstrTabla, lngId);
}
