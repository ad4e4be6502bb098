/*
 * Builds a keyed tree on QTreeWidget, whose nodes hold their own key, text and picture key. Qt's
 * item tree owns the nodes, while byKey_ and count_ in TreeNodes mirror it for lookup by key and
 * have to stay in step with it. The adding methods update both, and a node's destructor takes
 * itself out again, so deleting a subtree needs no further work. While closing_ is set the
 * destructors skip this, and Clear resets both at once. Memory for nodes comes from a free list
 * shared by the trees, and TreeView turns Qt's clicks and keys into its signals.
 */
#include "platform/forms/TreeView.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/Keys.h"
#include "platform/vb/ErrObject.h"

#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace forms {

namespace {

// The type number marks items made as TreeNode, so asNode can cast statically and gives null for
// any other item.
constexpr int kNodeType = QTreeWidgetItem::UserType + 15;

TreeNode* asNode(QTreeWidgetItem* item)
{
    return item && item->type() == kNodeType ? static_cast<TreeNode*>(item) : nullptr;
}

void checkPicture(const TreeView* tree, const QString& key)
{
    // An empty key means no picture, and without an image list there is nothing to check against,
    // so both pass. TreeNode::picture looks the key up again later.
    if (!key.isEmpty() && tree->GetImageList() && !tree->GetImageList()->Exists(key))
        RaiseCollectionError(CollectionErr::ElementNotFound);
}

// Blocks of node-sized slots, with a list of the free ones. Nodes live on the user-interface
// thread, as the views that hold them.
class NodeMemory {
public:
    void* take()
    {
        if (!free_)
            grow();
        Slot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    void give(void* memory)
    {
        // The node is already destroyed here, so its bytes can hold the link. The slot given back
        // last is the first to be taken again.
        auto* slot = static_cast<Slot*>(memory);
        slot->next = free_;
        free_ = slot;
    }

private:
    // A free slot keeps its link in the same bytes a live node occupies, so the free list needs no
    // memory of its own.
    union Slot {
        Slot* next;
        alignas(TreeNode) unsigned char bytes[sizeof(TreeNode)];
    };
    void grow()
    {
        // Each block twice the last, from 64 slots up to 4,096.
        const std::size_t count = blocks_.empty() ? 64 : std::min<std::size_t>(4096, sizes_.back() * 2);
        blocks_.push_back(std::make_unique<Slot[]>(count));
        sizes_.push_back(count);
        Slot* block = blocks_.back().get();
        // Linked from the back, so that take hands the slots out in ascending order and nodes made
        // in a row lie side by side.
        for (std::size_t i = count; i-- > 0;) {
            block[i].next = free_;
            free_ = &block[i];
        }
    }
    // Blocks are kept once made; give returns a slot to the list but never a block to the heap.
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<std::size_t> sizes_;
    Slot* free_ = nullptr;
};

// Never destroyed: a node may outlive the statics of this file.
NodeMemory& nodeMemory()
{
    static NodeMemory* memory = new NodeMemory;
    return *memory;
}

}  // namespace

// ---- nodes --------------------------------------------------------------------------------

void* TreeNode::operator new(std::size_t size)
{
    // A derived class of another size does not fit a slot and uses the global heap. operator
    // delete has to make the same choice from the same size.
    return size == sizeof(TreeNode) ? nodeMemory().take() : ::operator new(size);
}

void TreeNode::operator delete(void* node, std::size_t size)
{
    // QTreeWidgetItem's destructor is virtual, so the size passed in is that of the object's real
    // type, even when it is deleted through a base pointer.
    if (size == sizeof(TreeNode))
        nodeMemory().give(node);
    else
        ::operator delete(node);
}

TreeNode::TreeNode(TreeView* tree, QString key, QString text, QString image)
    : QTreeWidgetItem(kNodeType),
      tree_(tree),
      key_(std::move(key)),
      text_(std::move(text)),
      image_(std::move(image))
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

TreeNode::~TreeNode()
{
    // A tree that is clearing itself forgets all its keys at once.
    if (!tree_ || tree_->closing_)
        return;
    TreeNodes& nodes = tree_->nodes_;
    // The base destructor deletes the children after this body, and each of them runs these lines
    // for itself: deleting a node with 3 descendants lowers count_ by 4.
    --nodes.count_;
    if (!key_.isEmpty()) {
        auto it = nodes.byKey_.find(key_);
        // The entry goes only if it points to this very node, so another node under the same key
        // would keep its place.
        if (it != nodes.byKey_.end() && it.value() == this)
            nodes.byKey_.erase(it);
    }
}

void TreeNode::SetImage(const QString& key)
{
    // Raises before anything changes, so an unknown key leaves the node with its old picture.
    checkPicture(tree_, key);
    image_ = key;
    emitDataChanged();
}

QIcon TreeNode::picture() const
{
    // Looked up at each request, so a key that the present list lacks gives an empty icon and no
    // error.
    const ImageList* list = tree_ ? tree_->GetImageList() : nullptr;
    return list && list->Exists(image_) ? list->Picture(image_) : QIcon();
}

QVariant TreeNode::data(int column, int role) const
{
    if (column == 0) {
        // The text lives in text_ alone; the base class never stores it, and setData below has to
        // catch the same two roles.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text_;
        if (role == Qt::DecorationRole)
            return picture();
    }
    return QTreeWidgetItem::data(column, role);
}

void TreeNode::setData(int column, int role, const QVariant& value)
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        text_ = value.toString();
        // The base setData, which would tell the view, is not reached on this path.
        emitDataChanged();
        return;
    }
    // The picture follows the picture key alone.
    if (column == 0 && role == Qt::DecorationRole)
        return;
    QTreeWidgetItem::setData(column, role, value);
}

