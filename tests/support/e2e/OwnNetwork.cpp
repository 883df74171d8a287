#include "tests/support/e2e/OwnNetwork.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace e2e {

namespace {

// Brings the loopback of the current network namespace up: a new namespace starts with it down.
bool loopbackUp()
{
    const int socketFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socketFd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(socketFd, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = short(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ::ioctl(socketFd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(socketFd);
    return up;
}

// Enters a network namespace of its own, or stays where it was when it cannot (no right to, or a namespace without a
// working loopback). Done while static objects are made, before main starts a thread: a namespace entered by one
// thread is that thread's alone, and the threads and programs started after it inherit it.
bool enterOwnNetwork()
{
    const int previous = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (previous < 0)
        return false;
    bool entered = ::unshare(CLONE_NEWNET) == 0;
    if (entered && !loopbackUp()) {
        entered = false;
        if (::setns(previous, CLONE_NEWNET) != 0)
            ::_exit(70); // neither network works: no test of this program could run
    }
    ::close(previous);
    return entered;
}

const bool g_ownNetwork = enterOwnNetwork();

} // namespace

bool hasOwnNetwork()
{
    return g_ownNetwork;
}

} // namespace e2e
