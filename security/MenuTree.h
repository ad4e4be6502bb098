#pragma once

// The menu trees of the profile editor, the function browser and the menu tree editor, and
// the small readings they share. Each tree has a root "Menu" (key and tag "Todos", picture
// "Carpeta"); an item's node has the key <menuid>"ID", the text nombrereal, the tag nombre
// and stands under the node whose tag is its padre. A level is added when its node is
// first clicked.

#include <QString>

namespace ado {
class Field;
class Recordset;
}  // namespace ado
namespace forms {
class TreeNode;
class TreeView;
}  // namespace forms
namespace vb {
class Variant;
}  // namespace vb

namespace menutree {

extern const QString kRootKey;        // "Todos", the root's key and tag
extern const QString kFolder;         // "Carpeta"
extern const QString kGrantedFolder;  // "CarpetaOk"

// A grant flag: 0, Null or Empty is not granted, any other value is.
bool IsGranted(const vb::Variant& flag);
// A field's value as text, Null as "".
QString FieldText(const ado::Field& field);
// A text to stand between single quotes in a criterion: each quote in it doubled, so that it
// matches itself.
QString Quoted(QString text);

// Adds the root, the first node of the tree.
forms::TreeNode* AddRoot(forms::TreeView& tree);

// What differs between the windows' nodes.
struct NodeStyle {
    // The grant flag's column: "CarpetaOk" for a granted row, "Carpeta" otherwise; "" draws
    // every node "Carpeta".
    QString grantColumn;
    // The text without its outer blanks.
    bool trimText = false;
};

// Adds under `parent` the rows of `rs` whose Padre is `parentName`, in the recordset's order,
// and expands the root. A row whose key is in the tree already is left out: its node stands
// under an earlier item of the same name. The filter this sets is cleared on every way out;
// an error while clearing it after another error is dropped, the first one is what is
// reported. `line`, when given, follows the step: 1 filter, 2 rows, 3 root, 4 filter cleared.
void LoadLevel(forms::TreeView& tree, ado::Recordset& rs, const QString& parentName, forms::TreeNode* parent,
               const NodeStyle& style, long* line = nullptr);

}  // namespace menutree
