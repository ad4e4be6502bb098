#pragma once

// The sign-in dialog as the window tests drive it in place of a user: counted, handed to the
// test's function when there is one, and accepted exactly when someone signed in.

#include "shell/frmSplash.h"

#include <QDialog>

#include <functional>

namespace testshell {

inline int DriveSignIn(frmSplash& d, int& shown, const std::function<void(frmSplash&)>& drive)
{
    ++shown;
    if (drive)
        drive(d);
    return d.SignedIn() ? QDialog::Accepted : QDialog::Rejected;
}

}  // namespace testshell