TreeNode* TreeNode::Child() const
{
    return childCount() > 0 ? asNode(child(0)) : nullptr;
}

TreeNode* TreeNode::Next() const
{
    QTreeWidgetItem* p = parent();
    // Qt gives a top-level item no parent, so its siblings have to be asked from the tree widget
    // below.
    if (p) {
        const int i = p->indexOfChild(const_cast<TreeNode*>(this));
        return i + 1 < p->childCount() ? asNode(p->child(i + 1)) : nullptr;
    }
    QTreeWidget* t = treeWidget();
    if (!t)
        return nullptr;
    const int i = t->indexOfTopLevelItem(const_cast<TreeNode*>(this));
    return i + 1 < t->topLevelItemCount() ? asNode(t->topLevelItem(i + 1)) : nullptr;
}

TreeNode* TreeNode::Previous() const
{
    QTreeWidgetItem* p = parent();
    if (p) {
        const int i = p->indexOfChild(const_cast<TreeNode*>(this));
        return i > 0 ? asNode(p->child(i - 1)) : nullptr;
    }
    QTreeWidget* t = treeWidget();
    if (!t)
        return nullptr;
    const int i = t->indexOfTopLevelItem(const_cast<TreeNode*>(this));
    return i > 0 ? asNode(t->topLevelItem(i - 1)) : nullptr;
}

TreeNode* TreeNode::Parent() const
{
    return asNode(parent());
}

TreeNode* TreeNode::Root() const
{
    const QTreeWidgetItem* n = this;
    while (n->parent())
        n = n->parent();
    return asNode(const_cast<QTreeWidgetItem*>(n));
}

// ---- the collection -------------------------------------------------------------------------

TreeNode* TreeNodes::Add(const QString& key, const QString& text, const QString& image)
{
    return Add(static_cast<TreeNode*>(nullptr), tvwLast, key, text, image);
}

TreeNode* TreeNodes::Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                         const QString& text, const QString& image)
{
    // Item raises for an empty or unknown key, so a relative that cannot be found is not mistaken
    // for the top level.
    return Add(Item(relativeKey), relationship, key, text, image);
}

TreeNode* TreeNodes::Add(TreeNode* relative, TreeRelationship relationship, const QString& key,
                         const QString& text, const QString& image)
{
    // The checks come before the node is made, so a raise leaves the tree as it was and nothing to
    // free.
    if (relative && relative->treeWidget() != tree_)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    if (relationship < tvwFirst || relationship > tvwChild)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    if (!key.isEmpty() && byKey_.contains(key))
        RaiseCollectionError(CollectionErr::KeyNotUnique);
    checkPicture(tree_, image);

    auto* node = new TreeNode(tree_, key, text, image);
    // The new node becomes a sibling of the relative unless tvwChild is asked for; a null parent
    // stands for the top level.
    QTreeWidgetItem* parent = relative ? relative->parent() : nullptr;
    auto insertAt = [&](int index) {
        if (parent)
            parent->insertChild(index, node);
        else
            tree_->insertTopLevelItem(index, node);
    };
    const int siblings = parent ? parent->childCount() : tree_->topLevelItemCount();
    // The relative's index before the insertion. With the relative at 2, tvwNext inserts at 3, and
    // tvwPrevious inserts at 2 and pushes the relative to 3. The -1 is not used as an index, since
    // both cases need a relative.
    const int at = !relative ? -1
                   : parent  ? parent->indexOfChild(relative)
                             : tree_->indexOfTopLevelItem(relative);
    // Without a relative, everything but tvwFirst falls through to the last branch and is appended
    // at the top level.
    if (relative && relationship == tvwChild)
        relative->addChild(node);
    else if (relationship == tvwFirst)
        insertAt(0);
    else if (relative && relationship == tvwNext)
        insertAt(at + 1);
    else if (relative && relationship == tvwPrevious)
        insertAt(at);
    else
        insertAt(siblings);
    ++count_;
    if (!key.isEmpty())
        byKey_.insert(key, node);
    return node;
}

