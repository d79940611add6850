/*
 * Checks the text commands that unlock rewards. Parse turns "kind:indexes" or "kind:all" into a
 * RewardUnlock, or gives no value and an error text; Apply then sets the flags for a catalogue and
 * returns how many indexes it unlocked. Parsing is tested on its own from a table, while applying
 * needs a harness, because the flags are kept in the platform's settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "rewards/all_rewards.h"
#include "rewards/reward_unlock.h"

namespace {

AllRewards catalogue() {
  auto list = [](int n) {
    auto a = engine::Json::array();
    for (int i = 0; i < n; ++i) a.push_back("missing/" + std::to_string(i) + ".png");
    return a;
  };
  auto j = engine::Json::object();
  j.set("stickers", list(11));
  j.set("animatedStickers", list(11));
  j.set("videos", list(11));
  j.set("digitalPrints", list(12));
  return AllRewards::FromJson(j);
}

TEST(RewardUnlockTest, ParsesKindsAndListsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    // From here on the fields matter only when `ok` is true; the refused rows just carry fillers.
    RewardUnlock::Kind kind;
    bool all;
    std::vector<int> indexes;
  };
  using K = RewardUnlock::Kind;
  const Case cases[] = {
      {"stickers:3,6", true, K::Stickers, false, {3, 6}},
      {"prints:all", true, K::Prints, true, {}},
      {"prints:11", true, K::Prints, false, {11}},
      {"stickers", false, K::Stickers, false, {}},
      {"hats:1", false, K::Stickers, false, {}},
      {"stickers:", false, K::Stickers, false, {}},
      {"stickers:1,,2", false, K::Stickers, false, {}},
      {"stickers:-1", false, K::Stickers, false, {}},
      {"prints:2x", false, K::Stickers, false, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto unlock = RewardUnlock::Parse(c.text, &error);
    // An assertion that stops the test, because the lines below dereference the optional.
    ASSERT_EQ(unlock.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(unlock->kind, c.kind) << c.text;
    EXPECT_EQ(unlock->all, c.all) << c.text;
    EXPECT_EQ(unlock->indexes, c.indexes) << c.text;
  }
}

TEST(RewardUnlockTest, SetsTheFlagsTheGamesWouldAndSkipsIndexesPastTheCatalogue) {
  engine::log::LogCapture logs;
  engine::testing::Harness harness;
  const AllRewards rewards = catalogue();
  // Of 3, 6 and 40 only the first two exist among the eleven stickers, so the result is 2 and the
  // third is logged and skipped.
  EXPECT_EQ(RewardUnlock::Parse("stickers:3,6,40", nullptr)->Apply(rewards), 2);
  EXPECT_TRUE(logs.contains("no sticker 40"));
  EXPECT_EQ(rewards.CountUnlockedStickers(Game::Totem), 2u);
  // A "stickers" command unlocks the animated sticker along with the still at each index.
  EXPECT_EQ(rewards.CountUnlockedAnimatedStickers(Game::Totem), 2u);
  EXPECT_EQ(rewards.CountUnlockedStickers(Game::Cafe), 0u);

  EXPECT_EQ(RewardUnlock::Parse("prints:all", nullptr)->Apply(rewards), 12);
  EXPECT_EQ(rewards.CountUnlockedDigitalPrints(Game::All), 4u);  // only listed prints count
  // Print 6 has its flag like the other eleven, yet it is not among the four counted above.
  EXPECT_EQ(harness.platform().settings().get_int("DigitalPrints-6"), 1);
}

}  // namespace
