#pragma once

// The game's scenes on a headless harness for a benchmark, with the art found wherever the
// benchmark is started from. Header-only and included by path; the target links `scenes`.
#include <cstdlib>

#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "scenes/register_all_scenes.h"

namespace bench {

struct GameBench {
  // The harness finds resources through these; set explicitly, they win.
  struct Roots {
    Roots(const char* source, const char* binary) {
      setenv("GAME_SOURCE_ROOT", source, 0);
      setenv("GAME_BINARY_ROOT", binary, 0);
    }
  };

  GameBench(const char* source, const char* binary) : roots(source, binary) {
    scenes::register_all_scenes(harness.scenes());
  }

  Roots roots;
  engine::testing::Harness harness;
  engine::testing::UiDriver ui{harness};
};

}  // namespace bench
