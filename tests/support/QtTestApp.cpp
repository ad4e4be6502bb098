#include "tests/support/QtTestApp.h"

#include "platform/forms/Measures.h"

namespace testsupport {

QApplication& EnsureQtApp()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "seguridad";
    static char* argv[] = {arg0, nullptr};
    auto* app = new QApplication(argc, argv);
    // As the program runs: its windows in the font their layouts were drawn for.
    forms::UseDesignFont();
    return *app;
}

}  // namespace testsupport
