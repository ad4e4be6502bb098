#pragma once

// The lookup of module basUsuarios: PG_Ayudas with the dialog Ayudas_Gral, and the grid
// filler only the dialog uses. (The message box of the module is in foundation/, the
// sign-in in shell/.)

#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace grid {
class FlexGrid;
}

namespace basUsuarios {

// Shared by the lookups; one set, as only one lookup is on screen at a time.
extern ado::Recordset rsAyuda;  // the rows of the lookup
// The receiving controls: element k (from 1) gets the cell of column k - 1 of the chosen
// row in its default property (a text box's text, a label's caption); element 0 unused.
extern QList<QPointer<QWidget>> oAyudaObjetos;
extern QStringList vAyudaTitulos;  // element 0 empty, then the column titles with marks
extern QStringList vAyudaCampos;   // element 0 empty, then the search field names
extern QString sAyudaTitulo;       // the window title
extern vb::Variant bAyudaReposiciona;

// How both lookups read their lists: element 0 empty, then the pieces between the commas
// (empty ones kept, no blanks removed).
QStringList ListFromOne(const QString& texto);
// The mark of a title: its last character ("#", "*", "@" ...), none for an empty title.
QChar TitleMark(const QString& titulo);

// The lookup over the rows of strSQL on the main database (params bound in order).
// strTitulos names the columns, separated by ","; a title's last character marks it:
// "#" hidden, "*" the search column unless an earlier one chose, "@" the search column.
// Without rows it shows "No existen registros para buscar" and opens nothing. Otherwise
// the modal dialog; an accept copies the chosen row into the receivers (a Null cell as
// " "), a cancel or a close leaves them. oAyudaObjetos is emptied before it returns.
void PG_Ayudas(const QString& strSQL, const QString& strTitulo, const QString& strTitulos,
               const QString& strCampos, bool blnReposiciona = false, const QString& strTexto = QString(),
               const QList<vb::Variant>& params = {});

// The dialog's own filler: selection colours, one grid column per recordset column (all
// counted), one row per record of the columns not in strColExcluidas; money (adCurrency,
// or a name with "total", "monto", "debe" or "haber") as "##,###,##0.00", Booleans as
// "-1"/"0", a Null otherwise as " ". No header texts, widths or current row.
void Sn_CargarGrilla(grid::FlexGrid* fgrLista, ado::Recordset rsLista, const QString& strColOcultas,
                     const QString& strColExcluidas, int intColClave, bool blnSinPosicionar, bool blnAnchos);

}  // namespace basUsuarios
