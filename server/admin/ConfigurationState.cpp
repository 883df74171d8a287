/*
 * Tells the detection's poll when to stop and holds the counters it works on.
 */
#include "server/admin/ConfigurationState.h"

#include "platform/runtime/ProgramWide.h"

namespace marlbeck {

bool ConfigurationState::Tick()
{
    if (TickCount >= 10)
        return true;
    if (bkPCAfterAutoDetect >= bkPCBeforeAutoDetect && TickCount >= 2)
        return true;
    // Counted only after both tests, so a call that ends the detection leaves TickCount unchanged.
    ++TickCount;
    return false;
}

namespace {
constinit platform::ProgramObject<ConfigurationState> stateInstance{"ConfigState"};
} // namespace

ConfigurationState& ConfigState()
{
    return stateInstance();
}

void ReleaseConfigurationState()
{
    stateInstance.release();
}

} // namespace marlbeck
