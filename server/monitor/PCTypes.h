#pragma once

#include "server/foundation/clsPolicy.h"

#include <QtGlobal>

namespace marlbeck {

// The state of a workstation; the monitor's picture is the value plus 1, and the same digit travels in
// the recovery file and in the session status sent to the client.
enum PCStatus : qint32 {
    pcAvailable = 0,
    pcDamaged = 1,
    pcInUseMember = 2,
    pcInUseNonMember = 3,
};

// A status under which a session runs: in use by a member or by a non-member.
constexpr bool SessionRuns(qint32 Status)
{
    return Status == pcInUseMember || Status == pcInUseNonMember;
}

// MembershipEnum (1 non-member, 2 member; 0 for a workstation the cashier has reset) and PayMethodEnum come
// with the rate-policy store, which this header brings along.

} // namespace marlbeck
