/*
 * Checks how AllRewards sets unlock flags and turns them back into lists and counts per game. The
 * tests mostly use catalogues built from JSON in memory, while the flags live in the platform's
 * settings, outside any catalogue. So a test can save through one AllRewards and read through
 * another, or write a flag directly to reach a state that the save methods would refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "rewards/all_rewards.h"

namespace {

// A catalogue whose files do not exist: entries come back as empty textures named after the
// file, which is all these rules need to tell them apart.
AllRewards catalogue(int stickers, int animated, int videos, int prints) {
  auto list = [](const char* prefix, int n) {
    auto a = engine::Json::array();
    // The extension does not survive loading: "s3.png" comes back as a texture named "s3", which
    // is what the tests compare.
    for (int i = 0; i < n; ++i) a.push_back(std::string(prefix) + std::to_string(i) + ".png");
    return a;
  };
  auto j = engine::Json::object();
  j.set("stickers", list("s", stickers));
  j.set("animatedStickers", list("a", animated));
  j.set("videos", list("v", videos));
  j.set("digitalPrints", list("p", prints));
  return AllRewards::FromJson(j);
}

// Two overloads, since reward entries answer name() while textures have a name field. A null item
// becomes "?", so it shows up in a failed comparison instead of crashing the test.
template <class T>
std::vector<std::string> names(const std::vector<std::shared_ptr<T>>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i ? i->name() : "?");
  return out;
}
std::vector<std::string> names(const std::vector<std::shared_ptr<const engine::Texture>>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i ? i->name : "?");
  return out;
}

class AllRewardsTest : public ::testing::Test {
 protected:
  engine::StoredSettings& settings() { return engine::Platform::current().settings(); }
  engine::log::LogCapture logs;
  engine::testing::Harness harness;
  // Same sizes as the shipped catalogue, which the last test checks. Being declared after the
  // harness, it is built after it and destroyed before it.
  AllRewards r = catalogue(11, 11, 11, 12);
};

TEST_F(AllRewardsTest, FreshInstallIsEmptyForEveryGameValue) {
  for (Game g : {Game::Totem, Game::Cafe, Game::All, static_cast<Game>(7)}) {
    EXPECT_TRUE(r.GetUnlockedStickers(g).empty());
    EXPECT_TRUE(r.GetUnlockedAnimatedStickers(g).empty());
    EXPECT_TRUE(r.GetUnlockedDigitalPrints(g).empty());
  }
}

TEST_F(AllRewardsTest, SaveWritesFlagOnceAndReturnsTheSamePicture) {
  auto first = r.SaveSticker(3);
  auto second = r.SaveSticker(3);
  EXPECT_EQ(settings().get_int("Sticker-3"), 1);
  // This compares pointers, so the second save must hand back the very same texture object, not an
  // equal copy.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->name, "s3");
  EXPECT_EQ(r.SaveAnimatedSticker(4)->name, "a4") << "the still, not the clip";
  EXPECT_EQ(settings().get_int("AnimatedSticker-4"), 1);
  EXPECT_EQ(r.SaveDigitalPrint(5)->name, "p5");
  EXPECT_EQ(settings().get_int("DigitalPrints-5"), 1);
  EXPECT_FALSE(settings().has_key("Sticker-4")) << "still and animated flags are separate";
}

TEST_F(AllRewardsTest, IndexOutsideCatalogueIsRefusedWithoutFlag) {
  struct Row {
    int index;
  };
  // With 11 entries the valid indexes are 0 to 10, so 11 is the first one past the end.
  for (Row row : {Row{-1}, Row{11}, Row{1000}}) {
    EXPECT_EQ(r.SaveSticker(row.index), nullptr);
    EXPECT_EQ(r.SaveAnimatedSticker(row.index), nullptr);
    EXPECT_FALSE(settings().has_key(AllRewards::StickerKey(row.index)));
    EXPECT_FALSE(settings().has_key(AllRewards::AnimatedStickerKey(row.index)));
  }
  EXPECT_EQ(r.SaveDigitalPrint(12), nullptr);
  EXPECT_FALSE(settings().has_key("DigitalPrints-12"));
  // Three rows with two refused saves each, plus the refused print, make 7 warnings.
  EXPECT_GE(logs.count(engine::log::Level::Warning), 7);
}

TEST_F(AllRewardsTest, OnlyValueOneIsUnlocked) {
  // A flag counts only as the integer 1: the 2 and the string "1" both leave their stickers
  // locked.
  settings().set_int("Sticker-0", 2);
  settings().set_int("Sticker-1", 1);
  settings().set_string("Sticker-2", "1");
  EXPECT_EQ(names(r.GetUnlockedStickers(Game::All)), (std::vector<std::string>{"s1"}));
}

TEST_F(AllRewardsTest, ListedPrintsPerGame) {
  // Prints 0 to 8 all get their flags, but Totem lists only 2, 5 and 8 of them.
  for (int i = 0; i < 9; ++i) r.SaveDigitalPrint(i);
  EXPECT_EQ(names(r.GetUnlockedDigitalPrints(Game::Totem)),
            (std::vector<std::string>{"p2", "p5", "p8"}));
  r.SaveDigitalPrint(9);
  r.SaveDigitalPrint(10);
  // Prints 9 and 10 are flagged by now and still do not appear for Cafe; it takes 11 to give it an
  // entry.
  EXPECT_TRUE(r.GetUnlockedDigitalPrints(Game::Cafe).empty());
  r.SaveDigitalPrint(11);
  EXPECT_EQ(names(r.GetUnlockedDigitalPrints(Game::Cafe)), (std::vector<std::string>{"p11"}));
  EXPECT_EQ(names(r.GetUnlockedDigitalPrints(Game::All)),
            (std::vector<std::string>{"p2", "p5", "p8", "p11"}));
}

TEST_F(AllRewardsTest, FixedRangesIgnoreLongerListsButAllDoesNot) {
  AllRewards longer = catalogue(14, 11, 11, 12);
  // Cafe covers a fixed range that ends at 10, so 12 and 13 show only under All, which follows the
  // length of the list.
  for (int i : {9, 10, 12, 13}) longer.SaveSticker(i);
  EXPECT_EQ(names(longer.GetUnlockedStickers(Game::Cafe)), (std::vector<std::string>{"s9", "s10"}));
  EXPECT_EQ(names(longer.GetUnlockedStickers(Game::All)),
            (std::vector<std::string>{"s9", "s10", "s12", "s13"}));
  // A number that is no named game is treated as All, not as an empty selection.
  EXPECT_EQ(names(longer.GetUnlockedStickers(static_cast<Game>(-3))),
            names(longer.GetUnlockedStickers(Game::All)));
}

TEST_F(AllRewardsTest, AnimatedListGivesClipsBoundedByStills) {
  // Two stills but five clips. The flags are written directly, so index 3 can be set although it
  // has no still.
  AllRewards uneven = catalogue(11, 2, 5, 12);
  settings().set_int("AnimatedSticker-0", 1);
  settings().set_int("AnimatedSticker-1", 1);
  settings().set_int("AnimatedSticker-3", 1);
  // All stops at the number of stills, here 2, so the flag at 3 is passed over.
  EXPECT_EQ(names(uneven.GetUnlockedAnimatedStickers(Game::All)),
            (std::vector<std::string>{"v0", "v1"}));
  // Totem walks its fixed range instead and needs only a clip at the index, so 3 gives v3.
  EXPECT_EQ(names(uneven.GetUnlockedAnimatedStickers(Game::Totem)),
            (std::vector<std::string>{"v0", "v1", "v3"}));
}

TEST_F(AllRewardsTest, CountsAgreeWithTheListsForEveryGame) {
  // The indexes fall on both sides of the split between Totem and Cafe. Print 1 is flagged but not
  // listed, so a count that merely added up flags would come out too high.
  for (int i : {0, 2, 5, 9, 10}) {
    r.SaveSticker(i);
    r.SaveAnimatedSticker(i);
  }
  for (int i : {1, 2, 8, 11}) r.SaveDigitalPrint(i);
  for (Game g : {Game::Totem, Game::Cafe, Game::All}) {
    EXPECT_EQ(r.CountUnlockedStickers(g), r.GetUnlockedStickers(g).size());
    EXPECT_EQ(r.CountUnlockedAnimatedStickers(g), r.GetUnlockedAnimatedStickers(g).size());
    EXPECT_EQ(r.CountUnlockedDigitalPrints(g), r.GetUnlockedDigitalPrints(g).size());
  }
}

TEST_F(AllRewardsTest, ShortCatalogueWithFlagsBeyondItNeverReadsOutOfBounds) {
  // Flags can point past a catalogue's end, so the getters have to check each index against the
  // list's size. Cafe's range reaches sticker 10 and print 11, while the lists here hold one entry
  // each.
  AllRewards tiny = catalogue(1, 1, 1, 1);
  settings().set_int("Sticker-10", 1);
  settings().set_int("DigitalPrints-11", 1);
  EXPECT_TRUE(tiny.GetUnlockedStickers(Game::Cafe).empty());
  EXPECT_TRUE(tiny.GetUnlockedDigitalPrints(Game::Cafe).empty());
}

TEST_F(AllRewardsTest, UnlocksSurviveARestartAndTheShippedCatalogueIsComplete) {
  r.SaveSticker(9);
  // `r` is kept across the restart and holds no flags of its own, so finding s9 again means that
  // the flag came back from storage.
  harness.restart();
  EXPECT_EQ(names(r.GetUnlockedStickers(Game::Cafe)), (std::vector<std::string>{"s9"}));
  auto shipped = AllRewards::Load();
  // The fixed ranges depend on these sizes: sticker 10 and print 11 are the highest indexes they
  // use.
  EXPECT_EQ(shipped->stickers.size(), 11u);
  EXPECT_EQ(shipped->animatedStickers.size(), 11u);
  EXPECT_EQ(shipped->videos.size(), 11u);
  EXPECT_EQ(shipped->digitalPrints.size(), 12u);
}

}  // namespace
