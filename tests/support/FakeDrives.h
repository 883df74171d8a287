#pragma once

#include "platform/system/Drives.h"

namespace testing_support {

// Drive A as a test chooses it: the folder of a medium, or none mounted (empty); installs itself while alive.
class FakeDrives : public platform::system::Drives {
public:
    FakeDrives() { platform::system::installDrives(this); }
    ~FakeDrives() override { platform::system::installDrives(nullptr); }
    FakeDrives(const FakeDrives&) = delete;
    FakeDrives& operator=(const FakeDrives&) = delete;

    QString removableMedium() override
    {
        ++lookups;
        return medium;
    }

    QString medium;
    int lookups = 0;
};

} // namespace testing_support
