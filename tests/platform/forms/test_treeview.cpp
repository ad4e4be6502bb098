// The tree of keyed nodes and the image list, as real widgets offscreen.

#include "tests/support/QtAppBeforeTests.h"
#include "tests/support/Errors.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/ErrObject.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using forms::TreeNode;
using forms::TreeView;

namespace {

using testsupport::errorNumberOf;

// Keys of the tree, depth first, a child's key after its parent's with a "/".
QStringList Shape(const TreeView& t)
{
    QStringList out;
    std::function<void(const TreeNode*, const QString&)> walk = [&](const TreeNode* n, const QString& path) {
        for (; n; n = n->Next()) {
            out << path + n->Key();
            walk(n->Child(), path + n->Key() + QLatin1Char('/'));
        }
    };
    // An empty tree starts the walk at null, so the loop never runs and the result is an empty
    // list.
    walk(t.topLevelItemCount() ? static_cast<const TreeNode*>(t.topLevelItem(0)) : nullptr, QString());
    return out;
}

// What a user's double-click sends: a click, then the double-click.
void DoubleClick(QWidget* viewport, const QPoint& pos)
{
    // The position is in viewport coordinates, the same ones visualItemRect gives.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
}

// GoogleTest builds a new fixture for each test, so no keys or selection pass from one test to the
// next.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        images.AddStandard(forms::StandardPictureNames());
        tree = std::make_unique<TreeView>();
        tree->SetImageList(&images);
        tree->resize(300, 400);
        // The clicks and visualItemRect need a widget that is shown and has a size.
        tree->show();
    }
    // Declared before the tree so that it is destroyed after it: the tree is given this list's
    // address in SetUp.
    forms::ImageList images;
    std::unique_ptr<TreeView> tree;
};

