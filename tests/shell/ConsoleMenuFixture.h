#pragma once

// A menu model shaped like the console's main window: three non-menu controls, then the
// menus depth first, closed by mnuopcion and its array element mnuopciones.

#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace testshell {

struct ConsoleItem {
    const char* name;
    const char* caption;
    int level;
    const char* parent;
};

inline const ConsoleItem kConsoleMenu[] = {
    {"mnuAccesos", "Accesos", basUsuarios::NivelMenu, ""},
    {"mnuPermisos", "&Configuración de Permisos", 0, "mnuAccesos"},
    {"mnuTablas", "&Tablas", basUsuarios::NivelMenu, ""},
    {"mnuUsuarios", "&Usuarios", 0, "mnuTablas"},
    {"mnuSistemas", "&Sistemas", 0, "mnuTablas"},
    {"mnuMenu", "&Menu", 0, "mnuTablas"},
    {"mnuFunciones", "&Funciones", 0, "mnuTablas"},
    {"mnuArbol", "Menu Arbol", 0, "mnuTablas"},
    {"mnuSistema", "&Sistema", basUsuarios::NivelMenu, ""},
    {"mnuSegLogin", "Login", 0, "mnuSistema"},
    {"mnuSegCambiarClave", "Cambiar Clave", 0, "mnuSistema"},
    {"mnuSegAuditorias", "&Auditorias", 0, "mnuSistema"},
    {"mnuLinea8", "-", 0, "mnuSistema"},
    {"mnuSegParametrosGenerales", "&Parametros Generales", 0, "mnuSistema"},
    {"mnuLinea9", "-", 0, "mnuSistema"},
    {"mnuAdImpresoras", "&Impresoras", 0, "mnuSistema"},
    {"mnuLinea10", "-", 0, "mnuSistema"},
    {"mnuSalir", "Salir", 0, "mnuSistema"},
    {"mnuEscritorio", "&Escritorio", basUsuarios::NivelMenu, ""},
    {"mnuEscCalculadora", "&Calculadora", 0, "mnuEscritorio"},
    {"mnuEscCorreo", "&Correo", 0, "mnuEscritorio"},
    {"mnuEscOficina", "&Oficina", basUsuarios::NivelSubmenu, "mnuEscritorio"},
    {"mnuEscWord", "&Microsoft Word", basUsuarios::NivelItemSubmenu, "mnuEscOficina"},
    {"mnuEscExcel", "&Microsoft Excel", basUsuarios::NivelItemSubmenu, "mnuEscOficina"},
    {"mnuAgenda", "&Agenda", 0, "mnuEscritorio"},
    {"mnuAyuda", "A&yuda", basUsuarios::NivelMenu, ""},
    {"mnuContenido", "Contenido", 0, "mnuAyuda"},
    {"mnuIndice", "Indice", 0, "mnuAyuda"},
    {"mnuBusqueda", "Busqueda", 0, "mnuAyuda"},
    {"mnuCambioSkin", "Cambiar Skin", 0, "mnuAyuda"},
    {"mnuLinea12", "-", 0, "mnuAyuda"},
    {"mnuAcercaDe", "Acerca de Zeruvav Uzazovori", 0, "mnuAyuda"},
    {"mnuopcion", "", basUsuarios::NivelMenu, ""},
};

inline void BuildConsoleMenu(MenuModel& m)
{
    m.AddControl(QStringLiteral("dlg"));
    m.AddControl(QStringLiteral("StatusBar"));
    m.AddControl(QStringLiteral("Skn"));
    for (const ConsoleItem& it : kConsoleMenu)
        m.AddMenuItem(QString::fromUtf8(it.name), QString::fromUtf8(it.caption), it.level,
                      QString::fromUtf8(it.parent));
    m.AddMenuItem(QStringLiteral("mnuopciones"), QString(), 0, QStringLiteral("mnuopcion"), 0);
}

// Names of the menu items before the closing mark (the 32 the harvest registers).
inline QStringList RegisteredItems()
{
    QStringList out;
    for (const ConsoleItem& it : kConsoleMenu)
        if (QString::fromUtf8(it.name) != QLatin1String("mnuopcion"))
            out << QString::fromUtf8(it.name);
    return out;
}

// Names of the visible menu items, in order.
inline QSet<QString> VisibleItems(const MenuModel& m)
{
    QSet<QString> out;
    for (const WindowControl* c : m.Controls())
        if (c->IsMenuItem() && c->Visible())
            out.insert(c->Name());
    return out;
}

}  // namespace testshell
