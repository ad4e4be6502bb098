#include "shell/GetDatosMenu.h"

#include "foundation/TransactionScope.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Variant.h"
#include "shell/MDIMenu.h"
#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"

#include <QHash>

#include <memory>

namespace basUsuarios {

namespace {

const QString kOrigin = QStringLiteral("basUsuarios.GetDatosMenu");

// Null (and Empty) read as "": an item moved to the top level must lose its old parent,
// and a caption stored as Null must be filled in.
QString textOf(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Control names ignore case, as the stored rows are searched.
QString nameKey(const QString& nombre)
{
    return nombre.toCaseFolded();
}

ado::Recordset workList(const MenuModel& modelo)
{
    ado::Recordset lista = ado::Recordset::New();
    lista.Fields().Append(QStringLiteral("Nombre"), ado::adVarChar, 100);
    lista.Fields().Append(QStringLiteral("NombreReal"), ado::adVarChar, 100);
    lista.Fields().Append(QStringLiteral("Padre"), ado::adVarChar, 100);
    lista.Open();

    QString padreActual;
    QString menuGuardado;
    for (const WindowControl* c : modelo.Controls()) {
        if (!c->IsMenuItem())
            continue;
        if (c->Name().compare(QLatin1String(MenuCierre), Qt::CaseInsensitive) == 0)
            break;
        lista.AddNew();
        // A text over the field's size fails here, and with it the run.
        lista(QStringLiteral("Nombre")).setValue(c->Name());
        lista(QStringLiteral("NombreReal")).setValue(c->Caption());
        vb::Variant padre;
        switch (c->HelpContextID()) {
        case NivelMenu:
            padre = vb::Variant::Null();
            padreActual = c->Name();
            menuGuardado.clear();
            break;
        case NivelSubmenu:
            menuGuardado = padreActual;
            padreActual = c->Name();
            padre = menuGuardado;
            break;
        default:
            if (c->HelpContextID() != NivelItemSubmenu && !menuGuardado.isEmpty()) {
                // the submenu has ended
                padreActual = menuGuardado;
                menuGuardado.clear();
            }
            padre = padreActual;
            break;
        }
        lista(QStringLiteral("Padre")).setValue(padre);
        lista.Update();
    }
    return lista;
}

}  // namespace

bool GetDatosMenu()
{
    std::unique_ptr<MDIMenu> ventana;
    try {
        if (!objSistema)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        const QString base = objSistema->strBaseSistema;

        ado::Recordset rsSistema =
            basConexiones::GetRs(QStringLiteral("SELECT SistemaId FROM Sistemas WHERE Nombre = ?"), false,
                                 base, {objSistema->StrSistema});
        if (rsSistema.EOF()) {
            forms::MsgBox(QStringLiteral("El sistema no esta dado de alta en la Base de Sistemas"),
                          forms::MsgBoxStyle::Exclamation);
            return false;
        }
        const vb::Variant sistemaId = rsSistema(QStringLiteral("SistemaId")).Value();
        rsSistema.reset();

        MenuModel* modelo = MenuPrincipal();
        if (!modelo) {
            ventana = std::make_unique<MDIMenu>(true);
            modelo = &ventana->Menu();
        }
        ado::Recordset rsLista = workList(*modelo);

        // The stored rows are read inside the transaction that writes them back, which holds
        // the right to write from its start: a harvest of another copy at the same time waits
        // and then reads what this one wrote, so neither adds the rows the other added. On
        // the server the hints hold the rows read (and the range, for the rows not yet there).
        // A fixed order, so that a re-harvest numbers the rows the same way every time.
        TransactionScope transaccion(base, TransactionScope::WriteFromStart);
        ado::Recordset rsMenu = basConexiones::GetRsT(
            QStringLiteral("SELECT * FROM Menu WITH (UPDLOCK, HOLDLOCK) WHERE SistemaId = ?"
                           " order by Nro, MenuId"),
            {sistemaId});

        // First stored row of each name, as a search from the first row finds it.
        QHash<QString, vb::Variant> guardados;
        if (!rsMenu.EOF()) {
            rsMenu.MoveFirst();
            for (; !rsMenu.EOF(); rsMenu.MoveNext()) {
                const QString clave = nameKey(textOf(rsMenu(QStringLiteral("Nombre")).Value()));
                if (!guardados.contains(clave))
                    guardados.insert(clave, rsMenu.Bookmark());
            }
        }

        if (!rsLista.EOF())
            rsLista.MoveFirst();
        for (; !rsLista.EOF(); rsLista.MoveNext()) {
            const QString nombre = textOf(rsLista(QStringLiteral("Nombre")).Value());
            const QString padre = textOf(rsLista(QStringLiteral("Padre")).Value());
            const QString titulo =
                textOf(rsLista(QStringLiteral("NombreReal")).Value()).remove(QLatin1Char('&'));
            const QString clave = nameKey(nombre);
            if (!guardados.contains(clave)) {
                rsMenu.AddNew();
                rsMenu(QStringLiteral("Nombre")).setValue(nombre);
                rsMenu(QStringLiteral("Padre")).setValue(padre);
                rsMenu(QStringLiteral("SistemaId")).setValue(sistemaId);
                rsMenu(QStringLiteral("NombreReal")).setValue(titulo);
                rsMenu(QStringLiteral("Borrado")).setValue(true);
                rsMenu.Update();
                guardados.insert(clave, rsMenu.Bookmark());
                continue;
            }
            rsMenu.setBookmark(guardados.value(clave));
            if (textOf(rsMenu(QStringLiteral("Padre")).Value()) != padre)
                rsMenu(QStringLiteral("Padre")).setValue(padre);
            if (textOf(rsMenu(QStringLiteral("NombreReal")).Value()) != titulo)
                rsMenu(QStringLiteral("NombreReal")).setValue(titulo);
            rsMenu(QStringLiteral("Borrado")).setValue(true);
            rsMenu.Update();
        }
        rsLista.reset();

        // Rows not seen in this run go; the rest are numbered in order.
        int contador = 0;
        if (rsMenu.RecordCount() > 0)
            rsMenu.MoveFirst();
        while (!rsMenu.EOF()) {
            const vb::Variant visto = rsMenu(QStringLiteral("Borrado")).Value();
            if (!visto.isNull() && !visto.toBool()) {
                rsMenu.Delete();
            } else {
                ++contador;
                rsMenu(QStringLiteral("Nro")).setValue(vb::Variant(contador));
                rsMenu(QStringLiteral("Borrado")).setValue(false);
                rsMenu.Update();
            }
            rsMenu.MoveNext();
        }

        rsMenu.UpdateBatch();
        transaccion.Commit();
        rsMenu.reset();
        return true;
    }
    VB_RERAISE(kOrigin)
}

}  // namespace basUsuarios
