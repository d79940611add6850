#pragma once

#include <functional>
#include <string>

#include "engine/core/load_mode.h"
#include "engine/core/routine.h"

namespace shell {

// The managers' scene load: activation is held back until the load's progress reaches 0.9 (the
// check is made first in the frame the load begins), then allowed; once the load is done the
// assets nothing references any more are released. `on_activation_allowed` runs right after
// activation is allowed, `on_done(true)` after the release. A scene that cannot be loaded at all
// (no builder) gives `on_done(false)` at once, so a caller can unwind instead of waiting forever.
engine::Routine HeldBackLoad(std::string scene_name, engine::LoadMode mode,
                             std::function<void()> on_activation_allowed,
                             std::function<void(bool loaded)> on_done);

}  // namespace shell
