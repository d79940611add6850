/*
 * Runs a scene load as a coroutine that looks at the load's progress between frames, first up to
 * the held-back point and then to its end, reporting through optional callbacks.
 */
#include "shell/held_back_load.h"

#include "engine/core/routine_waits.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace shell {

// The arguments are taken by value because the routine goes on after its caller has returned;
// references could dangle across the frame waits.
engine::Routine HeldBackLoad(std::string scene_name, engine::LoadMode mode,
                             std::function<void()> on_activation_allowed,
                             std::function<void(bool loaded)> on_done) {
  auto& scenes = engine::Runtime::current().scenes();
  auto op = scenes.load_async(scene_name, mode);
  if (!op) {
    engine::log::error("scene '" + scene_name + "' could not be loaded; its caller goes on");
    if (on_done) on_done(false);
    co_return;
  }
  op->set_allow_activation(false);
  while (op->progress() < 0.9f) co_await engine::next_frame();
  op->set_allow_activation(true);
  if (on_activation_allowed) on_activation_allowed();
  while (!op->is_done()) co_await engine::next_frame();
  engine::Runtime::current().scenes().release_unreferenced_assets();
  if (on_done) on_done(true);
}

}  // namespace shell
