#pragma once

#include <functional>
#include <memory>

namespace marlbeck {

class clsPC;

// The lock of a workstation as the counter commands it. What the counter last commanded is kept by the record and
// the recovery file before it is sent (an opened or moved session keeps it through its bill), so that a workstation
// that comes back on a new connection, also after a restart of the server, gets that state again; and every command
// goes on the connection of the record it is for, taken before anything else can run.

// The operator's lock (Lock true) or unlock of R's workstation: the monitor's Lock and Unlock, the exit dialog's lock
// of every workstation. Kept, then sent; true once sent. A command the recovery file refuses is neither kept nor
// sent, and the operator is told; a workstation that is not connected, or whose connection has closed, is not sent
// anything and the operator is told to act by hand.
bool CommandLock(clsPC& R, bool Lock);
// Sends R's workstation the state R keeps (a moved session's source, locked by the move); true once sent, the operator
// told as above when not.
bool SendLocked(const clsPC& R);

// The unlock of a session opened on R or moved onto it: the unlock, and once it was sent, Sent (the caller's own
// step, such as hiding its window); StatusWait milliseconds later, sound 17 and the session status as R holds it then,
// on the connection the unlock took. The counter is not held up meanwhile: the call returns once the unlock is sent.
// False when the unlock could not be sent (the operator is told).
bool UnlockSession(const std::shared_ptr<clsPC>& R, const std::function<void()>& Sent = {});
inline constexpr int StatusWait = 1000;

} // namespace marlbeck
