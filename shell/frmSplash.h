#pragma once

// The sign-in dialog. Nothing of the console can be used before a sign-in succeeds: the
// only ways out are a successful "Aceptar" and "Salir", which ends the program; at the first
// sign-in Escape acts as "Salir", and the window's close button (the dialog has none, but a
// window manager may show one anyway) does nothing. Shown again while someone is signed in
// ("Login"), Escape and the close button cancel the dialog and the session goes on; "Salir"
// still ends the program.
// Enter in the user box moves to the password box, Enter in the password box signs in, and
// Enter on a button presses it.
// The dialog only signs in: whoever showed it reads SignedIn and applies the rest
// (the main window its status bar).

#include "platform/forms/FormBase.h"

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmSplash : public QDialog, public forms::FormBase {
    Q_OBJECT
public:
    // Builds the dialog and runs its load. sessionOpen: someone is signed in already.
    explicit frmSplash(QWidget* parent = nullptr, bool sessionOpen = false);

    // True once a sign-in succeeded in this dialog.
    bool SignedIn() const { return signedIn_; }

    // ---- handlers (the controls reach them; tests call them directly) ----
    void Form_Load();
    void cmdOK_Click();
    [[noreturn]] void cmdCancel_Click();  // ends the program at once
    void txtPassword_KeyPress(int& KeyAscii);
    void txtUserName_KeyPress(int& KeyAscii);

    // Escape and any other rejection: "Salir" at the first sign-in, else a cancel.
    void reject() override;

    QLabel* lblTitulo = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* imgLogo = nullptr;
    QPlainTextEdit* txtAviso = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Checks the typed user and password; raises error 1 with the refusal's text.
    void signIn();

    bool signedIn_ = false;
    bool sessionOpen_ = false;
};
