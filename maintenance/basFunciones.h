#pragma once

// Control helpers of the module basFunciones: filling and positioning combo boxes and
// grids, switching control arrays by a mask, the tab order of a window's data controls,
// and Null values as "" or 0. Each passes its errors up with " | basFunciones.<name>"
// added to the source (number 1 keeps its source); what it changed before stays.

#include "platform/ado/Recordset.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Forms.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Variant.h"

#include <QString>

class QWidget;

namespace grid {
class FlexGrid;
}

namespace basFunciones {

// "All" entry of a combo, item data 0.
inline const QString TextoTodos = QStringLiteral("-- T O D O S --");

// Fills the combo from the recordset: the "all" entry first when blnTodos; nothing more
// (and nothing selected) without records; with strCampoTexto empty, the second column is
// the text and the first the item data, and both names are written back. intLongitud
// gets the text column's defined size. Ends by selecting the first entry, which raises
// the combo's Click.
void Sn_CargarCombo(forms::ComboBox* cmbCombo, ado::Recordset rsItems, QString& strCampoValor,
                    QString& strCampoTexto, bool blnTodos, int& intLongitud);
void Sn_CargarCombo(forms::ComboBox* cmbCombo, ado::Recordset rsItems,
                    const QString& strCampoValor = QString(), const QString& strCampoTexto = QString(),
                    bool blnTodos = false);

// Selects the first entry that stands for the value: by text (trimmed, any case) for a
// text, by item data otherwise; none matching leaves nothing selected. A Null becomes 0,
// in the caller's variable too.
void Sn_PosicionarCombo(forms::ComboBox* cmbCombo, vb::Variant& vntValor);
void Sn_PosicionarCombo(forms::ComboBox* cmbCombo, const vb::Variant& vntValor);

// Fills the grid from the recordset: column names in row 0, one row per record, columns in
// strColExcluidas dropped and those in strColOcultas of width 0 (comma lists, any case),
// money as "##,###,##0.00", Booleans as "-1"/"0" drawn as check boxes. blnAnchos sets the
// widths by type; intColClave (a grid column, 0 for none) brings back the row whose key
// was current; else, unless blnSinPosicionar, the last row becomes current and is scrolled
// into view. The grid is hidden while it is rebuilt, and shown again also when the fill
// fails. The recordset ends after its last record.
void Sn_CargarGrilla(grid::FlexGrid* fgrLista, ado::Recordset rsLista, const QString& strColOcultas,
                     const QString& strColExcluidas, int intColClave, bool blnSinPosicionar, bool blnAnchos);

// Enables ("1") or disables ("0") element i - 1 for the character at position i of the
// mask; other characters and missing elements are skipped. The mask is written back
// trimmed.
template <class T>
void Sn_CtrlEnabled(const forms::ControlArray<T>& objControles, QString& strMascara)
{
    try {
        strMascara = strMascara.trimmed();
        forms::ApplyEnabledString(objControles, strMascara);
    }
    VB_RERAISE(QStringLiteral("basFunciones.Sn_CtrlEnabled"))
}
template <class T>
void Sn_CtrlEnabled(const forms::ControlArray<T>& objControles, const QString& strMascara)
{
    QString mascara = strMascara;
    Sn_CtrlEnabled(objControles, mascara);
}

// Tab positions 0, 1, 2 ... for the text boxes, check boxes, date pickers, buttons, combo
// boxes and grids whose container is a frame FraData_N: by the place of N among the five
// indexes (others last), then top, then left; the window's other controls follow. Then
// the window is sized to its frames: widest right edge + 200, lowest bottom + 750 twips.
void SetTabIndex(QWidget* frmDatos, int intFraData1 = 0, int intFraData2 = 0, int intFraData3 = 0,
                 int intFraData4 = 0, int intFraData5 = 0);

// The value unless Null; a Null field gives "" for a text type and the integer 0 for any
// other; a plain Null gives 0 when strDefecto is "0", else strDefecto.
vb::Variant ValorNoNulo(const vb::Variant& vntValor, const QString& strDefecto = QString());
vb::Variant ValorNoNulo(const ado::Field& vntValor, const QString& strDefecto = QString());

}  // namespace basFunciones
