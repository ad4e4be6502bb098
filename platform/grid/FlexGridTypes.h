#pragma once

// Setting values of the flex grid, with the numbers callers compare against, and the
// cells handed to AddItem.

#include "platform/vb/Variant.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace grid {

// How a value handed to a column reads as text.
using TextOf = std::function<QString(const vb::Variant&)>;

// A cell handed to a row: a text, or a value whose column writes its text when it is
// first read. A value is moved into the grid.
struct GridCell {
    GridCell(QStringView t) : text(t) {}
    GridCell(const QString& t) : text(t) {}
    GridCell(vb::Variant& v) : value(&v) {}
    QStringView text;
    vb::Variant* value = nullptr;
};

// ColDataType
enum DataTypeSettings : int {
    flexDTEmpty = 0,
    flexDTDate = 7,
    flexDTString = 8,
    flexDTBoolean = 11,
};

// ColAlignment, FixedAlignment
enum AlignmentSettings : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,  // numbers right, text left
};

// Sort
enum SortSettings : int {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
};

// SelectionMode
enum SelectionModeSettings : int {
    flexSelectionFree = 0,
    flexSelectionByRow = 1,
    flexSelectionByColumn = 2,
};

// Button of MouseDown
enum MouseButtonSettings : int {
    vbLeftButton = 1,
    vbRightButton = 2,
    vbMiddleButton = 4,
};

}  // namespace grid
