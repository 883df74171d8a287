#include "platform/net/PortMapping.h"

#include <map>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
// A loopback port held bound and never listened on, for as long as the mapping lives: a connection to it is
// refused, no other socket of any process can listen on it meanwhile, and the system hands it to no connection
// as its own end (a port handed out and taken back could be listened on by a test running beside, or become a
// connection's own end and connect to itself).
class HeldPort {
public:
    HeldPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~HeldPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    // Port 1 when none could be held: it is privileged and never listened on by a test.
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 1;
};

struct Mapping {
    int users = 0;
    std::map<quint16, quint16> listening; // fixed port -> loopback port of the socket listening on it
    std::map<quint16, HeldPort> idle;     // fixed port -> a loopback port that nothing listens on
};

Mapping& mapping()
{
    static Mapping m;
    return m;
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
    return m.idle.try_emplace(fixedPort).first->second.port();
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