TEST_F(TreeViewTest, KeysAreUniqueAndFreedWithTheirNodes)
{
    auto& nodes = tree->Nodes();
    TreeNode* root = nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu"), QStringLiteral("Carpeta"));
    TreeNode* a = nodes.Add(root, forms::tvwChild, QStringLiteral("1ID"), QStringLiteral("Archivo"));
    nodes.Add(a, forms::tvwChild, QStringLiteral("2ID"), QStringLiteral("Usuarios"));
    // An empty key is no key: two such nodes do not clash, and both are counted.
    nodes.Add(root, forms::tvwChild, QString(), QStringLiteral("sin clave"));
    nodes.Add(root, forms::tvwChild, QString(), QStringLiteral("otra sin clave"));
    EXPECT_EQ(nodes.Count(), 5);

    // A repeated key is refused and nothing is added, wherever it would go.
    EXPECT_EQ(errorNumberOf(
                  [&] { nodes.Add(root, forms::tvwChild, QStringLiteral("2ID"), QStringLiteral("x")); }),
              forms::CollectionErr::KeyNotUnique);
    EXPECT_EQ(errorNumberOf([&] { nodes.Add(QStringLiteral("Todos"), QStringLiteral("x")); }),
              forms::CollectionErr::KeyNotUnique);
    // 2ID sits under 1ID, so the root has three children: 1ID and the two without a key.
    EXPECT_EQ(nodes.Count(), 5);
    EXPECT_EQ(root->Children(), 3);
    EXPECT_TRUE(nodes.Exists(QStringLiteral("2ID")));
    EXPECT_EQ(nodes.Item(QStringLiteral("1ID")), a);
    EXPECT_EQ(errorNumberOf([&] { nodes.Item(QStringLiteral("9ID")); }),
              forms::CollectionErr::ElementNotFound);
    // Find answers null where Item raises. An empty key finds nothing either, although two nodes
    // without a key are in the tree.
    EXPECT_EQ(nodes.Find(QStringLiteral("9ID")), nullptr);
    EXPECT_EQ(nodes.Find(QString()), nullptr);

    // A removed node takes its children's keys with it; they can be used again.
    nodes.Remove(QStringLiteral("1ID"));
    // 1ID and its child 2ID are gone, 5 - 2 = 3. The pointer a must not be used from here on.
    EXPECT_EQ(nodes.Count(), 3);
    EXPECT_FALSE(nodes.Exists(QStringLiteral("2ID")));
    EXPECT_NE(nodes.Add(root, forms::tvwChild, QStringLiteral("2ID"), QStringLiteral("de nuevo")), nullptr);
    nodes.Clear();
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(nodes.Exists(QStringLiteral("Todos")));
    // Adding the root's key again shows that Clear frees the keys along with the nodes.
    EXPECT_NE(nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu")), nullptr);
    EXPECT_EQ(nodes.Count(), 1);
}

// Each case starts from A, B, C at the top level and adds N in relation to one node. Only tvwChild
// puts N below the relative; the others place it among the relative's siblings. So tvwFirst on B
// gives N, A, B, C, while tvwFirst on b1 stays inside B and gives B/N, B/b1.
TEST_F(TreeViewTest, RelationshipsPlaceTheNode)
{
    struct Case {
        const char* relative;  // "" for none
        forms::TreeRelationship rel;
        QStringList shape;
    } cases[] = {
        {"B", forms::tvwChild, {"A", "B", "B/N", "C"}},
        {"B", forms::tvwFirst, {"N", "A", "B", "C"}},
        {"B", forms::tvwLast, {"A", "B", "C", "N"}},
        {"B", forms::tvwNext, {"A", "B", "N", "C"}},
        {"B", forms::tvwPrevious, {"A", "N", "B", "C"}},
        {"C", forms::tvwNext, {"A", "B", "C", "N"}},
        {"A", forms::tvwPrevious, {"N", "A", "B", "C"}},
        {"", forms::tvwFirst, {"N", "A", "B", "C"}},
        {"", forms::tvwNext, {"A", "B", "C", "N"}},
        {"b1", forms::tvwFirst, {"A", "B", "B/N", "B/b1", "C"}},
        {"b1", forms::tvwNext, {"A", "B", "B/b1", "B/N", "C"}},
    };
    for (const Case& c : cases) {
        auto& nodes = tree->Nodes();
        // Without this the second case would be refused, since A, B, C and N would still hold
        // their keys.
        nodes.Clear();
        for (const char* k : {"A", "B", "C"})
            nodes.Add(QString::fromUtf8(k), QString::fromUtf8(k));
        // B gets a child only for the cases placed relative to it, so the other shapes stay flat.
        if (QString::fromUtf8(c.relative) == QLatin1String("b1"))
            nodes.Add(QStringLiteral("B"), forms::tvwChild, QStringLiteral("b1"), QStringLiteral("b1"));
        // With no relative the null node pointer is passed, and N goes to the top level: tvwFirst
        // before A, tvwNext after C. The cast picks the overload that takes a node instead of a
        // key.
        const bool none = !*c.relative;
        if (none)
            nodes.Add(static_cast<TreeNode*>(nullptr), c.rel, QStringLiteral("N"), QStringLiteral("N"));
        else
            nodes.Add(QString::fromUtf8(c.relative), c.rel, QStringLiteral("N"), QStringLiteral("N"));
        QStringList expected = c.shape;
        EXPECT_EQ(Shape(*tree), expected) << c.relative << " " << c.rel;
    }
    // A relative key that is not in the tree is an unknown element; a node of another tree, below,
    // is a bad argument. The two raise different errors.
    EXPECT_EQ(errorNumberOf([&] {
                  tree->Nodes().Add(QStringLiteral("nadie"), forms::tvwChild, QStringLiteral("Z"), QString());
              }),
              forms::CollectionErr::ElementNotFound);
    TreeView other;
    TreeNode* foreign = other.Nodes().Add(QStringLiteral("F"), QStringLiteral("F"));
    EXPECT_EQ(errorNumberOf(
                  [&] { tree->Nodes().Add(foreign, forms::tvwChild, QStringLiteral("Z"), QString()); }),
              vb::ErrNumber::InvalidArgument);
    // Neither refused Add may leave its key taken.
    EXPECT_FALSE(tree->Nodes().Exists(QStringLiteral("Z")));
}

TEST_F(TreeViewTest, NodesKeepTextTagPictureAndFamily)
{
    auto& nodes = tree->Nodes();
    TreeNode* root = nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu"), QStringLiteral("Carpeta"));
    root->SetTag(QStringLiteral("Todos"));
    TreeNode* a = nodes.Add(root, forms::tvwChild, QStringLiteral("5ID"), QStringLiteral("Archivo"),
                            QStringLiteral("CarpetaOk"));
    a->SetTag(QStringLiteral("mnuArchivo"));
    TreeNode* b = nodes.Add(a, forms::tvwChild, QStringLiteral("6ID"), QStringLiteral("Alta"));
    EXPECT_EQ(a->Text(), QStringLiteral("Archivo"));
    EXPECT_EQ(a->Tag(), QStringLiteral("mnuArchivo"));
    EXPECT_EQ(a->Image(), QStringLiteral("CarpetaOk"));
    EXPECT_FALSE(a->icon(0).isNull());
    // b was added without a picture and does not take its parent's.
    EXPECT_TRUE(b->icon(0).isNull());
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(b->Root(), root);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->Child(), a);
    EXPECT_EQ(a->Children(), 1);
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_EQ(b->Previous(), nullptr);

    // A picture the list does not hold is refused, in place and on adding.
    EXPECT_EQ(errorNumberOf([&] { a->SetImage(QStringLiteral("Nada")); }),
              forms::CollectionErr::ElementNotFound);
    // A refused picture leaves the old key in place.
    EXPECT_EQ(a->Image(), QStringLiteral("CarpetaOk"));
    EXPECT_EQ(errorNumberOf([&] {
                  nodes.Add(root, forms::tvwChild, QStringLiteral("7ID"), QString(), QStringLiteral("Nada"));
              }),
              forms::CollectionErr::ElementNotFound);
    // The picture is refused without the new node's key staying behind.
    EXPECT_FALSE(nodes.Exists(QStringLiteral("7ID")));
    // Pixels are compared because QIcon has no equality operator.
    const QImage before = a->icon(0).pixmap(16).toImage();
    a->SetImage(QStringLiteral("Carpeta"));
    EXPECT_NE(a->icon(0).pixmap(16).toImage(), before);

    root->SetExpanded(true);
    EXPECT_TRUE(root->Expanded());
    // Expanding a node does not expand its children.
    EXPECT_FALSE(a->Expanded());
    // Without an image list a picture key is only kept.
    tree->SetImageList(nullptr);
    // The icon goes with the list, but the node keeps its key "Carpeta", from which the icon comes
    // back below.
    EXPECT_TRUE(a->icon(0).isNull());
    b->SetImage(QStringLiteral("Cualquiera"));
    EXPECT_EQ(b->Image(), QStringLiteral("Cualquiera"));
    // b now holds a key this list lacks. Setting the list must still succeed, unlike SetImage with
    // such a key.
    tree->SetImageList(&images);
    EXPECT_FALSE(a->icon(0).isNull());
}

