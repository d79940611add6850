#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/input.h"

namespace shell_test {

// A headless run with the game's scenes registered and a driver for touches and screenshots.
// `boot()` starts a scene holding only the bootstrap, so that the managers exist without the
// splash running.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  void boot();
  void step(int frames = 1) { harness.advance_frames(frames); }

  bool loaded(const std::string& scene);
  int loaded_count(const std::string& scene);
  bool blocker_loaded() { return loaded("RaycastCanvas_Foreground"); }
  float overlay_alpha() const;
  // The first loaded scene other than the input blocker: the screen.
  std::string first_scene();
  std::vector<std::string> opened() const;

  engine::Input& input() { return ui->input(); }

  engine::testing::Harness harness;
  std::unique_ptr<engine::testing::UiDriver> ui;
};

}  // namespace shell_test
