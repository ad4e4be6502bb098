#pragma once

// The About box: the program's picture, title and version, and a button that starts the
// system information tool named by the setting ProgramaInfoSistema of "Rutas". Enter and
// Escape both press "Aceptar". Nothing in the console opens it yet.

#include "platform/forms/FormBase.h"
#include "platform/forms/TwipsLayout.h"

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

namespace skin {
class SkinLabel;
}

class frmAbout : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    skin::SkinLabel* lblTitle = nullptr;
    skin::SkinLabel* lblVersion = nullptr;
    skin::SkinLabel* lblDescription = nullptr;
    skin::SkinLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    // The skin, the caption "Acerca de " + the title, "Versión " + major.minor.revision of
    // the build. Runs once, at the latest when the box is first shown.
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    // Starts the tool the setting names, without waiting; with no setting, or when it does
    // not start, says "La información del sistema no está disponible en este momento".
    void StartSysInfo();
    // One value of the settings store: KeyRoot the application name, KeyName the section,
    // SubKeyRef the key. True with the value in KeyVal; a missing, empty or unreadable one
    // gives false and an empty KeyVal.
    static bool GetKeyValue(const QString& KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                            QString& KeyVal);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    forms::TwipsLayout layout_;  // its size is the client area
    bool loaded_ = false;
};