// A level added at once: in order after the children already there, one insertion into the
// view, keys the tree holds (or the list repeats) left out, nodes without a key all kept.
TEST_F(TreeViewTest, ALevelAddedAtOnceKeepsOrderAndKeys)
{
    auto& nodes = tree->Nodes();
    TreeNode* root = nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu"), QStringLiteral("Carpeta"));
    TreeNode* first = nodes.Add(root, forms::tvwChild, QStringLiteral("1ID"), QStringLiteral("Archivo"));
    root->SetExpanded(true);
    // Created after the first two nodes, so it counts only what AddChildren inserts.
    QSignalSpy inserted(tree->model(), &QAbstractItemModel::rowsInserted);

    // Fields are key, text, tag and picture. 2ID, the two without a key and 3ID go in; 1ID is
    // already in the tree and the second 2ID repeats the list, so 4 of 6 are added.
    std::vector<forms::NewNode> level{
        {"2ID", "Ventas", "mnuVentas", "CarpetaOk"}, {"1ID", "otra vez", "x", "Carpeta"},
        {"", "sin clave", "a", "Carpeta"},           {"3ID", "Compras", "mnuCompras", "Carpeta"},
        {"2ID", "repetida", "y", "Carpeta"},         {"", "sin clave", "b", "Carpeta"},
    };
    EXPECT_EQ(nodes.AddChildren(root, level), 4);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Shape(*tree),
              (QStringList{"Todos", "Todos/1ID", "Todos/2ID", "Todos/", "Todos/3ID", "Todos/"}));
    EXPECT_EQ(nodes.Count(), 6);
    // The skipped entry must not touch the node that already has its key: same pointer, same text.
    EXPECT_EQ(nodes.Item(QStringLiteral("1ID")), first);
    EXPECT_EQ(first->Text(), QStringLiteral("Archivo"));
    TreeNode* ventas = nodes.Item(QStringLiteral("2ID"));
    EXPECT_EQ(ventas->Text(), QStringLiteral("Ventas"));
    EXPECT_EQ(ventas->Tag(), QStringLiteral("mnuVentas"));
    EXPECT_EQ(ventas->Image(), QStringLiteral("CarpetaOk"));
    EXPECT_EQ(ventas->Parent(), root);
    EXPECT_EQ(ventas->text(0), QStringLiteral("Ventas"));
    EXPECT_FALSE(ventas->icon(0).isNull());
    EXPECT_EQ(tree->HitTest(tree->visualItemRect(ventas).center()), ventas);

    // A picture the list lacks, or a parent of another tree, adds nothing.
    EXPECT_EQ(errorNumberOf([&] {
                  nodes.AddChildren(root, {{"8ID", "a", "", "Carpeta"}, {"9ID", "b", "", "Nada"}});
              }),
              forms::CollectionErr::ElementNotFound);
    TreeView other;
    TreeNode* foreign = other.Nodes().Add(QStringLiteral("F"), QStringLiteral("F"));
    EXPECT_EQ(errorNumberOf([&] {
                  nodes.AddChildren(foreign, {{"8ID", "a", "", "Carpeta"}});
              }),
              vb::ErrNumber::InvalidArgument);
    // A null parent is refused here, whereas Add takes a null relative as the top level.
    EXPECT_EQ(errorNumberOf([&] {
                  nodes.AddChildren(nullptr, {{"8ID", "a", "", "Carpeta"}});
              }),
              vb::ErrNumber::InvalidArgument);
    EXPECT_FALSE(nodes.Exists(QStringLiteral("8ID")));
    EXPECT_EQ(nodes.Count(), 6);

    // Cleared and built again, the keys are free and the nodes whole.
    nodes.Clear();
    // Clear removed the old root, so the pointer is set anew before it is used as a parent.
    root = nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu"));
    EXPECT_EQ(nodes.AddChildren(root, {{"2ID", "Ventas", "t", "Carpeta"}}), 1);
    EXPECT_EQ(nodes.Item(QStringLiteral("2ID"))->Tag(), QStringLiteral("t"));
    EXPECT_EQ(nodes.Count(), 2);
}

