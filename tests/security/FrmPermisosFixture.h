#pragma once

// The profile editor offscreen over the profile fixture's database: every box answered and
// recorded (input boxes from a queue), every error recorded on its way to the real central
// handler, and helpers that read the tree and the lists as text.

#include "foundation/FrmMsg.h"
#include "foundation/basError.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "security/FrmPermisos.h"
#include "tests/foundation/OwnBoxAnswers.h"
#include "tests/security/ProfileDbFixture.h"
#include "tests/security/TreeText.h"
#include "tests/support/QtTestApp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QList>

#include <memory>

namespace testsecurity {

struct Reporte {
    long numero;
    QString fuente;
    QString origen;
};

class FrmPermisosFixture : public ProfileDbFixture {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        ProfileDbFixture::SetUp();
        if (HasFatalFailure())
            return;
        os::SetDataFolderForTests(tmp_.path() + QStringLiteral("/datos"));
        forms::ResetSeams();
        forms::Seams& s = forms::seams();
        s.msgBox = [this](const QString& prompt, int, const QString&) {
            cajas << prompt;
            return forms::MsgBoxResult::OK;
        };
        s.showModal = [this](QDialog* d) -> int {
            const auto mensaje = testfoundation::AnswerOwnBox(d);
            if (!mensaje) {
                ADD_FAILURE() << "unexpected dialog " << d->metaObject()->className();
                return 0;
            }
            mensajes << *mensaje;
            return 1;
        };
        s.inputBox = [this](const QString& prompt, const QString& title, const QString& def) {
            preguntas << prompt + QStringLiteral(" / ") + title + QStringLiteral(" / ") + def;
            return nombres.isEmpty() ? QString() : nombres.takeFirst();
        };
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origen, long linea) {
            reportes.append({e.Number, e.Source, origen});
            basError::ManejoErrores(e, origen, linea);
        });
    }

    void TearDown() override
    {
        win.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        basError::InstallErrorHandler();
        forms::ResetSeams();
        os::SetDataFolderForTests(QString());
        ProfileDbFixture::TearDown();
    }

    // The window as the registry opens it: made, then loaded.
    FrmPermisos& Abrir()
    {
        win = std::make_unique<FrmPermisos>();
        win->Load();
        return *win;
    }

    // Chooses the system as a click on its entry does.
    void Sistema(int sistemaId)
    {
        forms::ComboBox* c = win->CmbData(0);
        for (int i = 0; i < c->ListCount(); ++i)
            if (c->ItemData(i) == sistemaId) {
                c->SetListIndex(i);
                return;
            }
        ADD_FAILURE() << "no system " << sistemaId;
    }

    forms::TreeNode* Nodo(const QString& clave) const { return win->Tree->Nodes().Find(clave); }
    static QString Clave(int id) { return QString::number(id) + QStringLiteral("ID"); }
    QString ClaveMenu(const char* nombre) { return Clave(menu[QString::fromUtf8(nombre)]); }

    // A click on the node, as the tree raises it: the node is selected first.
    void Clic(const QString& clave)
    {
        forms::TreeNode* n = Nodo(clave);
        ASSERT_NE(n, nullptr) << clave.toStdString();
        win->Tree->SetSelectedItem(n);
        win->Tree_NodeClick(n);
    }
    void DobleClic(const QString& clave)
    {
        forms::TreeNode* n = Nodo(clave);
        ASSERT_NE(n, nullptr) << clave.toStdString();
        win->Tree->SetSelectedItem(n);
        win->Tree_DblClick();
    }
    void DobleClicUsuario(const char* nombre)
    {
        forms::ListItem* item = win->LstUser->ListItems().Find(Clave(user[QString::fromUtf8(nombre)]));
        ASSERT_NE(item, nullptr) << nombre;
        win->LstUser->SetSelectedItem(item);
        win->LstUser_DblClick();
    }

    // The tree depth first, one line per node: indent, key, text, tag, picture.
    QStringList Arbol() const { return TreeLines(win->Tree); }

    // The user list in order: text and small icon.
    QStringList Usuarios() const
    {
        QStringList out;
        for (int i = 1; i <= win->LstUser->ListItems().Count(); ++i) {
            const forms::ListItem* item = win->LstUser->ListItems().Item(i);
            out << item->Text() + QLatin1Char('|') + item->SmallIcon();
        }
        return out;
    }

    // A copy's rows in its order: the name of the row's id, then "+" granted or "-" not.
    static QStringList Filas(ado::Recordset rs, const char* idField, const QMap<QString, int>& nombres)
    {
        QStringList out;
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
            out << nombres.key(int(rs(idField).Value().toLongLong()), QStringLiteral("?")) +
                       (rs("Seleccion").Value().toBool() ? QLatin1Char('+') : QLatin1Char('-'));
        return out;
    }
    QStringList FilasMenu() const { return Filas(win->rsMenuSeleccion, "menuid", menu); }
    QStringList FilasUsuarios() const { return Filas(win->rsUsuariosSeleccion, "Usuarioid", user); }

    bool EnEdicion() const
    {
        const bool captions = win->CmdABM(0)->text() == QLatin1String("&Grabar") &&
                              win->CmdABM(1)->text() == QLatin1String("&Cancelar");
        const bool bloqueados = !win->CmbData(0)->isEnabled() && !win->CmbData(1)->isEnabled() &&
                                !win->CmdABM(3)->isEnabled();
        EXPECT_EQ(captions, win->blnEditando);
        EXPECT_EQ(bloqueados, win->blnEditando);
        return win->blnEditando;
    }

    QStringList Origenes() const
    {
        QStringList out;
        for (const Reporte& r : reportes)
            out << r.origen;
        return out;
    }

    std::unique_ptr<FrmPermisos> win;
    QStringList cajas;      // standard boxes (the central handler's)
    QStringList mensajes;   // the program's own box
    QStringList preguntas;  // input boxes: prompt / title / default
    QStringList nombres;    // answers of the input boxes, in turn
    QList<Reporte> reportes;
};

}  // namespace testsecurity
