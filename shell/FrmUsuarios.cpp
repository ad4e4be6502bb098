#include "shell/FrmUsuarios.h"

#include "foundation/basUsuarios.h"
#include "platform/forms/Measures.h"
#include "shell/basGeneral.h"
#include "shell/basUsuarios.h"

namespace {

constexpr long kCritico = 16;
constexpr int kClave = 2;  // TxtData(2), the password box

// The key and the user name are bound at the activation; the password box is nobody's
// column: the controller neither shows nor writes it.
constexpr MaintenanceWindow::Field kCampos[] = {
    {"TxtData_0",
     {1620, 660, 1275, 285},
     0,
     "Código",
     {300, 705, 660, 225},
     MaintenanceWindow::KeyBackColour},
    {"TxtData_1",
     {1620, 1125, 6060, 285},
     1,
     "Nombre Usuario",
     {270, 1170, 1215, 225},
     MaintenanceWindow::White},
    {"TxtData_3",
     {1620, 1590, 6060, 285},
     4,
     "Apellido y Nombre",
     {270, 1635, 1350, 285},
     MaintenanceWindow::White,
     "ApellidoNombre"},
    {"TxtData_2", {1620, 2070, 2355, 285}, 3, "Contraseña", {225, 2115, 1080, 225}, MaintenanceWindow::White},
    {"TxtPassword_0",
     {1620, 2520, 2355, 285},
     6,
     "Repetir Contraseña",
     {225, 2550, 1365, 225},
     MaintenanceWindow::White},
    {"ChkData_0",
     {1845, 2985, 255, 240},
     7,
     "Usuario Deshabilitado",
     {225, 2985, 1545, 225},
     MaintenanceWindow::NoBackColour,
     "Deshabilitado"},
};

// Grid widths by column, at the activation and after every save; Deshabilitado keeps the
// loader's.
constexpr MaintenanceWindow::ColumnWidth kAnchos[] = {{.name = "UsuarioId", .twips = 1200},
                                                      {.name = "Nombre", .twips = 3000},
                                                      {.name = "ApellidoNombre", .twips = 3100},
                                                      {.name = "Borrado", .twips = 0}};

constexpr MaintenanceWindow::Description kFicha{
    .width = 9390,
    .skeleton = {.aux1 = {4395, -15, 705, 285},
                 .aux2 = {5085, -15, 705, 285},
                 .order = {60, -60, 9240, 525},
                 .state = {7905, 210, 1245, 270},
                 .pages = {45, 495, 9240, 4710},
                 .gridFrame = {150, 960, 8970, 4035},
                 .fieldsFrame = {150, 960, 8970, 4035},
                 .grid = {120, 180, 8730, 3720},
                 .bar = {15, 5130, 9300, 765},
                 .exitLeft = 7965,
                 // In the top band: made after the order bar, they stand over it.
                 .remove = {4410, 45, 1050, 405},
                 .consult = {5610, 45, 1050, 390}},
    .fields = kCampos,
    .table = "Usuarios",
    .key = "UsuarioId",
    .resources = "Usuarios",
    .leftOut = "Password,Nro",
    // Sign-in finds a user by name: two live users of one name would make it guess.
    .uniqueLiveName = true,
    .widths = kAnchos,
    .widthsAfterSave = kAnchos,
    .gridSorts = false,
    .lines = {.dataObject = 2,
              .order = 3,
              .caption = 3,
              .bind = 3,
              .controller = 4,
              .keyFields = 5,
              .moveFirst = 5,
              .display = 5,
              .grid = 7,
              .widths = 7,
              .orderCombo = 8,
              .centre = 10,
              .keyBox = 11,
              .focus = 11,
              .click = 2,
              .exit = 3,
              .reload = 5,
              .saveKept = 6,
              .editing = 7},
};

}  // namespace

FrmUsuarios::FrmUsuarios(QWidget* parent)
    : MaintenanceWindow(QStringLiteral("FrmUsuarios"), QStringLiteral("Usuarios"), parent,
                        QStringLiteral("frmUsuarios"), kFicha),
      TxtPassword(this, QStringLiteral("TxtPassword"))
{
    forms::SetPasswordChar(TxtData(kClave), u'*');
    forms::SetPasswordChar(TxtPassword(0), u'*');
}

// ---- activation and state -----------------------------------------------------------------

void FrmUsuarios::AfterFirstDisplay(long& line)
{
    line = 6;
    TxtData(kClave)->SetText(QString());
    // It never shows a stored value, so the box may limit what is typed: to what sign-in
    // and the password change take too.
    const int largo = basUsuarios::LargoMaximoClave();
    TxtData(kClave)->SetMaxLength(largo);
    TxtPassword(0)->SetMaxLength(largo);
}

void FrmUsuarios::AfterStateChange(bool wasEditing)
{
    const bool editando = ABM().IsEditing();
    if (!editando)
        TxtData(kClave)->SetText(QString());
    showRepeat(editando);
    // Emptied as the add or edit begins; a declined cancel keeps what was typed, so the
    // repeat box never takes the first box's text unseen.
    if (editando && !wasEditing)
        TxtPassword(0)->SetText(TxtData(kClave)->Text());
}

void FrmUsuarios::showRepeat(bool visible)
{
    TxtPassword(0)->setVisible(visible);
    lblData(6)->setVisible(visible);
}

// ---- the buttons --------------------------------------------------------------------------

bool FrmUsuarios::BeforeSave()
{
    const QString clave = TxtData(kClave)->Text();
    if (clave != TxtPassword(0)->Text()) {
        basUsuarios::MostrarMensaje(QStringLiteral("Los campos de la contraseña no son iguales"), kCritico,
                                    QString());
        return false;
    }
    DataClass& datos = Data();
    if (clave.isEmpty()) {
        // The stored pair, even after a refused save left a typed one pending.
        ado::Recordset rs = datos.GetStructure();
        for (const QString& columna : {QStringLiteral("Password"), QStringLiteral("Nro")}) {
            ado::Field& f = rs.Fields(columna);
            if (!(f.Value() == f.OriginalValue()))
                f.setValue(f.OriginalValue());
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

// ---- the grid and the password box --------------------------------------------------------

void FrmUsuarios::RowOpened()
{
    TxtData(kClave)->SetText(QString());
}

bool FrmUsuarios::TakesMask(int Index) const
{
    return Index != kClave;
}
