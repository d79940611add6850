#pragma once

#include <functional>

namespace engine::testing {
class Harness;
}

namespace app {

// Runs frames until `done` holds or `seconds` of real time have passed. While requests to the
// account server are in flight it waits on their sockets between frames instead of racing
// through frames, so a slow answer costs real time, not a pile of game time.
bool run_until(engine::testing::Harness& harness, const std::function<bool()>& done,
               double seconds);

}  // namespace app
