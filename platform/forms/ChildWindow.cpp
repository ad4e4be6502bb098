#include "platform/forms/ChildWindow.h"

#include "platform/skin/Skn.h"

#include <QShowEvent>

#include <utility>

namespace forms {

ChildWindow::ChildWindow(const QString& formName, const QString& caption, QWidget* parent,
                         const QString& originPrefix)
    : QWidget(parent), FormBase(formName, originPrefix)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setMinimumSize(MinimumWidth, MinimumHeight);
}

bool ChildWindow::Load()
{
    if (loaded_)
        return !loadFailed_;
    // Set before the body runs: a load that shows the window must not start a second one.
    loaded_ = true;
    loadFailed_ = !Guard(QStringLiteral("Form_Load"), [this] {
        if (skinned_)
            skin::ApplyMainSkin(this);
        Form_Load();
    });
    return !loadFailed_;
}

QSize ChildWindow::sizeHint() const
{
    return testAttribute(Qt::WA_Resized) ? size() : QWidget::sizeHint();
}

void ChildWindow::showEvent(QShowEvent* event)
{
    Load();
    // The frame has its size by now and is not placed yet; a move now is where it opens.
    if (placeInFrame_ && !isWindow()) std::exchange(placeInFrame_, {})();
    else placeInFrame_ = {};
    QWidget::showEvent(event);
}

}  // namespace forms
