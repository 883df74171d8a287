// This computer's name and addresses, from the C library's host name, the resolver and the interfaces.
#include "platform/system/Services.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

#include <cerrno>

#include <unistd.h>

namespace platform::system {

QString Host::hostName(int* error)
{
    char buffer[256] = {};
    // The last byte is held back and stays zero, so a name cut to fit still ends in a terminator.
    if (::gethostname(buffer, sizeof buffer - 1) != 0) {
        if (error)
            *error = errno;
        return QString();
    }
    if (error)
        *error = 0;
    return QString::fromLocal8Bit(buffer);
}

QStringList Host::addressesOf(const QString& name)
{
    QStringList out;
    if (name.isEmpty())
        return out;
    // Blocks the calling thread until the lookup ends; a failed lookup gives an empty list, just
    // as an empty name does.
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError)
        return out;
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !out.contains(a.toString()))
            out << a.toString();
    return out;
}

QStringList Host::localAddresses()
{
    QStringList out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        // Interfaces that are down or not running are skipped, but loopback ones pass and are left
        // to the caller to filter.
        if (!nic.flags().testFlag(QNetworkInterface::IsUp) || !nic.flags().testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                out << entry.ip().toString();
    }
    return out;
}

// Resolved addresses take precedence over local ones. If the resolver gives just a loopback
// address, the first other IPv4 address of an interface is returned.
QString firstNonLoopbackIPv4(const QStringList& resolved, const QStringList& local)
{
    for (const QStringList* list : {&resolved, &local})
        for (const QString& text : *list) {
            const QHostAddress a(text);
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                return a.toString();
        }
    // With loopback addresses alone, the first resolved entry is still better than nothing; the
    // result is empty only when nothing was resolved.
    return resolved.isEmpty() ? QString() : resolved.first();
}

} // namespace platform::system
