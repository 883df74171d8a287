#pragma once

#include "platform/net/Winsock.h"

#include <QString>

namespace tallisk {

class clsClientProtocol;
class clsInfo;

// What the connection to the server reaches on the lock screen: the workstation it speaks for (its settings file,
// machine name and address, protocol object), the lock itself (shown: locked; hidden: in use), the chat panel, the
// printed error lines and the reconnect panel. The lock screen implements it; a client core without windows (a
// test bench's simulated workstation) may stand in.
class LockScreen {
public:
    virtual ~LockScreen() = default;

    // The workstation: its settings, the name and address it identifies itself with, and its protocol object.
    virtual clsInfo& Settings() = 0;
    virtual QString MachineName() = 0;
    virtual QString MachineIP() = 0;
    virtual clsClientProtocol& Protocol() = 0;

    // The connection to the server (the lock screen's socket).
    virtual platform::WinsockPtr Socket() = 0;

    // Whether the lock screen is shown: the workstation is locked.
    virtual bool Locked() const = 0;
    // Shows the lock screen (locked) or hides it (unlocked), as the lock and unlock commands do first.
    virtual void ShowLock() = 0;
    virtual void HideLock() = 0;
    // Mode 0 or 1: stops a slide-out and shows the lock screen at the left edge.
    virtual void ShowLockScreen(qint32 Mode) = 0;
    // Mode 0 hides the lock screen at once; mode 1 starts the slide-out.
    virtual void HideLockScreen(qint32 Mode) = 0;

    // A chat message from the counter, shown in the chat panel with its sound.
    virtual void ShowReceivedMessage(const QString& message) = 0;
    // A line printed on the lock screen (a connection error), and the clearing of them all.
    virtual void PrintLine(const QString& text) = 0;
    virtual void ClearPrinted() = 0;

    // Shows the reconnect panel with its bar at 0 of the maximum, or hides it.
    virtual void ShowReconnectPanel(bool shown, int maximum) = 0;
    virtual void SetReconnectProgress(int value) = 0;
};

} // namespace tallisk
