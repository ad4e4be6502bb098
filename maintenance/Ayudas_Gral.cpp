#include "maintenance/Ayudas_Gral.h"

#include "foundation/basGeneral.h"
#include "maintenance/QueryFilter.h"
#include "maintenance/basUsuarios.h"
#include "platform/forms/DefaultProperty.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

using basUsuarios::oAyudaObjetos;
using basUsuarios::rsAyuda;
using basUsuarios::vAyudaTitulos;

Ayudas_Gral::Ayudas_Gral(QWidget* parent) : LookupDialog(QStringLiteral("Ayudas_Gral"), 5865, 3780, parent)
{
    setWindowTitle(QStringLiteral("Búsqueda..."));

    Grilla = forms::NewControl<grid::FlexGrid>(layout_, QStringLiteral("Grilla"), {30, 180, 5535, 2925},
                                               this);
    lbl = forms::NewControl<skin::SkinLabel>(layout_, QStringLiteral("lbl"), {135, 3150, 3105, 195}, this);
    Txt = forms::NewControl<forms::TextBox>(layout_, QStringLiteral("Txt"), {135, 3375, 3165, 330}, this);
    Aceptar = forms::NewControl<QPushButton>(layout_, QStringLiteral("Aceptar"), {3510, 3360, 1020, 375},
                                             QStringLiteral("&Aceptar"), this);
    cmd_Salir = forms::NewControl<QPushButton>(layout_, QStringLiteral("cmd_Salir"), {4635, 3360, 1020, 375},
                                               QStringLiteral("&Cancelar"), this);
    // Enter belongs to the grid and the search box, not to a default button.
    for (QPushButton* b : {Aceptar, cmd_Salir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(Aceptar, &QPushButton::clicked, this, &Ayudas_Gral::Aceptar_Click);
    connect(cmd_Salir, &QPushButton::clicked, this, &Ayudas_Gral::CMD_Salir_Click);
    connect(Grilla, &grid::FlexGrid::Click, this, &Ayudas_Gral::Grilla_Click);
    connect(Grilla, &grid::FlexGrid::DblClick, this, &Ayudas_Gral::Grilla_DblClick);
    connect(Grilla, &grid::FlexGrid::KeyPress, this, &Ayudas_Gral::Grilla_KeyPress);
    connect(Grilla, &grid::FlexGrid::AfterRowColChange, this, &Ayudas_Gral::Grilla_AfterRowColChange);
    connect(Grilla, &grid::FlexGrid::AfterDataRefresh, this, &Ayudas_Gral::Grilla_AfterDataRefresh);
    connect(Txt, &forms::TextBox::KeyDown, this, &Ayudas_Gral::Txt_KeyDown);
}

// ---- load, activation, unload ----

void Ayudas_Gral::Form_Load()
{
    // The order matters: the shared data is settled first, the rows are loaded from it, ActuGrilla
    // then sizes the columns, and centring follows because ActuGrilla can change the dialog's
    // width.
    Guard(QStringLiteral("Form_Load"), [this](long& line) {
        line = 1;
        skin::ApplyMainSkin(this);
        line = 2;
        // Cleared before the grid is filled, so the first AfterDataRefresh after this only sets
        // the flag, and later ones rewrite the headings.
        blnYaRefrescada = false;
        // A recordset given here replaces the whole shared set, so the titles, fields and
        // receivers must be filled along with it. Resetting it after the handover keeps a second
        // load from taking it again.
        if (!Rs_Ayuda.isNothing()) {
            rsAyuda = Rs_Ayuda;
            vAyudaTitulos = vTitulos;
            basUsuarios::vAyudaCampos = vCampoBusq;
            oAyudaObjetos = oObjetos;
            Rs_Ayuda.reset();
        }
        line = 3;
        basUsuarios::Sn_CargarGrilla(Grilla, rsAyuda, QString(), QString(), 0, true, true);
        Grilla->Refresh();
        line = 4;
        ActuGrilla();
        line = 5;
        basGeneral::CentrarFormulario(this, 0, 0);
        line = 6;
        setWindowTitle(basUsuarios::sAyudaTitulo);
        unsetCursor();
    });
}

void Ayudas_Gral::Form_Activate()
{
    Guard(QStringLiteral("Form_Activate"), [this] {
        if (!strTexto.isEmpty()) {
            if (intColBusqueda - 1 < Grilla->Cols())
                Grilla->SetCol(intColBusqueda - 1);
            int hallada = 0;
            if (Grilla->Cols() > 1)
                for (int r = 1; r < Grilla->Rows() && hallada == 0; ++r)
                    if (Grilla->TextMatrix(r, 1).startsWith(strTexto, Qt::CaseInsensitive))
                        hallada = r;
            Grilla->SetRow(hallada);
            // Straight into the search box, where a start text is meant to go.
            Txt->SetText(strTexto);
        }
        if (Grilla->Cols() > 1)
            lbl->setText(Grilla->TextMatrix(0, 1));
        forms::SetDefaultMousePointer();
    });
}

void Ayudas_Gral::Form_Unload()
{
    Guard(QStringLiteral("Form_Unload"), [this] { blnYaRefrescada = false; });
}

// Both accepting and cancelling end here with QDialog::Rejected, so the result code cannot tell
// them apart; an accepted row shows in the receivers.
void Ayudas_Gral::Descargar()
{
    Form_Unload();
    done(QDialog::Rejected);
}

void Ayudas_Gral::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog that is hidden and shown again gets another show event; the flag keeps the start
    // text from overwriting what was typed since.
    if (!activado_) {
        activado_ = true;
        Form_Activate();
    }
}

void Ayudas_Gral::closeEvent(QCloseEvent* e)
{
    // The close box only unloads: the receivers and rsAyuda stay as they are.
    Form_Unload();
    QDialog::closeEvent(e);
}

void Ayudas_Gral::keyPressEvent(QKeyEvent* e)
{
    // Escape cancels from the grid only; elsewhere it does nothing.
    if (e->key() == Qt::Key_Escape) {
        // QDialog would reject on this key, so it is taken here and not passed on. Grilla_KeyPress
        // is where Escape cancels.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- layout ----

void Ayudas_Gral::ActuGrilla()
{
    intColBusqueda = 0;
    double total = 0;
    const int campos = rsAyuda.State() == ado::adStateOpen ? int(rsAyuda.Fields().Count()) : 0;
    ensurePolished();
    const QFontMetrics medida(font());
    for (int c = 0; c < campos && c < Grilla->Cols(); ++c) {
        const int tipo = rsAyuda.Fields(c).Type();
        // A column without a title is hidden as a "#" one.
        if (c + 1 >= vAyudaTitulos.size() || basUsuarios::TitleMark(vAyudaTitulos[c + 1]) == u'#') {
            Grilla->SetColWidth(c, 0);
        } else {
            const int ancho = ColumnWidth(medida, tipo, 35);
            Grilla->SetColWidth(c, ancho);
            total += ancho;
        }
        FormatColumn(Grilla, c, tipo, tipo == ado::adDate);
        // Dates sort as dates, not as day-first text.
        if (maintenance::isDateColumn(tipo))
            Grilla->SetColDataType(c, grid::flexDTDate);
        Grilla->SetHeaderBold(c, true);
    }

    FitToColumns(Grilla, Aceptar, cmd_Salir, total, 600);
    Grilla->Refresh();

    for (int i = 1; i < vAyudaTitulos.size(); ++i) {
        const int c = i - 1;
        if (c >= Grilla->Cols())
            break;
        const QString& titulo = vAyudaTitulos[i];
        const QChar marca = basUsuarios::TitleMark(titulo);
        if (marca == u'*') {
            Grilla->SetTextMatrix(0, c, titulo.chopped(1));
            if (intColBusqueda == 0)
                intColBusqueda = i;
        } else if (marca == u'@') {
            intColBusqueda = i;
        } else if (marca == u'#') {
            Grilla->SetTextMatrix(0, c, QString());
            Grilla->SetColWidth(c, 0);
        } else {
            Grilla->SetTextMatrix(0, c, titulo);
        }
    }
    if (intColBusqueda == 0)
        intColBusqueda = 2;
    if (intColBusqueda - 1 < Grilla->Cols())
        Grilla->SetCol(intColBusqueda - 1);
    Grilla->SetSort(grid::flexSortGenericAscending);
    if (Grilla->Rows() > 1)
        Grilla->SetRow(1);
}

void Ayudas_Gral::CargarTitulos()
{
    Guard(QStringLiteral("CargarTitulos"), [this] {
        for (int i = 1; i < vAyudaTitulos.size() && i - 1 < Grilla->Cols(); ++i) {
            const QString& titulo = vAyudaTitulos[i];
            Grilla->SetTextMatrix(0, i - 1,
                                  basUsuarios::TitleMark(titulo) == u'*' ? titulo.chopped(1) : titulo);
            Grilla->SetFixedAlignment(i - 1, grid::flexAlignCenterCenter);
        }
    });
}

// ---- the grid ----

void Ayudas_Gral::Grilla_Click()
{
    Guard(QStringLiteral("Grilla_Click"), [this] {
        // A header click leaves row 1 current and the whole column selected.
        if (Grilla->Row() != 1 || Grilla->RowSel() < 2)
            return;
        Grilla->SetColSel(Grilla->Col());
        Grilla->SetSort(grid::flexSortGenericAscending);
        CargarTitulos();
        lbl->setText(Grilla->TextMatrix(0, Grilla->Col()));
    });
}

void Ayudas_Gral::Grilla_DblClick()
{
    ActuBusca();
}

void Ayudas_Gral::Grilla_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("Grilla_KeyPress"), [this, &KeyAscii] {
        if (KeyAscii == forms::KeyCodes::Return)
            ActuBusca();
        else if (KeyAscii == forms::KeyCodes::Escape)
            CMD_Salir_Click();
    });
}

void Ayudas_Gral::Grilla_AfterRowColChange(int, int OldCol, int, int NewCol)
{
    Guard(QStringLiteral("Grilla_AfterRowColChange"), [this, OldCol, NewCol] {
        if (OldCol != NewCol && Grilla->Rows() >= 3)
            Grilla->SetColSel(Grilla->Col());
    });
}

void Ayudas_Gral::Grilla_AfterDataRefresh()
{
    Guard(QStringLiteral("Grilla_AfterDataRefresh"), [this] {
        if (blnYaRefrescada)
            CargarTitulos();
        else
            blnYaRefrescada = true;
    });
}

// ---- search box ----

void Ayudas_Gral::Txt_KeyDown(int& KeyCode, int)
{
    Guard(QStringLiteral("Txt_KeyDown"), [this, &KeyCode] {
        if (KeyCode != forms::KeyCodes::Return && KeyCode != forms::KeyCodes::Tab)
            return;
        Buscar();
        // The focus is on the grid now; Tab must not carry it on.
        if (KeyCode == forms::KeyCodes::Tab)
            KeyCode = 0;
    });
}

void Ayudas_Gral::Buscar()
{
    const QString texto = Txt->Text();
    const int col = Grilla->Col();
    const int alto = Grilla->RowHeight(0);
    int primera = 0;
    for (int r = 1; r < Grilla->Rows(); ++r) {
        const bool coincide = texto.isEmpty() ||
                              Grilla->TextMatrix(r, col).contains(texto, Qt::CaseInsensitive);
        Grilla->SetRowHeight(r, coincide ? alto : 0);
        if (coincide && primera == 0)
            primera = r;
    }
    if (!texto.isEmpty() && primera > 0) {
        Grilla->SetTopRow(primera);
        // Only a row on view can be chosen.
        if (Grilla->Row() >= 1 && !Grilla->RowIsVisible(Grilla->Row()))
            Grilla->SetRow(primera);
    }
    Grilla->setFocus();
}

int Ayudas_Gral::primeraFilaVisible() const
{
    for (int r = 1; r < Grilla->Rows(); ++r)
        if (Grilla->RowIsVisible(r))
            return r;
    return 0;
}

// ---- accept and cancel ----

void Ayudas_Gral::Aceptar_Click()
{
    Guard(QStringLiteral("Aceptar_Click"), [this] { ActuBusca(); });
}

void Ayudas_Gral::ActuBusca()
{
    Guard(QStringLiteral("ActuBusca"), [this] {
        int fila = Grilla->Row();
        if (fila == 0 && Grilla->Rows() > 1)
            fila = 1;
        // A row the search hid cannot be what the user chose.
        if (fila >= 1 && !Grilla->RowIsVisible(fila))
            fila = primeraFilaVisible();
        if (fila < 1)
            return;
        Grilla->SetRow(fila);
        for (int c = 0; c < Grilla->Cols() && c + 1 < oAyudaObjetos.size(); ++c)
            forms::SetDefaultText(oAyudaObjetos[c + 1], Grilla->TextMatrix(fila, c));
        CMD_Salir_Click();
    });
}

void Ayudas_Gral::CMD_Salir_Click()
{
    Guard(QStringLiteral("CMD_Salir_Click"), [this] {
        if (rsAyuda.State() == ado::adStateOpen)
            rsAyuda.Close();
        rsAyuda.reset();
        Descargar();
    });
}
