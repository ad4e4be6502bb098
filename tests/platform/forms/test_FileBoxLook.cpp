// The open and save boxes as a person reads them: Qt's own dialog in the detail view, the
// type, size and date of each file in the suite's words, and every column and place of the
// side panel wide enough for what it shows.

#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/FileBoxLook.h"
#include "platform/forms/Seams.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {

// A fixed time lets the date column be compared with a literal text. The 17 seconds do not appear
// in it: 04/01/2027 09:01.
const QDateTime kCambio(QDate(2027, 1, 4), QTime(9, 1, 17));

// Builds a folder with known contents and opens a box on it without blocking. A test gives Mirar
// the call that opens the box and the checks to run on it while it is on screen.
class FileBoxLook : public Forms {
protected:
    void SetUp() override
    {
        // The base goes first, since it resets the seams that Mirar then replaces.
        Forms::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // This folder and the three files below are the four rows that Mirar waits for, so adding
        // or removing one means changing that number too.
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("datos")));
        escribir(QStringLiteral("Clasico.skn"), 3584);
        escribir(QStringLiteral("LEAME"), 100);
        escribir(QStringLiteral("programa"), 10);
        // The execute permission tells this file from LEAME, which has no suffix either: one is
        // shown as "Programa", the other as "Archivo".
        QFile(tmp.filePath(QStringLiteral("programa")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A file of so many bytes, last changed at kCambio.
    void escribir(const QString& nombre, int bytes)
    {
        QFile f(tmp.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        // Buffered bytes are written out before the time is set. Left until the file closes, that
        // write would change the modification time again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(kCambio, QFileDevice::FileModificationTime));
    }

    // The box a call opens, shown once its folder is read, handed to `mirar`; then cancelled.
    void Mirar(const std::function<void()>& abrir, const std::function<void(QFileDialog&)>& mirar)
    {
        int vistas = 0;
        // Takes the place of the modal run: the box is shown, checked and answered as rejected, so
        // the call under test returns without a user. The return type is int on both paths, as the
        // lambda needs one deduced type.
        forms::seams().showModal = [&](QDialog* d) {
            auto* box = qobject_cast<QFileDialog*>(d);
            EXPECT_NE(box, nullptr);
            auto* tree = box ? box->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            EXPECT_NE(tree, nullptr);
            if (!tree)
                return int(QDialog::Rejected);
            ++vistas;
            box->show();
            // QFileSystemModel reads the folder in the background, so the rows arrive some time
            // after the box is shown. The wait gives up after 5 seconds.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 4; }, 5000));
            // Lets pending layout work finish before widths are measured.
            QCoreApplication::processEvents();
            mirar(*box);
            return int(QDialog::Rejected);
        };
        abrir();
        // Without this count a call that never opened its box would pass, as none of the checks
        // would have run.
        EXPECT_EQ(vistas, 1);
    }

    // Creating files inside a folder changes its time, so it cannot be a fixed text like that of
    // the files. It is read from the disk when the check runs.
    QString FechaDeDatos() const
    {
        return forms::FileDateText(QFileInfo(tmp.filePath(QStringLiteral("datos"))).lastModified());
    }

    QTemporaryDir tmp;
};

// What each column says of a folder, a file with a suffix, one without and a program.
void CheckColumns(QFileDialog& box, const QString& fechaDeDatos)
{
    EXPECT_TRUE(box.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(box.viewMode(), QFileDialog::Detail);
    auto* tree = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    // One delegate answers for columns 1 to 3. Its CellText is compared, not the model's data,
    // because it holds the words the box puts in place of Qt's.
    auto* columnas = qobject_cast<forms::FileColumnsDelegate*>(tree->itemDelegateForColumn(2));
    ASSERT_NE(columnas, nullptr);
    QStringList filas;
    const QModelIndex raiz = tree->rootIndex();
    for (int r = 0; r < tree->model()->rowCount(raiz); ++r) {
        QStringList fila{tree->model()->index(r, 0, raiz).data().toString()};
        for (int c = 1; c <= 3; ++c)
            fila << columnas->CellText(tree->model()->index(r, c, raiz));
        filas << fila.join(u'|');
    }
    // Sorting makes the check independent of the order on screen. Capitals sort before small
    // letters, which puts LEAME ahead of datos. The 3584 bytes divided by 1024 give 3.5 kB, and
    // the folder has no size.
    filas.sort();
    EXPECT_EQ(filas,
              (QStringList{"Clasico.skn|3.5 kB|Archivo SKN|04/01/2027 09:01",
                           "LEAME|100 bytes|Archivo|04/01/2027 09:01", "datos||Carpeta|" + fechaDeDatos,
                           "programa|10 bytes|Programa|04/01/2027 09:01"}));
}

// Every column as wide as its title and each of its cells; each place of the side panel
// whole.
void CheckWidths(QFileDialog& box)
{
    auto* tree = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    QHeaderView* h = tree->header();
    const QModelIndex raiz = tree->rootIndex();
    for (int c = 0; c < h->count(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(h->isSectionHidden(c));
        EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << "the title";
        // A column without a delegate of its own is drawn by the tree's, so that one has to be
        // asked for the size.
        QAbstractItemDelegate* delegado = tree->itemDelegateForColumn(c) ? tree->itemDelegateForColumn(c)
                                                                         : tree->itemDelegate();
        for (int r = 0; r < tree->model()->rowCount(raiz); ++r) {
            const QModelIndex i = tree->model()->index(r, c, raiz);
            QStyleOptionViewItem opt;
            opt.initFrom(tree);
            // The icon takes part of the cell's width. When the tree sets no icon size, 16 by 16
            // stands in for it.
            opt.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
            EXPECT_GE(h->sectionSize(c), delegado->sizeHint(opt, i).width())
                << i.data().toString().toStdString();
        }
    }
    // The start of the last column plus its width must fit in the viewport, or the user would have
    // to scroll sideways to read the date.
    EXPECT_LE(h->sectionViewportPosition(3) + h->sectionSize(3), tree->viewport()->width())
        << "no column beyond";
    auto* lado = box.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(lado, nullptr);
    for (int r = 0; r < lado->model()->rowCount(); ++r) {
        const QModelIndex i = lado->model()->index(r, 0);
        EXPECT_LE(lado->sizeHintForIndex(i).width(), lado->viewport()->width())
            << i.data().toString().toStdString();
    }
}

TEST_F(FileBoxLook, TheOpenBoxSpeaksTheSuitesWordsAndShowsEveryColumnWhole)
{
    Mirar([&] { forms::OpenFileBox(QStringLiteral("Cambiar Skin"), QString(), tmp.path()); },
          [&](QFileDialog& box) {
              CheckColumns(box, FechaDeDatos());
              CheckWidths(box);
          });
}

TEST_F(FileBoxLook, TheSaveBoxToo)
{
    Mirar(
        [&] {
            // The proposed informe.rtf does not exist in the folder and the filter accepts every
            // name, so the box still lists the same four rows.
            forms::SaveFileBox(QStringLiteral("Guardar como"), QStringLiteral("Todos|*"),
                               tmp.filePath(QStringLiteral("informe.rtf")));
        },
        [&](QFileDialog& box) {
            CheckColumns(box, FechaDeDatos());
            CheckWidths(box);
        });
}

// Needs no fixture, since these functions only turn values into text. An invalid date gives an
// empty text, and the root folder counts as a folder although its path has no file name.
TEST(FileBoxTexts, TypeSizeAndDate)
{
    EXPECT_EQ(forms::FileDateText(QDateTime(QDate(2027, 12, 29), QTime(23, 59, 58))), "29/12/2027 23:59");
    EXPECT_EQ(forms::FileDateText(QDateTime()), "");
    EXPECT_EQ(forms::FileTypeText(QFileInfo(QStringLiteral("/"))), "Carpeta");
}

}  // namespace
