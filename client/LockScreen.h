#pragma once

#include "platform/net/Winsock.h"

#include <QString>

namespace tallisk {

// What the protocol object reaches on the lock screen: its socket, its reconnect panel, and its showing and
// hiding, which are the workstation's lock and unlock. The lock screen implements it; tests may stand in.
class LockScreen {
public:
    virtual ~LockScreen() = default;

    // The connection to the server (the lock screen's socket).
    virtual platform::WinsockPtr Socket() = 0;
    // Shows the reconnect panel with its bar at 0 of the maximum, or hides it.
    virtual void ShowReconnectPanel(bool shown, int maximum) = 0;
    virtual void SetReconnectProgress(int value) = 0;
    // Shows the lock screen (locked) or hides it (unlocked).
    virtual void ShowLock() = 0;
    virtual void HideLock() = 0;
};

} // namespace tallisk
