#pragma once

// The lookup with a filter row: the rows of a query in a grid with a fixed first column,
// a filter row above it (searchable column, operator, value, "Buscar") that asks the server
// again, "Mostrar &todos" to lift the row limit, and accept / cancel. Accepting copies the
// current row's cells into the receivers the caller put in basUsuarios::oAyudaObjetos
// (element i gets grid column i). Cargar shows it modally and says whether a row was taken.

#include "maintenance/LookupDialog.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QListWidget;
class QPushButton;

namespace forms {
class ComboBox;
class TextBox;
}  // namespace forms
namespace grid {
class FlexGrid;
}

class Ayudas_Gral2 : public LookupDialog {
    Q_OBJECT
public:
    explicit Ayudas_Gral2(QWidget* parent = nullptr);

    // The rows of SQL on the main database (params bound in order), at most MaxRecords of
    // them (0: all). L_Titulos names the columns ("#" last: hidden and not searchable; "*"
    // last: the column made current) and L_CamposBuscados gives each column the field a
    // filter compares, a column name or expression of SQL. Without rows it says "No existen
    // registros para buscar" and shows nothing. True when the user accepted a row.
    bool Cargar(const QString& SQL, const QString& L_Titulo_Form, QString L_Titulos, QString L_CamposBuscados,
                bool Reposiciona_Recordset, std::int16_t MaxRecords, const QList<vb::Variant>& params = {});

    // Handlers and procedures, as the events reach them.
    void Form_Load();
    void Form_KeyPress(int& KeyAscii);
    void ActuGrilla();
    void CargoFiltro();
    void ActuBusca();
    void cmdBuscar_Click();
    void chkTodos_Click();
    void Aceptar_Click();
    void cmd_Salir_Click();
    void txtParametro_KeyPress(int& KeyAscii);
    void Grilla_DblClick();
    void Grilla_KeyPress(int& KeyAscii);

    // The filter row, the row limit, the grid and the buttons.
    QGroupBox* Frame2 = nullptr;
    forms::ComboBox* cboAlias = nullptr;
    forms::ComboBox* cboOperador = nullptr;
    forms::TextBox* txtParametro = nullptr;
    QPushButton* cmdBuscar = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkTodos = nullptr;
    grid::FlexGrid* Grilla = nullptr;
    QPushButton* Aceptar = nullptr;
    QPushButton* Cmd_Salir = nullptr;
    QListWidget* lstCampo = nullptr;  // the search fields of cboAlias; nothing reads it

    // What the dialog works on: the query and the row limit the rows came from, the rows
    // themselves, and the search column.
    const QString& RecordSource() const { return origen_.sql; }
    const QList<vb::Variant>& RecordSourceParams() const { return origen_.params; }
    long MaxRecords() const { return maxRecords_; }
    const ado::Recordset& Resultado() const { return rs_; }
    int SearchColumn() const { return colBusqueda_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Consulta {
        QString sql;
        QList<vb::Variant> params;
    };
    // Queries the server and binds the grid to the rows; on failure everything stays as it was.
    void consultar(const Consulta& consulta, long maxRecords);
    void cerrar(bool aceptado);

    Consulta base_;    // the query given to Cargar; every search starts from it
    Consulta origen_;  // the query the rows on view came from
    long limite_ = 0;  // the row limit given to Cargar
    long maxRecords_ = 0;
    ado::Recordset rs_;
    bool aceptado_ = false;
    int colBusqueda_ = 1;
};
