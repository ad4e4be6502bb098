#pragma once

// The main window's skin component, reachable without loading the main window.
// nullptr while no main window exists: the message box then shows without a skin.

namespace skin {
class Skn;
}

// The Skn the main window registered with SetMainSkin, else the one the skin layer finds on
// the registered main window; nullptr when there is no main window.
skin::Skn* MainSkin();
// The main window registers its Skn when it loads and nullptr when it goes.
void SetMainSkin(skin::Skn* skn);
