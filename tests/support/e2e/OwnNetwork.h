#pragma once

namespace e2e {

// Whether this test program runs in a network of its own: a network namespace that holds only its loopback, entered
// before main when the machine allows it. Then the programs it starts listen on their real ports (the counter's
// 3114) without meeting those of another test program, and the tests of the real Marlbeck run side by side;
// elsewhere they take turns at the port.
bool hasOwnNetwork();

} // namespace e2e
