#pragma once

#include <QtGlobal>

namespace marlbeck {

// What the workstation configuration keeps for the whole run, whether its window is open or not: whether the
// operator has accepted the restart the configuration needs, and the counters of the running detection.
struct ConfigurationState {
    // True once the operator has accepted the restart; nothing sets it back.
    bool Confirmed = false;
    // Ticks counted by the running detection's poll.
    qint16 TickCount = 0;
    // Accepted connection elements when the running detection started.
    qint32 bkPCBeforeAutoDetect = 0;
    // Connection requests received since the running detection started.
    qint32 bkPCAfterAutoDetect = 0;

    // The poll's rule, once a second: true when the detection ends now (at the eleventh tick at the latest, from the
    // third once as many clients have asked to connect as there were connections); otherwise one more tick.
    bool Tick();
};

// The program-wide state, made at its first use; ReleaseConfigurationState ends it.
ConfigurationState& ConfigState();
void ReleaseConfigurationState();

} // namespace marlbeck
