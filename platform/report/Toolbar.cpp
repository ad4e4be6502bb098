/*
 * Builds the preview's default list of tools and lets callers read, change and extend it. A tool
 * is known by its position alone, so an insertion shifts the index of those after it. Reading and
 * inserting check the index first and raise run-time error 9 when it is out of range. The
 * references handed out point into a vector, so a later insertion or addition can leave them
 * dangling.
 */
#include "platform/report/Toolbar.h"

#include "platform/vb/ErrObject.h"

namespace report {

// The order here is the numbering callers use, so a new default tool in the middle would renumber
// the rest.
PreviewToolbar::PreviewToolbar()
{
    using A = ToolAction;
    namespace T = ToolType;
    // Texts are decoded as UTF-8 because the tips have accented letters.
    auto tool = [this](const char* caption, const char* tip, int type, ToolAction action) {
        tools_.push_back({QString::fromUtf8(caption), QString::fromUtf8(tip), type, true, action});
    };
    tool("", "Contenido del reporte", T::Check, A::Contents);      // 0
    tool("", "", T::Separator, A::None);                           // 1
    tool("Imprimir...", "Imprimir", T::Button, A::Print);          // 2
    tool("", "Copiar la página", T::Button, A::Copy);              // 3
    tool("", "", T::Separator, A::None);                           // 4
    tool("", "", T::Separator, A::None);                           // 5
    tool("Buscar...", "Buscar texto", T::Button, A::Find);         // 6
    tool("", "", T::Separator, A::None);                           // 7
    tool("1", "Ver una página", T::Check, A::SinglePage);          // 8
    tool("2+", "Ver varias páginas", T::Check, A::MultiplePages);  // 9
    tool("", "", T::Separator, A::None);                           // 10
    tool("-", "Reducir", T::Button, A::ZoomOut);                   // 11
    tool("+", "Ampliar", T::Button, A::ZoomIn);                    // 12
    tool("", "Zoom", T::List, A::ZoomBox);                         // 13
    tool("", "", T::Separator, A::None);                           // 14
    tool("<", "Anterior", T::Button, A::PreviousPage);             // 15
    tool(">", "Siguiente", T::Button, A::NextPage);                // 16
    tool("", "Página", T::Edit, A::PageBox);                       // 17
    tool("", "", T::Separator, A::None);                           // 18
    tool("<<", "Volver", T::Button, A::Back);                      // 19
    tool(">>", "Avanzar", T::Button, A::Forward);                  // 20
}

Tool& PreviewToolbar::Tools(int index)
{
    if (index < 0 || index >= Count())
        vb::RaiseRuntime(9);
    return tools_[size_t(index)];
}

const Tool& PreviewToolbar::Tools(int index) const
{
    // The cast only shares the range check; the other overload changes nothing.
    return const_cast<PreviewToolbar*>(this)->Tools(index);
}

Tool& PreviewToolbar::Insert(int index, const QString& caption)
{
    // Count() itself is accepted and puts the tool at the end.
    if (index < 0 || index > Count())
        vb::RaiseRuntime(9);
    // Starts as an enabled button with no action.
    Tool t;
    t.Caption = caption;
    return *tools_.insert(tools_.begin() + index, t);
}

Tool& PreviewToolbar::Add(const QString& caption)
{
    Tool t;
    t.Caption = caption;
    tools_.push_back(t);
    return tools_.back();
}

}  // namespace report
