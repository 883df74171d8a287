#include "platform/net/PortMapping.h"

#include <QHostAddress>
#include <QTcpServer>

#include <map>

namespace platform {

namespace {
struct Mapping {
    int users = 0;
    std::map<quint16, quint16> listening; // fixed port -> loopback port of the socket listening on it
    std::map<quint16, quint16> idle;      // fixed port -> a loopback port that nothing listens on
};

Mapping& mapping()
{
    static Mapping m;
    return m;
}

// A port that the system just handed out and took back: nothing listens on it, so a connection is refused.
quint16 unusedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1; // port 1 is privileged and never listened on by a test
    return probe.serverPort();
}
} // namespace

PortMapping::PortMapping()
{
    ++mapping().users;
}

PortMapping::~PortMapping()
{
    if (--mapping().users == 0) {
        mapping().listening.clear();
        mapping().idle.clear();
    }
}

bool PortMapping::active()
{
    return mapping().users > 0;
}

quint16 PortMapping::actualPort(quint16 fixedPort)
{
    Mapping& m = mapping();
    if (const auto it = m.listening.find(fixedPort); it != m.listening.end())
        return it->second;
    auto it = m.idle.find(fixedPort);
    if (it == m.idle.end())
        it = m.idle.emplace(fixedPort, unusedPort()).first;
    return it->second;
}

quint16 PortMapping::fixedPortOf(quint16 actualPort)
{
    for (const auto& [fixed, actual] : mapping().listening)
        if (actual == actualPort)
            return fixed;
    return actualPort;
}

bool PortMapping::claim(quint16 fixedPort, quint16 actualPort)
{
    return mapping().listening.emplace(fixedPort, actualPort).second;
}

void PortMapping::release(quint16 fixedPort)
{
    mapping().listening.erase(fixedPort);
}

} // namespace platform
