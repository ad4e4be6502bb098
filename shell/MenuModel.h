#pragma once

// The main window's controls as sign-in and the menu harvest walk them: in the window's
// order (its non-menu controls first, then every menu item depth first), each with its
// name, kind, caption, level mark (HelpContextID) and visibility.
//
// The main window owns one model, builds its menu bar from it (BuildMenuBar) or binds its
// own actions (BindAction), and registers it with basUsuarios::SetMenuPrincipal.
// A hidden item's action is also disabled, and so is every action under a hidden header,
// so that no shortcut reaches an item the user may not see.

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class QObject;

class MenuModel;

class WindowControl {
public:
    QString Name() const { return name_; }
    // Element number within a control array; -1 for a control that is not in one.
    int Index() const { return index_; }
    bool IsMenuItem() const { return menuItem_; }
    QString Caption() const { return caption_; }
    // The level mark of a menu item (1 menu, 2 submenu header, 11 submenu item, 0 other).
    int HelpContextID() const { return helpContextId_; }
    // Name of the menu this item sits in; "" for a top-level menu and for non-menu controls.
    QString Parent() const { return parent_; }
    bool IsSeparator() const { return menuItem_ && caption_ == QLatin1String("-"); }

    bool Visible() const { return visible_; }
    // Raises vb::ErrObject 387 when the window refuses to hide the item; the item then
    // keeps its visibility.
    void SetVisible(bool visible);

    // Visible, and every menu above it visible too: what the user can reach.
    bool Reachable() const;

    QAction* Action() const { return action_.data(); }

    // Test hook: the window refuses to hide this item (as a menu may refuse on some
    // platforms). Showing it is never refused.
    void SetRefusesHide(bool refuses) { refusesHide_ = refuses; }

private:
    friend class MenuModel;
    WindowControl() = default;

    MenuModel* model_ = nullptr;
    QString name_;
    int index_ = -1;
    bool menuItem_ = false;
    QString caption_;
    int helpContextId_ = 0;
    QString parent_;
    bool visible_ = true;
    bool refusesHide_ = false;
    QPointer<QAction> action_;
};

class MenuModel {
public:
    MenuModel();
    ~MenuModel();
    MenuModel(const MenuModel&) = delete;
    MenuModel& operator=(const MenuModel&) = delete;

    // A control that is not a menu item (common dialog, status bar, skin component).
    WindowControl& AddControl(const QString& name);
    // A menu item, after the items that come before it in the window. `parent` names a
    // menu item added earlier ("" for a top-level menu); `index` >= 0 makes it an element
    // of the control array `name`. A repeated name (other than a new array element) or an
    // unknown parent raises vb::ErrObject 5.
    WindowControl& AddMenuItem(const QString& name, const QString& caption, int helpContextId,
                               const QString& parent = QString(), int index = -1);

    // In window order.
    QList<WindowControl*> Controls() const;
    int Count() const { return int(controls_.size()); }

    // By name without regard to case (control names are); for a control array its lowest
    // element, or the given one. nullptr when there is none.
    WindowControl* Find(const QString& name) const;
    WindowControl* Find(const QString& name, int index) const;
    // Menu items whose Parent is `name`, in order.
    QList<WindowControl*> Children(const QString& name) const;

    // Ties a control to the action the window shows for it: the action takes the
    // control's visibility and is enabled only while the control is reachable.
    // Raises vb::ErrObject 5 for an unknown name. A null action unbinds.
    void BindAction(const QString& name, QAction* action, int index = -1);
    // The action of a control, nullptr when none is bound.
    QAction* Action(const QString& name, int index = -1) const;

    // Builds the menus of the model into a menu bar: a menu for every item with items under
    // it, a separator for a "-" caption, an action for every other item, and binds them all.
    // Object names of the actions are the control names (array elements get "_N").
    // `actionParent` owns the created actions (the menu bar when null).
    void BuildMenuBar(QMenuBar* menuBar, QObject* actionParent = nullptr);

private:
    friend class WindowControl;
    void refreshActions();
    static void applyToAction(const WindowControl& c);
    WindowControl* findChecked(const QString& name, int index) const;

    std::vector<std::unique_ptr<WindowControl>> controls_;
};
