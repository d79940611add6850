/*
 * Plays a route from scan to final reward as a player would, comparing the screen and text shown
 * with the keys stored after each step. A scan brings a poster number, which together with the
 * stored character and progress decides whether a quiz, a reward or a notification follows.
 * Closing that modal lets the route move on, so the tests must close each one before they check
 * the next screen. Rewards the game shows gather in `rewardsShown`, which the helpers here compare
 * with the unlocked items.
 */
#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "foundation/data_controller.h"
#include "games/poster_route/scan_data.h"
#include "games/poster_route/totem_controller.h"
#include "rewards/all_rewards.h"
#include "shell/modal_name.h"
#include "shell/scene_name.h"
#include "tests/e2e/poster_route_fixture.h"

namespace poster_route_test {
namespace {

using shell::ModalName;

struct RouteCase {
  const char* character;
  // The value stored under "CurrentCharacter", which also picks the character's own progress key.
  int number;
  // In walking order. The first is where the character is chosen, the middle two ask a question
  // and the last ends the route.
  std::vector<int> posters;
  // Reward index of posters 2, 3 and 4 of the route.
  std::vector<int> rewards;
};

// All routes share posters 1 and 8 and differ only between them. No reward index appears twice:
// they run on from three times the character's number, so Teshko (1) has 3, 4 and 5.
const RouteCase kRoutes[] = {
    {"Morvain", 0, {1, 7, 5, 8}, {0, 1, 2}},
    {"Teshko", 1, {1, 3, 6, 8}, {3, 4, 5}},
    {"Pyrelle", 2, {1, 2, 4, 8}, {6, 7, 8}},
};

// A reward counts as unlocked only when its print, sticker and animated sticker all are.
bool Unlocked(int k) {
  return AllRewards::IsUnlocked(AllRewards::DigitalPrintKey(k)) &&
         AllRewards::IsUnlocked(AllRewards::StickerKey(k)) &&
         AllRewards::IsUnlocked(AllRewards::AnimatedStickerKey(k));
}

void ExpectRewardList(const ModalRewards& shown, int k) {
  // Guards the indexing below. A fatal failure here leaves this helper only, and the calling test
  // goes on.
  ASSERT_EQ(shown.rewards.size(), 3u);
  EXPECT_EQ(shown.rewards[0].type, ModalRewardType::Wallpaper);
  EXPECT_EQ(shown.rewards[1].type, ModalRewardType::Sticker);
  EXPECT_EQ(shown.rewards[2].type, ModalRewardType::AnimatedSticker);
  EXPECT_NE(shown.rewards[2].video, nullptr);
  EXPECT_TRUE(Unlocked(k)) << "reward " << k;
}

// The three routes run one after another on the same game data, so each must clean up its keys for
// the next to start again at poster 1.
TEST_F(PosterRouteTest, EachCharacterWalksItsWholeRoute) {
  for (const RouteCase& c : kRoutes) {
    SCOPED_TRACE(c.character);
    // Makes the count of three at the end of the route cover this character alone.
    rewardsShown.clear();
    OpenRoute();
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    EXPECT_EQ(Message(), "Vá ao poster número 1");
    if (c.number == 0) {
      EXPECT_TRUE(Screenshot("route_go_to_poster"));
    }

    Scan(1);
    ASSERT_TRUE(ShowsScreen("SelectCharacter"));
    EXPECT_EQ(Stored("CurrentCharacter"), 0);  // Morvain preselected
    ChooseCharacter(c.character);
    EXPECT_EQ(Stored("CurrentCharacter"), c.number);
    EXPECT_EQ(Stored(TotemController::QuestionsKey(c.number)), 1);
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    // The stored progress is the index in `posters` of the next one to find, here 1.
    EXPECT_EQ(Message(), "Vá ao poster número " + std::to_string(c.posters[1]));

    // `i` is at once the poster's index, the question's number and the progress expected until the
    // reward is closed; the reward sits at `i - 1`. Pyrelle at i = 2 scans poster 4, earns reward
    // 7, moves from 2 to 3 and is sent to poster 8.
    for (int i = 1; i <= 2; ++i) {
      Scan(c.posters[i]);
      const int right = CorrectAnswer(c.character, i);
      ASSERT_GT(right, 0);
      // Wrong first: the wrong-answer modal, no reward, no progress, the question stays.
      if (c.number == 2 && i == 1) {
        EXPECT_TRUE(Screenshot("route_quiz_" + std::string(c.character)));
      }
      // Steps round the answers 1 to 3 so that the choice is never the right one: 1 gives 2, 2
      // gives 3 and 3 gives 1.
      Answer(c.character, i, right % 3 + 1);
      CloseModal(ModalName::Modal_WrongAnswer);
      EXPECT_FALSE(Unlocked(c.rewards[i - 1]));
      EXPECT_EQ(Stored(TotemController::QuestionsKey(c.number)), i);
      Answer(c.character, i, right);
      ASSERT_TRUE(Until([&] { return !rewardsShown.empty(); }));
      ExpectRewardList(rewardsShown.back(), c.rewards[i - 1]);
      // Progress moves only once the reward modal has closed.
      EXPECT_EQ(Stored(TotemController::QuestionsKey(c.number)), i);
      CloseModal(ModalName::Modal_Reward);
      EXPECT_EQ(Stored(TotemController::QuestionsKey(c.number)), i + 1);
      ASSERT_TRUE(ShowsScreen("GoToPoster"));
      EXPECT_EQ(Message(), "Vá ao poster número " + std::to_string(c.posters[i + 1]));
    }

    // The last poster asks nothing: the scan alone brings the third reward.
    Scan(c.posters[3]);
    // The keys are gone before the reward modal shows.
    EXPECT_FALSE(HasKey("CurrentCharacter"));
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(HasKey(TotemController::QuestionsKey(n)));
    // Two from the questions and one from the last poster.
    ASSERT_EQ(rewardsShown.size(), 3u);
    ExpectRewardList(rewardsShown.back(), c.rewards[2]);
    CloseModal(ModalName::Modal_Reward);
    EXPECT_EQ(NotificationText(),
              "PARABÉNS!\n\nVOCÊ CONCLUIU ESTA ROTA. AGORA JOGUE COM OUTROS PERSONAGENS PARA "
              "DESBLOQUEAR NOVOS STICKERS.");
    CloseModal(ModalName::Modal_Notification);
    ASSERT_TRUE(ShowsScreen("SelectCharacter"));
    EXPECT_TRUE(Screenshot("route_" + std::string(c.character) + "_done"));
  }
}

TEST_F(PosterRouteTest, AWrongPosterChangesNothing) {
  OpenRoute();
  Scan(1);
  ChooseCharacter("Teshko");
  // Teshko is due at poster 3. Poster 1 is already behind, while 6 and 8 belong to the same route
  // but come too early.
  for (int wrong : {1, 6, 8}) {
    SCOPED_TRACE(wrong);
    Scan(wrong);
    EXPECT_EQ(NotificationText(), "PÔSTER INCORRETO!");
    CloseModal(ModalName::Modal_Notification);
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    EXPECT_EQ(Message(), "Vá ao poster número 3");
    EXPECT_EQ(Stored("CurrentCharacter"), 1);
    EXPECT_EQ(Stored("1-Questions"), 1);
  }
  EXPECT_TRUE(rewardsShown.empty());
}

TEST_F(PosterRouteTest, RestartingMidRouteResumesWhereTheStoredKeysSay) {
  OpenRoute();
  Scan(1);
  ChooseCharacter("Pyrelle");
  Scan(2);
  Answer("Pyrelle", 1, CorrectAnswer("Pyrelle", 1));
  CloseModal(ModalName::Modal_Reward);
  // Index 2 of Pyrelle's route is poster 4, which the restarted game must ask for without offering
  // the characters again.
  ASSERT_EQ(Stored("2-Questions"), 2);

  // Leave to the menu, then quit and start the game again on the same data.
  ASSERT_TRUE(Press(kRoute + "TitleBar/BackButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::MainMenu; }));
  RestartGame();
  OpenRoute();
  ASSERT_TRUE(ShowsScreen("GoToPoster"));
  EXPECT_EQ(Message(), "Vá ao poster número 4");
  Scan(4);
  ASSERT_TRUE(ShowsScreen("Quiz"));
}

TEST_F(PosterRouteTest, ARewardModalClosedByADoubleTapAdvancesTheRouteOnce) {
  OpenRoute();
  Scan(1);
  ChooseCharacter("Morvain");
  Scan(7);
  Answer("Morvain", 1, CorrectAnswer("Morvain", 1));
  const std::string close =
      std::string(ModalName::Modal_Reward) + ":ModalCanvas/SafeArea/Content/Panel/CloseButton";
  // The button must exist and the blocker be gone before the taps, or they would not test the
  // closing itself.
  ASSERT_TRUE(Until([&] { return harness.find(close) != nullptr && !blocker_loaded(); }));
  step(40);
  // No step is made between the two presses here. Were both to count, progress would reach 3 and
  // the message would name poster 8 instead of 5.
  ui->press(close);
  ui->press(close);
  ASSERT_TRUE(ShowsScreen("GoToPoster"));
  EXPECT_EQ(Stored("0-Questions"), 2);
  EXPECT_EQ(Message(), "Vá ao poster número 5");
}

TEST_F(PosterRouteTest, ScanningWaitsOutItsGraceAndTheExitLeavesWithoutAScan) {
  OpenRoute();
  // Opens the scanner by its button so that the test controls when the picture comes into view.
  ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_TotemScan; }));
  // Already in view as the scene opens: taken at the first update after 1.1 s.
  scripted->show("1", {{0, 0, 1}, {}});
  const auto opened = harness.frame();
  ASSERT_TRUE(Until([&] { return Tavrix::DataController::Exist<ScanData>(); }));
  // Frames times the step give seconds. Counting starts only once the test has noticed the scene,
  // so time already spent in it is left out and 0.6 s is enough.
  EXPECT_GE(static_cast<double>(harness.frame() - opened) * harness.step(), 1.1 - 0.5);
  EXPECT_EQ(Tavrix::DataController::Get<ScanData>().totemNumber, 1);
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }));
  step(45);
  ASSERT_TRUE(ShowsScreen("SelectCharacter"));

  // The exit: ignored during the grace, then back to the route with no ScanData.
  ChooseCharacter("Teshko");
  ASSERT_TRUE(ShowsScreen("GoToPoster"));
  ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_TotemScan; }));
  step(42);  // past the fade in, still inside the grace
  // The press itself succeeds; what the grace holds back is its effect, so the scene is checked a
  // little later.
  ASSERT_TRUE(Press(kScan + "TitleBar/BackButton"));
  step(10);
  EXPECT_EQ(first_scene(), shell::SceneName::Game_TotemScan);
  EXPECT_TRUE(Screenshot("route_scanner"));
  step(30);
  ASSERT_TRUE(Press(kScan + "TitleBar/BackButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }));
  EXPECT_FALSE(Tavrix::DataController::Exist<ScanData>());
  ASSERT_TRUE(ShowsScreen("GoToPoster"));
  // Leaving without a scan keeps the character and the progress, so Teshko is still sent to poster
  // 3.
  EXPECT_EQ(Message(), "Vá ao poster número 3");
}

}  // namespace
}  // namespace poster_route_test
