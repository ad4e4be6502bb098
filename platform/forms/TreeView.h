#pragma once

// A tree of keyed nodes, in the shape of the common controls' tree view: each node has a key
// (unique in the tree, or empty), a text, a tag and the key of its picture in the tree's image
// list. Node texts are not edited in place. A node keeps its text and picture key itself and
// gives the picture to the view only when a row is drawn, so a large level costs little more
// than its keys.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>

#include <cstddef>
#include <vector>

namespace forms {

class ImageList;
class TreeView;

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeNode : public QTreeWidgetItem {
public:
    ~TreeNode() override;

    const QString& Key() const { return key_; }
    QString Text() const { return text_; }
    void SetText(const QString& text) { setText(0, text); }
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    const QString& Image() const { return image_; }
    // Raises ElementNotFound when the tree has an image list without that key.
    void SetImage(const QString& key);

    int Children() const { return childCount(); }
    TreeNode* Child() const;     // the first child, or null
    TreeNode* Next() const;      // the next sibling, or null
    TreeNode* Previous() const;  // the previous sibling, or null
    TreeNode* Parent() const;    // null for a top-level node
    TreeNode* Root() const;      // the top-level node of this node's branch
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }

    // Column 0's text and picture come from the node's own text and picture key.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

    // Nodes come and go by the thousand with each level: their memory is kept and reused.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size);

private:
    friend class TreeNodes;
    friend class TreeView;
    TreeNode(TreeView* tree, QString key, QString text, QString image);
    QIcon picture() const;
    TreeView* tree_;
    QString key_;
    QString text_;
    QString tag_;
    QString image_;
};

// One node of a level added at once (TreeNodes::AddChildren).
struct NewNode {
    QString key;
    QString text;
    QString tag;
    QString image;
};

// The Nodes collection of a tree: every node of it, at any depth.
class TreeNodes {
public:
    // Adds a top-level node after the last one.
    TreeNode* Add(const QString& key, const QString& text, const QString& image = QString());
    // Adds a node by its relation to another: tvwChild as its last child, tvwFirst / tvwLast
    // as the first / last of its siblings, tvwNext / tvwPrevious right after / before it.
    // A null relative adds a top-level node (tvwFirst or else last). A repeated non-empty key
    // raises KeyNotUnique and adds nothing.
    TreeNode* Add(TreeNode* relative, TreeRelationship relationship, const QString& key, const QString& text,
                  const QString& image = QString());
    // The same, with the relative given by key (ElementNotFound when there is none).
    TreeNode* Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                  const QString& text, const QString& image = QString());
    // Adds the nodes, in order, as the last children of the parent, in one insertion into the
    // view; their texts are moved into the tree. A node whose key the tree already holds, or
    // an earlier node of the list, is left out. A picture the image list lacks raises
    // ElementNotFound and adds nothing. Returns how many were added.
    int AddChildren(TreeNode* parent, std::vector<NewNode> nodes);

    TreeNode* Item(const QString& key) const;  // raises ElementNotFound
    TreeNode* Find(const QString& key) const;  // null when there is none
    bool Exists(const QString& key) const { return Find(key) != nullptr; }
    int Count() const { return count_; }
    // Removes a node with its children; their keys may be used again.
    void Remove(const QString& key);
    void Remove(TreeNode* node);
    void Clear();

private:
    friend class TreeView;
    friend class TreeNode;
    explicit TreeNodes(TreeView* tree) : tree_(tree) {}
    TreeView* tree_;
    QHash<QString, TreeNode*> byKey_;
    int count_ = 0;
};

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    TreeNodes& Nodes() { return nodes_; }
    const TreeNodes& Nodes() const { return nodes_; }
    TreeNode* SelectedItem() const;
    void SetSelectedItem(TreeNode* node);

    // The pictures of the nodes; set before nodes take pictures. Not owned.
    void SetImageList(const ImageList* list);
    const ImageList* GetImageList() const { return images_; }

    // The node at a point of the viewport, or null.
    TreeNode* HitTest(const QPoint& viewportPos) const;

signals:
    // The user clicked a node, or moved to it with the keyboard; it is the selected node.
    void NodeClick(forms::TreeNode* node);
    // The user double-clicked a node, which is then the selected node. A double-click
    // beside the nodes raises nothing.
    void DblClick();
    // A key that types a character (Space 32, Enter 13 ...), before the tree acts on it; a
    // handler that sets it to 0 takes the key.
    void KeyPress(int& KeyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TreeNode;
    friend class TreeNodes;
    TreeNodes nodes_;
    const ImageList* images_ = nullptr;
    bool closing_ = false;
};

}  // namespace forms
