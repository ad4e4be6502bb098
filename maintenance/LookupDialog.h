#pragma once

// What the two lookup dialogs (Ayudas_Gral and Ayudas_Gral2) share: a fixed frame with a
// close box, the places in twips with the designed size as the client area, the width and
// format a column of each type takes, and how the dialog widens itself to its columns.

#include "platform/forms/FormBase.h"
#include "platform/forms/TwipsLayout.h"

#include <QDialog>
#include <QString>

class QFontMetrics;
class QPushButton;

namespace grid {
class FlexGrid;
}

class LookupDialog : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    // The layout in twips as the dialog set it; the dialog's width and height are its client area.
    const forms::TwipsLayout& Twips() const { return layout_; }

protected:
    // The form's name and its designed size; the program's error handler when none is
    // installed yet.
    LookupDialog(const QString& formName, double width, double height, QWidget* parent);

    // A column's width in twips: textChars letters "O" of the dialog's font for a text
    // column, ten for any other.
    static int ColumnWidth(const QFontMetrics& metrics, int adoType, int textChars);
    // Text to the left; numbers to the right, whole ones without decimals; with asDate the
    // day first and centred. The title centred.
    static void FormatColumn(grid::FlexGrid* grid, int col, int adoType, bool asDate);
    // Columns wider than the dialog less room widen it to their total and 800 more, as far
    // as the main window's width (the screen's without one); the grid takes the dialog's
    // width less 200, the two buttons its right end.
    void FitToColumns(grid::FlexGrid* grid, QPushButton* accept, QPushButton* cancel, double total,
                      double room);

    forms::TwipsLayout layout_;
};
