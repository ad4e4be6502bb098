#include "maintenance/FrmTablas.h"

#include "platform/forms/BoundControls.h"

namespace {

// The key and the name are bound at the activation, the third field by its step.
constexpr MaintenanceWindow::Field kCampos[] = {
    {"TxtData_0",
     {1620, 1290, 1275, 285},
     0,
     "Código",
     {885, 1305, 705, 225},
     MaintenanceWindow::KeyBackColour},
    {"TxtData_1", {1605, 1725, 6060, 285}, 1, "Nombre", {900, 1785, 705, 225}, MaintenanceWindow::White},
    {"TxtData_2", {1605, 2160, 1335, 285}, 3, "Basico", {900, 2235, 705, 225}, MaintenanceWindow::White},
};

// The third column, hidden at the activation, shows after a save.
constexpr MaintenanceWindow::ColumnWidth kAnchos[] = {{.position = 0, .twips = 1200},
                                                      {.position = 1, .twips = 6100},
                                                      {.position = 2, .twips = 0}};
constexpr MaintenanceWindow::ColumnWidth kAnchosTrasGrabar[] = {{.position = 0, .twips = 1200},
                                                                {.position = 1, .twips = 6100},
                                                                {.position = 2, .twips = 1550}};

// The template's places, its fields and widths; the table comes from Parametro.
constexpr MaintenanceWindow::Description kFicha{
    .fields = kCampos,
    .resources = "Tablas",
    .widths = kAnchos,
    .widthsAfterSave = kAnchosTrasGrabar,
};

}  // namespace

FrmTablas::FrmTablas(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmTablas"), QStringLiteral("Tablas"), parent,
                        QStringLiteral("frmTablas"), kFicha)
{
}

void FrmTablas::Parametro(const QString& strNombreTabla, const QString& strNombreId,
                          const QString& strPosicion, bool blnIdentity)
{
    MaintenanceWindow::Parametro(strNombreTabla, strNombreId, strPosicion);
    mblnIdentity = blnIdentity;
}

void FrmTablas::BindOwnFields(long& line)
{
    line = 6;
    const bool categorias = TableName() == QLatin1String("Categorias");
    lblData(3)->setVisible(categorias);
    TxtData(2)->setVisible(categorias);
    forms::SetDataField(TxtData(2), categorias ? QStringLiteral("Basico") : Data().campoid());
}
