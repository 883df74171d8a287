#pragma once

// The controls are compiled twice, once for each program: the server build and the client build (with
// CAFE_CLIENT_BUILD=1). Each build lives in its own inline namespace, so that code names
// controls::advCommandButton and gets the build it links, while a test can link both and name each.
#if defined(CAFE_CLIENT_BUILD) && CAFE_CLIENT_BUILD
#define CAFE_BUILD_NS client_build
#else
#define CAFE_BUILD_NS server_build
#endif

namespace controls {
inline namespace CAFE_BUILD_NS {

// True in the client build: no access keys, the click sound from its file, no arrow keys between tabs.
#if defined(CAFE_CLIENT_BUILD) && CAFE_CLIENT_BUILD
inline constexpr bool ClientBuild = true;
#else
inline constexpr bool ClientBuild = false;
#endif

} // namespace CAFE_BUILD_NS
} // namespace controls
