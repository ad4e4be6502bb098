#pragma once

// The preview's toolbar as a list of tools addressed by position from 0. A report sets it up
// once; the preview shows the tools that are switched on, in order.

#include <QString>

#include <vector>

namespace report {

// What an engine tool does; added tools do nothing of their own.
enum class ToolAction {
    None,
    Contents,  // shows or hides the contents pane
    Print,     // prints through the printer dialog
    Copy,      // copies the page in sight
    Find,      // finds a text
    SinglePage,
    MultiplePages,
    ZoomOut,
    ZoomIn,
    ZoomBox,  // the zoom list
    PreviousPage,
    NextPage,
    PageBox,  // the page number box
    Back,     // the page shown before
    Forward,
};

// Tool types: a button, a two-state button, a separator, a list, a text box.
namespace ToolType {
constexpr int Button = 0, Check = 1, Separator = 2, List = 3, Edit = 4;
}

struct Tool {
    QString Caption;
    QString ToolTip;
    int Type = ToolType::Button;
    bool Enabled = true;  // off: the preview neither shows the tool nor runs its action
    ToolAction Action = ToolAction::None;
};

class PreviewToolbar {
public:
    PreviewToolbar();  // the engine's 21 tools

    int Count() const { return int(tools_.size()); }
    Tool& Tools(int index);  // raises 9 out of range
    const Tool& Tools(int index) const;
    // A new tool at the position; the tools from there on move one place up.
    Tool& Insert(int index, const QString& caption);
    Tool& Add(const QString& caption);

private:
    std::vector<Tool> tools_;
};

}  // namespace report
