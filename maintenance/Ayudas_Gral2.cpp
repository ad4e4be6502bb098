#include "maintenance/Ayudas_Gral2.h"

#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/basUsuarios.h"
#include "maintenance/GridFill.h"
#include "maintenance/QueryFilter.h"
#include "maintenance/basUsuarios.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DefaultProperty.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Runtime.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

using basUsuarios::oAyudaObjetos;
using basUsuarios::vAyudaCampos;
using basUsuarios::vAyudaTitulos;

namespace {

// The character code of Ctrl+W, W being the 23rd letter. Form_KeyPress treats it as cancel.
constexpr int kCtrlW = 23;
// Top edge given to the dialog on opening, in place of the vertically centred one.
constexpr double kTopeSuperior = 1200;

}  // namespace

Ayudas_Gral2::Ayudas_Gral2(QWidget* parent) : LookupDialog(QStringLiteral("Ayudas_Gral2"), 7890, 6015, parent)
{

    Frame2 = forms::NewControl<QGroupBox>(layout_, QStringLiteral("Frame2"), {0, 0, 6255, 615},
                                          QStringLiteral("Filtro "), this);
    cboAlias = forms::NewControl<forms::ComboBox>(layout_, QStringLiteral("cboAlias"), {90, 200, 1845, 315},
                                                  Frame2);
    cboOperador = forms::NewControl<forms::ComboBox>(layout_, QStringLiteral("cboOperador"),
                                                     {1935, 200, 1320, 315}, Frame2);
    for (const char* op : {"como", "mayor que", "menor que", "igual a", "distinto de"})
        cboOperador->AddItem(QString::fromLatin1(op));
    txtParametro = forms::NewControl<forms::TextBox>(layout_, QStringLiteral("txtParametro"),
                                                     {3255, 200, 1800, 315}, Frame2);
    cmdBuscar = forms::NewControl<QPushButton>(layout_, QStringLiteral("cmdBuscar"), {5100, 165, 1080, 375},
                                               QStringLiteral("Buscar"), Frame2);
    Frame1 = forms::NewControl<QGroupBox>(layout_, QStringLiteral("Frame1"), {6290, 0, 1575, 615},
                                          QStringLiteral("Resultados "), this);
    chkTodos = forms::NewControl<QCheckBox>(layout_, QStringLiteral("chkTodos"), {180, 300, 1275, 195},
                                            QStringLiteral("Mostrar &todos"), Frame1);
    Grilla = forms::NewControl<grid::FlexGrid>(layout_, QStringLiteral("Grilla"), {0, 750, 5775, 4800}, this);
    Grilla->SetCols(2);
    Grilla->SetFixedCols(1);
    Aceptar = forms::NewControl<QPushButton>(layout_, QStringLiteral("Aceptar"), {4095, 5595, 1005, 360},
                                             QStringLiteral("Aceptar"), this);
    Cmd_Salir = forms::NewControl<QPushButton>(layout_, QStringLiteral("Cmd_Salir"), {5205, 5595, 1005, 360},
                                               QStringLiteral("Cancelar"), this);
    lstCampo = forms::NewControl<QListWidget>(layout_, QStringLiteral("lstCampo"), {255, 1290, 1410, 1230},
                                              this);
    lstCampo->setVisible(false);
    // Enter searches in the value box and accepts in the grid; no button takes it.
    for (QPushButton* b : {cmdBuscar, Aceptar, Cmd_Salir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(cmdBuscar, &QPushButton::clicked, this, &Ayudas_Gral2::cmdBuscar_Click);
    connect(chkTodos, &QCheckBox::clicked, this, &Ayudas_Gral2::chkTodos_Click);
    connect(Aceptar, &QPushButton::clicked, this, &Ayudas_Gral2::Aceptar_Click);
    connect(Cmd_Salir, &QPushButton::clicked, this, &Ayudas_Gral2::cmd_Salir_Click);
    connect(txtParametro, &forms::TextBox::KeyPress, this, &Ayudas_Gral2::txtParametro_KeyPress);
    connect(Grilla, &grid::FlexGrid::DblClick, this, &Ayudas_Gral2::Grilla_DblClick);
    connect(Grilla, &grid::FlexGrid::KeyPress, this, &Ayudas_Gral2::Grilla_KeyPress);

    // The dialog sees every key first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---- opening ----

bool Ayudas_Gral2::Cargar(const QString& SQL, const QString& L_Titulo_Form, QString L_Titulos,
                          QString L_CamposBuscados, bool Reposiciona_Recordset, std::int16_t MaxRecords,
                          const QList<vb::Variant>& params)
{
    // Cleared before anything can end early, so that an empty result or the close box answers
    // false.
    aceptado_ = false;
    Guard(QStringLiteral("Cargar"), [&](long& line) {
        line = 1;
        // base_ keeps the query without any filter for the whole life of the dialog, since every
        // search is built on it.
        base_ = {SQL, params};
        // Zero stands for no limit, and a negative limit is taken the same way.
        limite_ = MaxRecords < 0 ? 0 : MaxRecords;
        // Form_Load copies this into the window title, so it has to be set first.
        basUsuarios::sAyudaTitulo = L_Titulo_Form;
        line = 2;
        Form_Load();
        line = 3;
        consultar(base_, limite_);
        line = 4;
        // ADO can report -1 when it does not know the count, and that is treated as empty too. The
        // return leaves only the lambda: Cargar then answers false without showing the dialog, and
        // the shared titles and fields keep their earlier values.
        if (rs_.RecordCount() <= 0) {
            basUsuarios::MostrarMensaje(QStringLiteral("No existen registros para buscar"),
                                        forms::MsgBoxStyle::Information, QStringLiteral("Busquedas..."));
            return;
        }
        line = 5;
        vAyudaTitulos = basUsuarios::ListFromOne(L_Titulos);
        vAyudaCampos = basUsuarios::ListFromOne(L_CamposBuscados);
        line = 6;
        basUsuarios::bAyudaReposiciona = vb::Variant(Reposiciona_Recordset);
        line = 7;
        // Both calls read the titles set above, and ActuGrilla also needs the open recordset for
        // the column types.
        ActuGrilla();
        CargoFiltro();
        line = 8;
        // Centring waits for ActuGrilla, which can change the width. SetTop must follow it, or the
        // centring would undo the fixed top edge.
        basGeneral::CentrarFormulario(this, 0, 0);
        forms::SetTop(this, int(kTopeSuperior));
        line = 9;
        // Returns once done() ends the modal loop; by then aceptado_ holds the outcome.
        forms::ShowModal(this);
    });
    return aceptado_;
}

void Ayudas_Gral2::Form_Load()
{
    Guard(QStringLiteral("Form_Load"), [this] {
        // "Mostrar &todos" takes the frame's room beside it when its text is wider.
        layout_.GrowToText(chkTodos);
        cboOperador->SetListIndex(0);
        setWindowTitle(QStringLiteral("  ") + basUsuarios::sAyudaTitulo);
        forms::SetDefaultMousePointer();
    });
}

void Ayudas_Gral2::consultar(const Consulta& consulta, long maxRecords)
{
    ado::Recordset rs = basConexiones::GetRsLimited(consulta.sql, maxRecords, consulta.params);
    // Only a query that answered becomes the one on view (and the one "Mostrar todos" repeats).
    rs_ = rs;
    origen_ = consulta;
    maxRecords_ = maxRecords;
    const int campos = int(rs.Fields().Count());
    std::vector<gridfill::Column> columnas;
    for (int i = 0; i < campos; ++i)
        columnas.push_back({i, rs.Fields(i).Type() == ado::adBoolean ? gridfill::CellKind::Boolean
                                                                     : gridfill::CellKind::Plain});
    Grilla->SetRows(1);
    Grilla->SetRow(0);
    Grilla->SetCols(campos + 1);
    if (rs.RecordCount() > 0)
        gridfill::AddRecordRows(Grilla, rs, columnas, QString(), 1);
    if (Grilla->Rows() > 1)
        Grilla->SetRow(1);
}

// ---- the grid's look, after every query ----

void Ayudas_Gral2::ActuGrilla()
{
    Guard(QStringLiteral("ActuGrilla"), [this](long& line) {
        line = 1;
        colBusqueda_ = 1;
        const int titulos = int(vAyudaTitulos.size()) - 1;
        Grilla->SetCols(qMax(titulos, 0) + 1);
        line = 2;
        const int campos = rs_.State() == ado::adStateOpen ? int(rs_.Fields().Count()) : 0;
        ensurePolished();
        const QFontMetrics medida(font());
        double total = 0;
        for (int k = 0; k < campos && k + 1 < Grilla->Cols(); ++k) {
            const int col = k + 1;
            const int tipo = rs_.Fields(k).Type();
            const int ancho = ColumnWidth(medida, tipo, 25);
            Grilla->SetColWidth(col, ancho);
            total += ancho;
            FormatColumn(Grilla, col, tipo, maintenance::isDateColumn(tipo));
        }
        line = 3;
        FitToColumns(Grilla, Aceptar, Cmd_Salir, total, 0);
        line = 5;
        for (int c = 0; c < Grilla->Cols(); ++c)
            Grilla->SetHeaderBold(c, true);
        for (int i = 1; i <= titulos && i < Grilla->Cols(); ++i) {
            const QString& titulo = vAyudaTitulos[i];
            const QChar marca = basUsuarios::TitleMark(titulo);
            Grilla->SetColHidden(i, marca == u'#');
            if (marca == u'#') {
                Grilla->SetTextMatrix(0, i, QString());
            } else if (marca == u'*') {
                Grilla->SetTextMatrix(0, i, titulo.chopped(1));
                colBusqueda_ = i;
            } else {
                Grilla->SetTextMatrix(0, i, titulo);
            }
        }
        line = 6;
        if (colBusqueda_ < Grilla->Cols())
            Grilla->SetCol(colBusqueda_);
    });
}

// ---- the filter row, once at opening ----

void Ayudas_Gral2::CargoFiltro()
{
    Guard(QStringLiteral("CargoFiltro"), [this] {
        cboAlias->Clear();
        lstCampo->clear();
        for (int i = 1; i < vAyudaCampos.size(); ++i) {
            const QString titulo = vAyudaTitulos.value(i);
            const QChar marca = basUsuarios::TitleMark(titulo);
            if (marca == u'#')
                continue;
            cboAlias->AddItem(marca == u'*' ? titulo.chopped(1) : titulo);
            // Skipped columns make list and field positions differ, so each entry carries its
            // field position. "Id#", "Name*", "City" give two entries: Name with 1 and City with
            // 2.
            cboAlias->SetItemData(cboAlias->NewIndex(), i - 1);
            auto* item = new QListWidgetItem(vAyudaCampos[i], lstCampo);
            item->setData(Qt::UserRole, i - 1);
        }
        // The second entry; with a single searchable column, that one.
        if (cboAlias->ListCount() > 1)
            cboAlias->SetListIndex(1);
        else if (cboAlias->ListCount() == 1)
            cboAlias->SetListIndex(0);
    });
}

// ---- searching and the row limit ----

void Ayudas_Gral2::cmdBuscar_Click()
{
    Guard(QStringLiteral("cmdBuscar_Click"), [this](long& line) {
        line = 1;
        const int elegido = cboAlias->ListIndex();
        if (elegido < 0)
            return;
        // Field positions count from zero and vAyudaCampos from one: an entry carrying 2 reads the
        // type of field 2 and the name at index 3.
        const int posicion = int(cboAlias->ItemData(elegido));
        const int tipo = rs_.Fields(posicion).Type();
        const QString campo = vAyudaCampos.value(posicion + 1);
        line = 2;
        const std::optional<vb::Variant> valor = maintenance::searchValue(tipo, txtParametro->Text());
        // Without a usable value no query runs: the box is emptied and the rows on view stay.
        if (!valor) {
            txtParametro->SetText(QString());
            return;
        }
        line = 4;
        // Starting from base_ and not from the query on view makes a new search replace the
        // previous filter instead of narrowing it further.
        const maintenance::FilteredQuery filtrada =
            maintenance::filterQuery(base_.sql, base_.params, campo, cboOperador->ListIndex(), *valor);
        line = 6;
        consultar({filtrada.sql, filtrada.params}, maxRecords_);
        ActuGrilla();
        if (Grilla->Rows() > 1) {
            // Focus moves to the grid so that the next Enter accepts. With no rows it stays where
            // it was, ready for another value.
            Grilla->SetRow(1);
            Grilla->setFocus();
        }
    });
}

void Ayudas_Gral2::chkTodos_Click()
{
    Guard(QStringLiteral("chkTodos_Click"), [this] {
        // The limit in force decides, not the check mark. With limite_ at 100, the first click
        // asks with 0 and the next with 100; with limite_ at 0 both ask with 0. Using origen_
        // keeps an active filter.
        consultar(origen_, maxRecords_ != 0 ? 0 : limite_);
        ActuGrilla();
    });
}

void Ayudas_Gral2::txtParametro_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("txtParametro_KeyPress"), [&] {
        if (KeyAscii == forms::KeyCodes::Return) {
            // Zeroed before the search, so the key is used up even when the search ends early.
            KeyAscii = 0;
            cmdBuscar_Click();
        }
    });
}

// ---- accept and cancel ----

void Ayudas_Gral2::ActuBusca()
{
    Guard(QStringLiteral("ActuBusca"), [this] {
        const int fila = Grilla->Row();
        // No current record, as after a search that found nothing.
        if (fila < 1 || fila >= Grilla->Rows())
            return;
        aceptado_ = true;
        // The field types come from rs_, so the copy has to finish before cerrar closes it.
        const int campos = rs_.State() == ado::adStateOpen ? int(rs_.Fields().Count()) : 0;
        for (int i = 1; i < Grilla->Cols() && i < oAyudaObjetos.size(); ++i) {
            QString texto = Grilla->TextMatrix(fila, i);
            // A date cell is rewritten as day, month and year, which drops any time part. Text
            // that does not parse as a date goes over unchanged. The first test guards against
            // columns that have a title but no field.
            if (i - 1 < campos && maintenance::isDateColumn(rs_.Fields(i - 1).Type()) &&
                vb::IsDate(vb::Variant(texto)))
                texto = vb::Format(vb::Variant(vb::CDate(vb::Variant(texto))), "dd/MM/yyyy");
            forms::SetDefaultText(oAyudaObjetos[i], texto);
        }
        cerrar(true);
    });
}

void Ayudas_Gral2::Aceptar_Click()
{
    Guard(QStringLiteral("Aceptar_Click"), [this] { ActuBusca(); });
}

void Ayudas_Gral2::cmd_Salir_Click()
{
    Guard(QStringLiteral("CMD_Salir_Click"), [this] {
        aceptado_ = false;
        cerrar(false);
    });
}

// Common end of accept and cancel. Cargar answers with aceptado_ and not with the dialog's result
// code, so callers set that flag first and pass the matching value here.
void Ayudas_Gral2::cerrar(bool aceptado)
{
    if (rs_.State() == ado::adStateOpen)
        rs_.Close();
    done(aceptado ? QDialog::Accepted : QDialog::Rejected);
}

void Ayudas_Gral2::Grilla_DblClick()
{
    Guard(QStringLiteral("Grilla_DblClick"), [this] { ActuBusca(); });
}

void Ayudas_Gral2::Grilla_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("Grilla_KeyPress"), [&] {
        if (KeyAscii == forms::KeyCodes::Return)
            ActuBusca();
        else if (KeyAscii == forms::KeyCodes::Escape)
            cmd_Salir_Click();
    });
}

