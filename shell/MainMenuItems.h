#pragma once

// The main window's controls as data, in the window's order: the three controls that are
// not menus, then every menu item depth first, closed by mnuopcion and its array element.
// MDIMenu builds its menus from this table and opens an item's child window from it; the
// tests read the same table.

#include "shell/MenuModel.h"
#include "shell/basUsuarios.h"

#include <QString>

struct MainMenuItem {
    const char* name;
    const char* caption;
    int level;           // HelpContextID: NivelMenu, NivelSubmenu, NivelItemSubmenu or 0
    const char* parent;  // "" for a top-level menu
    int index = -1;      // element of a control array, else -1
    // The child window the item shows (its form name in the window registry), else null.
    const char* window = nullptr;
};

inline constexpr const char* MainWindowControls[] = {"dlg", "StatusBar", "Skn"};

inline constexpr MainMenuItem MainMenuItems[] = {
    {"mnuAccesos", "Accesos", basUsuarios::NivelMenu, ""},
    {"mnuPermisos", "&Configuración de Permisos", 0, "mnuAccesos", -1, "FrmPermisos"},
    {"mnuTablas", "&Tablas", basUsuarios::NivelMenu, ""},
    {"mnuUsuarios", "&Usuarios", 0, "mnuTablas", -1, "FrmUsuarios"},
    {"mnuSistemas", "&Sistemas", 0, "mnuTablas", -1, "FrmSistemas"},
    {"mnuMenu", "&Menu", 0, "mnuTablas"},
    {"mnuFunciones", "&Funciones", 0, "mnuTablas", -1, "FrmFunciones"},
    {"mnuArbol", "Menu Arbol", 0, "mnuTablas", -1, "FrmPlanCuentas"},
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
    {basUsuarios::MenuCierre, "", basUsuarios::NivelMenu, ""},
    {"mnuopciones", "", 0, basUsuarios::MenuCierre, 0},
};

// Adds the table's controls to a model, in order.
inline void AddMainWindowControls(MenuModel& model)
{
    for (const char* name : MainWindowControls)
        model.AddControl(QString::fromUtf8(name));
    for (const MainMenuItem& it : MainMenuItems)
        model.AddMenuItem(QString::fromUtf8(it.name), QString::fromUtf8(it.caption), it.level,
                          QString::fromUtf8(it.parent), it.index);
}
