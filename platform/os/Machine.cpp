/*
 * Gets the host name from one replaceable source and shortens it, and separately tests names for
 * plain host-name characters. ComputerName does not run its result through that test.
 */
#include "platform/os/Machine.h"

#include <unistd.h>

namespace os {

namespace {

// Returns a reference, so the setter and ComputerName share one object; while it is empty, the
// platform call is used.
std::function<bool(QString*)>& HostNameSource()
{
    static std::function<bool(QString*)> source;
    return source;
}

bool PlatformHostName(QString* name)
{
    // The last byte is kept out of the call and stays zero, so even a truncated name is
    // terminated.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return false;
    *name = QString::fromLocal8Bit(buffer);  // the text before the first NUL
    return true;
}

}  // namespace

QString ComputerName()
{
    QString host;
    const bool ok = HostNameSource() ? HostNameSource()(&host) : PlatformHostName(&host);
    if (!ok)
        return {};
    // "pc-7.lan" gives "PC-7".
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    return (dot < 0 ? host : host.left(dot)).toUpper();
}

void SetHostNameSourceForTests(std::function<bool(QString*)> source)
{
    HostNameSource() = std::move(source);
}

bool IsPlainHostName(const QString& name)
{
    if (name.isEmpty() || name.size() > 253 || name.front() == QLatin1Char('-'))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '-' || u == '.';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace os
