/*
 * Sizes and formats a lookup grid's columns by their ADO type and fits the dialog around them, in
 * twips. ColumnWidth and FormatColumn each handle one column and keep no state; FitToColumns takes
 * the widths already added up by its caller, settles the dialog's width first and then derives the
 * grid's width and the buttons' places from it.
 */
#include "maintenance/LookupDialog.h"

#include "foundation/basError.h"
#include "platform/ado/Enums.h"
#include "platform/forms/FixedDialog.h"
#include "platform/forms/MainWindow.h"
#include "platform/forms/Measures.h"
#include "platform/grid/FlexGrid.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QPushButton>

LookupDialog::LookupDialog(const QString& formName, double width, double height, QWidget* parent)
    : QDialog(parent),
      forms::FormBase(formName),
      // The designed size is the client area: less a frame, the search box and the buttons
      // would lie below the bottom edge.
      layout_(this, 0, 0)
{
    if (!forms::CurrentErrorHandler())
        basError::InstallErrorHandler();
    forms::SetFixedDialogFrame(this, forms::CloseBox::Shown);
    setObjectName(formName);
    layout_.Place(this, 0, 0, width, height);
}

int LookupDialog::ColumnWidth(const QFontMetrics& metrics, int adoType, int textChars)
{
    // Three types count as text; for the rest textChars is ignored. With textChars 30 an adVarChar
    // column measures 30 letters, an adInteger one still 10.
    const bool texto = adoType == ado::adChar || adoType == ado::adVarChar || adoType == ado::adVarWChar;
    return forms::PixelsToTwips(metrics.horizontalAdvance(QString(texto ? textChars : 10, QLatin1Char('O'))));
}

void LookupDialog::FormatColumn(grid::FlexGrid* grid, int col, int adoType, bool asDate)
{
    switch (adoType) {
    case ado::adChar: grid->SetColAlignment(col, grid::flexAlignLeftTop); break;
    case ado::adSingle:
    case ado::adDouble:
    case ado::adCurrency:
    case ado::adDecimal: grid->SetColAlignment(col, grid::flexAlignRightCenter); break;
    case ado::adInteger:
    case ado::adBigInt:
    case ado::adNumeric:
    case ado::adLongVarBinary:
        grid->SetColFormat(col, QStringLiteral("#"));
        grid->SetColAlignment(col, grid::flexAlignRightCenter);
        break;
    default:
        // adVarChar and adVarWChar arrive here too and, without asDate, keep the grid's own
        // alignment. asDate has no effect on the types listed above.
        if (asDate) {
            grid->SetColFormat(col, QStringLiteral("dd/MM/yyyy"));
            grid->SetColAlignment(col, grid::flexAlignCenterCenter);
        }
        break;
    }
    grid->SetFixedAlignment(col, grid::flexAlignCenterCenter);
}

void LookupDialog::FitToColumns(grid::FlexGrid* grid, QPushButton* accept, QPushButton* cancel, double total,
                                double room)
{
    double ancho = layout_.Width(this);
    if (ancho < total + room) {
        QMainWindow* principal = forms::MainWindow();
        const double maximo = principal ? forms::Width(principal) : forms::ScreenWidthTwips();
        ancho = total > maximo ? maximo : total + 800;
        layout_.SetWidth(this, ancho);
    }
    layout_.SetWidth(grid, ancho - 200);
    // Cancel goes first because accept is placed from its new left edge: with a grid of 7000 and
    // buttons of 1200, cancel lands at 5800 and accept at 4500.
    layout_.SetLeft(cancel, layout_.Width(grid) - layout_.Width(cancel));
    layout_.SetLeft(accept, layout_.Left(cancel) - layout_.Width(accept) - 100);
}
