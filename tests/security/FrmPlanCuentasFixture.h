#pragma once

// The menu tree editor on a real main database holding the menu tree items of the data
// object's tests, in the template window's main window and MDI area, opened the way the
// main window opens a child (load, a sub-window, shown, activated). The program's box
// answers from a queue; a report preview is counted and closed.

#include "platform/report/Preview.h"
#include "security/FrmPlanCuentas.h"
#include "tests/maintenance/FrmTablasFixture.h"
#include "tests/security/PlanCuentasDb.h"
#include "tests/security/TreeText.h"

#include <functional>

namespace plancuentastest {

class FrmPlanCuentasTest : public tablastest::FrmTablasTest {
protected:
    void SetUp() override
    {
        FrmTablasTest::SetUp();
        if (HasFatalFailure())
            return;
        fillMenu1([this](const QString& sql, const QVariantList& params) { Exec(sql, params); });
        forms::Seams& s = forms::seams();
        auto resto = s.showModal;
        s.showModal = [this, resto](QDialog* d) -> int {
            if (auto* p = qobject_cast<report::Preview*>(d)) {
                ++previews;
                if (enPreview)
                    enPreview(*p);
                return 0;
            }
            return resto(d);
        };
    }

    FrmPlanCuentas* Abrir() { return Mostrar(new FrmPlanCuentas); }

    // Typed into the box, which is then left for the next control.
    static void Escribir(FrmPlanCuentas* w, int i, const QString& texto)
    {
        forms::TextBox* t = w->TxtData(i);
        t->setFocus();
        t->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(t, Qt::Key_Delete);
        else
            QTest::keyClicks(t, texto);
    }

    static QString Clave(int id) { return QString::number(id) + QStringLiteral("ID"); }

    // A click on the node as the tree raises it: selected first.
    static void Clic(FrmPlanCuentas* w, const QString& clave)
    {
        forms::TreeNode* n = w->Tree->Nodes().Find(clave);
        ASSERT_NE(n, nullptr) << clave.toStdString();
        w->Tree->SetSelectedItem(n);
        w->Tree_NodeClick(n);
    }

    static QStringList Arbol(const FrmPlanCuentas* w) { return testsecurity::TreeLines(w->Tree); }

    // Captions of buttons 0 and 1, the state label, and whether frames 0 and 1 are enabled
    // (frame 2 is empty).
    static QString Estado(const FrmPlanCuentas* w)
    {
        QString marcos;
        for (int i = 0; i < 2; ++i)
            marcos += w->FraData(i)->isEnabled() ? u'1' : u'0';
        return w->CmdABM(0)->text() + u'/' + w->CmdABM(1)->text() + u'/' + w->lblEstado->text() + u'/' +
               marcos;
    }

    // Nombre, NombreReal, Padre and MenuId as the boxes show them.
    static QString Campos(const FrmPlanCuentas* w)
    {
        return QStringList{w->TxtData(0)->Text(), w->TxtData(4)->Text(), w->TxtData(5)->Text(),
                           w->TxtData(8)->Text()}
            .join(u'|');
    }

    // Menu1 as stored, on a connection of its own.
    QStringList Filas(const QString& where = QString())
    {
        QStringList out;
        testsupport::withDbFile(folder_ + QStringLiteral("/principal.db"),
                                [&](QSqlDatabase& db) { out = menuRows(db, where); });
        return out;
    }

    int previews = 0;
    std::function<void(report::Preview&)> enPreview;
};

}  // namespace plancuentastest
