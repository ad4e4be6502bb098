#include "platform/os/Machine.h"

#include <QSysInfo>

namespace os {

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

bool IsPlainHostName(const QString& name)
{
    if (name.isEmpty() || name.size() > 253 || name.front() == QLatin1Char('-'))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace os
