/*
 * Reads and writes the column and row settings, which live in the model except for the header
 * row's height, kept in the grid. Each method first checks its coordinates, because the model
 * indexes its vectors unchecked. A setter stores the value before it asks live(), so a view that
 * is catching up already finds it; if the view follows, the setter then applies or repaints just
 * what changed.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/forms/Forms.h"
#include "platform/grid/FlexGridModel.h"

#include <QHeaderView>

#include <algorithm>

// Column and row settings of the grid.

namespace grid {

// ---- columns ----

int FlexGrid::ColWidth(int col) const
{
    requireCol(col);
    const ColumnSettings& s = model_->column(col);
    // A stored 0 is returned as 0; only -1 falls through to the default. The hidden flag is not
    // consulted, so a hidden column still reports its width.
    if (s.width >= 0)
        return s.width;
    // The fixed column is drawn by the vertical header, so its default is that header's own size
    // hint.
    if (col < model_->fixedCols())
        return forms::PixelsToTwips(verticalHeader()->sizeHint().width());
    return forms::PixelsToTwips(defaultWidth(col - model_->fixedCols()));
}

void FlexGrid::SetColWidth(int col, int twips)
{
    requireCol(col);
    // Any negative width becomes -1, the default.
    model_->column(col).width = std::max(-1, twips);
    if (live())
        applyColumn(col);
}

bool FlexGrid::ColHidden(int col) const
{
    requireCol(col);
    return model_->column(col).hidden;
}

void FlexGrid::SetColHidden(int col, bool hidden)
{
    requireCol(col);
    model_->column(col).hidden = hidden;
    if (live())
        applyColumn(col);
}

int FlexGrid::ColDataType(int col) const
{
    requireCol(col);
    return model_->column(col).dataType;
}

void FlexGrid::SetColDataType(int col, int type)
{
    requireCol(col);
    model_->column(col).dataType = type;
    // A repaint is enough: the model reads type, format and alignment afresh whenever a cell is
    // drawn.
    if (live())
        viewport()->update();
}

QString FlexGrid::ColFormat(int col) const
{
    requireCol(col);
    return model_->column(col).format;
}

void FlexGrid::SetColFormat(int col, const QString& format)
{
    requireCol(col);
    model_->column(col).format = format;
    if (live())
        viewport()->update();
}

int FlexGrid::ColAlignment(int col) const
{
    requireCol(col);
    return model_->column(col).alignment;
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    requireCol(col);
    model_->column(col).alignment = alignment;
    if (live())
        viewport()->update();
}

int FlexGrid::FixedAlignment(int col) const
{
    requireCol(col);
    return model_->column(col).fixedAlignment;
}

void FlexGrid::SetFixedAlignment(int col, int alignment)
{
    requireCol(col);
    model_->column(col).fixedAlignment = alignment;
    // The fixed column has no section in the horizontal header; column 0 would give section -1.
    if (live() && col >= model_->fixedCols())
        model_->headerChanged(Qt::Horizontal, col - model_->fixedCols(), col - model_->fixedCols());
}

bool FlexGrid::HeaderBold(int col) const
{
    requireCol(col);
    return model_->column(col).headerBold;
}

void FlexGrid::SetHeaderBold(int col, bool bold)
{
    requireCol(col);
    model_->column(col).headerBold = bold;
    if (live() && col >= model_->fixedCols())
        model_->headerChanged(Qt::Horizontal, col - model_->fixedCols(), col - model_->fixedCols());
}

void FlexGrid::SetColTextOf(int col, TextOf textOf)
{
    requireCol(col);
    model_->setTextOf(col, std::move(textOf));
}

// ---- rows ----

int FlexGrid::defaultRowTwips() const
{
    return forms::PixelsToTwips(verticalHeader()->defaultSectionSize());
}

int FlexGrid::RowHeight(int row) const
{
    requireRow(row);
    if (row == 0)
        return headerHeight_ >= 0 ? headerHeight_ : defaultRowTwips();
    const RowSettings& s = model_->rowSettings(row);
    // Hiding wins over the height but does not erase it: a row of 600 twips reports 0 while hidden
    // and 600 once shown again.
    if (s.hidden)
        return 0;
    return s.height >= 0 ? s.height : defaultRowTwips();
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    requireRow(row);
    // The header row is the horizontal header and no model row, so it is applied directly, without
    // live() or the dirty flag.
    if (row == 0) {
        headerHeight_ = std::max(-1, twips);
        applyHeaderRow();
        return;
    }
    model_->rowSettings(row).height = std::max(-1, twips);
    if (live())
        applyRow(row);
    else
        rowsDirty_ = true;
}

bool FlexGrid::RowHidden(int row) const
{
    requireRow(row);
    // The header row never counts as hidden, even with height 0; SetRowHidden ignores it likewise.
    return row > 0 && model_->rowSettings(row).hidden;
}

void FlexGrid::SetRowHidden(int row, bool hidden)
{
    requireRow(row);
    if (row == 0)
        return;
    model_->rowSettings(row).hidden = hidden;
    if (live())
        applyRow(row);
    else
        rowsDirty_ = true;
}

bool FlexGrid::RowIsVisible(int row) const
{
    // Covers both ways to hide a row, since RowHeight gives 0 for a hidden row and for one of
    // height 0.
    return RowHeight(row) > 0;
}

}  // namespace grid
