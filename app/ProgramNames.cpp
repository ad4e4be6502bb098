/*
 * Hands the name constants and the SEG_VERSION string to QCoreApplication, whose static setters
 * need no application object yet.
 */
#include "app/ProgramNames.h"

#include <QCoreApplication>

namespace app {

void SetProgramNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(SEG_VERSION));
}

}  // namespace app
