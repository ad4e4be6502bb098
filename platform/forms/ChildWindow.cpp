#include "platform/forms/ChildWindow.h"

#include "platform/skin/Skn.h"

#include <QShowEvent>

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
    QWidget::showEvent(event);
}

}  // namespace forms
