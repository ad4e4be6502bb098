/*
 * Maps tab numbers from 1 onto QTabBar's indexes from 0 and passes its currentChanged on as Click.
 */
#include "platform/forms/TabStrip.h"

#include "platform/vb/ErrObject.h"

namespace forms {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(true);
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!adding_)
            emit Click();
    });
}

int TabStrip::AddTab(const QString& caption)
{
    // QTabBar emits currentChanged from inside addTab when the first tab goes in, so the flag has
    // to be up around the call.
    adding_ = true;
    const int index = addTab(caption);
    adding_ = false;
    return index + 1;
}

QString TabStrip::TabCaption(int tab) const
{
    return tab >= 1 && tab <= count() ? tabText(tab - 1) : QString();
}

void TabStrip::SetTab(int tab)
{
    if (tab < 1 || tab > count())
        vb::RaiseRuntime(380);
    setCurrentIndex(tab - 1);
}

}  // namespace forms
