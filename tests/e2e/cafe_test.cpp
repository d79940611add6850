// The café game played headless on the scripted tracker: solving it unlocks the café rewards
// before the reward modal shows them, the notice follows with its line breaks, the game goes
// back to the menu, a second visit is solvable, and leaving early unlocks nothing.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "foundation/data_controller.h"
#include "games/cafe/words_ar_controller.h"
#include "rewards/all_rewards.h"
#include "shell/modal_name.h"
#include "shell/notification.h"
#include "shell/scene_name.h"
#include "tests/e2e/cafe_fixture.h"

namespace cafe_test {
namespace {

using shell::ModalName;

TEST_F(CafeTest, SolvingUnlocksTheRewardsThenShowsThemAndTheNoticeAndReturnsToTheMenu) {
  OpenCafe();
  const std::vector<std::string> byWord = ShowCardsApart();
  ASSERT_FALSE(byWord[0].empty() || byWord[1].empty() || byWord[2].empty());
  LayInOrder(byWord, 20);  // the first card turned: the joints wait
  EXPECT_FALSE(Solved());
  EXPECT_FALSE(AnyCafeRewardUnlocked());
  LayInOrder(byWord);
  ASSERT_TRUE(Until([&] { return Solved(); }, 120));
  ASSERT_TRUE(Until([&] { return !rewardsShown.empty(); }));
  ASSERT_EQ(unlockedWhenShown.size(), 1u);
  EXPECT_TRUE(unlockedWhenShown[0]) << "every flag is written before the modal shows";
  const auto& shown = rewardsShown[0].rewards;
  ASSERT_EQ(shown.size(), 5u);
  const ModalRewardType types[] = {ModalRewardType::Wallpaper, ModalRewardType::Sticker,
                                   ModalRewardType::Sticker, ModalRewardType::AnimatedSticker,
                                   ModalRewardType::AnimatedSticker};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(shown[i].type, types[i]) << i;
  EXPECT_NE(shown[3].video, nullptr);
  EXPECT_NE(shown[4].video, nullptr);
  // Exactly the café's rewards: nothing of the route's.
  for (int k = 0; k < 9; ++k) EXPECT_FALSE(AllRewards::IsUnlocked(AllRewards::StickerKey(k))) << k;

  CloseModal(ModalName::Modal_Reward);
  EXPECT_EQ(Tavrix::DataController::Get<shell::Notification>().message,
            "PARABÉNS!\n\nVOCÊ CONCLUIU ESTE GAME. AGORA VÁ AO STAND DO MORVAIN PARA "
            "DESBLOQUEAR NOVOS STICKERS.");
  CloseModal(ModalName::Modal_Notification);
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::MainMenu; }));
  // What the collection screens count: both café stickers with their animated ones, and
  // print 11, the café's listed print.
  const auto catalogue = AllRewards::Load();
  EXPECT_EQ(catalogue->CountUnlockedStickers(Game::Cafe), 2u);
  EXPECT_EQ(catalogue->CountUnlockedAnimatedStickers(Game::Cafe), 2u);
  EXPECT_EQ(catalogue->CountUnlockedDigitalPrints(Game::Cafe), 1u);

  // The same run, a second visit: dealt afresh and solvable again; the flags stay at 1.
  OpenCafe();
  LayInOrder(ShowCardsApart());
  ASSERT_TRUE(Until([&] { return Solved(); }, 120));
  ASSERT_TRUE(Until([&] { return rewardsShown.size() == 2; }));
  EXPECT_EQ(harness.platform().settings().get_int(AllRewards::DigitalPrintKey(11), 0), 1);
}

TEST_F(CafeTest, LeavingByTheCloseButtonUnlocksNothing) {
  OpenCafe();
  LayInOrder(ShowCardsApart(), 30);
  ASSERT_TRUE(ui->press(kCafe + "TitleBar/BackButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::MainMenu; }));
  step(60);
  EXPECT_FALSE(AnyCafeRewardUnlocked());
  EXPECT_TRUE(rewardsShown.empty());
}

// The rewards wait for the snap; a player who leaves in that moment keeps them, and no modal
// opens into the fade or over the menu.
TEST_F(CafeTest, LeavingWhileThePiecesSnapKeepsTheRewardsAndOpensNoModal) {
  OpenCafe();
  LayInOrder(ShowCardsApart(), 0, 0);
  ASSERT_TRUE(Until([&] { return Solved(); }, 120));
  EXPECT_TRUE(AllCafeRewardsUnlocked());
  step(static_cast<int>(WordsArController::kRewardDelaySeconds * 60) - 10);
  ASSERT_TRUE(rewardsShown.empty());
  ASSERT_TRUE(ui->press(kCafe + "TitleBar/BackButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::MainMenu; }));
  step(90);
  EXPECT_TRUE(rewardsShown.empty());
  EXPECT_FALSE(harness.scenes().is_loaded(ModalName::Modal_Reward));
  EXPECT_TRUE(AllCafeRewardsUnlocked());
}

}  // namespace
}  // namespace cafe_test
