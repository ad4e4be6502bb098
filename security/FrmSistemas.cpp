#include "security/FrmSistemas.h"

#include "platform/ado/Enums.h"

namespace {

// 2 and 9 come first, with the bar: the order bar, made after them, lies over them.
constexpr MaintenanceWindow::Button kBotones[] = {
    {2, "&Borrar", 1800, 45, 1050, 345, false}, {9, "&Consultar", 6660, 75, 1050, 345, false},
    {0, "&Agregar", 90, 135, 1050, 555, true},  {1, "&Editar", 1173, 135, 1050, 555, true},
    {3, "B&uscar", 2265, 135, 1050, 555, true}, {8, "&Salir", 6960, 135, 1050, 555, true},
    {5, "<", 4515, 120, 390, 300, true},        {4, "|<", 4515, 420, 390, 300, true},
    {6, ">", 4905, 120, 390, 300, true},        {7, ">|", 4905, 420, 390, 300, true},
};

// The fields of page "Datos". The key and the name are bound at the activation, by
// position; the third keeps its column.
constexpr MaintenanceWindow::Field kCampos[] = {
    {"TxtData_0",
     {1620, 1305, 1275, 285},
     0,
     "Código",
     {495, 1335, 705, 225},
     MaintenanceWindow::KeyBackColour},
    {"TxtData_1", {1620, 1740, 6060, 285}, 1, "Sistema", {465, 1785, 705, 225}, MaintenanceWindow::White},
    {"TxtData_2",
     {1620, 2175, 6060, 285},
     3,
     "Base de Datos",
     {465, 2190, 1050, 225},
     MaintenanceWindow::White,
     "BaseDatos"},
};

// Key, name, data base, and the hidden fourth column (Borrado), which a save's reload
// leaves as it is.
constexpr MaintenanceWindow::ColumnWidth kAnchos[] = {{.position = 0, .twips = 1200},
                                                      {.position = 1, .twips = 6100},
                                                      {.position = 2, .twips = 1000},
                                                      {.position = 3, .twips = 0}};

constexpr MaintenanceWindow::Description kFicha{
    .width = 8130,
    .height = 6045,
    .skeleton = {.aux1 = {3810, -15, 705, 285},
                 .aux2 = {4500, -15, 705, 285},
                 .pages = {0, 480, 8100, 4710},
                 .fieldsFrame = {150, 960, 7830, 4035},
                 .grid = {90, 180, 7605, 3720},
                 .buttons = kBotones,
                 .buttonsFirst = true},
    .fields = kCampos,
    .table = "Sistemas",
    .key = "SistemaId",
    .resources = "Sistemas",
    .widths = kAnchos,
    .widthsAfterSave = std::span(kAnchos).first(3),
    // The grid of this window answers no mouse button.
    .gridSorts = false,
};

}  // namespace

FrmSistemas::FrmSistemas(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmSistemas"), QStringLiteral("Sistemas"), parent,
                        QStringLiteral("frmSistemas"), kFicha)
{
    // The statements of this window carry no line numbers: its errors report line 0.
    SetLinesReported(false);
}

void FrmSistemas::AfterStateChange(bool)
{
    TxtData(0)->setReadOnly(lblEstado->text() == clsABM::Editando);
}

bool FrmSistemas::TakesMask(int Index) const
{
    return !(TxtData.Exists(Index) && TxtData(Index)->isReadOnly());
}

bool FrmSistemas::ShownKey(std::int32_t& Id)
{
    DataClass& datos = Data();
    if (datos.rsEOF())
        return false;
    ado::Recordset rs = datos.GetStructure();
    if (rs.State() != ado::adStateOpen || rs.EOF() || rs.BOF() || (rs.Status() & ado::adRecNew))
        return false;
    return MaintenanceWindow::ShownKey(Id);
}
