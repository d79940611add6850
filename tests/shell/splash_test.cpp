/*
 * Plays the splash scene frame by frame and checks its fades, its input blocker, the screen it
 * hands over to, the managers it leaves behind and its version label. run_splash records one
 * FrameState per frame; the timing test then finds the frame where something changes with first
 * and inspects single frames with at. The harness stays in its final state after a run, so the
 * other tests query it directly. Durations are counted in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "api/token_store.h"
#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"
#include "shell/fade_manager.h"
#include "shell/initialize_project.h"
#include "shell/modal_manager.h"
#include "shell/raycast_canvas_manager.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// State at the end of one frame, after the step that ran it. While no fade manager exists, alpha
// is -1.
struct FrameState {
  std::int64_t frame;
  float alpha;
  bool blocker_listed;  // loading or loaded
  bool blocker_loaded;
  std::string screen;
};

class SplashTest : public ShellTest {
 protected:
  // Call it first in a test, on a fresh harness: at() relies on the first recorded frame being
  // number 1.
  std::vector<FrameState> run_splash(int frames) {
    harness.scenes().load_now("Splash", engine::LoadMode::Single);
    std::vector<FrameState> out;
    for (int i = 0; i < frames; ++i) {
      step();
      // Listed names include scenes still loading, so a request for the blocker shows here before
      // blocker_loaded() turns true.
      auto names = harness.scenes().listed_scene_names();
      bool listed =
          std::find(names.begin(), names.end(), "RaycastCanvas_Foreground") != names.end();
      out.push_back({harness.frame(), overlay_alpha(), listed, blocker_loaded(), first_scene()});
    }
    return out;
  }
  // First recorded frame at or after `from` for which `pred` holds, or -1.
  template <class P>
  static std::int64_t first(const std::vector<FrameState>& t, std::int64_t from, P pred) {
    for (const auto& f : t)
      if (f.frame >= from && pred(f)) return f.frame;
    return -1;
  }
  // Frame n sits at index n - 1. A -1 from first(), or frame 0, becomes a huge index and makes
  // vector::at throw instead of reading a wrong frame.
  static const FrameState& at(const std::vector<FrameState>& t, std::int64_t frame) {
    return t.at(static_cast<std::size_t>(frame - 1));
  }
};

// 320 frames are about 5.3 s: 3 s up to the hand-over, 1 s of fade-out and 0.5 s of fade-in, with
// room for the loads in between.
TEST_F(SplashTest, EmergesFromBlackWaitsThreeSecondsAndFadesIntoLogin) {
  const auto t = run_splash(320);

  // Opaque at once on the first frame; the fade-in waits for the blocker to load.
  EXPECT_EQ(at(t, 1).alpha, 1.0f);
  EXPECT_TRUE(at(t, 1).blocker_listed);
  const auto fadeInStart = first(t, 1, [](const FrameState& f) { return f.alpha < 1; });
  const auto fadeInEnd = first(t, 1, [](const FrameState& f) { return f.alpha == 0; });
  ASSERT_GT(fadeInStart, 0);
  // Both ends count: the first frame below 1 is already a step of the fade and the frame at 0 is
  // its last, hence the + 1.
  EXPECT_EQ(fadeInEnd - fadeInStart + 1, 60) << "the fade-in lasts 1 s";
  // Each fade's last frame releases the blocker, which is gone by that frame's end.
  for (auto f = fadeInStart - 1; f < fadeInEnd; ++f)
    EXPECT_TRUE(at(t, f).blocker_loaded) << "blocker open during the fade-in, frame " << f;
  EXPECT_FALSE(at(t, fadeInEnd).blocker_listed) << "released when the fade-in ends";

  // The hand-over is asked for 3 s after the first frame (the fade-in counts towards them).
  const auto handOver =
      first(t, fadeInEnd + 1, [](const FrameState& f) { return f.blocker_listed; });
  // Frame 1 plus 3 s of 60 frames gives frame 181.
  EXPECT_EQ(handOver, 1 + 180);
  for (auto f = fadeInEnd + 1; f < handOver; ++f) {
    EXPECT_EQ(at(t, f).screen, "Splash");
    EXPECT_EQ(at(t, f).alpha, 0.0f);
  }

  // The splash's fade-out takes 1 s, not the 0.5 s of other screen changes.
  const auto outStart = first(t, handOver, [](const FrameState& f) { return f.alpha > 0; });
  const auto outEnd = first(t, handOver, [](const FrameState& f) { return f.alpha == 1; });
  EXPECT_EQ(outEnd - outStart + 1, 60);
  // Starts one frame early, at the last clear frame, because the blocker must be in place before
  // the overlay begins to move.
  for (auto f = outStart - 1; f < outEnd; ++f) EXPECT_TRUE(at(t, f).blocker_loaded) << f;

  // Loaded behind the opaque overlay with the blocker released, then uncovered in 0.5 s.
  const auto loginShown = first(t, outEnd, [](const FrameState& f) { return f.screen == "Login"; });
  // Strictly later: Login must not be the screen on the very frame the overlay turns opaque.
  ASSERT_GT(loginShown, outEnd);
  for (auto f = outEnd; f <= loginShown; ++f) {
    EXPECT_EQ(at(t, f).alpha, 1.0f);
    EXPECT_FALSE(at(t, f).blocker_loaded) << f;
  }
  const auto inStart = first(t, loginShown, [](const FrameState& f) { return f.alpha < 1; });
  const auto inEnd = first(t, loginShown, [](const FrameState& f) { return f.alpha == 0; });
  // 30 frames are 0.5 s, half the length of the splash's own fades.
  EXPECT_EQ(inEnd - inStart + 1, 30);
  for (auto f = inStart - 1; f < inEnd; ++f) EXPECT_TRUE(at(t, f).blocker_loaded) << f;
  EXPECT_FALSE(t.back().blocker_listed);
  EXPECT_EQ(t.back().screen, "Login");
  EXPECT_FALSE(loaded("Splash"));
  EXPECT_EQ(engine::HttpClient::default_header("Authorization"), std::nullopt);
}

// An empty optional means no token is stored, which is a different case from a stored token of any
// content.
struct TokenCase {
  const char* name;
  std::optional<std::string> token;
  const char* screen;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << c.name;
}

class SplashTokenTest : public SplashTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(SplashTokenTest, StoredTokenChoosesTheMenuAndGoesIntoTheHeaderAsStored) {
  const TokenCase& c = GetParam();
  if (c.token) {
    API::TokenStore::ForPlatform().SaveToken(*c.token);
    engine::HttpClient::clear_default_headers();  // as after a restart
  }
  run_splash(320);
  EXPECT_EQ(first_scene(), c.screen);
  // Compares two optionals: a stored token must come back unchanged, with no scheme put before it,
  // and with none stored the header must be absent.
  EXPECT_EQ(engine::HttpClient::default_header("Authorization"), c.token);
}

INSTANTIATE_TEST_SUITE_P(Tokens, SplashTokenTest,
                         ::testing::Values(TokenCase{"none", std::nullopt, "Login"},
                                           TokenCase{"stored", std::string("abc.def.ghi"),
                                                     "MainMenu"},
                                           // Present though empty still counts as signed in.
                                           TokenCase{"empty", std::string(), "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads the splash twice. The pointers and the survivor count taken after the first load must
// still hold after the second, which shows that the newer bootstrap gave way to the older one and
// made no managers of its own.
TEST_F(SplashTest, BootstrapMakesEachManagerOnceAndALaterBootstrapDestroysItself) {
  run_splash(2);
  auto* bootstrap = shell::InitializeProject::initializeProject;
  ASSERT_NE(bootstrap, nullptr);
  ASSERT_NE(shell::FadeManager::instance, nullptr);
  ASSERT_NE(shell::ModalManager::instance, nullptr);
  ASSERT_NE(shell::RaycastCanvasManager::instance, nullptr);
  auto* fade = shell::FadeManager::instance;
  const auto survivors = harness.scenes().survivors().roots().size();
  EXPECT_EQ(survivors, 4u) << "the bootstrap and its three managers";

  harness.scenes().load_now("Splash", engine::LoadMode::Single);
  step();
  EXPECT_EQ(shell::InitializeProject::initializeProject, bootstrap);
  EXPECT_EQ(shell::FadeManager::instance, fade);
  EXPECT_EQ(harness.scenes().survivors().roots().size(), survivors);
  EXPECT_EQ(harness.find("Splash:InitializeProject"), nullptr);
  EXPECT_NE(harness.find("Splash:SplashCanvas"), nullptr) << "the rest of the scene stays";
}

TEST_F(SplashTest, VersionLabelShowsVPlusTheVersion) {
  run_splash(1);
  auto* label = harness.component<engine::Label>("Splash:SplashCanvas/SafeArea/Content/Version");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "v" + engine::Platform::current().app().version());
}

}  // namespace
}  // namespace shell_test