// ---- keys ----

void Ayudas_Gral2::Form_KeyPress(int& KeyAscii)
{
    Guard(QStringLiteral("Form_KeyPress"), [&] {
        if (KeyAscii == kCtrlW) {
            KeyAscii = 0;
            cmd_Salir_Click();
        }
    });
}

// The constructor installs this filter on the widgets that exist by then, so a control created
// later needs its own installation. Returning true keeps a key that Form_KeyPress used up from
// reaching the control.
bool Ayudas_Gral2::eventFilter(QObject* watched, QEvent* event)
{
    // Each key once, where it lands first: the control with the focus.
    if (event->type() == QEvent::KeyPress && watched != this && watched == QApplication::focusWidget()) {
        int KeyAscii = forms::VbKeyAscii(static_cast<QKeyEvent*>(event));
        if (KeyAscii != 0) {
            Form_KeyPress(KeyAscii);
            if (KeyAscii == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Ayudas_Gral2::keyPressEvent(QKeyEvent* e)
{
    // A key for the dialog itself, with no control of it focused.
    QWidget* foco = QApplication::focusWidget();
    // A key that a focused control ignored also arrives here. eventFilter has already offered it
    // to Form_KeyPress, so it is not offered twice.
    if (!foco || foco == this) {
        int KeyAscii = forms::VbKeyAscii(e);
        if (KeyAscii != 0) {
            Form_KeyPress(KeyAscii);
            if (KeyAscii == 0) {
                e->accept();
                return;
            }
        }
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape closes from the grid only (its own key handler); elsewhere it does nothing.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
