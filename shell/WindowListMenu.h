#pragma once

// The list of open child windows at the end of a menu (the main window's Escritorio menu):
// rebuilt each time the menu opens, one checkable entry "&N caption" per window, the
// active one checked; choosing an entry brings its window forward.

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;

class WindowListMenu : public QObject {
    Q_OBJECT
public:
    WindowListMenu(QMenu* menu, QMdiArea* area, QObject* parent = nullptr);

    void Refresh();

private:
    QPointer<QMenu> menu_;
    QPointer<QMdiArea> area_;
    QList<QAction*> entries_;
};
