#pragma once

// A tree view as text, for comparing trees in the window tests.

#include "platform/forms/TreeView.h"

#include <QStringList>

#include <functional>

namespace testsecurity {

// Depth first, one line per node: two blanks per level, then key, text, tag and picture
// joined by "|".
inline QStringList TreeLines(const forms::TreeView* tree)
{
    QStringList out;
    std::function<void(forms::TreeNode*, int)> walk = [&](forms::TreeNode* n, int depth) {
        for (; n; n = n->Next()) {
            out << QString(depth * 2, QLatin1Char(' ')) +
                       QStringList{n->Key(), n->Text(), n->Tag(), n->Image()}.join(QLatin1Char('|'));
            walk(n->Child(), depth + 1);
        }
    };
    if (tree->topLevelItemCount() > 0)
        walk(static_cast<forms::TreeNode*>(tree->topLevelItem(0)), 0);
    return out;
}

}  // namespace testsecurity
