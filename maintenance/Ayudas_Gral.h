#pragma once

// The lookup dialog: the rows of rsAyuda in a grid sorted by the search column, a search
// box that hides the rows not holding its text, a header click that changes the search
// column, and "&Aceptar" / "&Cancelar". Shown by basUsuarios::PG_Ayudas, which loads it
// (Form_Load) and then shows it modally; accepting copies the current row into the
// receivers of basUsuarios::oAyudaObjetos.

#include "maintenance/LookupDialog.h"
#include "platform/ado/Recordset.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPushButton;

namespace forms {
class TextBox;
}
namespace grid {
class FlexGrid;
}
namespace skin {
class SkinLabel;
}

class Ayudas_Gral : public LookupDialog {
    Q_OBJECT
public:
    explicit Ayudas_Gral(QWidget* parent = nullptr);

    grid::FlexGrid* Grilla = nullptr;
    skin::SkinLabel* lbl = nullptr;
    forms::TextBox* Txt = nullptr;
    QPushButton* Aceptar = nullptr;
    QPushButton* cmd_Salir = nullptr;

    QString strTexto;          // start text, set before the load
    std::int16_t columna = 0;  // kept for callers; the dialog does not use it
    // A second way in, read by the load when Rs_Ayuda holds a recordset.
    ado::Recordset Rs_Ayuda;
    QStringList vTitulos;
    QStringList vCampoBusq;
    QList<QPointer<QWidget>> oObjetos;

    int IntColBusqueda() const { return intColBusqueda; }

    // Handlers, as the events reach them.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void ActuGrilla();  // the layout pass; reports nothing, skips what cannot apply
    void Aceptar_Click();
    void CMD_Salir_Click();
    void Grilla_Click();
    void Grilla_DblClick();
    void Grilla_KeyPress(int& KeyAscii);
    void Grilla_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    void Grilla_AfterDataRefresh();
    void Txt_KeyDown(int& KeyCode, int Shift);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ActuBusca();
    void CargarTitulos();
    void Buscar();
    void Descargar();
    int primeraFilaVisible() const;

    int intColBusqueda = 0;
    bool blnYaRefrescada = false;
    bool activado_ = false;
};
