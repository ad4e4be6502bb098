#include "security/MenuTree.h"

#include "maintenance/basFunciones.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Runtime.h"
#include "platform/vb/Variant.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace menutree {

const QString kRootKey = QStringLiteral("Todos");
const QString kFolder = QStringLiteral("Carpeta");
const QString kGrantedFolder = QStringLiteral("CarpetaOk");

bool IsGranted(const vb::Variant& flag)
{
    return !flag.isNull() && !flag.isEmpty() && flag.toDouble() != 0;
}

QString FieldText(const ado::Field& field)
{
    const vb::Variant value = field.Value();
    return value.isNull() ? vb::CStr(basFunciones::ValorNoNulo(field)) : value.toString();
}

QString Quoted(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

forms::TreeNode* AddRoot(forms::TreeView& tree)
{
    forms::TreeNode* root = tree.Nodes().Add(kRootKey, QStringLiteral("Menu"), kFolder);
    root->SetTag(kRootKey);
    return root;
}

namespace {

// Clears the filter when the level is done, or when it is left by an error.
class FilterCleared {
public:
    explicit FilterCleared(ado::Recordset& rs) : rs_(rs) {}
    FilterCleared(const FilterCleared&) = delete;
    FilterCleared& operator=(const FilterCleared&) = delete;
    ~FilterCleared()
    {
        if (done_)
            return;
        try {
            rs_.setFilter(QString());
        } catch (...) {
            // The error that left the level is the one reported.
        }
    }
    void Now()
    {
        done_ = true;
        rs_.setFilter(QString());
    }

private:
    ado::Recordset& rs_;
    bool done_ = false;
};

// <id>"ID", the id as text without outer blanks. A whole number, as ids are, is written
// straight into the key's one allocation.
QString keyOf(const ado::Field& id)
{
    const vb::Variant value = id.Value();
    switch (value.type()) {
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::LongLong:
    case vb::VarType::Byte: {
        char text[24];
        char* end = std::to_chars(text, text + 20, value.toLongLong()).ptr;
        *end++ = 'I';
        *end++ = 'D';
        return QString::fromLatin1(text, end - text);
    }
    default: return vb::Trim(FieldText(id)) + QStringLiteral("ID");
    }
}

void step(long* line, long value)
{
    if (line)
        *line = value;
}

}  // namespace

void LoadLevel(forms::TreeView& tree, ado::Recordset& rs, const QString& parentName, forms::TreeNode* parent,
               const NodeStyle& style, long* line)
{
    forms::TreeNodes& nodes = tree.Nodes();
    FilterCleared cleared(rs);
    step(line, 1);
    rs.setFilter(QStringLiteral("Padre = '") + Quoted(parentName) + QLatin1Char('\''));

    step(line, 2);
    // The level reaches the tree in one insertion; the rows read before an error still do.
    std::vector<forms::NewNode> level;
    try {
        const ado::Field& id = rs(QStringLiteral("menuid"));
        const ado::Field& text = rs(QStringLiteral("nombrereal"));
        const ado::Field& tag = rs(QStringLiteral("nombre"));
        const ado::Field* grant = style.grantColumn.isEmpty() ? nullptr : &rs(style.grantColumn);
        level.reserve(size_t(std::max(0L, rs.RecordCount())));
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext()) {
            forms::NewNode n;
            n.key = keyOf(id);
            n.text = style.trimText ? vb::Trim(FieldText(text)) : FieldText(text);
            n.tag = FieldText(tag);
            n.image = grant && IsGranted(grant->Value()) ? kGrantedFolder : kFolder;
            level.push_back(std::move(n));
        }
    } catch (...) {
        if (!level.empty())
            nodes.AddChildren(parent, std::move(level));
        throw;
    }
    nodes.AddChildren(parent, std::move(level));

    step(line, 3);
    if (forms::TreeNode* root = nodes.Find(kRootKey))
        root->SetExpanded(true);

    step(line, 4);
    cleared.Now();
}

}  // namespace menutree
