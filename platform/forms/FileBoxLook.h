#pragma once

// The open and save boxes as a person reads them: Qt's own file dialog (never the desktop's,
// whose language and date format are the desktop's), with the type, size and date columns
// in the suite's words and forms ("Carpeta", "Archivo SKN", "3.5 KB", "04/01/2027 09:34"),
// each column and the side panel wide enough for what they hold.

#include <QDateTime>
#include <QStyledItemDelegate>

class QFileDialog;
class QFileInfo;

namespace forms {

// What a file box shows of a file: its type ("Carpeta", "Programa", "Archivo" and the
// suffix in capitals), its size ("" for a folder; bytes, KB, MB, GB with one decimal) and
// the time it was last changed, "dd/MM/yyyy HH:mm".
QString FileTypeText(const QFileInfo& info);
QString FileSizeText(const QFileInfo& info);
QString FileDateText(const QDateTime& when);

// Draws the size, type and date columns of a file box's detail view with the texts above.
class FileColumnsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text the cell shows.
    QString CellText(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Qt's own dialog in the detail view, with the columns above, each column as wide as its
// title and what it holds, the names taking the rest, and a side panel that shows its
// places whole. Called on a box before it is shown.
void MakeFileBoxReadable(QFileDialog& box);

}  // namespace forms