// The view draws a node's text and picture as the node holds them; a change reaches the view.
TEST_F(TreeViewTest, TheViewIsToldOfAChangedTextOrPicture)
{
    auto& nodes = tree->Nodes();
    TreeNode* a = nodes.Add(QStringLiteral("A"), QStringLiteral("Archivo"), QStringLiteral("Carpeta"));
    // Created after Add, so only changes to the existing node count. The count runs on: 1 after
    // the picture, 2 after the text.
    QSignalSpy changed(tree->model(), &QAbstractItemModel::dataChanged);
    const QModelIndex index = tree->model()->index(0, 0);
    // Read through the model's roles, which is where the view gets what it draws.
    const QImage before = index.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();

    a->SetImage(QStringLiteral("CarpetaOk"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(index.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(), before);
    a->SetText(QStringLiteral("Ventas"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QStringLiteral("Ventas"));
    EXPECT_EQ(a->Text(), QStringLiteral("Ventas"));
    // Only the picture key sets the picture.
    a->setIcon(0, QIcon());
    EXPECT_FALSE(a->icon(0).isNull());
}

TEST_F(TreeViewTest, ClicksAndKeysRaiseTheNodeEvents)
{
    auto& nodes = tree->Nodes();
    TreeNode* root = nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu"));
    TreeNode* a = nodes.Add(root, forms::tvwChild, QStringLiteral("1ID"), QStringLiteral("Archivo"));
    TreeNode* b = nodes.Add(root, forms::tvwChild, QStringLiteral("2ID"), QStringLiteral("Ayuda"));
    // Without this a and b would have no visible rectangle to click on.
    root->SetExpanded(true);
    QSignalSpy clicks(tree.get(), &TreeView::NodeClick);
    QSignalSpy doubles(tree.get(), &TreeView::DblClick);
    QWidget* vp = tree->viewport();

    QTest::mouseClick(vp, Qt::LeftButton, {}, tree->visualItemRect(a).center());
    // An ASSERT, because reading the first signal of an empty spy would be out of range.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<TreeNode*>(), a);
    EXPECT_EQ(tree->SelectedItem(), a);
    EXPECT_EQ(tree->HitTest(tree->visualItemRect(b).center()), b);

    DoubleClick(vp, tree->visualItemRect(b).center());
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(tree->SelectedItem(), b);
    // Nothing is edited in place.
    EXPECT_EQ(tree->findChild<QLineEdit*>(), nullptr);
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_EQ(tree->findChild<QLineEdit*>(), nullptr);

    // Beside the nodes: no double-click, the selection stays.
    const QPoint below(10, tree->visualItemRect(b).bottom() + 40);
    // The steps after this mean something only if the point really misses the nodes, hence the
    // ASSERT.
    ASSERT_EQ(tree->HitTest(below), nullptr);
    DoubleClick(vp, below);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(tree->SelectedItem(), b);

    clicks.clear();
    tree->SetSelectedItem(a);
    EXPECT_EQ(clicks.count(), 0);  // code moves raise nothing
    // Unlike SetSelectedItem, moving with the arrow keys raises NodeClick, with the node moved to.
    tree->setFocus();
    QTest::keyClick(tree.get(), Qt::Key_Down);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<TreeNode*>(), b);

    // A typed key raises KeyPress before the tree moves on it; taken (0), the tree never
    // sees it. Keys that type nothing raise none.
    QList<int> teclas;
    // The key comes by reference, so the handler can change what the tree goes on to see.
    QObject::connect(tree.get(), &TreeView::KeyPress, tree.get(), [&](int& k) {
        teclas << k;
        if (k == 'a')
            k = 0;
    });
    tree->SetSelectedItem(b);
    QTest::keyClick(tree.get(), Qt::Key_A);  // the tree's search would move to "Archivo"
    EXPECT_EQ(tree->SelectedItem(), b);
    QTest::keyClick(tree.get(), Qt::Key_Space);
    QTest::keyClick(tree.get(), Qt::Key_Up);
    // Space passes as 32 and Up is not recorded, yet Up still moves the selection from b to a.
    EXPECT_EQ(teclas, (QList<int>{'a', 32}));
    EXPECT_EQ(tree->SelectedItem(), a);
}

TEST_F(TreeViewTest, ANodeRemovedOrTheTreeDestroyedLeavesNothingBehind)
{
    auto& nodes = tree->Nodes();
    TreeNode* root = nodes.Add(QStringLiteral("Todos"), QStringLiteral("Menu"));
    for (int i = 1; i <= 300; ++i)
        nodes.Add(root, forms::tvwChild, QString::number(i) + QStringLiteral("ID"), QString::number(i));
    TreeNode* deep = nodes.Item(QStringLiteral("150ID"));
    nodes.Add(deep, forms::tvwChild, QStringLiteral("h"), QStringLiteral("hijo"));
    // The selection is put inside the branch about to be removed, the case where a stale pointer
    // could be left.
    tree->SetSelectedItem(nodes.Item(QStringLiteral("h")));
    nodes.Remove(deep);
    // Root, 300 children and "h" make 302; removing 150ID takes "h" too, leaving 300.
    EXPECT_EQ(nodes.Count(), 300);
    EXPECT_FALSE(nodes.Exists(QStringLiteral("h")));
    const TreeNode* sel = tree->SelectedItem();
    // Which node is selected afterwards is left open, but it must be none or one the tree still
    // holds under its key.
    EXPECT_TRUE(sel == nullptr || nodes.Find(sel->Key()) == sel);
    // The tree is destroyed while it still holds nodes, not after a Clear.
    tree.reset();
}

TEST(StandardPictures, EachIsOurOwnAtBothSizes)
{
    const QStringList names = forms::StandardPictureNames();
    EXPECT_EQ(names,
              (QStringList{"Carpeta", "CarpetaOk", "Cuenta", "Funcion", "FuncionOk", "User", "UserOk"}));
    QList<QImage> seen;
    for (const QString& n : names) {
        const QIcon icon = forms::StandardPicture(n);
        ASSERT_FALSE(icon.isNull()) << n.toStdString();
        for (int size : {16, 32}) {
            const QImage img = icon.pixmap(size).toImage();
            EXPECT_EQ(img.size(), QSize(size, size)) << n.toStdString();
            // Counts the pixels that are not fully transparent. More than a fifth must be drawn:
            // at least 52 of 256 at size 16, and 205 of 1024 at size 32.
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    opaque += qAlpha(img.pixel(x, y)) > 0;
            EXPECT_GT(opaque, size * size / 5) << n.toStdString();
        }
        const QImage small = icon.pixmap(16).toImage();
        EXPECT_FALSE(seen.contains(small)) << n.toStdString() << " looks like another picture";
        seen << small;
    }
    // Names are case sensitive, and an unknown one gives a null icon instead of an error.
    EXPECT_TRUE(forms::StandardPicture(QStringLiteral("carpeta")).isNull());

    forms::ImageList list;
    list.AddStandard({QStringLiteral("User"), QStringLiteral("UserOk")});
    EXPECT_EQ(list.Keys(), (QStringList{"User", "UserOk"}));
    EXPECT_EQ(errorNumberOf([&] { list.AddStandard({QStringLiteral("User")}); }),
              forms::CollectionErr::KeyNotUnique);
    // "Carpeta" is a standard picture but was not added to this list, so here it is unknown and
    // raises.
    EXPECT_EQ(errorNumberOf([&] { list.Picture(QStringLiteral("Carpeta")); }),
              forms::CollectionErr::ElementNotFound);
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
