/*
 * Implements the paged tab control on QTabWidget, and the focus move that brings a control's pages
 * to the front first. Tab numbers run from 1 while Qt's indexes run from 0, so a number is checked
 * against count() and then shifted by one. Qt's currentChanged goes out as Click, except while
 * AddTab has adding_ set.
 */
#include "platform/forms/TabPages.h"

#include "platform/vb/ErrObject.h"

#include <QList>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

namespace forms {

TabPages::TabPages(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!adding_)
            emit Click();
    });
}

int TabPages::AddTab(const QString& caption)
{
    adding_ = true;
    auto* page = new QWidget;
    const int index = addTab(page, caption);
    // The suffix is the tab's number, 1 for the first page. objectName() is read now, so the
    // control has to be named before its tabs are added.
    page->setObjectName(objectName() + QStringLiteral("_Pagina") + QString::number(index + 1));
    adding_ = false;
    return index + 1;
}

QString TabPages::TabCaption(int tab) const
{
    return tab >= 1 && tab <= count() ? tabText(tab - 1) : QString();
}

QWidget* TabPages::Page(int tab) const
{
    if (tab < 1 || tab > count())
        vb::RaiseRuntime(380);
    return widget(tab - 1);
}

QRect TabPages::PageArea() const
{
    QStyleOptionTabWidgetFrame opcion;
    initStyleOption(&opcion);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opcion, this);
}

void TabPages::SetTab(int tab)
{
    if (tab < 1 || tab > count())
        vb::RaiseRuntime(380);
    setCurrentIndex(tab - 1);
}

void SetFocus(QWidget* control)
{
    if (!control)
        return;
    // The pages on the way up, outermost last; select them outermost first.
    QList<QPair<QTabWidget*, QWidget*>> pages;
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page is a widget whose
        // parent is a stack and whose grandparent is the tab widget.
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            pages.append({tabs, w});
    }
    for (auto it = pages.crbegin(); it != pages.crend(); ++it)
        if (it->first->currentWidget() != it->second)
            it->first->setCurrentWidget(it->second);
    control->setFocus(Qt::OtherFocusReason);
}

}  // namespace forms
