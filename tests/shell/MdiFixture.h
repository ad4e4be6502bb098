#pragma once

// Moved to the shared test support (SeamsFixture); this name stays for the tests that
// include it.

#include "app/ChildWindows.h"
#include "foundation/FrmMsg.h"
#include "foundation/basError.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/skin/Skn.h"
#include "shell/FrmCambioClave.h"
#include "shell/MDIMenu.h"
#include "shell/frmSplash.h"
#include "tests/shell/SecurityDbFixture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/SeamsFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace testshell {

inline void EnsureApp()
{
    testsupport::EnsureQtApp();
}

using testsupport::Caja;
using testsupport::Inicio;
using MdiFixture = testsupport::SeamsFixture;

}  // namespace testshell
