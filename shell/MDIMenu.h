#pragma once

// The console's main window: an MDI workspace whose menus open every other window. Its
// menu items are also data: sign-in shows or hides them by name and the menu harvest
// registers them, both through the window's MenuModel.

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "shell/MenuModel.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>


class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace skin {
class Skn;
}

class MDIMenu : public QMainWindow, public forms::FormBase {
    Q_OBJECT
public:
    // Default mode of windows created without a flag: set for a harvest run (command
    // line "Menu"), where the window exists only so its menu items can be walked.
    static bool DefaultHarvestMode;

    // Builds the window, registers it (main window, menu model, skin) and runs its load.
    // In harvest mode the load opens no dialog and the window is never shown.
    explicit MDIMenu(bool harvestMode = DefaultHarvestMode, QWidget* parent = nullptr);
    ~MDIMenu() override;

    // The main window if it exists; never creates it.
    static MDIMenu* Instance();
    // The main window; its first use creates it (and so runs its load, sign-in included).
    static MDIMenu* Get();
    // Start-up's show: Get(), then maximised.
    static void ShowMaximised();
    // The program's picture: the main window's icon, and the About box's.
    static QIcon ProgramIcon();

    bool InHarvestMode() const { return harvestMode_; }
    MenuModel& Menu() { return menu_; }
    const MenuModel& Menu() const { return menu_; }
    skin::Skn* Skn() const { return skn_; }
    QMdiArea* Workspace() const { return workspace_; }
    forms::CommonDialog& dlg() { return dlg_; }

    // Status bar panels, 1 to 4 (1 title / company, 2 user, 3 date, 4 time).
    QString StatusPanel(int index) const;
    void SetStatusPanel(int index, const QString& text);
    // Shows the current date and time in panels 3 and 4.
    void RefreshStatusBar();

    // Takes one object and does nothing.
    void SinUso(QObject* objeto);

    // ---- handlers (the menu items reach them; tests call them directly) ----
    void MDIForm_Load();
    void mnuPermisos_Click();
    void mnuUsuarios_Click();
    void mnuSistemas_Click();
    void mnuMenu_Click();
    void mnuFunciones_Click();
    void mnuArbol_Click();
    void mnuSegLogin_Click();
    void mnuSegCambiarClave_Click();
    void mnuAdImpresoras_Click();
    void mnuSalir_Click();
    void mnuEscCalculadora_Click();
    void mnuEscCorreo_Click();
    void mnuEscWord_Click();
    void mnuEscExcel_Click();
    void mnuCambioSkin_Click();

    // The open child window of that class name ("FrmPermisos" ...), or null.
    QWidget* OpenChild(const QString& formName) const;

    // A harvest-mode window ignores every attempt to show it.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void addCloseChildShortcut();
    void connectMenus();
    // Shows the registered child window, creating it the first time; an open one comes
    // forward; an unregistered one is "Opcion No Disponible".
    void showChild(const QString& formName);
    // The handler of a menu item that shows a child window: the window the menu table
    // names, with the origin "MdiMenu.<item>_Click".
    void showItemWindow(const QString& itemName);
    // Shows the sign-in dialog modally and, on success, who signed in on the status bar;
    // the program ends unless a sign-in succeeds or an earlier one stands.
    void signIn(const QString& handler);
    // After another user signed in: closes each child window whose menu item that user
    // cannot reach. A window no menu item shows stays.
    void closeUnreachableChildren();
    void unregister();
    // Where the "Cambiar Skin" box opens.
    QString skinFolder() const;

    bool harvestMode_;
    bool signedIn_ = false;  // a sign-in succeeded in this window
    MenuModel menu_;
    forms::CommonDialog dlg_;
    skin::Skn* skn_ = nullptr;
    QMdiArea* workspace_ = nullptr;
    QLabel* panels_[4] = {};
    QTimer* clock_ = nullptr;
    QHash<QString, QPointer<QWidget>> children_;
};
