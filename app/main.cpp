#include "app/basMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("seguridad"));
    basMain::PrepararEntorno();
    const int code = basMain::Main() ? app.exec() : basMain::CodigoSalida();
    basMain::Finalizar();
    return code;
}
