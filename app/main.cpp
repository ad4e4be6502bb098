#include "app/basMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("seguridad"));
    basMain::PrepararEntorno();
    const int code = basMain::Main() ? app.exec() : 0;
    basMain::Finalizar();
    return code;
}
