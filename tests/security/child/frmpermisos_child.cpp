// One profile editor in a process of its own, as one console runs it offscreen, for the tests
// of two consoles editing one profile.
//
//   frmpermisos_child FOLDER DATABASE SISTEMA PERFIL MENU USUARIOS
//
// The window opens on system SISTEMA and profile PERFIL and "&Editar" is clicked; then it
// prints "editando" and waits for a line on standard input, so that the other console can
// load too. Then every menu item of MENU and every user of USUARIOS (ids joined by ",", "."
// for none; an id twice is double-clicked twice) is double-clicked with the mouse, the tree's
// levels opened by clicks as a user opens them, and "&Grabar" is clicked. The end is "ok"
// (exit 0) or "error NUMBER SOURCE" (exit 1).

#include "foundation/basConexiones.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/ErrObject.h"
#include "security/FrmPermisos.h"
#include "tests/platform/forms/OpenInArea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <cstdio>
#include <optional>

namespace {

// What the mouse sends for a double-click: a click, then the double-click.
void dobleClic(QWidget* viewport, const QPoint& pos)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
}

bool elegir(forms::ComboBox* c, int id)
{
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->ItemData(i) == id) {
            c->SetListIndex(i);
            return true;
        }
    return false;
}

QStringList ids(const QString& arg)
{
    return arg == QLatin1String(".") ? QStringList() : arg.split(QLatin1Char(','));
}

// Every level of the tree, opened by a click on each node and shown expanded.
void abrirArbol(FrmPermisos* w)
{
    forms::TreeView* t = w->Tree;
    for (bool otro = true; otro;) {
        otro = false;
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            auto* n = static_cast<forms::TreeNode*>(*it);
            if (n->isExpanded() && n->Children() > 0)
                continue;
            if (n->Children() == 0 && n->Key() != QLatin1String("Todos")) {
                t->scrollToItem(n);
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
            }
            if (n->Children() > 0) {
                n->SetExpanded(true);
                otro = true;
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7) {
        std::fprintf(stderr, "usage: frmpermisos_child FOLDER DATABASE SISTEMA PERFIL MENU USUARIOS\n");
        return 2;
    }
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(a[1], QStringLiteral("sa"), QString(), a[2]);
    std::optional<vb::ErrObject> error;
    forms::SetErrorHandler([&](const vb::ErrObject& e, const QString&, long) {
        if (!error)
            error = e;
    });

    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(1000, 760);
    principal.show();
    FrmPermisos* w = testforms::OpenInArea<FrmPermisos>(area);
    if (!QTest::qWaitForWindowExposed(w) || !elegir(w->CmbData(0), a[3].toInt()) ||
        !elegir(w->CmbData(1), a[4].toInt())) {
        std::fprintf(stderr, "no system %s or profile %s\n", qPrintable(a[3]), qPrintable(a[4]));
        return 2;
    }
    QTest::mouseClick(w->CmdABM(1), Qt::LeftButton);
    if (error || !w->blnEditando) {
        std::fprintf(stderr, "the profile did not load for editing\n");
        return 2;
    }
    std::printf("editando\n");
    std::fflush(stdout);
    char linea[16];
    if (!std::fgets(linea, sizeof linea, stdin))
        return 2;

    abrirArbol(w);
    for (const QString& id : ids(a[5])) {
        forms::TreeNode* n = w->Tree->Nodes().Find(id + QStringLiteral("ID"));
        if (!n) {
            std::fprintf(stderr, "no menu item %s in the tree\n", qPrintable(id));
            return 2;
        }
        w->Tree->scrollToItem(n);
        dobleClic(w->Tree->viewport(), w->Tree->visualItemRect(n).center());
    }
    for (const QString& id : ids(a[6])) {
        forms::ListItem* item = w->LstUser->ListItems().Find(id + QStringLiteral("ID"));
        if (!item) {
            std::fprintf(stderr, "no user %s in the list\n", qPrintable(id));
            return 2;
        }
        QAbstractItemView* v = w->LstUser->CurrentView();
        v->scrollTo(item->index());
        dobleClic(v->viewport(), v->visualRect(item->index()).center());
    }
    if (error) {
        std::printf("error before the save %ld %s\n", error->Number, error->Source.toUtf8().constData());
        return 2;
    }
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    if (error) {
        std::printf("error %ld %s\n", error->Number, error->Source.toUtf8().constData());
        return 1;
    }
    std::printf("ok\n");
    return 0;
}
