#include "shell/MenuModel.h"

#include "platform/vb/ErrObject.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace {

// The runtime's error for a property that may not be set: a menu that will not hide an item.
constexpr long kSetNotPermitted = 387;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void raiseInvalid(const QString& what)
{
    throw vb::ErrObject(vb::ErrNumber::InvalidArgument, QStringLiteral("MenuModel"), what);
}

}  // namespace

// ---- WindowControl ----------------------------------------------------------------------

void WindowControl::SetVisible(bool visible)
{
    if (!visible && refusesHide_)
        vb::RaiseRuntime(kSetNotPermitted, name_);
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (model_)
        model_->refreshActions();
}

bool WindowControl::Reachable() const
{
    if (!visible_)
        return false;
    QString parent = parent_;
    // Parents always come earlier in the model, so this walk ends.
    for (int depth = 0; !parent.isEmpty() && model_ && depth < 64; ++depth) {
        // For mnuEscWord this checks mnuEscOficina, then mnuEscritorio, whose empty parent ends
        // the walk. One hidden ancestor is enough to answer false.
        const WindowControl* p = model_->Find(parent);
        if (!p)
            break;
        if (!p->visible_)
            return false;
        parent = p->parent_;
    }
    return true;
}

// ---- MenuModel --------------------------------------------------------------------------

MenuModel::MenuModel() = default;
MenuModel::~MenuModel() = default;

WindowControl& MenuModel::AddControl(const QString& name)
{
    if (name.isEmpty() || Find(name))
        raiseInvalid(QStringLiteral("Nombre de control repetido o vacío: ") + name);
    // The constructor is private and only MenuModel is a friend, so std::make_unique could not
    // call it.
    auto c = std::unique_ptr<WindowControl>(new WindowControl);
    c->model_ = this;
    c->name_ = name;
    controls_.push_back(std::move(c));
    // The control lives on the heap, so this reference stays valid when the vector grows.
    return *controls_.back();
}

WindowControl& MenuModel::AddMenuItem(const QString& name, const QString& caption, int helpContextId,
                                      const QString& parent, int index)
{
    if (name.isEmpty())
        raiseInvalid(QStringLiteral("Nombre de control vacío"));
    if (WindowControl* same = Find(name)) {
        // Only a new element of an existing control array may share the name.
        if (index < 0 || same->index_ < 0 || Find(name, index))
            raiseInvalid(QStringLiteral("Nombre de control repetido: ") + name);
    }
    if (!parent.isEmpty()) {
        const WindowControl* p = Find(parent);
        if (!p || !p->menuItem_)
            raiseInvalid(QStringLiteral("Menú padre inexistente: ") + parent);
    }
    auto c = std::unique_ptr<WindowControl>(new WindowControl);
    c->model_ = this;
    c->name_ = name;
    c->index_ = index;
    c->menuItem_ = true;
    c->caption_ = caption;
    c->helpContextId_ = helpContextId;
    c->parent_ = parent;
    controls_.push_back(std::move(c));
    return *controls_.back();
}

QList<WindowControl*> MenuModel::Controls() const
{
    QList<WindowControl*> out;
    out.reserve(int(controls_.size()));
    for (const auto& c : controls_)
        out.append(c.get());
    return out;
}

WindowControl* MenuModel::Find(const QString& name) const
{
    WindowControl* best = nullptr;
    for (const auto& c : controls_) {
        if (!sameName(c->name_, name))
            continue;
        // A control outside any array wins at once. Among array elements the lowest index wins
        // whatever the order of adding: elements added as 2, then 0, give 0.
        if (c->index_ < 0)
            return c.get();
        if (!best || c->index_ < best->index_)
            best = c.get();
    }
    return best;
}

WindowControl* MenuModel::Find(const QString& name, int index) const
{
    if (index < 0)
        return Find(name);
    for (const auto& c : controls_)
        if (c->index_ == index && sameName(c->name_, name))
            return c.get();
    return nullptr;
}

QList<WindowControl*> MenuModel::Children(const QString& name) const
{
    QList<WindowControl*> out;
    // Top-level items and plain controls have an empty parent, so an empty name would otherwise
    // match every top-level menu.
    if (name.isEmpty())
        return out;
    for (const auto& c : controls_)
        if (c->menuItem_ && sameName(c->parent_, name))
            out.append(c.get());
    return out;
}

WindowControl* MenuModel::findChecked(const QString& name, int index) const
{
    WindowControl* c = Find(name, index);
    if (!c)
        raiseInvalid(QStringLiteral("Control inexistente: ") + name);
    return c;
}

void MenuModel::BindAction(const QString& name, QAction* action, int index)
{
    WindowControl* c = findChecked(name, index);
    // A previously bound action is let go as it stands, keeping its last visible and enabled
    // state.
    c->action_ = action;
    if (action)
        applyToAction(*c);
}

QAction* MenuModel::Action(const QString& name, int index) const
{
    const WindowControl* c = Find(name, index);
    return c ? c->action_.data() : nullptr;
}

void MenuModel::applyToAction(const WindowControl& c)
{
    QAction* a = c.action_.data();
    if (!a)
        return;
    // Visibility follows the item's own flag, while enabling follows the whole chain of parents,
    // so the two can differ under a hidden header.
    a->setVisible(c.visible_);
    a->setEnabled(c.Reachable());
}

void MenuModel::refreshActions()
{
    for (const auto& c : controls_)
        applyToAction(*c);
}

void MenuModel::BuildMenuBar(QMenuBar* menuBar, QObject* actionParent)
{
    if (!menuBar)
        return;
    QObject* owner = actionParent ? actionParent : menuBar;
    QHash<const WindowControl*, QMenu*> menus;

    for (const auto& up : controls_) {
        WindowControl* c = up.get();
        if (!c->menuItem_)
            continue;
        QMenu* parentMenu = nullptr;
        if (!c->parent_.isEmpty())
            parentMenu = menus.value(Find(c->parent_), nullptr);
        QWidget* container = parentMenu ? static_cast<QWidget*>(parentMenu) : static_cast<QWidget*>(menuBar);
        const QString objectName = c->index_ >= 0 ? c->name_ + QLatin1Char('_') + QString::number(c->index_)
                                                  : c->name_;

        QAction* action = nullptr;
        if (!Children(c->name_).isEmpty()) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(c->caption_) : menuBar->addMenu(c->caption_);
            menu->setObjectName(objectName);
            menus.insert(c, menu);
            action = menu->menuAction();
        } else if (c->IsSeparator()) {
            action = new QAction(owner);
            action->setSeparator(true);
            container->addAction(action);
        } else {
            action = new QAction(c->caption_, owner);
            container->addAction(action);
        }
        action->setObjectName(objectName);
        c->action_ = action;
    }
    refreshActions();
}