int TreeNodes::AddChildren(TreeNode* parent, std::vector<NewNode> nodes)
{
    if (!parent || parent->treeWidget() != tree_)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    // A level draws from one or two pictures: each is looked up once.
    const QString* checked = nullptr;
    // All pictures are checked before the first node is made, so a raise adds nothing. Only a
    // change of key costs a lookup: a, a, b, a takes three.
    for (const NewNode& n : nodes) {
        if (!checked || n.image != *checked) {
            checkPicture(tree_, n.image);
            checked = &n.image;
        }
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(nodes.size()));
    byKey_.reserve(byKey_.size() + qsizetype(nodes.size()));
    for (NewNode& n : nodes) {
        TreeNode** slot = nullptr;
        if (!n.key.isEmpty()) {
            // The index operator puts in a null entry for a new key. An entry that is not null
            // means the key is taken, in the tree or earlier in this batch, and the node is left
            // out: keys a, b, a add two nodes if the tree has neither.
            slot = &byKey_[n.key];
            if (*slot)
                continue;
        }
        auto* node = new TreeNode(tree_, std::move(n.key), std::move(n.text), std::move(n.image));
        node->tag_ = std::move(n.tag);
        // The pointer into byKey_ is still good here, because nothing was inserted in the map
        // since it was taken.
        if (slot)
            *slot = node;
        items.append(node);
    }
    // Inserted while detached, the nodes reach the view in one step.
    parent->addChildren(items);
    count_ += int(items.size());
    // Smaller than the number handed in when some keys were already taken.
    return int(items.size());
}

TreeNode* TreeNodes::Find(const QString& key) const
{
    // Nodes without a key are never entered in byKey_, so they can be reached only by pointer.
    return key.isEmpty() ? nullptr : byKey_.value(key, nullptr);
}

TreeNode* TreeNodes::Item(const QString& key) const
{
    TreeNode* n = Find(key);
    if (!n)
        RaiseCollectionError(CollectionErr::ElementNotFound);
    return n;
}

void TreeNodes::Remove(const QString& key)
{
    Remove(Item(key));
}

void TreeNodes::Remove(TreeNode* node)
{
    if (!node || node->treeWidget() != tree_)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    // The base destructor takes the item out of the view and deletes what lies below it; each
    // node's own destructor corrects the count and the keys.
    delete node;
}

void TreeNodes::Clear()
{
    // With the flag up, no node looks itself up in byKey_ as it goes; the map and the count are
    // reset in one step below.
    tree_->closing_ = true;
    tree_->clear();
    tree_->closing_ = false;
    byKey_.clear();
    count_ = 0;
}

// ---- the view -----------------------------------------------------------------------------

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent), nodes_(this)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // Lets the view take one row's height for all of them and spares measuring each row in a large
    // tree.
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (TreeNode* n = asNode(item))
            emit NodeClick(n);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (TreeNode* n = asNode(item)) {
            // Made current before the signal, so that SelectedItem gives the double-clicked node
            // inside the handler.
            setCurrentItem(n);
            emit DblClick();
        }
    });
}

TreeView::~TreeView()
{
    // The nodes go while the tree is whole, so none of them looks back into a dead one.
    closing_ = true;
    // nodes_ is a member and is destroyed before the QTreeWidget base, which would otherwise
    // delete the nodes after it.
    clear();
}

TreeNode* TreeView::SelectedItem() const
{
    return asNode(currentItem());
}

void TreeView::SetSelectedItem(TreeNode* node)
{
    if (node && node->treeWidget() != this)
        vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
    setCurrentItem(node);
}

void TreeView::SetImageList(const ImageList* list)
{
    images_ = list;
    // The nodes ask the list for their pictures as they are drawn.
    viewport()->update();
}

TreeNode* TreeView::HitTest(const QPoint& viewportPos) const
{
    return asNode(itemAt(viewportPos));
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    // A key that types a character first goes to the window's KeyPress, which may take it.
    if (int ascii = VbKeyAscii(event); ascii != 0) {
        // The handler changes a copy of the code: 0 takes the key, and any other value lets the
        // event go on as it came.
        emit KeyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    // A key that moves to another node counts as a click on it; comparing before and after keeps
    // other keys from raising NodeClick.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != before)
        if (TreeNode* n = asNode(currentItem()))
            emit NodeClick(n);
}

}  // namespace forms
