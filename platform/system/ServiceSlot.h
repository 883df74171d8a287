#pragma once

namespace platform::system {

// One program-wide service: the real one, made at first use, unless a test has installed its own.
template <typename Service> struct ServiceSlot {
    Service* installed = nullptr;
    Service& get()
    {
        static Service real;
        return installed ? *installed : real;
    }
};

} // namespace platform::system
