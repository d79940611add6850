/*
 * Runs a three-line session script against a small scene with one button and checks whether the
 * press goes through. The script is parsed first, then a ScriptRunner drives the harness through
 * the UI driver, and the result, the click count and the log must agree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/script_runner.h"
#include "app/session_script.h"
#include "engine/log/log_capture.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

using namespace engine::ui_test;

// A press stops the script, naming its line, unless the button took it.
TEST(ScriptRunnerTest, PressingALockedButtonStopsTheScriptAtThatLine) {
  struct Case {
    const char* name;
    bool disabled;
    bool lockedGroup;
    bool passes;
  };
  // The button can be locked in two ways, by its own flag or by the canvas group above it; the
  // enabled case proves that the path and the scene are right.
  for (const Case& c : {Case{"enabled", false, false, true}, Case{"disabled", true, false, false},
                        Case{"in a non-interactable group", false, true, false}}) {
    SCOPED_TRACE(c.name);
    engine::testing::Harness harness;
    engine::testing::UiDriver driver(harness);
    int clicks = 0;
    harness.scenes().register_builder("S", [&](engine::Scene& s) {
      engine::SceneObject& canvas = make_canvas(s, "Canvas");
      canvas.add_component<engine::CanvasGroup>().set_interactable(!c.lockedGroup);
      auto& button =
          image_at(canvas, "Button", 100, 100, 400, 144).object().add_component<engine::Button>();
      button.set_interactable(!c.disabled);
      button.add_listener([&] { ++clicks; });
    });
    harness.scenes().load_now("S", engine::LoadMode::Single);
    harness.advance_frames(1);
    std::string error;
    // The press is on the second line, which is the number the log message must carry.
    auto script = app::SessionScript::Parse("wait 0.1\npress S:Canvas/Button\nwait 0.1\n", &error);
    ASSERT_TRUE(script) << error;
    app::ScriptRunner runner(harness, driver, std::filesystem::temp_directory_path(),
                             std::filesystem::temp_directory_path());
    engine::log::LogCapture log;
    EXPECT_EQ(runner.Run(*script), c.passes);
    EXPECT_EQ(clicks, c.passes ? 1 : 0);
    // Compares two booleans, so the message must also be absent when the press succeeds.
    EXPECT_EQ(log.contains("script line 2: nothing to press at S:Canvas/Button"), !c.passes);
  }
}

}  // namespace
