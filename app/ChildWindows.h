#pragma once

// The child windows of the console, registered by form name with the window registry
// that the main window's menus open them through.

namespace app {

// Once per run, before the main window exists; a second call changes nothing.
void RegisterChildWindows();

}  // namespace app
