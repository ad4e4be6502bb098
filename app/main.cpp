#include "app/ProgramNames.h"
#include "app/basMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app::SetProgramNames();
    basMain::PrepararEntorno();
    const int code = basMain::Main() ? app.exec() : basMain::CodigoSalida();
    basMain::Finalizar();
    return code;
}
