#include "platform/forms/FileBoxLook.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <initializer_list>

namespace forms {

namespace {

// The columns of the box's detail view (QFileSystemModel's).
enum Column { Name = 0, Size = 1, Type = 2, Date = 3 };

constexpr int kNameWidth = 260;  // pixels the names have at the least
constexpr int kBoxHeight = 460;  // the box's height at the least
constexpr int kBoxMargins = 60;  // the box's edges, the view's frame and its scroll bar

QFileInfo fileInfoOf(const QModelIndex& index)
{
    if (const auto* model = qobject_cast<const QFileSystemModel*>(index.model()))
        return model->fileInfo(index);
    return QFileInfo(index.data(QFileSystemModel::FilePathRole).toString());
}

// What a cell's text needs beside its own width, as the style draws an item's text.
int textMargin(const QWidget* view)
{
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 6;
}

// A column at least as wide as its title and the widest of the texts it may show.
void fitColumn(QTreeView* tree, int column, std::initializer_list<QString> samples)
{
    QHeaderView* header = tree->header();
    int width = header->sectionSizeHint(column);
    for (const QString& s : samples)
        width = std::max(width, tree->fontMetrics().horizontalAdvance(s) + textMargin(tree));
    header->resizeSection(column, width);
}

}  // namespace

QString FileTypeText(const QFileInfo& info)
{
    if (info.isDir())
        return QStringLiteral("Carpeta");
    if (info.suffix().isEmpty())
        return info.isExecutable() ? QStringLiteral("Programa") : QStringLiteral("Archivo");
    return QStringLiteral("Archivo ") + info.suffix().toUpper();
}

QString FileSizeText(const QFileInfo& info)
{
    if (info.isDir())
        return QString();
    // The suite's numbers: "." for the decimals; 1 KB is 1024 bytes.
    return QLocale::c().formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
}

QString FileDateText(const QDateTime& when)
{
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString FileColumnsDelegate::CellText(const QModelIndex& index) const
{
    const QFileInfo info = fileInfoOf(index);
    switch (index.column()) {
    case Size: return FileSizeText(info);
    case Type: return FileTypeText(info);
    case Date: return FileDateText(info.lastModified());
    default: return index.data().toString();
    }
}

void FileColumnsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != Name)
        option->text = CellText(index);
}

void MakeFileBoxReadable(QFileDialog& box)
{
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setViewMode(QFileDialog::Detail);
    auto* tree = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* side = box.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!tree || !side)
        return;

    auto* columns = new FileColumnsDelegate(tree);
    for (int c : {Size, Type, Date})
        tree->setItemDelegateForColumn(c, columns);
    fitColumn(tree, Size, {QStringLiteral("1023.9 MB"), QStringLiteral("1023 bytes")});
    fitColumn(tree, Type,
              {QStringLiteral("Carpeta"), QStringLiteral("Programa"), QStringLiteral("Archivo XLSX")});
    fitColumn(tree, Date, {QStringLiteral("29/12/2027 23:59")});
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    // Texts longer than the samples (a long suffix) widen their column once they are read.
    if (auto* model = box.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] {
            const QAbstractItemView* view = tree;  // where the hint is public
            for (int c : {Size, Type, Date})
                tree->header()->resizeSection(c, std::max(tree->header()->sectionSize(c),
                                                          view->sizeHintForColumn(c)));
        });

    // The side panel shows each place whole.
    int sideWidth = 0;
    for (int r = 0; r < side->model()->rowCount(); ++r)
        sideWidth = std::max(sideWidth, side->sizeHintForIndex(side->model()->index(r, 0)).width());
    sideWidth += 2 * side->frameWidth() + side->verticalScrollBar()->sizeHint().width();
    side->setMinimumWidth(sideWidth);

    int width = sideWidth + kNameWidth + kBoxMargins;
    for (int c : {Size, Type, Date})
        width += header->sectionSize(c);
    const QSize hint = box.sizeHint();
    box.resize(std::max(width, hint.width()), std::max(kBoxHeight, hint.height()));
}

}  // namespace forms
