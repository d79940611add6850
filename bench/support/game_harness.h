#pragma once

// The whole game's scenes on the headless harness with a renderer, as the frame benchmarks of
// game screens start it. Header-only and included by path; the including benchmark defines
// GAME_SOURCE_DIR and GAME_BINARY_DIR so the generated pictures are found from anywhere.
#include <cstdlib>
#include <memory>

#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "scenes/register_all_scenes.h"

namespace bench {

struct GameHarness {
  GameHarness() {
    // Set explicitly, the environment wins.
    setenv("GAME_SOURCE_ROOT", GAME_SOURCE_DIR, 0);
    setenv("GAME_BINARY_ROOT", GAME_BINARY_DIR, 0);
    harness = std::make_unique<engine::testing::Harness>();
    ui = std::make_unique<engine::testing::UiDriver>(*harness);
    scenes::register_all_scenes(harness->scenes());
  }
  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<engine::testing::UiDriver> ui;
};

}  // namespace bench
