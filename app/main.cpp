/*
 * Starts the event loop only when start-up succeeds, and releases the instance lock after it ends.
 */
#include "app/ProgramNames.h"
#include "app/basMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app::SetProgramNames();
    basMain::PrepareEnvironment();
    const int code = basMain::Main() ? app.exec() : basMain::CodigoSalida();
    basMain::Shutdown();
    return code;
}
