/*
 * Checks fades, and the scene loads and unloads wrapped in them, frame by frame. Tests start an
 * operation through FadeManager's static functions, then step the harness while they sample the
 * overlay's alpha, the blocker scene and the callbacks. The fixture boots the managers first,
 * except in the last test, which runs without them. Expected frame counts rest on 60 steps per
 * second, so 0.5 s of fading is 30 steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log_capture.h"
#include "shell/fade_manager.h"
#include "shell/raycast_canvas_manager.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

using shell::FadeManager;

class FadeManagerTest : public ShellTest {
 protected:
  void SetUp() override {
    harness.scenes().register_builder("Extra", [](engine::Scene& s) { s.create_object("Thing"); });
    boot();
  }
  // The manager's flag, which changes before the blocker scene does: after it turns false, tests
  // step a few frames before expecting blocker_loaded() to be false.
  bool blocker_wanted() const { return shell::RaycastCanvasManager::instance->isSceneOpen; }
};

TEST_F(FadeManagerTest, LoadSceneFadesOutLoadsBehindTheOverlayAndFadesIn) {
  struct Sample {
    float alpha;
    bool blocker;
    std::string screen;
  };
  std::vector<Sample> t;
  std::int64_t completeFrame = -1, finishFrame = -1;
  bool sceneDoneAtComplete = true;
  float alphaAtComplete = -1, alphaAtFinish = -1;
  bool blockerWantedAtFinish = true;
  const auto start = harness.frame();
  FadeManager::LoadScene(
      "Login", engine::LoadMode::Single,
      [&] {
        completeFrame = harness.frame();
        sceneDoneAtComplete = loaded("Login");
        alphaAtComplete = overlay_alpha();
      },
      [&] {
        finishFrame = harness.frame();
        alphaAtFinish = overlay_alpha();
        blockerWantedAtFinish = blocker_wanted();
      });
  for (int i = 0; i < 90; ++i) {
    step();
    t.push_back({overlay_alpha(), blocker_loaded(), first_scene()});
  }
  // The first step runs frame start + 1 and is stored at index 0, so start + 3 reads index 2. A
  // callback frame still at -1 turns into a huge index, and at() throws instead of reading outside
  // the samples.
  auto at = [&](std::int64_t frame) { return t.at(static_cast<std::size_t>(frame - start - 1)); };

  // Out over 0.5 s behind the blocker: 2 frames to load it, then 30 steps.
  EXPECT_EQ(at(start + 3).alpha, 0.0f);
  EXPECT_TRUE(at(start + 3).blocker);
  EXPECT_EQ(at(start + 33).alpha, 1.0f);
  for (auto f = start + 3; f < start + 33; ++f) EXPECT_TRUE(at(f).blocker) << f;
  // Loading with the blocker released; the screen is replaced while covered.
  ASSERT_GT(completeFrame, start + 33);
  EXPECT_FALSE(sceneDoneAtComplete) << "OnComplete comes while the scene is still activating";
  EXPECT_EQ(alphaAtComplete, 1.0f);
  EXPECT_FALSE(at(completeFrame).blocker);
  EXPECT_EQ(at(completeFrame).screen, "Login") << "activated at the end of that frame";
  // Then in over 0.5 s, blocker open again; OnFinishFadeIn after it was released.
  EXPECT_EQ(alphaAtFinish, 0.0f);
  EXPECT_FALSE(blockerWantedAtFinish);
  EXPECT_TRUE(at(finishFrame - 1).blocker);
  // One frame to finish activating, three to load the blocker, thirty steps.
  EXPECT_EQ(finishFrame - completeFrame, 33);
  EXPECT_FALSE(t.back().blocker);
}

TEST_F(FadeManagerTest, EveryFadeWaitsForTheBlockerAndTakesItsFullDuration) {
  struct Case {
    float startAlpha;
    bool fadeIn;
    float duration;
    // Three blocker frames plus the fade: 0.5 s gives 3 + 30 = 33, 1 s gives 3 + 60 = 63, and 0 s
    // gives 3 + 1 = 4. A fade in from alpha 0 has nothing to change but still takes all 33.
    int frames;  // from the request to the callback
  };
  // Three frames to load the blocker, then one step per 1/60 s (a zero fade still takes one).
  for (const Case c : {Case{0, true, 0.5f, 33}, Case{1, true, 0.5f, 33}, Case{0, false, 0.5f, 33},
                       Case{0, false, 0.0f, 4}, Case{1, true, 1.0f, 63}}) {
    SCOPED_TRACE(testing::Message() << "fade " << (c.fadeIn ? "in" : "out") << " from "
                                    << c.startAlpha << " over " << c.duration);
    FadeManager::SetFadeEnabledByState(c.startAlpha == 1);
    EXPECT_FALSE(blocker_loaded()) << "setting the state uses no blocker";
    std::int64_t called = -1;
    bool blockerSeen = false;
    const auto start = harness.frame();
    auto done = [&] { called = harness.frame(); };
    c.fadeIn ? FadeManager::FadeIn(c.duration, done) : FadeManager::FadeOut(c.duration, done);
    ASSERT_TRUE(harness.advance_until([&] {
      // The blocker is loaded for only part of the wait, so |= remembers having seen it.
      blockerSeen |= blocker_loaded();
      return called >= 0;
    }));
    EXPECT_EQ(called - start, c.frames);
    EXPECT_TRUE(blockerSeen);
    EXPECT_FALSE(blocker_wanted());
    EXPECT_EQ(overlay_alpha(), c.fadeIn ? 0.0f : 1.0f);
    // Lets the blocker scene unload, since the next case begins by expecting it gone.
    step(3);
  }
}

TEST_F(FadeManagerTest, UnloadWithFadeCoversTheScreenWhileTheSceneGoes) {
  harness.scenes().load_now("Extra", engine::LoadMode::Additive);
  engine::log::LogCapture log;
  std::vector<std::string> events;
  bool extraGoneWhenCovered = false;
  FadeManager::UnloadScene("Extra", true, [&] {
    events.push_back("complete");
    EXPECT_FALSE(blocker_wanted());
    EXPECT_EQ(overlay_alpha(), 0.0f);
  });
  ASSERT_TRUE(harness.advance_until([&] {
    // Checked while polling, because the screen is fully covered only between the two fades.
    if (overlay_alpha() == 1.0f && !loaded("Extra")) extraGoneWhenCovered = true;
    return !events.empty();
  }));
  EXPECT_TRUE(extraGoneWhenCovered);
  EXPECT_EQ(log.count("Raycast Canvas Já Aberto"), 1) << "the first fade finds it open";
  step(3);
  EXPECT_FALSE(blocker_loaded());
}

TEST_F(FadeManagerTest, UnloadWithoutFadeAsksAtOnceAndCallsBack) {
  harness.scenes().load_now("Extra", engine::LoadMode::Additive);
  int calls = 0;
  FadeManager::UnloadScene("Extra", false, [&] { ++calls; });
  // No frame has run yet, so the callback came from inside the UnloadScene call; the scene itself
  // is only checked a step later.
  EXPECT_EQ(calls, 1);
  step();
  EXPECT_FALSE(loaded("Extra"));
  EXPECT_FALSE(blocker_loaded());
}

TEST_F(FadeManagerTest, ASceneThatCannotLoadUncoversTheOldScreenAndReportsNothing) {
  engine::log::LogCapture log;
  int callbacks = 0;
  FadeManager::LoadScene(
      "NoSuchScene", engine::LoadMode::Single, [&] { ++callbacks; }, [&] { ++callbacks; });
  // Two seconds, ample for a fade out and the fade back in at 33 frames each.
  step(120);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(overlay_alpha(), 0.0f);
  EXPECT_FALSE(blocker_loaded());
  EXPECT_EQ(first_scene(), "Boot");
  EXPECT_TRUE(log.contains("NoSuchScene"));
}

// Does not call boot(), so the static functions run without a FadeManager to act on.
class NoManagersTest : public ShellTest {};

TEST_F(NoManagersTest, FadesDoNothingAndCallNoCallback) {
  engine::log::LogCapture log;
  int calls = 0;
  FadeManager::FadeOut(0.5f, [&] { ++calls; });
  FadeManager::LoadScene(
      "Login", engine::LoadMode::Single, [&] { ++calls; }, [&] { ++calls; });
  step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(loaded("Login"));
  // At least one warning for each of the two calls; more are tolerated.
  EXPECT_GE(log.count(engine::log::Level::Warning), 2);
}

}  // namespace
}  // namespace shell_test
