#pragma once

#include <QtGlobal>

namespace platform {

// Test hook for the fixed ports of the programs: while one of these is alive, a socket that listens on a
// fixed port takes a free loopback port instead, and a connection to that fixed port on the loopback
// address reaches it. Tests run in parallel that way, each with its own "3114"; the programs never create
// one, so they always use their real ports.
class PortMapping {
public:
    PortMapping();
    ~PortMapping();
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;

    static bool active();

    // The loopback port that a connection to the fixed port reaches now: the port of the socket listening on
    // it, or a port that nothing listens on (so the connection is refused, as on a machine without a server).
    static quint16 actualPort(quint16 fixedPort);
    // The fixed port that an actual port stands for; the port itself when it stands for none.
    static quint16 fixedPortOf(quint16 actualPort);

    // Used by the listening socket: takes the fixed port for the actual one; false when a socket of this
    // process already listens on the fixed port.
    static bool claim(quint16 fixedPort, quint16 actualPort);
    static void release(quint16 fixedPort);
};

} // namespace platform
